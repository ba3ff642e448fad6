/*
 * Gives the ends of a transfer function's range as single values and supplies the read-only part
 * of a histogram. minRange() and maxRange() both go through the subclass's range(), and the
 * histogram's editing methods warn and change nothing, without emitting changed().
 */
#include "ctkTransferFunction.h"

#include <QDebug>

ctkTransferFunction::ctkTransferFunction(QObject* parent)
  : QObject(parent)
{
}

ctkTransferFunction::~ctkTransferFunction() = default;

qreal ctkTransferFunction::minRange() const
{
  qreal minimum = 0.;
  qreal maximum = 0.;
  range(minimum, maximum);
  return minimum;
}

qreal ctkTransferFunction::maxRange() const
{
  qreal minimum = 0.;
  qreal maximum = 0.;
  range(minimum, maximum);
  return maximum;
}

//-----------------------------------------------------------------------------
ctkHistogram::ctkHistogram(QObject* parent)
  : ctkTransferFunction(parent)
{
}

ctkHistogram::~ctkHistogram() = default;

bool ctkHistogram::isDiscrete() const
{
  // Makes ctkTransferFunctionGradientItem draw steps rather than blends between points.
  return true;
}

bool ctkHistogram::isEditable() const
{
  return false;
}

int ctkHistogram::insertControlPoint(const ctkControlPoint&)
{
  // Callers can test isEditable() first to avoid the warning; -1 is never a valid index.
  qWarning("ctkHistogram::insertControlPoint: a histogram cannot be edited");
  return -1;
}

void ctkHistogram::setControlPointPos(int, qreal)
{
  qWarning("ctkHistogram::setControlPointPos: a histogram cannot be edited");
}

void ctkHistogram::setControlPointValue(int, const QVariant&)
{
  qWarning("ctkHistogram::setControlPointValue: a histogram cannot be edited");
}

void ctkHistogram::removeControlPoint(qreal)
{
  qWarning("ctkHistogram::removeControlPoint: a histogram cannot be edited");
}

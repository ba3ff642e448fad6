/*
 * Adapts a vtkColorTransferFunction to the ctkTransferFunction interface, so that its colour nodes
 * can be read and edited as control points holding QColor values. Node data is not cached here: it
 * is read from the VTK function and written back to it at once. The edit methods emit no signal
 * themselves; changed() reaches listeners through the ModifiedEvent connection made in
 * setColorTransferFunction(). Without a function, node reads give empty or default results and
 * edits do nothing.
 */
#include "ctkVTKColorTransferFunction.h"

#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkSmartPointer.h>

#include <QColor>

#include <algorithm>

//-----------------------------------------------------------------------------
class ctkVTKColorTransferFunctionPrivate
{
public:
  vtkSmartPointer<vtkColorTransferFunction> Function;
};

namespace
{
// Clamps each component to 0..1, the range QColor::fromRgbF() expects, because VTK nodes may hold
// values outside it: (1.2, 0.5, -0.1) becomes (1, 0.5, 0).
QColor toColor(const double rgb[3])
{
  return QColor::fromRgbF(std::min(1., std::max(0., rgb[0])), std::min(1., std::max(0., rgb[1])),
    std::min(1., std::max(0., rgb[2])));
}
} // namespace

//-----------------------------------------------------------------------------
ctkVTKColorTransferFunction::ctkVTKColorTransferFunction(QObject* parent)
  : ctkTransferFunction(parent)
  , d_ptr(new ctkVTKColorTransferFunctionPrivate)
{
}

//-----------------------------------------------------------------------------
ctkVTKColorTransferFunction::ctkVTKColorTransferFunction(vtkColorTransferFunction* function, QObject* parent)
  : ctkVTKColorTransferFunction(parent)
{
  this->setColorTransferFunction(function);
}

//-----------------------------------------------------------------------------
ctkVTKColorTransferFunction::~ctkVTKColorTransferFunction() = default;

//-----------------------------------------------------------------------------
void ctkVTKColorTransferFunction::setColorTransferFunction(vtkColorTransferFunction* function)
{
  Q_D(ctkVTKColorTransferFunction);
  if (d->Function == function)
  {
    return;
  }
  // Must come before the assignment below: the old function is needed to disconnect from it, and
  // d->Function still holds the reference that keeps it alive. Either side may be null.
  this->qvtkReconnect(d->Function, function, vtkCommand::ModifiedEvent, this, SIGNAL(changed()));
  d->Function = function;
  // Swapping functions raises no ModifiedEvent, so the change is announced by hand.
  emit changed();
}

//-----------------------------------------------------------------------------
vtkColorTransferFunction* ctkVTKColorTransferFunction::colorTransferFunction() const
{
  Q_D(const ctkVTKColorTransferFunction);
  return d->Function;
}

//-----------------------------------------------------------------------------
int ctkVTKColorTransferFunction::count() const
{
  Q_D(const ctkVTKColorTransferFunction);
  return d->Function ? d->Function->GetSize() : 0;
}

//-----------------------------------------------------------------------------
ctkControlPoint ctkVTKColorTransferFunction::controlPoint(int index) const
{
  Q_D(const ctkVTKColorTransferFunction);
  ctkControlPoint point;
  if (!d->Function || index < 0 || index >= d->Function->GetSize())
  {
    return point;
  }
  // VTK's node layout is position, red, green, blue, midpoint, sharpness; hence node[0] is the
  // position and node + 1 the colour.
  double node[6];
  d->Function->GetNodeValue(index, node);
  point.X = node[0];
  point.Value = toColor(node + 1);
  return point;
}

//-----------------------------------------------------------------------------
QVariant ctkVTKColorTransferFunction::value(qreal pos) const
{
  Q_D(const ctkVTKColorTransferFunction);
  if (!d->Function)
  {
    return QColor();
  }
  double rgb[3];
  d->Function->GetColor(pos, rgb);
  return toColor(rgb);
}

//-----------------------------------------------------------------------------
void ctkVTKColorTransferFunction::range(qreal& minRange, qreal& maxRange) const
{
  Q_D(const ctkVTKColorTransferFunction);
  minRange = maxRange = 0.;
  if (!d->Function || d->Function->GetSize() == 0)
  {
    return;
  }
  double node[6];
  // VTK keeps the nodes sorted by position, so the first and last ones bound the range. A single
  // node gives a range of zero width.
  d->Function->GetNodeValue(0, node);
  minRange = node[0];
  d->Function->GetNodeValue(d->Function->GetSize() - 1, node);
  maxRange = node[0];
}

//-----------------------------------------------------------------------------
QVariant ctkVTKColorTransferFunction::minValue() const
{
  // The value bounds are fixed colours and do not depend on the nodes.
  return QColor(Qt::black);
}

//-----------------------------------------------------------------------------
QVariant ctkVTKColorTransferFunction::maxValue() const
{
  return QColor(Qt::white);
}

//-----------------------------------------------------------------------------
bool ctkVTKColorTransferFunction::isDiscrete() const
{
  return false;
}

//-----------------------------------------------------------------------------
bool ctkVTKColorTransferFunction::isEditable() const
{
  return true;
}

//-----------------------------------------------------------------------------
int ctkVTKColorTransferFunction::insertControlPoint(const ctkControlPoint& controlPoint)
{
  Q_D(ctkVTKColorTransferFunction);
  if (!d->Function)
  {
    return -1;
  }
  // A variant that cannot be converted gives an invalid QColor, whose components read as 0, that
  // is black.
  const QColor color = controlPoint.Value.value<QColor>();
  // The result is the index VTK gave the point after sorting, not necessarily the last one.
  return d->Function->AddRGBPoint(controlPoint.X, color.redF(), color.greenF(), color.blueF());
}

//-----------------------------------------------------------------------------
void ctkVTKColorTransferFunction::setControlPointPos(int index, qreal pos)
{
  Q_D(ctkVTKColorTransferFunction);
  if (!d->Function || index < 0 || index >= d->Function->GetSize())
  {
    return;
  }
  double node[6];
  // The whole node is read first so that writing it back keeps its colour, midpoint and sharpness.
  d->Function->GetNodeValue(index, node);
  node[0] = pos;
  // VTK sorts the nodes again, so the index may no longer name the same node: with nodes at 0, 50
  // and 100, moving index 0 to 70 makes it index 1.
  d->Function->SetNodeValue(index, node);
}

//-----------------------------------------------------------------------------
void ctkVTKColorTransferFunction::setControlPointValue(int index, const QVariant& value)
{
  Q_D(ctkVTKColorTransferFunction);
  if (!d->Function || index < 0 || index >= d->Function->GetSize())
  {
    return;
  }
  const QColor color = value.value<QColor>();
  double node[6];
  // Reading the node first keeps its position, midpoint and sharpness; only the three colour
  // entries are replaced.
  d->Function->GetNodeValue(index, node);
  node[1] = color.redF();
  node[2] = color.greenF();
  node[3] = color.blueF();
  d->Function->SetNodeValue(index, node);
}

//-----------------------------------------------------------------------------
void ctkVTKColorTransferFunction::removeControlPoint(qreal pos)
{
  Q_D(ctkVTKColorTransferFunction);
  if (d->Function)
  {
    // Removal goes by position, not by index; a position that matches no node leaves the function
    // as it is.
    d->Function->RemovePoint(pos);
  }
}

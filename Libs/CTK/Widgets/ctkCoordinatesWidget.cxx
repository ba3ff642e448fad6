/*
 * Edits a vector of numbers through a row of spin boxes, one for each coordinate. Coordinates
 * holds the values and the boxes display them, so both lists must have the same length. Changes
 * from code are stored first and then written to the boxes; edits by the user arrive through
 * updateCoordinate(). The Changing flag keeps these two directions from feeding each other. In
 * normalized mode the values are scaled to a vector of length 1. Each change is announced by two
 * signals, coordinatesChanged() and valueChanged().
 */
#include "ctkCoordinatesWidget.h"

#include "ctkValueProxy.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QVector>

#include <cmath>

class ctkCoordinatesWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkCoordinatesWidget);

protected:
  ctkCoordinatesWidget* const q_ptr;

public:
  explicit ctkCoordinatesWidgetPrivate(ctkCoordinatesWidget& object)
    : q_ptr(&object)
  {
  }
  void addSpinBox();
  void updateFromSpinBoxes();
  void writeSpinBoxes();
  static double norm(const QVector<double>& v);

  QList<ctkDoubleSpinBox*> SpinBoxes;
  QVector<double> Coordinates;
  // This and the settings below are kept here as well as in the boxes, because addSpinBox()
  // applies them to boxes created later.
  int Decimals = 3;
  ctkDoubleSpinBox::DecimalsOptions DecimalsOption = ctkDoubleSpinBox::DecimalsByShortcuts;
  double SingleStep = 1.;
  double Minimum = -100000.;
  double Maximum = 100000.;
  bool Normalized = false;
  // True while code writes to the boxes; updateCoordinate() then ignores their signals.
  bool Changing = false;
  ctkDoubleSpinBox::SizeHintPolicy SizeHintPolicy = ctkDoubleSpinBox::SizeHintByValue;
  QPointer<ctkValueProxy> Proxy;
};

double ctkCoordinatesWidgetPrivate::norm(const QVector<double>& v)
{
  double sum = 0.;
  for (double c : v)
  {
    sum += c * c;
  }
  return std::sqrt(sum);
}

// Expects the widget's layout to exist. The box gets its settings before its signals are
// connected, so setting it up does not call the slots.
void ctkCoordinatesWidgetPrivate::addSpinBox()
{
  Q_Q(ctkCoordinatesWidget);
  ctkDoubleSpinBox* spinBox = new ctkDoubleSpinBox(q);
  spinBox->setObjectName(QStringLiteral("SpinBox%1").arg(SpinBoxes.size()));
  spinBox->setDecimals(Decimals);
  spinBox->setDecimalsOption(DecimalsOption);
  spinBox->setSingleStep(SingleStep);
  spinBox->setRange(Minimum, Maximum);
  spinBox->setSizeHintPolicy(SizeHintPolicy);
  spinBox->setValueProxy(Proxy);
  spinBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  q->layout()->addWidget(spinBox);
  SpinBoxes << spinBox;
  QObject::connect(spinBox, QOverload<double>::of(&ctkDoubleSpinBox::valueChanged), q,
    &ctkCoordinatesWidget::updateCoordinate);
  QObject::connect(spinBox, &ctkDoubleSpinBox::decimalsChanged, q, &ctkCoordinatesWidget::updateDecimals);
}

void ctkCoordinatesWidgetPrivate::writeSpinBoxes()
{
  // Each setValue() may emit valueChanged(). Without the flag, updateCoordinate() would react to a
  // half-written vector and, when normalized, rescale the coordinates still to be written.
  Changing = true;
  for (int i = 0; i < SpinBoxes.size(); ++i)
  {
    SpinBoxes[i]->setValue(Coordinates[i]);
  }
  Changing = false;
}

void ctkCoordinatesWidgetPrivate::updateFromSpinBoxes()
{
  // The opposite of writeSpinBoxes(): the boxes decide, for example after a new range has clamped
  // them.
  for (int i = 0; i < SpinBoxes.size(); ++i)
  {
    Coordinates[i] = SpinBoxes[i]->value();
  }
}

//-----------------------------------------------------------------------------
ctkCoordinatesWidget::ctkCoordinatesWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkCoordinatesWidgetPrivate(*this))
{
  Q_D(ctkCoordinatesWidget);
  // Must come before the loop, since addSpinBox() adds each box to this layout.
  QHBoxLayout* hboxLayout = new QHBoxLayout(this);
  hboxLayout->setContentsMargins(0, 0, 0, 0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  d->Coordinates = QVector<double>(3, 0.);
  for (int i = 0; i < 3; ++i)
  {
    d->addSpinBox();
  }
}

ctkCoordinatesWidget::~ctkCoordinatesWidget() = default;

void ctkCoordinatesWidget::setDimension(int dim)
{
  Q_D(ctkCoordinatesWidget);
  if (dim < 1)
  {
    qWarning("ctkCoordinatesWidget::setDimension: %d is not a valid dimension, ignored", dim);
    return;
  }
  if (dim == d->SpinBoxes.size())
  {
    return;
  }
  while (d->SpinBoxes.size() > dim)
  {
    // Deleting a widget also takes it out of its layout.
    delete d->SpinBoxes.takeLast();
  }
  const int oldDim = d->Coordinates.size();
  d->Coordinates.resize(dim);
  for (int i = oldDim; i < dim; ++i)
  {
    d->Coordinates[i] = 0.;
  }
  while (d->SpinBoxes.size() < dim)
  {
    d->addSpinBox();
  }
  // Only now do the boxes and the coordinates agree in number, which normalize() needs when it
  // writes the boxes.
  if (d->Normalized)
  {
    normalize();
  }
  d->writeSpinBoxes();
  updateGeometry();
  emit coordinatesChanged(d->Coordinates.data());
  emit valueChanged(d->Coordinates.data());
}

int ctkCoordinatesWidget::dimension() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->SpinBoxes.size();
}

void ctkCoordinatesWidget::setMinimum(double min)
{
  Q_D(ctkCoordinatesWidget);
  // The other limit gives way: with a maximum of 10, a minimum of 20 makes the range 20 to 20.
  // setMaximum() does the same the other way round.
  setRange(min, qMax(min, d->Maximum));
}

double ctkCoordinatesWidget::minimum() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->Minimum;
}

void ctkCoordinatesWidget::setMaximum(double max)
{
  Q_D(ctkCoordinatesWidget);
  setRange(qMin(max, d->Minimum), max);
}

double ctkCoordinatesWidget::maximum() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->Maximum;
}

void ctkCoordinatesWidget::setRange(double min, double max)
{
  Q_D(ctkCoordinatesWidget);
  d->Minimum = min;
  d->Maximum = qMax(min, max);
  // Boxes clamp their values one by one as the range changes. The flag holds their signals back,
  // and updateCoordinates() then reports the result once.
  d->Changing = true;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    spinBox->setRange(d->Minimum, d->Maximum);
  }
  d->Changing = false;
  updateCoordinates();
}

void ctkCoordinatesWidget::setNormalized(bool normalized)
{
  Q_D(ctkCoordinatesWidget);
  d->Normalized = normalized;
  if (normalized)
  {
    setRange(-1., 1.);
    normalize();
  }
}

bool ctkCoordinatesWidget::isNormalized() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->Normalized;
}

void ctkCoordinatesWidget::normalize()
{
  Q_D(ctkCoordinatesWidget);
  const double length = ctkCoordinatesWidgetPrivate::norm(d->Coordinates);
  // A zero vector has no direction and is left as it is, which also avoids dividing by zero.
  if (length == 0.)
  {
    return;
  }
  for (double& c : d->Coordinates)
  {
    c /= length;
  }
  d->writeSpinBoxes();
  emit coordinatesChanged(d->Coordinates.data());
  emit valueChanged(d->Coordinates.data());
}

int ctkCoordinatesWidget::decimals() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->Decimals;
}

void ctkCoordinatesWidget::setDecimals(int newDecimals)
{
  Q_D(ctkCoordinatesWidget);
  d->Decimals = newDecimals;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    spinBox->setDecimals(newDecimals);
  }
}

void ctkCoordinatesWidget::updateDecimals()
{
  Q_D(ctkCoordinatesWidget);
  int maxDecimals = 0;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    // The widget reports the largest number of decimals among its boxes: 2, 4 and 3 give 4.
    maxDecimals = qMax(maxDecimals, spinBox->decimals());
  }
  if (maxDecimals != d->Decimals)
  {
    d->Decimals = maxDecimals;
    emit decimalsChanged(maxDecimals);
  }
}

ctkDoubleSpinBox::DecimalsOptions ctkCoordinatesWidget::decimalsOption() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->DecimalsOption;
}

void ctkCoordinatesWidget::setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions newDecimalsOption)
{
  Q_D(ctkCoordinatesWidget);
  d->DecimalsOption = newDecimalsOption;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    spinBox->setDecimalsOption(newDecimalsOption);
  }
}

void ctkCoordinatesWidget::setSingleStep(double step)
{
  Q_D(ctkCoordinatesWidget);
  d->SingleStep = step;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    spinBox->setSingleStep(step);
  }
}

double ctkCoordinatesWidget::singleStep() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->SingleStep;
}

void ctkCoordinatesWidget::setSizeHintPolicy(ctkDoubleSpinBox::SizeHintPolicy newSizeHintPolicy)
{
  Q_D(ctkCoordinatesWidget);
  d->SizeHintPolicy = newSizeHintPolicy;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    spinBox->setSizeHintPolicy(newSizeHintPolicy);
  }
}

ctkDoubleSpinBox::SizeHintPolicy ctkCoordinatesWidget::sizeHintPolicy() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->SizeHintPolicy;
}

// Reads dimension() values, so the array must be at least that long. Null is ignored.
void ctkCoordinatesWidget::setCoordinates(double* coordinates)
{
  Q_D(ctkCoordinatesWidget);
  if (!coordinates)
  {
    return;
  }
  // Works on a copy: the caller's array is not altered by the scaling, and it may even be the one
  // returned by coordinates().
  QVector<double> values(d->Coordinates.size());
  for (int i = 0; i < values.size(); ++i)
  {
    values[i] = coordinates[i];
  }
  if (d->Normalized)
  {
    // Normalize first: the range of a unit vector is [-1, 1].
    const double length = ctkCoordinatesWidgetPrivate::norm(values);
    // Without the range limits in play, (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero
    // vector is kept.
    if (length != 0.)
    {
      for (double& c : values)
      {
        c /= length;
      }
    }
  }
  bool changed = false;
  for (int i = 0; i < values.size(); ++i)
  {
    const double clamped = qBound(d->Minimum, values[i], d->Maximum);
    // Compared after clamping, so a value beyond the limit does not count as a change when the
    // coordinate is already at that limit.
    changed = changed || clamped != d->Coordinates[i];
    d->Coordinates[i] = clamped;
  }
  d->writeSpinBoxes();
  if (changed)
  {
    emit coordinatesChanged(d->Coordinates.data());
    emit valueChanged(d->Coordinates.data());
  }
}

void ctkCoordinatesWidget::setCoordinates(double x, double y, double z, double w)
{
  double coordinates[4] = { x, y, z, w };
  // The other overload reads dimension() values, so the buffer must not be shorter. With 6
  // dimensions the last two become 0; with 3, w is ignored.
  QVector<double> all(qMax(4, dimension()), 0.);
  for (int i = 0; i < 4; ++i)
  {
    all[i] = coordinates[i];
  }
  setCoordinates(all.data());
}

double const* ctkCoordinatesWidget::coordinates() const
{
  Q_D(const ctkCoordinatesWidget);
  // Points into the widget's own storage. Do not keep it across setDimension() or setRange(),
  // which can move the values to a new buffer.
  return d->Coordinates.constData();
}

QString ctkCoordinatesWidget::coordinatesAsString() const
{
  Q_D(const ctkCoordinatesWidget);
  QStringList values;
  for (double c : d->Coordinates)
  {
    // QString::number() writes 6 significant digits by default, so 0.1234567 becomes 0.123457.
    values << QString::number(c);
  }
  return values.join(QLatin1Char(','));
}

void ctkCoordinatesWidget::setCoordinatesAsString(QString text)
{
  Q_D(ctkCoordinatesWidget);
  const QStringList parts = text.split(QLatin1Char(','));
  // Starts from the current values so that a short text changes only the first ones: "1,2" turns
  // (7, 8, 9) into (1, 2, 9). Extra parts are ignored.
  QVector<double> values = d->Coordinates;
  for (int i = 0; i < qMin(parts.size(), values.size()); ++i)
  {
    bool ok = false;
    const double v = parts[i].trimmed().toDouble(&ok);
    if (!ok)
    {
      qWarning() << "ctkCoordinatesWidget::setCoordinatesAsString: not a number:" << parts[i];
      // One bad part rejects the whole text, since nothing has been stored yet. An empty text ends
      // here too, as it splits into one empty part.
      return;
    }
    values[i] = v;
  }
  setCoordinates(values.data());
}

ctkDoubleSpinBox* ctkCoordinatesWidget::spinBox(int index) const
{
  Q_D(const ctkCoordinatesWidget);
  // An index out of range gives null.
  return d->SpinBoxes.value(index, nullptr);
}

void ctkCoordinatesWidget::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkCoordinatesWidget);
  d->Proxy = proxy;
  for (ctkDoubleSpinBox* spinBox : d->SpinBoxes)
  {
    spinBox->setValueProxy(proxy);
  }
}

ctkValueProxy* ctkCoordinatesWidget::valueProxy() const
{
  Q_D(const ctkCoordinatesWidget);
  return d->Proxy;
}

void ctkCoordinatesWidget::updateCoordinate(double coordinate)
{
  Q_D(ctkCoordinatesWidget);
  if (d->Changing)
  {
    return;
  }
  // sender() is known only when a box's signal calls this slot; a direct call finds no box and
  // returns below.
  ctkDoubleSpinBox* changedBox = qobject_cast<ctkDoubleSpinBox*>(sender());
  const int element = d->SpinBoxes.indexOf(changedBox);
  if (element < 0)
  {
    return;
  }
  d->Coordinates[element] = coordinate;
  if (d->Normalized)
  {
    // Keep the edited coordinate, scale the others onto the unit sphere.
    const double value = qBound(-1., coordinate, 1.);
    d->Coordinates[element] = value;
    double othersSquared = 0.;
    for (int i = 0; i < d->Coordinates.size(); ++i)
    {
      if (i != element)
      {
        othersSquared += d->Coordinates[i] * d->Coordinates[i];
      }
    }
    const double remaining = std::sqrt(qMax(0., 1. - value * value));
    if (othersSquared > 0.)
    {
      // The squares of the others must add up to 1 minus the square of the edited one. Changing x
      // of (0, 1, 0) to 0.6 leaves 0.8 for the rest and gives (0.6, 0.8, 0); the proportions among
      // the others are kept.
      const double scale = remaining / std::sqrt(othersSquared);
      for (int i = 0; i < d->Coordinates.size(); ++i)
      {
        if (i != element)
        {
          d->Coordinates[i] *= scale;
        }
      }
    }
    else if (d->Coordinates.size() > 1)
    {
      // When the others are all 0 there is nothing to scale, so the next coordinate takes the
      // whole remainder, and after the last one comes the first. Changing x of (1, 0, 0) to 0.6
      // gives (0.6, 0.8, 0).
      d->Coordinates[(element + 1) % d->Coordinates.size()] = remaining;
    }
    d->writeSpinBoxes();
  }
  emit coordinatesChanged(d->Coordinates.data());
  emit valueChanged(d->Coordinates.data());
}

void ctkCoordinatesWidget::updateCoordinates()
{
  Q_D(ctkCoordinatesWidget);
  QVector<double> old = d->Coordinates;
  d->updateFromSpinBoxes();
  // Signals go out only if the boxes really hold other values than before, so widening the range
  // stays silent when it alters no value.
  if (old != d->Coordinates)
  {
    emit coordinatesChanged(d->Coordinates.data());
    emit valueChanged(d->Coordinates.data());
  }
}

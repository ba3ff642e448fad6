#ifndef ctkTransferFunction_h
#define ctkTransferFunction_h

#include "ctkWidgetsExport.h"

#include <QObject>
#include <QVariant>

/// A point of a transfer function: a position and its value (a QColor for
/// colour functions, a number for opacities and histograms).
struct CTKWIDGETS_EXPORT ctkControlPoint
{
  qreal X = 0.;
  QVariant Value;
  qreal x() const { return X; }
  QVariant value() const { return Value; }
};

/// \brief A function from positions to values, given by control points.
///
/// Subclasses wrap a concrete function (a colour map, an opacity curve, a
/// histogram) and emit changed() whenever it changes.
class CTKWIDGETS_EXPORT ctkTransferFunction : public QObject
{
  Q_OBJECT

public:
  explicit ctkTransferFunction(QObject* parent = nullptr);
  ~ctkTransferFunction() override;

  virtual int count() const = 0;
  virtual ctkControlPoint controlPoint(int index) const = 0;
  /// The value at pos (between the control points as the function defines).
  virtual QVariant value(qreal pos) const = 0;
  /// The positions covered.
  virtual void range(qreal& minRange, qreal& maxRange) const = 0;
  virtual QVariant minValue() const = 0;
  virtual QVariant maxValue() const = 0;
  /// Discrete functions have one value per bin (no interpolation).
  virtual bool isDiscrete() const = 0;
  virtual bool isEditable() const = 0;
  /// Returns the index of the new point, -1 when the function is not editable.
  virtual int insertControlPoint(const ctkControlPoint& controlPoint) = 0;
  virtual void setControlPointPos(int index, qreal pos) = 0;
  virtual void setControlPointValue(int index, const QVariant& value) = 0;
  virtual void removeControlPoint(qreal pos) = 0;

  /// range() as a pair of numbers.
  qreal minRange() const;
  qreal maxRange() const;

Q_SIGNALS:
  void changed();

private:
  Q_DISABLE_COPY(ctkTransferFunction)
};

/// \brief A histogram as a discrete, read-only transfer function: one
/// control point per bin, its value the bin's count.
class CTKWIDGETS_EXPORT ctkHistogram : public ctkTransferFunction
{
  Q_OBJECT

public:
  explicit ctkHistogram(QObject* parent = nullptr);
  ~ctkHistogram() override;

  bool isDiscrete() const override;
  bool isEditable() const override;
  /// A histogram is computed, not edited: these refuse (with a warning).
  int insertControlPoint(const ctkControlPoint& controlPoint) override;
  void setControlPointPos(int index, qreal pos) override;
  void setControlPointValue(int index, const QVariant& value) override;
  void removeControlPoint(qreal pos) override;

  /// Computes the bins from the data.
  virtual void build() = 0;

private:
  Q_DISABLE_COPY(ctkHistogram)
};

#endif

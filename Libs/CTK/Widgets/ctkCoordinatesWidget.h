/*
 * Lets a program read and write a vector of numbers as a whole: as a raw array, as one to four
 * separate arguments, or as text through the coordinates property. Range, decimals, step and size
 * hint policy are each set with a single call for the widget, and spinBox() gives access to one
 * box by index. The state sits behind d_ptr, so this header shows just the interface.
 * ctkDoubleSpinBox.h is included in full because nested types of ctkDoubleSpinBox appear in the
 * signatures.
 */
#ifndef ctkCoordinatesWidget_h
#define ctkCoordinatesWidget_h

#include "ctkWidgetsExport.h"

#include "ctkDoubleSpinBox.h"

#include <QWidget>
#include <QScopedPointer>

class ctkValueProxy;
class ctkCoordinatesWidgetPrivate;

/// \brief One double spin box per coordinate (three by default).
///
/// In normalized mode the coordinates form a unit vector: a coordinate
/// changed by the user keeps its value and the others are scaled.
class CTKWIDGETS_EXPORT ctkCoordinatesWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(int dimension READ dimension WRITE setDimension)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(ctkDoubleSpinBox::DecimalsOptions decimalsOption READ decimalsOption WRITE setDecimalsOption)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(bool normalized READ isNormalized WRITE setNormalized)
  Q_PROPERTY(QString coordinates READ coordinatesAsString WRITE setCoordinatesAsString)
  Q_PROPERTY(ctkDoubleSpinBox::SizeHintPolicy sizeHintPolicy READ sizeHintPolicy WRITE setSizeHintPolicy)

public:
  explicit ctkCoordinatesWidget(QWidget* parent = nullptr);
  // Must be defined where ctkCoordinatesWidgetPrivate is a complete type, because QScopedPointer
  // deletes it there.
  ~ctkCoordinatesWidget() override;

  void setDimension(int dim);
  int dimension() const;
  void setMinimum(double minimum);
  double minimum() const;
  void setMaximum(double maximum);
  double maximum() const;
  void setRange(double min, double max);
  void setNormalized(bool normalize);
  bool isNormalized() const;
  int decimals() const;
  ctkDoubleSpinBox::DecimalsOptions decimalsOption() const;
  void setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions option);
  void setSingleStep(double step);
  double singleStep() const;
  void setSizeHintPolicy(ctkDoubleSpinBox::SizeHintPolicy policy);
  ctkDoubleSpinBox::SizeHintPolicy sizeHintPolicy() const;

  /// Sets all coordinates at once (dimension() values are read).
  void setCoordinates(double* pos);
  // A plain 0 converts equally well to double and to double*, so setCoordinates(0) is ambiguous
  // between the overloads; setCoordinates(0.) selects this one.
  void setCoordinates(double x, double y = 0., double z = 0., double w = 0.);
  /// dimension() values, valid until the next change.
  double const* coordinates() const;
  QString coordinatesAsString() const;
  void setCoordinatesAsString(QString text);

  ctkDoubleSpinBox* spinBox(int index) const;

  void setValueProxy(ctkValueProxy* proxy);
  ctkValueProxy* valueProxy() const;

public Q_SLOTS:
  void normalize();
  void setDecimals(int decimals);

Q_SIGNALS:
  // The pointer carries no length, so a receiver has to take the number of values from
  // dimension().
  void coordinatesChanged(double* pos);
  void valueChanged(double* pos);
  void decimalsChanged(int);

protected Q_SLOTS:
  void updateCoordinate(double);
  void updateCoordinates();
  void updateDecimals();

protected:
  QScopedPointer<ctkCoordinatesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCoordinatesWidget)
  Q_DISABLE_COPY(ctkCoordinatesWidget)
};

#endif

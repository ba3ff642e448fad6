#ifndef ctkVTKHistogram_h
#define ctkVTKHistogram_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkTransferFunction.h>

#include <QScopedPointer>

class ctkVTKHistogramPrivate;
class vtkDataArray;

/// \brief The histogram of one component of a VTK data array.
///
/// build() counts the values into numberOfBins() equal bins spanning the
/// component's value range; control point i is bin i, placed at the lower
/// edge of the bin, its value the number of values in it. Integer arrays
/// whose range is narrower than the bin count get one bin per integer.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKHistogram : public ctkHistogram
{
  Q_OBJECT
  Q_PROPERTY(int component READ component WRITE setComponent)
  Q_PROPERTY(int numberOfBins READ numberOfBins WRITE setNumberOfBins)

public:
  explicit ctkVTKHistogram(QObject* parent = nullptr);
  ctkVTKHistogram(vtkDataArray* dataArray, QObject* parent = nullptr);
  ~ctkVTKHistogram() override;

  int count() const override;
  ctkControlPoint controlPoint(int index) const override;
  QVariant value(qreal pos) const override;
  void range(qreal& minRange, qreal& maxRange) const override;
  QVariant minValue() const override;
  QVariant maxValue() const override;

  /// The array binned (not owned: held weakly, a deleted array reads null).
  void setDataArray(vtkDataArray* dataArray);
  vtkDataArray* dataArray() const;

  /// The component binned (0 by default).
  void setComponent(int component);
  int component() const;

  /// The number of bins the next build() makes (at least 1; 256 by default).
  void setNumberOfBins(int number);
  int numberOfBins() const;

  /// Counts the values of the array; without an array the histogram is empty.
  void build() override;

protected:
  QScopedPointer<ctkVTKHistogramPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKHistogram)
  Q_DISABLE_COPY(ctkVTKHistogram)
};

#endif

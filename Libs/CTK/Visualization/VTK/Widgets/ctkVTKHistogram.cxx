/*
 * Bins one component of a VTK data array and serves the counts as the control points of a
 * ctkHistogram. The setters only store their input; build() does the counting, replaces the bins,
 * range, bin width and largest count together, and emits changed(). The readers of the counts and
 * range use those stored results, so after a setter call or a change in the array's values they
 * show the previous build until build() runs again.
 */
#include "ctkVTKHistogram.h"

#include <vtkDataArray.h>
#include <vtkWeakPointer.h>

#include <QVector>

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
class ctkVTKHistogramPrivate
{
public:
  vtkWeakPointer<vtkDataArray> DataArray;
  int Component = 0;
  int UserNumberOfBins = 256;
  /// Result of the last build.
  QVector<int> Bins;
  // The smallest and largest value found, not the outer bin edges: for integers 0 to 9 in ten bins
  // it is 0..9, while the last bin covers [9, 10).
  double Range[2] = { 0., 0. };
  double BinWidth = 1.;
  int MaxBinCount = 0;
};

//-----------------------------------------------------------------------------
ctkVTKHistogram::ctkVTKHistogram(QObject* parent)
  : ctkHistogram(parent)
  , d_ptr(new ctkVTKHistogramPrivate)
{
}

//-----------------------------------------------------------------------------
ctkVTKHistogram::ctkVTKHistogram(vtkDataArray* dataArray, QObject* parent)
  : ctkVTKHistogram(parent)
{
  this->setDataArray(dataArray);
}

//-----------------------------------------------------------------------------
ctkVTKHistogram::~ctkVTKHistogram() = default;

//-----------------------------------------------------------------------------
int ctkVTKHistogram::count() const
{
  Q_D(const ctkVTKHistogram);
  return d->Bins.size();
}

//-----------------------------------------------------------------------------
ctkControlPoint ctkVTKHistogram::controlPoint(int index) const
{
  Q_D(const ctkVTKHistogram);
  ctkControlPoint point;
  if (index < 0 || index >= d->Bins.size())
  {
    return point;
  }
  point.X = d->Range[0] + index * d->BinWidth;
  point.Value = d->Bins[index];
  return point;
}

//-----------------------------------------------------------------------------
QVariant ctkVTKHistogram::value(qreal pos) const
{
  Q_D(const ctkVTKHistogram);
  if (d->Bins.isEmpty() || pos < d->Range[0] || pos > d->Range[1] || d->BinWidth <= 0.)
  {
    return 0;
  }
  // The upper end of the range can fall just past the last bin, hence the limit: for floats over
  // 0..10 in 5 bins, position 10 gives 10 / 2 = 5, which becomes bin 4.
  const int index = std::min(d->Bins.size() - 1, static_cast<int>((pos - d->Range[0]) / d->BinWidth));
  return d->Bins[index];
}

//-----------------------------------------------------------------------------
void ctkVTKHistogram::range(qreal& minRange, qreal& maxRange) const
{
  Q_D(const ctkVTKHistogram);
  minRange = d->Range[0];
  maxRange = d->Range[1];
}

//-----------------------------------------------------------------------------
QVariant ctkVTKHistogram::minValue() const
{
  return 0;
}

//-----------------------------------------------------------------------------
QVariant ctkVTKHistogram::maxValue() const
{
  Q_D(const ctkVTKHistogram);
  return d->MaxBinCount;
}

//-----------------------------------------------------------------------------
void ctkVTKHistogram::setDataArray(vtkDataArray* dataArray)
{
  Q_D(ctkVTKHistogram);
  d->DataArray = dataArray;
}

//-----------------------------------------------------------------------------
vtkDataArray* ctkVTKHistogram::dataArray() const
{
  Q_D(const ctkVTKHistogram);
  return d->DataArray;
}

//-----------------------------------------------------------------------------
void ctkVTKHistogram::setComponent(int component)
{
  Q_D(ctkVTKHistogram);
  // A component too large for the array is accepted here; build() then leaves the histogram empty.
  d->Component = std::max(0, component);
}

//-----------------------------------------------------------------------------
int ctkVTKHistogram::component() const
{
  Q_D(const ctkVTKHistogram);
  return d->Component;
}

//-----------------------------------------------------------------------------
void ctkVTKHistogram::setNumberOfBins(int number)
{
  Q_D(ctkVTKHistogram);
  d->UserNumberOfBins = std::max(1, number);
}

//-----------------------------------------------------------------------------
int ctkVTKHistogram::numberOfBins() const
{
  Q_D(const ctkVTKHistogram);
  return d->UserNumberOfBins;
}

namespace
{
// Counts one component of interleaved tuples: component c of tuple i is at i * components + c. The
// scale is the inverse of the bin width, so each value costs a multiplication instead of a
// division.
template <typename T>
void countValues(const T* values, vtkIdType tuples, int components, int component, double minimum, double scale,
  QVector<int>& bins)
{
  const int last = bins.size() - 1;
  int* counts = bins.data();
  for (vtkIdType i = 0; i < tuples; ++i)
  {
    const double v = static_cast<double>(values[i * components + component]);
    // NaN and infinite values belong to no bin, and converting them to int would be undefined.
    if (!std::isfinite(v))
    {
      continue;
    }
    int index = static_cast<int>((v - minimum) * scale);
    // The clamp puts the maximum of a floating-point array into the last bin and absorbs rounding
    // at both ends.
    counts[std::min(std::max(index, 0), last)]++;
  }
}
} // namespace

//-----------------------------------------------------------------------------
void ctkVTKHistogram::build()
{
  Q_D(ctkVTKHistogram);
  // Everything is reset first, so that the early returns below leave an empty histogram and not a
  // mix with the previous build.
  d->Bins.clear();
  d->Range[0] = d->Range[1] = 0.;
  d->BinWidth = 1.;
  d->MaxBinCount = 0;
  vtkDataArray* array = d->DataArray;
  if (!array || d->Component >= array->GetNumberOfComponents() || array->GetNumberOfTuples() == 0)
  {
    emit changed();
    return;
  }
  double range[2];
  array->GetRange(range, d->Component);
  // Written as a negation so that NaN bounds are rejected along with an inverted range.
  if (!(range[0] <= range[1]))
  {
    emit changed();
    return;
  }
  int bins = d->UserNumberOfBins;
  const bool integral = array->GetDataType() != VTK_FLOAT && array->GetDataType() != VTK_DOUBLE;
  if (integral)
  {
    // One bin per integer at most: finer bins would leave gaps.
    bins = static_cast<int>(std::min<double>(bins, range[1] - range[0] + 1.));
  }
  bins = std::max(1, bins);
  d->Range[0] = range[0];
  d->Range[1] = range[1];
  const double span = range[1] - range[0];
  // A constant array has no span; width 1 keeps the scale finite and puts its values into the
  // first bin.
  d->BinWidth = span > 0. ? span / bins : 1.;
  // For integers 0 to 999 in 256 bins the width is 1000 / 256 = 3.90625, and 999 falls into bin
  // 255. For 0 to 9 the bins were cut to ten above, and the width is exactly 1.
  if (integral && span > 0.)
  {
    // Integer values land on bin boundaries: widen to cover [min, max + 1).
    d->BinWidth = (span + 1.) / bins;
  }
  const double scale = 1. / d->BinWidth;
  d->Bins.fill(0, bins);
  void* pointer = array->GetVoidPointer(0);
  const vtkIdType tuples = array->GetNumberOfTuples();
  const int components = array->GetNumberOfComponents();
  switch (array->GetDataType())
  {
    // Expands to one case per VTK numeric type, with VTK_TT as the matching C++ type, so the loop
    // reads raw memory without a virtual call per value.
    vtkTemplateMacro(
      countValues(static_cast<const VTK_TT*>(pointer), tuples, components, d->Component, range[0], scale, d->Bins));
    // Types without a case above, such as bit arrays, are read through GetComponent(), with the
    // same skipping and clamping as countValues().
    default:
      for (vtkIdType i = 0; i < tuples; ++i)
      {
        const double v = array->GetComponent(i, d->Component);
        if (std::isfinite(v))
        {
          d->Bins[std::min(std::max(static_cast<int>((v - range[0]) * scale), 0), bins - 1)]++;
        }
      }
      break;
  }
  // There is at least one bin here, so max_element() has an element to point to.
  d->MaxBinCount = *std::max_element(d->Bins.begin(), d->Bins.end());
  emit changed();
}

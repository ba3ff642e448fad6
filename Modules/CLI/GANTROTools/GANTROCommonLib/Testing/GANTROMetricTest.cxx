// The registration tool's Mattes metric against the toolkit's own: the same
// value and derivative for B-spline and linear transforms, dense and
// sampled, with one and several threads; no joint PDF derivative for the
// B-spline grid; the same derivative on every evaluation.

#include "GANTROCommonLibTest.h"

#include "itkBoundedMemoryMattesMutualInformationMetricv4.h"

#include <itkAffineTransform.h>
#include <itkBSplineTransform.h>
#include <itkBSplineTransformInitializer.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkPointSet.h>

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace
{
using FloatImage = itk::Image<float, 3>;
using PlainMetric = itk::MattesMutualInformationImageToImageMetricv4<FloatImage, FloatImage, FloatImage, double>;
using BoundedMetric = itk::BoundedMemoryMattesMutualInformationMetricv4<FloatImage, FloatImage, FloatImage, double>;
using BSplineType = itk::BSplineTransform<double, 3, 3>;
using AffineType = itk::AffineTransform<double, 3>;

/// A 24 x 24 x 24 volume of two overlapping blobs of different brightness
/// (the moving one shifted and scaled in intensity), 1.5 mm voxels.
FloatImage::Pointer Blobs(double shift, double gain)
{
  FloatImage::Pointer image = FloatImage::New();
  FloatImage::RegionType region;
  // Every axis has the same 24 voxels, so the volume holds 24 * 24 * 24 = 13824 voxels; the
  // sampling in Configure counts through them.
  region.SetSize({ { 24, 24, 24 } });
  image->SetRegions(region);
  image->SetSpacing(1.5);
  // Allocate reserves the voxels without setting them; the loop below writes each one.
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<FloatImage> it(image, region);
  for (it.GoToBegin(); !it.IsAtEnd(); ++it)
  {
    const auto index = it.GetIndex();
    // Voxel index to millimetres relative to the blob centre. With no shift, x is 0 at index 12
    // (12 * 1.5 = 18). A shift of 2 moves the centre 2 mm up in x and, through the + 0.5 * shift
    // below, 1 mm down in z, so the pair differs along two axes.
    const double x = index[0] * 1.5 - 18.0 - shift;
    const double y = index[1] * 1.5 - 17.0;
    const double z = index[2] * 1.5 - 16.0 + 0.5 * shift;
    const double first = std::exp(-(x * x + y * y + z * z) / 60.0);
    const double second = std::exp(-((x - 7) * (x - 7) + (y + 5) * (y + 5) + z * z) / 25.0);
    // The small ramp along x does not move with the shift. It keeps the background far from the
    // blobs from being one constant intensity, and gain scales it along with the blobs.
    it.Set(static_cast<float>(gain * (100.0 * first + 60.0 * second + 0.05 * index[0])));
  }
  return image;
}

// Any kind other than "affine" gives the B-spline. The reference is used only there, to place the
// control point grid, and the transform comes back through its base class so that both kinds fit
// one test.
itk::TransformBaseTemplate<double>::Pointer MakeTransform(const QString& kind, const FloatImage* reference)
{
  if (kind == "affine")
  {
    AffineType::Pointer affine = AffineType::New();
    AffineType::ParametersType parameters = affine->GetParameters();
    // An affine transform lists its nine matrix entries row by row and then the translation.
    // Entries 0 and 4 are therefore the x and y scale on the diagonal, 9 and 10 the shift of 0.8
    // mm in x and -0.6 mm in y; the rest stays identity.
    parameters[0] = 1.02;
    parameters[4] = 0.97;
    parameters[9] = 0.8;
    parameters[10] = -0.6;
    affine->SetParameters(parameters);
    return affine.GetPointer();
  }
  BSplineType::Pointer bspline = BSplineType::New();
  using InitializerType = itk::BSplineTransformInitializer<BSplineType, FloatImage>;
  InitializerType::Pointer initializer = InitializerType::New();
  initializer->SetTransform(bspline);
  initializer->SetImage(reference);
  BSplineType::MeshSizeType mesh;
  // Five mesh cells per axis with a cubic spline need 5 + 3 = 8 control points per axis, which
  // makes 8 * 8 * 8 * 3 = 1536 parameters.
  mesh.Fill(5);
  initializer->SetTransformDomainMeshSize(mesh);
  initializer->InitializeTransform();
  // The parameter count depends on the grid, so it has to be read after InitializeTransform.
  BSplineType::ParametersType parameters(bspline->GetNumberOfParameters());
  for (unsigned int i = 0; i < parameters.size(); ++i)
  {
    // Coefficients of up to 0.8 mm that vary from one control point to the next, and are the same
    // on each call, so two transforms made here are equal.
    parameters[i] = 0.8 * std::sin(0.37 * i);
  }
  // The values are copied into the transform, which outlives this local array.
  bspline->SetParametersByValue(parameters);
  return bspline.GetPointer();
}

/// Sets up a metric of either kind on the pair, with the transform, the
/// thread count and (when sampled) every seventh voxel centre as points.
template <typename TMetric>
typename TMetric::Pointer Configure(const FloatImage* fixed, const FloatImage* moving,
  itk::TransformBaseTemplate<double>* transform, unsigned int threads, bool sampled)
{
  typename TMetric::Pointer metric = TMetric::New();
  metric->SetNumberOfHistogramBins(32);
  // Without the gradient filters the metric works out image gradients at the sample points instead
  // of from a smoothed gradient image. Both metrics must be set the same way here or their
  // derivatives could not be compared.
  metric->SetUseMovingImageGradientFilter(false);
  metric->SetUseFixedImageGradientFilter(false);
  metric->SetFixedImage(fixed);
  metric->SetMovingImage(moving);
  // The cast gives null if the transform is not of the metric's moving transform type.
  metric->SetMovingTransform(dynamic_cast<typename TMetric::MovingTransformType*>(transform));
  metric->SetMaximumNumberOfWorkUnits(threads);
  if (sampled)
  {
    using PointSetType = typename TMetric::FixedSampledPointSetType;
    typename PointSetType::Pointer points = PointSetType::New();
    points->Initialize();
    itk::ImageRegionConstIteratorWithIndex<FloatImage> it(fixed, fixed->GetLargestPossibleRegion());
    unsigned long count = 0;
    unsigned long stored = 0;
    for (it.GoToBegin(); !it.IsAtEnd(); ++it, ++count)
    {
      // Seven does not divide the row length of 24, so the chosen voxels shift from row to row
      // instead of forming planes. Of 13824 voxels, 1975 are taken.
      if (count % 7 == 0)
      {
        typename PointSetType::PointType point;
        fixed->TransformIndexToPhysicalPoint(it.GetIndex(), point);
        // Point identifiers run on without gaps, 0 to 1974, because stored advances only when a
        // point is kept while count advances for each voxel.
        points->SetPoint(stored++, point);
      }
    }
    metric->SetFixedSampledPointSet(points);
    // Handing over the points is not enough: this switch makes the metric use them instead of the
    // dense grid.
    metric->SetUseSampledPointSet(true);
  }
  // Initialize checks and prepares what was set above, so it comes last and before any evaluation.
  metric->Initialize();
  return metric;
}

// The largest absolute entry, used as the yardstick for derivative errors. An empty array gives 0.
double LargestMagnitude(const itk::Array<double>& values)
{
  double largest = 0.0;
  for (unsigned int i = 0; i < values.size(); ++i)
  {
    largest = std::max(largest, std::abs(values[i]));
  }
  return largest;
}
} // namespace

// Compares the two metrics on the same synthetic pair. Each test builds its images with Blobs and
// its transform with MakeTransform, passes them to Configure for a ready metric and then evaluates
// it, so no state is carried from one test to the next.
class GANTROMetricTest : public QObject
{
  Q_OBJECT

private slots:
  // Qt runs the test of the same name once per row: 2 transforms * 2 thread counts * 2 sampling
  // modes = 8 runs.
  void sameValueAndDerivativeAsTheToolkit_data()
  {
    QTest::addColumn<QString>("transform");
    QTest::addColumn<unsigned int>("threads");
    QTest::addColumn<bool>("sampled");
    for (const char* transform : { "bspline", "affine" })
    {
      for (unsigned int threads : { 1u, 4u })
      {
        for (bool sampled : { false, true })
        {
          // The values streamed into a row must follow the order and types of the columns added
          // above.
          QTest::addRow("%s, %u thread(s), %s", transform, threads, sampled ? "sampled" : "dense")
            << QString(transform) << threads << sampled;
        }
      }
    }
  }

  void sameValueAndDerivativeAsTheToolkit()
  {
    QFETCH(QString, transform);
    QFETCH(unsigned int, threads);
    QFETCH(bool, sampled);
    const FloatImage::Pointer fixed = Blobs(0.0, 1.0);
    const FloatImage::Pointer moving = Blobs(2.0, 1.3);
    // Each metric gets its own transform: the metric may cache in it.
    const auto plainTransform = MakeTransform(transform, fixed);
    const auto boundedTransform = MakeTransform(transform, fixed);
    PlainMetric::Pointer plain = Configure<PlainMetric>(fixed, moving, plainTransform, threads, sampled);
    BoundedMetric::Pointer bounded = Configure<BoundedMetric>(fixed, moving, boundedTransform, threads, sampled);

    PlainMetric::MeasureType plainValue = 0;
    PlainMetric::DerivativeType plainDerivative;
    plain->GetValueAndDerivative(plainValue, plainDerivative);
    BoundedMetric::MeasureType boundedValue = 0;
    BoundedMetric::DerivativeType boundedDerivative;
    bounded->GetValueAndDerivative(boundedValue, boundedDerivative);

    // The metric is the negated mutual information, so a related pair gives a value below zero.
    // This rules out two metrics that agree only because both returned nothing.
    QVERIFY(plainValue < 0.0);
    QCOMPARE(bounded->GetNumberOfValidPoints(), plain->GetNumberOfValidPoints());
    // The tolerance is relative: a value of -0.5 may differ by 5e-13.
    QVERIFY2(std::abs(boundedValue - plainValue) <= 1e-12 * std::abs(plainValue),
      qPrintable(QString("value %1 against %2").arg(boundedValue, 0, 'g', 17).arg(plainValue, 0, 'g', 17)));
    // A failed comparison leaves the test, so the loop below can index both arrays by one size.
    QCOMPARE(boundedDerivative.size(), plainDerivative.size());
    const double scale = LargestMagnitude(plainDerivative);
    // Two derivatives of all zeros would also agree; this excludes that case.
    QVERIFY(scale > 0.0);
    double worst = 0.0;
    for (unsigned int i = 0; i < plainDerivative.size(); ++i)
    {
      worst = std::max(worst, std::abs(boundedDerivative[i] - plainDerivative[i]));
    }
    // The error is measured against the largest component, not each component's own size, so
    // entries close to zero do not fail on rounding.
    QVERIFY2(worst <= 1e-9 * scale, qPrintable(QString("derivative off by %1 of %2").arg(worst).arg(scale)));
    // The value and the returned derivative are the metric's own afterwards.
    QCOMPARE(bounded->GetValue(), boundedValue);
  }

  void bsplineGridKeepsNoJointPDFDerivative()
  {
    const FloatImage::Pointer fixed = Blobs(0.0, 1.0);
    const FloatImage::Pointer moving = Blobs(2.0, 1.3);
    const auto transform = MakeTransform("bspline", fixed);
    BoundedMetric::Pointer bounded = Configure<BoundedMetric>(fixed, moving, transform, 4, false);
    // Makes sure that the 1536 parameters put the metric above its own limit; below it, the null
    // check further down would say nothing about large grids.
    QVERIFY(bounded->GetNumberOfLocalParameters() > BoundedMetric::TwoPassParameterCount);
    BoundedMetric::MeasureType value = 0;
    BoundedMetric::DerivativeType derivative;
    bounded->GetValueAndDerivative(value, derivative);
    QVERIFY(bounded->GetJointPDFDerivatives().IsNull());
    QVERIFY(bounded->GetJointPDF().IsNotNull());

    // The toolkit's metric holds parameters x bins x bins values for it.
    const auto plainTransform = MakeTransform("bspline", fixed);
    PlainMetric::Pointer plain = Configure<PlainMetric>(fixed, moving, plainTransform, 4, false);
    plain->GetValueAndDerivative(value, derivative);
    QVERIFY(plain->GetJointPDFDerivatives().IsNotNull());
    // With 32 bins this is 1536 * 32 * 32 = 1572864 values, the storage that the bounded metric
    // does without.
    QCOMPARE(plain->GetJointPDFDerivatives()->GetLargestPossibleRegion().GetNumberOfPixels(),
      static_cast<itk::SizeValueType>(plain->GetNumberOfLocalParameters() * 32 * 32));
  }

  void repeatedEvaluationsAgreeExactly()
  {
    const FloatImage::Pointer fixed = Blobs(0.0, 1.0);
    const FloatImage::Pointer moving = Blobs(2.0, 1.3);
    const auto transform = MakeTransform("bspline", fixed);
    // Six threads may finish in a different order on each run; the result must not depend on that
    // order.
    BoundedMetric::Pointer bounded = Configure<BoundedMetric>(fixed, moving, transform, 6, true);
    BoundedMetric::MeasureType first = 0;
    BoundedMetric::DerivativeType firstDerivative;
    bounded->GetValueAndDerivative(first, firstDerivative);
    for (int run = 0; run < 3; ++run)
    {
      BoundedMetric::MeasureType again = 0;
      BoundedMetric::DerivativeType againDerivative;
      bounded->GetValueAndDerivative(again, againDerivative);
      QCOMPARE(again, first);
      // The arrays are compared element by element without a tolerance, so a sum taken in another
      // order would show.
      QVERIFY(againDerivative == firstDerivative);
    }
  }
};

// The class is visible only in this file, so the test runner gets its instance here. The object
// has no parent and belongs to the caller.
QObject* NewGANTROMetricTest()
{
  return new GANTROMetricTest;
}

#include "GANTROMetricTest.moc"

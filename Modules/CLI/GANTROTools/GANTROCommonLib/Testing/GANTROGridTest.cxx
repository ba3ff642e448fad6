// The grid drawing, percentile rescaling and the h-field conversion.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "gantro_intensity_normalize_quantiles.h"
#include "itkGridForwardWarpImageFilterNew.h"
#include "itkHFieldToDeformationFieldImageFilter.h"

#include <QtTest>

using namespace GANTROTest;

// Runs three pieces of image code on small synthetic volumes and compares single voxels and voxel
// counts with values worked out by hand. The input images come from MakeImage, which gets a size
// and a function giving a voxel's value from its index. Each slot builds its own images and
// filters, so the slots share no state and can run in any order. Qt finds the slots through the
// moc output included at the end, and the class is handed out as a plain QObject by the factory
// function below it.
class GANTROGridTest : public QObject
{
  Q_OBJECT

private slots:
  // --- grid drawing ------------------------------------------------------

  void gridOfAZeroField()
  {
    using FieldType = itk::Image<itk::Vector<double, 3>, 3>;
    using GridType = itk::GridForwardWarpImageFilterNew<FieldType, itk::Image<double, 3>>;
    FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(31, 31, 31),
      [](const FieldType::IndexType&, const FieldType::PointType&) { return FieldType::PixelType(0.0); });
    GridType::Pointer grid = GridType::New();
    grid->SetInput(field);
    grid->Update();
    auto* image = grid->GetOutput();
    // The captured pointer stays usable across the later updates because the filter keeps its
    // output object and refills it; each call after an update reads the new grid.
    auto at = [image](long x, long y, long z) {
      itk::Image<double, 3>::IndexType index;
      index[0] = x;
      index[1] = y;
      index[2] = z;
      return image->GetPixel(index);
    };
    // Lines along every axis between nodes 0, 10, 20, 30.
    QCOMPARE(at(5, 10, 20), 1.0);
    QCOMPARE(at(10, 5, 20), 1.0);
    QCOMPARE(at(10, 20, 25), 1.0);
    // Two of the three coordinates must be multiples of 10 for a voxel to lie on a line. Here only
    // z = 20 is, so the voxel stays background.
    QCOMPARE(at(5, 5, 20), 0.0);
    QCOMPARE(at(30, 30, 30), 1.0);
    // Node 30 draws nothing beyond the last index, and 7 x 4 x 4 lines of
    // 11 voxels per axis make the grid: 3 * 4 * 4 * 31 - 2 * 64 voxels.
    QCOMPARE(CountNonZero(image), 3ul * 16 * 31 - 2 * 64);

    // Spacing 10, 10, 0: the same planar grid on every slice.
    GridType::GridSpacingType planar;
    planar[0] = 10;
    planar[1] = 10;
    planar[2] = 0;
    // Changing the spacing marks the filter modified, so the next Update really runs again instead
    // of returning the earlier grid.
    grid->SetGridPixelSpacing(planar);
    grid->Update();
    QCOMPARE(at(5, 10, 7), 1.0);
    QCOMPARE(at(5, 10, 8), 1.0);
    // One slice has 4 lines of 31 voxels in each of two directions, less the 16 crossings counted
    // twice: 2 * 4 * 31 - 16 = 232. All 31 slices together give 7192.
    QCOMPARE(CountNonZero(image), 31ul * (2 * 4 * 31 - 16));

    // A negative spacing keeps the nodes but draws no lines along its axis.
    GridType::GridSpacingType noX;
    noX[0] = -10;
    noX[1] = 10;
    noX[2] = 10;
    grid->SetGridPixelSpacing(noX);
    grid->Update();
    // This voxel lies on a line along x, the axis with the negative spacing. The next one lies on
    // a line along y between the nodes (10, 0, 20) and (10, 10, 20), which are still there.
    QCOMPARE(at(5, 10, 20), 0.0);
    QCOMPARE(at(10, 5, 20), 1.0);
  }

  void gridNodesMovedOutside()
  {
    using FieldType = itk::Image<itk::Vector<double, 3>, 3>;
    using GridType = itk::GridForwardWarpImageFilterNew<FieldType, itk::Image<double, 3>>;
    // Nodes of x = 0 move outside; their lines go, the others stay.
    FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(21, 21, 21),
      [](const FieldType::IndexType& i, const FieldType::PointType&) {
        FieldType::PixelType v(0.0);
        if (i[0] == 0)
        {
          // Displaces a node at x = 0 to x = -5, before the first voxel. Nodes at 10 and 20 keep
          // their place.
          v[0] = -5.0;
        }
        return v;
      });
    GridType::Pointer grid = GridType::New();
    grid->SetInput(field);
    // Values other than 1 and 0 show that both settings reach the output, and that voxels without
    // a line get the background value and not zero.
    grid->SetForegroundValue(7.0);
    grid->SetBackgroundValue(-1.0);
    grid->Update();
    itk::Image<double, 3>::IndexType index;
    index[0] = 0;
    index[1] = 5;
    index[2] = 10;
    // Would lie on the y line from (0, 0, 10) to (0, 10, 10), but both ends have moved out.
    QCOMPARE(grid->GetOutput()->GetPixel(index), -1.0);
    index[0] = 10;
    QCOMPARE(grid->GetOutput()->GetPixel(index), 7.0);
    index[0] = 3;
    index[1] = 10;
    // The x line from (0, 10, 10) to (10, 10, 10) has lost just one end, and that is enough to
    // drop it whole.
    QCOMPARE(grid->GetOutput()->GetPixel(index), -1.0);
  }

  // --- percentile rescaling ----------------------------------------------

  void percentileRescaling()
  {
    using UShortImage = itk::Image<unsigned short, 3>;
    // Values run from 0 to 999, each found once in every z slice, so the percentiles lie close to
    // evenly spaced. The corners read below hold the extremes 0 and 999.
    DoubleImage::Pointer image = MakeImage<DoubleImage>(Size3<DoubleImage>(100, 10, 10),
      [](const DoubleImage::IndexType& i, const DoubleImage::PointType&) { return double(i[0] * 10 + i[1]); });
    CaptureStreams capture;
    UShortImage::Pointer result =
      gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.01, 0.99, 0, 255, true, false, false);
    QVERIFY(result.IsNotNull());
    QCOMPARE(result->GetLargestPossibleRegion(), image->GetLargestPossibleRegion());
    DoubleImage::IndexType low;
    low.Fill(0);
    DoubleImage::IndexType high;
    high.Fill(0);
    high[0] = 99;
    high[1] = 9;
    QCOMPARE(int(result->GetPixel(low)), 0);
    QCOMPARE(int(result->GetPixel(high)), 255);
    // Truncation: every output value is the floor of the line's value.
    auto histogram = itk::Statistics::ImageToHistogramFilter<DoubleImage>::New();
    itk::Statistics::ImageToHistogramFilter<DoubleImage>::HistogramSizeType size(1);
    // The expected value is rebuilt from a histogram made here, so the check holds while these
    // percentiles and those used by the rescaling agree closely enough to give the same floor.
    size.Fill(1000);
    histogram->SetHistogramSize(size);
    histogram->SetInput(image);
    histogram->Update();
    const double q1 = histogram->GetOutput()->Quantile(0, 0.01);
    const double q99 = histogram->GetOutput()->Quantile(0, 0.99);
    DoubleImage::IndexType middle;
    middle.Fill(3);
    middle[0] = 47;
    // The voxel (47, 3, 3) holds 473. If the percentiles were 10 and 990, the line would give 463
    // * 255 / 980 = 120.47, stored as 120; rounding up would show as a difference of one.
    const double expected = std::floor((image->GetPixel(middle) - q1) * 255.0 / (q99 - q1));
    QCOMPARE(double(result->GetPixel(middle)), expected);

    // Bad ranges are reported by a null image and not by an exception, so callers must test the
    // result. Equal percentiles come first, then an output range of no width.
    QVERIFY((gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.5, 0.5, 0, 255, true, true, false))
              .IsNull());
    QVERIFY(
      (gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.1, 0.9, 255, 255, true, true, false))
        .IsNull());
    // A constant image has no line through its percentiles.
    DoubleImage::Pointer constant = MakeImage<DoubleImage>(Size3<DoubleImage>(5, 5, 5),
      [](const DoubleImage::IndexType&, const DoubleImage::PointType&) { return 42.0; });
    QVERIFY(
      (gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(constant, 0.01, 0.99, 0, 255, true, true, false))
        .IsNull());
    // Without clipping, values beyond the type stay at its ends.
    UShortImage::Pointer unclipped =
      gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.4, 0.6, 0, 65535, false, false, false);
    // With percentiles near 400 and 600 the line sends 0 to about -131070 and 999 to about 196277.
    // Both are outside unsigned short, and a plain cast could wrap them to arbitrary values.
    QCOMPARE(int(unclipped->GetPixel(low)), 0);
    QCOMPARE(int(unclipped->GetPixel(high)), 65535);
  }

  // --- h-field -----------------------------------------------------------

  void hFieldBecomesDisplacements()
  {
    using FieldType = itk::Image<itk::Vector<double, 3>, 3>;
    // A different spacing on each axis makes a forgotten or swapped factor visible in the result.
    FieldType::SpacingType spacing;
    spacing[0] = 2.0;
    spacing[1] = 1.0;
    spacing[2] = 0.5;
    FieldType::Pointer hfield = MakeImage<FieldType>(
      Size3<FieldType>(6, 5, 4),
      [](const FieldType::IndexType& i, const FieldType::PointType&) {
        FieldType::PixelType v;
        // An h-field stores where a voxel goes, in index units, and not how far it moves. This one
        // shifts by +1 along x and -0.5 along y, and leaves z alone.
        v[0] = i[0] + 1.0;
        v[1] = i[1] - 0.5;
        v[2] = i[2];
        return v;
      },
      &spacing);
    using ConverterType = itk::HFieldToDeformationFieldImageFilter<FieldType>;
    ConverterType::Pointer converter = ConverterType::New();
    converter->SetInput(hfield);
    converter->Update();
    FieldType::IndexType index;
    index[0] = 3;
    index[1] = 2;
    index[2] = 1;
    const FieldType::PixelType displacement = converter->GetOutput()->GetPixel(index);
    // At index (3, 2, 1) the field holds (4, 1.5, 1). Taking away the index leaves (1, -0.5, 0),
    // and the spacing (2, 1, 0.5) turns that into the displacement (2, -0.5, 0).
    QCOMPARE(displacement[0], 2.0);
    QCOMPARE(displacement[1], -0.5);
    QCOMPARE(displacement[2], 0.0);
  }
};

QObject* NewGANTROGridTest()
{
  // The object has no parent, so whoever calls this has to delete it.
  return new GANTROGridTest;
}

#include "GANTROGridTest.moc"

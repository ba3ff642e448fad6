// Resampling through transforms.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "GANTROTransformFixtures.h"
#include "GenericTransformImage.h"
#include "itkIO.h"

#include <itksys/SystemTools.hxx>

#include <QFile>
#include <QtTest>

#include <fstream>

using namespace GANTROTest;

namespace
{

/// A smooth test volume with structure on every axis.
DoubleImage::Pointer SmoothVolume(unsigned int n = 24)
{
  DoubleImage::SpacingType spacing;
  // A different spacing on each axis makes swapped axes or a spacing left out visible in the
  // result.
  spacing[0] = 1.0;
  spacing[1] = 1.2;
  spacing[2] = 1.5;
  return MakeImage<DoubleImage>(
    Size3<DoubleImage>(n, n, n),
    [](const DoubleImage::IndexType&, const DoubleImage::PointType& p) {
      // The wave term stays within 40 of 100 and the z term only adds for z from 0 up, so no voxel
      // falls below 60 and the default of -7 used in the tests cannot be mistaken for image
      // content.
      return 100.0 + 40.0 * std::sin(p[0] / 4.0) * std::cos(p[1] / 5.0) + 2.0 * p[2];
    },
    &spacing);
}

/// The plain toolkit resampling a user would write: one filter, the
/// transform, linear interpolation, the reference grid.
DoubleImage::Pointer PlainResample(const DoubleImage* input, const DoubleImage* reference,
  const itk::GenericTransformType* transform)
{
  using ResampleType = itk::ResampleImageFilter<DoubleImage, DoubleImage>;
  ResampleType::Pointer resample = ResampleType::New();
  resample->SetInput(input);
  resample->SetTransform(transform);
  resample->SetInterpolator(itk::LinearInterpolateImageFunction<DoubleImage, double>::New());
  resample->SetReferenceImage(reference);
  // Without this switch the reference image is ignored and the filter uses its own size, spacing
  // and origin.
  resample->UseReferenceImageOn();
  resample->SetDefaultPixelValue(-7.0);
  resample->Update();
  // The returned smart pointer keeps the image alive after the filter is gone.
  return resample->GetOutput();
}
} // namespace

// Checks resampling against independent routes to the same answer: a plain filter, a header
// change, a transform and its inverse, or values worked out by hand. QObject has to be the first
// base class for Qt's meta-object compiler.
class GANTROResamplingTest : public QObject, private TemporaryFolder
{
  Q_OBJECT

private slots:
  // --- resampling --------------------------------------------------------

  void resamplingMatchesTheToolkit_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("affine from a file") << "affine";
    QTest::newRow("composite from a file") << "composite";
    QTest::newRow("displacement field") << "field";
  }

  void resamplingMatchesTheToolkit()
  {
    QFETCH(QString, kind);
    DoubleImage::Pointer input = SmoothVolume();
    DoubleImage::SpacingType spacing;
    // The reference grid differs from the input in size, spacing and origin. It starts at -2 mm,
    // before the input's first voxel, so some of its voxels have no input under them; the last
    // check relies on that.
    spacing.Fill(1.3);
    DoubleImage::PointType origin;
    origin.Fill(-2.0);
    DoubleImage::Pointer reference = MakeImage<DoubleImage>(
      Size3<DoubleImage>(20, 18, 22), [](const DoubleImage::IndexType&, const DoubleImage::PointType&) { return 0.0; },
      &spacing, &origin);

    itk::GenericTransformType::Pointer transform;
    if (kind == "field")
    {
      using FieldType = itk::DisplacementFieldTransform<double, 3>::DisplacementFieldType;
      FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(26, 26, 26),
        [](const FieldType::IndexType&, const FieldType::PointType& p) {
          FieldType::PixelType v;
          // The displacement in x depends on y and the one in z on x, so a mix-up of components or
          // axes would change the result.
          v[0] = 1.5 * std::sin(p[1] / 6.0);
          v[1] = 0.7;
          v[2] = -0.4 * std::cos(p[0] / 7.0);
          return v;
        });
      auto fieldTransform = itk::DisplacementFieldTransform<double, 3>::New();
      fieldTransform->SetDisplacementField(field);
      transform = fieldTransform;
    }
    else
    {
      std::vector<const itk::Object*> members;
      auto affine = SomeAffine();
      auto bspline = SomeBSpline();
      members.push_back(affine.GetPointer());
      auto composite = itk::CompositeTransformType::New();
      // A composite applies the transform added last first: a point goes through the B-spline and
      // then through the affine.
      composite->AddTransform(affine);
      composite->AddTransform(bspline);
      const std::string name = Path(kind.toStdString() + ".h5");
      if (kind == "composite")
      {
        WriteTransformFile<double>(name, { composite.GetPointer() });
      }
      else
      {
        WriteTransformFile<double>(name, { affine.GetPointer() });
      }
      CaptureStreams capture;
      // The transform is used as it comes back from disk, through the general base class, so the
      // resampling has to cope with the type the reader made and not the one built above.
      transform = itk::ReadTransformFromDisk(name);
    }
    QVERIFY(transform.IsNotNull());
    // The last argument is false for an ordinary grey value image; true takes the route through
    // distance maps tested further down.
    DoubleImage::Pointer ours =
      GenericTransformImage<DoubleImage>(input, reference, transform.GetPointer(), -7.0, "Linear", false);
    DoubleImage::Pointer plain = PlainResample(input, reference, transform.GetPointer());
    QCOMPARE(ours->GetLargestPossibleRegion(), reference->GetLargestPossibleRegion());
    QCOMPARE(ours->GetOrigin(), reference->GetOrigin());
    QCOMPARE(ours->GetSpacing(), reference->GetSpacing());
    // Both sides interpolate linearly on the same grid, so only rounding may separate them, also
    // where they fill in the default.
    QVERIFY(MaximumDifference(ours.GetPointer(), plain.GetPointer()) < 1e-9);
    // Some voxels map outside the input and take the default value.
    bool someDefault = false;
    itk::ImageRegionConstIterator<DoubleImage> it(ours, ours->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      // An exact comparison works because the default is written as it is, not computed.
      someDefault = someDefault || it.Get() == -7.0;
    }
    QVERIFY(someDefault);
  }

  void realVolumeThroughRigidAndBack()
  {
    FloatImage::Pointer head = itkUtil::ReadImage<FloatImage>(HeadVolume());
    auto rigid = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::VersorType versor;
    itk::VersorRigid3DTransformType::VersorType::VectorType axis;
    axis[0] = 0.3;
    axis[1] = 0.1;
    axis[2] = 1.0;
    // The axis need not have unit length, since Set normalises it. The angle is in radians: 0.15
    // is about 8.6 degrees.
    versor.Set(axis, 0.15);
    rigid->SetRotation(versor);
    itk::VersorRigid3DTransformType::InputPointType centre;
    for (unsigned int i = 0; i < 3; ++i)
    {
      // The origin is the centre of the first voxel, so the middle lies (size - 1) / 2 steps from
      // it: 63.5 steps for 128 voxels. A rotation about the middle keeps most of the volume within
      // the grid.
      centre[i] =
        head->GetOrigin()[i] + 0.5 * head->GetSpacing()[i] * (head->GetLargestPossibleRegion().GetSize(i) - 1);
    }
    rigid->SetCenter(centre);
    // Moving the header shows, in physical space, what resampling the voxels
    // through the same transform shows.
    FloatImage::Pointer moved =
      GenericTransformImage<FloatImage>(head, head, rigid.GetPointer(), 0, "ResampleInPlace", false);
    // The voxels must be untouched; only origin and direction may have changed.
    QCOMPARE(MaximumDifference(head.GetPointer(), moved.GetPointer()), 0.0);
    // The moved image is brought onto the head's grid with an identity transform, so the whole
    // motion comes from its header.
    FloatImage::Pointer viaHeader = GenericTransformImage<FloatImage>(moved, head,
      itk::VersorRigid3DTransformType::New().GetPointer(), 0, "Linear", false);
    FloatImage::Pointer viaVoxels =
      GenericTransformImage<FloatImage>(head, head, rigid.GetPointer(), 0, "Linear", false);
    // The two routes compute the sample positions differently and store floats, so a small
    // difference remains.
    QVERIFY(MaximumDifference(viaHeader.GetPointer(), viaVoxels.GetPointer()) < 1e-2);
    // And resampling through the transform and back recovers the volume
    // inside, within interpolation error.
    auto inverse = itk::VersorRigid3DTransformType::New();
    // GetInverse fills the transform passed to it.
    rigid->GetInverse(inverse);
    FloatImage::Pointer back =
      GenericTransformImage<FloatImage>(viaVoxels, head, inverse.GetPointer(), 0, "Linear", false);
    double difference = 0;
    double count = 0;
    itk::ImageRegionConstIteratorWithIndex<FloatImage> it(head, head->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const FloatImage::IndexType i = it.GetIndex();
      // The border is left out: the first resampling turned corners out of the grid and filled in
      // zeros there, which the way back cannot recover.
      if (i[0] > 20 && i[0] < 108 && i[1] > 20 && i[1] < 108 && i[2] > 10 && i[2] < 52)
      {
        difference += std::abs(it.Get() - back->GetPixel(i));
        count += 1;
      }
    }
    // A mean absolute difference in intensity units. Interpolating twice smooths the volume, so
    // single voxels at sharp edges may be further off.
    QVERIFY2(difference / count < 8.0, std::to_string(difference / count).c_str());
  }

  void resampleInPlaceKinds()
  {
    FloatImage::Pointer image = MakeImage<FloatImage>(Size3<FloatImage>(5, 4, 3),
      [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return float(i[0] + 10 * i[1]); });
    auto translation = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::OutputVectorType shift;
    shift.Fill(0.0);
    shift[0] = 10.0;
    translation->SetTranslation(shift);
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(translation);
    // No reference is needed, as the output keeps the input's own voxels. A composite with a
    // single rigid member is accepted like that member.
    FloatImage::Pointer moved =
      GenericTransformImage<FloatImage>(image, nullptr, composite.GetPointer(), 0, "ResampleInPlace", false);
    // A resampling transform maps output points to input points, so the header moves by its
    // inverse: a shift of +10 takes the origin from 0 to -10.
    QCOMPARE(moved->GetOrigin()[0], -10.0);
    QCOMPARE(moved->GetDirection(), image->GetDirection());
    QCOMPARE(MaximumDifference(image.GetPointer(), moved.GetPointer()), 0.0);

    // A 90 degree turn about z around C keeps C in place.
    auto turn = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::VersorType versor;
    versor.SetRotationAroundZ(itk::Math::pi_over_2);
    turn->SetRotation(versor);
    itk::VersorRigid3DTransformType::InputPointType centre;
    centre[0] = 2;
    centre[1] = 1;
    centre[2] = 0;
    turn->SetCenter(centre);
    FloatImage::Pointer turned = DoResampleInPlace<FloatImage, FloatImage>(image, turn.GetPointer());
    // With unit spacing and the origin at 0, index (2, 1, 0) is the physical point (2, 1, 0),
    // which is the rotation centre.
    FloatImage::IndexType atCentre;
    atCentre[0] = 2;
    atCentre[1] = 1;
    atCentre[2] = 0;
    FloatImage::PointType point;
    turned->TransformIndexToPhysicalPoint(atCentre, point);
    QVERIFY(point.EuclideanDistanceTo(centre) < 1e-12);
    // A turn by +90 degrees has -1 at row 0, column 1 of its matrix. The header gets the inverse
    // turn, where that entry is +1, so the sign tells the two directions apart.
    QVERIFY(std::abs(turned->GetDirection()(0, 1) - 1.0) < 1e-12);

    // Scale is left out, with a warning.
    auto scaled = itk::ScaleVersor3DTransformType::New();
    // Same rotation and centre as the turn above, so once the factor of 2 is dropped, origin and
    // direction must equal those of turned.
    scaled->SetRotation(versor);
    scaled->SetCenter(centre);
    itk::ScaleVersor3DTransformType::ScaleVectorType scale;
    scale.Fill(2.0);
    scaled->SetScale(scale);
    CaptureStreams capture;
    FloatImage::Pointer scaledResult = DoResampleInPlace<FloatImage, FloatImage>(image, scaled.GetPointer());
    QCOMPARE(scaledResult->GetOrigin(), turned->GetOrigin());
    QCOMPARE(scaledResult->GetDirection(), turned->GetDirection());
    QVERIFY(capture.Errors().find("scale and skew are left out") != std::string::npos);

    // Kinds a header cannot follow fail instead of passing the image on.
    QVERIFY_EXCEPTION_THROWN((DoResampleInPlace<FloatImage, FloatImage>(image, SomeAffine().GetPointer())),
      itk::ExceptionObject);
    // The composite now has two members. Each would be accepted alone, but the pair is refused;
    // this has to come after the check with one member above.
    composite->AddTransform(turn);
    QVERIFY_EXCEPTION_THROWN(
      GenericTransformImage<FloatImage>(image, nullptr, composite.GetPointer(), 0, "ResampleInPlace", false),
      itk::ExceptionObject);
  }

  void binaryImagesResampleThroughDistanceMaps()
  {
    UCharImage::Pointer mask = MakeImage<UCharImage>(Size3<UCharImage>(64, 64, 64),
      [](const UCharImage::IndexType&, const UCharImage::PointType& p) {
        // A ball of radius 14 mm, off the middle by a different amount on each axis and at least
        // 16 mm from each face, so its distance map is not cut off at the border.
        const double r = std::sqrt((p[0] - 30) * (p[0] - 30) + (p[1] - 32) * (p[1] - 32) + (p[2] - 33) * (p[2] - 33));
        return static_cast<unsigned char>(r < 14.0 ? 1 : 0);
      });
    auto identity = itk::VersorRigid3DTransformType::New();
    UCharImage::Pointer same = GenericTransformImage<UCharImage>(mask, mask, identity.GetPointer(), 0, "Linear", true);
    // To a distance map and back through an identity transform, not one voxel may change.
    QCOMPARE(MaximumDifference(mask.GetPointer(), same.GetPointer()), 0.0);

    // Shifted by 70 mm, the whole reference grid lies outside the input:
    // those voxels stay background.
    auto shift = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::OutputVectorType offset;
    offset.Fill(0.0);
    // The grid spans 0 to 63 mm in x, so its points map to 70 to 133 mm, all beyond the input.
    offset[0] = 70.0;
    shift->SetTranslation(offset);
    UCharImage::Pointer shifted = GenericTransformImage<UCharImage>(mask, mask, shift.GetPointer(), 0, "Linear", true);
    QCOMPARE(CountNonZero(shifted.GetPointer()), 0ul);

    // A coarse reference grid: the outside of the input must not turn into
    // object (its map value stays below the way back's threshold). Only the
    // grid point at the origin lies inside the input, 1 mm from the object.
    UCharImage::Pointer small = MakeImage<UCharImage>(Size3<UCharImage>(4, 4, 4),
      [](const UCharImage::IndexType& i, const UCharImage::PointType&) {
        return static_cast<unsigned char>(i[0] >= 1 && i[0] <= 2 ? 1 : 0);
      });
    UCharImage::SpacingType coarse;
    coarse.Fill(20.0);
    UCharImage::PointType coarseOrigin;
    // The grid points lie at -40, -20, 0, 20, 40 and 60 mm on each axis, while the small image
    // spans only 0 to 3 mm. Of the 216 points, just the one at 0 on all three axes falls inside.
    coarseOrigin.Fill(-40.0);
    UCharImage::Pointer coarseGrid = MakeImage<UCharImage>(
      Size3<UCharImage>(6, 6, 6),
      [](const UCharImage::IndexType&, const UCharImage::PointType&) { return static_cast<unsigned char>(0); }, &coarse,
      &coarseOrigin);
    UCharImage::Pointer onCoarse =
      GenericTransformImage<UCharImage>(small, coarseGrid, identity.GetPointer(), 0, "Linear", true);
    QCOMPARE(CountNonZero(onCoarse.GetPointer()), 1ul);
    UCharImage::IndexType origin;
    // Index 2 on each axis is the origin: -40 + 2 * 20 = 0.
    origin.Fill(2);
    // The cast makes a failure print a number instead of a character.
    QCOMPARE(int(onCoarse->GetPixel(origin)), 1);

    CaptureStreams capture;
    UCharImage::Pointer nearest =
      GenericTransformImage<UCharImage>(mask, mask, identity.GetPointer(), 0, "NearestNeighbor", true);
    // The unusual pairing is only warned about; an image is still returned.
    QVERIFY(nearest.IsNotNull());
    QVERIFY(capture.Errors().find("WARNING:  Using NearestNeighbor and SignedDistance\n"
                                  "          for binary images is an unlikely combination.\n") == 0);
  }

  void interpolatorNames()
  {
    using WindowedLanczos = itk::WindowedSincInterpolateImageFunction<DoubleImage, 3,
      itk::Function::LanczosWindowFunction<3>, itk::ConstantBoundaryCondition<DoubleImage>, double>;
    using WindowedHamming5 = itk::WindowedSincInterpolateImageFunction<DoubleImage, 5,
      itk::Function::HammingWindowFunction<5>, itk::ConstantBoundaryCondition<DoubleImage>, double>;
    // The casts check the concrete interpolator, not just that there is one: "Lanczos" gives a
    // Lanczos window of radius 3 and "WindowedSinc" a Hamming window of radius 5.
    QVERIFY(dynamic_cast<WindowedLanczos*>(GetInterpolatorFromString<DoubleImage>("Lanczos").GetPointer()) != nullptr);
    QVERIFY(
      dynamic_cast<WindowedHamming5*>(GetInterpolatorFromString<DoubleImage>("WindowedSinc").GetPointer()) != nullptr);
    for (const char* name : { "NearestNeighbor", "Linear", "BSpline", "Hamming", "Cosine", "Welch", "Blackman" })
    {
      // For these names it is enough that an interpolator comes back; the name is passed on as the
      // message for a failure.
      QVERIFY2(GetInterpolatorFromString<DoubleImage>(name).IsNotNull(), name);
    }
    CaptureStreams capture;
    // Names are matched with their case, so "linear" is unknown although "Linear" is valid. The
    // result is a null pointer with a message, not an exception.
    QVERIFY(GetInterpolatorFromString<DoubleImage>("linear").IsNull());
    // The whole captured text is compared, so the capture starts only after the valid names have
    // been tried.
    QCOMPARE(capture.Output(), std::string("Error: Invalid interpolation mode specified -linear- \n"
                                           "\tValid modes: NearestNeighbor, Linear, BSpline, WindowedSinc\n"));
    // The resampling then has no interpolator and fails.
    DoubleImage::Pointer input = SmoothVolume(6);
    QVERIFY_EXCEPTION_THROWN(GenericTransformImage<DoubleImage>(input, input,
                               itk::VersorRigid3DTransformType::New().GetPointer(), 0, "linear", false),
      itk::ExceptionObject);
  }

  void nullTransformAndMissingReference()
  {
    DoubleImage::Pointer input = SmoothVolume(6);
    // A missing transform gives a null image instead of an exception, so callers have to check the
    // result.
    QVERIFY(GenericTransformImage<DoubleImage>(input, input, nullptr, 0, "Linear", false).IsNull());
    CaptureStreams capture;
    // With an identity transform and the input's own grid in place of the reference, each output
    // voxel falls on an input voxel, so region and values must both come back.
    DoubleImage::Pointer result = GenericTransformImage<DoubleImage>(input, nullptr,
      itk::VersorRigid3DTransformType::New().GetPointer(), 0, "Linear", false);
    QCOMPARE(result->GetLargestPossibleRegion(), input->GetLargestPossibleRegion());
    QVERIFY(MaximumDifference(result.GetPointer(), input.GetPointer()) < 1e-9);
    QVERIFY(
      capture.Output().find("Alert:  missing Reference Volume information default image size set to inputImage") == 0);
  }
};

// Hands out a new test object without a parent; the caller owns it.
QObject* NewGANTROResamplingTest()
{
  return new GANTROResamplingTest;
}

#include "GANTROResamplingTest.moc"

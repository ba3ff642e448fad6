/*
 * Runs the strip-rotation command-line tool on small images and checks what it leaves behind. In
 * most tests, an image with a chosen direction matrix is written to disk, the tool runs through
 * the shared Host, and exit code, captured output, output image and transform file are compared
 * with the input. Accepted images must keep their voxels and come out with an identity direction,
 * the removed rotation being found in the transform. Refused ones must give exit code 1. The
 * Host's captured text is replaced by later runs, so each test reads it before starting the next
 * one.
 */
#include "GANTROToolTestSupport.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkMatrixOffsetTransformBase.h>
#include <itkRGBPixel.h>
#include <itkTransformFileReader.h>

#include <QFile>
#include <QtTest>

using namespace GANTROToolTest;

namespace
{
using ShortImage = itk::Image<short, 3>;

/// A 3-D image of 6 x 5 x 4 voxels of spacing 1, 2, 3 with the given
/// direction; voxel i holds i.
std::string WriteDirected(const std::string& fileName, const ShortImage::DirectionType& direction)
{
  ShortImage::Pointer image = ShortImage::New();
  ShortImage::SizeType size;
  // Size, spacing and origin all differ from axis to axis, so an output with swapped axes can't
  // match the input by chance.
  size[0] = 6;
  size[1] = 5;
  size[2] = 4;
  image->SetRegions(size);
  ShortImage::SpacingType spacing;
  spacing[0] = 1;
  spacing[1] = 2;
  spacing[2] = 3;
  image->SetSpacing(spacing);
  ShortImage::PointType origin;
  origin[0] = 10;
  origin[1] = -20;
  origin[2] = 30;
  image->SetOrigin(origin);
  image->SetDirection(direction);
  image->Allocate();
  short value = 0;
  // The values run from 0 to 119 (6 * 5 * 4 voxels), well inside short, and none repeats, so a
  // moved voxel shows up in a comparison.
  for (itk::ImageRegionIterator<ShortImage> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    it.Set(value++);
  }
  auto writer = itk::ImageFileWriter<ShortImage>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
  // The ITK pipeline is lazy: without Update() no file would exist for the tool to open.
  writer->Update();
  return fileName;
}

// Hands back the first transform of the file. The returned smart pointer keeps it alive after the
// reader is gone. The list must not be empty, as front() has no check; an unreadable file makes
// Update() throw.
itk::TransformBaseTemplate<double>::Pointer ReadTransform(const std::string& fileName)
{
  auto reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetTransformList()->front();
}

// VDimension must be the transform's own dimension, since the cast finds the base class for that
// dimension alone. On a mismatch or a null pointer the result is a default-constructed matrix
// instead of a null dereference. The matrix is returned by value, so it outlives the transform.
template <unsigned int VDimension>
itk::Matrix<double, VDimension, VDimension> MatrixOf(const itk::TransformBaseTemplate<double>* transform)
{
  const auto* linear = dynamic_cast<const itk::MatrixOffsetTransformBase<double, VDimension, VDimension>*>(transform);
  return linear != nullptr ? linear->GetMatrix() : itk::Matrix<double, VDimension, VDimension>();
}
} // namespace

class GANTROStripRotationTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROStripRotationTest()
    : ToolTest("GANTROStripRotation")
  {
  }

private slots:
  // Qt Test calls this slot before the others and runs none of them if it fails, so the tests
  // below can rely on a loaded tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionAndLogo()
  {
    // The check answers with a text describing the problem; an empty one means success, and the
    // text doubles as the failure message.
    const std::string problem = CheckDescription(this->Host, "Strip Rotation (GANTRO)", 3);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<category>Utilities</category>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  void identityDirection()
  {
    ShortImage::DirectionType identity;
    identity.SetIdentity();
    const std::string input = WriteDirected(Path("straight.nrrd"), identity);
    // The input is passed as --fixedVolume here and as --inputVolume in the other tests, which
    // covers both flags.
    QCOMPARE(RunTool(this->Host, { "--fixedVolume", input, "--outputVolume", Path("straight-out.nrrd"), "--transform",
                                   Path("straight.h5") }),
      0);
    QVERIFY(this->Host.GetStandardOutput().empty());
    Volume before;
    Volume after;
    QVERIFY(ReadVolume(input, before));
    QVERIFY(ReadVolume(Path("straight-out.nrrd"), after));
    QCOMPARE(after.Values, before.Values);
    QCOMPARE(after.Origin, before.Origin);
    QCOMPARE(after.Spacing, before.Spacing);
    auto transform = ReadTransform(Path("straight.h5"));
    QCOMPARE(std::string(transform->GetNameOfClass()), std::string("VersorTransform"));
    // Exact equality is reasonable here: the identity versor has a zero vector part, so its matrix
    // terms come out as exactly 1 and 0.
    QCOMPARE(MatrixOf<3>(transform), identity);
  }

  void rotationMovesIntoTheTransform()
  {
    // A quarter turn about the third axis: the columns send the first image axis to +y and the
    // second to -x. The determinant is +1, so this is a proper rotation.
    ShortImage::DirectionType turn;
    turn.Fill(0.0);
    turn(0, 1) = -1;
    turn(1, 0) = 1;
    turn(2, 2) = 1;
    const std::string input = WriteDirected(Path("turned.nrrd"), turn);
    QCOMPARE(RunTool(this->Host, { "--inputVolume", input, "--outputVolume", Path("turned-out.nrrd"), "--transform",
                                   Path("turned.txt") }),
      0);
    const std::string errors = this->Host.GetStandardError();
    // 8 is the size of a double in bytes.
    QVERIFY(Contains(errors, "sizeof(XFRMPrecisionType = 8\n"));
    QVERIFY(Contains(errors, "VersorTransform"));
    QVERIFY2(Contains(errors, "\n0 -1 0\n1 0 0\n0 0 1\n\n"), errors.c_str());
    auto reader = itk::ImageFileReader<ShortImage>::New();
    reader->SetFileName(Path("turned-out.nrrd"));
    reader->Update();
    ShortImage::DirectionType identity;
    identity.SetIdentity();
    QCOMPARE(reader->GetOutput()->GetDirection(), identity);
    QCOMPARE(reader->GetOutput()->GetOrigin()[1], -20.0);
    // The temporary transform lives until the end of this statement, which is long enough because
    // the matrix is copied out.
    const auto matrix = MatrixOf<3>(ReadTransform(Path("turned.txt")));
    for (unsigned int r = 0; r < 3; ++r)
    {
      for (unsigned int c = 0; c < 3; ++c)
      {
        // A quarter turn has versor components of sqrt(0.5), which is rounded, so the rebuilt
        // matrix may miss 0 and 1 by a tiny amount. An inverted rotation would still fail clearly:
        // its (0, 1) entry is +1 against -1, a difference of 2.
        QVERIFY(std::abs(matrix(r, c) - turn(r, c)) < 1e-12);
      }
    }
  }

  void realTwoDimensionalImage()
  {
    // The toolkit's example slice whose direction is turned by 30 degrees.
    const std::string input = ExampleData("BrainProtonDensitySliceBorder20DirectionPlus30.mhd");
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", input, "--outputVolume", Path("slice.nrrd"), "--transform", Path("slice.mat") }),
      0);
    auto transform = ReadTransform(Path("slice.mat"));
    QCOMPARE(std::string(transform->GetNameOfClass()), std::string("CenteredRigid2DTransform"));
    const auto matrix = MatrixOf<2>(transform);
    QVERIFY(std::abs(matrix(0, 0) - std::cos(itk::Math::pi / 6)) < 1e-6);
    // The sine of 30 degrees is 0.5. The absolute value accepts a turn in either sense.
    QVERIFY(std::abs(std::abs(matrix(1, 0)) - 0.5) < 1e-6);
    using SliceType = itk::Image<unsigned char, 2>;
    auto original = itk::ImageFileReader<SliceType>::New();
    original->SetFileName(input);
    original->Update();
    auto stripped = itk::ImageFileReader<SliceType>::New();
    stripped->SetFileName(Path("slice.nrrd"));
    stripped->Update();
    QCOMPARE(stripped->GetOutput()->GetLargestPossibleRegion(), original->GetOutput()->GetLargestPossibleRegion());
    SliceType::DirectionType identity;
    identity.SetIdentity();
    QCOMPARE(stripped->GetOutput()->GetDirection(), identity);
    SliceType::IndexType index;
    index[0] = 100;
    index[1] = 120;
    // The same region and the same value at the same index show that the pixels were kept in
    // place, not resampled onto a new grid.
    QCOMPARE(stripped->GetOutput()->GetPixel(index), original->GetOutput()->GetPixel(index));
  }

  void refusedInputs()
  {
    // The names are checked before anything is opened.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("absent.nrrd"), "--outputVolume", Path("o.nrrd") }), 1);
    QCOMPARE(this->Host.GetStandardError(), std::string("Missing transform file name\n"));
    // The output volume is not named either, yet the exact comparison below allows just the
    // message about the input.
    QCOMPARE(RunTool(this->Host, { "--transform", Path("t.h5") }), 1);
    QCOMPARE(this->Host.GetStandardError(), std::string("Missing input volume name\n"));
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", Path("absent.nrrd"), "--outputVolume", Path("o.nrrd"), "--transform", Path("t.h5") }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "Can't file ITK reader for " + Path("absent.nrrd")));

    using RGBImage = itk::Image<itk::RGBPixel<unsigned char>, 3>;
    RGBImage::Pointer rgb = RGBImage::New();
    RGBImage::SizeType size;
    size.Fill(2);
    rgb->SetRegions(size);
    // The voxels are left unset, as this run is about the pixel type and not the values.
    rgb->Allocate();
    auto rgbWriter = itk::ImageFileWriter<RGBImage>::New();
    rgbWriter->SetInput(rgb);
    rgbWriter->SetFileName(Path("rgb.nrrd"));
    rgbWriter->Update();
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", Path("rgb.nrrd"), "--outputVolume", Path("o.nrrd"), "--transform", Path("t.h5") }),
      1);
    QCOMPARE(this->Host.GetStandardError(), "Unsupported pixel type rgb in volume " + Path("rgb.nrrd") + "\n");

    using FourImage = itk::Image<short, 4>;
    FourImage::Pointer four = FourImage::New();
    FourImage::SizeType fourSize;
    fourSize.Fill(2);
    four->SetRegions(fourSize);
    four->Allocate();
    auto fourWriter = itk::ImageFileWriter<FourImage>::New();
    fourWriter->SetInput(four);
    fourWriter->SetFileName(Path("four.nrrd"));
    fourWriter->Update();
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", Path("four.nrrd"), "--outputVolume", Path("o.nrrd"), "--transform", Path("t.h5") }),
      1);
    // A four-dimensional image is refused through the exit code alone, with no message.
    QVERIFY(this->Host.GetStandardError().empty());
    // The refused runs that name an output share o.nrrd, so this one check covers them all.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("o.nrrd"))));
  }

  void reflectionWritesNothing()
  {
    ShortImage::DirectionType mirror;
    mirror.SetIdentity();
    // Flipping one axis keeps the columns orthonormal but makes the determinant -1, so a test of
    // orthogonality alone would let this matrix through.
    mirror(0, 0) = -1;
    const std::string input = WriteDirected(Path("mirror.nrrd"), mirror);
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", input, "--outputVolume", Path("mirror-out.nrrd"), "--transform", Path("mirror.h5") }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "reflection"));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("mirror-out.nrrd"))));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("mirror.h5"))));
    // A sheared direction is no rotation either: the run fails before
    // anything is written.
    ShortImage::DirectionType shear;
    shear.SetIdentity();
    // The opposite case to the mirror: the determinant stays 1, but the first two columns have a
    // dot product of 0.3, so they are not perpendicular.
    shear(0, 1) = 0.3;
    const std::string sheared = WriteDirected(Path("shear.nrrd"), shear);
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", sheared, "--outputVolume", Path("shear-out.nrrd"), "--transform", Path("shear.h5") }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "exception caught"));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("shear-out.nrrd"))));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("shear.h5"))));
  }
};

// The GUI-less main needs no display. The moc output has to be included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(GANTROStripRotationTest)
#include "GANTROStripRotationTest.moc"

/*
 * Runs the GANTROResample command-line tool through a host object and compares its output files
 * with expected values or with the same resampling done directly in ITK. Helpers build the
 * transforms and the reference result; the test class adds a real head image and a coarser
 * reference grid. A typical test writes its inputs to a temporary folder, runs the tool, reads the
 * output back and then looks at the text the host captured from that run. Failure tests also check
 * that no output file was left. Loading the tool has to come first, as the other tests share the
 * host.
 */
#include "GANTROToolTestSupport.h"

#include <itkAffineTransform.h>
#include <itkBSplineTransform.h>
#include <itkCompositeTransform.h>
#include <itkDisplacementFieldTransform.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>
#include <itkVersorRigid3DTransform.h>

#include <QFile>
#include <QtTest>

using namespace GANTROToolTest;

namespace
{
using DoubleImage = itk::Image<double, 3>;
using FieldImage = itk::Image<itk::Vector<double, 3>, 3>;
using TransformType = itk::Transform<double, 3, 3>;

// Reads voxels of whatever stored type as double, the type the tool computes in. The returned
// smart pointer keeps the image alive after the reader is gone; a file that cannot be read throws.
DoubleImage::Pointer ReadDouble(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<DoubleImage>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

/// What a user writes with the plain toolkit: one reader, the transform
/// from its file, linear interpolation onto the reference grid.
DoubleImage::Pointer PlainResample(const std::string& input, const std::string& reference,
  const TransformType* transform)
{
  auto resample = itk::ResampleImageFilter<DoubleImage, DoubleImage>::New();
  resample->SetInput(ReadDouble(input));
  resample->SetReferenceImage(ReadDouble(reference));
  // Without this switch the filter would ignore the reference image set above and use its own
  // size, spacing and origin settings.
  resample->UseReferenceImageOn();
  resample->SetTransform(transform);
  resample->SetInterpolator(itk::LinearInterpolateImageFunction<DoubleImage, double>::New());
  // Points outside the input get the filter's default value 0, which is also the tool's background
  // value when none is given, so the two results can be compared right up to the border.
  resample->Update();
  return resample->GetOutput();
}

TransformType::Pointer ReadFirstTransform(const std::string& fileName)
{
  auto reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(fileName);
  reader->Update();
  // The file must hold at least one transform. The cast gives null for one that is not a
  // three-dimensional double transform, and the returned smart pointer keeps the object alive once
  // the reader is destroyed.
  return dynamic_cast<TransformType*>(reader->GetTransformList()->front().GetPointer());
}

// Walks both volumes in the same order, x fastest, and pairs voxels by position alone. Volume b
// must therefore have at least as many values as the image has voxels, so callers compare the
// sizes first.
double LargestDifference(const DoubleImage* a, const Volume& b)
{
  double largest = 0;
  std::size_t i = 0;
  itk::ImageRegionConstIterator<DoubleImage> it(a, a->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it, ++i)
  {
    largest = std::max(largest, std::abs(it.Get() - b.Values[i]));
  }
  return largest;
}

// A mild affine with scaling, unequal off-diagonal terms and a shift, so that mixing up axes or
// direction changes the result. Its determinant is (1.05 * 1 + 0.08 * 0.06) * 0.97, about 1.023,
// so the inverse needed by one of the tests exists.
itk::AffineTransform<double, 3>::Pointer HeadAffine()
{
  auto affine = itk::AffineTransform<double, 3>::New();
  itk::AffineTransform<double, 3>::MatrixType matrix;
  // Sets the entries not assigned below, such as (1, 1) = 1; they would otherwise be undefined.
  matrix.SetIdentity();
  matrix(0, 0) = 1.05;
  matrix(0, 1) = 0.08;
  matrix(1, 0) = -0.06;
  matrix(2, 2) = 0.97;
  affine->SetMatrix(matrix);
  itk::AffineTransform<double, 3>::InputPointType centre;
  // The matrix acts about this point, so the point itself moves by the translation alone: (128,
  // 128, 93) goes to (132, 122, 96).
  centre[0] = 128;
  centre[1] = 128;
  centre[2] = 93;
  affine->SetCenter(centre);
  itk::AffineTransform<double, 3>::OutputVectorType translation;
  translation[0] = 4;
  translation[1] = -6;
  translation[2] = 3;
  affine->SetTranslation(translation);
  return affine;
}

// A smooth nonlinear transform over a domain of 256 x 256 x 186 mm starting at the origin. It
// serves both as a part of a composite and as a kind that the tool cannot invert.
itk::BSplineTransform<double, 3, 3>::Pointer HeadBSpline()
{
  auto bspline = itk::BSplineTransform<double, 3, 3>::New();
  itk::BSplineTransform<double, 3, 3>::PhysicalDimensionsType dimensions;
  dimensions[0] = 256;
  dimensions[1] = 256;
  dimensions[2] = 186;
  itk::BSplineTransform<double, 3, 3>::MeshSizeType mesh;
  mesh.Fill(4);
  // Domain and mesh come before the parameters because they fix how many there are: 4 mesh cells
  // of a cubic spline need 4 + 3 = 7 control points per axis, so 3 * 7 * 7 * 7 = 1029 values.
  bspline->SetTransformDomainPhysicalDimensions(dimensions);
  bspline->SetTransformDomainMeshSize(mesh);
  auto parameters = bspline->GetParameters();
  for (unsigned int i = 0; i < parameters.GetSize(); ++i)
  {
    // The sine gives varied coefficients that are the same in every run and stay within 3 mm: 0
    // for i = 0, about 1.93 for i = 1.
    parameters[i] = 3.0 * std::sin(0.7 * i);
  }
  // Copies the values into the transform, which must not depend on the local array after this
  // function returns.
  bspline->SetParametersByValue(parameters);
  return bspline;
}

// The file name's extension selects the format: the tests use .mat, .h5 and .txt. The list holds
// plain pointers, so the caller has to keep the transforms alive until this returns.
void WriteTransforms(const std::string& fileName, const std::vector<const itk::Object*>& transforms)
{
  auto writer = itk::TransformFileWriterTemplate<double>::New();
  for (const itk::Object* transform : transforms)
  {
    writer->AddTransform(transform);
  }
  writer->SetFileName(fileName);
  writer->Update();
}
} // namespace

// Each slot below is one test. The private helpers only name files and assemble arguments; none of
// them starts the tool.
class GANTROResampleTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROResampleTest()
    : ToolTest("GANTROResample")
  {
  }

private:
  std::string Head() const { return ExampleData("KmeansTest_T1UCharRaw.nii.gz"); }

  /// A reference grid over the head: 100 x 110 x 50 voxels of 2.2 mm.
  std::string Reference()
  {
    // The file is made on first use and shared by later tests, so the tests do not depend on which
    // of them runs first.
    const std::string name = Path("reference.nrrd");
    if (!QFile::exists(QString::fromStdString(name)))
    {
      // The voxel values do not matter: the grid is all that the tool and the plain resampling
      // take from this file.
      Volume grid = MakeVolume(Component::UCHAR, 100, 110, 50, { 0 });
      // The z spacing differs from that of x and y, so an exchange of axes would show. Along x the
      // voxel centres run from 15 to 15 + 99 * 2.2 = 232.8 mm.
      grid.Spacing = { { 2.2, 2.2, 3.3 } };
      grid.Origin = { { 15, 8, 5 } };
      WriteVolume(name, grid);
    }
    return name;
  }

  // Builds the argument list without running anything; the caller hands it to RunTool or
  // RunAndRead. The extra arguments follow the common ones.
  std::vector<std::string> Run(const std::vector<std::string>& extra, const std::string& output)
  {
    std::vector<std::string> arguments = { "--inputVolume", this->Head(), "--referenceVolume", this->Reference(),
      "--outputVolume", output };
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }

private slots:
  // Qt Test runs this before the other slots and skips them if it fails.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionAndLogo()
  {
    // An empty string means that the description passed; otherwise it holds the reason, kept in a
    // variable so that the message pointer stays valid.
    const std::string problem = CheckDescription(this->Host, "Resample Image (GANTRO)", 11);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<category>Registration</category>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  void identityWithoutReferenceKeepsTheVolume()
  {
    QVERIFY(WriteVolume(Path("small.nrrd"),
      ShapedVolume(Component::SHORT, 12, 10, 8,
        [](unsigned long x, unsigned long y, unsigned long z) { return double(x * 7 + y * 3 - z * 11); })));
    const std::string output = Path("identity.nrrd");
    Volume result;
    QVERIFY(this->RunAndRead({ "--inputVolume", Path("small.nrrd"), "--outputVolume", output }, output, result));
    const std::string text = this->Host.GetStandardOutput();
    QVERIFY(Contains(text, "WARNING: neither warpTransform nor deformationVolume are defined, so warpTransform is set "
                           "as identity.\n"));
    QVERIFY(Contains(text, "Warning:  missing Reference Volume defaulted to inputVolume\n"));
    // The whole settings block is compared, including the empty reference name: the fallback to
    // the input's grid happens later and does not alter what is printed here.
    QVERIFY(Contains(text, std::string(53, '=') + "\nInput Volume:     " + Path("small.nrrd") +
                             "\nReference Volume: \nOutput Volume:    " + output +
                             "\nPixel Type:       float\nInterpolation:    Linear\nBackground Value: 0\n"
                             "Warp By Transform: Identity\n" +
                             std::string(53, '=') + "\n"));
    // "float" writes the processing image itself: 64-bit components.
    QCOMPARE(result.ComponentType, Component::DOUBLE);
    // The expected values are read back from the file, so the comparison is with exactly what the
    // tool was given.
    Volume input;
    QVERIFY(ReadVolume(Path("small.nrrd"), input));
    QCOMPARE(result.Values, input.Values);
  }

  void identityNamedAndInverted()
  {
    QVERIFY(WriteVolume(Path("small2.nrrd"), MakeVolume(Component::UCHAR, 4, 4, 4, { 1, 2, 3 })));
    Volume result;
    // Covers three things at once: --fixedVolume as another name for the input, the identity
    // requested by name, and an inverse requested for it.
    QVERIFY(this->RunAndRead({ "--fixedVolume", Path("small2.nrrd"), "--outputVolume", Path("named.nrrd"),
                               "--warpTransform", "Identity", "--inverseTransform", "--pixelType", "input" },
      Path("named.nrrd"), result));
    const std::string text = this->Host.GetStandardOutput();
    // The warning belongs to the case where nothing was given; naming "Identity" is a choice and
    // must stay silent.
    QVERIFY(!Contains(text, "WARNING: neither"));
    // The identity is held as a rigid versor transform, so it goes through the ordinary inversion
    // branch, which prints this class name.
    QVERIFY(Contains(text, "Transform File Type:: VersorRigid3DTransform\n"));
    QVERIFY(Contains(text, "Pixel Type is scalar\nComponent Type is unsigned_char\nImage Dimension is 3\n"));
    // With pixel type "input" the file's header is read before the arguments are checked, so its
    // lines must come ahead of the rule that opens the settings block.
    QVERIFY(text.find("Pixel Type is scalar") < text.find(std::string(53, '=')));
    QCOMPARE(result.ComponentType, Component::UCHAR);
    QCOMPARE(result.Values, MakeVolume(Component::UCHAR, 4, 4, 4, { 1, 2, 3 }).Values);
  }

  // Each row's value doubles as the file name of the transform, so its extension picks the file
  // format and the test picks its branch by the same string.
  void transformsMatchTheToolkit_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("affine, MATLAB file") << "affine.mat";
    QTest::newRow("composite affine and B-spline, HDF5 file") << "composite.h5";
    QTest::newRow("displacement field") << "field.nrrd";
    QTest::newRow("inverse of an affine") << "inverse.txt";
  }

  // Prepares the same transform twice, as a file for the tool and as an object for the plain
  // toolkit, then requires both resamplings to agree on the reference grid.
  void transformsMatchTheToolkit()
  {
    QFETCH(QString, kind);
    const std::string transformFile = Path(kind.toStdString());
    std::vector<std::string> extra;
    TransformType::Pointer plainTransform;
    if (kind == "affine.mat" || kind == "inverse.txt")
    {
      auto affine = HeadAffine();
      WriteTransforms(transformFile, { affine.GetPointer() });
      extra = { "--warpTransform", transformFile };
      // Read back from the file instead of reusing the object, so that any change of the numbers
      // caused by storing them affects both sides alike.
      plainTransform = ReadFirstTransform(transformFile);
      if (kind == "inverse.txt")
      {
        extra.push_back("--inverseTransform");
        // The tool gets the forward transform and the flag, while the plain side inverts on its
        // own; the two agree only if the tool really applied the inverse.
        plainTransform = plainTransform->GetInverseTransform().GetPointer();
      }
    }
    else if (kind == "composite.h5")
    {
      auto composite = itk::CompositeTransform<double, 3>::New();
      // A composite applies the transform added last first, so points pass through the B-spline
      // and then the affine. Losing a part or swapping the two would change the result.
      composite->AddTransform(HeadAffine());
      composite->AddTransform(HeadBSpline());
      WriteTransforms(transformFile, { composite.GetPointer() });
      extra = { "--warpTransform", transformFile };
      plainTransform = ReadFirstTransform(transformFile);
    }
    else
    {
      Volume unused;
      FieldImage::Pointer field = FieldImage::New();
      FieldImage::SizeType size;
      size[0] = 40;
      size[1] = 40;
      size[2] = 30;
      field->SetRegions(size);
      FieldImage::SpacingType spacing;
      // With 7 mm spacing the field's centres reach 39 * 7 = 273 mm in x and y and 29 * 7 = 203 mm
      // in z, beyond the last centres of the reference grid at 232.8, 247.8 and 166.7 mm. The
      // comparison thus never depends on what happens outside the field.
      spacing.Fill(7.0);
      field->SetSpacing(spacing);
      // Allocation needs the region set above and leaves the vectors undefined; the loop below
      // writes each of them.
      field->Allocate();
      itk::ImageRegionIteratorWithIndex<FieldImage> it(field, field->GetLargestPossibleRegion());
      for (; !it.IsAtEnd(); ++it)
      {
        FieldImage::PointType p;
        field->TransformIndexToPhysicalPoint(it.GetIndex(), p);
        FieldImage::PixelType v;
        // The displacement is in millimetres and depends on the physical position, not the index.
        // At the origin it is (0, -3, 2), and away from it the first and third components vary, so
        // the field is no mere translation.
        v[0] = 5 * std::sin(p[1] / 40);
        v[1] = -3;
        v[2] = 2 * std::cos(p[0] / 50);
        it.Set(v);
      }
      auto writer = itk::ImageFileWriter<FieldImage>::New();
      writer->SetInput(field);
      writer->SetFileName(transformFile);
      writer->Update();
      // The inverse flag is passed on purpose: the tool inverts only when no displacement field is
      // given, so the expected transform below is the field as it stands.
      extra = { "--deformationVolume", transformFile, "--inverseTransform" };
      auto fieldTransform = itk::DisplacementFieldTransform<double, 3>::New();
      fieldTransform->SetDisplacementField(field);
      plainTransform = fieldTransform;
    }
    const std::string output = Path("matched-" + kind.toStdString() + ".nrrd");
    Volume result;
    QVERIFY2(this->RunAndRead(this->Run(extra, output), output, result), this->Host.GetStandardError().c_str());
    DoubleImage::Pointer plain = PlainResample(this->Head(), this->Reference(), plainTransform);
    // Checked before the voxel comparison, which indexes the result by the plain image's voxel
    // count of 100 * 110 * 50 = 550000.
    QCOMPARE(result.Size, (std::array<unsigned long, 3>{ { 100, 110, 50 } }));
    QCOMPARE(result.Spacing[0], 2.2);
    QCOMPARE(result.Origin[1], 8.0);
    // The tool writes doubles here, as no pixel type is given, so the tolerance only has to cover
    // floating-point rounding and not a conversion to integers.
    QVERIFY(LargestDifference(plain, result) < 1e-9);
    // The head moved: the result is not the plain identity resampling.
    DoubleImage::Pointer unmoved =
      PlainResample(this->Head(), this->Reference(), itk::VersorRigid3DTransform<double>::New());
    // Guards against agreement for the wrong reason: if neither side had applied the transform,
    // the check above would still pass.
    QVERIFY(LargestDifference(unmoved, result) > 10);
    if (kind == "field.nrrd")
    {
      // This line is printed at the start of the inversion, so its absence shows that the flag was
      // ignored for a field.
      QVERIFY(!Contains(this->Host.GetStandardOutput(), "Transform File Type"));
    }
  }

  void inverseOfAKindWithoutOneFails()
  {
    const std::string transformFile = Path("bspline.h5");
    auto bspline = HeadBSpline();
    WriteTransforms(transformFile, { bspline.GetPointer() });
    const std::string output = Path("never-inverse.nrrd");
    // Exit code 1 is required because going on with the forward transform would yield a volume
    // moved the wrong way.
    QCOMPARE(RunTool(this->Host, this->Run({ "--warpTransform", transformFile, "--inverseTransform" }, output)), 1);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "*** ERROR ***\n The transform type of BSplineTransform does NOT "
                                                     "support inverse transformation from GANTROResample tool.\n"));
    // The inversion comes before the resampling and the writing, so the failure must leave no
    // file.
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
  }

  void pixelTypes_data()
  {
    QTest::addColumn<QString>("pixelType");
    QTest::addColumn<Component>("written");
    QTest::newRow("short") << "short" << Component::SHORT;
    QTest::newRow("ushort") << "ushort" << Component::USHORT;
    QTest::newRow("int") << "int" << Component::INT;
    QTest::newRow("uint") << "uint" << Component::UINT;
    QTest::newRow("uchar") << "uchar" << Component::UCHAR;
    // A mask is written as short, whatever the type of its input. The "float" choice has no row
    // here; the identity test covers it.
    QTest::newRow("binary") << "binary" << Component::SHORT;
  }

  void pixelTypes()
  {
    QFETCH(QString, pixelType);
    QFETCH(Component, written);
    QVERIFY(WriteVolume(Path("blob.nrrd"),
      ShapedVolume(Component::UCHAR, 20, 20, 20, [](unsigned long x, unsigned long y, unsigned long z) {
        // Subtracting the double 10.0 turns the unsigned index into a signed difference, so x = 4
        // gives -6. The ball has radius 6 around (10, 10, 9): (15, 10, 9) at distance 5 is inside,
        // (16, 10, 9) at distance 6 is not.
        const double r = std::sqrt((x - 10.0) * (x - 10.0) + (y - 10.0) * (y - 10.0) + (z - 9.0) * (z - 9.0));
        return r < 6 ? 1.0 : 0.0;
      })));
    const std::string output = Path("typed-" + pixelType.toStdString() + ".nrrd");
    Volume result;
    QVERIFY(this->RunAndRead(
      { "--inputVolume", Path("blob.nrrd"), "--outputVolume", output, "--pixelType", pixelType.toStdString() }, output,
      result));
    QCOMPARE(result.ComponentType, written);
    Volume input;
    QVERIFY(ReadVolume(Path("blob.nrrd"), input));
    // Holds for the binary row too: going through the distance map under the identity has to give
    // back exactly the same voxels.
    QCOMPARE(result.Values, input.Values);
  }

  void integerOutputsRoundToNearest()
  {
    // Halfway between 10 and 13 the interpolated 11.5 is written as 12 in
    // integer voxels (not truncated to 11); between 10 and 12 it is 11.
    QVERIFY(WriteVolume(Path("pair.nrrd"), MakeVolume(Component::SHORT, 4, 2, 2, { 10, 13, 10, 12 })));
    Volume shifted = MakeVolume(Component::SHORT, 4, 2, 2, { 0 });
    // Moving the grid by half a voxel puts its centres at 0.5, 1.5, 2.5 and 3.5, midway between
    // the input's centres. The one at 3.5 lies past the last input centre at 3, so index 3 is not
    // compared.
    shifted.Origin = { { 0.5, 0, 0 } };
    QVERIFY(WriteVolume(Path("pair-grid.nrrd"), shifted));
    for (const char* type : { "short", "int", "uchar" })
    {
      const std::string output = Path(std::string("pair-") + type + ".nrrd");
      Volume result;
      QVERIFY(this->RunAndRead({ "--inputVolume", Path("pair.nrrd"), "--referenceVolume", Path("pair-grid.nrrd"),
                                 "--outputVolume", output, "--pixelType", type },
        output, result));
      QCOMPARE(result.Values[0], 12.0);
      // Index 1 samples between 13 and 10, so the same 11.5 is reached on a falling edge and must
      // also go up to 12.
      QCOMPARE(result.Values[1], 12.0);
      QCOMPARE(result.Values[2], 11.0);
    }
  }

  void inputPixelTypesWithoutWriter()
  {
    // The header gives "double", which is recognised as an input type but is not among the names
    // accepted for writing, so the run stops before resampling.
    QVERIFY(WriteVolume(Path("doubles.nrrd"), MakeVolume(Component::DOUBLE, 4, 4, 4, { 0.5 })));
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("doubles.nrrd"), "--outputVolume", Path("never-double.nrrd"),
                                   "--pixelType", "input" }),
      1);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "ERROR:  Invalid pixelType\n"));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never-double.nrrd"))));
    // No header to read: the pixel type is unknown, nothing is written.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("nothing.nrrd"), "--outputVolume", Path("never-none.nrrd"),
                                   "--pixelType", "input" }),
      1);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never-none.nrrd"))));
    // The unknown pixel type of an unnamed input would be an error as well, but the missing name
    // is tested first and decides the message.
    QCOMPARE(RunTool(this->Host, { "--pixelType", "input", "--outputVolume", Path("never-empty.nrrd") }), 1);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "ERROR: missing input volume name\n"));
  }

  void grids()
  {
    // Each voxel holds its x index, so the maximum, and with it the value of the drawn lines, is
    // 30, and an untouched voxel can be told by its x.
    QVERIFY(WriteVolume(Path("ramp.nrrd"), ShapedVolume(Component::FLOAT, 31, 31, 31,
                                             [](unsigned long x, unsigned long, unsigned long) { return double(x); })));
    Volume result;
    // Two entries draw nothing.
    QVERIFY(this->RunAndRead(
      { "--inputVolume", Path("ramp.nrrd"), "--outputVolume", Path("grid2.nrrd"), "--gridSpacing", "10,10" },
      Path("grid2.nrrd"), result));
    // This voxel lies on a line when three spacings are given, so its unchanged 5 shows that the
    // overlay was skipped.
    QCOMPARE(At(result, 5, 10, 20), 5.0);
    // Three entries draw the grid at the image's maximum.
    QVERIFY(this->RunAndRead(
      { "--inputVolume", Path("ramp.nrrd"), "--outputVolume", Path("grid3.nrrd"), "--gridSpacing", "10,10,10" },
      Path("grid3.nrrd"), result));
    // Lines along x run where y and z are both multiples of 10, and (5, 10, 20) is on one.
    QCOMPARE(At(result, 5, 10, 20), 30.0);
    // Here only z is a multiple of 10, so the voxel is on no line and keeps its ramp value.
    QCOMPARE(At(result, 5, 5, 20), 5.0);
    // With a displacement field the grid follows the field.
    FieldImage::Pointer field = FieldImage::New();
    FieldImage::SizeType size;
    // With default spacing and origin the field matches the ramp volume voxel for voxel.
    size.Fill(31);
    field->SetRegions(size);
    field->Allocate();
    FieldImage::PixelType shift;
    shift.Fill(0.0);
    // A shift along y leaves the ramp's values as they are at the tested voxels, since the ramp
    // depends on x alone; just the grid lines move there.
    shift[1] = 2.0;
    field->FillBuffer(shift);
    auto writer = itk::ImageFileWriter<FieldImage>::New();
    writer->SetInput(field);
    writer->SetFileName(Path("shift.nrrd"));
    writer->Update();
    QVERIFY2(this->RunAndRead({ "--inputVolume", Path("ramp.nrrd"), "--outputVolume", Path("gridfield.nrrd"),
                                "--gridSpacing", "10,10,10", "--deformationVolume", Path("shift.nrrd") },
               Path("gridfield.nrrd"), result),
      this->Host.GetStandardOutput().c_str());
    // The lines along x of the plane y = 10 now run at y = 12.
    QCOMPARE(At(result, 5, 12, 20), 30.0);
    // The old position of the line shows the ramp again, so the line has moved rather than been
    // drawn twice.
    QCOMPARE(At(result, 5, 10, 20), 5.0);
  }

  void resampleInPlace()
  {
    auto rigid = itk::VersorRigid3DTransform<double>::New();
    itk::VersorRigid3DTransform<double>::OutputVectorType translation;
    translation.Fill(0.0);
    // A pure shift of 12 mm along z is rigid, so it can be applied by changing the origin without
    // touching voxels.
    translation[2] = 12.0;
    rigid->SetTranslation(translation);
    WriteTransforms(Path("rigid.txt"), { rigid.GetPointer() });
    Volume result;
    QVERIFY(this->RunAndRead({ "--inputVolume", this->Head(), "--outputVolume", Path("inplace.nrrd"), "--warpTransform",
                               Path("rigid.txt"), "--interpolationMode", "ResampleInPlace" },
      Path("inplace.nrrd"), result));
    Volume head;
    QVERIFY(ReadVolume(this->Head(), head));
    // Exact equality, with no tolerance, shows that nothing was interpolated.
    QCOMPARE(result.Values, head.Values);
    // The transform maps output points to input points, so a voxel the input has at z must sit at
    // z - 12 in the output for the shift to lead back to it.
    QCOMPARE(result.Origin[2], head.Origin[2] - 12.0);
    // An affine transform cannot move a header: the run fails.
    auto affine = HeadAffine();
    WriteTransforms(Path("affine-inplace.mat"), { affine.GetPointer() });
    QCOMPARE(
      RunTool(this->Host, { "--inputVolume", this->Head(), "--outputVolume", Path("never-inplace.nrrd"),
                            "--warpTransform", Path("affine-inplace.mat"), "--interpolationMode", "ResampleInPlace" }),
      1);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "ResampleInPlace is only allowed with rigid transform type"));
    // The failure comes before the writing step, so the output must not exist.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never-inplace.nrrd"))));
  }

  void argumentsAndFailures()
  {
    QVERIFY(WriteVolume(Path("args.nrrd"), MakeVolume(Component::SHORT, 4, 4, 4, { 1 })));
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputVolume", Path("args-out.nrrd"),
                                   "--debugNumberOfThreads", "2" }),
      0);
    QVERIFY(Contains(this->Host.GetStandardOutput(),
      "Long flag \"--debugNumberOfThreads\" is deprecated. Please use long flag \"--numberOfThreads\" instead. \n"));
    // The tool checks for missing file names itself and reports them on standard output, unlike
    // the parser, whose errors go to standard error.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd") }), 1);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "ERROR: missing output volume name\n"));
    // Neither a.h5 nor b.nrrd is created by this test: the conflict is found before a file is
    // opened, so the message is about the pair and not about reading.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputVolume", Path("x.nrrd"),
                                   "--warpTransform", "a.h5", "--deformationVolume", "b.nrrd" }),
      1);
    QVERIFY(Contains(this->Host.GetStandardOutput(),
      "ERROR: warpTransform and deformationVolume are mutually exclusive, only use one of them.\n"));
    // Values are case-sensitive: the accepted spelling is "Linear", and the parser refuses this
    // one before the tool's own checks.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputVolume", Path("x.nrrd"),
                                   "--interpolationMode", "linear" }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "PARSE ERROR:"));
    // A transform file that cannot be read: reported by the read and by the run.
    std::ofstream(Path("broken.txt")) << "#Insight Transform File V1.0\n#Transform 0\nTransform: Nonsense\n";
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputVolume", Path("never-broken.nrrd"),
                                   "--warpTransform", Path("broken.txt") }),
      1);
    const std::string text = this->Host.GetStandardOutput();
    // The second search starts one character after the first hit, so it can only find another
    // block. The reading step prints one and rethrows, and the handler around the whole run prints
    // the other.
    const std::size_t first = text.find("******* HERE *******");
    QVERIFY(first != std::string::npos);
    QVERIFY(text.find("******* HERE *******", first + 1) != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never-broken.nrrd"))));
    // An unsupported transform kind fails instead of resampling nothing.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputVolume", Path("never-kind.nrrd"),
                                   "--warpTransform", Path("never-there.h5") }),
      1);
  }
};

// Provides main with a core application and no GUI. The moc output is included below because the
// Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(GANTROResampleTest)
#include "GANTROResampleTest.moc"

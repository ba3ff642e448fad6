/*
 * Runs a transform conversion tool on transform files built in memory and checks its exit code,
 * its output text and the files it leaves behind. The free functions build transforms with known
 * parameters, write and read transform files, and measure how far two mappings differ. Each
 * conversion goes through Convert, which writes the list to one input file, runs the tool through
 * the shared Host and returns its exit code. The checks then read Host's captured output and the
 * written files, so they must come before the next run. File names are reused between runs too,
 * which is why several tests delete old outputs first.
 */
#include "GANTROToolTestSupport.h"

#include <itkAffineTransform.h>
#include <itkBSplineDeformableTransform.h>
#include <itkCompositeTransform.h>
#include <itkDisplacementFieldTransform.h>
#include <itkImageRegionIterator.h>
#include <itkScaleSkewVersor3DTransform.h>
#include <itkScaleVersor3DTransform.h>
#include <itkSimilarity3DTransform.h>
#include <itkTransformFactory.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>
#include <itkTranslationTransform.h>
#include <itkVersorRigid3DTransform.h>
#include <itkVersorTransform.h>

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace GANTROToolTest;

namespace
{
using TransformType = itk::Transform<double, 3, 3>;
using TransformList = std::vector<itk::TransformBaseTemplate<double>::Pointer>;
using FieldType = itk::Image<itk::Vector<double, 3>, 3>;

bool Exists(const std::string& fileName)
{
  return QFile::exists(QString::fromStdString(fileName));
}

void WriteTransforms(const TransformList& transforms, const std::string& fileName)
{
  // The writer picks the format from the extension, so the same call serves .h5 and .mat names.
  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetFileName(fileName);
  for (const auto& transform : transforms)
  {
    // The list order becomes the order of the entries in the file. It matters for a B-spline,
    // whose bulk transform has to follow it as the second entry.
    writer->AddTransform(transform);
  }
  writer->Update();
}

/// The entries of a transform file as the toolkit reads them at precision T.
template <typename T>
std::vector<typename itk::TransformBaseTemplate<T>::Pointer> ReadTransforms(const std::string& fileName)
{
  // The reader creates each entry from its type name through the factory, so the B-spline type of
  // this precision has to be registered before Update.
  itk::TransformFactory<itk::BSplineDeformableTransform<T, 3, 3>>::RegisterTransform();
  auto reader = itk::TransformFileReaderTemplate<T>::New();
  reader->SetFileName(fileName);
  reader->Update();
  // Copying the smart pointers keeps the entries alive after the reader, which owns the list, goes
  // out of scope.
  std::vector<typename itk::TransformBaseTemplate<T>::Pointer> entries;
  for (const auto& entry : *reader->GetTransformList())
  {
    entries.push_back(entry);
  }
  return entries;
}

// Gives the first entry as a 3D double transform, or null if it is of another kind. The returned
// smart pointer takes its own reference before the temporary list is destroyed. The file must hold
// at least one entry, since front() on an empty vector is undefined.
TransformType::Pointer ReadFirst(const std::string& fileName)
{
  return dynamic_cast<TransformType*>(ReadTransforms<double>(fileName).front().GetPointer());
}

/// The largest distance between the images of a few points spread over
/// 100 mm around (10, -20, 30).
double LargestMappingDifference(const TransformType* a, const TransformType* b)
{
  double largest = 0;
  for (int k = 0; k < 27; ++k)
  {
    // The counter k is read as three base-3 digits, each choosing -50, 0 or +50 mm on one axis.
    // For k = 14 the digits are 2, 1 and 1, which gives the point (60, -20, 30).
    itk::Point<double, 3> p;
    p[0] = 10 + 50.0 * (k % 3 - 1);
    p[1] = -20 + 50.0 * ((k / 3) % 3 - 1);
    p[2] = 30 + 50.0 * (k / 9 - 1);
    largest = std::max(largest, a->TransformPoint(p).EuclideanDistanceTo(b->TransformPoint(p)));
  }
  return largest;
}

itk::TranslationTransform<double, 3>::Pointer Translation(double x, double y, double z)
{
  auto translation = itk::TranslationTransform<double, 3>::New();
  itk::TranslationTransform<double, 3>::OutputVectorType offset;
  offset[0] = x;
  offset[1] = y;
  offset[2] = z;
  translation->SetOffset(offset);
  return translation;
}

// The centre of rotation shared by the matrix transforms below. It lies away from the origin, so a
// conversion that loses the centre but keeps matrix and translation gives a different mapping.
itk::Point<double, 3> Centre()
{
  itk::Point<double, 3> centre;
  centre[0] = 4;
  centre[1] = -7;
  centre[2] = 12;
  return centre;
}

// The length is sqrt(0.98), about 0.99, and not 1. That does no harm, because setting a versor
// from an axis and an angle normalises the axis, so only its direction counts.
itk::Vector<double, 3> Axis()
{
  itk::Vector<double, 3> axis;
  axis[0] = 0.3;
  axis[1] = -0.5;
  axis[2] = 0.8;
  return axis;
}

// A rotation of 0.3 radians about Centre() followed by a shift. The centre itself is moved by the
// translation alone, from (4, -7, 12) to (7, -9, 17.5).
itk::VersorRigid3DTransform<double>::Pointer VersorRigid()
{
  auto rigid = itk::VersorRigid3DTransform<double>::New();
  rigid->SetCenter(Centre());
  rigid->SetRotation(Axis(), 0.3);
  itk::Vector<double, 3> translation;
  translation[0] = 3;
  translation[1] = -2;
  translation[2] = 5.5;
  rigid->SetTranslation(translation);
  return rigid;
}

itk::ScaleSkewVersor3DTransform<double>::Pointer ScaleSkewVersor()
{
  auto transform = itk::ScaleSkewVersor3DTransform<double>::New();
  transform->SetCenter(Centre());
  transform->SetRotation(Axis(), -0.2);
  itk::Vector<double, 3> scale;
  scale[0] = 1.1;
  scale[1] = 0.9;
  scale[2] = 1.05;
  transform->SetScale(scale);
  // Six skew terms, with one left at 0 and the others all different, so that swapped or dropped
  // terms change the mapping.
  itk::ScaleSkewVersor3DTransform<double>::SkewVectorType skew;
  skew[0] = 0.05;
  skew[1] = -0.02;
  skew[2] = 0.01;
  skew[3] = 0.03;
  skew[4] = 0;
  skew[5] = -0.04;
  transform->SetSkew(skew);
  // The translation last: setting the skew recomputes the matrix but not
  // the offset.
  itk::Vector<double, 3> translation;
  translation[0] = -1;
  translation[1] = 2;
  translation[2] = 0.5;
  transform->SetTranslation(translation);
  return transform;
}

// A general linear map that is not a rotation: its first column (1.1, -0.1, 0) is longer than 1.
// The determinant is 1.099, so the inverse that linearConversions asks for exists. The centre (4,
// -7, 12) maps to (5, -5, 15), which is the centre plus the translation.
itk::AffineTransform<double, 3>::Pointer Affine()
{
  auto affine = itk::AffineTransform<double, 3>::New();
  itk::AffineTransform<double, 3>::MatrixType matrix;
  matrix.SetIdentity();
  matrix(0, 0) = 1.1;
  matrix(0, 2) = 0.2;
  matrix(1, 0) = -0.1;
  matrix(2, 1) = 0.05;
  affine->SetMatrix(matrix);
  affine->SetCenter(Centre());
  itk::Vector<double, 3> translation;
  translation[0] = 1;
  translation[1] = 2;
  translation[2] = 3;
  affine->SetTranslation(translation);
  return affine;
}

/// A displacement field transform whose field is the given constant on a
/// 6 x 5 x 4 grid of 10 mm voxels from (-25, -20, -15).
itk::DisplacementFieldTransform<double, 3>::Pointer ConstantField(double x, double y, double z)
{
  FieldType::Pointer field = FieldType::New();
  FieldType::SizeType size = { { 6, 5, 4 } };
  // The region has to be set before Allocate, which sizes the buffer from it, and FillBuffer needs
  // the allocated buffer.
  field->SetRegions(size);
  FieldType::SpacingType spacing;
  spacing.Fill(10);
  field->SetSpacing(spacing);
  // The nodes span -25 to 25, -20 to 20 and -15 to 15 mm. A displacement field transform leaves
  // points outside its field unmoved, so checks on the constant must use points within these
  // bounds, such as the origin, which has the continuous index (2.5, 2, 1.5).
  FieldType::PointType origin;
  origin[0] = -25;
  origin[1] = -20;
  origin[2] = -15;
  field->SetOrigin(origin);
  field->Allocate();
  FieldType::PixelType value;
  value[0] = x;
  value[1] = y;
  value[2] = z;
  field->FillBuffer(value);
  auto transform = itk::DisplacementFieldTransform<double, 3>::New();
  transform->SetDisplacementField(field);
  return transform;
}

using VectorImage = itk::Image<itk::Vector<float, 3>, 3>;
} // namespace

// The test case itself. Qt Test calls every private slot as a test, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without the suffix. The private methods
// above the slots are plain helpers and are not run as tests.
class GANTROTransformConvertTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROTransformConvertTest()
    : ToolTest("GANTROTransformConvert")
  {
  }

private:
  /// A 9 x 7 x 5 reference volume with an oblique grid.
  std::string Reference()
  {
    // The volume is written on the first call and reused later, so all tests that ask for it
    // sample the same grid.
    const std::string name = Path("reference.nrrd");
    if (!Exists(name))
    {
      Volume volume = MakeVolume(Component::SHORT, 9, 7, 5, { 1, 2, 3 });
      volume.Spacing = { { 1.5, 2, 2.5 } };
      volume.Origin = { { -10, 5, 20 } };
      // A rotation of 0.3 radians about the third axis. The off-diagonal terms are about 0.296 in
      // size, far above the 1e-6 allowed in displacementFieldSamplesTheTransform, so a field
      // written with an identity direction fails there.
      const double c = std::cos(0.3);
      const double s = std::sin(0.3);
      volume.Direction = { { c, -s, 0, s, c, 0, 0, 0, 1 } };
      WriteVolume(name, volume);
    }
    return name;
  }

  /// Runs the tool on a file holding the given transforms.
  int Convert(const TransformList& transforms, const std::vector<std::string>& options)
  {
    // Every call overwrites the same input file. A test that wants to look at the input again has
    // to do so before its next Convert.
    const std::string input = Path("input.h5");
    WriteTransforms(transforms, input);
    std::vector<std::string> arguments = { "--inputTransform", input };
    // The options follow the input argument, so a test names only what it varies. An option left
    // out takes the tool's default, which several tests rely on.
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunTool(this->Host, arguments);
  }

  /// The field of a DisplacementField run against the given transform,
  /// evaluated at every voxel of the reference grid: the largest
  /// difference from transform(p) - p.
  double FieldError(const TransformType* transform, const std::string& fieldName)
  {
    const VectorImage::Pointer field = CLIToolTest::ReadImage<VectorImage>(fieldName);
    if (field.IsNull())
    {
      // A field that can't be read counts as a huge error, far above any tolerance used, so the
      // caller's check fails instead of a null image being used.
      return 1e9;
    }
    itk::ImageRegionConstIteratorWithIndex<VectorImage> it(field, field->GetLargestPossibleRegion());
    double largest = 0;
    for (; !it.IsAtEnd(); ++it)
    {
      itk::Point<double, 3> p;
      // The points come from the geometry stored in the field, not from the reference volume. A
      // field on a wrong grid could still agree with the transform here, so the caller compares
      // the two grids separately.
      field->TransformIndexToPhysicalPoint(it.GetIndex(), p);
      const itk::Point<double, 3> q = transform->TransformPoint(p);
      for (unsigned int i = 0; i < 3; ++i)
      {
        // The error is the largest difference in a single component, not a distance. For a
        // translation by (1.25, -2.5, 4) a voxel holding (1.25, -2.5, 4.5) gives 0.5.
        largest = std::max(largest, std::abs(double(it.Get()[i]) - (q[i] - p[i])));
      }
    }
    return largest;
  }

private slots:
  // Qt Test calls this slot before the others and skips them all if it fails, so no test runs
  // without a loaded tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionAndLogo()
  {
    // The check returns an empty string on success and otherwise the problem, which then becomes
    // the failure message.
    const std::string problem = CheckDescription(this->Host, "Transform Convert (GANTRO)", 6);
    QVERIFY2(problem.empty(), problem.c_str());
    // Version and category are looked for in the output that Host holds after the description
    // check, so these lines stand before CheckLogo, which is handed the same host.
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<version>5.8.0</version>"));
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<category>Utilities.GANTRO</category>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  // The column names and types must match the QFETCH lines of the test that uses them. The rows
  // that expect a parse error are refused for the value of an option, so a.h5 need not exist.
  void refusedCommandLines_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no input") << QStringList{ "--outputTransformType", "Same" } << "Missing inputTransform parameter";
    QTest::newRow("Rigid is no type") << QStringList{ "--inputTransform", "a.h5", "--outputTransformType", "Rigid" }
                                      << "PARSE ERROR: ";
    QTest::newRow("single is no precision")
      << QStringList{ "--inputTransform", "a.h5", "--outputPrecisionType", "single" } << "PARSE ERROR: ";
    QTest::newRow("unreadable input") << QStringList{ "--inputTransform", "@missing", "--outputTransform", "@out" }
                                      << "Can't read transform file ";
  }

  void refusedCommandLines()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(RunTool(this->Host, this->Arguments(arguments)), 1);
    // The expected text only has to occur somewhere in the error output, since it is the start of
    // a longer message for some rows. On failure the whole output is shown.
    QVERIFY2(Contains(this->Host.GetStandardError(), message.toStdString()), this->Host.GetStandardError().c_str());
  }

  void sameRewritesAtThePrecisionAsked()
  {
    const auto affine = Affine();
    QCOMPARE(this->Convert({ affine.GetPointer() }, { "--outputTransformType", "Same", "--outputPrecisionType", "float",
                                                      "--outputTransform", Path("float.h5") }),
      0);
    const auto floats = ReadTransforms<float>(Path("float.h5"));
    QCOMPARE(floats.size(), std::size_t(1));
    QCOMPARE(floats[0]->GetTransformTypeAsString(), std::string("AffineTransform_float_3_3"));
    const auto written = floats[0]->GetParameters();
    const auto original = affine->GetParameters();
    QCOMPARE(written.GetSize(), original.GetSize());
    for (unsigned int i = 0; i < written.GetSize(); ++i)
    {
      // The expected value is the double rounded to float, not the double itself: 1.1 becomes
      // about 1.10000002. QCOMPARE allows floats a small relative difference, but an entry of 0
      // matches nothing except 0.
      QCOMPARE(written[i], static_cast<float>(original[i]));
    }
    QVERIFY(Contains(this->Host.GetStandardOutput(),
      "Output Transform Type Written to the Disk ==> AffineTransform_float_3_3\n"));

    // Without a precision option the result has to be double. The comparison is then exact,
    // because the HDF5 file stores the doubles in binary and nothing is rounded.
    QCOMPARE(this->Convert({ affine.GetPointer() },
               { "--outputTransformType", "Same", "--outputTransform", Path("double.h5") }),
      0);
    const TransformType::Pointer same = ReadFirst(Path("double.h5"));
    QCOMPARE(same->GetTransformTypeAsString(), std::string("AffineTransform_double_3_3"));
    QVERIFY(same->GetParameters() == affine->GetParameters());
    // The fixed parameters of an affine transform hold its centre. They are compared as well
    // because equal matrix and translation about another centre would be another mapping.
    QVERIFY(same->GetFixedParameters() == affine->GetFixedParameters());
  }

  // Each row names the transform to build, the value for the outputTransformType option and the
  // class name expected in the file. The last two differ: ScaleVersor, for example, is written as
  // ScaleVersor3DTransform.
  void linearConversions_data()
  {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");
    QTest::newRow("translation to versor rigid") << "translation"
                                                 << "VersorRigid"
                                                 << "VersorRigid3DTransform";
    QTest::newRow("translation to scale versor") << "translation"
                                                 << "ScaleVersor"
                                                 << "ScaleVersor3DTransform";
    QTest::newRow("translation to scale skew versor") << "translation"
                                                      << "ScaleSkewVersor"
                                                      << "ScaleSkewVersor3DTransform";
    QTest::newRow("translation to affine") << "translation"
                                           << "Affine"
                                           << "AffineTransform";
    QTest::newRow("versor to versor rigid") << "versor"
                                            << "VersorRigid"
                                            << "VersorRigid3DTransform";
    QTest::newRow("versor to affine") << "versor"
                                      << "Affine"
                                      << "AffineTransform";
    QTest::newRow("versor rigid to scale versor") << "versorRigid"
                                                  << "ScaleVersor"
                                                  << "ScaleVersor3DTransform";
    QTest::newRow("versor rigid to scale skew versor") << "versorRigid"
                                                       << "ScaleSkewVersor"
                                                       << "ScaleSkewVersor3DTransform";
    QTest::newRow("versor rigid to affine") << "versorRigid"
                                            << "Affine"
                                            << "AffineTransform";
    QTest::newRow("scale skew versor to affine") << "scaleSkewVersor"
                                                 << "Affine"
                                                 << "AffineTransform";
    QTest::newRow("similarity to affine") << "similarity"
                                          << "Affine"
                                          << "AffineTransform";
    QTest::newRow("affine to affine") << "affine"
                                      << "Affine"
                                      << "AffineTransform";
  }

  void linearConversions()
  {
    QFETCH(QString, source);
    QFETCH(QString, type);
    QFETCH(QString, written);
    TransformType::Pointer input;
    if (source == "translation")
      input = Translation(3, -4, 7.5).GetPointer();
    else if (source == "versor")
    {
      // A versor transform has a rotation and a centre but no translation set here, so it leaves
      // Centre() where it is.
      auto versor = itk::VersorTransform<double>::New();
      versor->SetCenter(Centre());
      versor->SetRotation(Axis(), 0.4);
      input = versor.GetPointer();
    }
    else if (source == "versorRigid")
      input = VersorRigid().GetPointer();
    else if (source == "scaleSkewVersor")
      input = ScaleSkewVersor().GetPointer();
    else if (source == "similarity")
    {
      auto similarity = itk::Similarity3DTransform<double>::New();
      similarity->SetCenter(Centre());
      similarity->SetRotation(Axis(), 0.1);
      similarity->SetScale(1.2);
      input = similarity.GetPointer();
    }
    else
      input = Affine().GetPointer();

    const std::string output = Path("converted.mat");
    // All rows write to the same names. Without the removal, a run that wrote nothing would pass
    // on the files of the row before.
    QFile::remove(QString::fromStdString(output));
    QFile::remove(QString::fromStdString(Path("converted_Inverse.h5")));
    QCOMPARE(this->Convert({ input.GetPointer() },
               { "--outputTransformType", type.toStdString(), "--outputTransform", output }),
      0);
    const TransformType::Pointer converted = ReadFirst(output);
    QCOMPARE(QString(converted->GetNameOfClass()), written);
    // The mappings are compared rather than the parameters, because source and result may be of
    // different classes with different parameter layouts. The tight limit needs the default double
    // precision.
    const double difference = LargestMappingDifference(converted, input);
    QVERIFY2(difference < 1e-9, std::to_string(difference).c_str());
    // The inverse goes beside it, as an affine transform.
    const TransformType::Pointer inverse = ReadFirst(Path("converted_Inverse.h5"));
    QCOMPARE(std::string(inverse->GetNameOfClass()), std::string("AffineTransform"));
    // The probe is (24, -7, 12), 20 mm off the centre, so that the matrix takes part. At the
    // centre itself only the translation would be tested.
    itk::Point<double, 3> p = Centre();
    p[0] += 20;
    QVERIFY(inverse->TransformPoint(input->TransformPoint(p)).EuclideanDistanceTo(p) < 1e-9);
    // A translation has no centre of its own, so there is nothing to compare for those rows.
    if (source != "translation")
    {
      // The centre is kept.
      const auto* matrixOffset =
        dynamic_cast<const itk::MatrixOffsetTransformBase<double, 3, 3>*>(converted.GetPointer());
      QVERIFY(matrixOffset->GetCenter().EuclideanDistanceTo(Centre()) < 1e-12);
    }
  }

  void translationBecomesAPlainScaleSkewVersor()
  {
    QCOMPARE(this->Convert({ Translation(3, -4, 7.5).GetPointer() },
               { "--outputTransformType", "ScaleSkewVersor", "--outputTransform", Path("ssv.h5") }),
      0);
    const auto parameters = ReadFirst(Path("ssv.h5"))->GetParameters();
    // Versor (3), translation (3), scale (3), skew (6).
    const std::vector<double> expected = { 0, 0, 0, 3, -4, 7.5, 1, 1, 1, 0, 0, 0, 0, 0, 0 };
    // The size is checked first, since the loop indexes the parameters by the 15 expected values.
    // The shift sits at indices 3 to 5, and a neutral scale is 1 while a neutral versor or skew is
    // 0.
    QCOMPARE(parameters.GetSize(), expected.size());
    for (unsigned int i = 0; i < expected.size(); ++i)
    {
      QVERIFY2(std::abs(parameters[i] - expected[i]) < 1e-12, std::to_string(i).c_str());
    }
    // The fixed parameters are the centre, which has to be the origin for a source without one.
    QVERIFY(ReadFirst(Path("ssv.h5"))->GetFixedParameters() == itk::OptimizerParameters<double>(3, 0.0));
  }

  // The messages are compared as a whole, final newline included. They name the input with its
  // precision and dimensions, while the target has a display name that can differ from the option
  // value, as with VersorRigid and VersorRigid3D.
  void refusedConversions_data()
  {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("affine to versor rigid")
      << "affine"
      << "VersorRigid"
      << "Can't convert transform of type AffineTransform_double_3_3 to VersorRigid3D Transform\n";
    QTest::newRow("affine to scale skew versor")
      << "affine"
      << "ScaleSkewVersor"
      << "Can't convert transform of type AffineTransform_double_3_3 to ScaleSkewVersor Transform\n";
    QTest::newRow("scale skew versor to scale versor")
      << "scaleSkewVersor"
      << "ScaleVersor"
      << "Can't convert transform of type ScaleSkewVersor3DTransform_double_3_3 to ScaleVersor Transform\n";
    QTest::newRow("scale skew versor to versor rigid")
      << "scaleSkewVersor"
      << "VersorRigid"
      << "Can't convert transform of type ScaleSkewVersor3DTransform_double_3_3 to VersorRigid3D Transform\n";
    QTest::newRow("displacement field to affine")
      << "field"
      << "Affine"
      << "Can't convert transform of type DisplacementFieldTransform_double_3_3 to Affine Transform\n";
    QTest::newRow("composite to affine")
      << "composite"
      << "Affine"
      << "Input transform is a CompositeTransform! Output transform must be the \"Same\" type!\n";
    QTest::newRow("B-spline without its bulk transform")
      << "bspline"
      << "Same"
      << "Error, the second transform needed for BSplineDeformableTransform is missing.\n";
  }

  void refusedConversions()
  {
    QFETCH(QString, source);
    QFETCH(QString, type);
    QFETCH(QString, message);
    TransformList input;
    if (source == "affine")
      input = { Affine().GetPointer() };
    else if (source == "translation")
      input = { Translation(1, 2, 3).GetPointer() };
    else if (source == "scaleSkewVersor")
      input = { ScaleSkewVersor().GetPointer() };
    else if (source == "field")
      input = { ConstantField(1, 2, 3).GetPointer() };
    else if (source == "composite")
    {
      auto composite = itk::CompositeTransform<double, 3>::New();
      composite->AddTransform(Affine());
      composite->AddTransform(VersorRigid());
      input = { composite.GetPointer() };
    }
    else
    {
      // The B-spline is written alone and with its default grid. The missing second entry is what
      // the tool has to report, even for the Same type.
      auto bspline = itk::BSplineDeformableTransform<double, 3, 3>::New();
      input = { bspline.GetPointer() };
    }
    const std::string output = Path("refused.h5");
    // An output left from an earlier row would make the check for its absence fail, so it is
    // removed before the run.
    QFile::remove(QString::fromStdString(output));
    QCOMPARE(this->Convert(input, { "--outputTransformType", type.toStdString(), "--outputTransform", output }), 1);
    // Error output is compared in full, so one extra line from the tool or a library would fail
    // the row.
    QCOMPARE(QString::fromStdString(this->Host.GetStandardError()), message);
    QVERIFY(!Exists(output));
    QVERIFY(!Exists(Path("refused_Inverse.h5")));
  }

  void bsplineWithItsBulkTransform()
  {
    using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
    auto bspline = BSplineType::New();
    BSplineType::RegionType::SizeType size;
    size.Fill(5);
    BSplineType::RegionType region;
    region.SetSize(size);
    // The grid comes before the parameters because their number follows from it: 5 x 5 x 5 control
    // points with 3 components each make 375.
    bspline->SetGridRegion(region);
    BSplineType::SpacingType spacing;
    spacing.Fill(20);
    bspline->SetGridSpacing(spacing);
    BSplineType::ParametersType parameters(bspline->GetNumberOfParameters());
    for (unsigned int i = 0; i < parameters.GetSize(); ++i)
    {
      parameters[i] = std::cos(0.3 * i);
    }
    // The values are copied into the transform. Plain SetParameters on a B-spline keeps a
    // reference to the caller's array, which would then have to outlive it.
    bspline->SetParametersByValue(parameters);
    // The affine is a separate second entry here and is not attached with SetBulkTransform. This
    // is the file layout in which the tool is expected to find the bulk transform.
    const TransformList input = { bspline.GetPointer(), Affine().GetPointer() };

    // The B-spline is the transform to convert: no affine form.
    QCOMPARE(this->Convert(input, { "--outputTransformType", "Affine", "--outputTransform", Path("bsplineAffine.h5") }),
      1);
    QCOMPARE(this->Host.GetStandardError(),
      std::string("Can't convert transform of type BSplineDeformableTransform_double_3_3 to Affine Transform\n"));
    QVERIFY(!Exists(Path("bsplineAffine.h5")));

    // Rewritten, the file keeps the B-spline and its bulk transform.
    QCOMPARE(this->Convert(input, { "--outputTransformType", "Same", "--outputPrecisionType", "float",
                                    "--outputTransform", Path("bsplineSame.h5") }),
      0);
    const auto entries = ReadTransforms<float>(Path("bsplineSame.h5"));
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(entries[0]->GetTransformTypeAsString(), std::string("BSplineDeformableTransform_float_3_3"));
    QCOMPARE(entries[1]->GetTransformTypeAsString(), std::string("AffineTransform_float_3_3"));
    // Both transforms must survive, in order and at the new precision. For the B-spline only the
    // number of parameters is compared, 375 here, not their values.
    QCOMPARE(entries[0]->GetNumberOfParameters(), bspline->GetNumberOfParameters());
  }

  void emptyOutputWritesNothing()
  {
    // No outputTransform is given, yet the run must succeed. The input is still described in the
    // output, and the missing "Written" line shows that no output was reported.
    QCOMPARE(this->Convert({ VersorRigid().GetPointer() }, { "--outputTransformType", "Affine" }), 0);
    const std::string text = this->Host.GetStandardOutput();
    QVERIFY(Contains(text, "------------------------ \nInput Transform Type Saved in Memory ==> "
                           "VersorRigid3DTransform_double_3_3\n* Input transform parameters: ["));
    QVERIFY(!Contains(text, "Output Transform Type Written"));
  }

  void echoIsPrintedByEntryAndConversion()
  {
    QCOMPARE(this->Convert({ VersorRigid().GetPointer() }, { "--outputTransformType", "Same", "--echo" }), 0);
    QVERIFY(EchoedTwice(this->Host.GetStandardOutput(), "Command Line Arguments"));
    QVERIFY(Contains(this->Host.GetStandardOutput(), "    outputTransformType: Same\n"));
  }

  // The truth differs by row, but the rule is the same: every voxel at p holds transform(p) - p,
  // as FieldError checks it. The precision column sets outputPrecisionType, while the field is
  // read back as float in every row.
  void displacementFieldSamplesTheTransform_data()
  {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("precision");
    QTest::newRow("identity") << "identity"
                              << "double";
    QTest::newRow("translation") << "translation"
                                 << "double";
    QTest::newRow("translation in single precision") << "translation"
                                                     << "float";
    QTest::newRow("affine") << "affine"
                            << "double";
    QTest::newRow("composite") << "composite"
                               << "double";
    QTest::newRow("B-spline with an affine bulk transform") << "bspline"
                                                            << "double";
  }

  void displacementFieldSamplesTheTransform()
  {
    QFETCH(QString, source);
    QFETCH(QString, precision);
    TransformList input;
    TransformType::Pointer truth;
    if (source == "identity")
    {
      truth = itk::AffineTransform<double, 3>::New().GetPointer();
      input = { truth.GetPointer() };
    }
    else if (source == "translation")
    {
      truth = Translation(1.25, -2.5, 4).GetPointer();
      input = { truth.GetPointer() };
    }
    else if (source == "affine")
    {
      truth = Affine().GetPointer();
      input = { truth.GetPointer() };
    }
    else if (source == "composite")
    {
      auto composite = itk::CompositeTransform<double, 3>::New();
      // A composite applies the transform added last first, so a point goes through the versor
      // rigid and then the affine. A tool that took them in file order would sample another
      // mapping.
      composite->AddTransform(Affine());
      composite->AddTransform(VersorRigid());
      truth = composite.GetPointer();
      input = { truth.GetPointer() };
    }
    else
    {
      // A B-spline on a 4 x 4 x 4 control grid over the reference, with the
      // affine as its bulk transform.
      using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
      auto bspline = BSplineType::New();
      BSplineType::RegionType::SizeType size;
      // Seven control points a side make 343, so there are 1029 parameters, and as before the grid
      // has to be set before they are counted.
      size.Fill(7);
      BSplineType::RegionType region;
      region.SetSize(size);
      BSplineType::SpacingType spacing;
      spacing.Fill(8);
      BSplineType::OriginType origin;
      origin[0] = -40;
      origin[1] = -20;
      origin[2] = -10;
      bspline->SetGridRegion(region);
      bspline->SetGridSpacing(spacing);
      bspline->SetGridOrigin(origin);
      BSplineType::ParametersType parameters(bspline->GetNumberOfParameters());
      for (unsigned int i = 0; i < parameters.GetSize(); ++i)
      {
        parameters[i] = 2.0 * std::sin(0.7 * i);
      }
      bspline->SetParametersByValue(parameters);
      const auto affine = Affine();
      input = { bspline.GetPointer(), affine.GetPointer() };
      // What the tool reads back: the B-spline with the affine as its bulk.
      auto expected = BSplineType::New();
      // The fixed parameters carry the whole grid, so they go first and the parameter count fits
      // when the values are set. The bulk transform is in neither array and needs its own call;
      // the spline's displacement is added to the point it gives.
      expected->SetFixedParameters(bspline->GetFixedParameters());
      expected->SetParametersByValue(parameters);
      expected->SetBulkTransform(affine);
      truth = expected.GetPointer();
      // Without the bulk transform the field would differ.
      QVERIFY(LargestMappingDifference(expected, bspline) > 1);
    }
    const std::string field = Path("field.nii.gz");
    // The rows share one file name, so an old field is removed to keep it from standing in for a
    // new one.
    QFile::remove(QString::fromStdString(field));
    QCOMPARE(this->Convert(input,
               { "--outputTransformType", "DisplacementField", "--outputPrecisionType", precision.toStdString(),
                 "--referenceVolume", this->Reference(), "--displacementVolume", field }),
      0);
    const double error = this->FieldError(truth, field);
    const double tolerance = precision == "float" ? 1e-5 : 1e-4;
    // A failed check returns from the test, so a field that could not be read never reaches the
    // lines below, which use the image without a null test.
    QVERIFY2(error < tolerance, std::to_string(error).c_str());

    // The field lies on the reference grid.
    const VectorImage::Pointer written = CLIToolTest::ReadImage<VectorImage>(field);
    const auto reference = CLIToolTest::ReadImage<itk::Image<short, 3>>(this->Reference());
    QCOMPARE(written->GetLargestPossibleRegion().GetSize(), reference->GetLargestPossibleRegion().GetSize());
    for (unsigned int i = 0; i < 3; ++i)
    {
      QVERIFY(std::abs(written->GetOrigin()[i] - reference->GetOrigin()[i]) < 1e-6);
      QVERIFY(std::abs(written->GetSpacing()[i] - reference->GetSpacing()[i]) < 1e-6);
      for (unsigned int j = 0; j < 3; ++j)
      {
        QVERIFY(std::abs(written->GetDirection()(i, j) - reference->GetDirection()(i, j)) < 1e-6);
      }
    }
    if (source == "translation")
    {
      // Every voxel holds the translation itself.
      itk::ImageRegionConstIterator<VectorImage> it(written, written->GetLargestPossibleRegion());
      for (; !it.IsAtEnd(); ++it)
      {
        // All three numbers are exact in single precision, so the limit leaves room only for the
        // subtraction of coordinates and the storing of the result.
        QVERIFY(std::abs(it.Get()[0] - 1.25f) < 1e-5 && std::abs(it.Get()[1] + 2.5f) < 1e-5 &&
                std::abs(it.Get()[2] - 4.0f) < 1e-5);
      }
    }
  }

  void displacementFieldNeedsItsFiles()
  {
    // The three runs add one piece at a time. With both files missing the reference volume is
    // reported, with only the output missing the displacement volume is, and with both named an
    // unreadable reference must stop the run before a field is written.
    QCOMPARE(this->Convert({ VersorRigid().GetPointer() }, { "--outputTransformType", "DisplacementField" }), 1);
    QCOMPARE(this->Host.GetStandardError(),
      std::string("Missing referenceVolume needed for Displacement Field output\n"));
    QCOMPARE(this->Convert({ VersorRigid().GetPointer() },
               { "--outputTransformType", "DisplacementField", "--referenceVolume", this->Reference() }),
      1);
    QCOMPARE(this->Host.GetStandardError(),
      std::string("Missing displacementVolume needed for Displacement Field output\n"));
    QCOMPARE(this->Convert({ VersorRigid().GetPointer() },
               { "--outputTransformType", "DisplacementField", "--referenceVolume", Path("none.nrrd"),
                 "--displacementVolume", Path("neverField.nrrd") }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "Can't read Reference Volume " + Path("none.nrrd") + "\n"));
    QVERIFY(!Exists(Path("neverField.nrrd")));
  }

  void trailingDisplacementFieldsAreMerged()
  {
    // Two registrations' forward and inverse fields after an affine: the
    // merged forward field is the two forward displacements added (for
    // constant fields), the inverse the two inverse ones.
    auto composite = itk::CompositeTransform<double, 3>::New();
    // The fields are added last and are therefore applied before the affine. The merge concerns
    // these four trailing entries and must leave the affine in front of them.
    composite->AddTransform(Affine());
    composite->AddTransform(ConstantField(1, 0, 0));
    composite->AddTransform(ConstantField(-1, 0, 0));
    composite->AddTransform(ConstantField(0, 2, 0));
    composite->AddTransform(ConstantField(0, -2, 0));
    const std::string output = Path("merged.h5");
    QCOMPARE(
      this->Convert({ composite.GetPointer() }, { "--outputTransformType", "Same", "--outputTransform", output }), 0);
    // The name tested is the output name with Composite.h5 appended, here merged.h5Composite.h5.
    // The same suffix on an empty name gives the bare Composite.h5 tested at the end.
    QVERIFY(!Exists(output + "Composite.h5"));
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Converted Transforms are Written to the Disk ==> "
                                                     "CompositeTransform_double_3_3\n"));
    const auto entries = ReadTransforms<double>(output);
    QCOMPARE(entries.size(), std::size_t(1));
    const auto* merged = dynamic_cast<const itk::CompositeTransform<double, 3>*>(entries[0].GetPointer());
    QVERIFY(merged != nullptr);
    // Five transforms become two, the affine and one field transform in place of the four.
    QCOMPARE(merged->GetNumberOfTransforms(), std::size_t(2));
    QCOMPARE(std::string(merged->GetNthTransformConstPointer(0)->GetNameOfClass()), std::string("AffineTransform"));
    const auto* field =
      dynamic_cast<const itk::DisplacementFieldTransform<double, 3>*>(merged->GetNthTransformConstPointer(1));
    QVERIFY(field != nullptr);
    itk::Point<double, 3> p;
    p.Fill(0);
    // The origin lies inside the constant fields and has to move to (1, -2, 0): 1 from the first
    // of the four fields and -2 from the last.
    const itk::Point<double, 3> q = field->TransformPoint(p);
    QVERIFY2(std::abs(q[0] - 1) < 1e-6 && std::abs(q[1] + 2) < 1e-6 && std::abs(q[2]) < 1e-6,
      (std::to_string(q[0]) + " " + std::to_string(q[1])).c_str());
    // The transform read stays whole in the input file.
    const auto reread = ReadTransforms<double>(Path("input.h5"));
    const auto* original = dynamic_cast<const itk::CompositeTransform<double, 3>*>(reread[0].GetPointer());
    QCOMPARE(original->GetNumberOfTransforms(), std::size_t(5));

    // Three trailing fields: nothing to merge; the composite is written as
    // it is, in the precision asked for.
    auto three = itk::CompositeTransform<double, 3>::New();
    // Two affines and three fields again make five transforms, as in the case above, so the
    // different result comes from the trailing fields and not from the total.
    three->AddTransform(Affine());
    three->AddTransform(Affine());
    three->AddTransform(ConstantField(1, 0, 0));
    three->AddTransform(ConstantField(-1, 0, 0));
    three->AddTransform(ConstantField(0, 2, 0));
    const std::string unmerged = Path("notMerged.h5");
    QCOMPARE(this->Convert({ three.GetPointer() },
               { "--outputTransformType", "Same", "--outputPrecisionType", "float", "--outputTransform", unmerged }),
      0);
    const auto floats = ReadTransforms<float>(unmerged);
    QCOMPARE(floats.size(), std::size_t(1));
    QCOMPARE(floats[0]->GetTransformTypeAsString(), std::string("CompositeTransform_float_3_3"));
    const auto* rewritten = dynamic_cast<const itk::CompositeTransform<float, 3>*>(floats[0].GetPointer());
    QCOMPARE(rewritten->GetNumberOfTransforms(), std::size_t(5));
    QVERIFY(!Exists(unmerged + "Composite.h5"));

    // Without an output name nothing is written, not even into the working
    // folder.
    QCOMPARE(this->Convert({ composite.GetPointer() }, { "--outputTransformType", "Same" }), 0);
    // A relative name is meant here: an empty output name with the suffix appended would land in
    // the folder the test runs in, not under Path.
    QVERIFY(!Exists("Composite.h5"));
  }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(GANTROTransformConvertTest)
#include "GANTROTransformConvertTest.moc"

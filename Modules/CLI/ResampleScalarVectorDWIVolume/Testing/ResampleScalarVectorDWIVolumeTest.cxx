/*
 * Runs the resampling tool as a Qt test: small volumes, transforms and fields are written to the
 * test's folder, the tool is run on them, and its output is read back and compared with values
 * worked out here through ITK. A second group of tests calls SetTransform, CheckDWMRI and
 * CheckDWMRIHeader directly, without files for the output. The tests share Host, which holds the
 * text of a run until a test inspects it, and smooth.nrrd, which initTestCase writes before the
 * other tests start. Slots ending in _data fill the table whose rows drive the slot of the same
 * name.
 */
#include "CLIToolTestSupport.h"

#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"

#include "ResampleScalarVectorDWIVolumeTransforms.h"
#include "dwiHeaderCheck.h"

#include <itkAffineTransform.h>
#include <itkBSplineDeformableTransform.h>
#include <itkEuler3DTransform.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkBSplineInterpolateImageFunction.h>
#include <itkMetaDataObject.h>
#include <itkTransformFileWriter.h>
#include <itkVectorImage.h>
#include <itkVersorRigid3DTransform.h>

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <set>

using namespace CLIToolTest;
using namespace resample_dwi;

namespace
{
using FloatImage = itk::Image<float, 3>;
using DWIImage = itk::VectorImage<float, 3>;
using FieldImage = itk::Image<itk::Vector<double, 3>, 3>;
using Frame = std::vector<std::vector<double>>;

// Reads a file into the given image type. Update throws an ITK exception if the file cannot be
// read, which ends the test in failure. The smart pointer returned keeps the image alive after the
// local reader is gone.
template <typename TImage>
typename TImage::Pointer readImage(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<TImage>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

// Writes an image in the format that the extension of the file name selects, so callers choose
// between a single .nrrd file and a .nhdr header with its data beside it by the name alone. A
// failed write throws from Update.
template <typename TImage>
void writeImage(TImage* image, const std::string& fileName)
{
  auto writer = itk::ImageFileWriter<TImage>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
  writer->Update();
}

// Replaces the content of the file, since WriteOnly truncates what was there. The text is written
// up to its first null character, and the file is closed when the QFile goes out of scope.
void writeText(const std::string& fileName, const std::string& text)
{
  QFile file(QString::fromStdString(fileName));
  file.open(QIODevice::WriteOnly);
  file.write(text.c_str());
}

/// A transform file holding the given transforms, in order.
void writeTransforms(const std::string& fileName, const std::vector<itk::TransformBase::ConstPointer>& transforms)
{
  // The extension chooses the format here too: the tests use .txt for the plain text form and .h5
  // for HDF5.
  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetFileName(fileName);
  // The order of the vector becomes the order in the file, which the tests of chained transforms
  // depend on.
  for (const auto& transform : transforms)
    writer->AddTransform(transform);
  writer->Update();
}

/// Rotation about the third axis by the given angle (degrees) about a centre.
itk::Euler3DTransform<double>::Pointer rotationAboutZ(double degrees, const itk::Point<double, 3>& center,
  double tx = 0, double ty = 0, double tz = 0)
{
  // Maps x to R (x - center) + center + t, so with a zero translation the centre stays where it
  // is. The three angles of SetRotation are in radians, hence the conversion.
  auto rotation = itk::Euler3DTransform<double>::New();
  rotation->SetCenter(center);
  rotation->SetRotation(0, 0, degrees * M_PI / 180.0);
  itk::Euler3DTransform<double>::OutputVectorType translation;
  translation[0] = tx;
  translation[1] = ty;
  translation[2] = tz;
  rotation->SetTranslation(translation);
  return rotation;
}

/// A smooth float volume: a blob whose values vary smoothly, so that
/// interpolation error is small.
FloatImage::Pointer smoothVolume(unsigned long size, double spacing = 1.0)
{
  // Voxel values depend on the index and not on the spacing, and the origin stays at zero. The
  // size must be at least 2, because c is zero for a single voxel and the coordinates below divide
  // by it.
  FloatImage::Pointer image = FloatImage::New();
  image->SetRegions(FloatImage::SizeType{ { size, size, size } });
  FloatImage::SpacingType s;
  s.Fill(spacing);
  image->SetSpacing(s);
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<FloatImage> it(image, image->GetLargestPossibleRegion());
  // The middle of the grid in index units: 9.5 for 20 voxels, which makes x, y and z run from -1
  // at index 0 to 1 at index 19.
  const double c = (size - 1) / 2.0;
  for (; !it.IsAtEnd(); ++it)
  {
    const FloatImage::IndexType i = it.GetIndex();
    const double x = (i[0] - c) / c, y = (i[1] - c) / c, z = (i[2] - c) / c;
    // The three axes have different weights and the term 10 * x is odd, so a swap of axes or a
    // mirrored first axis changes the values. With 20 voxels the first corner holds about -9.9 and
    // the opposite one about 10.1.
    it.Set(static_cast<float>(100 * std::exp(-2 * (x * x + 0.5 * y * y + 2 * z * z)) + 10 * x));
  }
  return image;
}

/// A diffusion-weighted volume of seven components (a baseline and six
/// directions) with its header entries.
DWIImage::Pointer dwiVolume(const Frame& frame, const std::vector<std::string>& gradients, unsigned int components = 0)
{
  // Zero stands for one component per gradient entry. Another count makes header and volume
  // disagree on purpose, as badInputs does with six entries for seven components.
  if (components == 0)
    components = static_cast<unsigned int>(gradients.size());
  DWIImage::Pointer image = DWIImage::New();
  image->SetRegions(DWIImage::SizeType{ { 6, 5, 4 } });
  image->SetVectorLength(components);
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<DWIImage> it(image, image->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    itk::VariableLengthVector<float> value(components);
    // The value tells both the component and the position along the first axis: component 2 at
    // first index 3 holds 203. A mixed-up component or a wrong shift along that axis therefore
    // shows directly.
    for (unsigned int c = 0; c < components; ++c)
      value[c] = static_cast<float>(100 * c + it.GetIndex()[0]);
    it.Set(value);
  }
  itk::MetaDataDictionary& dictionary = image->GetMetaDataDictionary();
  itk::EncapsulateMetaData<std::string>(dictionary, "modality", "DWMRI");
  itk::EncapsulateMetaData<std::string>(dictionary, "DWMRI_b-value", "1000");
  for (std::size_t g = 0; g < gradients.size(); ++g)
  {
    // The number is padded to four digits, as in DWMRI_gradient_0003, so that the alphabetical
    // order of the keys is also the numerical order of the gradients.
    char key[32];
    std::snprintf(key, sizeof(key), "DWMRI_gradient_%04u", static_cast<unsigned int>(g));
    itk::EncapsulateMetaData<std::string>(dictionary, key, gradients[g]);
  }
  // An empty frame leaves the entry out altogether, which is how a header without a measurement
  // frame is made.
  if (!frame.empty())
    itk::EncapsulateMetaData<Frame>(dictionary, "NRRD_measurement frame", frame);
  return image;
}

// Seven entries: the zero gradient of the baseline, then six directions of unit length. For the
// last one, 0.48² + 0.6² + 0.64² = 0.2304 + 0.36 + 0.4096 = 1.
std::vector<std::string> sixDirections()
{
  return { "0 0 0", "1 0 0", "0 1 0", "0 0 1", "0.7071068 0.7071068 0", "0 0.6 0.8", "-0.48 0.6 0.64" };
}

/// The three numbers of every gradient entry of a header, in key order.
std::vector<std::array<double, 3>> gradientsOf(const itk::MetaDataDictionary& dictionary)
{
  // The dictionary hands out its keys sorted, so with padded numbers entry g of the result belongs
  // to component g of the volume.
  std::vector<std::array<double, 3>> gradients;
  for (const std::string& key : dictionary.GetKeys())
  {
    std::string text;
    if (key.find("DWMRI_gradient") == std::string::npos || !itk::ExposeMetaData(dictionary, key, text))
      continue;
    // Reading stops at the first character that is not part of a number, and components not
    // reached stay zero. The text is expected to have its numbers separated by blanks.
    std::array<double, 3> g{};
    std::istringstream in(text);
    in >> g[0] >> g[1] >> g[2];
    gradients.push_back(g);
  }
  return gradients;
}

/// Mean absolute difference of two volumes over the voxels at least margin
/// voxels inside the grid.
double meanDifference(const FloatImage* a, const FloatImage* b, long margin)
{
  // Walks the grid of the first volume and reads the second at the same index, so the second must
  // cover the region of the first. Physical positions play no part.
  itk::ImageRegionConstIteratorWithIndex<FloatImage> it(a, a->GetLargestPossibleRegion());
  const FloatImage::SizeType size = a->GetLargestPossibleRegion().GetSize();
  double sum = 0;
  std::size_t count = 0;
  for (; !it.IsAtEnd(); ++it)
  {
    const FloatImage::IndexType i = it.GetIndex();
    bool inside = true;
    // With 20 voxels and a margin of 2, indices 2 to 17 count. The cast to a signed type keeps the
    // subtraction from wrapping round when the margin is larger than the size.
    for (unsigned int d = 0; d < 3; ++d)
      inside = inside && i[d] >= margin && i[d] < long(size[d]) - margin;
    if (!inside)
      continue;
    sum += std::abs(double(it.Get()) - double(b->GetPixel(i)));
    ++count;
  }
  // If no voxel lies inside the margin the result is huge instead of zero, so a check that the
  // difference is small fails rather than passing on nothing.
  return count ? sum / count : 1e30;
}

// Converts the words for QProcess, keeping their order and number.
QStringList toQt(const std::vector<std::string>& words)
{
  QStringList list;
  for (const std::string& word : words)
    list << QString::fromStdString(word);
  return list;
}
} // namespace

// Qt Test finds the tests as private slots and runs them in the order of their declaration. The
// plain private methods above the slots are helpers and are not run as tests. A slot without a
// table runs once, and a slot with one runs once per row.
class ResampleScalarVectorDWIVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  ResampleScalarVectorDWIVolumeTest()
    : ToolTest("ResampleScalarVectorDWIVolume")
  {
  }

private:
  std::string Head() const { return ExampleData("KmeansTest_T1UCharRaw.nii.gz"); }

  /// The centre of the real head volume.
  itk::Point<double, 3> headCenter() const
  {
    // Reads the volume anew at each call. Turning about this point keeps most of the head within
    // its own grid, so that moved and original volumes can still be compared.
    FloatImage::Pointer head = readImage<FloatImage>(this->Head());
    return ImageCenter(head.GetPointer());
  }

  // Returns the exit code of the tool, which the tests hold against 0 or 1. The text of the run is
  // then fetched from Host.
  int run(const std::vector<std::string>& arguments) { return RunTool(this->Host, arguments); }

  // The standard error text held by Host. Tests read it straight after the run it belongs to,
  // before starting another.
  std::string errors() const { return this->Host.GetStandardError(); }

private slots:
  // Qt Test calls this slot once before the others. If a check fails here, the remaining tests are
  // not run, so they can rely on the loaded tool and on smooth.nrrd.
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // A volume of 20 voxels per side with unit spacing and its origin at zero, so index and
    // physical position have the same numbers. Later tests compute expected positions from this
    // and use the file as input, so they must not write to it.
    writeImage(smoothVolume(20).GetPointer(), Path("smooth.nrrd"));
  }

  void description()
  {
    // The check answers with a text, and an empty one means success. Comparing it with an empty
    // string makes a failure print the text itself.
    QCOMPARE(QString::fromStdString(CheckDescription(this->Host, "Resample Scalar/Vector/DWI Volume", 24)), QString());
    ModuleDescription description;
    ModuleDescriptionParser parser;
    // Parses the description still held in the standard output of the check above, so no other run
    // may come between the two.
    QCOMPARE(parser.Parse(this->Host.GetStandardOutput(), description), 0);
    QCOMPARE(description.GetVersion(), std::string("0.1"));
    QCOMPARE(description.GetParameterGroups().size(), std::size_t(10));
    QVERIFY(description.GetParameterGroups()[3].GetAdvanced());
    QVERIFY(!description.GetParameterGroups()[2].GetAdvanced());
    // The positions below pin the order of the parameters: putting a new parameter before one of
    // them shifts its index, and this test has to follow.
    const std::vector<ModuleParameter> parameters = description.GetParameters();
    QCOMPARE(parameters[5].GetName(), std::string("typeOfField"));
    QCOMPARE(parameters[5].GetLongFlag(), std::string("hfieldtype"));
    QCOMPARE(parameters[10].GetCoordinateSystem(), std::string("lps"));
    QCOMPARE(parameters[23].GetDefault(), std::string("a"));

    QCOMPARE(this->run({ "--logo" }), 0);
    // Compares the first five lines; the lines after them are not looked at.
    const QStringList lines = QString::fromStdString(this->Host.GetStandardOutput()).split('\n');
    QCOMPARE(lines.mid(0, 5), QStringList({ "LOGO", "33", "40", "3", "2196" }));
  }

  void defaultsKeepTheVolume()
  {
    // Without options the output grid is that of the input and the mapping is the identity, so
    // sampling falls exactly on voxels.
    QCOMPARE(this->run({ Path("smooth.nrrd"), Path("same.nrrd") }), 0);
    FloatImage::Pointer input = readImage<FloatImage>(Path("smooth.nrrd"));
    FloatImage::Pointer output = readImage<FloatImage>(Path("same.nrrd"));
    QCOMPARE(output->GetLargestPossibleRegion(), input->GetLargestPossibleRegion());
    // Exactly zero with a margin of 0: the outermost voxels must also count as inside the input,
    // and none may be replaced by a fill value.
    QCOMPARE(meanDifference(input, output, 0), 0.0);
  }

  // The strings are matched by the branches of the test below. A kind that is neither rigid nor
  // versor takes the affine branch.
  void rigidAndAffineFilesAndBack_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rigid") << "rigid";
    QTest::newRow("affine") << "affine";
    QTest::newRow("versor rigid") << "versor";
  }

  void rigidAndAffineFilesAndBack()
  {
    // A real head through a known transform and back through its inverse
    // (the same file with -b) is the head again within the error of two
    // linear interpolations, while the one-way result is far from it.
    QFETCH(QString, kind);
    const itk::Point<double, 3> center = this->headCenter();
    itk::TransformBase::ConstPointer transform;
    if (kind == "rigid")
    {
      transform = rotationAboutZ(8, center, 3, -2, 1.5).GetPointer();
    }
    else if (kind == "versor")
    {
      auto versor = itk::VersorRigid3DTransform<double>::New();
      versor->SetCenter(center);
      // A versor is set from an axis and an angle in radians; the axis is normalised, so (0.2, 1,
      // 0.3) need not have unit length. The angle of 0.12 is about 6.9 degrees.
      itk::Versor<double> rotation;
      itk::Versor<double>::VectorType axis;
      axis[0] = 0.2;
      axis[1] = 1;
      axis[2] = 0.3;
      rotation.Set(axis, 0.12);
      versor->SetRotation(rotation);
      itk::VersorRigid3DTransform<double>::OutputVectorType translation;
      translation.Fill(2.5);
      versor->SetTranslation(translation);
      transform = versor.GetPointer();
    }
    else
    {
      auto affine = itk::AffineTransform<double, 3>::New();
      affine->SetCenter(center);
      itk::AffineTransform<double, 3>::MatrixType matrix;
      const double values[9] = { 1.05, 0.06, 0.0, -0.04, 0.97, 0.03, 0.02, 0.0, 1.02 };
      // The nine numbers are read row by row: i = 5 gives row 1, column 2, which receives 0.03.
      for (unsigned int i = 0; i < 9; ++i)
        matrix[i / 3][i % 3] = values[i];
      affine->SetMatrix(matrix);
      itk::AffineTransform<double, 3>::OutputVectorType translation;
      translation[0] = -3;
      translation[1] = 2;
      translation[2] = 1;
      affine->SetTranslation(translation);
      transform = affine.GetPointer();
    }
    const std::string file = Path("forward.h5");
    writeTransforms(file, { transform });
    // Float volumes, so that the comparison sees interpolation error only.
    FloatImage::Pointer head = readImage<FloatImage>(this->Head());
    writeImage(head.GetPointer(), Path("head.nrrd"));
    QCOMPARE(this->run({ "-f", file, "-i", "bs", Path("head.nrrd"), Path("moved.nrrd") }), 0);
    // The second run takes the output of the first as its input, so the order of the two runs
    // matters.
    QCOMPARE(this->run({ "-f", file, "-b", "-i", "bs", Path("moved.nrrd"), Path("back.nrrd") }), 0);
    FloatImage::Pointer moved = readImage<FloatImage>(Path("moved.nrrd"));
    FloatImage::Pointer back = readImage<FloatImage>(Path("back.nrrd"));
    QCOMPARE(back->GetLargestPossibleRegion(), head->GetLargestPossibleRegion());
    // A border of 12 voxels is left out, since content that the first run moves out of the grid
    // cannot be brought back by the second.
    const double oneWay = meanDifference(head, moved, 12);
    const double roundTrip = meanDifference(head, back, 12);
    // The ratio shows that the transform was applied at all. If the tool ignored the file, both
    // differences would be zero, and 0 > 5 * 0 is false, so the test would fail.
    QVERIFY2(oneWay > 5 * roundTrip, qPrintable(QString("%1 %2").arg(oneWay).arg(roundTrip)));
    QVERIFY2(roundTrip < 4.0, qPrintable(QString::number(roundTrip)));

    // The one-way result is the head sampled through the transform.
    auto* point = dynamic_cast<const itk::Transform<double, 3, 3>*>(transform.GetPointer());
    // A resampling transform takes output points to input points. The output voxel at p must
    // therefore hold the value of the head at T(p), and not at the inverse of T; this check tells
    // the two directions apart, which the round trip cannot do.
    FloatImage::IndexType index = { { 70, 60, 30 } };
    itk::Point<double, 3> p;
    moved->TransformIndexToPhysicalPoint(index, p);
    const itk::Point<double, 3> q = point->TransformPoint(p);
    itk::ContinuousIndex<double, 3> c;
    head->TransformPhysicalPointToContinuousIndex(q, c);
    // The expected value comes from a B-spline of ITK's default order on the original volume, so
    // it agrees with the tool only while the tool's bs mode uses the same order.
    auto interpolator = itk::BSplineInterpolateImageFunction<FloatImage, double, double>::New();
    interpolator->SetInputImage(head);
    QVERIFY(std::abs(interpolator->EvaluateAtContinuousIndex(c) - moved->GetPixel(index)) < 1e-3);
  }

  void referenceGivesTheGeometry()
  {
    // The output takes the reference's spacing, size, origin and direction.
    FloatImage::Pointer reference = FloatImage::New();
    // Three different sizes, and below three different spacings, so that exchanged axes cannot go
    // unnoticed.
    reference->SetRegions(FloatImage::SizeType{ { 7, 9, 5 } });
    FloatImage::SpacingType spacing;
    spacing[0] = 1.5;
    spacing[1] = 0.8;
    spacing[2] = 2.2;
    reference->SetSpacing(spacing);
    FloatImage::PointType origin;
    origin[0] = 3;
    origin[1] = -2;
    origin[2] = 1;
    reference->SetOrigin(origin);
    FloatImage::DirectionType direction;
    // The columns are the index axes in space: the first index runs along -y and the second along
    // +x. Index (1, 0, 0) thus lies at (3, -2 - 1.5, 1) = (3, -3.5, 1). The matrix is a quarter
    // turn and so can be inverted.
    direction.Fill(0);
    direction[0][1] = 1;
    direction[1][0] = -1;
    direction[2][2] = 1;
    reference->SetDirection(direction);
    reference->Allocate();
    reference->FillBuffer(0);
    writeImage(reference.GetPointer(), Path("reference.nrrd"));
    QCOMPARE(this->run({ "-R", Path("reference.nrrd"), "-i", "bs", Path("smooth.nrrd"), Path("onref.nrrd") }), 0);
    // Geometry alone is compared. The grid starts at y = -2 and runs towards smaller y, while the
    // smooth volume begins at y = 0, so the voxel values say nothing here.
    FloatImage::Pointer output = readImage<FloatImage>(Path("onref.nrrd"));
    QCOMPARE(output->GetLargestPossibleRegion().GetSize(), reference->GetLargestPossibleRegion().GetSize());
    QCOMPARE(output->GetSpacing(), reference->GetSpacing());
    QCOMPARE(output->GetOrigin(), reference->GetOrigin());
    QCOMPARE(output->GetDirection(), reference->GetDirection());
    // An option given on the command line overrides the reference's value.
    QCOMPARE(this->run({ "-R", Path("reference.nrrd"), "-s", "1,1,1", Path("smooth.nrrd"), Path("onref2.nrrd") }), 0);
    output = readImage<FloatImage>(Path("onref2.nrrd"));
    // The reference has 0.8 at this place, so 1.0 can come only from the command line. The origin,
    // for which no option was given, must still be that of the reference.
    QCOMPARE(output->GetSpacing()[1], 1.0);
    QCOMPARE(output->GetOrigin(), reference->GetOrigin());
  }

  void labelMapKeepsItsLabels()
  {
    const std::string labels = ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz");
    Volume input;
    QVERIFY(ReadVolume(labels, input));
    // A set drops repeated values and leaves the distinct labels, which is what the comparison
    // needs; the number of voxels differs between input and output because of the new spacing.
    const std::set<double> inputLabels(input.Values.begin(), input.Values.end());
    // An angle and offsets that do not fit the grid make sample points fall between voxels, where
    // an interpolation that blends values would produce numbers that are not labels.
    writeTransforms(Path("turn.txt"), { rotationAboutZ(17, this->headCenter(), 1.3, 0.4, -0.7).GetPointer() });
    Volume result;
    QVERIFY(this->RunAndRead({ "-i", "nn", "-f", Path("turn.txt"), "-s", "1.3,1.7,2.1", labels, Path("labels.nrrd") },
      Path("labels.nrrd"), result));
    // A label map has to keep its stored type as well as its values.
    QCOMPARE(result.ComponentType, input.ComponentType);
    const std::set<double> outputLabels(result.Values.begin(), result.Values.end());
    for (double label : outputLabels)
      QVERIFY2(inputLabels.count(label), qPrintable(QString::number(label)));
    // The loop above shows that the output labels are a subset of the input labels. Equal counts
    // then make the two sets the same, so no label was lost either. A value used to fill voxels
    // from outside the input must also be one of the labels.
    QCOMPARE(outputLabels.size(), inputLabels.size());
  }

  void chainOfMatrixTransforms()
  {
    // A file of two transforms A, B resamples as the one affine B(A(x));
    // input-to-output order takes them the other way round.
    const itk::Point<double, 3> center = ImageCenter(smoothVolume(20).GetPointer());
    // The turn and the stretched, sheared matrix below give different results when exchanged, so a
    // chain applied in the wrong order is noticed.
    auto a = rotationAboutZ(20, center, 1, 0, 0);
    auto b = itk::AffineTransform<double, 3>::New();
    itk::AffineTransform<double, 3>::MatrixType scale;
    scale.SetIdentity();
    scale[0][0] = 1.1;
    scale[1][2] = 0.1;
    b->SetMatrix(scale);
    b->SetCenter(center);
    writeTransforms(Path("chain.h5"), { a.GetPointer(), b.GetPointer() });
    for (const bool reversed : { false, true })
    {
      auto composed = itk::AffineTransform<double, 3>::New();
      // Both branches of the conditional need one common pointer type, hence the casts of the two
      // smart pointers to the base class.
      const itk::Transform<double, 3, 3>* first = reversed ? static_cast<const itk::Transform<double, 3, 3>*>(b)
                                                           : static_cast<const itk::Transform<double, 3, 3>*>(a);
      const itk::Transform<double, 3, 3>* second = reversed ? static_cast<const itk::Transform<double, 3, 3>*>(a)
                                                            : static_cast<const itk::Transform<double, 3, 3>*>(b);
      // composed(x) = second(first(x))
      auto m1 = dynamic_cast<const itk::MatrixOffsetTransformBase<double, 3, 3>*>(first);
      auto m2 = dynamic_cast<const itk::MatrixOffsetTransformBase<double, 3, 3>*>(second);
      // From M2 (M1 x + o1) + o2 follow the matrix M2 M1 and the offset M2 o1 + o2. The offset is
      // used rather than the translation because it already contains the effect of the centre, and
      // the composed transform has its centre at zero.
      composed->SetMatrix(m2->GetMatrix() * m1->GetMatrix());
      composed->SetOffset(m2->GetMatrix() * m1->GetOffset() + m2->GetOffset());
      writeTransforms(Path("composed.h5"), { composed.GetPointer() });
      std::vector<std::string> arguments = { "-f", Path("chain.h5"), Path("smooth.nrrd"), Path("chained.nrrd") };
      // The option goes in front, so the two file names stay the last words of the command line.
      if (reversed)
        arguments.insert(arguments.begin(), { "--transform_order", "input-to-output" });
      QCOMPARE(this->run(arguments), 0);
      QCOMPARE(this->run({ "-f", Path("composed.h5"), Path("smooth.nrrd"), Path("single.nrrd") }), 0);
      FloatImage::Pointer chained = readImage<FloatImage>(Path("chained.nrrd"));
      FloatImage::Pointer single = readImage<FloatImage>(Path("single.nrrd"));
      // Both outputs sample the same points once, so only rounding may separate them; resampling
      // twice in a row would add interpolation error beyond this bound.
      QVERIFY(meanDifference(chained, single, 0) < 1e-4);
      // Guards against a pass in which both runs left the volume unmoved.
      QVERIFY(meanDifference(chained, smoothVolume(20), 2) > 1.0);
    }
  }

  void displacementFieldAndHField()
  {
    // A constant displacement d samples the input at x + d; an h-field of
    // every voxel's own index leaves the volume as it is.
    FieldImage::Pointer field = FieldImage::New();
    // Ten voxels of spacing 2 cover 0 to 18 in space, so the output voxels tested below lie inside
    // the field. The grid of the field differs from that of the volume, and the tool must look the
    // field up by position.
    field->SetRegions(FieldImage::SizeType{ { 10, 10, 10 } });
    FieldImage::SpacingType spacing;
    spacing.Fill(2.0);
    field->SetSpacing(spacing);
    field->Allocate();
    // In physical units, which equal voxels for the smooth volume. Being constant, the vector is
    // the same wherever the field is interpolated.
    FieldImage::PixelType shift;
    shift[0] = 2;
    shift[1] = -1;
    shift[2] = 0;
    field->FillBuffer(shift);
    writeImage(field.GetPointer(), Path("shift.nrrd"));
    QCOMPARE(this->run(
               { "-H", Path("shift.nrrd"), "--hfieldtype", "displacement", Path("smooth.nrrd"), Path("shifted.nrrd") }),
      0);
    FloatImage::Pointer input = readImage<FloatImage>(Path("smooth.nrrd"));
    FloatImage::Pointer shifted = readImage<FloatImage>(Path("shifted.nrrd"));
    for (const FloatImage::IndexType index :
      { FloatImage::IndexType{ { 5, 6, 7 } }, FloatImage::IndexType{ { 10, 3, 12 } } })
    {
      // Output voxel (5, 6, 7) takes its value from input voxel (7, 5, 7), and (10, 3, 12) from
      // (12, 2, 12). Both sources are whole voxels, so no interpolation blurs the comparison.
      FloatImage::IndexType from = index;
      from[0] += 2;
      from[1] -= 1;
      QCOMPARE(shifted->GetPixel(index), input->GetPixel(from));
    }

    itk::ImageRegionIteratorWithIndex<FieldImage> it(field, field->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      // An h-field holds positions in index units of its own grid: the voxel at index 3 sits at 6
      // in space and stores 3. To get the identity the tool has to convert through the spacing of
      // the field; reading the numbers as displacements would move the volume.
      FieldImage::PixelType h;
      for (unsigned int i = 0; i < 3; ++i)
        h[i] = it.GetIndex()[i];
      it.Set(h);
    }
    writeImage(field.GetPointer(), Path("identity-h.nrrd"));
    // No field type is given, so this run also checks that a field is taken as an h-field by
    // default. The comparison with margin 0 includes voxels at position 19, past the last field
    // voxel at 18, and these must stay in place too.
    QCOMPARE(this->run({ "-H", Path("identity-h.nrrd"), Path("smooth.nrrd"), Path("unmoved.nrrd") }), 0);
    QCOMPARE(meanDifference(input, readImage<FloatImage>(Path("unmoved.nrrd")), 0), 0.0);
  }

  void bsplineWithBulkTransform()
  {
    // A B-spline transform followed by an affine one: the affine becomes
    // the spline's bulk transform; with --notbulk they are applied one
    // after the other. A zero spline leaves only the affine either way.
    using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
    BSplineType::Pointer bspline = BSplineType::New();
    // Eight control points 4 apart, starting at -6, reach to 22 and so extend past both ends of
    // the volume, which spans 0 to 19.
    BSplineType::RegionType::SizeType gridSize = { { 8, 8, 8 } };
    bspline->SetGridRegion(BSplineType::RegionType(gridSize));
    BSplineType::SpacingType gridSpacing;
    gridSpacing.Fill(4.0);
    bspline->SetGridSpacing(gridSpacing);
    BSplineType::OriginType gridOrigin;
    gridOrigin.Fill(-6.0);
    bspline->SetGridOrigin(gridOrigin);
    // The number of parameters follows from the grid region, so the region must be set first:
    // three components for 8 * 8 * 8 points make 1536.
    BSplineType::ParametersType coefficients(bspline->GetNumberOfParameters());
    coefficients.Fill(0.0);
    bspline->SetParameters(coefficients);
    auto shift = itk::AffineTransform<double, 3>::New();
    itk::AffineTransform<double, 3>::OutputVectorType t;
    // With unit spacing the translation (1, 0, -2) takes output index (6, 7, 9) to input index (7,
    // 7, 7), the pair compared at the end.
    t[0] = 1;
    t[1] = 0;
    t[2] = -2;
    shift->SetTranslation(t);
    writeTransforms(Path("bspline.h5"), { bspline.GetPointer(), shift.GetPointer() });
    QCOMPARE(this->run({ "-f", Path("bspline.h5"), Path("smooth.nrrd"), Path("bulk.nrrd") }), 0);
    QCOMPARE(this->run({ "-f", Path("bspline.h5"), "--notbulk", Path("smooth.nrrd"), Path("notbulk.nrrd") }), 0);
    FloatImage::Pointer input = readImage<FloatImage>(Path("smooth.nrrd"));
    // The two modes must agree here because the spline adds nothing; the test shows that neither
    // mode drops the affine or applies it twice.
    for (const char* name : { "bulk.nrrd", "notbulk.nrrd" })
    {
      FloatImage::Pointer output = readImage<FloatImage>(Path(name));
      FloatImage::IndexType index = { { 6, 7, 9 } };
      FloatImage::IndexType from = { { 7, 7, 7 } };
      QCOMPARE(output->GetPixel(index), input->GetPixel(from));
    }
  }

  // The frame is present or absent as a whole, and the test uses the same flag to choose both the
  // input header and the expected values.
  void dwiGradientsFollowTheRotation_data()
  {
    QTest::addColumn<bool>("withFrame");
    QTest::newRow("measurement frame") << true;
    QTest::newRow("no measurement frame") << false;
  }

  void dwiGradientsFollowTheRotation()
  {
    // Gradients are taken to patient space through the measurement frame
    // (the identity when the header has none) and turned by the inverse
    // of the transform's matrix, that is, with the image; the written
    // measurement frame is the identity.
    QFETCH(bool, withFrame);
    // Measurement frame: columns are the frame's axes in patient space (a
    // turn of 90 degrees about the second axis).
    const Frame frame = withFrame ? Frame{ { 0, 0, -1 }, { 0, 1, 0 }, { 1, 0, 0 } } : Frame{};
    DWIImage::Pointer dwi = dwiVolume(frame, sixDirections());
    writeImage(dwi.GetPointer(), Path("dwi.nhdr"));
    // The centre keeps the volume in its grid but has no influence on the gradients, which are
    // directions and are turned by the matrix alone.
    const itk::Point<double, 3> center = ImageCenter(dwi.GetPointer());
    auto rotation = rotationAboutZ(30, center);
    writeTransforms(Path("dwi-turn.txt"), { rotation.GetPointer() });
    QCOMPARE(this->run({ "-f", Path("dwi-turn.txt"), Path("dwi.nhdr"), Path("dwi-out.nhdr") }), 0);

    DWIImage::Pointer output = readImage<DWIImage>(Path("dwi-out.nhdr"));
    QCOMPARE(output->GetNumberOfComponentsPerPixel(), 7u);
    const itk::MetaDataDictionary& header = output->GetMetaDataDictionary();
    Frame written;
    // The entry must be in the output exactly when it was in the input: a frame is not added to a
    // header that came without one.
    QVERIFY(itk::ExposeMetaData<Frame>(header, "NRRD_measurement frame", written) == withFrame);
    if (withFrame)
    {
      for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int j = 0; j < 3; ++j)
          QCOMPARE(written[i][j], i == j ? 1.0 : 0.0);
    }
    const std::vector<std::array<double, 3>> before = gradientsOf(dwi->GetMetaDataDictionary());
    const std::vector<std::array<double, 3>> after = gradientsOf(header);
    // Checked before the loop, which runs over the entries found in the output and would pass
    // without a comparison if there were none.
    QCOMPARE(after.size(), std::size_t(7));
    const auto inverse = rotation->GetMatrix().GetInverse();
    for (std::size_t g = 0; g < after.size(); ++g)
    {
      double world[3];
      for (unsigned int j = 0; j < 3; ++j)
      {
        // Entry i of the frame is one axis, and the gradient's components weight these axes. With
        // the frame above, gradient (0, 0, 1) becomes the third axis, (1, 0, 0), in patient space.
        world[j] = 0;
        for (unsigned int i = 0; i < 3; ++i)
          world[j] += before[g][i] * (withFrame ? frame[i][j] : (i == j ? 1.0 : 0.0));
      }
      for (unsigned int r = 0; r < 3; ++r)
      {
        // Following the same gradient, the inverse of a 30 degree turn takes (1, 0, 0) to about
        // (0.866, -0.5, 0). The tolerance allows for the numbers having passed through text.
        double expected = 0;
        for (unsigned int j = 0; j < 3; ++j)
          expected += inverse[r][j] * world[j];
        QVERIFY2(std::abs(after[g][r] - expected) < 1e-5,
          qPrintable(
            QString("gradient %1 component %2: %3 instead of %4").arg(g).arg(r).arg(after[g][r]).arg(expected)));
      }
    }
    std::string modality;
    QVERIFY(itk::ExposeMetaData<std::string>(header, "modality", modality));
    QCOMPARE(modality, std::string("DWMRI"));
  }

  void dwiComponentsResampledAlike()
  {
    // Every component of a vector volume goes through the same mapping: a
    // translation by one voxel along the first axis moves every component.
    DWIImage::Pointer dwi = dwiVolume({}, sixDirections());
    writeImage(dwi.GetPointer(), Path("dwi-shift.nrrd"));
    // The twelve numbers are the matrix row by row and then the translation, here the identity and
    // a step of 1 along the first axis.
    QCOMPARE(this->run({ "-m", "1,0,0,0,1,0,0,0,1,1,0,0", Path("dwi-shift.nrrd"), Path("dwi-shifted.nrrd") }), 0);
    DWIImage::Pointer output = readImage<DWIImage>(Path("dwi-shifted.nrrd"));
    const DWIImage::IndexType index = { { 2, 3, 1 } };
    const DWIImage::IndexType from = { { 3, 3, 1 } };
    // Component c must hold 100 c + 3, the value at first index 3. Both indices lie inside the 6 x
    // 5 x 4 grid, so no fill value is involved.
    for (unsigned int c = 0; c < 7; ++c)
      QCOMPARE(output->GetPixel(index)[c], dwi->GetPixel(from)[c]);
    // A translation leaves the directions as they were.
    const auto before = gradientsOf(dwi->GetMetaDataDictionary());
    const auto after = gradientsOf(output->GetMetaDataDictionary());
    for (std::size_t g = 0; g < after.size(); ++g)
      for (unsigned int r = 0; r < 3; ++r)
        QVERIFY(std::abs(after[g][r] - before[g][r]) < 1e-6);
  }

  void dwiThroughANonMatrixTransform()
  {
    // A deformation field cannot turn the gradients: the output is written
    // with the header as it was, and the run reports 1 with a warning.
    DWIImage::Pointer dwi = dwiVolume(Frame{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, sixDirections());
    writeImage(dwi.GetPointer(), Path("dwi-field.nhdr"));
    FieldImage::Pointer field = FieldImage::New();
    field->SetRegions(FieldImage::SizeType{ { 6, 5, 4 } });
    field->Allocate();
    FieldImage::PixelType zero;
    zero.Fill(0);
    field->FillBuffer(zero);
    writeImage(field.GetPointer(), Path("zero-field.nrrd"));
    // An output left by an earlier run would satisfy the read below even if the tool wrote
    // nothing, so it is removed first.
    QFile::remove(QString::fromStdString(Path("dwi-field-out.nhdr")));
    // Exit code 1 does not mean here that there is no output: the file is written as well, and is
    // read back below.
    QCOMPARE(this->run({ "-H", Path("zero-field.nrrd"), "--hfieldtype", "displacement", Path("dwi-field.nhdr"),
               Path("dwi-field-out.nhdr") }),
      1);
    QVERIFY2(this->errors().find("The gradient direction of the output image is probably wrong") != std::string::npos,
      this->errors().c_str());
    DWIImage::Pointer output = readImage<DWIImage>(Path("dwi-field-out.nhdr"));
    QCOMPARE(gradientsOf(output->GetMetaDataDictionary()), gradientsOf(dwi->GetMetaDataDictionary()));
  }

  void badInputs_data()
  {
    // Words starting with @ stand for files of the test's folder and are turned into paths by
    // badInputs. The message is a part of the standard error text that must appear.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing transform file")
      << QStringList{ "-f", "@no-such-transform", "@smooth", "@bad" } << "no-such-transform";
    QTest::newRow("empty transform file")
      << QStringList{ "-f", "@empty-transform", "@smooth", "@bad" } << "failed to read file";
    QTest::newRow("two-dimensional transform")
      << QStringList{ "-f", "@two-d", "@smooth", "@bad" } << "only three-dimensional transforms";
    QTest::newRow("missing deformation field")
      << QStringList{ "-H", "@no-such-field", "@smooth", "@bad" } << "no-such-field";
    QTest::newRow("two-dimensional field")
      << QStringList{ "-H", "@field-2d", "@smooth", "@bad" } << "components per voxel; a deformation field holds three";
    QTest::newRow("scalar as a field") << QStringList{ "-H", "@smooth", "@smooth", "@bad" }
                                       << "holds 1 components per voxel";
    QTest::newRow("spacing of two values")
      << QStringList{ "-s", "1,1", "@smooth", "@bad" } << "Argument(s) having wrong size";
    QTest::newRow("origin of two values")
      << QStringList{ "-O", "1,2", "@smooth", "@bad" } << "Argument(s) having wrong size";
    QTest::newRow("transform matrix of nine")
      << QStringList{ "-m", "1,0,0,0,1,0,0,0,1", "@smooth", "@bad" } << "Argument(s) having wrong size";
    QTest::newRow("rotation point of four")
      << QStringList{ "-r", "1,2,3,4", "@smooth", "@bad" } << "Argument(s) having wrong size";
    QTest::newRow("negative size") << QStringList{ "-z", "10,-1,10", "@smooth", "@bad" } << "--size";
    // The first two rows are equal, so the determinant is zero and the matrix cannot serve as axes
    // of a grid.
    QTest::newRow("singular direction") << QStringList{ "-d", "1,0,0,1,0,0,0,0,1", "@smooth", "@bad" } << "singular";
    // The middle row of the matrix is zero. It is the -b in front that asks for an inverse and so
    // brings up this error.
    QTest::newRow("singular inverse") << QStringList{ "-b", "-m", "1,0,0,0,0,0,0,0,1,0,0,0", "@smooth", "@bad" }
                                      << "Singular matrix";
    QTest::newRow("unknown interpolation") << QStringList{ "-i", "cubic", "@smooth", "@bad" } << "PARSE ERROR:";
    QTest::newRow("missing input") << QStringList{ "@nothing", "@bad" } << "exception caught !";
    QTest::newRow("four-dimensional input") << QStringList{ "@series", "@bad" } << "4 dimensions";
    // The volume has seven components but its header only six gradient entries; badInputs writes
    // it that way.
    QTest::newRow("gradients for another count")
      << QStringList{ "@dwi-short", "@bad" } << "6 gradient directions for a volume of 7 components";
    QTest::newRow("unreadable gradient") << QStringList{ "@dwi-commas", "@bad" } << "does not hold three numbers";
  }

  void badInputs()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // A header line with no transform after it, which is readable as a file but gives nothing to
    // apply.
    writeText(Path("empty-transform.txt"), "#Insight Transform File V1.0\n");
    {
      auto twoD = itk::AffineTransform<double, 2>::New();
      writeTransforms(Path("two-d.txt"), { twoD.GetPointer() });
    }
    {
      using Field2D = itk::Image<itk::Vector<double, 2>, 2>;
      // Two components per voxel, where the smooth volume used as a field in another row has one;
      // both counts differ from the three a deformation field needs.
      Field2D::Pointer field = Field2D::New();
      field->SetRegions(Field2D::SizeType{ { 4, 4 } });
      field->Allocate();
      Field2D::PixelType zero;
      zero.Fill(0);
      field->FillBuffer(zero);
      writeImage(field.GetPointer(), Path("field-2d.nrrd"));
    }
    {
      using Series = itk::Image<short, 4>;
      Series::Pointer series = Series::New();
      // The fourth extent is 2, so the file truly has four dimensions and not a trailing one of a
      // single voxel.
      series->SetRegions(Series::SizeType{ { 3, 3, 3, 2 } });
      series->Allocate();
      series->FillBuffer(1);
      writeImage(series.GetPointer(), Path("series.nrrd"));
    }
    std::vector<std::string> six = sixDirections();
    // Drops the last entry, leaving six texts, while the explicit count of 7 keeps seven
    // components in the volume.
    six.pop_back();
    writeImage(dwiVolume({}, six, 7).GetPointer(), Path("dwi-short.nrrd"));
    std::vector<std::string> commas = sixDirections();
    // The count of entries is right in this volume; the fault lies in the text of the fourth one
    // alone, which has commas directly between its numbers.
    commas[3] = "0,0,1";
    writeImage(dwiVolume({}, commas).GetPointer(), Path("dwi-commas.nrrd"));

    // The arguments name files of the test's folder.
    std::vector<std::string> words;
    for (const QString& word : arguments)
    {
      // These two files have the extension .txt and are resolved here; the other words, including
      // plain options, go through Arguments.
      if (word == "@empty-transform")
        words.push_back(Path("empty-transform.txt"));
      else if (word == "@two-d")
        words.push_back(Path("two-d.txt"));
      else
        words.push_back(this->Arguments({ word })[0]);
    }
    {
      // The output file exists before the run with known content. The inner scope closes it, so
      // the bytes are on disk before the tool starts.
      QFile old(QString::fromStdString(Path("bad.nrrd")));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old output");
    }
    QCOMPARE(this->run(words), 1);
    QVERIFY2(this->errors().find(message.toStdString()) != std::string::npos, this->errors().c_str());
    // A refused run must leave an existing output untouched, so the tool has to find its errors
    // before it opens the output file. Comparing the content catches truncation as well as
    // overwriting.
    QFile old(QString::fromStdString(Path("bad.nrrd")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old output"));
  }

  void launcherGivesTheSameFile()
  {
    // The tool run from a shell through the host program writes the same
    // file as the tool run in this process.
    writeTransforms(Path("launch.txt"),
      { rotationAboutZ(12, ImageCenter(smoothVolume(20).GetPointer()), 1, 2, 0).GetPointer() });
    // The options and the input are shared by the two runs, and the output name is added last, so
    // the command lines differ in that one word.
    const std::vector<std::string> common = { "-f", Path("launch.txt"), "-i", "ws", "-W", "l", Path("smooth.nrrd") };
    std::vector<std::string> inProcess = common;
    inProcess.push_back(Path("in-process.nrrd"));
    QCOMPARE(this->run(inProcess), 0);
    std::vector<std::string> shell = common;
    shell.push_back(Path("shell.nrrd"));
    QProcess process;
    // The folder of the built programs comes from the environment; without the variable the
    // current folder is used.
    const char* binary = std::getenv("TARNEL_BINARY_DIR");
    QStringList arguments = toQt({ ToolLibrary(this->ToolName) }) + toQt(shell);
    // The host program takes the library of the tool as its first argument and the tool's own
    // arguments after it.
    process.start(QString(binary ? binary : ".") + "/bin/TarnelCLIHost", arguments);
    // Also false when the program could not be started, so that case fails here and not at the
    // exit code.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QFile a(QString::fromStdString(Path("in-process.nrrd")));
    QFile b(QString::fromStdString(Path("shell.nrrd")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Compares the bytes of header and data together, since a .nrrd file holds both. This works as
    // long as nothing that depends on the run, such as the output name, goes into the header.
    QCOMPARE(a.readAll(), b.readAll());
  }

  // Transform set-up, directly.

  void setTransformFromOptions_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<std::vector<double>>("point");
    QTest::addColumn<std::vector<double>>("expected");
    // Rotation of 90 degrees about z about (10, 0, 0): (10,0,0) stays, (11,0,0)
    // goes to (10,1,0); inverted it goes to (10,-1,0).
    QTest::newRow("rigid about a point") << "rt" << false << std::vector<double>{ 11, 0, 0 }
                                         << std::vector<double>{ 10, 1, 0 };
    QTest::newRow("rigid centre stays") << "rt" << false << std::vector<double>{ 10, 0, 0 }
                                        << std::vector<double>{ 10, 0, 0 };
    QTest::newRow("rigid inverted") << "rt" << true << std::vector<double>{ 11, 0, 0 }
                                    << std::vector<double>{ 10, -1, 0 };
    // Seen from (10, 0, 0) the point is (0, 2, 0), which the quarter turn takes to (-2, 0, 0),
    // giving (8, 0, 0). About the origin the result would be (-2, 10, 0), so the row shows that
    // the affine kind uses the rotation point too.
    QTest::newRow("affine") << "a" << false << std::vector<double>{ 10, 2, 0 } << std::vector<double>{ 8, 0, 0 };
  }

  void setTransformFromOptions()
  {
    QFETCH(QString, kind);
    QFETCH(bool, inverse);
    QFETCH(std::vector<double>, point);
    QFETCH(std::vector<double>, expected);
    parameters list;
    list.transformType = kind.toStdString();
    // Nine matrix numbers row by row and then the translation. The rows (0, -1, 0) and (1, 0, 0)
    // turn the x axis onto the y axis.
    list.transformMatrix = { 0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0 };
    list.rotationPoint = { 10, 0, 0 };
    list.inverseITKTransformation = inverse;
    FloatImage::Pointer image = smoothVolume(4);
    // Left null, because no transform file is involved and the transform is built from the list
    // alone.
    TransformReaderType::Pointer reader;
    TransformType::Pointer transform = SetTransform(list, image.GetPointer(), reader, PointType());
    QVERIFY(transform);
    // The class name shows which kind was built: rt gives the general matrix and offset class, a
    // gives the affine one.
    QCOMPARE(std::string(transform->GetNameOfClass()),
      std::string(kind == "a" ? "AffineTransform" : "MatrixOffsetTransformBase"));
    itk::Point<double, 3> p;
    for (unsigned int i = 0; i < 3; ++i)
      p[i] = point[i];
    const itk::Point<double, 3> q = transform->TransformPoint(p);
    for (unsigned int i = 0; i < 3; ++i)
      QVERIFY2(std::abs(q[i] - expected[i]) < 1e-12, qPrintable(QString::number(q[i])));
  }

  void setTransformCentredOnTheInput()
  {
    // -c with the input's centre: along an axis of n voxels of spacing s
    // the centre is origin + s (n - 1) / 2; a pure translation inverted is
    // the opposite translation.
    FloatImage::Pointer image = smoothVolume(5, 2.0);
    parameters list;
    list.transformType = "a";
    // Doubles the first axis, so a point keeps its x only if it lies at the centre's x. About the
    // rotation point at zero, (4, 4, 4) would go to (8, 4, 4), which proves that the centre of the
    // input replaced that point.
    list.transformMatrix = { 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
    list.rotationPoint = { 0, 0, 0 };
    list.centeredTransform = true;
    list.imageCenter = "input";
    TransformReaderType::Pointer reader;
    TransformType::Pointer transform = SetTransform(list, image.GetPointer(), reader, PointType());
    itk::Point<double, 3> centre;
    // Five voxels with spacing 2 have their centre at 0 + 2 * 4 / 2 = 4 on each axis.
    centre.Fill(4.0);
    QCOMPARE(transform->TransformPoint(centre), centre);
    list.centeredTransform = false;
    list.transformMatrix = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 3, -4, 5 };
    list.inverseITKTransformation = true;
    transform = SetTransform(list, image.GetPointer(), reader, PointType());
    const itk::Point<double, 3> moved = transform->TransformPoint(centre);
    // The translation (3, -4, 5) is subtracted: 4 - 3 = 1, 4 + 4 = 8 and 4 - 5 = -1.
    QCOMPARE(moved[0], 1.0);
    QCOMPARE(moved[1], 8.0);
    QCOMPARE(moved[2], -1.0);
  }

  void setTransformFromAFile()
  {
    // An affine then an Euler transform: taken first to last by default,
    // last to first in input-to-output order; the record keeps the matrix
    // and centre of the last one.
    const itk::Point<double, 3> center = ImageCenter(smoothVolume(4).GetPointer());
    auto affine = itk::AffineTransform<double, 3>::New();
    itk::Point<double, 3> five;
    five.Fill(5);
    affine->SetCenter(five);
    itk::AffineTransform<double, 3>::OutputVectorType t;
    t[0] = 1;
    t[1] = 2;
    t[2] = 3;
    affine->SetTranslation(t);
    writeTransforms(Path("pair.txt"), { affine.GetPointer(), rotationAboutZ(10, center).GetPointer() });
    for (const bool reversed : { false, true })
    {
      parameters list;
      list.transformationFile = Path("pair.txt");
      list.transformsOrder = reversed ? "input-to-output" : "output-to-input";
      // The file is read again for each order, because SetTransform takes the transforms out of
      // the reader's list as it uses them.
      TransformReaderType::Pointer reader = TransformReaderType::New();
      reader->SetFileName(list.transformationFile);
      reader->Update();
      FloatImage::Pointer image = smoothVolume(4);
      TransformType::Pointer first = SetTransform(list, image.GetPointer(), reader, PointType());
      // The list is changed by the call: the type found in the file is written back to it, a for
      // the affine and rt for the Euler transform. It must therefore be checked before the next
      // call overwrites it.
      QCOMPARE(list.transformType, std::string(reversed ? "rt" : "a"));
      TransformType::Pointer second = SetTransform(list, image.GetPointer(), reader, PointType());
      QCOMPARE(list.transformType, std::string(reversed ? "a" : "rt"));
      // Two calls have used up the two transforms, so a caller can loop until the list is empty.
      QVERIFY(reader->GetTransformList()->empty());
      QVERIFY(first && second);
      if (!reversed)
      {
        // The centre of the last transform taken, here the Euler one: 1.5 on each axis for four
        // voxels, which a float holds exactly.
        QCOMPARE(list.rotationPoint, (std::vector<float>{ float(center[0]), float(center[1]), float(center[2]) }));
        // The rebuilt affine maps points as the file's affine does.
        itk::Point<double, 3> p;
        p[0] = 1;
        p[1] = -7;
        p[2] = 2.5;
        // The affine has an identity matrix and the translation (1, 2, 3), so both sides should
        // give (2, -5, 5.5). The tolerance allows for the text file and the rebuilding.
        const auto a = first->TransformPoint(p);
        const auto b = affine->TransformPoint(p);
        for (unsigned int i = 0; i < 3; ++i)
          QVERIFY(std::abs(a[i] - b[i]) < 1e-9);
      }
    }
  }

  void nonMatrixTransformIsUsedUnchanged()
  {
    using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
    BSplineType::Pointer bspline = BSplineType::New();
    writeTransforms(Path("one-bspline.h5"), { bspline.GetPointer() });
    parameters list;
    list.transformationFile = Path("one-bspline.h5");
    // Matrix and point are filled beforehand so that the checks at the end can tell that the call
    // emptied them.
    list.transformMatrix = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
    list.rotationPoint = { 0, 0, 0 };
    // An inverse is asked for, yet a transform without a matrix must come back as the same class,
    // with the type nr recorded for it.
    list.inverseITKTransformation = true;
    TransformReaderType::Pointer reader = TransformReaderType::New();
    reader->SetFileName(list.transformationFile);
    reader->Update();
    FloatImage::Pointer image = smoothVolume(4);
    TransformType::Pointer transform = SetTransform(list, image.GetPointer(), reader, PointType());
    QVERIFY(transform);
    QCOMPARE(list.transformType, std::string("nr"));
    QCOMPARE(std::string(transform->GetNameOfClass()), std::string("BSplineDeformableTransform"));
    QVERIFY(list.transformMatrix.empty());
    QVERIFY(list.rotationPoint.empty());
  }

  // DWI header check, directly.

  void checkDWMRI_data()
  {
    QTest::addColumn<QString>("transform");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<bool>("swapFrame");
    QTest::addColumn<QString>("expected");
    // Status 0 means that the gradients were rewritten, and 1 that the transform has no matrix to
    // turn them and the text stays as it was.
    QTest::addColumn<int>("status");
    // The matrix takes x to y, so its inverse takes (1, 0, 0) to (0, -1, 0): the gradient turns
    // against the point mapping, as the image does.
    QTest::newRow("rotation 90 about z") << "rz90"
                                         << "1 0 0" << false << "0  -1  0" << 0;
    QTest::newRow("baseline") << "rz90"
                              << "0 0 0" << false << "0  0  0" << 0;
    QTest::newRow("frame swaps the first two axes") << "identity"
                                                    << "1 0 0" << true << "0  1  0" << 0;
    // The inverse of the matrix gives 0.5 and the result is not brought back to unit length, so a
    // scaling changes the length of a gradient.
    QTest::newRow("scaling by 2") << "scale2"
                                  << "1 0 0" << false << "0.5  0  0" << 0;
    // Commas with blanks around them are read as separators, unlike the commas directly between
    // numbers that checkDWMRIHeader expects to be refused.
    QTest::newRow("comma set off by blanks") << "identity"
                                             << "1 , 0 , 0" << false << "1  0  0" << 0;
    QTest::newRow("deformation field") << "warp"
                                       << "1 0 0" << false << "1 0 0" << 1;
    QTest::newRow("no transform") << "none"
                                  << "1 0 0" << false << "1 0 0" << 1;
  }

  void checkDWMRI()
  {
    QFETCH(QString, transform);
    QFETCH(QString, gradient);
    QFETCH(bool, swapFrame);
    QFETCH(QString, expected);
    QFETCH(int, status);
    itk::MetaDataDictionary dictionary;
    itk::EncapsulateMetaData<std::string>(dictionary, "DWMRI_gradient_0000", gradient.toStdString());
    itk::EncapsulateMetaData<Frame>(dictionary, "NRRD_measurement frame",
      swapFrame ? Frame{ { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } } : Frame{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } });
    // Stays null for the row without a transform, so CheckDWMRI must cope with a null pointer and
    // report 1.
    TransformType::Pointer resampling;
    if (transform == "rz90")
    {
      auto rigid = MatrixTransformType::New();
      MatrixTransformType::MatrixType m;
      m.Fill(0);
      m[0][1] = -1;
      m[1][0] = 1;
      m[2][2] = 1;
      rigid->SetMatrix(m);
      resampling = rigid.GetPointer();
    }
    else if (transform == "identity")
      resampling = MatrixTransformType::New().GetPointer();
    else if (transform == "scale2")
    {
      auto affine = itk::AffineTransform<double, 3>::New();
      itk::AffineTransform<double, 3>::OutputVectorType scale;
      scale[0] = 2;
      scale[1] = 1;
      scale[2] = 1;
      affine->Scale(scale);
      resampling = affine.GetPointer();
    }
    else if (transform == "warp")
    {
      auto warp = itk::WarpTransform3D<double>::New();
      resampling = warp.GetPointer();
    }
    // The dictionary is changed in place, and the checks below read the result from it.
    QCOMPARE(CheckDWMRI(dictionary, resampling), status);
    std::string text;
    QVERIFY(itk::ExposeMetaData<std::string>(dictionary, "DWMRI_gradient_0000", text));
    if (status == 0)
    {
      // Numbers within the precision of the inversion.
      double g[3];
      // Both texts are parsed and compared as numbers, because the inversion may leave tiny
      // rounding errors or a negative zero in the written text.
      QVERIFY(ReadGradient(text, g));
      double e[3];
      QVERIFY(ReadGradient(expected.toStdString(), e));
      for (unsigned int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(g[i] - e[i]) < 1e-12, text.c_str());
      // Rewritten entries separate their numbers by two blanks. No input of the table contains two
      // in a row, so finding them proves that the entry was written anew.
      QVERIFY(text.find("  ") != std::string::npos);
      Frame frame;
      QVERIFY(itk::ExposeMetaData<Frame>(dictionary, "NRRD_measurement frame", frame));
      // The gradients are now given in patient space, so the frame must be the identity; keeping
      // the swapped frame would apply it a second time when the file is read.
      QCOMPARE(frame, (Frame{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }));
    }
    else
    {
      // Compared as text and not as numbers: where the gradients cannot be turned, the entry has
      // to stay exactly as it was.
      QCOMPARE(QString::fromStdString(text), expected);
    }
  }

  void checkDWMRIHeader_data()
  {
    QTest::addColumn<QStringList>("gradients");
    QTest::addColumn<int>("components");
    // Serves two purposes: the word short asks for a malformed measurement frame, another
    // non-empty text becomes the repeat count of entry 1, and an empty one adds nothing.
    QTest::addColumn<QString>("nex");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("scalar volume") << QStringList{} << 1 << "" << true;
    QTest::newRow("one entry per component") << QStringList{ "0 0 0", "1 0 0" } << 2 << "" << true;
    // Entry 0 counts once and entry 1 three times, so two entries describe 1 + 3 = 4 components.
    QTest::newRow("repeated by NEX") << QStringList{ "0 0 0", "1 0 0" } << 4 << "3" << true;
    // Two entries without a repeat count describe two components, one fewer than the volume has.
    QTest::newRow("too few") << QStringList{ "0 0 0", "1 0 0" } << 3 << "" << false;
    QTest::newRow("commas between numbers") << QStringList{ "0 0 0", "1,0,0" } << 2 << "" << false;
    QTest::newRow("short measurement frame") << QStringList{ "0 0 0", "1 0 0" } << 2 << "short" << false;
  }

  void checkDWMRIHeader()
  {
    QFETCH(QStringList, gradients);
    QFETCH(int, components);
    QFETCH(QString, nex);
    QFETCH(bool, accepted);
    itk::MetaDataDictionary dictionary;
    for (int g = 0; g < gradients.size(); ++g)
      itk::EncapsulateMetaData<std::string>(dictionary,
        QString("DWMRI_gradient_%1").arg(g, 4, 10, QChar('0')).toStdString(), gradients[g].toStdString());
    // The middle row of this frame has two numbers instead of three, while gradients and component
    // count are right, so a refusal can come only from the frame.
    if (nex == "short")
      itk::EncapsulateMetaData<Frame>(dictionary, "NRRD_measurement frame",
        Frame{ { 1, 0, 0 }, { 0, 1 }, { 0, 0, 1 } });
    else if (!nex.isEmpty())
      itk::EncapsulateMetaData<std::string>(dictionary, "DWMRI_NEX_0001", nex.toStdString());
    // The check returns a text that is empty when the header is accepted, so the test does not
    // depend on the wording of the errors.
    QCOMPARE(CheckDWMRIHeader(dictionary, static_cast<unsigned int>(components)).empty(), accepted);
  }
};

// Starts the tests with a core application, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ResampleScalarVectorDWIVolumeTest)
#include "ResampleScalarVectorDWIVolumeTest.moc"

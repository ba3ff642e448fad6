// Image files, transform files and resampling through transforms.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "GenericTransformImage.h"
#include "ReadMask.h"
#include "itkIO.h"

#include <itkEuler3DTransform.h>
#include <itkGDCMImageIO.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkMetaDataObject.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>
#include <itksys/SystemTools.hxx>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace GANTROTest;

namespace
{
using FloatImage = itk::Image<float, 3>;
using DoubleImage = itk::Image<double, 3>;
using UCharImage = itk::Image<unsigned char, 3>;
using ShortImage = itk::Image<short, 3>;

/// Writes one DICOM series of sz single-slice files into folder, each
/// voxel of slice z holding value + z.
void WriteDICOMSeries(const std::string& folder, const std::string& prefix, const std::string& seriesUID,
  int seriesNumber, short value, unsigned int sz)
{
  for (unsigned int z = 0; z < sz; ++z)
  {
    ShortImage::SpacingType spacing;
    spacing.Fill(1.0);
    ShortImage::PointType origin;
    origin[0] = 0;
    origin[1] = 0;
    origin[2] = z * 1.0;
    ShortImage::Pointer slice = MakeImage<ShortImage>(Size3<ShortImage>(8, 6, 1),
      [value, z](const ShortImage::IndexType&, const ShortImage::PointType&) { return short(value + z); },
      &spacing, &origin);
    itk::MetaDataDictionary& dictionary = slice->GetMetaDataDictionary();
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|000d", "1.2.826.0.1.3680043.2.1125.7.1");
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|000e", seriesUID);
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|0011", std::to_string(seriesNumber));
    itk::EncapsulateMetaData<std::string>(dictionary, "0008|0018", seriesUID + "." + std::to_string(z + 1));
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|0013", std::to_string(z + 1));
    itk::EncapsulateMetaData<std::string>(dictionary, "0008|0060", "MR");
    itk::EncapsulateMetaData<std::string>(dictionary, "0028|0004", "MONOCHROME2");
    itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
    io->KeepOriginalUIDOn();
    using WriterType = itk::ImageFileWriter<ShortImage>;
    WriterType::Pointer writer = WriterType::New();
    writer->SetImageIO(io);
    writer->SetInput(slice);
    writer->SetFileName(folder + "/" + prefix + std::to_string(z) + ".dcm");
    writer->Update();
  }
}

itk::AffineTransformType::Pointer SomeAffine()
{
  itk::AffineTransformType::Pointer affine = itk::AffineTransformType::New();
  itk::AffineTransformType::MatrixType matrix;
  matrix(0, 0) = 1.1;
  matrix(0, 1) = 0.1;
  matrix(0, 2) = 0.0;
  matrix(1, 0) = -0.05;
  matrix(1, 1) = 0.95;
  matrix(1, 2) = 0.02;
  matrix(2, 0) = 0.0;
  matrix(2, 1) = 0.03;
  matrix(2, 2) = 1.05;
  affine->SetMatrix(matrix);
  itk::AffineTransformType::InputPointType center;
  center.Fill(5.0);
  affine->SetCenter(center);
  itk::AffineTransformType::OutputVectorType translation;
  translation[0] = 1;
  translation[1] = 2;
  translation[2] = 3;
  affine->SetTranslation(translation);
  return affine;
}

itk::BSplineTransformType::Pointer SomeBSpline()
{
  itk::BSplineTransformType::Pointer bspline = itk::BSplineTransformType::New();
  itk::BSplineTransformType::PhysicalDimensionsType dimensions;
  dimensions.Fill(40.0);
  itk::BSplineTransformType::MeshSizeType mesh;
  mesh.Fill(3);
  itk::BSplineTransformType::OriginType origin;
  origin.Fill(-5.0);
  bspline->SetTransformDomainOrigin(origin);
  bspline->SetTransformDomainPhysicalDimensions(dimensions);
  bspline->SetTransformDomainMeshSize(mesh);
  itk::BSplineTransformType::ParametersType parameters(bspline->GetNumberOfParameters());
  for (unsigned int i = 0; i < parameters.GetSize(); ++i)
  {
    parameters[i] = 0.4 * std::sin(0.37 * i);
  }
  bspline->SetParametersByValue(parameters);
  return bspline;
}

template <typename T>
void WriteTransformFile(const std::string& fileName, const std::vector<const itk::Object*>& transforms)
{
  using WriterType = itk::TransformFileWriterTemplate<T>;
  typename WriterType::Pointer writer = WriterType::New();
  for (const itk::Object* transform : transforms)
  {
    writer->AddTransform(transform);
  }
  writer->SetFileName(fileName);
  writer->Update();
}

itk::TransformFileReaderTemplate<double>::TransformListType ReadTransformFile(const std::string& fileName)
{
  itk::TransformFileReaderTemplate<double>::Pointer reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return *reader->GetTransformList();
}

bool SameParameters(const itk::OptimizerParameters<double>& a, const itk::OptimizerParameters<double>& b, double tolerance)
{
  if (a.GetSize() != b.GetSize())
  {
    return false;
  }
  for (unsigned int i = 0; i < a.GetSize(); ++i)
  {
    if (std::abs(a[i] - b[i]) > tolerance)
    {
      return false;
    }
  }
  return true;
}

/// A smooth test volume with structure on every axis.
DoubleImage::Pointer SmoothVolume(unsigned int n = 24)
{
  DoubleImage::SpacingType spacing;
  spacing[0] = 1.0;
  spacing[1] = 1.2;
  spacing[2] = 1.5;
  return MakeImage<DoubleImage>(Size3<DoubleImage>(n, n, n),
    [](const DoubleImage::IndexType&, const DoubleImage::PointType& p) {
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
  resample->UseReferenceImageOn();
  resample->SetDefaultPixelValue(-7.0);
  resample->Update();
  return resample->GetOutput();
}
} // namespace

class GANTROFilesTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;
  std::string Path(const std::string& name) const { return QDir(this->Folder.path()).filePath(QString::fromStdString(name)).toStdString(); }

private slots:
  // --- image files -------------------------------------------------------

  void readsRealNIfTIVolume()
  {
    UCharImage::Pointer head = itkUtil::ReadImage<UCharImage>(HeadVolume());
    QCOMPARE(head->GetLargestPossibleRegion().GetSize(), Size3<UCharImage>(128, 128, 62));
    QCOMPARE(head->GetSpacing()[2], 3.0);
    // The same file read into another pixel type converts every voxel.
    FloatImage::Pointer asFloat = itkUtil::ReadImage<FloatImage>(HeadVolume());
    QCOMPARE(MaximumDifference(head.GetPointer(), asFloat.GetPointer()), 0.0);
  }

  void readFailureIsReportedAndPassedOn()
  {
    CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(itkUtil::ReadImage<FloatImage>(Path("missing.nrrd")), itk::ExceptionObject);
    QVERIFY(capture.Output().find("Caught an exception: ") == 0);
  }

  void dicomFileReadsItsOwnSeries()
  {
    const std::string folder = Path("dicom");
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    WriteDICOMSeries(folder, "a", "1.2.826.0.1.3680043.2.1125.7.2", 1, 10, 4);
    WriteDICOMSeries(folder, "b", "1.2.826.0.1.3680043.2.1125.7.3", 2, 500, 3);
    // A file of either series yields that series, not the first one listed.
    ShortImage::Pointer b = itkUtil::ReadImage<ShortImage>(folder + "/b1.dcm");
    QCOMPARE(b->GetLargestPossibleRegion().GetSize(), Size3<ShortImage>(8, 6, 3));
    ShortImage::IndexType index;
    index.Fill(0);
    QCOMPARE(b->GetPixel(index), short(500));
    ShortImage::Pointer a = itkUtil::ReadImage<ShortImage>(folder + "/a2.dcm");
    QCOMPARE(a->GetLargestPossibleRegion().GetSize(), Size3<ShortImage>(8, 6, 4));
    index[2] = 3;
    QCOMPARE(a->GetPixel(index), short(13));
  }

  void upperCaseDcmThatIsNoDICOMFileIsRefused()
  {
    const std::string folder = Path("dicom-other");
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    WriteDICOMSeries(folder, "a", "1.2.826.0.1.3680043.2.1125.7.4", 1, 10, 2);
    const std::string fake = folder + "/NOTES.DCM";
    std::ofstream(fake) << "not a DICOM file";
    QVERIFY(itkUtil::IsDICOMFileName(fake));
    // The file is read as a series of its folder, and it belongs to none:
    // no other series is returned in its place.
    CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(itkUtil::ReadImage<ShortImage>(fake), itk::ExceptionObject);
    QVERIFY(!itkUtil::IsDICOMFileName(HeadVolume()));
  }

  void writesCompressedFiles()
  {
    FloatImage::Pointer image = MakeImage<FloatImage>(Size3<FloatImage>(20, 20, 20),
      [](const FloatImage::IndexType&, const FloatImage::PointType&) { return 3.0f; });
    const std::string name = Path("compressed.nii.gz");
    itkUtil::WriteImage<FloatImage>(image, name);
    std::ifstream file(name, std::ios::binary);
    unsigned char magic[2] = { 0, 0 };
    file.read(reinterpret_cast<char*>(magic), 2);
    QCOMPARE(int(magic[0]), 0x1f);
    QCOMPARE(int(magic[1]), 0x8b);
    QVERIFY(QFileInfo(QString::fromStdString(name)).size() < 20 * 20 * 20 * 4 / 4);
    FloatImage::Pointer back = itkUtil::ReadImage<FloatImage>(name);
    QCOMPARE(MaximumDifference(image.GetPointer(), back.GetPointer()), 0.0);
    const std::string nrrd = Path("compressed.nrrd");
    itkUtil::WriteImage<FloatImage>(image, nrrd);
    std::ifstream header(nrrd);
    std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
    QVERIFY(text.find("encoding: gzip") != std::string::npos);
  }

  void failedWriteLeavesOldFile()
  {
    const std::string name = Path("kept.nrrd");
    std::ofstream(name) << "old contents";
    FloatImage::Pointer empty = FloatImage::New();
    CaptureStreams capture;
    // An image without a buffer cannot be written.
    QVERIFY_EXCEPTION_THROWN(itkUtil::WriteImage<FloatImage>(empty, name), itk::ExceptionObject);
    std::ifstream kept(name);
    std::string text;
    std::getline(kept, text);
    QCOMPARE(text, std::string("old contents"));
  }

  void extractImageTakesOneFrame()
  {
    using Image4D = itk::Image<float, 4>;
    Image4D::Pointer image = Image4D::New();
    Image4D::SizeType size;
    size[0] = size[1] = size[2] = 10;
    size[3] = 5;
    image->SetRegions(size);
    image->Allocate();
    itk::ImageRegionIteratorWithIndex<Image4D> it(image, image->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const Image4D::IndexType i = it.GetIndex();
      it.Set(static_cast<float>(1000 * i[3] + 100 * i[2] + 10 * i[1] + i[0]));
    }
    FloatImage::Pointer frame = ExtractImage<Image4D, FloatImage>(image, 2);
    QCOMPARE(frame->GetLargestPossibleRegion().GetSize(), Size3<FloatImage>(10, 10, 10));
    itk::ImageRegionConstIteratorWithIndex<FloatImage> f(frame, frame->GetLargestPossibleRegion());
    for (; !f.IsAtEnd(); ++f)
    {
      const FloatImage::IndexType i = f.GetIndex();
      QCOMPARE(f.Get(), static_cast<float>(2000 + 100 * i[2] + 10 * i[1] + i[0]));
    }
    CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN((ExtractImage<Image4D, FloatImage>(image, 5)), itk::ExceptionObject);
    QVERIFY(capture.Output().find("Error while extracting a time indexed fixed image.") != std::string::npos);
  }

  void scaleAndCastMapsTheRange()
  {
    FloatImage::Pointer image = MakeImage<FloatImage>(Size3<FloatImage>(3, 1, 1),
      [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return 0.5f * i[0]; });
    UCharImage::Pointer scaled = itkUtil::ScaleAndCast<FloatImage, UCharImage>(image, 0, 255);
    UCharImage::IndexType index;
    index.Fill(0);
    QCOMPARE(int(scaled->GetPixel(index)), 0);
    index[0] = 2;
    QCOMPARE(int(scaled->GetPixel(index)), 255);
    ShortImage::Pointer cast = itkUtil::TypeCast<FloatImage, ShortImage>(image);
    index[0] = 1;
    QCOMPARE(cast->GetPixel(index), short(0));
  }

  void maskFileKeepsEveryLabel()
  {
    UCharImage::Pointer labels = MakeImage<UCharImage>(Size3<UCharImage>(3, 1, 1),
      [](const UCharImage::IndexType& i, const UCharImage::PointType&) {
        return static_cast<unsigned char>(i[0] == 0 ? 0 : (i[0] == 1 ? 1 : 7));
      });
    const std::string name = Path("labels.nrrd");
    itkUtil::WriteImage<UCharImage>(labels, name);
    using SpatialObjectType = itk::SpatialObject<3>;
    SpatialObjectType::Pointer mask = ReadImageMask<SpatialObjectType, 3>(name, nullptr);
    QVERIFY(mask.IsNotNull());
    SpatialObjectType::PointType point;
    point.Fill(0.0);
    QVERIFY(!mask->IsInsideInObjectSpace(point));
    point[0] = 1.0;
    QVERIFY(mask->IsInsideInObjectSpace(point));
    point[0] = 2.0;
    QVERIFY(mask->IsInsideInObjectSpace(point));
  }

  // --- transform files ---------------------------------------------------

  void readsMatlabAffine()
  {
    const std::string name = Path("affine.mat");
    itk::AffineTransformType::Pointer affine = SomeAffine();
    WriteTransformFile<double>(name, { affine.GetPointer() });
    CaptureStreams capture;
    itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(name);
    QVERIFY(read.IsNotNull());
    QCOMPARE(std::string(read->GetNameOfClass()), std::string("AffineTransform"));
    QVERIFY(SameParameters(read->GetParameters(), affine->GetParameters(), 1e-12));
    QVERIFY(SameParameters(read->GetFixedParameters(), affine->GetFixedParameters(), 1e-12));
    QVERIFY(capture.Output().find("Read ITK transform from file: " + name + "\n") != std::string::npos);
    QVERIFY(capture.Output().find("HACK: 0  AffineTransform\n") != std::string::npos);
    QVERIFY(capture.Output().find("HACK: 1") == std::string::npos);
  }

  void readsEveryKind_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rigid") << "VersorRigid3DTransform";
    QTest::newRow("scale-versor") << "ScaleVersor3DTransform";
    QTest::newRow("scale-skew-versor") << "ScaleSkewVersor3DTransform";
    QTest::newRow("similarity") << "Similarity3DTransform";
    QTest::newRow("thin-plate spline") << "ThinPlateR2LogRSplineKernelTransform";
    QTest::newRow("B-spline") << "BSplineTransform";
  }

  void readsEveryKind()
  {
    QFETCH(QString, kind);
    itk::GenericTransformType::Pointer written;
    if (kind == "VersorRigid3DTransform")
    {
      auto rigid = itk::VersorRigid3DTransformType::New();
      itk::VersorRigid3DTransformType::VersorType versor;
      itk::VersorRigid3DTransformType::VersorType::VectorType axis;
      axis[0] = 0.2;
      axis[1] = 0.3;
      axis[2] = 0.9;
      versor.Set(axis, 0.3);
      rigid->SetRotation(versor);
      written = rigid;
    }
    else if (kind == "ScaleVersor3DTransform")
    {
      auto t = itk::ScaleVersor3DTransformType::New();
      itk::ScaleVersor3DTransformType::ScaleVectorType scale;
      scale[0] = 1.1;
      scale[1] = 0.9;
      scale[2] = 1.2;
      t->SetScale(scale);
      written = t;
    }
    else if (kind == "ScaleSkewVersor3DTransform")
    {
      auto t = itk::ScaleSkewVersor3DTransformType::New();
      itk::ScaleSkewVersor3DTransformType::ParametersType p = t->GetParameters();
      p[9] = 0.05;
      t->SetParameters(p);
      written = t;
    }
    else if (kind == "Similarity3DTransform")
    {
      auto t = itk::Similarity3DTransformType::New();
      t->SetScale(2.0);
      written = t;
    }
    else if (kind == "ThinPlateR2LogRSplineKernelTransform")
    {
      auto t = itk::ThinPlateSpline3DTransformType::New();
      auto source = itk::ThinPlateSpline3DTransformType::PointSetType::New();
      auto target = itk::ThinPlateSpline3DTransformType::PointSetType::New();
      for (unsigned int i = 0; i < 5; ++i)
      {
        itk::ThinPlateSpline3DTransformType::InputPointType p;
        p[0] = 10.0 * (i % 2);
        p[1] = 10.0 * ((i / 2) % 2);
        p[2] = 10.0 * (i / 4);
        source->SetPoint(i, p);
        p[0] += 1.0;
        target->SetPoint(i, p);
      }
      t->SetSourceLandmarks(source);
      t->SetTargetLandmarks(target);
      t->ComputeWMatrix();
      written = t;
    }
    else
    {
      written = SomeBSpline();
    }
    const std::string name = Path("kind.h5");
    WriteTransformFile<double>(name, { written.GetPointer() });
    CaptureStreams capture;
    itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(name);
    QVERIFY2(read.IsNotNull(), capture.Errors().c_str());
    QCOMPARE(QString(read->GetNameOfClass()), kind);
    QVERIFY(read.GetPointer() != written.GetPointer());
    itk::GenericTransformType::InputPointType point;
    point[0] = 3.0;
    point[1] = -4.0;
    point[2] = 7.5;
    const auto expected = written->TransformPoint(point);
    const auto actual = read->TransformPoint(point);
    QVERIFY(expected.EuclideanDistanceTo(actual) < 1e-9);
  }

  void readsCompositeAndListsAsComposite()
  {
    auto rigid = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::OutputVectorType shift;
    shift.Fill(2.0);
    rigid->SetTranslation(shift);
    auto bspline = SomeBSpline();
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(rigid);
    composite->AddTransform(bspline);
    const std::string h5 = Path("composite.h5");
    WriteTransformFile<double>(h5, { composite.GetPointer() });
    {
      CaptureStreams capture;
      itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(h5);
      QVERIFY(read.IsNotNull());
      QCOMPARE(std::string(read->GetNameOfClass()), std::string("CompositeTransform"));
      auto* readComposite = dynamic_cast<itk::CompositeTransformType*>(read.GetPointer());
      QCOMPARE(int(readComposite->GetNumberOfTransforms()), 2);
      QCOMPARE(std::string(readComposite->GetNthTransform(0)->GetNameOfClass()), std::string("VersorRigid3DTransform"));
      QCOMPARE(std::string(readComposite->GetNthTransform(1)->GetNameOfClass()), std::string("BSplineTransform"));
    }
    // A text file holding two transforms gives a composite, first one first.
    const std::string txt = Path("two.txt");
    auto affine = SomeAffine();
    WriteTransformFile<double>(txt, { affine.GetPointer(), rigid.GetPointer() });
    CaptureStreams capture;
    itk::GenericTransformType::Pointer read = itk::ReadTransformFromDisk(txt);
    QVERIFY(capture.Output().find("Adding all transforms in the list to a composite transform file...") !=
            std::string::npos);
    auto* readComposite = dynamic_cast<itk::CompositeTransformType*>(read.GetPointer());
    QVERIFY(readComposite != nullptr);
    QCOMPARE(int(readComposite->GetNumberOfTransforms()), 2);
    QCOMPARE(std::string(readComposite->GetNthTransform(0)->GetNameOfClass()), std::string("AffineTransform"));
  }

  void unsupportedKindReadsAsNull()
  {
    auto euler = itk::Euler3DTransform<double>::New();
    const std::string name = Path("euler.txt");
    WriteTransformFile<double>(name, { euler.GetPointer() });
    CaptureStreams capture;
    QVERIFY(itk::ReadTransformFromDisk(name).IsNull());
    QVERIFY(capture.Errors().find("ERROR:  Invalid type (Euler3DTransform) ") == 0);
    QVERIFY(itk::ReadTransformFromDisk(std::string()).IsNull());
  }

  void unreadableTransformFileRaises()
  {
    const std::string name = Path("garbage.txt");
    std::ofstream(name) << "#Insight Transform File V1.0\n";
    CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(itk::ReadTransformFromDisk(name), itk::ExceptionObject);
    QVERIFY(capture.Errors().find("[FAILED]\nError while reading the the file " + name) == 0);
  }

  void writesAffineWithItsInverse()
  {
    const std::string name = Path("out.mat");
    auto affine = SomeAffine();
    itk::WriteTransformToDisk<double>(affine.GetPointer(), name);
    QVERIFY(itksys::SystemTools::FileExists(name));
    const std::string inverseName = Path("out_Inverse.h5");
    QCOMPARE(itk::InverseTransformFileName(name), inverseName);
    const auto list = ReadTransformFile(inverseName);
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(std::string(list.front()->GetNameOfClass()), std::string("AffineTransform"));
    auto* inverse = dynamic_cast<itk::AffineTransformType*>(list.front().GetPointer());
    const auto product = inverse->GetMatrix() * affine->GetMatrix();
    for (unsigned int r = 0; r < 3; ++r)
    {
      for (unsigned int c = 0; c < 3; ++c)
      {
        QVERIFY(std::abs(product(r, c) - (r == c ? 1.0 : 0.0)) < 1e-12);
      }
    }
    itk::GenericTransformType::InputPointType point;
    point[0] = 4;
    point[1] = 5;
    point[2] = 6;
    QVERIFY(inverse->TransformPoint(affine->TransformPoint(point)).EuclideanDistanceTo(point) < 1e-9);
    QCOMPARE(itk::InverseTransformFileName("result.h5"), std::string("result_Inverse.h5"));
  }

  void writesBSplineWithoutInverse()
  {
    const std::string name = Path("bspline.h5");
    auto bspline = SomeBSpline();
    itk::WriteTransformToDisk<double>(bspline.GetPointer(), name);
    QVERIFY(itksys::SystemTools::FileExists(name));
    QVERIFY(!itksys::SystemTools::FileExists(Path("bspline_Inverse.h5")));
  }

  void writesDisplacementFieldInSinglePrecision()
  {
    using FieldType = itk::DisplacementFieldTransform<double, 3>::DisplacementFieldType;
    FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(4, 4, 4),
      [](const FieldType::IndexType& i, const FieldType::PointType&) {
        FieldType::PixelType v;
        v[0] = 0.1 * i[0];
        v[1] = -0.2;
        v[2] = 1.0 / 3.0;
        return v;
      });
    auto transform = itk::DisplacementFieldTransform<double, 3>::New();
    transform->SetDisplacementField(field);
    const std::string name = Path("field.nrrd");
    itk::WriteTransformToDisk<double, float>(transform.GetPointer(), name);
    using ReaderType = itk::ImageFileReader<itk::Image<itk::Vector<float, 3>, 3>>;
    ReaderType::Pointer reader = ReaderType::New();
    reader->SetFileName(name);
    reader->UpdateOutputInformation();
    QCOMPARE(reader->GetImageIO()->GetComponentType(), itk::IOComponentEnum::FLOAT);
    QCOMPARE(int(reader->GetImageIO()->GetNumberOfComponents()), 3);
    QVERIFY(!itksys::SystemTools::FileExists(Path("field_Inverse.h5")));
  }

  void writesRegistrationResultWithRigidPart()
  {
    auto scaleVersor = itk::ScaleVersor3DTransformType::New();
    itk::ScaleVersor3DTransformType::VersorType versor;
    itk::ScaleVersor3DTransformType::VersorType::VectorType axis;
    axis[0] = 0.0;
    axis[1] = 0.0;
    axis[2] = 1.0;
    versor.Set(axis, 0.2);
    scaleVersor->SetRotation(versor);
    itk::ScaleVersor3DTransformType::ScaleVectorType scale;
    scale.Fill(1.3);
    scaleVersor->SetScale(scale);
    itk::ScaleVersor3DTransformType::InputPointType center;
    center[0] = 1;
    center[1] = 2;
    center[2] = 3;
    scaleVersor->SetCenter(center);
    itk::ScaleVersor3DTransformType::OutputVectorType translation;
    translation[0] = 4;
    translation[1] = 5;
    translation[2] = 6;
    scaleVersor->SetTranslation(translation);
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(scaleVersor);

    const std::string output = Path("a.h5");
    const std::string stripped = Path("r.h5");
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(composite.GetPointer(), output, stripped)), 0);
    for (const char* name : { "a.h5", "a_Inverse.h5", "r.h5", "r_Inverse.h5" })
    {
      QVERIFY2(itksys::SystemTools::FileExists(Path(name)), name);
    }
    const auto list = ReadTransformFile(stripped);
    QCOMPARE(std::string(list.front()->GetNameOfClass()), std::string("VersorRigid3DTransform"));
    auto* rigid = dynamic_cast<itk::VersorRigid3DTransformType*>(list.front().GetPointer());
    QVERIFY(rigid->GetCenter().EuclideanDistanceTo(center) < 1e-12);
    QVERIFY((rigid->GetTranslation() - translation).GetNorm() < 1e-12);
    QVERIFY(std::abs(rigid->GetVersor().GetAngle() - 0.2) < 1e-12);
  }

  void writesCompositeOfSeveralBesideTheGivenName()
  {
    const QString sub = QDir(this->Folder.path()).filePath("dir");
    QVERIFY(QDir().mkpath(sub));
    auto composite = itk::CompositeTransformType::New();
    composite->AddTransform(SomeAffine());
    composite->AddTransform(SomeBSpline());
    const std::string output = Path("dir/run1.mat");
    CaptureStreams capture;
    // The rigid part of such a composite cannot be written: reported, -1.
    QCOMPARE((itk::WriteBothTransformsToDisk<double, float>(composite.GetPointer(), output, Path("r2.h5"))), -1);
    QVERIFY(capture.Errors().find("Warning: Composite transforms should always be HDF files\n") != std::string::npos);
    QVERIFY(capture.Errors().find("Changing filename from " + output + " to " + Path("dir/run1Composite.h5")) !=
            std::string::npos);
    QVERIFY(itksys::SystemTools::FileExists(Path("dir/run1Composite.h5")));
    QVERIFY(!itksys::SystemTools::FileExists(output));
    QVERIFY(!itksys::SystemTools::FileExists(Path("r2.h5")));
    QVERIFY(!itksys::SystemTools::FileExists("run1Composite.h5"));
    // No output name: nothing is written for the composite.
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(composite.GetPointer(), "", "")), 0);
    QVERIFY(!itksys::SystemTools::FileExists("Composite.h5"));
  }

  void unsupportedOrMissingRegistrationResults()
  {
    CaptureStreams capture;
    auto similarity = itk::CompositeTransformType::New();
    similarity->AddTransform(itk::Similarity3DTransformType::New());
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(similarity.GetPointer(), Path("s.h5"), "")), -1);
    QVERIFY(!itksys::SystemTools::FileExists(Path("s.h5")));
    QVERIFY(capture.Output().find("Unsupported transform file -- Similarity3DTransform") != std::string::npos);

    auto bspline = itk::CompositeTransformType::New();
    bspline->AddTransform(SomeBSpline());
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(bspline.GetPointer(), Path("b.h5"), Path("br.h5"))), -1);
    QVERIFY(itksys::SystemTools::FileExists(Path("b.h5")));
    QVERIFY(!itksys::SystemTools::FileExists(Path("br.h5")));
    QVERIFY(capture.Output().find("ERROR:  The rigid component of a BSpline transform is not supported.") !=
            std::string::npos);

    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(nullptr, "", "")), 0);
    QCOMPARE((itk::WriteBothTransformsToDisk<double, double>(nullptr, Path("n.h5"), "")), -1);
    QVERIFY_EXCEPTION_THROWN(
      (itk::WriteBothTransformsToDisk<double, double>(SomeAffine().GetPointer(), Path("x.h5"), "")),
      itk::ExceptionObject);
  }

  void orthogonalizeAndRigidParts()
  {
    itk::Matrix<double, 3, 3> diagonal;
    diagonal.Fill(0.0);
    diagonal(0, 0) = 2;
    diagonal(1, 1) = 3;
    diagonal(2, 2) = 4;
    const itk::Matrix<double, 3, 3> identity = AssignRigid::orthogonalize(diagonal);
    auto rigid = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::VersorType versor;
    itk::VersorRigid3DTransformType::VersorType::VectorType axis;
    axis[0] = 1;
    axis[1] = 2;
    axis[2] = 3;
    versor.Set(axis, 0.7);
    rigid->SetRotation(versor);
    const itk::Matrix<double, 3, 3> rotation = AssignRigid::orthogonalize(rigid->GetMatrix());
    for (unsigned int r = 0; r < 3; ++r)
    {
      for (unsigned int c = 0; c < 3; ++c)
      {
        QVERIFY(std::abs(identity(r, c) - (r == c ? 1.0 : 0.0)) < 1e-12);
        QVERIFY(std::abs(rotation(r, c) - rigid->GetMatrix()(r, c)) < 1e-12);
      }
    }
    auto identityRigid = itk::ComputeRigidTransformFromGeneric(nullptr);
    QVERIFY(identityRigid.IsNotNull());
    QVERIFY(SameParameters(identityRigid->GetParameters(), itk::VersorRigid3DTransformType::New()->GetParameters(), 0));

    // An affine transform's rigid part: its rotation, centre and translation.
    auto affine = itk::AffineTransformType::New();
    affine->SetMatrix(rigid->GetMatrix() * diagonal);
    itk::AffineTransformType::OutputVectorType translation;
    translation[0] = 7;
    translation[1] = 8;
    translation[2] = 9;
    affine->SetTranslation(translation);
    auto extracted = itk::ComputeRigidTransformFromGeneric(affine.GetPointer());
    QVERIFY(std::abs(extracted->GetVersor().GetAngle() - 0.7) < 1e-9);
    QVERIFY((extracted->GetTranslation() - translation).GetNorm() < 1e-12);

    // A reflection has no versor: null after the report.
    itk::Matrix<double, 3, 3> reflection;
    reflection.SetIdentity();
    reflection(0, 0) = -1;
    affine->SetMatrix(reflection);
    CaptureStreams capture;
    QVERIFY(itk::ComputeRigidTransformFromGeneric(affine.GetPointer()).IsNull());
    QVERIFY(capture.Output().find("[FAILED]") == 0);
    QVERIFY(itk::ComputeRigidTransformFromGeneric(itk::Similarity3DTransformType::New().GetPointer()).IsNull());

    // The ladder: a scale-versor from a rigid transform keeps its motion.
    auto scaleVersor = itk::ScaleVersor3DTransformType::New();
    AssignRigid::AssignConvertedTransform(scaleVersor, itk::VersorRigid3DTransformType::ConstPointer(rigid));
    auto skew = itk::ScaleSkewVersor3DTransformType::New();
    AssignRigid::AssignConvertedTransform(skew, itk::ScaleVersor3DTransformType::ConstPointer(scaleVersor));
    itk::GenericTransformType::InputPointType point;
    point[0] = 1;
    point[1] = -2;
    point[2] = 5;
    QVERIFY(skew->TransformPoint(point).EuclideanDistanceTo(rigid->TransformPoint(point)) < 1e-9);
    itk::ScaleSkewVersor3DTransformType::Pointer missing;
    QVERIFY_EXCEPTION_THROWN(
      AssignRigid::AssignConvertedTransform(missing, itk::ScaleVersor3DTransformType::ConstPointer(scaleVersor)),
      itk::ExceptionObject);
    QVERIFY(capture.Output().find(
              "Error missing Pointer data, assigning ScaleSkewVersor3DTransformPointer := ScaleVersor3DTransformPointer.") !=
            std::string::npos);
  }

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
    spacing.Fill(1.3);
    DoubleImage::PointType origin;
    origin.Fill(-2.0);
    DoubleImage::Pointer reference = MakeImage<DoubleImage>(Size3<DoubleImage>(20, 18, 22),
      [](const DoubleImage::IndexType&, const DoubleImage::PointType&) { return 0.0; }, &spacing, &origin);

    itk::GenericTransformType::Pointer transform;
    if (kind == "field")
    {
      using FieldType = itk::DisplacementFieldTransform<double, 3>::DisplacementFieldType;
      FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(26, 26, 26),
        [](const FieldType::IndexType&, const FieldType::PointType& p) {
          FieldType::PixelType v;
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
      transform = itk::ReadTransformFromDisk(name);
    }
    QVERIFY(transform.IsNotNull());
    DoubleImage::Pointer ours =
      GenericTransformImage<DoubleImage>(input, reference, transform.GetPointer(), -7.0, "Linear", false);
    DoubleImage::Pointer plain = PlainResample(input, reference, transform.GetPointer());
    QCOMPARE(ours->GetLargestPossibleRegion(), reference->GetLargestPossibleRegion());
    QCOMPARE(ours->GetOrigin(), reference->GetOrigin());
    QCOMPARE(ours->GetSpacing(), reference->GetSpacing());
    QVERIFY(MaximumDifference(ours.GetPointer(), plain.GetPointer()) < 1e-9);
    // Some voxels map outside the input and take the default value.
    bool someDefault = false;
    itk::ImageRegionConstIterator<DoubleImage> it(ours, ours->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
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
    versor.Set(axis, 0.15);
    rigid->SetRotation(versor);
    itk::VersorRigid3DTransformType::InputPointType centre;
    for (unsigned int i = 0; i < 3; ++i)
    {
      centre[i] = head->GetOrigin()[i] + 0.5 * head->GetSpacing()[i] * (head->GetLargestPossibleRegion().GetSize(i) - 1);
    }
    rigid->SetCenter(centre);
    // Moving the header shows, in physical space, what resampling the voxels
    // through the same transform shows.
    FloatImage::Pointer moved = GenericTransformImage<FloatImage>(head, head, rigid.GetPointer(), 0, "ResampleInPlace", false);
    QCOMPARE(MaximumDifference(head.GetPointer(), moved.GetPointer()), 0.0);
    FloatImage::Pointer viaHeader = GenericTransformImage<FloatImage>(moved, head,
      itk::VersorRigid3DTransformType::New().GetPointer(), 0, "Linear", false);
    FloatImage::Pointer viaVoxels = GenericTransformImage<FloatImage>(head, head, rigid.GetPointer(), 0, "Linear", false);
    QVERIFY(MaximumDifference(viaHeader.GetPointer(), viaVoxels.GetPointer()) < 1e-2);
    // And resampling through the transform and back recovers the volume
    // inside, within interpolation error.
    auto inverse = itk::VersorRigid3DTransformType::New();
    rigid->GetInverse(inverse);
    FloatImage::Pointer back = GenericTransformImage<FloatImage>(viaVoxels, head, inverse.GetPointer(), 0, "Linear", false);
    double difference = 0;
    double count = 0;
    itk::ImageRegionConstIteratorWithIndex<FloatImage> it(head, head->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const FloatImage::IndexType i = it.GetIndex();
      if (i[0] > 20 && i[0] < 108 && i[1] > 20 && i[1] < 108 && i[2] > 10 && i[2] < 52)
      {
        difference += std::abs(it.Get() - back->GetPixel(i));
        count += 1;
      }
    }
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
    FloatImage::Pointer moved = GenericTransformImage<FloatImage>(image, nullptr, composite.GetPointer(), 0, "ResampleInPlace", false);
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
    FloatImage::IndexType atCentre;
    atCentre[0] = 2;
    atCentre[1] = 1;
    atCentre[2] = 0;
    FloatImage::PointType point;
    turned->TransformIndexToPhysicalPoint(atCentre, point);
    QVERIFY(point.EuclideanDistanceTo(centre) < 1e-12);
    QVERIFY(std::abs(turned->GetDirection()(0, 1) - 1.0) < 1e-12);

    // Scale is left out, with a warning.
    auto scaled = itk::ScaleVersor3DTransformType::New();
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
    composite->AddTransform(turn);
    QVERIFY_EXCEPTION_THROWN(
      GenericTransformImage<FloatImage>(image, nullptr, composite.GetPointer(), 0, "ResampleInPlace", false),
      itk::ExceptionObject);
  }

  void binaryImagesResampleThroughDistanceMaps()
  {
    UCharImage::Pointer mask = MakeImage<UCharImage>(Size3<UCharImage>(64, 64, 64),
      [](const UCharImage::IndexType&, const UCharImage::PointType& p) {
        const double r = std::sqrt((p[0] - 30) * (p[0] - 30) + (p[1] - 32) * (p[1] - 32) + (p[2] - 33) * (p[2] - 33));
        return static_cast<unsigned char>(r < 14.0 ? 1 : 0);
      });
    auto identity = itk::VersorRigid3DTransformType::New();
    UCharImage::Pointer same = GenericTransformImage<UCharImage>(mask, mask, identity.GetPointer(), 0, "Linear", true);
    QCOMPARE(MaximumDifference(mask.GetPointer(), same.GetPointer()), 0.0);

    // Shifted by 70 mm, the whole reference grid lies outside the input:
    // those voxels stay background.
    auto shift = itk::VersorRigid3DTransformType::New();
    itk::VersorRigid3DTransformType::OutputVectorType offset;
    offset.Fill(0.0);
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
    coarseOrigin.Fill(-40.0);
    UCharImage::Pointer coarseGrid = MakeImage<UCharImage>(Size3<UCharImage>(6, 6, 6),
      [](const UCharImage::IndexType&, const UCharImage::PointType&) { return static_cast<unsigned char>(0); },
      &coarse, &coarseOrigin);
    UCharImage::Pointer onCoarse =
      GenericTransformImage<UCharImage>(small, coarseGrid, identity.GetPointer(), 0, "Linear", true);
    QCOMPARE(CountNonZero(onCoarse.GetPointer()), 1ul);
    UCharImage::IndexType origin;
    origin.Fill(2);
    QCOMPARE(int(onCoarse->GetPixel(origin)), 1);

    CaptureStreams capture;
    UCharImage::Pointer nearest = GenericTransformImage<UCharImage>(mask, mask, identity.GetPointer(), 0, "NearestNeighbor", true);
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
    QVERIFY(dynamic_cast<WindowedLanczos*>(GetInterpolatorFromString<DoubleImage>("Lanczos").GetPointer()) != nullptr);
    QVERIFY(dynamic_cast<WindowedHamming5*>(GetInterpolatorFromString<DoubleImage>("WindowedSinc").GetPointer()) !=
            nullptr);
    for (const char* name : { "NearestNeighbor", "Linear", "BSpline", "Hamming", "Cosine", "Welch", "Blackman" })
    {
      QVERIFY2(GetInterpolatorFromString<DoubleImage>(name).IsNotNull(), name);
    }
    CaptureStreams capture;
    QVERIFY(GetInterpolatorFromString<DoubleImage>("linear").IsNull());
    QCOMPARE(capture.Output(), std::string("Error: Invalid interpolation mode specified -linear- \n"
                                           "\tValid modes: NearestNeighbor, Linear, BSpline, WindowedSinc\n"));
    // The resampling then has no interpolator and fails.
    DoubleImage::Pointer input = SmoothVolume(6);
    QVERIFY_EXCEPTION_THROWN(
      GenericTransformImage<DoubleImage>(input, input, itk::VersorRigid3DTransformType::New().GetPointer(), 0, "linear", false),
      itk::ExceptionObject);
  }

  void nullTransformAndMissingReference()
  {
    DoubleImage::Pointer input = SmoothVolume(6);
    QVERIFY(GenericTransformImage<DoubleImage>(input, input, nullptr, 0, "Linear", false).IsNull());
    CaptureStreams capture;
    DoubleImage::Pointer result = GenericTransformImage<DoubleImage>(input, nullptr,
      itk::VersorRigid3DTransformType::New().GetPointer(), 0, "Linear", false);
    QCOMPARE(result->GetLargestPossibleRegion(), input->GetLargestPossibleRegion());
    QVERIFY(MaximumDifference(result.GetPointer(), input.GetPointer()) < 1e-9);
    QVERIFY(capture.Output().find("Alert:  missing Reference Volume information default image size set to inputImage") == 0);
  }
};

QObject* NewGANTROFilesTest()
{
  return new GANTROFilesTest;
}

#include "GANTROFilesTest.moc"

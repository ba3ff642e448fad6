// Image files.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "ReadMask.h"
#include "itkIO.h"

#include <itkGDCMImageIO.h>
#include <itkImageFileWriter.h>
#include <itksys/SystemTools.hxx>

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fstream>

using namespace GANTROTest;

namespace
{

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
    // Each slice lies 1 mm above the one before, so the files of one call stack into a volume.
    origin[2] = z * 1.0;
    ShortImage::Pointer slice = MakeImage<ShortImage>(
      Size3<ShortImage>(8, 6, 1),
      [value, z](const ShortImage::IndexType&, const ShortImage::PointType&) { return short(value + z); }, &spacing,
      &origin);
    itk::MetaDataDictionary& dictionary = slice->GetMetaDataDictionary();
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|000d", "1.2.826.0.1.3680043.2.1125.7.1");
    // The study UID above is the same for all calls; the series UID separates two series that
    // share a folder.
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|000e", seriesUID);
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|0011", std::to_string(seriesNumber));
    // The instance UID must differ from file to file, so the slice number is appended: slice 0
    // ends in ".1".
    itk::EncapsulateMetaData<std::string>(dictionary, "0008|0018", seriesUID + "." + std::to_string(z + 1));
    itk::EncapsulateMetaData<std::string>(dictionary, "0020|0013", std::to_string(z + 1));
    itk::EncapsulateMetaData<std::string>(dictionary, "0008|0060", "MR");
    itk::EncapsulateMetaData<std::string>(dictionary, "0028|0004", "MONOCHROME2");
    itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
    // Without this the writer would generate new UIDs in place of the ones set above, and the
    // tests could not rely on their series.
    io->KeepOriginalUIDOn();
    using WriterType = itk::ImageFileWriter<ShortImage>;
    WriterType::Pointer writer = WriterType::New();
    writer->SetImageIO(io);
    writer->SetInput(slice);
    writer->SetFileName(folder + "/" + prefix + std::to_string(z) + ".dcm");
    writer->Update();
  }
}

} // namespace

// Qt Test runs the private slots as separate tests. Together they cover reading and writing, the
// choice of a DICOM series, frame extraction, pixel conversion and label masks, with small
// generated images whose voxel values can be worked out by hand, plus one real volume.
class GANTROFilesTest : public QObject, private TemporaryFolder
{
  Q_OBJECT

private slots:
  // --- image files -------------------------------------------------------

  void readsRealNIfTIVolume()
  {
    UCharImage::Pointer head = itkUtil::ReadImage<UCharImage>(HeadVolume());
    QCOMPARE(head->GetLargestPossibleRegion().GetSize(), Size3<UCharImage>(128, 128, 62));
    QCOMPARE(head->GetSpacing()[2], 3.0);
    // The same file read into another pixel type converts every voxel.
    FloatImage::Pointer asFloat = itkUtil::ReadImage<FloatImage>(HeadVolume());
    // A zero difference also shows that the stored intensities fit into 8 bits, since the first
    // read went through unsigned char.
    QCOMPARE(MaximumDifference(head.GetPointer(), asFloat.GetPointer()), 0.0);
  }

  void readFailureIsReportedAndPassedOn()
  {
    // The capture must exist before the call that prints, or the message would be missed.
    CaptureStreams capture;
    QVERIFY_EXCEPTION_THROWN(itkUtil::ReadImage<FloatImage>(Path("missing.nrrd")), itk::ExceptionObject);
    // Position 0 means that the output starts with this text.
    QVERIFY(capture.Output().find("Caught an exception: ") == 0);
  }

  void dicomFileReadsItsOwnSeries()
  {
    const std::string folder = Path("dicom");
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    // Series a holds 10 to 13 in four slices and series b 500 to 502 in three, so both size and
    // value tell which one was read.
    WriteDICOMSeries(folder, "a", "1.2.826.0.1.3680043.2.1125.7.2", 1, 10, 4);
    WriteDICOMSeries(folder, "b", "1.2.826.0.1.3680043.2.1125.7.3", 2, 500, 3);
    // A file of either series yields that series, not the first one listed.
    ShortImage::Pointer b = itkUtil::ReadImage<ShortImage>(folder + "/b1.dcm");
    QCOMPARE(b->GetLargestPossibleRegion().GetSize(), Size3<ShortImage>(8, 6, 3));
    ShortImage::IndexType index;
    index.Fill(0);
    // File b1 is the second slice and holds 501, yet index 0 gives 500: the whole series was read,
    // in order.
    QCOMPARE(b->GetPixel(index), short(500));
    ShortImage::Pointer a = itkUtil::ReadImage<ShortImage>(folder + "/a2.dcm");
    QCOMPARE(a->GetLargestPossibleRegion().GetSize(), Size3<ShortImage>(8, 6, 4));
    index[2] = 3;
    // Slice 3 of series a holds 10 + 3.
    QCOMPARE(a->GetPixel(index), short(13));
  }

  void upperCaseDcmThatIsNoDICOMFileIsRefused()
  {
    const std::string folder = Path("dicom-other");
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    // A genuine series in the same folder gives the reader something it could wrongly return.
    WriteDICOMSeries(folder, "a", "1.2.826.0.1.3680043.2.1125.7.4", 1, 10, 2);
    const std::string fake = folder + "/NOTES.DCM";
    std::ofstream(fake) << "not a DICOM file";
    // The check accepts the upper case extension although the content is plain text.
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
    // The bytes 1f 8b open every gzip stream.
    QCOMPARE(int(magic[0]), 0x1f);
    QCOMPARE(int(magic[1]), 0x8b);
    // The raw voxels take 20 * 20 * 20 * 4 = 32000 bytes; a constant image has to shrink below a
    // quarter of that, 8000.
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
    // The old text must still be there after the exception, so the failed write neither truncated
    // nor removed the file.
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
      // The digits spell the index from the last axis to the first: voxel (3, 4, 5) of frame 2
      // holds 2543, so a swapped axis or a wrong frame shows up.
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
    // Frames run from 0 to 4, so 5 is the first index out of range. The extra parentheses keep the
    // comma in the template arguments from splitting the macro's arguments.
    QVERIFY_EXCEPTION_THROWN((ExtractImage<Image4D, FloatImage>(image, 5)), itk::ExceptionObject);
    QVERIFY(capture.Output().find("Error while extracting a time indexed fixed image.") != std::string::npos);
  }

  void scaleAndCastMapsTheRange()
  {
    FloatImage::Pointer image = MakeImage<FloatImage>(Size3<FloatImage>(3, 1, 1),
      [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return 0.5f * i[0]; });
    // The input holds 0, 0.5 and 1, so its ends must land on 0 and 255.
    UCharImage::Pointer scaled = itkUtil::ScaleAndCast<FloatImage, UCharImage>(image, 0, 255);
    UCharImage::IndexType index;
    index.Fill(0);
    QCOMPARE(int(scaled->GetPixel(index)), 0);
    index[0] = 2;
    QCOMPARE(int(scaled->GetPixel(index)), 255);
    ShortImage::Pointer cast = itkUtil::TypeCast<FloatImage, ShortImage>(image);
    index[0] = 1;
    // TypeCast does not rescale: 0.5 is cut to 0.
    QCOMPARE(cast->GetPixel(index), short(0));
  }

  void maskFileKeepsEveryLabel()
  {
    UCharImage::Pointer labels = MakeImage<UCharImage>(Size3<UCharImage>(3, 1, 1),
      [](const UCharImage::IndexType& i, const UCharImage::PointType&) {
        // The three voxels hold labels 0, 1 and 7; the points below probe them in that order.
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
};

// The caller owns the returned object; main puts it in a unique_ptr.
QObject* NewGANTROFilesTest()
{
  return new GANTROFilesTest;
}

#include "GANTROFilesTest.moc"

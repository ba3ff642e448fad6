#include "GANTROToolTestSupport.h"

#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkMetaDataObject.h>
#include <itkVectorImage.h>

#include <QFile>
#include <QtTest>

#include <cstdio>
#include <fstream>

using namespace GANTROToolTest;

namespace
{
/// A DWI of 31 volumes on a 4 x 3 x 2 grid: component k of voxel (x, y, z)
/// holds 100 k + x + 10 y + 0.25 z, gradient k is (k, 0.5, -k / 10).
template <typename T>
bool WriteDWI(const std::string& fileName, unsigned int volumes = 31, unsigned int gradients = 31)
{
  using ImageType = itk::VectorImage<T, 3>;
  typename ImageType::Pointer image = ImageType::New();
  typename ImageType::SizeType size;
  size[0] = 4;
  size[1] = 3;
  size[2] = 2;
  image->SetRegions(size);
  image->SetNumberOfComponentsPerPixel(volumes);
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion());
  typename ImageType::PixelType voxel(volumes);
  for (; !it.IsAtEnd(); ++it)
  {
    const auto i = it.GetIndex();
    for (unsigned int k = 0; k < volumes; ++k)
    {
      voxel[k] = static_cast<T>(100.0 * k + i[0] + 10.0 * i[1] + 0.25 * i[2]);
    }
    it.Set(voxel);
  }
  itk::MetaDataDictionary& dictionary = image->GetMetaDataDictionary();
  for (unsigned int k = 0; k < gradients; ++k)
  {
    char key[64];
    char value[128];
    std::snprintf(key, sizeof(key), "DWMRI_gradient_%04u", k);
    std::snprintf(value, sizeof(value), "%g 0.5 %g", double(k), -double(k) / 10.0);
    itk::EncapsulateMetaData<std::string>(dictionary, key, value);
  }
  itk::EncapsulateMetaData<std::string>(dictionary, "DWMRI_b-value", "1000");
  itk::EncapsulateMetaData<std::string>(dictionary, "modality", "DWMRI");
  std::vector<std::vector<double>> frame = { { 0, 1, 0 }, { -1, 0, 0 }, { 0, 0, 1 } };
  itk::EncapsulateMetaData<std::vector<std::vector<double>>>(dictionary, "NRRD_measurement frame", frame);
  auto writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
  try
  {
    writer->Update();
  }
  catch (itk::ExceptionObject&)
  {
    return false;
  }
  return true;
}

template <typename T>
typename itk::VectorImage<T, 3>::Pointer ReadDWI(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<itk::VectorImage<T, 3>>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

std::string Text(const itk::MetaDataDictionary& dictionary, const std::string& key)
{
  std::string value;
  itk::ExposeMetaData<std::string>(dictionary, key, value);
  return value;
}

std::string Header(const std::string& fileName)
{
  std::ifstream file(fileName, std::ios::binary);
  std::string text;
  std::string line;
  while (std::getline(file, line) && !line.empty())
  {
    text += line + "\n";
  }
  return text;
}
} // namespace

class GANTRODWICleanupTest : public ToolTest
{
  Q_OBJECT

public:
  GANTRODWICleanupTest()
    : ToolTest("GANTRODWICleanup")
  {
  }

private slots:
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    QVERIFY(WriteDWI<short>(Path("dwi.nrrd")));
  }

  void descriptionAndLogo()
  {
    const std::string problem = CheckDescription(this->Host, "DWI Cleanup (GANTRO)", 3);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<category>Diffusion.Utilities</category>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  void removesListedVolumesAndRenumbers_data()
  {
    QTest::addColumn<QString>("list");
    QTest::newRow("5,2") << "5,2";
    QTest::newRow("2,5") << "2,5";
  }

  void removesListedVolumesAndRenumbers()
  {
    QFETCH(QString, list);
    const std::string output = Path("clean-" + list.toStdString() + ".nrrd");
    QCOMPARE(RunTool(this->Host, { "-i", Path("dwi.nrrd"), "-o", output, "-b", list.toStdString() }), 0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Read Input Image...\nWrite Output Image...\n"));
    auto image = ReadDWI<short>(output);
    QCOMPARE(int(image->GetNumberOfComponentsPerPixel()), 29);
    const std::vector<int> kept = [] {
      std::vector<int> volumes;
      for (int k = 0; k < 31; ++k)
        if (k != 2 && k != 5)
          volumes.push_back(k);
      return volumes;
    }();
    itk::VectorImage<short, 3>::IndexType index;
    index[0] = 3;
    index[1] = 2;
    index[2] = 1;
    const auto voxel = image->GetPixel(index);
    for (int k = 0; k < 29; ++k)
    {
      QCOMPARE(int(voxel[k]), 100 * kept[k] + 3 + 20);
    }
    const itk::MetaDataDictionary& dictionary = image->GetMetaDataDictionary();
    QVERIFY2(Text(dictionary, "DWMRI_gradient_0000") == "0.000000 0.500000 -0.000000",
      Text(dictionary, "DWMRI_gradient_0000").c_str());
    QCOMPARE(Text(dictionary, "DWMRI_gradient_0002"), std::string("3.000000 0.500000 -0.300000"));
    QCOMPARE(Text(dictionary, "DWMRI_gradient_0028"), std::string("30.000000 0.500000 -3.000000"));
    QVERIFY(!dictionary.HasKey("DWMRI_gradient_0029"));
    QVERIFY(!dictionary.HasKey("DWMRI_gradient_0030"));
    QCOMPARE(Text(dictionary, "DWMRI_b-value"), std::string("1000"));
    QCOMPARE(Text(dictionary, "modality"), std::string("DWMRI"));
    const std::string header = Header(output);
    QVERIFY2(Contains(header, "measurement frame: (0,1,0) (-1,0,0) (0,0,1)"), header.c_str());
    QVERIFY(Contains(header, "encoding: gzip"));
    QVERIFY(Contains(header, "type: short"));
  }

  void floatVolumesKeepTheirValues()
  {
    QVERIFY(WriteDWI<float>(Path("dwi-float.nrrd"), 5, 5));
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("dwi-float.nrrd"), "--outputVolume", Path("clean-float.nrrd"),
                                   "--badGradients", "0" }),
      0);
    auto image = ReadDWI<float>(Path("clean-float.nrrd"));
    itk::VectorImage<float, 3>::IndexType index;
    index[0] = 1;
    index[1] = 0;
    index[2] = 1;
    QCOMPARE(image->GetPixel(index)[0], 101.25f);
    QCOMPARE(Text(image->GetMetaDataDictionary(), "DWMRI_gradient_0000"), std::string("1.000000 0.500000 -0.100000"));
    QVERIFY(Contains(Header(Path("clean-float.nrrd")), "type: float"));
  }

  void refusedLists_data()
  {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("message");
    QTest::newRow("repeated") << "3,3"
                              << "does not match the number of output components";
    QTest::newRow("beyond the last") << "31"
                                     << "does not match the number of output components";
    QTest::newRow("negative") << "-1"
                              << "does not match the number of output components";
    QTest::newRow("no number") << "x"
                               << "no volume number";
    QTest::newRow("commas alone") << ",,"
                                  << "Missing bad gradient list";
    QTest::newRow("empty") << ""
                           << "Missing bad gradient list";
  }

  void refusedLists()
  {
    QFETCH(QString, list);
    QFETCH(QString, message);
    const std::string output = Path("never.nrrd");
    QCOMPARE(RunTool(this->Host, { "-i", Path("dwi.nrrd"), "-o", output, "-b", list.toStdString() }), 1);
    QVERIFY2(Contains(this->Host.GetStandardError(), message.toStdString()), this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
  }

  void otherFailures()
  {
    QCOMPARE(RunTool(this->Host, { "-o", Path("never.nrrd"), "-b", "1" }), 1);
    QCOMPARE(this->Host.GetStandardError(), std::string("Missing input NRRD file name\n"));
    QCOMPARE(RunTool(this->Host, { "-i", Path("dwi.nrrd"), "-b", "1" }), 1);
    QCOMPARE(this->Host.GetStandardError(), std::string("Missing output NRRD file name\n"));
    QCOMPARE(RunTool(this->Host, { "-i", Path("missing.nrrd"), "-o", Path("never.nrrd"), "-b", "1" }), 1);
    // Fewer gradients than volumes: no gradient to give some kept volume.
    QVERIFY(WriteDWI<short>(Path("short-table.nrrd"), 6, 4));
    QCOMPARE(RunTool(this->Host, { "-i", Path("short-table.nrrd"), "-o", Path("never.nrrd"), "-b", "1" }), 1);
    QVERIFY(Contains(this->Host.GetStandardError(), "holds 4 gradients for 6 volumes"));
    // Every volume bad: nothing to write.
    QVERIFY(WriteDWI<short>(Path("pair.nrrd"), 2, 2));
    QCOMPARE(RunTool(this->Host, { "-i", Path("pair.nrrd"), "-o", Path("never.nrrd"), "-b", "0,1" }), 1);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never.nrrd"))));
    QCOMPARE(RunTool(this->Host, { "-i", Path("dwi.nrrd"), "-o", Path("no/folder/x.nrrd"), "-b", "1" }), 1);
  }
};

QTEST_GUILESS_MAIN(GANTRODWICleanupTest)
#include "GANTRODWICleanupTest.moc"

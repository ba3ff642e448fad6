/*
 * Runs the orientation tool on a small volume and checks the files and text it produces. The
 * set-up slot writes the input volume that the synthetic cases read, so it has to succeed before
 * them; Qt Test runs it first. Its 24 voxels hold distinct values and its axes differ in length
 * and spacing, so a swapped, flipped or shifted grid can be told from a correct one. Checks range
 * from the shared centre and the voxel-by-voxel world positions to byte equality between
 * orientations that should be equivalent, and end with the failure paths and two example data
 * sets.
 */
#include "CLIToolTestSupport.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkSpatialOrientationAdapter.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CLIToolTest;

namespace
{
using ImageType = itk::Image<short, 3>;

// Reads through ITK rather than the tool, so the geometry is judged independently. A failed read
// throws from Update. The returned smart pointer keeps the image alive after the reader is gone.
ImageType::Pointer readImage(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

// Maps the middle of the index range to world space, so two images with different axis orders can
// be compared by one point. For 4 x 3 x 2 voxels the index is (1.5, 1, 0.5).
ImageType::PointType centreOf(const ImageType* image)
{
  itk::ContinuousIndex<double, 3> index;
  for (unsigned int i = 0; i < 3; ++i)
  {
    index[i] = (image->GetLargestPossibleRegion().GetSize()[i] - 1.0) * 0.5;
  }
  ImageType::PointType centre;
  image->TransformContinuousIndexToPhysicalPoint(index, centre);
  return centre;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so the callers
// first check that the runs writing both files returned 0.
QByteArray contents(const std::string& fileName)
{
  QFile file(QString::fromStdString(fileName));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class OrientScalarVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  OrientScalarVolumeTest()
    : ToolTest("OrientScalarVolume")
  {
  }

private slots:
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    Volume volume = MakeVolume(Component::SHORT, 4, 3, 2, { 0 });
    for (std::size_t i = 0; i < volume.Values.size(); ++i)
    {
      // Each voxel holds its own storage position, 0 to 23, which makes every value unique and
      // lets later checks notice a lost, repeated or misplaced voxel.
      volume.Values[i] = static_cast<double>(i);
    }
    // Three different spacings, so that an axis permuted without its spacing would shift world
    // positions.
    volume.Spacing = { { 1.0, 2.0, 3.0 } };
    volume.Origin = { { 10.0, -5.0, 7.0 } };
    QVERIFY(WriteVolume(Path("in.nrrd"), volume));
  }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Orient Scalar Volume", 3);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // rfind with position 0 can match only at the start, so this is a prefix test and says nothing
    // about the output that follows.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
  }

  void orientations_data()
  {
    QTest::addColumn<QString>("orientation");
    // Samples of the codes with different axis orders and signs. The table names each row after
    // its code, so a failure shows which orientation broke.
    for (const char* name : { "LPS", "RAS", "RAI", "ASL", "IRP", "SLA", "PIR" })
    {
      QTest::newRow(name) << QString(name);
    }
  }

  void orientations()
  {
    QFETCH(QString, orientation);
    QCOMPARE(RunTool(this->Host, { "-o", orientation.toStdString(), Path("in.nrrd"), Path("out.nrrd") }), 0);
    ImageType::Pointer input = readImage(Path("in.nrrd"));
    ImageType::Pointer output = readImage(Path("out.nrrd"));
    // Same centre, same voxel count, voxels only permuted.
    const ImageType::PointType a = centreOf(input);
    const ImageType::PointType b = centreOf(output);
    for (unsigned int i = 0; i < 3; ++i)
    {
      // Compared with a tolerance, since the centres are computed in floating point along
      // different axis orders.
      QVERIFY(std::abs(a[i] - b[i]) < 1e-9);
    }
    // Has to come before the copy below: a failed QCOMPARE leaves the slot, so the 24 values are
    // not read from a smaller buffer.
    QCOMPARE(output->GetLargestPossibleRegion().GetNumberOfPixels(), std::size_t(24));
    std::vector<short> values(output->GetBufferPointer(), output->GetBufferPointer() + 24);
    std::sort(values.begin(), values.end());
    for (short i = 0; i < 24; ++i)
    {
      // After sorting, a pure permutation of the input has to read 0, 1, ... 23. The order of the
      // voxels is checked in directionAndWorldPositions.
      QCOMPARE(values[i], i);
    }
    // The expected line is built with the same stream operator as the tool uses, so both origins
    // are formatted alike, and it ends in a newline to match the whole line.
    std::ostringstream origin;
    origin << "Output origin is: " << output->GetOrigin() << "\n";
    QVERIFY2(this->Host.GetStandardOutput().find(origin.str()) != std::string::npos,
      this->Host.GetStandardOutput().c_str());
  }

  void directionAndWorldPositions_data()
  {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<int>("code");
    using Orientation = itk::SpatialOrientation::ValidCoordinateOrientationFlags;
    // The flags are listed here by hand rather than taken from the tool's table, so a wrong entry
    // there would show. "Sagittal" is expected to behave as ASL.
    const std::vector<std::pair<const char*, Orientation>> orientations = {
      { "LPS", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LPS },
      { "RAS", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RAS },
      { "RAI", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RAI },
      { "ASL", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ASL },
      { "IRP", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IRP },
      { "PIR", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PIR },
      { "Sagittal", itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ASL },
    };
    for (const char* input : { "in", "turned" })
    {
      for (const auto& orientation : orientations)
      {
        // Two inputs times seven orientations give 14 rows, named like "in to LPS". The flag
        // travels as an int, a type Qt's test data handles without registration.
        QTest::addRow("%s to %s", input, orientation.first)
          << QString(input) << QString(orientation.first) << static_cast<int>(orientation.second);
      }
    }
  }

  void directionAndWorldPositions()
  {
    // The output's axes run in the asked orientation, and every output voxel
    // holds the input voxel at its world position: the grid is permuted and
    // flipped, never moved or resampled. "turned" has axes that run along
    // -y, +z and -x of the world.
    QFETCH(QString, input);
    QFETCH(QString, orientation);
    QFETCH(int, code);
    {
      // Each row writes the turned volume anew, so any row can be run alone; it needs just the
      // file from initTestCase.
      ImageType::Pointer turned = readImage(Path("in.nrrd"));
      ImageType::DirectionType direction;
      direction.Fill(0);
      // Column j of the matrix is the world direction of voxel axis j. The first axis runs along
      // -y with spacing 1, so index (3, 0, 0) lies at (10, -5 - 3, 7) = (10, -8, 7). The
      // determinant is 1, so the matrix is a proper rotation.
      direction(1, 0) = -1;
      direction(2, 1) = 1;
      direction(0, 2) = -1;
      // Changes the geometry only; the voxel buffer keeps its order.
      turned->SetDirection(direction);
      auto writer = itk::ImageFileWriter<ImageType>::New();
      writer->SetInput(turned);
      writer->SetFileName(Path("turned.nrrd"));
      writer->Update();
    }
    const std::string in = Path(input.toStdString() + ".nrrd");
    QCOMPARE(RunTool(this->Host, { "-o", orientation.toStdString(), in, Path("world.nrrd") }), 0);
    ImageType::Pointer source = readImage(in);
    ImageType::Pointer output = readImage(Path("world.nrrd"));

    // ITK's own conversion from flag to direction matrix serves as the reference for the output's
    // axes.
    const ImageType::DirectionType expected = itk::SpatialOrientationAdapter().ToDirectionCosines(
      static_cast<itk::SpatialOrientation::ValidCoordinateOrientationFlags>(code));
    for (unsigned int row = 0; row < 3; ++row)
    {
      for (unsigned int column = 0; column < 3; ++column)
      {
        QVERIFY2(std::abs(output->GetDirection()(row, column) - expected(row, column)) < 1e-12,
          qPrintable(QString("direction (%1, %2)").arg(row).arg(column)));
      }
    }
    QCOMPARE(output->GetLargestPossibleRegion().GetNumberOfPixels(),
      source->GetLargestPossibleRegion().GetNumberOfPixels());
    itk::ImageRegionConstIteratorWithIndex<ImageType> it(output, output->GetLargestPossibleRegion());
    for (it.GoToBegin(); !it.IsAtEnd(); ++it)
    {
      ImageType::PointType world;
      output->TransformIndexToPhysicalPoint(it.GetIndex(), world);
      ImageType::IndexType sourceIndex;
      // Returns false when the point falls outside the source, which catches a grid that has moved
      // beyond its edge.
      QVERIFY(source->TransformPhysicalPointToIndex(world, sourceIndex));
      ImageType::PointType sourceWorld;
      source->TransformIndexToPhysicalPoint(sourceIndex, sourceWorld);
      // The conversion to an index rounds to the nearest voxel, so a shift of less than half a
      // voxel would go unnoticed. Mapping the index back and comparing positions rules that out.
      QVERIFY(world.EuclideanDistanceTo(sourceWorld) < 1e-9);
      QCOMPARE(it.Get(), source->GetPixel(sourceIndex));
    }
  }

  void defaultIsLPS()
  {
    QCOMPARE(RunTool(this->Host, { Path("in.nrrd"), Path("default.nrrd") }), 0);
    QCOMPARE(RunTool(this->Host, { "--orientation", "LPS", Path("in.nrrd"), Path("lps.nrrd") }), 0);
    // Compares whole files byte by byte, so header and voxels both have to agree.
    QCOMPARE(contents(Path("default.nrrd")), contents(Path("lps.nrrd")));
    // The output examined here is that of the second run. The names are those given to the read
    // step and the two watchers, in the order in which the tool starts them.
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "Read Volume 1", "Orient image", "Write Volume" }));
    QVERIFY(this->Host.GetStandardOutput().find("Input origin is: [10, -5, 7]\n") != std::string::npos);
  }

  void namedViews_data()
  {
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("twin");
    QTest::newRow("Axial") << "Axial"
                           << "RAI";
    QTest::newRow("Coronal") << "Coronal"
                             << "RSA";
    QTest::newRow("Sagittal") << "Sagittal"
                              << "ASL";
  }

  void namedViews()
  {
    QFETCH(QString, view);
    QFETCH(QString, twin);
    QCOMPARE(RunTool(this->Host, { "-o", view.toStdString(), Path("in.nrrd"), Path("view.nrrd") }), 0);
    QCOMPARE(RunTool(this->Host, { "-o", twin.toStdString(), Path("in.nrrd"), Path("twin.nrrd") }), 0);
    // View name and code map to the same flag, so the two files have to be identical.
    QCOMPARE(contents(Path("view.nrrd")), contents(Path("twin.nrrd")));
  }

  void failures()
  {
    // The lower-case name is refused while the arguments are parsed, before DoIt looks at its
    // table.
    QCOMPARE(RunTool(this->Host, { "-o", "lps", Path("in.nrrd"), Path("x.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("PARSE ERROR") != std::string::npos);
    QCOMPARE(RunTool(this->Host, { Path("missing.nrrd"), Path("x.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find(": exception caught !") != std::string::npos);
    // Both failing runs name the same output, so one check shows that neither left a file behind.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("x.nrrd"))));
  }

  void realFiles()
  {
    for (const char* file : { "KmeansTest_T1UCharRaw.nii.gz", "BrainProtonDensitySliceBorder20DirectionPlus30.nhdr" })
    {
      const std::string in = ExampleData(file);
      QCOMPARE(RunTool(this->Host, { "-o", "RAS", in, Path("real.nii") }), 0);
      Volume original, result;
      QVERIFY(ReadVolume(in, original));
      QVERIFY(ReadVolume(Path("real.nii"), result));
      // An unchanged component type shows that the voxel type chosen by probing carried through to
      // the output. Values are only counted, not compared.
      QCOMPARE(result.ComponentType, original.ComponentType);
      QCOMPARE(result.Values.size(), original.Values.size());
    }
  }
};

// Builds a main without a GUI application, so the test needs no display. The moc file is included
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(OrientScalarVolumeTest)
#include "OrientScalarVolumeTest.moc"

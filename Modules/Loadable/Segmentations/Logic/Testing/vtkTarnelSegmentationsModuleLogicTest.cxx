// Tests of the Segmentations module logic: segment status, and a segmentation
// made by thresholding a real T1 brain image into three regions (an atlas-like
// label volume) exported to label map volumes, models and files, each read
// back and compared voxel by voxel or point by point.
#include "vtkTarnelSegmentationGeometryLogic.h"
#include "vtkTarnelSegmentationsModuleLogic.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLNRRDStorageNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace
{
using Logic = vtkTarnelSegmentationsModuleLogic;

// Intensity ranges of the three regions (background 0 stays outside).
struct Region
{
  const char* Name;
  int Low;
  int High;
  double Color[3];
};
const Region Regions[] = {
  { "dark", 1, 60, { 0.2, 0.2, 0.8 } },
  { "grey", 61, 120, { 0.5, 0.8, 0.2 } },
  { "bright", 121, 255, { 0.9, 0.3, 0.1 } },
};

QString DataFile(const char* name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/" + name;
}

vtkIdType CountValue(vtkImageData* image, double value)
{
  vtkDataArray* scalars = image && image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  vtkIdType count = 0;
  for (vtkIdType v = 0; scalars && v < scalars->GetNumberOfTuples(); ++v)
  {
    count += scalars->GetComponent(v, 0) == value ? 1 : 0;
  }
  return count;
}
} // namespace

class vtkTarnelSegmentationsModuleLogicTest : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  vtkKSDLSegmentationNode* Segmentation = nullptr;
  vtkIdType RegionVoxels[3] = { 0, 0, 0 };

private slots:
  void init();
  void cleanup();

  void statusStrings_data();
  void statusStrings();
  void statusTag();
  void safeFileNames_data();
  void safeFileNames();

  void exportToLabelmapNode();
  void exportOnReferenceVolumeGrid();
  void exportWithColorTable();
  void exportRefused();
  void labelmapFileReloads_data();
  void labelmapFileReloads();
  void surfaceRoundTripKeepsVoxels();
  void surfaceFilesReload_data();
  void surfaceFilesReload();
  void emptySegmentListExportsNothing();
  void mergedSurfaceFile();
  void exportToModels();
  void clearSegment();
  void extentOutsideReference();

  void geometryFromVolume_data();
  void geometryFromVolume();
  void geometryFromModelBounds();
  void geometryAppliedResamples();
  void geometryPadding();
  void geometryRefused();
};

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::init()
{
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Volume = vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(DataFile("KmeansTest_T1UCharRaw.nii.gz").toUtf8().constData());
  QVERIFY2(reader->ReadData(this->Volume), "the T1 fixture image reads");
  vtkImageData* image = this->Volume->GetImageData();
  QVERIFY(image && image->GetNumberOfPoints() > 1000);

  this->Segmentation = vtkKSDLSegmentationNode::SafeDownCast(
    this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Regions"));
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());

  // One labelmap per region on the volume's own grid.
  vtkDataArray* values = image->GetPointData()->GetScalars();
  for (int r = 0; r < 3; ++r)
  {
    auto labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
    QVERIFY(Logic::GetVolumeGeometry(this->Volume, labelmap));
    labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    unsigned char* out = static_cast<unsigned char*>(labelmap->GetScalarPointer());
    this->RegionVoxels[r] = 0;
    for (vtkIdType v = 0; v < values->GetNumberOfTuples(); ++v)
    {
      const double value = values->GetComponent(v, 0);
      const bool inside = value >= Regions[r].Low && value <= Regions[r].High;
      out[v] = inside ? 1 : 0;
      this->RegionVoxels[r] += inside ? 1 : 0;
    }
    QVERIFY(this->RegionVoxels[r] > 100);
    vtkNew<vtkSegment> segment;
    segment->SetName(Regions[r].Name);
    segment->SetColor(Regions[r].Color[0], Regions[r].Color[1], Regions[r].Color[2]);
    segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), labelmap);
    QVERIFY(segmentation->AddSegment(segment, Regions[r].Name));
  }
  QCOMPARE(segmentation->GetNumberOfSegments(), 3);
}

void vtkTarnelSegmentationsModuleLogicTest::cleanup()
{
  this->Scene = nullptr;
  this->Volume = nullptr;
  this->Segmentation = nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::statusStrings_data()
{
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("machine");
  QTest::addColumn<QString>("human");
  QTest::newRow("not started") << 0 << "notstarted" << "Not started";
  QTest::newRow("in progress") << 1 << "inprogress" << "In progress";
  QTest::newRow("completed") << 2 << "completed" << "Completed";
  QTest::newRow("flagged") << 3 << "flagged" << "Flagged";
  QTest::newRow("unknown") << 7 << "" << "";
  QTest::newRow("negative") << -1 << "" << "";
}

void vtkTarnelSegmentationsModuleLogicTest::statusStrings()
{
  QFETCH(int, status);
  QFETCH(QString, machine);
  QFETCH(QString, human);
  QCOMPARE(QString(Logic::GetSegmentStatusAsMachineReadableString(status)), machine);
  QCOMPARE(QString(Logic::GetSegmentStatusAsHumanReadableString(status)), human);
  QCOMPARE(Logic::GetSegmentStatusFromMachineReadableString(machine.toStdString()), machine.isEmpty() ? -1 : status);
}

void vtkTarnelSegmentationsModuleLogicTest::statusTag()
{
  vtkSegment* segment = this->Segmentation->GetSegmentation()->GetSegment("grey");
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::NotStarted));
  Logic::SetSegmentStatus(segment, Logic::Flagged);
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::Flagged));
  std::string tag;
  QVERIFY(segment->GetTag(Logic::GetStatusTagName(), tag));
  QCOMPARE(QString::fromStdString(tag), QString("flagged"));
  // An unknown value is refused and the status kept.
  Logic::SetSegmentStatus(segment, 9);
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::Flagged));
  // A damaged tag reads as not started.
  segment->SetTag(Logic::GetStatusTagName(), "sideways");
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::NotStarted));
  QCOMPARE(Logic::GetSegmentStatus(nullptr), -1);
}

void vtkTarnelSegmentationsModuleLogicTest::safeFileNames_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("safe");
  QTest::newRow("plain") << "Liver" << "Liver";
  QTest::newRow("separators") << "left/right\\x" << "left_right_x";
  QTest::newRow("parent folder") << "../../etc/passwd" << "_.._etc_passwd";
  QTest::newRow("only dots") << ".." << "_";
  QTest::newRow("empty") << "" << "_";
  QTest::newRow("device") << "con" << "con_";
  QTest::newRow("device with extension") << "NUL.txt" << "NUL.txt_";
  QTest::newRow("reserved characters") << "a:b*c?\"d\"<e>|" << "a_b_c__d__e__";
  QTest::newRow("unicode kept") << QString::fromUtf8("Hippocampe gauche é") << QString::fromUtf8("Hippocampe gauche é");
}

void vtkTarnelSegmentationsModuleLogicTest::safeFileNames()
{
  QFETCH(QString, name);
  QFETCH(QString, safe);
  const QString result = QString::fromStdString(Logic::SafeFileName(name.toStdString()));
  QCOMPARE(result, safe);
  QVERIFY(!result.contains('/'));
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::exportToLabelmapNode()
{
  auto labelmap = vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode"));
  QVERIFY(Logic::ExportAllSegmentsToLabelmapNode(this->Segmentation, labelmap,
    vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS));
  vtkImageData* image = labelmap->GetImageData();
  QVERIFY(image);
  QCOMPARE(image->GetScalarType(), VTK_UNSIGNED_CHAR);
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(CountValue(image, r + 1), this->RegionVoxels[r]);
  }
  // The effective extent is cropped to the segments but lies where the
  // volume's voxels are.
  vtkNew<vtkMatrix4x4> volumeIjkToRas;
  vtkNew<vtkMatrix4x4> labelIjkToRas;
  this->Volume->GetIJKToRASMatrix(volumeIjkToRas);
  labelmap->GetIJKToRASMatrix(labelIjkToRas);
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      QVERIFY(std::fabs(volumeIjkToRas->GetElement(row, column) - labelIjkToRas->GetElement(row, column)) < 1e-6);
    }
  }
  // A subset in the given order takes labels 1, 2.
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "bright", "dark" }, labelmap));
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[2]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 2), this->RegionVoxels[0]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 3), vtkIdType(0));
}

void vtkTarnelSegmentationsModuleLogicTest::exportOnReferenceVolumeGrid()
{
  auto labelmap = vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode"));
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  vtkImageData* image = labelmap->GetImageData();
  int volumeDims[3];
  int labelDims[3];
  this->Volume->GetImageData()->GetDimensions(volumeDims);
  image->GetDimensions(labelDims);
  for (int axis = 0; axis < 3; ++axis)
  {
    QCOMPARE(labelDims[axis], volumeDims[axis]);
  }
  // Voxel by voxel the label is the region of the intensity.
  vtkDataArray* values = this->Volume->GetImageData()->GetPointData()->GetScalars();
  vtkDataArray* labels = image->GetPointData()->GetScalars();
  QCOMPARE(labels->GetNumberOfTuples(), values->GetNumberOfTuples());
  for (vtkIdType v = 0; v < values->GetNumberOfTuples(); ++v)
  {
    const double value = values->GetComponent(v, 0);
    int expected = 0;
    for (int r = 0; r < 3; ++r)
    {
      expected = value >= Regions[r].Low && value <= Regions[r].High ? r + 1 : expected;
    }
    if (labels->GetComponent(v, 0) != expected)
    {
      QFAIL(qPrintable(QString("voxel %1 has label %2, expected %3").arg(v).arg(labels->GetComponent(v, 0)).arg(expected)));
    }
  }
}

void vtkTarnelSegmentationsModuleLogicTest::exportWithColorTable()
{
  auto colors = vtkKSDLColorTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLColorTableNode", "Atlas"));
  colors->SetNumberOfColors(400);
  colors->SetColor(0, "background", 0, 0, 0, 0);
  colors->SetColor(7, "grey", 0.5, 0.5, 0.5);
  colors->SetColor(300, "bright", 1, 1, 1);
  colors->SetColor(12, "dark", 0.1, 0.1, 0.1);
  auto labelmap = vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode"));
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, nullptr, 3, colors));
  // A label above 255 needs a wider type.
  QCOMPARE(labelmap->GetImageData()->GetScalarType(), VTK_SHORT);
  QCOMPARE(CountValue(labelmap->GetImageData(), 12), this->RegionVoxels[0]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 7), this->RegionVoxels[1]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 300), this->RegionVoxels[2]);
  QVERIFY(labelmap->GetDisplayNode());
  QCOMPARE(QString(labelmap->GetDisplayNode()->GetColorNodeID()), QString(colors->GetID()));

  // A segment the table has no name for is refused and the node kept.
  vtkImageData* before = labelmap->GetImageData();
  colors->SetColor(7, "white matter", 0.5, 0.5, 0.5);
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, nullptr, 3, colors));
  QCOMPARE(labelmap->GetImageData(), before);
}

void vtkTarnelSegmentationsModuleLogicTest::exportRefused()
{
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(nullptr, {}, labelmap));
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, nullptr));
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "grey", "missing" }, labelmap));
  QVERIFY(!labelmap->GetImageData());
  vtkNew<vtkKSDLSegmentationNode> empty;
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(empty, {}, labelmap));
  QTemporaryDir dir;
  QVERIFY(!Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation,
    nullptr, "PLY"));
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void vtkTarnelSegmentationsModuleLogicTest::labelmapFileReloads_data()
{
  QTest::addColumn<QString>("extension");
  QTest::addColumn<bool>("compress");
  QTest::newRow("nrrd") << ".nrrd" << false;
  QTest::newRow("nrrd compressed") << ".nrrd" << true;
  QTest::newRow("nifti compressed") << ".nii.gz" << true;
}

void vtkTarnelSegmentationsModuleLogicTest::labelmapFileReloads()
{
  QFETCH(QString, extension);
  QFETCH(bool, compress);
  QTemporaryDir dir;
  const QString folder = dir.path() + "/out";
  QVERIFY(Logic::ExportSegmentsBinaryLabelmapRepresentationToFiles(folder.toStdString(), this->Segmentation, nullptr,
    extension.toStdString(), compress, this->Volume));
  const QString file = folder + "/Regions" + extension;
  QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

  auto reloaded = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  vtkSmartPointer<vtkKSDLStorageNode> reader;
  if (extension == ".nrrd")
  {
    reader = vtkSmartPointer<vtkKSDLNRRDStorageNode>::New();
  }
  else
  {
    reader = vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode>::New();
  }
  reader->SetFileName(file.toUtf8().constData());
  QVERIFY(reader->ReadData(reloaded));
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(CountValue(reloaded->GetImageData(), r + 1), this->RegionVoxels[r]);
  }
  vtkNew<vtkMatrix4x4> expected;
  vtkNew<vtkMatrix4x4> actual;
  this->Volume->GetIJKToRASMatrix(expected);
  reloaded->GetIJKToRASMatrix(actual);
  for (int element = 0; element < 16; ++element)
  {
    QVERIFY(std::fabs(expected->GetElement(element / 4, element % 4) - actual->GetElement(element / 4, element % 4)) < 1e-4);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceRoundTripKeepsVoxels()
{
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  segmentation->GetConverter()->SetConversionParameter("Smoothing factor", "-1");
  segmentation->GetConverter()->SetConversionParameter("Decimation factor", "0");
  QVERIFY(segmentation->CreateRepresentation(surface));
  // Without smoothing and decimation the surface runs between the voxels;
  // the surface becomes the source; the labelmap made from it again holds
  // about as many voxels as the thresholded region.
  segmentation->SetSourceRepresentationName(surface);
  QVERIFY(segmentation->RemoveRepresentation(labelmapName) || !segmentation->ContainsRepresentation(labelmapName));
  QVERIFY(!segmentation->ContainsRepresentation(labelmapName));
  vtkSegment* bright = segmentation->GetSegment("bright");
  QVERIFY(vtkPolyData::SafeDownCast(bright->GetRepresentation(surface))->GetNumberOfPoints() > 0);

  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "bright" }, labelmap, this->Volume));
  const vtkIdType count = CountValue(labelmap->GetImageData(), 1);
  const double ratio = double(count) / double(this->RegionVoxels[2]);
  QVERIFY2(ratio > 0.95 && ratio < 1.05, qPrintable(QString("voxels %1 of %2").arg(count).arg(this->RegionVoxels[2])));
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceFilesReload_data()
{
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("lps");
  QTest::addColumn<double>("scale");
  QTest::newRow("stl lps") << "STL" << true << 1.0;
  QTest::newRow("obj ras") << "OBJ" << false << 1.0;
  QTest::newRow("stl lps scaled") << "stl" << true << 0.1;
}

void vtkTarnelSegmentationsModuleLogicTest::emptySegmentListExportsNothing()
{
  // An empty list is no segment at all, not every segment.
  QTemporaryDir dir;
  vtkNew<vtkStringArray> none;
  QVERIFY(!Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation, none));
  QVERIFY(!Logic::ExportSegmentsBinaryLabelmapRepresentationToFiles(dir.path().toStdString(), this->Segmentation, none));
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceFilesReload()
{
  QFETCH(QString, format);
  QFETCH(bool, lps);
  QFETCH(double, scale);
  QTemporaryDir dir;
  vtkNew<vtkStringArray> ids;
  ids->InsertNextValue("dark");
  ids->InsertNextValue("bright");
  QVERIFY(Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation, ids,
    format.toStdString(), lps, scale));
  const QString extension = format.toLower();
  QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  QCOMPARE(files, QStringList() << "bright." + extension << "dark." + extension);

  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  vtkPolyData* surface = vtkPolyData::SafeDownCast(
    segmentation->GetSegment("bright")->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QVERIFY(surface);
  auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
  vtkNew<vtkKSDLModelStorageNode> reader;
  reader->SetFileName((dir.path() + "/bright." + extension).toUtf8().constData());
  QVERIFY(reader->ReadData(model));
  QVERIFY(model->GetPolyData());
  QCOMPARE(model->GetPolyData()->GetNumberOfCells(), surface->GetNumberOfCells());
  // The reader brings the file's coordinates back to RAS: the bounds are
  // the surface's, scaled.
  double expected[6];
  double actual[6];
  surface->GetBounds(expected);
  model->GetPolyData()->GetBounds(actual);
  for (int b = 0; b < 6; ++b)
  {
    QVERIFY2(std::fabs(expected[b] * scale - actual[b]) < 1e-3 * std::max(1.0, std::fabs(expected[b])),
      qPrintable(QString("bound %1: %2 vs %3").arg(b).arg(expected[b] * scale).arg(actual[b])));
  }
}

void vtkTarnelSegmentationsModuleLogicTest::mergedSurfaceFile()
{
  QTemporaryDir dir;
  this->Segmentation->SetName("../Regions");
  QVERIFY(Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation,
    nullptr, "STL", true, 1.0, true));
  // The node name cannot lead the file out of the folder.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList() << "_Regions.stl");
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  vtkIdType cells = 0;
  for (const Region& region : Regions)
  {
    cells += vtkPolyData::SafeDownCast(segmentation->GetSegment(region.Name)->GetRepresentation(
      vtkSegmentationConverter::GetClosedSurfaceRepresentationName()))->GetNumberOfCells();
  }
  auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
  vtkNew<vtkKSDLModelStorageNode> reader;
  reader->SetFileName((dir.path() + "/_Regions.stl").toUtf8().constData());
  QVERIFY(reader->ReadData(model));
  QCOMPARE(model->GetPolyData()->GetNumberOfCells(), cells);
}

void vtkTarnelSegmentationsModuleLogicTest::exportToModels()
{
  std::vector<vtkKSDLModelNode*> models;
  QVERIFY(Logic::ExportSegmentsToModels(this->Segmentation, { "grey", "bright" }, &models));
  QCOMPARE(int(models.size()), 2);
  QCOMPARE(QString(models[0]->GetName()), QString("grey"));
  QCOMPARE(QString(models[1]->GetName()), QString("bright"));
  QVERIFY(models[0]->GetScene() == this->Scene);
  vtkPolyData* surface = vtkPolyData::SafeDownCast(this->Segmentation->GetSegmentation()->GetSegment("grey")
    ->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QCOMPARE(models[0]->GetPolyData()->GetNumberOfPoints(), surface->GetNumberOfPoints());
  // The model owns a copy: editing the segment leaves it alone.
  QVERIFY(models[0]->GetPolyData() != surface);
  double color[3];
  models[0]->GetDisplayNode()->GetColor(color);
  QCOMPARE(color[1], Regions[1].Color[1]);
  QVERIFY(!Logic::ExportSegmentsToModels(this->Segmentation, { "nothing" }, nullptr));
}

void vtkTarnelSegmentationsModuleLogicTest::clearSegment()
{
  QVERIFY(Logic::ClearSegment(this->Segmentation, "grey"));
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[0]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 2), vtkIdType(0));
  QCOMPARE(CountValue(labelmap->GetImageData(), 3), this->RegionVoxels[2]);
  QVERIFY(!Logic::ClearSegment(this->Segmentation, "missing"));
}

void vtkTarnelSegmentationsModuleLogicTest::extentOutsideReference()
{
  QVERIFY(!Logic::IsEffectiveExentOutsideReferenceVolume(this->Volume, this->Segmentation));
  // A reference volume made of the first slices only leaves segments out.
  auto small = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  vtkNew<vtkImageData> image;
  image->SetExtent(0, 9, 0, 9, 0, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  small->SetAndObserveImageData(image);
  vtkNew<vtkMatrix4x4> ijkToRas;
  this->Volume->GetIJKToRASMatrix(ijkToRas);
  small->SetIJKToRASMatrix(ijkToRas);
  QVERIFY(Logic::IsEffectiveExentOutsideReferenceVolume(small, this->Segmentation));
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::geometryFromVolume_data()
{
  QTest::addColumn<double>("oversampling");
  QTest::addColumn<bool>("isotropic");
  QTest::newRow("as is") << 1.0 << false;
  QTest::newRow("twice finer") << 2.0 << false;
  QTest::newRow("half") << 0.5 << false;
  QTest::newRow("isotropic") << 1.0 << true;
}

void vtkTarnelSegmentationsModuleLogicTest::geometryFromVolume()
{
  QFETCH(double, oversampling);
  QFETCH(bool, isotropic);
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(this->Volume);
  logic->SetOversamplingFactor(oversampling);
  logic->SetIsotropicSpacing(isotropic);
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString());
  vtkOrientedImageData* output = logic->GetOutputGeometryImageData();
  auto volume = vtkSmartPointer<vtkOrientedImageData>::New();
  QVERIFY(Logic::GetVolumeGeometry(this->Volume, volume));
  double spacing[3];
  double outSpacing[3];
  volume->GetSpacing(spacing);
  output->GetSpacing(outSpacing);
  const double smallest = std::min({ spacing[0], spacing[1], spacing[2] }) / oversampling;
  for (int axis = 0; axis < 3; ++axis)
  {
    const double expected = isotropic ? smallest : spacing[axis] / oversampling;
    QVERIFY(std::fabs(outSpacing[axis] - expected) < 1e-9);
  }
  // The grid covers the volume's region.
  double volumeBounds[6];
  double outputBounds[6];
  volume->GetWorldVoxelRegionBounds(volumeBounds);
  output->GetWorldVoxelRegionBounds(outputBounds);
  for (int b = 0; b < 6; ++b)
  {
    QVERIFY2(std::fabs(volumeBounds[b] - outputBounds[b]) < 0.5 * std::max({ spacing[0], spacing[1], spacing[2] }),
      qPrintable(QString("bound %1: %2 vs %3").arg(b).arg(volumeBounds[b]).arg(outputBounds[b])));
  }
  QVERIFY(!output->GetPointData()->GetScalars());
}

void vtkTarnelSegmentationsModuleLogicTest::geometryFromModelBounds()
{
  std::vector<vtkKSDLModelNode*> models;
  QVERIFY(Logic::ExportSegmentsToModels(this->Segmentation, { "bright" }, &models));
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(models[0]);
  logic->SetUserSpacing(2.0, 2.5, 3.0);
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString());
  vtkOrientedImageData* output = logic->GetOutputGeometryImageData();
  double spacing[3];
  output->GetSpacing(spacing);
  QCOMPARE(spacing[1], 2.5);
  double modelBounds[6];
  double gridBounds[6];
  models[0]->GetRASBounds(modelBounds);
  output->GetWorldVoxelRegionBounds(gridBounds);
  for (int axis = 0; axis < 3; ++axis)
  {
    QVERIFY(std::fabs(gridBounds[2 * axis] - modelBounds[2 * axis]) < 1e-6);
    QVERIFY(gridBounds[2 * axis + 1] >= modelBounds[2 * axis + 1] - 1e-6);
    QVERIFY(gridBounds[2 * axis + 1] < modelBounds[2 * axis + 1] + spacing[axis]);
  }
  logic->SetUserSpacing(0.0, 1.0, 1.0);
  QVERIFY(!logic->CalculateOutputGeometry().empty());
}

void vtkTarnelSegmentationsModuleLogicTest::geometryAppliedResamples()
{
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(this->Volume);
  logic->SetOversamplingFactor(2.0);
  QVERIFY(logic->CalculateOutputGeometry().empty());
  logic->SetReferenceImageGeometryInSegmentationNode();
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  QCOMPARE(QString::fromStdString(segmentation->GetConverter()->GetConversionParameter(
             vtkSegmentationConverter::GetReferenceImageGeometryParameterName())),
    QString::fromStdString(vtkSegmentationConverter::SerializeImageGeometry(logic->GetOutputGeometryImageData())));
  QCOMPARE(QString(this->Segmentation->GetNodeReferenceID("referenceImageGeometryRef")), QString(this->Volume->GetID()));
  QVERIFY(logic->ResampleLabelmapsInSegmentationNode());
  // Each voxel became eight.
  vtkOrientedImageData* grey = vtkOrientedImageData::SafeDownCast(
    segmentation->GetSegment("grey")->GetRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(grey, logic->GetOutputGeometryImageData()));
  QCOMPARE(CountValue(grey, 1), 8 * this->RegionVoxels[1]);
  // Exported on the volume grid again, the regions are as before.
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(CountValue(labelmap->GetImageData(), r + 1), this->RegionVoxels[r]);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::geometryPadding()
{
  // A source covering only the first slices cuts the segments...
  auto small = vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "slab"));
  vtkNew<vtkImageData> image;
  image->SetExtent(0, 9, 0, 9, 0, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  small->SetAndObserveImageData(image);
  vtkNew<vtkMatrix4x4> ijkToRas;
  this->Volume->GetIJKToRASMatrix(ijkToRas);
  small->SetIJKToRASMatrix(ijkToRas);
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(small);
  QVERIFY(logic->CalculateOutputGeometry().empty());
  auto merged = vtkSmartPointer<vtkOrientedImageData>::New();
  QVERIFY(Logic::GenerateMergedLabelmap(this->Segmentation, {}, merged));
  QVERIFY(Logic::IsSegmentationExentOutsideReferenceGeometry(logic->GetOutputGeometryImageData(), merged));
  // ...padding grows the grid to hold them all.
  logic->SetPadSegmentation(true);
  QVERIFY(logic->CalculateOutputGeometry().empty());
  QVERIFY(!Logic::IsSegmentationExentOutsideReferenceGeometry(logic->GetOutputGeometryImageData(), merged));
  logic->SetReferenceImageGeometryInSegmentationNode();
  QVERIFY(logic->ResampleLabelmapsInSegmentationNode());
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(CountValue(labelmap->GetImageData(), r + 1), this->RegionVoxels[r]);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::geometryRefused()
{
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString("No input segmentation specified"));
  logic->SetInputSegmentationNode(this->Segmentation);
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString("No source geometry node specified"));
  logic->SetSourceGeometryNode(this->Volume);
  logic->SetOversamplingFactor(0.0);
  QVERIFY(!logic->CalculateOutputGeometry().empty());
  QVERIFY(!logic->IsSourceSegmentationWithBinaryLabelmapMaster());
  logic->SetSourceGeometryNode(this->Segmentation);
  QVERIFY(logic->IsSourceSegmentationWithBinaryLabelmapMaster());
  // Nothing computed: nothing to resample onto, the labelmaps are kept.
  logic->ResetGeometryImageData();
  QVERIFY(!logic->ResampleLabelmapsInSegmentationNode());
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "dark" }, labelmap, this->Volume));
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[0]);
}

QTEST_GUILESS_MAIN(vtkTarnelSegmentationsModuleLogicTest)
#include "vtkTarnelSegmentationsModuleLogicTest.moc"

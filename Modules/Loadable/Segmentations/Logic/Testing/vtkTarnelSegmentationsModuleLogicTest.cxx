// Tests of the Segmentations module logic: segment status, and a segmentation
// made by thresholding a real T1 brain image into three regions (an atlas-like
// label volume) exported to label map volumes, models and files, each read
// back and compared voxel by voxel or point by point; label maps (the exported
// ones and a real k-means classification) and models imported as segments.
#include "vtkTarnelSegmentationGeometryLogic.h"
#include "vtkTarnelSegmentationsModuleLogic.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLNRRDStorageNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSegmentationStorageNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyCategory.h>
#include <vtkTarnelTerminologyEntry.h>
#include <vtkTarnelTerminologyType.h>

#include <vtkCellArray.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <QDir>
#include <QPair>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace
{
using Logic = vtkTarnelSegmentationsModuleLogic;

// Intensity ranges of the three regions (background 0 stays outside).
struct Region
{
  // The name doubles as the segment ID in init() and as the colour table entry in the export
  // tests, so renaming a region means changing the IDs and table names written out in the tests
  // too.
  const char* Name;
  // Both ends belong to the range. The ranges 1-60, 61-120 and 121-255 meet without overlapping,
  // so a whole 8-bit intensity above 0 falls in exactly one region: 60 is dark, 61 is grey.
  int Low;
  int High;
  // Red, green and blue from 0 to 1, the scale on which segment, colour table and model colours
  // are compared with it.
  double Color[3];
};
// The order matters: region r is the segment added as number r, its count is RegionVoxels[r], and
// a plain export of all segments gives it label r + 1. Reordering the rows shifts the expected
// labels in many tests.
const Region Regions[] = {
  { "dark", 1, 60, { 0.2, 0.2, 0.8 } },
  { "grey", 61, 120, { 0.5, 0.8, 0.2 } },
  { "bright", 121, 255, { 0.9, 0.3, 0.1 } },
};

// Builds the path of an input image from the folder named in the environment, so the tests need
// that variable set before they start.
QString DataFile(const char* name)
{
  // An unset variable reads as an empty string, which turns the path into "/" plus the file name;
  // the read check in init() then stops the test.
  return qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/" + name;
}

// Counts the points whose first component equals the value exactly. A null image or one without
// scalars counts as 0, so a caller expecting a count above zero also checks that there is an image
// with voxels.
vtkIdType CountValue(vtkImageData* image, double value)
{
  vtkDataArray* scalars = image && image->GetPointData() ? image->GetPointData()->GetScalars() : nullptr;
  vtkIdType count = 0;
  // The array is tested in the loop condition, so a missing array means no pass through the loop
  // instead of a null access.
  for (vtkIdType v = 0; scalars && v < scalars->GetNumberOfTuples(); ++v)
  {
    // Exact comparison is fine here because the labels are small whole numbers, which a double
    // holds without rounding whatever the scalar type of the image.
    count += scalars->GetComponent(v, 0) == value ? 1 : 0;
  }
  return count;
}
} // namespace

// Qt Test calls the private slots by itself: init() before each test function and each of its data
// rows, cleanup() afterwards. A slot named like a test with "_data" added supplies that test's
// rows, so the two must be renamed together. Because the fixture is built anew each time, a test
// may change the segmentation, the volume or the scene without affecting the next one.
class vtkTarnelSegmentationsModuleLogicTest : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Owned by the scene, not by this class: the pointer is valid only while Scene holds the node.
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  // Also owned by the scene. Its three segments have the IDs "dark", "grey" and "bright", in that
  // order.
  vtkKSDLSegmentationNode* Segmentation = nullptr;
  // Counted from the intensities while init() fills the labelmaps, without using the module logic
  // for the counting, so it can serve as the expected value for exports, imports and resampling.
  vtkIdType RegionVoxels[3] = { 0, 0, 0 };

private slots:
  // A check that fails in here keeps the test function from running, so the tests can use Volume
  // and Segmentation without testing them for null.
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
  void segmentationFileKeepsRepresentations_data();
  void segmentationFileKeepsRepresentations();
  void labelImageSegmentsGetDistinctColours();
  void segmentationSaveOnFullDiskGivesReason();
  void surfaceFilesReload_data();
  void surfaceFilesReload();
  void emptySegmentListExportsNothing();
  void surfaceFileNamesCollide_data();
  void surfaceFileNamesCollide();
  void mergedSurfaceFile();
  void exportToModels();
  void clearSegment();
  void extentOutsideReference();

  void importExportedLabelmap_data();
  void importExportedLabelmap();
  void importRealLabelmap();
  void importResamplesOntoSegmentationGrid();
  void importKeepsOrderAndSharesOneLayer();
  void importReportsProgress();
  void importRefused_data();
  void importRefused();
  void importWithTerminology();
  void importModel();
  void importModelIntoLabelmapSegmentation();
  void importLabelmapIntoSurfaceSegmentation();
  void importModelsFromFolder();
  void importModelsRefused();
  void exportModelsIntoFolder();
  void exportModelsProgressAndCancel_data();
  void exportModelsProgressAndCancel();
  void exportVisibleSegments();
  void exportReferenceExtentMode();
  void segmentationNodeLookups();
  void collapseLayers();
  void exportOnEmptyReferenceRefused();
  void extentOutsideTransformedReference_data();
  void extentOutsideTransformedReference();
  void geometryHostileInput_data();
  void geometryHostileInput();

  void geometryFromVolume_data();
  void geometryFromVolume();
  void geometryFromTransformedVolume_data();
  void geometryFromTransformedVolume();
  void geometryFromModelBounds();
  void geometryAppliedResamples();
  void geometryPadding();
  void geometryRefused();
};

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::init()
{
  // A new scene for each run means node counts, node names and references start from the same
  // state in every test.
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Volume = vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(DataFile("KmeansTest_T1UCharRaw.nii.gz").toUtf8().constData());
  // The image is the input of the whole fixture, so a failed read ends init() here, before the
  // image is used.
  QVERIFY2(reader->ReadData(this->Volume), "the T1 fixture image reads");
  vtkImageData* image = this->Volume->GetImageData();
  // Guards against an image so small that comparing voxel counts would show little.
  QVERIFY(image && image->GetNumberOfPoints() > 1000);

  // The node name reaches the file system: the labelmap export is expected to write "Regions" plus
  // the extension, and mergedSurfaceFile() changes this name to see how it is made into a file
  // name.
  this->Segmentation =
    vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Regions"));
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  // The segments below carry binary labelmaps, so that representation is named as the source
  // before they are added. Tests that need surfaces create them or change the source themselves.
  segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());

  // One labelmap per region on the volume's own grid.
  vtkDataArray* values = image->GetPointData()->GetScalars();
  // A labelmap object is made for each region, which puts every segment on its own layer;
  // collapseLayers() starts from these three layers.
  for (int r = 0; r < 3; ++r)
  {
    auto labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
    // Takes over the grid of the volume, so that voxel v of the labelmap is the same place as
    // voxel v of the image. The voxels themselves are allocated in the next step.
    QVERIFY(Logic::GetVolumeGeometry(this->Volume, labelmap));
    labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // The pointer type has to agree with the VTK_UNSIGNED_CHAR of the allocation; another scalar
    // type would make the writes below land in the wrong bytes.
    unsigned char* out = static_cast<unsigned char*>(labelmap->GetScalarPointer());
    this->RegionVoxels[r] = 0;
    for (vtkIdType v = 0; v < values->GetNumberOfTuples(); ++v)
    {
      const double value = values->GetComponent(v, 0);
      const bool inside = value >= Regions[r].Low && value <= Regions[r].High;
      // Zeros are written as well as ones, since AllocateScalars leaves the new memory with
      // undefined content and stray values would count as voxels.
      out[v] = inside ? 1 : 0;
      this->RegionVoxels[r] += inside ? 1 : 0;
    }
    // A region with hardly any voxels would let the later comparisons pass almost by themselves,
    // so the image must give each region more than 100.
    QVERIFY(this->RegionVoxels[r] > 100);
    vtkNew<vtkSegment> segment;
    segment->SetName(Regions[r].Name);
    segment->SetColor(Regions[r].Color[0], Regions[r].Color[1], Regions[r].Color[2]);
    segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), labelmap);
    // The second argument is the segment's ID. Using the region name for it lets the tests look
    // segments up with GetSegment("grey") even after the segment has been renamed.
    QVERIFY(segmentation->AddSegment(segment, Regions[r].Name));
  }
  QCOMPARE(segmentation->GetNumberOfSegments(), 3);
}

void vtkTarnelSegmentationsModuleLogicTest::cleanup()
{
  // Releasing the scene lets go of the nodes the two raw pointers refer to, so these are cleared
  // with it and no stale address is left for the next run.
  this->Scene = nullptr;
  this->Volume = nullptr;
  this->Segmentation = nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::statusStrings_data()
{
  // The rows hold the number, the text stored in the tag and the text shown to people.
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("machine");
  QTest::addColumn<QString>("human");
  QTest::newRow("not started") << 0 << "notstarted"
                               << "Not started";
  QTest::newRow("in progress") << 1 << "inprogress"
                               << "In progress";
  QTest::newRow("completed") << 2 << "completed"
                             << "Completed";
  QTest::newRow("flagged") << 3 << "flagged"
                           << "Flagged";
  // 7 and -1 lie on either side of the known range 0 to 3; both must give empty texts instead of
  // the text of some neighbouring status.
  QTest::newRow("unknown") << 7 << ""
                           << "";
  QTest::newRow("negative") << -1 << ""
                            << "";
}

void vtkTarnelSegmentationsModuleLogicTest::statusStrings()
{
  QFETCH(int, status);
  QFETCH(QString, machine);
  QFETCH(QString, human);
  QCOMPARE(QString(Logic::GetSegmentStatusAsMachineReadableString(status)), machine);
  QCOMPARE(QString(Logic::GetSegmentStatusAsHumanReadableString(status)), human);
  // Closes the circle for known values: 3 gives "flagged" and "flagged" gives 3. For an unknown
  // status the text is empty, and an empty text must read as -1; so 7 comes back as -1, not as 7.
  QCOMPARE(Logic::GetSegmentStatusFromMachineReadableString(machine.toStdString()), machine.isEmpty() ? -1 : status);
}

void vtkTarnelSegmentationsModuleLogicTest::statusTag()
{
  vtkSegment* segment = this->Segmentation->GetSegmentation()->GetSegment("grey");
  // init() sets no status tag, so this reads a segment without one: a missing tag counts as not
  // started.
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::NotStarted));
  Logic::SetSegmentStatus(segment, Logic::Flagged);
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::Flagged));
  std::string tag;
  // Looks at the stored tag itself and not through GetSegmentStatus(), so an error made alike in
  // writing and reading would still show.
  QVERIFY(segment->GetTag(Logic::GetStatusTagName(), tag));
  QCOMPARE(QString::fromStdString(tag), QString("flagged"));
  // An unknown value is refused and the status kept.
  Logic::SetSegmentStatus(segment, 9);
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::Flagged));
  // A damaged tag reads as not started.
  segment->SetTag(Logic::GetStatusTagName(), "sideways");
  QCOMPARE(Logic::GetSegmentStatus(segment), int(Logic::NotStarted));
  // Without a segment the answer is -1, which callers can tell apart from the "not started" of a
  // segment that has no usable tag.
  QCOMPARE(Logic::GetSegmentStatus(nullptr), -1);
}

// Pairs of a name and the file name it must become. Taken together the rows fix which characters
// are replaced, what is cut off at the ends, and what happens when nothing usable is left.
void vtkTarnelSegmentationsModuleLogicTest::safeFileNames_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("safe");
  QTest::newRow("plain") << "Liver"
                         << "Liver";
  QTest::newRow("separators") << "left/right\\x"
                              << "left_right_x";
  // The separators become underscores, giving ".._.._etc_passwd", and the leading dots go, which
  // leaves "_.._etc_passwd". Dots further in may stay, as without a separator they no longer name
  // a parent folder.
  QTest::newRow("parent folder") << "../../etc/passwd"
                                 << "_.._etc_passwd";
  // Nothing is left once the dots are gone, and an empty file name cannot be used, so a single
  // underscore stands in, as it does for the empty name below.
  QTest::newRow("only dots") << ".."
                             << "_";
  QTest::newRow("empty") << ""
                         << "_";
  // "con" is a device name on Windows in any letter case, hence the lower-case spelling here. An
  // added underscore makes it an ordinary name.
  QTest::newRow("device") << "con"
                          << "con_";
  // Windows also treats a device name followed by an extension as the device, so the underscore
  // has to go before the dot: "NUL_.txt", not "NUL.txt_".
  QTest::newRow("device with extension") << "NUL.txt"
                                         << "NUL_.txt";
  // Windows drops dots and spaces at the end of a name, so they are removed beforehand. The whole
  // mixed run ". ." has to go, not only its last character.
  QTest::newRow("trailing dots and spaces") << "Liver. ."
                                            << "Liver";
  // The literal is split because a hexadecimal escape takes in all hexadecimal digits that follow:
  // written in one piece, "\x7fb" would be read as one escape and the letter b would be lost.
  QTest::newRow("delete character") << "a\x7f"
                                       "b"
                                    << "a_b";
  // Each reserved character gives one underscore and runs are not merged: the question mark and
  // the quote after c become two underscores, and so do the final angle bracket and the bar.
  QTest::newRow("reserved characters") << "a:b*c?\"d\"<e>|"
                                       << "a_b_c__d__e__";
  // The text goes through fromUtf8 because it holds a letter outside ASCII; such letters must come
  // out unchanged.
  QTest::newRow("unicode kept") << QString::fromUtf8("Hippocampe gauche é") << QString::fromUtf8("Hippocampe gauche é");
}

void vtkTarnelSegmentationsModuleLogicTest::safeFileNames()
{
  QFETCH(QString, name);
  QFETCH(QString, safe);
  const QString result = QString::fromStdString(Logic::SafeFileName(name.toStdString()));
  QCOMPARE(result, safe);
  // Stated apart from the expected text, so that a new row whose expected name contained a
  // separator would fail too.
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
  // Labels 1 to 3 fit in one byte, so the narrow type is expected; exportWithColorTable() covers a
  // label that needs a wider one.
  QCOMPARE(image->GetScalarType(), VTK_UNSIGNED_CHAR);
  for (int r = 0; r < 3; ++r)
  {
    // With no labels prescribed, the segments are numbered from 1 in their order in the
    // segmentation, so region r is found under r + 1.
    QCOMPARE(CountValue(image, r + 1), this->RegionVoxels[r]);
  }
  // The effective extent is cropped to the segments but lies where the
  // volume's voxels are.
  vtkNew<vtkMatrix4x4> volumeIjkToRas;
  vtkNew<vtkMatrix4x4> labelIjkToRas;
  this->Volume->GetIJKToRASMatrix(volumeIjkToRas);
  labelmap->GetIJKToRASMatrix(labelIjkToRas);
  // Only the 3 x 3 part with the axes and spacings is compared. The fourth column is left out
  // because cropping to the segments may move the first voxel, and with it the origin.
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      QVERIFY(std::fabs(volumeIjkToRas->GetElement(row, column) - labelIjkToRas->GetElement(row, column)) < 1e-6);
    }
  }
  // The label map comes with a colour table of its own whose entries carry
  // the segments' names and colours.
  auto checkTable = [&](const QStringList& names, const QList<int>& regions) {
    // QVERIFY and QCOMPARE return from the function they stand in, which here is the lambda. The
    // failure is still recorded for the test, but the test goes on after the call.
    QVERIFY(labelmap->GetDisplayNode());
    auto table = vtkKSDLColorTableNode::SafeDownCast(labelmap->GetDisplayNode()->GetColorNode());
    QVERIFY(table);
    QCOMPARE(table->GetScene(), this->Scene.GetPointer());
    // "_ColorTable" has 11 characters, so only the label map's name plus that suffix is compared.
    // Anything after it, such as a number that makes a second table's name unique, is accepted.
    QCOMPARE(QString(table->GetName()).left(QString(labelmap->GetName()).size() + 11),
      QString(labelmap->GetName()) + "_ColorTable");
    // One entry more than there are segments, because entry 0 is the background. Its alpha must be
    // 0 so that unlabelled voxels stay transparent, while the segments' entries are opaque.
    QCOMPARE(table->GetNumberOfColors(), names.size() + 1);
    double color[4];
    QVERIFY(table->GetColor(0, color));
    QCOMPARE(color[3], 0.0);
    for (int label = 1; label <= names.size(); ++label)
    {
      QCOMPARE(QString(table->GetColorName(label)), names[label - 1]);
      QVERIFY(table->GetColor(label, color));
      for (int c = 0; c < 3; ++c)
      {
        // The second list translates a label into a region: with { 2, 0 }, label 1 is compared
        // with Regions[2], bright, and label 2 with Regions[0], dark.
        QVERIFY(std::fabs(color[c] - Regions[regions[label - 1]].Color[c]) < 1e-6);
      }
      QCOMPARE(color[3], 1.0);
    }
  };
  checkTable({ "dark", "grey", "bright" }, { 0, 1, 2 });
  // Kept to show after the second export that this table was neither reused nor changed. The scene
  // holds the table, so the pointer stays usable when the label map switches to another one.
  vtkKSDLNode* first = labelmap->GetDisplayNode()->GetColorNode();

  // A subset in the given order takes labels 1, 2.
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "bright", "dark" }, labelmap));
  // Labels follow the order of the list and not that of the segmentation: bright comes first in
  // the list and gets label 1, although it is the third segment.
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[2]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 2), this->RegionVoxels[0]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 3), vtkIdType(0));
  checkTable({ "bright", "dark" }, { 2, 0 });
  // The first table is left as it was, for whatever else uses it.
  QVERIFY(labelmap->GetDisplayNode()->GetColorNode() != first);
  // Background and three segments make four entries; the second export, with two segments, would
  // have left three if it had rewritten this table.
  QCOMPARE(vtkKSDLColorTableNode::SafeDownCast(first)->GetNumberOfColors(), 4);
}

void vtkTarnelSegmentationsModuleLogicTest::exportOnReferenceVolumeGrid()
{
  auto labelmap = vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode"));
  // For this list of IDs, empty means all segments. The vtkStringArray of the file exports is
  // different: there an empty array means none and a null pointer means all.
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  vtkImageData* image = labelmap->GetImageData();
  int volumeDims[3];
  int labelDims[3];
  this->Volume->GetImageData()->GetDimensions(volumeDims);
  image->GetDimensions(labelDims);
  for (int axis = 0; axis < 3; ++axis)
  {
    // Equal dimensions are what make the loop below meaningful: only then does tuple v mean the
    // same voxel in both arrays.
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
      // The ranges do not overlap, so at most one region matches and the order of the loop does
      // not influence the result. Intensity 61 gives label 2, and 0 matches none and keeps label
      // 0.
      expected = value >= Regions[r].Low && value <= Regions[r].High ? r + 1 : expected;
    }
    // Tested with a plain condition so the message is built only for a mismatch; QFAIL then ends
    // the test at the first wrong voxel and names it.
    if (labels->GetComponent(v, 0) != expected)
    {
      QFAIL(
        qPrintable(QString("voxel %1 has label %2, expected %3").arg(v).arg(labels->GetComponent(v, 0)).arg(expected)));
    }
  }
}

void vtkTarnelSegmentationsModuleLogicTest::exportWithColorTable()
{
  auto colors = vtkKSDLColorTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLColorTableNode", "Atlas"));
  // The size has to be set first, and it must reach beyond 300, the highest entry given a name
  // below.
  colors->SetNumberOfColors(400);
  colors->SetColor(0, "background", 0, 0, 0, 0);
  // The match goes by name: the index of the entry called "grey" becomes the label of the segment
  // "grey". The indices are neither consecutive nor in segment order, so numbering segments from 1
  // would be noticed.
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
  // When a table is passed in, the label map must show that very table, not one generated for it.
  QCOMPARE(QString(labelmap->GetDisplayNode()->GetColorNodeID()), QString(colors->GetID()));

  // A segment the table has no name for is refused and the node kept.
  vtkImageData* before = labelmap->GetImageData();
  // Renames entry 7, so "grey" has no entry left while the other two segments still have theirs.
  // One unmatched segment must be enough to refuse the whole export.
  colors->SetColor(7, "white matter", 0.5, 0.5, 0.5);
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, nullptr, 3, colors));
  // Comparing the pointers shows that the earlier image was not replaced by a partial result.
  QCOMPARE(labelmap->GetImageData(), before);
}

void vtkTarnelSegmentationsModuleLogicTest::exportRefused()
{
  // A new node outside the scene, without an image. It stays without one only if the refused calls
  // below leave it alone.
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(nullptr, {}, labelmap));
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, nullptr));
  // "grey" exists and could be exported, but the unknown ID next to it must stop the export as a
  // whole rather than being skipped.
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "grey", "missing" }, labelmap));
  QVERIFY(!labelmap->GetImageData());
  vtkNew<vtkKSDLSegmentationNode> empty;
  // Here the empty list means all segments of a segmentation that has none, so there is nothing to
  // write.
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(empty, {}, labelmap));
  QTemporaryDir dir;
  // "PLY" is not an accepted format. The null ID list means all segments, so the format alone is
  // the reason for refusal, and no file may be written before it is noticed.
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
  // The test does not create this folder, so the export has to do so before it can write the file.
  const QString folder = dir.path() + "/out";
  QVERIFY(Logic::ExportSegmentsBinaryLabelmapRepresentationToFiles(folder.toStdString(), this->Segmentation, nullptr,
    extension.toStdString(), compress, this->Volume));
  // The file takes its name from the segmentation node, set to "Regions" in init(), followed by
  // the extension passed in.
  const QString file = folder + "/Regions" + extension;
  QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));

  auto reloaded = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  vtkSmartPointer<vtkKSDLStorageNode> reader;
  // NRRD files have a storage node of their own; the NIfTI file is read with the general volume
  // reader that init() also uses.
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
  // All 16 elements can be compared, origin included, because the volume was passed as the
  // reference grid. The index splits into row and column: element 7 is row 1, column 3. The
  // tolerance is wider than for nodes in memory, since NIfTI headers commonly hold the geometry as
  // 32-bit floats.
  for (int element = 0; element < 16; ++element)
  {
    QVERIFY(
      std::fabs(expected->GetElement(element / 4, element % 4) - actual->GetElement(element / 4, element % 4)) < 1e-4);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceRoundTripKeepsVoxels()
{
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  // The parameters are read while a representation is being made, so they have to be set before
  // CreateRepresentation() is called.
  segmentation->GetConverter()->SetConversionParameter("Smoothing factor", "-1");
  segmentation->GetConverter()->SetConversionParameter("Decimation factor", "0");
  QVERIFY(segmentation->CreateRepresentation(surface));
  // Without smoothing and decimation the surface runs between the voxels;
  // the surface becomes the source; the labelmap made from it again holds
  // about as many voxels as the thresholded region.
  segmentation->SetSourceRepresentationName(surface);
  // Either the call removes the labelmap, or it is already gone since the source was changed; both
  // are accepted. What counts is the next check, as a remaining labelmap could be exported without
  // using the surface at all.
  QVERIFY(segmentation->RemoveRepresentation(labelmapName) || !segmentation->ContainsRepresentation(labelmapName));
  QVERIFY(!segmentation->ContainsRepresentation(labelmapName));
  vtkSegment* bright = segmentation->GetSegment("bright");
  // An empty surface would fail further down with a puzzling voxel ratio; this check points to the
  // conversion instead.
  QVERIFY(vtkPolyData::SafeDownCast(bright->GetRepresentation(surface))->GetNumberOfPoints() > 0);

  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  // No labelmap is left, so the export must turn the surface into voxels. The volume is passed as
  // reference so the result has voxels of the same size as those counted in init().
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "bright" }, labelmap, this->Volume));
  const vtkIdType count = CountValue(labelmap->GetImageData(), 1);
  const double ratio = double(count) / double(this->RegionVoxels[2]);
  // A boundary that runs between voxels can win or lose some of them on the way back, so 5 percent
  // either way is allowed: for 1000 voxels, a count from 951 to 1049 passes.
  QVERIFY2(ratio > 0.95 && ratio < 1.05, qPrintable(QString("voxels %1 of %2").arg(count).arg(this->RegionVoxels[2])));
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::segmentationFileKeepsRepresentations_data()
{
  QTest::addColumn<QString>("extension");
  QTest::addColumn<bool>("surface");
  QTest::newRow("labelmap, .seg.nrrd") << ".seg.nrrd" << false;
  QTest::newRow("labelmap and surface, .seg.nrrd") << ".seg.nrrd" << true;
  // For this extension the test also makes the surface the source, so the labelmap becomes the
  // derived representation, the opposite of the rows above.
  QTest::newRow("surface and labelmap, .seg.vtm") << ".seg.vtm" << true;
}

void vtkTarnelSegmentationsModuleLogicTest::segmentationFileKeepsRepresentations()
{
  // Saved and loaded again, a segmentation holds the representations it
  // held (the file lists them; those not stored are made again).
  QFETCH(QString, extension);
  QFETCH(bool, surface);
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  const std::string surfaceName = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (surface)
  {
    QVERIFY(segmentation->CreateRepresentation(surfaceName));
  }
  if (extension == ".seg.vtm")
  {
    // Must come before writing, so that the segmentation is saved with the surface as its source.
    // The surface has been created above, since each row with this extension sets the surface
    // flag.
    segmentation->SetSourceRepresentationName(surfaceName);
  }
  QTemporaryDir dir;
  const QString file = dir.path() + "/regions" + extension;
  vtkNew<vtkKSDLSegmentationStorageNode> storage;
  storage->SetFileName(file.toUtf8().constData());
  QVERIFY(storage->WriteData(this->Segmentation));

  vtkNew<Logic> logic;
  // The loaded segmentation becomes a node of a scene, so the logic needs one before it loads.
  logic->SetKSDLScene(this->Scene);
  vtkKSDLSegmentationNode* loaded = logic->LoadSegmentationFromFile(file.toUtf8().constData(), false, "reloaded");
  QVERIFY(loaded);
  vtkSegmentation* reloaded = loaded->GetSegmentation();
  QCOMPARE(reloaded->GetNumberOfSegments(), 3);
  QVERIFY(reloaded->ContainsRepresentation(labelmapName));
  // Compared with the flag in both directions: a surface that was saved must be back, and a
  // segmentation saved without one must not gain one.
  QCOMPARE(reloaded->ContainsRepresentation(surfaceName), surface);
  if (surface)
  {
    vtkPolyData* bright = vtkPolyData::SafeDownCast(reloaded->GetSegment("bright")->GetRepresentation(surfaceName));
    QVERIFY(bright && bright->GetNumberOfPoints() > 0);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::labelImageSegmentsGetDistinctColours()
{
  // A plain label image of 116 labels (an atlas without its colours) loads
  // with a colour of its own for every label; with a colour table, with the
  // table's colours.
  const int labels = 116;
  auto atlas = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  vtkNew<vtkImageData> image;
  // One more than the number of labels along the first axis, so that the index itself, 0 to 116,
  // can be the voxel value. With 3 rows and 2 slices every label has 6 voxels.
  image->SetDimensions(labels + 1, 3, 2);
  image->AllocateScalars(VTK_SHORT, 1);
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i <= labels; ++i)
        image->SetScalarComponentFromDouble(i, j, k, 0, i);
  atlas->SetAndObserveImageData(image);
  QTemporaryDir dir;
  const QString file = dir.path() + "/atlas.nrrd";
  vtkNew<vtkKSDLNRRDStorageNode> writer;
  writer->SetFileName(file.toUtf8().constData());
  // The node has no display node and no colour table here, so loading the file cannot draw on
  // colours from it.
  QVERIFY(writer->WriteData(atlas));

  vtkNew<Logic> logic;
  logic->SetKSDLScene(this->Scene);
  vtkKSDLSegmentationNode* plain = logic->LoadSegmentationFromFile(file.toUtf8().constData(), false, "plain");
  QVERIFY(plain);
  vtkSegmentation* segmentation = plain->GetSegmentation();
  // Value 0 along the first column is background and gives no segment, so 117 different values
  // give 116 segments.
  QCOMPARE(segmentation->GetNumberOfSegments(), labels);
  QStringList colours;
  for (int n = 0; n < labels; ++n)
  {
    const double* c = segmentation->GetNthSegment(n)->GetColor();
    // Told apart on a screen: 8 bits a channel.
    const QString colour =
      QString("%1 %2 %3").arg(std::lround(c[0] * 255)).arg(std::lround(c[1] * 255)).arg(std::lround(c[2] * 255));
    // Colours are compared as 8-bit triples in text form, so two that differ only in later
    // decimals count as the same. A component of 0.5 becomes 128, for example. The message adds 1
    // to n so that it names the label.
    QVERIFY2(!colours.contains(colour), qPrintable(QString("label %1 repeats a colour").arg(n + 1)));
    QVERIFY(!(c[0] == 0.5 && c[1] == 0.5 && c[2] == 0.5));
    colours << colour;
  }

  vtkNew<vtkKSDLColorTableNode> table;
  table->SetTypeToUser();
  table->SetNumberOfColors(labels + 1);
  for (int label = 0; label <= labels; ++label)
  {
    // Red rises and green falls with the label, so each label has its own colour: label 100 gets
    // 0.5, 0.5, 0.25. Dividing by 200 keeps the values between 0 and 1 up to label 116.
    table->SetColor(label, ("region " + std::to_string(label)).c_str(), label / 200.0, 1.0 - label / 200.0, 0.25, 1.0);
  }
  vtkKSDLSegmentationNode* coloured =
    logic->LoadSegmentationFromFile(file.toUtf8().constData(), false, "coloured", table);
  QVERIFY(coloured);
  for (int n = 0; n < labels; ++n)
  {
    vtkSegment* segment = coloured->GetSegmentation()->GetNthSegment(n);
    // Name and colour are checked against the label the segment carries, not against n, so this
    // part does not rest on the order of the segments.
    const int label = segment->GetLabelValue();
    QCOMPARE(QString(segment->GetName()), QString("region %1").arg(label));
    QVERIFY(std::fabs(segment->GetColor()[0] - label / 200.0) < 1e-6);
    QVERIFY(std::fabs(segment->GetColor()[1] - (1.0 - label / 200.0)) < 1e-6);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::segmentationSaveOnFullDiskGivesReason()
{
  // A save onto a full disk fails with the system's reason and leaves the
  // file saved before as it was.
  QTemporaryDir mountPoint;
  const QString disk = mountPoint.path();
  // A non-zero result covers a refused mount as well as a mount program that cannot be started;
  // either way the test is skipped and not failed. The size limit is what makes the later save run
  // out of space.
  if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk }) != 0)
  {
    QSKIP("a small file system cannot be mounted here (mounting needs root)");
  }
  // Undoes the mount when the function is left, also when a check returns early. The object is
  // declared after the temporary folder and is therefore destroyed before it, so the file system
  // is gone by the time the folder is removed. The QFile below is declared later still and is
  // closed first, so it does not keep the file system busy.
  struct Unmount
  {
    QString Path;
    ~Unmount() { QProcess::execute("umount", { this->Path }); }
  } unmount{ disk };
  // A first save of one small segment fits.
  vtkNew<vtkKSDLSegmentationNode> small;
  small->GetSegmentation()->AddEmptySegment("dot", "dot");
  vtkNew<vtkOrientedImageData> dot;
  // Extent 0 to 1 on the three axes is 8 voxels, little enough for the file to fit on the small
  // disk.
  dot->SetExtent(0, 1, 0, 1, 0, 1);
  dot->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  dot->GetPointData()->GetScalars()->Fill(1);
  small->GetSegmentation()->GetSegment("dot")->AddRepresentation(
    vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), dot);
  const QString file = disk + "/regions.seg.nrrd";
  vtkNew<vtkKSDLSegmentationStorageNode> storage;
  storage->SetFileName(file.toUtf8().constData());
  // Without compression the size of the T1 regions depends on their grid alone; compressed, such
  // uniform voxels could shrink enough to fit and the save would succeed.
  storage->SetUseCompression(0);
  QVERIFY(storage->WriteData(small));
  QFile first(file);
  QVERIFY(first.open(QIODevice::ReadOnly));
  // The bytes are kept for the comparison after the failed save, and the file is closed so that
  // the storage node writes while no handle is open.
  const QByteArray saved = first.readAll();
  first.close();
  // The T1 regions, uncompressed, do not fit in what is left.
  QVERIFY(!storage->WriteData(this->Segmentation));
  // The expected reason is asked of the system through ENOSPC, not written out, so the check also
  // works where system messages are translated.
  const std::string messages = storage->GetUserMessages()->GetAllMessagesAsString();
  QVERIFY2(QString::fromStdString(messages).contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), messages.c_str());
  QVERIFY(first.open(QIODevice::ReadOnly));
  QCOMPARE(first.readAll(), saved);
  // Hidden files are listed too, so a temporary or half-written file left beside the saved one
  // would be found.
  QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList()
                                                                                      << "regions.seg.nrrd");
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceFilesReload_data()
{
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("lps");
  QTest::addColumn<double>("scale");
  QTest::newRow("stl lps") << "STL" << true << 1.0;
  QTest::newRow("obj ras") << "OBJ" << false << 1.0;
  // The format is given in lower case here, so the comparison of format names has to ignore case;
  // the extension of the file is lower case in every row.
  QTest::newRow("stl lps scaled") << "stl" << true << 0.1;
}

void vtkTarnelSegmentationsModuleLogicTest::emptySegmentListExportsNothing()
{
  // An empty list is no segment at all, not every segment.
  QTemporaryDir dir;
  // An existing array without entries, as opposed to the null pointer other tests pass for all
  // segments. The two must not be confused, or an empty selection would write everything.
  vtkNew<vtkStringArray> none;
  QVERIFY(!Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation, none));
  QVERIFY(
    !Logic::ExportSegmentsBinaryLabelmapRepresentationToFiles(dir.path().toStdString(), this->Segmentation, none));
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
  // The files carry the format name in lower case as their extension, whatever spelling the caller
  // used.
  const QString extension = format.toLower();
  QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  // The folder listing is sorted by name, so "bright" comes first although "dark" was put first
  // into the ID list. "grey" was not asked for and must be missing.
  QCOMPARE(files, QStringList() << "bright." + extension << "dark." + extension);

  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  // The surface stays in the segment after the export, so the file can be compared with the very
  // surface it came from.
  vtkPolyData* surface = vtkPolyData::SafeDownCast(segmentation->GetSegment("bright")->GetRepresentation(
    vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QVERIFY(surface);
  auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
  vtkNew<vtkKSDLModelStorageNode> reader;
  reader->SetFileName((dir.path() + "/bright." + extension).toUtf8().constData());
  QVERIFY(reader->ReadData(model));
  QVERIFY(model->GetPolyData());
  // Cells are compared and not points, because STL stores each triangle with its own corners and
  // does not record which points were shared.
  QCOMPARE(model->GetPolyData()->GetNumberOfCells(), surface->GetNumberOfCells());
  // The reader brings the file's coordinates back to RAS: the bounds are
  // the surface's, scaled.
  double expected[6];
  double actual[6];
  surface->GetBounds(expected);
  model->GetPolyData()->GetBounds(actual);
  for (int b = 0; b < 6; ++b)
  {
    // The allowance grows with the size of the coordinate but has a floor: for a bound of 80 it is
    // 0.08, for a bound of 0.2 it is 0.001. A purely relative one would vanish near zero.
    QVERIFY2(std::fabs(expected[b] * scale - actual[b]) < 1e-3 * std::max(1.0, std::fabs(expected[b])),
      qPrintable(QString("bound %1: %2 vs %3").arg(b).arg(expected[b] * scale).arg(actual[b])));
  }
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceFileNamesCollide_data()
{
  // The names given to the three segments (dark, grey, bright) and the files
  // each one must end in, in that order.
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QStringList>("files");
  // The second "a" takes "a_1" because "a" is used. The third segment really is called "a_1",
  // finds that taken, and gets a suffix of its own: "a_1_1".
  QTest::newRow("twice a, then a_1") << QStringList{ "a", "a", "a_1" } << QStringList{ "a", "a_1", "a_1_1" };
  // Here "a_1" is in use before the second "a" needs a suffix, so the count goes on to "a_2".
  // Comparing only with the names as given, and not with the file names already used, would
  // overwrite a file.
  QTest::newRow("a_1 first") << QStringList{ "a_1", "a", "a" } << QStringList{ "a_1", "a", "a_2" };
  QTest::newRow("three times") << QStringList{ "b", "b", "b" } << QStringList{ "b", "b_1", "b_2" };
  // Names differing only in letter case count as the same, as they would be one file on a file
  // system that ignores case. The spelling is kept: "LIVER" finds "LIVER_1" taken by "liver_1" and
  // becomes "LIVER_2".
  QTest::newRow("letter case") << QStringList{ "Liver", "liver", "LIVER" }
                               << QStringList{ "Liver", "liver_1", "LIVER_2" };
  // The three names differ, but all become "x_y" once made into file names, so collisions have to
  // be looked for after that step.
  QTest::newRow("made safe alike") << QStringList{ "x/y", "x_y", "x:y" } << QStringList{ "x_y", "x_y_1", "x_y_2" };
}

void vtkTarnelSegmentationsModuleLogicTest::surfaceFileNamesCollide()
{
  QFETCH(QStringList, names);
  QFETCH(QStringList, files);
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  for (int r = 0; r < 3; ++r)
  {
    // Only the name changes, not the ID, so the segments can still be found through
    // Regions[r].Name further down.
    segmentation->GetSegment(Regions[r].Name)->SetName(names[r].toUtf8().constData());
  }
  QTemporaryDir dir;
  // Called with its defaults: all segments, one file for each, and the ".stl" extension expected
  // below.
  QVERIFY(Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation));
  QStringList expected;
  for (const QString& file : files)
  {
    expected << file + ".stl";
  }
  QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  // A sorted copy is used for comparing with the folder listing, while the unsorted list stays in
  // segment order because the loop below needs expected[r] to be the file of region r.
  QStringList sortedExpected = expected;
  sortedExpected.sort();
  QCOMPARE(written, sortedExpected);
  // Each file holds its own segment's surface, not another one's.
  for (int r = 0; r < 3; ++r)
  {
    vtkPolyData* surface =
      vtkPolyData::SafeDownCast(segmentation->GetSegment(Regions[r].Name)
                                  ->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
    QVERIFY(surface);
    auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
    vtkNew<vtkKSDLModelStorageNode> reader;
    reader->SetFileName((dir.path() + "/" + expected[r]).toUtf8().constData());
    QVERIFY2(reader->ReadData(model), qPrintable(expected[r]));
    // The cell count serves to recognise the surface: a file written under another segment's name
    // would show the count of that other region.
    QCOMPARE(model->GetPolyData()->GetNumberOfCells(), surface->GetNumberOfCells());
  }
}

void vtkTarnelSegmentationsModuleLogicTest::mergedSurfaceFile()
{
  QTemporaryDir dir;
  // The name would lead one folder up if used as it stands. After the dots are cut and the
  // separator replaced it is "_Regions".
  this->Segmentation->SetName("../Regions");
  QVERIFY(Logic::ExportSegmentsClosedSurfaceRepresentationToFiles(dir.path().toStdString(), this->Segmentation, nullptr,
    "STL", true, 1.0, true));
  // The node name cannot lead the file out of the folder.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList() << "_Regions.stl");
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  // Adds up the cells of the surfaces the export left in the segments, to compare with the single
  // file.
  vtkIdType cells = 0;
  for (const Region& region : Regions)
  {
    cells +=
      vtkPolyData::SafeDownCast(segmentation->GetSegment(region.Name)
                                  ->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()))
        ->GetNumberOfCells();
  }
  auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
  vtkNew<vtkKSDLModelStorageNode> reader;
  reader->SetFileName((dir.path() + "/_Regions.stl").toUtf8().constData());
  QVERIFY(reader->ReadData(model));
  // The sum matches only if each surface went in once; a segment left out or written twice would
  // change it.
  QCOMPARE(model->GetPolyData()->GetNumberOfCells(), cells);
}

void vtkTarnelSegmentationsModuleLogicTest::exportToModels()
{
  std::vector<vtkKSDLModelNode*> models;
  // This form hands the new models back through the vector, in the order of the ID list.
  QVERIFY(Logic::ExportSegmentsToModels(this->Segmentation, { "grey", "bright" }, &models));
  QCOMPARE(int(models.size()), 2);
  QCOMPARE(QString(models[0]->GetName()), QString("grey"));
  QCOMPARE(QString(models[1]->GetName()), QString("bright"));
  QVERIFY(models[0]->GetScene() == this->Scene);
  vtkPolyData* surface =
    vtkPolyData::SafeDownCast(this->Segmentation->GetSegmentation()->GetSegment("grey")->GetRepresentation(
      vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QCOMPARE(models[0]->GetPolyData()->GetNumberOfPoints(), surface->GetNumberOfPoints());
  // The model owns a copy: editing the segment leaves it alone.
  QVERIFY(models[0]->GetPolyData() != surface);
  double color[3];
  models[0]->GetDisplayNode()->GetColor(color);
  // Compared exactly, since the colour is passed on from the segment and not calculated.
  QCOMPARE(color[1], Regions[1].Color[1]);
  // Null is a permitted value for the list of models, so the unknown ID is the reason for the
  // refusal here.
  QVERIFY(!Logic::ExportSegmentsToModels(this->Segmentation, { "nothing" }, nullptr));
}

void vtkTarnelSegmentationsModuleLogicTest::clearSegment()
{
  QVERIFY(Logic::ClearSegment(this->Segmentation, "grey"));
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  // The cleared segment stays in the segmentation and keeps its place. That is why bright is still
  // label 3 below and why label 2 has no voxels; had the segment been removed, bright would have
  // moved to label 2.
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[0]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 2), vtkIdType(0));
  QCOMPARE(CountValue(labelmap->GetImageData(), 3), this->RegionVoxels[2]);
  // An unknown ID has to be reported as a failure, not passed over as if it had been cleared.
  QVERIFY(!Logic::ClearSegment(this->Segmentation, "missing"));
}

void vtkTarnelSegmentationsModuleLogicTest::extentOutsideReference()
{
  // The segments were made on the volume's own grid, so they cannot reach beyond it; this is the
  // counterpart to the smaller volume below.
  QVERIFY(!Logic::IsEffectiveExentOutsideReferenceVolume(this->Volume, this->Segmentation));
  // A reference volume made of the first slices only leaves segments out.
  auto small = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  vtkNew<vtkImageData> image;
  // A block of 10 x 10 x 2 voxels starting at index 0, of which only the extent matters, so its
  // voxels are left unfilled.
  image->SetExtent(0, 9, 0, 9, 0, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  small->SetAndObserveImageData(image);
  vtkNew<vtkMatrix4x4> ijkToRas;
  this->Volume->GetIJKToRASMatrix(ijkToRas);
  // With the same matrix as the T1 volume the block lies on its first voxels, so the answer below
  // comes from the smaller extent and not from a shifted position.
  small->SetIJKToRASMatrix(ijkToRas);
  QVERIFY(Logic::IsEffectiveExentOutsideReferenceVolume(small, this->Segmentation));
}

//----------------------------------------------------------------------------
void vtkTarnelSegmentationsModuleLogicTest::geometryFromVolume_data()
{
  // The factor divides the spacing: 2 halves it, 0.5 doubles it. The isotropic row keeps the
  // factor at 1 so that only the smallest spacing decides.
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
  // An empty text means success. Comparing it with an empty QString, instead of only testing for
  // emptiness, prints the reason when the calculation is refused.
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString());
  vtkOrientedImageData* output = logic->GetOutputGeometryImageData();
  auto volume = vtkSmartPointer<vtkOrientedImageData>::New();
  QVERIFY(Logic::GetVolumeGeometry(this->Volume, volume));
  double spacing[3];
  double outSpacing[3];
  volume->GetSpacing(spacing);
  output->GetSpacing(outSpacing);
  // The isotropic grid uses the finest spacing of the three for all axes, after oversampling:
  // spacings 1, 1, 2 with a factor of 1 give 1 everywhere, so no axis loses detail.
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
    // At half resolution an odd number of voxels cannot be halved exactly, so the outer faces may
    // differ a little; half of the largest source spacing is allowed.
    QVERIFY2(std::fabs(volumeBounds[b] - outputBounds[b]) < 0.5 * std::max({ spacing[0], spacing[1], spacing[2] }),
      qPrintable(QString("bound %1: %2 vs %3").arg(b).arg(volumeBounds[b]).arg(outputBounds[b])));
  }
  // The result describes a grid only. Without scalars it cannot be mistaken for a labelmap.
  QVERIFY(!output->GetPointData()->GetScalars());
}

void vtkTarnelSegmentationsModuleLogicTest::geometryFromTransformedVolume_data()
{
  QTest::addColumn<bool>("segmentationMoved");
  QTest::addColumn<bool>("volumeMoved");
  QTest::newRow("segmentation transformed") << true << false;
  QTest::newRow("volume transformed") << false << true;
  QTest::newRow("both transformed") << true << true;
}

void vtkTarnelSegmentationsModuleLogicTest::geometryFromTransformedVolume()
{
  // The grid taken from a volume lies where the volume is shown: in the
  // segmentation's coordinates it is the volume's grid brought through both
  // nodes' transforms, voxel for voxel.
  QFETCH(bool, segmentationMoved);
  QFETCH(bool, volumeMoved);
  // Puts the node under a new linear transform: a turn about the third axis by an angle in
  // radians, followed by a shift.
  auto move = [this](vtkKSDLTransformableNode* node, double x, double y, double z, double turn) {
    vtkKSDLLinearTransformNode* transform =
      vtkKSDLLinearTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    // A new vtkMatrix4x4 is the identity, so only the elements of the turn and the shift need
    // setting.
    vtkNew<vtkMatrix4x4> toParent;
    toParent->SetElement(0, 0, std::cos(turn));
    toParent->SetElement(0, 1, -std::sin(turn));
    toParent->SetElement(1, 0, std::sin(turn));
    toParent->SetElement(1, 1, std::cos(turn));
    toParent->SetElement(0, 3, x);
    toParent->SetElement(1, 3, y);
    toParent->SetElement(2, 3, z);
    transform->SetMatrixTransformToParent(toParent);
    // The node refers to its transform by ID, which is why the transform is created in the scene
    // and not as a loose object.
    node->SetAndObserveTransformNodeID(transform->GetID());
  };
  if (segmentationMoved)
  {
    // The turn and the shift differ from those given to the volume, so in the row where both are
    // moved, using one node's transform for the other or in the wrong direction gives another
    // grid.
    move(this->Segmentation, 12.0, -4.0, 7.5, 0.3);
  }
  if (volumeMoved)
  {
    move(this->Volume, -6.0, 20.0, 0.0, 0.0);
  }
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(this->Volume);
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString());
  vtkOrientedImageData* output = logic->GetOutputGeometryImageData();
  // Output grid in the world, through the segmentation's transform.
  vtkNew<vtkMatrix4x4> outputToWorld;
  output->GetImageToWorldMatrix(outputToWorld);
  vtkNew<vtkMatrix4x4> segmentationToWorld;
  // A null target node stands for the world. In rows where the segmentation is not moved its
  // parent transform is null as well, and the matrix is then expected to leave the grid where it
  // is.
  vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(this->Segmentation->GetParentTransformNode(), nullptr,
    segmentationToWorld);
  // The output grid is given in the segmentation's coordinates, so the transform to the world goes
  // on the left. The result may be written over an input, since VTK completes the product before
  // storing it.
  vtkMatrix4x4::Multiply4x4(segmentationToWorld, outputToWorld, outputToWorld);
  // The volume's grid in the world.
  vtkNew<vtkMatrix4x4> volumeToWorld;
  this->Volume->GetIJKToRASMatrix(volumeToWorld);
  vtkNew<vtkMatrix4x4> volumeParentToWorld;
  vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(this->Volume->GetParentTransformNode(), nullptr,
    volumeParentToWorld);
  vtkMatrix4x4::Multiply4x4(volumeParentToWorld, volumeToWorld, volumeToWorld);
  const int* extent = this->Volume->GetImageData()->GetExtent();
  for (int a = 0; a < 6; ++a)
  {
    // The index 2 * (a / 2) picks the lower end of the axis that a belongs to, so the expected
    // extent starts at 0: an axis from 5 to 14 becomes 0 to 9. For extents that already start at 0
    // nothing changes.
    QCOMPARE(output->GetExtent()[a], extent[a] - extent[2 * (a / 2)]);
  }
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      QVERIFY2(std::fabs(outputToWorld->GetElement(row, column) - volumeToWorld->GetElement(row, column)) < 1e-6,
        qPrintable(QString("element %1, %2: %3 vs %4")
                     .arg(row)
                     .arg(column)
                     .arg(outputToWorld->GetElement(row, column))
                     .arg(volumeToWorld->GetElement(row, column))));
    }
  }
}

void vtkTarnelSegmentationsModuleLogicTest::geometryFromModelBounds()
{
  std::vector<vtkKSDLModelNode*> models;
  QVERIFY(Logic::ExportSegmentsToModels(this->Segmentation, { "bright" }, &models));
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(models[0]);
  // A model has bounds but no voxels, so the spacing must come from the user. Three different
  // values show whether the axes are kept apart.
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
    // The grid starts exactly at the lower bounds of the model; whatever does not divide evenly is
    // added at the upper end.
    QVERIFY(std::fabs(gridBounds[2 * axis] - modelBounds[2 * axis]) < 1e-6);
    QVERIFY(gridBounds[2 * axis + 1] >= modelBounds[2 * axis + 1] - 1e-6);
    // The upper end goes past the model by less than one voxel: a length of 10 at spacing 3 takes
    // 4 voxels, 12 in all, which is 2 too long. A fifth voxel would be one too many.
    QVERIFY(gridBounds[2 * axis + 1] < modelBounds[2 * axis + 1] + spacing[axis]);
  }
  // A single spacing of 0 is enough for a refusal, as the number of voxels along that axis could
  // not be worked out.
  logic->SetUserSpacing(0.0, 1.0, 1.0);
  QVERIFY(!logic->CalculateOutputGeometry().empty());
}

void vtkTarnelSegmentationsModuleLogicTest::geometryAppliedResamples()
{
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  logic->SetSourceGeometryNode(this->Volume);
  logic->SetOversamplingFactor(2.0);
  // The steps depend on each other: the grid is calculated, then stored in the segmentation, and
  // only then are the labelmaps resampled onto it.
  QVERIFY(logic->CalculateOutputGeometry().empty());
  logic->SetReferenceImageGeometryInSegmentationNode();
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  // The grid is kept as text in the converter's parameters, so it is compared in the serialised
  // form.
  QCOMPARE(QString::fromStdString(segmentation->GetConverter()->GetConversionParameter(
             vtkSegmentationConverter::GetReferenceImageGeometryParameterName())),
    QString::fromStdString(vtkSegmentationConverter::SerializeImageGeometry(logic->GetOutputGeometryImageData())));
  // The node that supplied the grid is remembered by reference, so it can be found again from the
  // segmentation.
  QCOMPARE(QString(this->Segmentation->GetNodeReferenceID("referenceImageGeometryRef")),
    QString(this->Volume->GetID()));
  QVERIFY(logic->ResampleLabelmapsInSegmentationNode());
  // Each voxel became eight.
  vtkOrientedImageData* grey = vtkOrientedImageData::SafeDownCast(segmentation->GetSegment("grey")->GetRepresentation(
    vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(grey, logic->GetOutputGeometryImageData()));
  // Halving the spacing on three axes splits a voxel into 2 x 2 x 2 parts, and a label must fill
  // all eight of them: 1000 voxels become 8000, with none gained or lost at the edges.
  QCOMPARE(CountValue(grey, 1), 8 * this->RegionVoxels[1]);
  // Exported on the volume grid again, the regions are as before.
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  for (int r = 0; r < 3; ++r)
  {
    // Equality is exact because the fine grid divides the coarse one evenly, so going back gives
    // the original regions.
    QCOMPARE(CountValue(labelmap->GetImageData(), r + 1), this->RegionVoxels[r]);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::geometryPadding()
{
  // A source covering only the first slices cuts the segments...
  auto small = vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "slab"));
  vtkNew<vtkImageData> image;
  // The same small block as in extentOutsideReference(), this time as the source of the grid.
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
  // The empty list again means all segments. The merged labelmap supplies the joint extent that
  // the grid is measured against, before and after padding.
  QVERIFY(Logic::GenerateMergedLabelmap(this->Segmentation, {}, merged));
  QVERIFY(Logic::IsSegmentationExentOutsideReferenceGeometry(logic->GetOutputGeometryImageData(), merged));
  // ...padding grows the grid to hold them all.
  logic->SetPadSegmentation(true);
  // Setting an option does not update the result by itself; the grid has to be calculated again
  // before it is looked at.
  QVERIFY(logic->CalculateOutputGeometry().empty());
  QVERIFY(!Logic::IsSegmentationExentOutsideReferenceGeometry(logic->GetOutputGeometryImageData(), merged));
  logic->SetReferenceImageGeometryInSegmentationNode();
  QVERIFY(logic->ResampleLabelmapsInSegmentationNode());
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, this->Volume));
  for (int r = 0; r < 3; ++r)
  {
    // With the padded grid, resampling cuts nothing off, so each region still has its full count.
    // On the unpadded grid the voxels outside the block would have been lost.
    QCOMPARE(CountValue(labelmap->GetImageData(), r + 1), this->RegionVoxels[r]);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::geometryRefused()
{
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  // The inputs are checked in order, first the segmentation and then the source, and the messages
  // name the first one missing. The exact texts matter here, so rewording them means changing this
  // test.
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString("No input segmentation specified"));
  logic->SetInputSegmentationNode(this->Segmentation);
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), QString("No source geometry node specified"));
  logic->SetSourceGeometryNode(this->Volume);
  logic->SetOversamplingFactor(0.0);
  QVERIFY(!logic->CalculateOutputGeometry().empty());
  QVERIFY(!logic->IsSourceSegmentationWithBinaryLabelmapMaster());
  // A segmentation may serve as its own source. The question asked next concerns only the type and
  // source representation of that node, so the oversampling factor of 0 still set does not matter.
  logic->SetSourceGeometryNode(this->Segmentation);
  QVERIFY(logic->IsSourceSegmentationWithBinaryLabelmapMaster());
  // Nothing computed: nothing to resample onto, the labelmaps are kept.
  logic->ResetGeometryImageData();
  QVERIFY(!logic->ResampleLabelmapsInSegmentationNode());
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "dark" }, labelmap, this->Volume));
  // The full count shows that the refused resampling left the labelmaps in place.
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[0]);
}

//----------------------------------------------------------------------------
// Import

namespace
{
/// Voxels of the segment: those of its labelmap equal to its label value.
vtkIdType SegmentVoxels(vtkSegment* segment)
{
  // The cast also accepts null, so a segment without a labelmap is handled in the same way as no
  // segment.
  vtkOrientedImageData* labelmap = segment ? vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(
                                               vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()))
                                           : nullptr;
  // Several segments may share one labelmap and are told apart by their label values, so counting
  // all voxels other than 0 would include the neighbours on the same layer.
  return labelmap && !labelmap->IsEmpty() ? CountValue(labelmap, segment->GetLabelValue()) : 0;
}

// Makes an empty segmentation node that the scene owns, ready to be displayed. No source
// representation is set, so importing into it can settle which one it uses.
vtkKSDLSegmentationNode* NewSegmentation(vtkKSDLScene* scene, const char* name)
{
  auto node = vtkKSDLSegmentationNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
  node->CreateDefaultDisplayNodes();
  return node;
}

/// A label map volume node of the scene holding a copy of \a image, with
/// the IJK-to-RAS matrix of \a like.
vtkKSDLLabelMapVolumeNode* NewLabelmap(vtkKSDLScene* scene, vtkImageData* image, vtkKSDLVolumeNode* like)
{
  auto node = vtkKSDLLabelMapVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", "labels"));
  vtkNew<vtkImageData> copy;
  // A deep copy, so that neither side sees later changes to the other: tests overwrite the voxels
  // of the node and still use the original image.
  copy->DeepCopy(image);
  node->SetAndObserveImageData(copy);
  // Without a model volume the node keeps the matrix it was created with, which suits tests that
  // set their own or do not care about position.
  if (like)
  {
    vtkNew<vtkMatrix4x4> ijkToRas;
    like->GetIJKToRASMatrix(ijkToRas);
    node->SetIJKToRASMatrix(ijkToRas);
  }
  return node;
}

// The sphere is centred on the first axis, so a test that needs another position moves the surface
// or the node afterwards.
vtkKSDLModelNode* NewSphereModel(vtkKSDLScene* scene, const char* name, double x, double radius, const double color[3])
{
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(x, 0, 0);
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(24);
  // Copying the output does not start the VTK pipeline, so without this call the copy would be an
  // empty surface.
  sphere->Update();
  auto model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", name));
  vtkNew<vtkPolyData> surface;
  surface->DeepCopy(sphere->GetOutput());
  model->SetAndObservePolyData(surface);
  // The colour belongs to the display node, so that node must exist before the colour can be set.
  model->CreateDefaultDisplayNodes();
  model->GetDisplayNode()->SetColor(color[0], color[1], color[2]);
  return model;
}

/// The state of a segmentation that a refused import must not change.
QString SegmentationState(vtkSegmentation* segmentation)
{
  QStringList parts;
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  for (const std::string& id : ids)
  {
    // One piece for each segment, such as "dark:1200", in segment order. A segment added, removed,
    // moved or changed in size therefore alters the text; names and colours are not part of it.
    parts << QString::fromStdString(id) + ":" + QString::number(SegmentVoxels(segmentation->GetSegment(id)));
  }
  parts << QString::fromStdString(segmentation->GetSourceRepresentationName());
  // A failed import must not leave its grid behind either, so the stored reference geometry
  // belongs to the state.
  parts << QString::fromStdString(segmentation->GetConverter()->GetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName()));
  return parts.join("|");
}
} // namespace

void vtkTarnelSegmentationsModuleLogicTest::importExportedLabelmap_data()
{
  QTest::addColumn<bool>("colorTable");
  QTest::addColumn<int>("scalarType");
  QTest::newRow("labels 1-3") << false << int(VTK_UNSIGNED_CHAR);
  // The labels come from the names in the table, in the order dark, grey, bright; 300 is what
  // calls for the 16-bit type.
  QTest::newRow("colour table labels 12, 7, 300") << true << int(VTK_SHORT);
  // The float rows hold whole numbers in a floating-point image, which is to be accepted;
  // importRefused() covers a value with a fraction.
  QTest::newRow("float voxels") << false << int(VTK_FLOAT);
  QTest::newRow("float voxels, colour table labels 12, 7, 300") << true << int(VTK_FLOAT);
}

void vtkTarnelSegmentationsModuleLogicTest::importExportedLabelmap()
{
  QFETCH(bool, colorTable);
  QFETCH(int, scalarType);
  vtkKSDLColorTableNode* colors = nullptr;
  if (colorTable)
  {
    colors = vtkKSDLColorTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLColorTableNode", "Atlas"));
    colors->SetNumberOfColors(400);
    // These colours differ from those in Regions, so the checks below can tell whether a colour
    // came from the table or from the original segment.
    colors->SetColor(12, "dark", 0.1, 0.2, 0.3);
    colors->SetColor(7, "grey", 0.4, 0.5, 0.6);
    colors->SetColor(300, "bright", 0.7, 0.8, 0.9);
  }
  auto exported = vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode"));
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, exported, this->Volume,
    vtkSegmentation::EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS, colors));
  // Only the float rows need converting. The expected type in the other rows is the one the export
  // chooses by itself.
  if (scalarType != exported->GetImageData()->GetScalarType())
  {
    vtkNew<vtkImageData> converted;
    converted->SetExtent(exported->GetImageData()->GetExtent());
    converted->AllocateScalars(scalarType, 1);
    // Copying into an array of another type converts the values and keeps the type of the target,
    // so the labels are the same numbers stored as floats. The position is not affected, because
    // the matrix belongs to the node.
    converted->GetPointData()->GetScalars()->DeepCopy(exported->GetImageData()->GetPointData()->GetScalars());
    exported->SetAndObserveImageData(converted);
  }
  if (colors)
  {
    QVERIFY(exported->GetDisplayNode());
  }

  vtkKSDLSegmentationNode* imported = NewSegmentation(this->Scene, "Imported");
  vtkNew<vtkKSDLMessageCollection> messages;
  // The empty text says that there is no segment to insert before, so the new ones are appended.
  QVERIFY(Logic::ImportLabelmapToSegmentationNode(exported, imported, "", messages));
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
  vtkSegmentation* segmentation = imported->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 3);
  QCOMPARE(QString::fromStdString(segmentation->GetSourceRepresentationName()),
    QString(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  // Segments in label order, each with exactly the voxels of its region.
  const int regionOfSegment[3] = { colors ? 1 : 0, colors ? 0 : 1, 2 }; // labels 7, 12, 300 with the table
  for (int s = 0; s < 3; ++s)
  {
    vtkSegment* segment = segmentation->GetNthSegment(s);
    const Region& region = Regions[regionOfSegment[s]];
    // The labels sort as 7, 12, 300 with the table, so segment 0 is grey, region 1, and segment 1
    // is dark, region 0. Without the table the order is that of the regions.
    QCOMPARE(SegmentVoxels(segment), this->RegionVoxels[regionOfSegment[s]]);
    if (colors)
    {
      QCOMPARE(QString(segment->GetName()), QString(region.Name));
      double expected[4];
      colors->GetColor(segment->GetLabelValue(), expected);
      QCOMPARE(segment->GetColor()[0], expected[0]);
      // The colour was taken from a table, so it must not be marked as generated, which would
      // suggest that it may be replaced.
      QVERIFY(!segment->GetColorAutoGenerated());
    }
    else
    {
      // The label map's own table gave the segments' names and colours back.
      QCOMPARE(QString(segment->GetName()), QString(region.Name));
      QVERIFY(std::fabs(segment->GetColor()[0] - region.Color[0]) < 1e-6);
      QVERIFY(std::fabs(segment->GetColor()[2] - region.Color[2]) < 1e-6);
    }
  }
  // The segmentation takes the label map's grid for later segments.
  QVERIFY(!segmentation->GetConverter()
             ->GetConversionParameter(vtkSegmentationConverter::GetReferenceImageGeometryParameterName())
             .empty());

  // Exported again on the same grid, the voxels are those of the first export.
  auto again = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  // With the same table the segments get the labels 12, 7 and 300 again, and without one 1 to 3
  // again, which is what makes a comparison voxel by voxel possible.
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(imported, {}, again, this->Volume,
    vtkSegmentation::EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS, colors));
  vtkDataArray* first = exported->GetImageData()->GetPointData()->GetScalars();
  vtkDataArray* second = again->GetImageData()->GetPointData()->GetScalars();
  QCOMPARE(second->GetNumberOfTuples(), first->GetNumberOfTuples());
  vtkIdType differences = 0;
  for (vtkIdType v = 0; v < first->GetNumberOfTuples(); ++v)
  {
    // Values are read as doubles on both sides, so the first image may hold floats and the second
    // integers without counting as different. Summing first and checking once keeps the loop short
    // for a whole volume.
    differences += first->GetComponent(v, 0) != second->GetComponent(v, 0) ? 1 : 0;
  }
  QCOMPARE(differences, vtkIdType(0));
}

void vtkTarnelSegmentationsModuleLogicTest::importRealLabelmap()
{
  // A k-means classification of the T1 image: six classes, labels 1-6.
  auto labelmap = vtkKSDLLabelMapVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode"));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(DataFile("KmeansTest_T1KmeansPrelimSegmentation.nii.gz").toUtf8().constData());
  QVERIFY(reader->ReadData(labelmap));
  // The map is sorted by label, which is also the order expected of the imported segments, so the
  // two can be walked side by side.
  std::map<int, vtkIdType> expected;
  vtkDataArray* scalars = labelmap->GetImageData()->GetPointData()->GetScalars();
  for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
  {
    const int label = int(scalars->GetComponent(v, 0));
    if (label != 0)
    {
      ++expected[label];
    }
  }
  // Checks the file before the import, so that a different input image is not taken for an import
  // error.
  QCOMPARE(int(expected.size()), 6);

  vtkKSDLSegmentationNode* imported = NewSegmentation(this->Scene, "Classes");
  QVERIFY(Logic::ImportLabelmapToSegmentationNode(labelmap, imported));
  vtkSegmentation* segmentation = imported->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 6);
  int s = 0;
  for (const auto& entry : expected)
  {
    // The counter moves on with the map, pairing the smallest label with segment 0, the next with
    // segment 1 and so on.
    vtkSegment* segment = segmentation->GetNthSegment(s++);
    QCOMPARE(segment->GetLabelValue(), entry.first);
    QCOMPARE(SegmentVoxels(segment), entry.second);
  }
  // Voxels lie where the file puts them: the world bounds of the segments
  // stay inside the volume's.
  double volumeBounds[6];
  labelmap->GetRASBounds(volumeBounds);
  double segmentBounds[6];
  QVERIFY(segmentation->GetNthSegment(0)->GetBounds(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(),
    segmentBounds));
  for (int a = 0; a < 3; ++a)
  {
    // The small allowance covers rounding where a segment reaches right up to the edge of the
    // volume.
    QVERIFY(segmentBounds[2 * a] >= volumeBounds[2 * a] - 1e-3);
    QVERIFY(segmentBounds[2 * a + 1] <= volumeBounds[2 * a + 1] + 1e-3);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::importResamplesOntoSegmentationGrid()
{
  // A label map at twice the volume's spacing, its voxel centres half a fine
  // voxel in: each coarse voxel covers 2 x 2 x 2 voxels of the fine grid.
  vtkNew<vtkMatrix4x4> fine;
  this->Volume->GetIJKToRASMatrix(fine);
  vtkNew<vtkMatrix4x4> coarse;
  coarse->DeepCopy(fine);
  for (int row = 0; row < 3; ++row)
  {
    double shift = 0.0;
    for (int column = 0; column < 3; ++column)
    {
      // Doubling the three axis columns doubles the spacing and keeps the directions. The shift
      // gathers half of each fine axis, so coarse voxel 0 has its centre at fine index 0.5,
      // between the voxels 0 and 1.
      coarse->SetElement(row, column, 2.0 * fine->GetElement(row, column));
      shift += 0.5 * fine->GetElement(row, column);
    }
    coarse->SetElement(row, 3, fine->GetElement(row, 3) + shift);
  }
  vtkNew<vtkImageData> image;
  image->SetExtent(0, 9, 0, 7, 0, 5);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  image->GetPointData()->GetScalars()->Fill(0);
  vtkIdType coarseCounts[3] = { 0, 0, 0 };
  // The loops leave a border of background around the labels. Coarse index 1 covers the fine
  // voxels 2 and 3, and index 8 the voxels 16 and 17, so the labelled block lies at 2 to 17 along
  // the first axis.
  for (int k = 1; k <= 4; ++k)
  {
    for (int j = 1; j <= 6; ++j)
    {
      for (int i = 1; i <= 8; ++i)
      {
        // Three, two and three columns go to the labels 1, 2 and 3. With 6 rows and 4 slices that
        // makes 72, 48 and 72 coarse voxels.
        const int label = i <= 3 ? 1 : (i <= 5 ? 2 : 3);
        *static_cast<unsigned char*>(image->GetScalarPointer(i, j, k)) = label;
        ++coarseCounts[label - 1];
      }
    }
  }
  // No volume is passed for the matrix, since the coarse one worked out above is set right after.
  auto labelmap = NewLabelmap(this->Scene, image, nullptr);
  labelmap->SetIJKToRASMatrix(coarse);

  // The segmentation's own grid is the volume's.
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  const int before = segmentation->GetNumberOfSegments();
  auto geometry = vtkSmartPointer<vtkOrientedImageData>::New();
  QVERIFY(Logic::GetVolumeGeometry(this->Volume, geometry));
  // This stored grid is what the import has to resample onto; it must be in place beforehand.
  segmentation->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(geometry));
  QVERIFY(Logic::ImportLabelmapToSegmentationNode(labelmap, this->Segmentation));
  QCOMPARE(segmentation->GetNumberOfSegments(), before + 3);
  for (int s = 0; s < 3; ++s)
  {
    vtkSegment* segment = segmentation->GetNthSegment(before + s);
    // Each coarse voxel fills exactly eight fine ones, so 72, 48 and 72 become 576, 384 and 576. A
    // grid off by half a voxel would blur these numbers.
    QCOMPARE(SegmentVoxels(segment), 8 * coarseCounts[s]);
    vtkOrientedImageData* labels = vtkOrientedImageData::SafeDownCast(
      segment->GetRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
    QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(labels, geometry));
  }
}

void vtkTarnelSegmentationsModuleLogicTest::importKeepsOrderAndSharesOneLayer()
{
  auto exported = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "grey", "bright" }, exported, this->Volume));
  // The helper copies voxels and matrix but no display node or colour table, so the import has no
  // names to use and falls back on "Label_1" and "Label_2".
  auto labelmap = NewLabelmap(this->Scene, exported->GetImageData(), this->Volume);
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  const int layersBefore = segmentation->GetNumberOfLayers();
  // Inserted before "grey": dark, Label_1, Label_2, grey, bright.
  QVERIFY(Logic::ImportLabelmapToSegmentationNode(labelmap, this->Segmentation, "grey"));
  QCOMPARE(segmentation->GetNumberOfSegments(), 5);
  QCOMPARE(QString(segmentation->GetNthSegment(0)->GetName()), QString("dark"));
  QCOMPARE(QString(segmentation->GetNthSegment(1)->GetName()), QString("Label_1"));
  QCOMPARE(QString(segmentation->GetNthSegment(2)->GetName()), QString("Label_2"));
  QCOMPARE(QString(segmentation->GetNthSegment(3)->GetName()), QString("grey"));
  // In the export grey was first and became label 1, so "Label_1" holds the voxels of region 1 and
  // "Label_2" those of region 2.
  QCOMPARE(SegmentVoxels(segmentation->GetNthSegment(1)), this->RegionVoxels[1]);
  QCOMPARE(SegmentVoxels(segmentation->GetNthSegment(2)), this->RegionVoxels[2]);
  // The imported labels share one new layer; new IDs do not clash.
  QCOMPARE(segmentation->GetNumberOfLayers(), layersBefore + 1);
  // The layer is shared but the segments are not: each needs an ID that is new to the
  // segmentation.
  QVERIFY(segmentation->GetNthSegmentID(1) != segmentation->GetNthSegmentID(2));
  // The imported voxels are the segmentation's own: editing the label map
  // afterwards leaves them alone.
  labelmap->GetImageData()->GetPointData()->GetScalars()->Fill(0);
  // The label map was just filled with zeros, so a segment still using its image would count no
  // voxels here.
  QCOMPARE(SegmentVoxels(segmentation->GetNthSegment(1)), this->RegionVoxels[1]);
}

void vtkTarnelSegmentationsModuleLogicTest::importReportsProgress()
{
  auto exported = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(
    Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "dark", "grey", "bright" }, exported, this->Volume));
  auto labelmap = NewLabelmap(this->Scene, exported->GetImageData(), this->Volume);
  vtkKSDLSegmentationNode* imported = NewSegmentation(this->Scene, "Imported");
  vtkSegmentation* segmentation = imported->GetSegmentation();
  // Each step tells the fraction added, and the segments are there by then.
  struct Step
  {
    // One entry for each event: the fraction reported and the number of segments found at that
    // moment.
    double Fraction;
    int Segments;
  };
  std::vector<Step> steps;
  vtkNew<vtkCallbackCommand> callback;
  // The callback gets the address of the vector, so the vector must live as long as the observer;
  // the observer is removed before the function ends.
  callback->SetClientData(&steps);
  // VTK takes a plain function pointer, which only a lambda without captures converts to. That is
  // why the vector comes in as client data.
  callback->SetCallback([](vtkObject* caller, unsigned long, void* clientData, void* callData) {
    // By VTK convention the data of a progress event points to a double. The caller is the
    // segmentation itself, which makes it possible to count its segments during the import.
    static_cast<std::vector<Step>*>(clientData)
      ->push_back({ *static_cast<double*>(callData), vtkSegmentation::SafeDownCast(caller)->GetNumberOfSegments() });
  });
  segmentation->AddObserver(vtkCommand::ProgressEvent, callback);
  QVERIFY(Logic::ImportLabelmapToSegmentationNode(labelmap, imported));
  segmentation->RemoveObserver(callback);
  QCOMPARE(segmentation->GetNumberOfSegments(), 3);
  QCOMPARE(static_cast<int>(steps.size()), 3);
  for (int i = 0; i < 3; ++i)
  {
    // Three labels give 1/3, 2/3 and 1, reported after the segment has been added: the first event
    // already finds one segment.
    QCOMPARE(steps[i].Fraction, (i + 1) / 3.0);
    QCOMPARE(steps[i].Segments, i + 1);
  }
  // A refused import tells of no progress.
  steps.clear();
  segmentation->AddObserver(vtkCommand::ProgressEvent, callback);
  auto empty = vtkSmartPointer<vtkImageData>::New();
  empty->SetDimensions(4, 4, 4);
  empty->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // The voxels must be set to 0 explicitly, as newly allocated ones are undefined and could look
  // like labels.
  empty->GetPointData()->GetScalars()->Fill(0);
  QVERIFY(!Logic::ImportLabelmapToSegmentationNode(NewLabelmap(this->Scene, empty, nullptr), imported));
  segmentation->RemoveObserver(callback);
  // An image with background only is refused before anything is added, so no event may arrive.
  QVERIFY(steps.empty());
}

void vtkTarnelSegmentationsModuleLogicTest::importRefused_data()
{
  QTest::addColumn<QString>("kind");
  QTest::newRow("no label map") << "null labelmap";
  QTest::newRow("no segmentation") << "null segmentation";
  QTest::newRow("label map without image") << "no image";
  QTest::newRow("only background") << "zeros";
  QTest::newRow("negative value") << "negative";
  QTest::newRow("fractional value") << "fraction";
  QTest::newRow("zero spacing") << "degenerate";
}

void vtkTarnelSegmentationsModuleLogicTest::importRefused()
{
  QFETCH(QString, kind);
  vtkNew<vtkImageData> image;
  image->SetExtent(0, 4, 0, 4, 0, 2);
  // A fraction can only be stored in a floating-point image; in a short image 1.5 would be cut to
  // 1 and be a valid label.
  image->AllocateScalars(kind == "fraction" ? VTK_FLOAT : VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->Fill(0);
  if (kind == "negative" || kind == "fraction" || kind == "degenerate")
  {
    // One voxel gets the valid label 2 so the image is not refused merely for being empty. The
    // value at voxel 7 then decides: -1, 1.5, or for the zero spacing another valid 2, leaving the
    // spacing as the only cause.
    image->GetPointData()->GetScalars()->SetComponent(3, 0, 2);
    image->GetPointData()->GetScalars()->SetComponent(7, 0, kind == "negative" ? -1 : (kind == "fraction" ? 1.5 : 2));
  }
  vtkKSDLLabelMapVolumeNode* labelmap = NewLabelmap(this->Scene, image, this->Volume);
  if (kind == "no image")
  {
    labelmap->SetAndObserveImageData(nullptr);
  }
  if (kind == "degenerate")
  {
    // Set after the helper has applied the volume's matrix, which would otherwise overwrite the
    // spacing.
    labelmap->SetSpacing(1.0, 0.0, 1.0);
  }
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  // Taken before the call so that a refusal can be shown to change nothing. In the row with a null
  // segmentation the state is trivially the same, and what counts there is the error message.
  const QString before = SegmentationState(segmentation);
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!Logic::ImportLabelmapToSegmentationNode(kind == "null labelmap" ? nullptr : labelmap,
    kind == "null segmentation" ? nullptr : this->Segmentation, "", messages));
  // A refusal has to tell the reason through the collection, not only through the return value.
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  QCOMPARE(SegmentationState(segmentation), before);
}

void vtkTarnelSegmentationsModuleLogicTest::importWithTerminology()
{
  vtkNew<vtkTarnelTerminologiesModuleLogic> terminologies;
  vtkNew<vtkTarnelSegmentationsModuleLogic> logic;
  logic->SetKSDLScene(this->Scene);
  // The lookup of names in a terminology is left to this second logic, so it must be set before
  // the import.
  logic->SetTerminologiesLogic(terminologies);
  QCOMPARE(logic->GetTerminologiesLogic(), terminologies.GetPointer());

  auto colors = vtkKSDLColorTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLColorTableNode", "Tissues"));
  colors->SetNumberOfColors(5);
  colors->SetColor(1, "bone", 0.9, 0.9, 0.8);
  colors->SetColor(2, "Adipose_tissue", 0.9, 0.8, 0.2);
  colors->SetColor(3, "mystery", 0.1, 0.1, 0.1);
  colors->SetColor(4, "tagged", 0.3, 0.3, 0.3);
  // Category and type are each given as code, scheme and meaning joined by colons. The entry is
  // named "tagged", which matches no type, so its terminology can only come from here.
  QVERIFY(colors->SetTerminology(4, "85756007:SCT:Tissue", "39607008:SCT:Lung"));
  vtkNew<vtkImageData> image;
  image->SetExtent(0, 3, 0, 3, 0, 0);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int v = 0; v < 16; ++v)
  {
    // The 16 voxels run through 0 to 4 in turn: each of the labels 1 to 4 gets three voxels and
    // the background four, so four segments are expected.
    image->GetPointData()->GetScalars()->SetComponent(v, 0, v % 5);
  }
  vtkKSDLLabelMapVolumeNode* labelmap = NewLabelmap(this->Scene, image, this->Volume);
  labelmap->CreateDefaultDisplayNodes();
  // The table is attached to the label map's display node, which is how its names, colours and
  // terminology reach the import.
  labelmap->GetDisplayNode()->SetAndObserveColorNodeID(colors->GetID());

  vtkKSDLSegmentationNode* imported = NewSegmentation(this->Scene, "Tissues");
  QVERIFY(logic->ImportLabelmapToSegmentationNodeWithTerminology(labelmap, imported,
    vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  vtkSegmentation* segmentation = imported->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 4);
  // Gives context, category code and type code joined by slashes, or an empty string when the
  // segment has no terminology or its text cannot be read. One comparison thus covers all three
  // parts.
  auto typeOf = [&](int index) {
    vtkNew<vtkTarnelTerminologyEntry> entry;
    const std::string text = segmentation->GetNthSegment(index)->GetTerminology();
    if (text.empty() || !vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(text, entry))
    {
      return QString();
    }
    return QString("%1/%2/%3")
      .arg(QString::fromStdString(entry->GetTerminologyContextName()))
      .arg(entry->GetCategoryObject()->GetCodeValue())
      .arg(entry->GetTypeObject()->GetCodeValue());
  };
  const QString context = vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName();
  QCOMPARE(typeOf(0), context + "/85756007/272673000");     // by label
  QCOMPARE(typeOf(1), context + "/85756007/55603005");      // by code meaning, '_' as ' '
  QCOMPARE(typeOf(2), QString());                           // no such type
  // Only the third part, the type code, is compared, so the check says nothing about the context
  // name for terminology taken from the table.
  QCOMPARE(typeOf(3).section('/', 2), QString("39607008")); // the colour table's own
  // The colour table's colours stay.
  QCOMPARE(segmentation->GetNthSegment(0)->GetColor()[2], 0.8);

  // An unknown context imports the labels without terminology, with a warning.
  vtkKSDLSegmentationNode* plain = NewSegmentation(this->Scene, "Plain");
  vtkNew<vtkKSDLMessageCollection> messages;
  // The import still succeeds: the missing context costs the segments their terminology, not their
  // voxels, and the caller learns of it by a warning.
  QVERIFY(logic->ImportLabelmapToSegmentationNodeWithTerminology(labelmap, plain, "No such context", "", messages));
  QCOMPARE(plain->GetSegmentation()->GetNumberOfSegments(), 4);
  QVERIFY(plain->GetSegmentation()->GetNthSegment(0)->GetTerminology().empty());
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent) > 0);
  // A refused label map adds nothing.
  labelmap->GetImageData()->GetPointData()->GetScalars()->Fill(0);
  // The context is a valid one this time, so the zeroed voxels are the cause of the refusal; the
  // count stays at the 4 segments from before.
  QVERIFY(!logic->ImportLabelmapToSegmentationNodeWithTerminology(labelmap, plain, context.toStdString()));
  QCOMPARE(plain->GetSegmentation()->GetNumberOfSegments(), 4);
}

void vtkTarnelSegmentationsModuleLogicTest::importModel()
{
  const double color[3] = { 0.25, 0.5, 0.75 };
  vtkKSDLModelNode* model = NewSphereModel(this->Scene, "Ball", 10.0, 5.0, color);
  vtkKSDLSegmentationNode* imported = NewSegmentation(this->Scene, "Surfaces");
  // The segmentation is still empty, so the first model settles its source: closed surface.
  QVERIFY(Logic::ImportModelToSegmentationNode(model, imported));
  vtkSegmentation* segmentation = imported->GetSegmentation();
  QCOMPARE(QString::fromStdString(segmentation->GetSourceRepresentationName()),
    QString(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QCOMPARE(segmentation->GetNumberOfSegments(), 1);
  vtkSegment* segment = segmentation->GetNthSegment(0);
  QCOMPARE(QString(segment->GetName()), QString("Ball"));
  QCOMPARE(segment->GetColor()[2], 0.75);
  vtkPolyData* surface = vtkPolyData::SafeDownCast(
    segment->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  // A different object with the same number of points and polygons, so the segment has a copy of
  // its own and later changes to the model do not reach it.
  QVERIFY(surface && surface != model->GetPolyData());
  QCOMPARE(surface->GetNumberOfPoints(), model->GetPolyData()->GetNumberOfPoints());
  QCOMPARE(surface->GetNumberOfPolys(), model->GetPolyData()->GetNumberOfPolys());

  // A model under a transform arrives where it is shown.
  auto transform = vtkKSDLTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
  vtkNew<vtkMatrix4x4> shift;
  // Shifts by 30 along the second axis only. The ball's centre at (10, 0, 0) must then arrive at
  // (10, 30, 0), which the middle of the bounds shows below.
  shift->SetElement(1, 3, 30.0);
  transform->SetMatrixTransformToParent(shift);
  model->SetAndObserveTransformNodeID(transform->GetID());
  QVERIFY(Logic::ImportModelToSegmentationNode(model, imported));
  double bounds[6];
  QVERIFY(
    segmentation->GetNthSegment(1)->GetBounds(vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), bounds));
  QVERIFY(std::fabs((bounds[2] + bounds[3]) / 2.0 - 30.0) < 1e-6);
  QVERIFY(std::fabs((bounds[0] + bounds[1]) / 2.0 - 10.0) < 1e-6);
  // The same model imported twice gives two segments of the same name, so the IDs must not be
  // derived from the name alone.
  QVERIFY(segmentation->GetNthSegmentID(0) != segmentation->GetNthSegmentID(1));
}

void vtkTarnelSegmentationsModuleLogicTest::importModelIntoLabelmapSegmentation()
{
  // A ball in the middle of the T1 volume, imported into the labelmap
  // segmentation on the volume's grid, becomes voxels of that grid.
  double bounds[6];
  this->Volume->GetRASBounds(bounds);
  const double center[3] = { (bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2 };
  const double color[3] = { 1, 0, 0 };
  // Made at the origin and moved below, because the helper can place a sphere on the first axis
  // only. The move changes the points themselves, so no transform node is involved.
  vtkKSDLModelNode* model = NewSphereModel(this->Scene, "Ball", 0.0, 20.0, color);
  vtkNew<vtkTransform> toCenter;
  toCenter->Translate(center);
  vtkNew<vtkTransformPolyDataFilter> move;
  move->SetInputData(model->GetPolyData());
  move->SetTransform(toCenter);
  move->Update();
  vtkNew<vtkPolyData> moved;
  moved->DeepCopy(move->GetOutput());
  model->SetAndObservePolyData(moved);

  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  auto geometry = vtkSmartPointer<vtkOrientedImageData>::New();
  QVERIFY(Logic::GetVolumeGeometry(this->Volume, geometry));
  // The surface needs a grid to be turned into voxels; with this one stored, the voxels have the
  // size of the volume's, which the estimate below depends on.
  segmentation->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(geometry));
  QVERIFY(Logic::ImportModelToSegmentationNode(model, this->Segmentation));
  QCOMPARE(segmentation->GetNumberOfSegments(), 4);
  vtkSegment* segment = segmentation->GetNthSegment(3);
  // The segmentation keeps labelmaps as its source: the model is converted to suit the
  // segmentation, not the other way round.
  QCOMPARE(QString::fromStdString(segmentation->GetSourceRepresentationName()),
    QString(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  // The voxel count is the ball's volume in voxels, within the error of the
  // faceted sphere and of the voxel boundary.
  vtkNew<vtkMatrix4x4> ijkToRas;
  this->Volume->GetIJKToRASMatrix(ijkToRas);
  // The determinant gives the volume of one voxel whatever the directions of the axes. Its sign
  // only tells their handedness, so it is dropped.
  const double voxelVolume = std::fabs(ijkToRas->Determinant());
  // A radius of 20 gives about 33510 in volume. With voxels of volume 1 that is 33510 voxels, and
  // the check accepts a deviation below 3351.
  const double expected = 4.0 / 3.0 * vtkMath::Pi() * 20.0 * 20.0 * 20.0 / voxelVolume;
  const double voxels = double(SegmentVoxels(segment));
  QVERIFY2(std::fabs(voxels - expected) < 0.1 * expected,
    qPrintable(QString("%1 voxels, expected about %2").arg(voxels).arg(expected)));
}

void vtkTarnelSegmentationsModuleLogicTest::importLabelmapIntoSurfaceSegmentation()
{
  // A segmentation of surfaces takes labels as surfaces made from them.
  const double color[3] = { 1, 1, 0 };
  vtkKSDLSegmentationNode* surfaces = NewSegmentation(this->Scene, "Surfaces");
  // Importing a model first is what makes this a segmentation of surfaces; the labels then have to
  // adapt to it.
  QVERIFY(Logic::ImportModelToSegmentationNode(NewSphereModel(this->Scene, "Ball", 0.0, 5.0, color), surfaces));
  auto exported = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "bright" }, exported, this->Volume));
  vtkKSDLLabelMapVolumeNode* labelmap = NewLabelmap(this->Scene, exported->GetImageData(), this->Volume);
  // The unknown ID in the place of the insert-before segment is not an error; the segment goes to
  // the end instead.
  QVERIFY(Logic::ImportLabelmapToSegmentationNode(labelmap, surfaces, "no such segment"));
  vtkSegmentation* segmentation = surfaces->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 2);
  QCOMPARE(QString::fromStdString(segmentation->GetSourceRepresentationName()),
    QString(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  // Appended (the insert-before segment is unknown), with a surface over
  // the voxels of the region.
  vtkSegment* imported = segmentation->GetNthSegment(1);
  QCOMPARE(QString(imported->GetName()), QString("Label_1"));
  vtkPolyData* surface = vtkPolyData::SafeDownCast(
    imported->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QVERIFY(surface && surface->GetNumberOfPolys() > 0);
  double surfaceBounds[6];
  double voxelBounds[6];
  QVERIFY(imported->GetBounds(vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), surfaceBounds));
  QVERIFY(this->Segmentation->GetSegmentation()->GetSegment("bright")->GetBounds(
    vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), voxelBounds));
  vtkNew<vtkMatrix4x4> ijkToRas;
  this->Volume->GetIJKToRASMatrix(ijkToRas);
  // The largest diagonal element of the matrix is taken as the voxel size, which holds when the
  // axes of the volume run along those of the space.
  const double voxel = std::max({ std::fabs(ijkToRas->GetElement(0, 0)), std::fabs(ijkToRas->GetElement(1, 1)),
    std::fabs(ijkToRas->GetElement(2, 2)) });
  for (int i = 0; i < 6; ++i)
  {
    // The surface is compared with the voxels it was made from. Conversion and smoothing may move
    // it a little, so two voxels are allowed: at a size of 1, a difference of up to 2.
    QVERIFY2(std::fabs(surfaceBounds[i] - voxelBounds[i]) <= 2.0 * voxel,
      qPrintable(QString("bound %1: surface %2, voxels %3").arg(i).arg(surfaceBounds[i]).arg(voxelBounds[i])));
  }
}

void vtkTarnelSegmentationsModuleLogicTest::importModelsFromFolder()
{
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
  QVERIFY(hierarchy);
  const vtkIdType folder = hierarchy->CreateFolderItem(hierarchy->GetSceneItemID(), "Models");
  const double red[3] = { 1, 0, 0 };
  const double green[3] = { 0, 1, 0 };
  hierarchy->CreateItem(folder, NewSphereModel(this->Scene, "Left", -20.0, 5.0, red));
  // A folder inside the folder, to show that the search goes down through the levels and does not
  // stop at the direct children.
  const vtkIdType inner = hierarchy->CreateFolderItem(folder, "More");
  hierarchy->CreateItem(inner, NewSphereModel(this->Scene, "Right", 20.0, 5.0, green));
  hierarchy->CreateItem(folder, this->Volume); // not a model: left out
  // A model elsewhere is not taken.
  hierarchy->CreateItem(hierarchy->GetSceneItemID(), NewSphereModel(this->Scene, "Outside", 0.0, 5.0, red));

  vtkKSDLSegmentationNode* imported = NewSegmentation(this->Scene, "Both");
  QVERIFY(Logic::ImportModelsToSegmentationNode(folder, imported));
  vtkSegmentation* segmentation = imported->GetSegmentation();
  // Left and Right only: the volume is passed over without making the import fail, and the model
  // outside the folder is not found.
  QCOMPARE(segmentation->GetNumberOfSegments(), 2);
  QCOMPARE(QString(segmentation->GetNthSegment(0)->GetName()), QString("Left"));
  QCOMPARE(QString(segmentation->GetNthSegment(1)->GetName()), QString("Right"));
  QCOMPARE(segmentation->GetNthSegment(1)->GetColor()[1], 1.0);

  // A folder with a model that has no surface adds none of its models.
  const vtkIdType mixed = hierarchy->CreateFolderItem(hierarchy->GetSceneItemID(), "Mixed");
  // The good model comes first, so the import either has to examine all models before adding one
  // or take this one out again.
  hierarchy->CreateItem(mixed, NewSphereModel(this->Scene, "Good", 0.0, 5.0, red));
  auto empty = vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Empty"));
  empty->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
  hierarchy->CreateItem(mixed, empty);
  QVERIFY(!Logic::ImportModelsToSegmentationNode(mixed, imported));
  QCOMPARE(segmentation->GetNumberOfSegments(), 2);
}

void vtkTarnelSegmentationsModuleLogicTest::importModelsRefused()
{
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
  vtkKSDLSegmentationNode* target = NewSegmentation(this->Scene, "Target");
  vtkSegmentation* segmentation = target->GetSegmentation();
  // The target is empty, and the comparison at the end covers all the refused calls at once, as
  // none of them may leave a trace.
  const QString before = SegmentationState(segmentation);
  const double color[3] = { 1, 1, 1 };
  vtkKSDLModelNode* ball = NewSphereModel(this->Scene, "Ball", 0.0, 5.0, color);
  QVERIFY(!Logic::ImportModelToSegmentationNode(nullptr, target));
  QVERIFY(!Logic::ImportModelToSegmentationNode(ball, nullptr));
  // Only lines: no surface to fill.
  auto lines = vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Lines"));
  vtkNew<vtkPolyData> polyline;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  polyline->SetPoints(points);
  vtkNew<vtkCellArray> cells;
  // Two points joined by a line make valid poly data without a polygon, so the refusal must rest
  // on the kind of cells and not on a lack of points.
  const vtkIdType line[2] = { 0, 1 };
  cells->InsertNextCell(2, line);
  polyline->SetLines(cells);
  lines->SetAndObservePolyData(polyline);
  QVERIFY(!Logic::ImportModelToSegmentationNode(lines, target));
  // Folders: none, unknown, empty.
  QVERIFY(!Logic::ImportModelsToSegmentationNode(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID, target));
  // A number that belongs to no item of the hierarchy, as opposed to the reserved invalid ID in
  // the check before.
  QVERIFY(!Logic::ImportModelsToSegmentationNode(987654, target));
  QVERIFY(
    !Logic::ImportModelsToSegmentationNode(hierarchy->CreateFolderItem(hierarchy->GetSceneItemID(), "Void"), target));
  QCOMPARE(SegmentationState(segmentation), before);
}

void vtkTarnelSegmentationsModuleLogicTest::exportModelsIntoFolder()
{
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
  const vtkIdType folder = hierarchy->CreateFolderItem(hierarchy->GetSceneItemID(), "Regions-models");
  // The difference is compared and not the total, so models that are in the scene for other
  // reasons do not matter.
  const int modelsBefore = this->Scene->GetNumberOfNodesByClass("vtkKSDLModelNode");
  QVERIFY(Logic::ExportSegmentsToModels(this->Segmentation, { "dark", "bright" }, folder));
  QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLModelNode"), modelsBefore + 2);
  std::vector<vtkIdType> children;
  hierarchy->GetItemChildren(folder, children);
  QCOMPARE(int(children.size()), 2);
  // The items stand in the folder in the order of the ID list, which importing them back relies
  // on.
  QCOMPARE(QString(hierarchy->GetItemDataNode(children[0])->GetName()), QString("dark"));
  QCOMPARE(QString(hierarchy->GetItemDataNode(children[1])->GetName()), QString("bright"));

  // Models exported and imported back keep the surfaces.
  vtkKSDLSegmentationNode* back = NewSegmentation(this->Scene, "Back");
  QVERIFY(Logic::ImportModelsToSegmentationNode(folder, back));
  QCOMPARE(back->GetSegmentation()->GetNumberOfSegments(), 2);
  vtkPolyData* original =
    vtkPolyData::SafeDownCast(this->Segmentation->GetSegmentation()->GetSegment("dark")->GetRepresentation(
      vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  // Segment 0 is "dark", the first item in the folder. The number of points survives the way out
  // and back because both sides hold surfaces and nothing is converted to voxels.
  vtkPolyData* returned = vtkPolyData::SafeDownCast(back->GetSegmentation()->GetNthSegment(0)->GetRepresentation(
    vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QCOMPARE(returned->GetNumberOfPoints(), original->GetNumberOfPoints());

  // A folder that is not there: refused, no model added.
  const int modelsNow = this->Scene->GetNumberOfNodesByClass("vtkKSDLModelNode");
  QVERIFY(!Logic::ExportSegmentsToModels(this->Segmentation, { "dark" }, vtkIdType(987654)));
  // The ID is cast to vtkIdType so that the call goes to the form taking a folder and not to the
  // one taking a list of models.
  QVERIFY(!Logic::ExportSegmentsToModels(this->Segmentation, { "dark" },
    vtkIdType(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)));
  QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLModelNode"), modelsNow);
}

void vtkTarnelSegmentationsModuleLogicTest::exportModelsProgressAndCancel_data()
{
  QTest::addColumn<int>("cancelAt"); // the progress call that answers false (0: none)
  QTest::newRow("to the end") << 0;
  QTest::newRow("cancelled after the first model") << 1;
  // All three models exist when the answer comes, yet the export still counts as cancelled and has
  // to undo them all.
  QTest::newRow("cancelled after the last model") << 3;
}

void vtkTarnelSegmentationsModuleLogicTest::exportModelsProgressAndCancel()
{
  QFETCH(int, cancelAt);
  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
  const vtkIdType folder = hierarchy->CreateFolderItem(hierarchy->GetSceneItemID(), "Regions-models");
  // Counted after the hierarchy is there, so a node made for it is not taken for one added by the
  // export.
  const int nodesBefore = this->Scene->GetNumberOfNodes();
  // The views and the data tree take the models as one change of the scene.
  int batches = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&batches);
  // Counts through the client pointer, as the lambda must not capture anything to serve as a VTK
  // callback.
  counter->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  this->Scene->AddObserver(vtkKSDLScene::StartBatchProcessEvent, counter);
  QList<QPair<int, int>> calls;
  const bool exported =
    Logic::ExportSegmentsToModels(this->Segmentation, { "dark", "grey", "bright" }, folder, [&](int done, int total) {
      calls << qMakePair(done, total);
      // Answers false on the call whose number is cancelAt. The list has at least one entry by
      // then, so 0 never matches and the export runs to its end.
      return calls.size() != cancelAt;
    });
  // Removed right after the export so that only its own batch is counted.
  this->Scene->RemoveObserver(counter);
  QCOMPARE(batches, 1);
  // The number of calls expected: one for each model made, ending with the call that cancels.
  // Cancelling at 1 means that the callback is not called again.
  const int made = cancelAt == 0 ? 3 : cancelAt;
  QCOMPARE(calls.size(), made);
  for (int i = 0; i < calls.size(); ++i)
  {
    // The callback hears how many are done, starting at 1, and the total of 3, which stays the
    // same even when the export is cancelled.
    QCOMPARE(calls[i], qMakePair(i + 1, 3));
  }
  std::vector<vtkIdType> children;
  hierarchy->GetItemChildren(folder, children);
  if (cancelAt == 0)
  {
    QVERIFY(exported);
    QCOMPARE(int(children.size()), 3);
    // Each model and its display node.
    QCOMPARE(this->Scene->GetNumberOfNodes(), nodesBefore + 6);
  }
  else
  {
    // A cancelled export takes back every model it made.
    QVERIFY(!exported);
    QCOMPARE(int(children.size()), 0);
    QCOMPARE(this->Scene->GetNumberOfNodes(), nodesBefore);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::exportVisibleSegments()
{
  // Visibility is stored on the display node, which init() does not create.
  this->Segmentation->CreateDefaultDisplayNodes();
  auto display = vtkKSDLSegmentationDisplayNode::SafeDownCast(this->Segmentation->GetDisplayNode());
  QVERIFY(display);
  display->SetSegmentVisibility("grey", false);
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportVisibleSegmentsToLabelmapNode(this->Segmentation, labelmap, this->Volume));
  QCOMPARE(CountValue(labelmap->GetImageData(), 1), this->RegionVoxels[0]);
  // The hidden segment leaves no gap in the labels: dark is 1 and bright moves up from 3 to 2.
  QCOMPARE(CountValue(labelmap->GetImageData(), 2), this->RegionVoxels[2]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 3), vtkIdType(0));

  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
  const vtkIdType folder = hierarchy->CreateFolderItem(hierarchy->GetSceneItemID(), "Visible");
  QVERIFY(Logic::ExportVisibleSegmentsToModels(this->Segmentation, folder));
  std::vector<vtkIdType> children;
  hierarchy->GetItemChildren(folder, children);
  QCOMPARE(int(children.size()), 2);

  // Nothing visible: nothing exported (an empty list is not "all").
  display->SetSegmentVisibility("dark", false);
  display->SetSegmentVisibility("bright", false);
  vtkImageData* before = labelmap->GetImageData();
  QVERIFY(!Logic::ExportVisibleSegmentsToLabelmapNode(this->Segmentation, labelmap, this->Volume));
  // The label map still has the image of the earlier export, so the refused call neither emptied
  // nor replaced it.
  QCOMPARE(labelmap->GetImageData(), before);
  QVERIFY(!Logic::ExportVisibleSegmentsToModels(this->Segmentation, folder));
}

void vtkTarnelSegmentationsModuleLogicTest::exportReferenceExtentMode()
{
  // With the volume as the segmentation's reference grid, the export mode
  // 5 keeps the whole grid even though the segments cover only part of it.
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  auto geometry = vtkSmartPointer<vtkOrientedImageData>::New();
  QVERIFY(Logic::GetVolumeGeometry(this->Volume, geometry));
  // The grid starts three voxels before the volume's first voxel along the first axis, a place
  // where no segment can be. An export that looked at the segments alone would lose these voxels.
  geometry->SetExtent(-3, geometry->GetExtent()[1], geometry->GetExtent()[2], geometry->GetExtent()[3],
    geometry->GetExtent()[4], geometry->GetExtent()[5]);
  segmentation->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(geometry));
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, nullptr,
    vtkSegmentation::EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS));
  int dims[3];
  labelmap->GetImageData()->GetDimensions(dims);
  int volumeDims[3];
  this->Volume->GetImageData()->GetDimensions(volumeDims);
  // A width of 100 voxels would become 103, as -3 to 99 counts both ends.
  QCOMPARE(dims[0], volumeDims[0] + 3);
  QCOMPARE(dims[1], volumeDims[1]);
  QCOMPARE(CountValue(labelmap->GetImageData(), 2), this->RegionVoxels[1]);

  // A reference grid smaller than the segments grows to hold them.
  geometry->SetExtent(10, 12, 10, 12, 10, 12);
  segmentation->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(geometry));
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, nullptr,
    vtkSegmentation::EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS));
  // The stored grid is only 3 x 3 x 3 voxels, far too small for the regions, so full counts show
  // that the result was extended to the union of the two.
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(CountValue(labelmap->GetImageData(), r + 1), this->RegionVoxels[r]);
  }
}

void vtkTarnelSegmentationsModuleLogicTest::segmentationNodeLookups()
{
  vtkKSDLSegmentationNode* other = NewSegmentation(this->Scene, "Other");
  QCOMPARE(Logic::GetSegmentationNodeForSegmentation(this->Scene, other->GetSegmentation()), other);
  QCOMPARE(Logic::GetSegmentationNodeForSegmentation(this->Scene, this->Segmentation->GetSegmentation()),
    this->Segmentation);
  // A segmentation that belongs to no node, for which the search through the scene must come back
  // empty.
  vtkNew<vtkSegmentation> loose;
  QVERIFY(!Logic::GetSegmentationNodeForSegmentation(this->Scene, loose));
  QVERIFY(!Logic::GetSegmentationNodeForSegmentation(nullptr, other->GetSegmentation()));
  QVERIFY(!Logic::GetSegmentationNodeForSegmentation(this->Scene, nullptr));
  // Not in the scene any more: not found.
  this->Scene->RemoveNode(other);
  vtkNew<vtkSegmentation> stillLoose;
  QVERIFY(!Logic::GetSegmentationNodeForSegmentation(this->Scene, stillLoose));

  vtkKSDLSubjectHierarchyNode* hierarchy = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
  const vtkIdType item = hierarchy->CreateItem(hierarchy->GetSceneItemID(), this->Segmentation);
  const vtkIdType segmentItem = hierarchy->CreateHierarchyItem(item, "grey", "Segment");
  // This attribute is what marks the item as a segment of the segmentation above it; the name
  // alone would not.
  hierarchy->SetItemAttribute(segmentItem, "segmentID", "grey");
  const vtkIdType folder = hierarchy->CreateFolderItem(item, "Folder");
  QCOMPARE(Logic::GetSegmentationNodeForSegmentSubjectHierarchyItem(item, this->Scene), this->Segmentation);
  QCOMPARE(Logic::GetSegmentationNodeForSegmentSubjectHierarchyItem(segmentItem, this->Scene), this->Segmentation);
  // The folder lies directly below the segmentation item as well, so being a child is not enough
  // to be taken for a segment.
  QVERIFY(!Logic::GetSegmentationNodeForSegmentSubjectHierarchyItem(folder, this->Scene));
  QVERIFY(!Logic::GetSegmentationNodeForSegmentSubjectHierarchyItem(987654, this->Scene));
  QVERIFY(!Logic::GetSegmentationNodeForSegmentSubjectHierarchyItem(item, nullptr));
}

void vtkTarnelSegmentationsModuleLogicTest::collapseLayers()
{
  vtkSegmentation* segmentation = this->Segmentation->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfLayers(), 3);
  // The regions do not overlap: one shared layer holds all three.
  QVERIFY(Logic::CollapseBinaryLabelmaps(this->Segmentation, false));
  QCOMPARE(segmentation->GetNumberOfLayers(), 1);
  for (int r = 0; r < 3; ++r)
  {
    // Merging gives the segments new label values, so each count goes by the value the segment has
    // now.
    QCOMPARE(SegmentVoxels(segmentation->GetSegment(Regions[r].Name)), this->RegionVoxels[r]);
  }
  // A segment overlapping "grey" needs a layer of its own ...
  auto overlap = vtkSmartPointer<vtkOrientedImageData>::New();
  vtkOrientedImageData* grey = vtkOrientedImageData::SafeDownCast(segmentation->GetSegment("grey")->GetRepresentation(
    vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  overlap->DeepCopy(grey);
  vtkDataArray* scalars = overlap->GetPointData()->GetScalars();
  // Read after the collapse, when grey no longer needs to have label 1.
  const double greyLabel = segmentation->GetSegment("grey")->GetLabelValue();
  for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
  {
    // The copied layer holds all three regions. Turning grey into 1 and the rest into 0 leaves a
    // mask of grey alone, ready to be the labelmap of a single segment.
    scalars->SetComponent(v, 0, scalars->GetComponent(v, 0) == greyLabel ? 1 : 0);
  }
  vtkNew<vtkSegment> copy;
  copy->SetName("grey again");
  copy->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), overlap);
  QVERIFY(segmentation->AddSegment(copy, "again"));
  QVERIFY(Logic::CollapseBinaryLabelmaps(this->Segmentation, false));
  // dark, grey and bright still fit together on one layer; only the copy, which covers the same
  // voxels as grey, needs the second.
  QCOMPARE(segmentation->GetNumberOfLayers(), 2);
  QCOMPARE(SegmentVoxels(segmentation->GetSegment("grey")), this->RegionVoxels[1]);
  QCOMPARE(SegmentVoxels(segmentation->GetSegment("again")), this->RegionVoxels[1]);
  // ... unless forced into one, where the later segment takes the voxels.
  QVERIFY(Logic::CollapseBinaryLabelmaps(this->Segmentation, true));
  QCOMPARE(segmentation->GetNumberOfLayers(), 1);
  // "again" covers exactly the voxels of grey and was added later, so grey is left with none,
  // while the segments that do not overlap keep theirs.
  QCOMPARE(SegmentVoxels(segmentation->GetSegment("grey")), vtkIdType(0));
  QCOMPARE(SegmentVoxels(segmentation->GetSegment("again")), this->RegionVoxels[1]);
  QCOMPARE(SegmentVoxels(segmentation->GetSegment("dark")), this->RegionVoxels[0]);

  QVERIFY(!Logic::CollapseBinaryLabelmaps(nullptr, false));
  vtkKSDLSegmentationNode* surfaces = NewSegmentation(this->Scene, "Surfaces");
  // Surfaces have no layers to merge, so a segmentation with this source is refused like a null
  // one.
  surfaces->GetSegmentation()->SetSourceRepresentationName(
    vtkSegmentationConverter::GetClosedSurfaceRepresentationName());
  QVERIFY(!Logic::CollapseBinaryLabelmaps(surfaces, false));
}

//----------------------------------------------------------------------------
// Hostile input

void vtkTarnelSegmentationsModuleLogicTest::exportOnEmptyReferenceRefused()
{
  // A reference volume without voxels: the export would hold no segment.
  auto empty = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  vtkNew<vtkImageData> image;
  // An upper end below the lower one is how VTK describes an empty extent. The node therefore has
  // an image object, but one without voxels.
  image->SetExtent(0, -1, 0, -1, 0, -1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  empty->SetAndObserveImageData(image);
  auto labelmap = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
  // A good export first, so there is an image whose survival can be checked after the refusal.
  QVERIFY(Logic::ExportSegmentsToLabelmapNode(this->Segmentation, { "dark" }, labelmap, this->Volume));
  vtkImageData* before = labelmap->GetImageData();
  QVERIFY(!Logic::ExportSegmentsToLabelmapNode(this->Segmentation, {}, labelmap, empty,
    vtkSegmentation::EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS));
  QCOMPARE(labelmap->GetImageData(), before);
  QCOMPARE(CountValue(before, 1), this->RegionVoxels[0]);
  // Nothing can lie inside a volume without voxels, so the segments count as outside.
  QVERIFY(Logic::IsEffectiveExentOutsideReferenceVolume(empty, this->Segmentation));
}

void vtkTarnelSegmentationsModuleLogicTest::extentOutsideTransformedReference_data()
{
  QTest::addColumn<QString>("transformed");
  QTest::addColumn<bool>("linear");
  QTest::addColumn<double>("shift");
  QTest::addColumn<bool>("outside");
  QTest::newRow("segmentation moved away") << "segmentation" << true << 500.0 << true;
  QTest::newRow("volume moved away") << "volume" << true << 500.0 << true;
  // Both nodes go under the same transform, so they move together and their relative position does
  // not change. Looking at only one of the transforms would give the wrong answer here.
  QTest::newRow("both moved alike") << "both" << true << 500.0 << false;
  QTest::newRow("segmentation moved a little") << "segmentation" << true << 0.0 << false;
  QTest::newRow("segmentation moved away, non-linear") << "segmentation" << false << 500.0 << true;
  QTest::newRow("volume moved away, non-linear") << "volume" << false << 500.0 << true;
  QTest::newRow("no move, non-linear") << "segmentation" << false << 0.0 << false;
}

void vtkTarnelSegmentationsModuleLogicTest::extentOutsideTransformedReference()
{
  QFETCH(QString, transformed);
  QFETCH(bool, linear);
  QFETCH(double, shift);
  QFETCH(bool, outside);
  vtkKSDLTransformNode* transform = nullptr;
  if (linear)
  {
    transform = vtkKSDLTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
    vtkNew<vtkMatrix4x4> matrix;
    // The shift is along the first axis only; the rest of the new matrix is already the identity.
    matrix->SetElement(0, 3, shift);
    transform->SetMatrixTransformToParent(matrix);
  }
  else
  {
    // A general transform is not linear for the scene, whatever it holds.
    transform = vtkKSDLTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTransformNode"));
    vtkNew<vtkGeneralTransform> general;
    general->Translate(shift, 0, 0);
    transform->SetAndObserveTransformToParent(general);
    QVERIFY(!transform->IsLinear());
  }
  // "both" is neither of the two single names, so it passes this condition and the next one, and
  // both nodes get the same transform.
  if (transformed != "volume")
  {
    this->Segmentation->SetAndObserveTransformNodeID(transform->GetID());
  }
  if (transformed != "segmentation")
  {
    this->Volume->SetAndObserveTransformNodeID(transform->GetID());
  }
  // The call takes the nodes with their transforms, so the comparison has to be made in a common
  // space and not on the stored grids.
  QCOMPARE(Logic::IsEffectiveExentOutsideReferenceVolume(this->Volume, this->Segmentation), outside);
}

void vtkTarnelSegmentationsModuleLogicTest::geometryHostileInput_data()
{
  // Each row brings one faulty value together with the exact message expected, which shows that
  // the cause was recognised and not some later consequence of it.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("error");
  QTest::newRow("not a number oversampling") << "nan oversampling"
                                             << "Invalid oversampling factor";
  QTest::newRow("infinite oversampling") << "inf oversampling"
                                         << "Invalid oversampling factor";
  QTest::newRow("huge oversampling") << "huge oversampling"
                                     << "The oversampled grid has too many voxels";
  QTest::newRow("zero spacing volume") << "zero spacing"
                                       << "The source geometry has an invalid spacing";
  QTest::newRow("volume without voxels") << "empty volume"
                                         << "The source geometry has no voxels";
  QTest::newRow("tiny user spacing") << "tiny spacing"
                                     << "The grid over the source has too many voxels";
  QTest::newRow("not a number user spacing") << "nan spacing"
                                             << "Invalid spacing";
}

void vtkTarnelSegmentationsModuleLogicTest::geometryHostileInput()
{
  QFETCH(QString, kind);
  QFETCH(QString, error);
  vtkNew<vtkTarnelSegmentationGeometryLogic> logic;
  logic->SetInputSegmentationNode(this->Segmentation);
  auto volume = vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "v"));
  vtkNew<vtkImageData> image;
  if (kind == "empty volume")
  {
    image->SetExtent(0, -1, 0, -1, 0, -1);
  }
  else
  {
    image->SetExtent(0, 9, 0, 9, 0, 9);
  }
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  volume->SetAndObserveImageData(image);
  if (kind == "zero spacing")
  {
    volume->SetSpacing(1.0, 0.0, 1.0);
  }
  logic->SetSourceGeometryNode(volume);
  // Of the kinds that end in "spacing", two concern the spacing set by the user. "zero spacing" is
  // about the volume itself and keeps the volume as its source.
  if (kind.endsWith("spacing") && kind != "zero spacing")
  {
    // A model source takes the user spacing.
    const double color[3] = { 1, 1, 1 };
    logic->SetSourceGeometryNode(NewSphereModel(this->Scene, "Ball", 0.0, 50.0, color));
    // The ball is 100 wide, so a spacing of 1e-9 asks for 1e11 voxels along each axis. That has to
    // be noticed before memory is requested.
    const double value = kind == "tiny spacing" ? 1e-9 : std::nan("");
    logic->SetUserSpacing(value, value, value);
  }
  // Rows that test something else use a factor of 1, so that the factor is not what gets refused.
  // 1e12 is a proper number, but it turns 10 voxels into 1e13 along each axis.
  const double factor = kind == "nan oversampling"    ? std::nan("")
                        : kind == "inf oversampling"  ? std::numeric_limits<double>::infinity()
                        : kind == "huge oversampling" ? 1e12
                                                      : 1.0;
  logic->SetOversamplingFactor(factor);
  QCOMPARE(QString::fromStdString(logic->CalculateOutputGeometry()), error);
  // A refused calculation leaves an empty grid, so a caller that overlooks the message finds
  // nothing to resample onto.
  QVERIFY(vtkOrientedImageData::IsExtentEmpty(logic->GetOutputGeometryImageData()->GetExtent()));
}

// Supplies main() with an application object that needs no display, so the tests also run on
// machines without a screen. The class is defined in this source file and not in a header, so the
// output of moc has to be included after it.
QTEST_GUILESS_MAIN(vtkTarnelSegmentationsModuleLogicTest)
#include "vtkTarnelSegmentationsModuleLogicTest.moc"

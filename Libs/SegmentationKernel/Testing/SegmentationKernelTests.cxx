// Tests of the segmentation data model: segments and their order, events,
// oriented images, resampling and merging, conversions between labelmaps and
// closed surfaces, geometry text form.

#include "vtkBinaryLabelmapToClosedSurfaceConversionRule.h"
#include "vtkOrientedImageData.h"
#include "vtkOrientedImageDataResample.h"
#include "vtkSegment.h"
#include "vtkSegmentation.h"
#include "vtkSegmentationConversionParameters.h"
#include "vtkSegmentationConversionPath.h"
#include "vtkSegmentationConversionPaths.h"
#include "vtkSegmentationConverter.h"
#include "vtkSegmentationConverterRule.h"
#include "vtkSegmentationHistory.h"

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <QtTest>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Keys under which segments hold their representations. They must match the kernel's names letter
// by letter; segmentIdsNamesAndOrder() compares the first one with the source representation of a
// new segmentation.
const char* Labelmap = "Binary labelmap";
const char* Surface = "Closed surface";

// Qt string lists let QCOMPARE print the differing element when a check fails, which it cannot do
// for std::vector<std::string>.
QStringList ToList(const std::vector<std::string>& ids)
{
  QStringList list;
  for (const std::string& id : ids)
  {
    list << QString::fromStdString(id);
  }
  return list;
}

QStringList Ids(vtkSegmentation* segmentation)
{
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  return ToList(ids);
}

/// Records (event id, call data text) of every event of an object.
struct EventRecorder
{
  // In order of arrival, which eventsAndOrder() relies on.
  std::vector<std::pair<unsigned long, std::string>> Events;
  vtkNew<vtkCallbackCommand> Command;
  EventRecorder(vtkObject* object)
  {
    // The callback gets this recorder's address, so a recorder must stay where it was built: a
    // copy or a move would leave the observer writing to the old object.
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject*, unsigned long eid, void* clientData, void* callData) {
      auto* self = static_cast<EventRecorder*>(clientData);
      // AnyEvent also delivers VTK's own events, such as ModifiedEvent or ProgressEvent. They are
      // dropped before the call data is looked at, because theirs need not be text: a progress
      // event carries a double, which must not be read as a string.
      if (eid < vtkSegmentation::SourceRepresentationModified || eid > vtkSegmentation::SegmentsOrderModified)
      {
        return; // only the segmentation's own events
      }
      self->Events.emplace_back(eid,
        callData ? std::string(static_cast<const char*>(callData)) : std::string("<null>"));
    });
    this->Object = object;
    // The tag identifies this one observer, so the destructor removes it and leaves others on the
    // same object in place.
    this->Tag = object->AddObserver(vtkCommand::AnyEvent, this->Command);
  }
  // Declared after the observed object, so destroyed before it.
  ~EventRecorder() { this->Object->RemoveObserver(this->Tag); }
  // Not owned and not reference counted: the observed object has to outlive the recorder.
  vtkObject* Object;
  unsigned long Tag;
};

/// Labelmap of a ball of radius \a radius voxels centred in a cube of
/// \a size voxels, voxel value \a label.
vtkSmartPointer<vtkOrientedImageData> MakeBall(int size, double radius, vtkMatrix4x4* imageToWorld, int label = 1)
{
  auto image = vtkSmartPointer<vtkOrientedImageData>::New();
  image->SetExtent(0, size - 1, 0, size - 1, 0, size - 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  if (imageToWorld)
  {
    image->SetImageToWorldMatrix(imageToWorld);
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  // The middle of the index range. An odd size centres the ball on a voxel (9 gives 4), an even
  // size between two (24 gives 11.5).
  const double c = (size - 1) / 2.0;
  vtkIdType v = 0;
  for (int k = 0; k < size; ++k)
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i, ++v)
      {
        const double d2 = (i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c);
        scalars->SetComponent(v, 0, d2 <= radius * radius ? label : 0);
      }
  return image;
}

// A null or empty image counts as 0 voxels, so the result of a failed SafeDownCast can be passed
// in directly and makes the comparison fail rather than crash. The exact comparison is fine for
// the small whole labels used here.
vtkIdType CountValue(vtkOrientedImageData* image, double value)
{
  if (!image || image->IsEmpty())
  {
    return 0;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  vtkIdType count = 0;
  for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
  {
    count += scalars->GetComponent(v, 0) == value ? 1 : 0;
  }
  return count;
}

// vtkMassProperties works on triangles, so other polygons are split first. Its figure means a
// volume just for a closed surface, which is why tests look at BoundaryEdges() too. The sign is
// dropped.
double SurfaceVolume(vtkPolyData* surface)
{
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(surface);
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return std::fabs(mass->GetVolume());
}

// Counts the edges used by a single polygon (holes) or by more than two, so 0 means a closed
// surface. Feature edges have to be switched off: they are on by default and would count the sharp
// folds of a box as well.
vtkIdType BoundaryEdges(vtkPolyData* surface)
{
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(surface);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

/// A rotated, anisotropic, shifted image-to-world matrix.
vtkSmartPointer<vtkMatrix4x4> ObliqueMatrix(double spacing)
{
  // vtkTransform premultiplies by default, so the calls act on a point in reverse order: scaled
  // first, then turned about X and Z, and moved last. Voxel (0, 0, 0) therefore lands at (10, -20,
  // 5) whatever the spacing, which is the same along all three axes.
  vtkNew<vtkTransform> transform;
  transform->Translate(10.0, -20.0, 5.0);
  transform->RotateZ(30.0);
  transform->RotateX(20.0);
  transform->Scale(spacing, spacing, spacing);
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->DeepCopy(transform->GetMatrix());
  return matrix;
}

/// A 1-row image of values along I, identity geometry, starting at index \a start.
vtkSmartPointer<vtkOrientedImageData> Row(const QList<int>& values, int start = 0)
{
  auto image = vtkSmartPointer<vtkOrientedImageData>::New();
  image->SetExtent(start, start + values.size() - 1, 0, 0, 0, 0);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int i = 0; i < values.size(); ++i)
  {
    image->GetPointData()->GetScalars()->SetComponent(i, 0, values[i]);
  }
  return image;
}

// Gives the values in storage order without their position: a row at 0..1 and one at 3..4 can look
// the same, so tests that care about the place check the extent as well.
QList<int> RowValues(vtkOrientedImageData* image)
{
  QList<int> values;
  if (image->IsEmpty())
  {
    return values;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
  {
    values << int(scalars->GetComponent(v, 0));
  }
  return values;
}
} // namespace

// Qt Test runs these slots in the order they are declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row and reads
// its columns with QFETCH. No state is kept between tests; each builds its own segmentation.
class SegmentationKernelTests : public QObject
{
  Q_OBJECT

private slots:
  void segmentIdsNamesAndOrder();
  void reorderSegments_data();
  void reorderSegments();
  void setSegmentIndex();
  void uniqueSegmentIds_data();
  void uniqueSegmentIds();
  void addEmptySegmentNameAndColor();
  void addSegmentRules();
  void eventsAndOrder();
  void segmentTags();
  void copySegmentBetweenSegmentations();
  void deepCopyKeepsSharedLayers();

  void orientedImageWorldBounds();
  void labelExtentsInOnePass_data();
  void labelExtentsInOnePass();
  void sharedLayerSurfacesInOnePass();
  void conversionProgressAndCancel_data();
  void conversionProgressAndCancel();
  void orientedImageCopies();
  void geometrySerialization();
  void geometryDeserializationRejects_data();
  void geometryDeserializationRejects();

  void modifyImage_data();
  void modifyImage();
  void modifyImageGrowsEmptyImage();
  void applyImageMask_data();
  void applyImageMask();
  void effectiveExtentAndCrop();
  void resampleToReference();
  void resampleEmptyGivesBackground();
  void transformExtentOutOfRange();
  void isEqual();

  void conversionPathsAndParameters();
  void labelmapToSurface_data();
  void labelmapToSurface();
  void surfaceToLabelmap_data();
  void surfaceToLabelmap();
  void roundTrip();
  void sourceChangeUpdatesDerived();
  void removeRepresentation();
  void conversionEdgeCases();
  void commonLabelmapGeometry();

  void collapseAndSeparateLayers();
  void collapseManySegmentsToOneLayer();
  void historyUndoRedo();
  void historyLimit();
};

//----------------------------------------------------------------------------
void SegmentationKernelTests::segmentIdsNamesAndOrder()
{
  vtkNew<vtkSegmentation> segmentation;
  QCOMPARE(segmentation->GetNumberOfSegments(), 0);
  QCOMPARE(segmentation->GetSourceRepresentationName(), std::string(Labelmap));
  // Without a wanted id one is generated. A wanted id is taken as it is while free and gets a
  // numbered suffix otherwise, so the second "liver" becomes "liver_1".
  const std::string a = segmentation->AddEmptySegment();
  const std::string b = segmentation->AddEmptySegment("liver", "Liver");
  const std::string c = segmentation->AddEmptySegment("liver");
  QCOMPARE(QString::fromStdString(a), QString("Segment_1"));
  QCOMPARE(QString::fromStdString(b), QString("liver"));
  QCOMPARE(QString::fromStdString(c), QString("liver_1"));
  QCOMPARE(Ids(segmentation), QStringList({ "Segment_1", "liver", "liver_1" }));
  QCOMPARE(segmentation->GetNumberOfSegments(), 3);
  QCOMPARE(QString(segmentation->GetSegment("liver")->GetName()), QString("Liver"));
  QCOMPARE(segmentation->GetSegmentIndex("liver_1"), 2);
  // Lookups that find nothing report it quietly: -1 for an index, null for a segment, an empty
  // string for an id. With three segments the indices run from 0 to 2, so 3 is the first one out
  // of range.
  QCOMPARE(segmentation->GetSegmentIndex("none"), -1);
  QVERIFY(segmentation->GetSegment("none") == nullptr);
  QCOMPARE(QString::fromStdString(segmentation->GetNthSegmentID(1)), QString("liver"));
  QVERIFY(segmentation->GetNthSegment(3) == nullptr);
  QVERIFY(segmentation->GetNthSegmentID(3).empty());
  QCOMPARE(segmentation->GetSegmentIdBySegment(segmentation->GetNthSegment(0)), a);

  // Insert before an existing segment; IDs already used are refused.
  vtkNew<vtkSegment> extra;
  // The third argument names the segment to insert before. The segment came without a name and
  // without representations; adding it fills in both, the name from the id and an empty labelmap
  // as the source.
  QVERIFY(segmentation->AddSegment(extra, "extra", "liver"));
  QCOMPARE(Ids(segmentation), QStringList({ "Segment_1", "extra", "liver", "liver_1" }));
  QCOMPARE(QString(extra->GetName()), QString("extra"));
  QVERIFY(extra->GetRepresentation(Labelmap) != nullptr);
  vtkNew<vtkSegment> clash;
  // A caller that gives an id gets exactly that id or a refusal. Only AddEmptySegment() above
  // changes a taken id into a free one.
  QVERIFY(!segmentation->AddSegment(clash, "liver"));
  QCOMPARE(segmentation->GetNumberOfSegments(), 4);

  vtkNew<vtkStringArray> array;
  segmentation->GetSegmentIDs(array);
  QCOMPARE(array->GetNumberOfValues(), vtkIdType(4));
  QCOMPARE(QString::fromStdString(array->GetValue(1)), QString("extra"));

  // Removal works by id and by segment pointer, and the remaining segments keep their order.
  segmentation->RemoveSegment("extra");
  QCOMPARE(Ids(segmentation), QStringList({ "Segment_1", "liver", "liver_1" }));
  segmentation->RemoveSegment(segmentation->GetSegment("Segment_1"));
  QCOMPARE(Ids(segmentation), QStringList({ "liver", "liver_1" }));
}

void SegmentationKernelTests::reorderSegments_data()
{
  QTest::addColumn<QStringList>("move");
  QTest::addColumn<QString>("before");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QStringList>("expected");
  // An empty "before" means the end of the list.
  QTest::newRow("one to end") << QStringList{ "A" } << "" << true << QStringList{ "B", "C", "D", "A" };
  QTest::newRow("one to front") << QStringList{ "D" } << "A" << true << QStringList{ "D", "A", "B", "C" };
  // The moved segments are taken out first and then put in as a block in the order asked for:
  // without D and B the list is A, C, and inserting D, B before A gives D, B, A, C.
  QTest::newRow("two in given order") << QStringList{ "D", "B" } << "A" << true << QStringList{ "D", "B", "A", "C" };
  QTest::newRow("duplicates once") << QStringList{ "C", "C" } << "B" << true << QStringList{ "A", "C", "B", "D" };
  // The three refused rows all expect the starting order: a bad request must not move anything.
  // "Before itself" is refused because the place to insert at would leave the list with the
  // segment.
  QTest::newRow("unknown id") << QStringList{ "X" } << "" << false << QStringList{ "A", "B", "C", "D" };
  QTest::newRow("before itself") << QStringList{ "B" } << "B" << false << QStringList{ "A", "B", "C", "D" };
  QTest::newRow("unknown before") << QStringList{ "B" } << "X" << false << QStringList{ "A", "B", "C", "D" };
}

void SegmentationKernelTests::reorderSegments()
{
  QFETCH(QStringList, move);
  QFETCH(QString, before);
  QFETCH(bool, ok);
  QFETCH(QStringList, expected);
  vtkNew<vtkSegmentation> segmentation;
  for (const char* id : { "A", "B", "C", "D" })
  {
    segmentation->AddEmptySegment(id);
  }
  // Attached after the segments were added, so their SegmentAdded events do not count.
  EventRecorder recorder(segmentation);
  std::vector<std::string> ids;
  for (const QString& id : move)
  {
    ids.push_back(id.toStdString());
  }
  if (!ok)
  {
  }
  QCOMPARE(segmentation->ReorderSegments(ids, before.toStdString()), ok);
  QCOMPARE(Ids(segmentation), expected);
  // Derived from the expected order, so refused rows demand silence. A successful reorder sends
  // one event however many segments move, and without call data, since it concerns the whole list
  // and no single segment.
  const bool changed = expected != QStringList({ "A", "B", "C", "D" });
  QCOMPARE(recorder.Events.size(), size_t(changed ? 1 : 0));
  if (changed)
  {
    QCOMPARE(recorder.Events[0].first, (unsigned long)vtkSegmentation::SegmentsOrderModified);
    QCOMPARE(QString::fromStdString(recorder.Events[0].second), QString("<null>"));
  }
}

void SegmentationKernelTests::setSegmentIndex()
{
  vtkNew<vtkSegmentation> segmentation;
  for (const char* id : { "A", "B", "C" })
  {
    segmentation->AddEmptySegment(id);
  }
  // The index is the position the segment has afterwards. Moving C from 0 to 2 in C, A, B gives A,
  // B, C, so the places are counted with C already taken out.
  QVERIFY(segmentation->SetSegmentIndex("C", 0));
  QCOMPARE(Ids(segmentation), QStringList({ "C", "A", "B" }));
  QVERIFY(segmentation->SetSegmentIndex("C", 2));
  QCOMPARE(Ids(segmentation), QStringList({ "A", "B", "C" }));
  // With three segments 2 is the last valid index. Index 3 is refused rather than taken as
  // "append", and the order stays as it was.
  QVERIFY(!segmentation->SetSegmentIndex("A", 3));
  QVERIFY(!segmentation->SetSegmentIndex("X", 0));
  QCOMPARE(Ids(segmentation), QStringList({ "A", "B", "C" }));
}

void SegmentationKernelTests::uniqueSegmentIds_data()
{
  QTest::addColumn<QStringList>("existing");
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("expected");
  QTest::newRow("empty base, none") << QStringList{} << ""
                                    << "Segment_1";
  QTest::newRow("empty base, some") << QStringList{ "Segment_1", "Segment_2" } << ""
                                    << "Segment_3";
  // Numbers are tried from 1 upwards, not from the number of segments: with just "Segment_2"
  // present the free "Segment_1" is found.
  QTest::newRow("empty base, gap") << QStringList{ "Segment_2" } << ""
                                   << "Segment_1";
  QTest::newRow("free base") << QStringList{ "a" } << "b"
                             << "b";
  QTest::newRow("taken base") << QStringList{ "b" } << "b"
                              << "b_1";
  QTest::newRow("taken base and first") << QStringList{ "b", "b_1" } << "b"
                                        << "b_2";
  // The wanted id is treated as plain text: its own number is not counted up to "Segment_2", a new
  // suffix is added instead.
  QTest::newRow("clone of numbered") << QStringList{ "Segment_1" } << "Segment_1"
                                     << "Segment_1_1";
}

void SegmentationKernelTests::uniqueSegmentIds()
{
  QFETCH(QStringList, existing);
  QFETCH(QString, base);
  QFETCH(QString, expected);
  vtkNew<vtkSegmentation> segmentation;
  for (const QString& id : existing)
  {
    vtkNew<vtkSegment> segment;
    QVERIFY(segmentation->AddSegment(segment, id.toStdString()));
  }
  QCOMPARE(QString::fromStdString(segmentation->GenerateUniqueSegmentID(base.toStdString())), expected);
}

void SegmentationKernelTests::addEmptySegmentNameAndColor()
{
  vtkNew<vtkSegmentation> segmentation;
  // With neither id nor name the id is generated and also serves as the name. Both are flagged as
  // automatic, which tells them apart from a name and a colour that were chosen.
  const std::string first = segmentation->AddEmptySegment();
  vtkSegment* generated = segmentation->GetSegment(first);
  QCOMPARE(QString(generated->GetName()), QString::fromStdString(first));
  QVERIFY(generated->GetNameAutoGenerated());
  QVERIFY(generated->GetColorAutoGenerated());
  double color[3] = { 0.25, 0.5, 1.0 };
  // An empty id still gets generated here, but the name and the colour are given, so neither flag
  // is set.
  const std::string second = segmentation->AddEmptySegment("", "Kidney", color);
  vtkSegment* named = segmentation->GetSegment(second);
  QCOMPARE(QString(named->GetName()), QString("Kidney"));
  QVERIFY(!named->GetNameAutoGenerated());
  QVERIFY(!named->GetColorAutoGenerated());
  // 1.0 is held exactly in a double, so the exact comparison is right.
  QCOMPARE(named->GetColor()[2], 1.0);
  // Automatic colours differ between consecutive segments.
  const std::string third = segmentation->AddEmptySegment();
  const double* c1 = generated->GetColor();
  const double* c3 = segmentation->GetSegment(third)->GetColor();
  QVERIFY(c1[0] != c3[0] || c1[1] != c3[1] || c1[2] != c3[2]);
  // A new segment has a labelmap object from the start, just without voxels. Code that paints into
  // it must cope with an empty extent, which modifyImageGrowsEmptyImage() covers.
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(named->GetRepresentation(Labelmap));
  QVERIFY(labelmap);
  QVERIFY(labelmap->IsEmpty());
}

void SegmentationKernelTests::addSegmentRules()
{
  // A segment holding only a closed surface is converted to the source
  // labelmap when added; CanAcceptSegment says it is not taken unchanged.
  vtkNew<vtkSegmentation> segmentation;
  segmentation->AddEmptySegment("first");
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(5.0);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(24);
  // GetOutput() does not run the source. Without this call the segment would be given a sphere
  // without points.
  sphere->Update();
  vtkNew<vtkSegment> segment;
  segment->AddRepresentation(Surface, sphere->GetOutput());
  // Asked before adding, because AddSegment() converts the segment object itself: afterwards the
  // same object holds the labelmap that is checked below.
  QVERIFY(!segmentation->CanAcceptSegment(segment));
  QVERIFY(segmentation->AddSegment(segment, "ball"));
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(Labelmap));
  QVERIFY(labelmap);
  QVERIFY(CountValue(labelmap, 1) > 0);
  // Reference geometry was chosen from the surface and stored.
  QVERIFY(!segmentation->GetConverter()->GetConversionParameter("Reference image geometry").empty());
  QVERIFY(!segmentation->CanAcceptSegment(nullptr));
}

void SegmentationKernelTests::eventsAndOrder()
{
  vtkNew<vtkSegmentation> segmentation;
  // Attached to the still empty segmentation, so the list below has to account for every event
  // from the first segment on.
  EventRecorder recorder(segmentation);
  segmentation->AddEmptySegment("A");
  segmentation->AddEmptySegment("B");
  // The event carries the id of the segment that changed, not its new name, so "A" is expected
  // here.
  segmentation->GetSegment("A")->SetName("Renamed");
  segmentation->ReorderSegments({ "B" }, "A");
  segmentation->RemoveSegment("A");
  // Changing the kind of source concerns no single segment, so the event comes without an id. When
  // the voxels of one segment change, the same event carries that segment's id, as
  // sourceChangeUpdatesDerived() checks.
  segmentation->SetSourceRepresentationName(Surface);

  const std::vector<std::pair<unsigned long, std::string>> expected = {
    { vtkSegmentation::SegmentAdded, "A" },
    { vtkSegmentation::SegmentAdded, "B" },
    { vtkSegmentation::SegmentModified, "A" },
    { vtkSegmentation::SegmentsOrderModified, "<null>" },
    { vtkSegmentation::SegmentRemoved, "A" },
    { vtkSegmentation::SourceRepresentationModified, "<null>" },
  };
  // Must come before the loop: QCOMPARE leaves the function on failure, so the loop cannot index
  // past the recorded events.
  QCOMPARE(recorder.Events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
  {
    QCOMPARE(recorder.Events[i].first, expected[i].first);
    QCOMPARE(QString::fromStdString(recorder.Events[i].second), QString::fromStdString(expected[i].second));
  }
  // Pins the numeric values. EventRecorder also depends on their order, since it filters by the
  // range from the first to the last of them.
  QCOMPARE(int(vtkSegmentation::SourceRepresentationModified), 62100);
  QCOMPARE(int(vtkSegmentation::SegmentAdded), 62102);
  QCOMPARE(int(vtkSegmentation::SegmentRemoved), 62103);
  QCOMPARE(int(vtkSegmentation::SegmentModified), 62104);
  QCOMPARE(int(vtkSegmentation::RepresentationModified), 62105);
  QCOMPARE(int(vtkSegmentation::SegmentsOrderModified), 62106);

  // A removed segment no longer reports changes.
  vtkSmartPointer<vtkSegment> kept = segmentation->GetSegment("B");
  segmentation->RemoveSegment("B");
  // Drops the SegmentRemoved event, so anything recorded from here on would come from the rename.
  recorder.Events.clear();
  kept->SetName("gone");
  QVERIFY(recorder.Events.empty());
}

void SegmentationKernelTests::segmentTags()
{
  vtkNew<vtkSegmentation> segmentation;
  segmentation->AddEmptySegment("A");
  segmentation->AddEmptySegment("B");
  segmentation->AddEmptySegment("C");
  segmentation->GetSegment("A")->SetTag("Status", "done");
  segmentation->GetSegment("C")->SetTag("Status", "open");
  // Tags are stored as text: the number 3 is read back as "3" below.
  segmentation->GetSegment("C")->SetTag("Count", 3);
  std::vector<std::string> ids;
  // Without a value each segment that has the tag matches, whatever it says. The ids come in
  // segment order.
  segmentation->GetSegmentIDsByTag(ids, "Status");
  QCOMPARE(ToList(ids), QStringList({ "A", "C" }));
  // The same vector is used again. It held A and C, and must now hold C alone, so the call
  // replaces the content instead of appending.
  segmentation->GetSegmentIDsByTag(ids, "Status", "open");
  QCOMPARE(ToList(ids), QStringList({ "C" }));
  std::string value;
  QVERIFY(segmentation->GetSegment("C")->GetTag("Count", value));
  QCOMPARE(QString::fromStdString(value), QString("3"));
  QVERIFY(!segmentation->GetSegment("B")->GetTag("Count", value));
  segmentation->GetSegment("C")->RemoveTag("Count");
  QVERIFY(!segmentation->GetSegment("C")->HasTag("Count"));
}

void SegmentationKernelTests::copySegmentBetweenSegmentations()
{
  vtkNew<vtkSegmentation> from;
  vtkNew<vtkSegmentation> to;
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(12, 3.0, nullptr);
  vtkNew<vtkSegment> segment;
  segment->SetName("ball");
  segment->AddRepresentation(Labelmap, ball);
  QVERIFY(from->AddSegment(segment, "ball"));
  // Takes the id in the target beforehand, so the copy has to find another one and becomes
  // "ball_1".
  to->AddEmptySegment("ball");

  // With false as the last argument the original stays where it is; with true, further down, it is
  // removed from the first segmentation, which makes it a move.
  QVERIFY(to->CopySegmentFromSegmentation(from, "ball", false));
  QCOMPARE(Ids(to), QStringList({ "ball", "ball_1" }));
  QCOMPARE(from->GetNumberOfSegments(), 1);
  vtkOrientedImageData* copied =
    vtkOrientedImageData::SafeDownCast(to->GetSegment("ball_1")->GetRepresentation(Labelmap));
  // The copy needs voxels of its own: a shared labelmap would let an edit in one segmentation
  // change the other.
  QVERIFY(copied != ball.GetPointer());
  QCOMPARE(CountValue(copied, 1), CountValue(ball, 1));

  QVERIFY(to->CopySegmentFromSegmentation(from, "ball", true));
  QCOMPARE(from->GetNumberOfSegments(), 0);
  QCOMPARE(to->GetNumberOfSegments(), 3);
  // The move above emptied the first segmentation, so the id is unknown there and nothing is
  // copied.
  QVERIFY(!to->CopySegmentFromSegmentation(from, "ball", false));

  // A target whose source is a closed surface does not accept a labelmap segment.
  vtkNew<vtkSegmentation> surfaces;
  surfaces->SetSourceRepresentationName(Surface);
  surfaces->AddEmptySegment("s");
  QVERIFY(!surfaces->CanAcceptSegment(to->GetSegment("ball")));
  QVERIFY(!surfaces->CopySegmentFromSegmentation(to, "ball", false));
  QCOMPARE(surfaces->GetNumberOfSegments(), 1);
}

void SegmentationKernelTests::deepCopyKeepsSharedLayers()
{
  vtkNew<vtkSegmentation> segmentation;
  vtkNew<vtkOrientedImageData> shared;
  shared->SetExtent(0, 3, 0, 0, 0, 0);
  shared->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // One labelmap with the voxels 1, 2, 2, 0 serves two segments: "one" owns the first voxel, "two"
  // the next two by its label value 2.
  vtkDataArray* s = shared->GetPointData()->GetScalars();
  s->SetComponent(0, 0, 1);
  s->SetComponent(1, 0, 2);
  s->SetComponent(2, 0, 2);
  s->SetComponent(3, 0, 0);
  vtkNew<vtkSegment> one;
  one->AddRepresentation(Labelmap, shared);
  vtkNew<vtkSegment> two;
  two->SetLabelValue(2);
  two->AddRepresentation(Labelmap, shared);
  QVERIFY(segmentation->AddSegment(one, "one"));
  // Added between the two that share a layer, so that the layer numbers cannot simply follow the
  // segment numbers.
  segmentation->AddEmptySegment("own");
  QVERIFY(segmentation->AddSegment(two, "two"));
  // Segments holding the same labelmap object form one layer, and layers are numbered by the first
  // segment that uses them: "one" opens layer 0, "own" layer 1, and "two" goes back to 0. An
  // unknown id gives -1.
  QCOMPARE(segmentation->GetNumberOfLayers(Labelmap), 2);
  QCOMPARE(segmentation->GetLayerIndex("one", Labelmap), 0);
  QCOMPARE(segmentation->GetLayerIndex("own", Labelmap), 1);
  QCOMPARE(segmentation->GetLayerIndex("two", Labelmap), 0);
  QCOMPARE(segmentation->GetLayerIndex("missing", Labelmap), -1);

  vtkNew<vtkSegmentation> copy;
  copy->DeepCopy(segmentation);
  QCOMPARE(Ids(copy), Ids(segmentation));
  QCOMPARE(copy->GetNumberOfLayers(Labelmap), 2);
  // The copy must share within itself but not with the original: both segments point to one new
  // labelmap. Copying segment by segment would give three layers and lose the sharing.
  QVERIFY(copy->GetSegment("one")->GetRepresentation(Labelmap) == copy->GetSegment("two")->GetRepresentation(Labelmap));
  QVERIFY(copy->GetSegment("one")->GetRepresentation(Labelmap) != shared.GetPointer());
  QCOMPARE(copy->GetSegment("two")->GetLabelValue(), 2);

  // Copying one segment of a shared layer keeps only its own voxels.
  vtkNew<vtkSegmentation> target;
  QVERIFY(target->CopySegmentFromSegmentation(segmentation, "two"));
  vtkOrientedImageData* copied =
    vtkOrientedImageData::SafeDownCast(target->GetSegment("two")->GetRepresentation(Labelmap));
  // The voxel of "one" has turned into 0, while the two voxels of "two" keep their label 2 instead
  // of being renumbered to 1.
  QCOMPARE(RowValues(copied), QList<int>({ 0, 2, 2, 0 }));
}

//----------------------------------------------------------------------------
void SegmentationKernelTests::orientedImageWorldBounds()
{
  // I along world -Y with spacing 2, J along world +X with spacing 3, K along
  // +Z with spacing 1; origin (10, 20, 30).
  vtkNew<vtkOrientedImageData> image;
  double iDir[3] = { 0, -1, 0 };
  double jDir[3] = { 1, 0, 0 };
  double kDir[3] = { 0, 0, 1 };
  image->SetDirections(iDir, jDir, kDir);
  image->SetSpacing(2, 3, 1);
  image->SetOrigin(10, 20, 30);
  image->SetExtent(0, 4, 0, 2, 0, 1);
  double bounds[6];
  image->GetWorldBounds(bounds);
  const double expected[6] = { 10, 16, 12, 20, 30, 31 };
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(bounds[i], expected[i]);
  }
  image->GetWorldVoxelRegionBounds(bounds);
  // The same box grown by half a voxel on each side, so that it covers whole voxels: X by 1.5
  // (spacing 3), Y by 1 (spacing 2), Z by 0.5 (spacing 1).
  const double region[6] = { 8.5, 17.5, 11, 21, 29.5, 31.5 };
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(bounds[i], region[i]);
  }
  // The same through TransformOrientedImageDataBounds without a transform.
  double viaResample[6] = { 0, -1, 0, -1, 0, -1 };
  vtkOrientedImageDataResample::TransformOrientedImageDataBounds(image, nullptr, viaResample);
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(viaResample[i], region[i]);
  }

  // Matrix round trip and its inverse.
  vtkSmartPointer<vtkMatrix4x4> oblique = ObliqueMatrix(1.5);
  image->SetImageToWorldMatrix(oblique);
  vtkNew<vtkMatrix4x4> back;
  image->GetImageToWorldMatrix(back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      QVERIFY(std::fabs(back->GetElement(r, c) - oblique->GetElement(r, c)) < 1e-12);
  // The matrix was set as a whole. The spacing has to be recovered from it as the length of its
  // columns, apart from the rotation.
  QVERIFY(std::fabs(image->GetSpacing()[1] - 1.5) < 1e-12);
  vtkNew<vtkMatrix4x4> worldToImage;
  image->GetWorldToImageMatrix(worldToImage);
  vtkNew<vtkMatrix4x4> product;
  vtkMatrix4x4::Multiply4x4(worldToImage, back, product);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      QVERIFY(std::fabs(product->GetElement(r, c) - (r == c ? 1.0 : 0.0)) < 1e-12);

  vtkNew<vtkOrientedImageData> empty;
  QVERIFY(empty->IsEmpty());
  empty->GetWorldBounds(bounds);
  // Minimum above maximum is VTK's way of marking bounds that hold nothing. A box from 0 to 0
  // would be a real point at the origin.
  QVERIFY(bounds[0] > bounds[1]);
}

void SegmentationKernelTests::orientedImageCopies()
{
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(6, 2.0, ObliqueMatrix(2.0));
  vtkNew<vtkOrientedImageData> shallow;
  shallow->ShallowCopy(ball);
  vtkNew<vtkOrientedImageData> deep;
  deep->DeepCopy(ball);
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(shallow, ball));
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(deep, ball));
  // Both copies carry the oblique geometry, but the shallow one shares the voxel array, so
  // painting into it changes the original. The deep one has an array of its own.
  QVERIFY(shallow->GetPointData()->GetScalars() == ball->GetPointData()->GetScalars());
  QVERIFY(deep->GetPointData()->GetScalars() != ball->GetPointData()->GetScalars());
  QCOMPARE(CountValue(deep, 1), CountValue(ball, 1));
  // A new image lies in voxel index space.
  vtkNew<vtkOrientedImageData> fresh;
  vtkNew<vtkMatrix4x4> m;
  fresh->GetImageToWorldMatrix(m);
  QVERIFY(m->IsIdentity());
}

void SegmentationKernelTests::geometrySerialization()
{
  vtkSmartPointer<vtkMatrix4x4> oblique = ObliqueMatrix(0.7);
  const int extent[6] = { -3, 10, 0, 5, 2, 2 };
  const std::string text = vtkSegmentationConverter::SerializeImageGeometry(oblique, extent);
  vtkNew<vtkOrientedImageData> image;
  QVERIFY(vtkSegmentationConverter::DeserializeImageGeometry(text, image, true, VTK_UNSIGNED_CHAR, 1));
  QCOMPARE(image->GetExtent()[0], -3);
  QCOMPARE(image->GetExtent()[5], 2);
  QCOMPARE(image->GetScalarType(), VTK_UNSIGNED_CHAR);
  // The extent -3..10, 0..5, 2..2 holds 14 * 6 * 1 = 84 voxels. Counting 84 zeros shows that the
  // image was allocated and also cleared.
  QCOMPARE(CountValue(image, 0), vtkIdType(14 * 6 * 1));
  vtkNew<vtkMatrix4x4> back;
  image->GetImageToWorldMatrix(back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      QVERIFY(std::fabs(back->GetElement(r, c) - oblique->GetElement(r, c)) < 1e-12);
  // Writing the geometry that was just read gives the same text, so the numbers lose nothing on
  // the way and texts can be compared to tell whether two geometries are the same.
  QCOMPARE(vtkSegmentationConverter::SerializeImageGeometry(image), text);

  // Without allocation only the geometry is set.
  vtkNew<vtkOrientedImageData> geometryOnly;
  QVERIFY(vtkSegmentationConverter::DeserializeImageGeometry(text, geometryOnly, false, 0, -1));
  QVERIFY(geometryOnly->GetPointData()->GetScalars() == nullptr);
  QCOMPARE(geometryOnly->GetExtent()[1], 10);
}

void SegmentationKernelTests::geometryDeserializationRejects_data()
{
  // A valid text holds 22 numbers, the 16 of the matrix and then the 6 of the extent, each
  // followed by a semicolon. The rows below have 21 or 23 of them, or one that cannot be used.
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << "";
  QTest::newRow("too few") << "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;0;9;0;9;0;";
  QTest::newRow("too many") << "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;0;9;0;9;0;9;7;";
  QTest::newRow("not a number") << "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;0;9;0;x;0;9;";
  QTest::newRow("fractional extent") << "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;0;9.5;0;9;0;9;";
  // Number parsers commonly accept "inf", so checking that a number was read is not enough; it
  // also has to be finite.
  QTest::newRow("infinite") << "inf;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;0;9;0;9;0;9;";
}

void SegmentationKernelTests::geometryDeserializationRejects()
{
  QFETCH(QString, text);
  vtkNew<vtkOrientedImageData> image;
  // A known extent, so the last check can tell that a refused text leaves the image untouched
  // instead of half set.
  image->SetExtent(0, 1, 0, 1, 0, 1);
  QVERIFY(!vtkSegmentationConverter::DeserializeImageGeometry(text.toStdString(), image));
  QCOMPARE(image->GetExtent()[1], 1); // unchanged
}

//----------------------------------------------------------------------------
void SegmentationKernelTests::modifyImage_data()
{
  QTest::addColumn<QList<int>>("image");
  QTest::addColumn<int>("imageStart");
  QTest::addColumn<QList<int>>("modifier");
  QTest::addColumn<int>("modifierStart");
  QTest::addColumn<int>("operation");
  QTest::addColumn<QList<int>>("extent"); // empty: none
  QTest::addColumn<int>("fill");
  QTest::addColumn<QList<int>>("expected");
  QTest::addColumn<int>("expectedStart");
  const int MIN = vtkOrientedImageDataResample::OPERATION_MINIMUM;
  const int MAX = vtkOrientedImageDataResample::OPERATION_MAXIMUM;
  const int SET = vtkOrientedImageDataResample::OPERATION_MASKING;
  // Voxel by voxel the larger value wins: 0 and 1 give 1, 2 and 1 give 2, 0 and 0 give 0, 1 and 3
  // give 3. The fill value plays no part.
  QTest::newRow("max") << QList<int>{ 0, 2, 0, 1 } << 0 << QList<int>{ 1, 1, 0, 3 } << 0 << MAX << QList<int>{} << 1
                       << QList<int>{ 1, 2, 0, 3 } << 0;
  QTest::newRow("min") << QList<int>{ 0, 2, 5, 1 } << 0 << QList<int>{ 1, 1, 0, 3 } << 0 << MIN << QList<int>{} << 1
                       << QList<int>{ 0, 1, 0, 1 } << 0;
  // Masking does not copy the modifier's values: where the modifier is not 0 the fill value 7 is
  // written, elsewhere the image keeps its 4. With a fill of 0, as in the next row, the same
  // operation erases.
  QTest::newRow("set where modifier") << QList<int>{ 4, 4, 4, 4 } << 0 << QList<int>{ 0, 1, 1, 0 } << 0 << SET
                                      << QList<int>{} << 7 << QList<int>{ 4, 7, 7, 4 } << 0;
  QTest::newRow("erase with set 0") << QList<int>{ 1, 1, 1, 1 } << 0 << QList<int>{ 1, 0, 1, 0 } << 0 << SET
                                    << QList<int>{} << 0 << QList<int>{ 0, 1, 0, 1 } << 0;
  // The extent confines the change to I 1..2, although the modifier covers all four voxels.
  QTest::newRow("max limited by extent") << QList<int>{ 0, 0, 0, 0 } << 0 << QList<int>{ 1, 1, 1, 1 } << 0 << MAX
                                         << QList<int>{ 1, 2, 0, 0, 0, 0 } << 1 << QList<int>{ 0, 1, 1, 0 } << 0;
  // The image covers 0..1 and the modifier 3..4, so the image has to grow to 0..4. Voxel 2, which
  // neither of them covers, becomes 0.
  QTest::newRow("max grows image") << QList<int>{ 1, 1 } << 0 << QList<int>{ 1, 1 } << 3 << MAX << QList<int>{} << 1
                                   << QList<int>{ 1, 1, 0, 1, 1 } << 0;
  // Voxels that the modifier does not reach keep their 3. Taking them as 0 in the modifier would
  // wipe out everything around a small brush.
  QTest::newRow("min outside modifier untouched") << QList<int>{ 3, 3, 3, 3 } << 0 << QList<int>{ 1 } << 1 << MIN
                                                  << QList<int>{} << 1 << QList<int>{ 3, 1, 3, 3 } << 0;
}

void SegmentationKernelTests::modifyImage()
{
  QFETCH(QList<int>, image);
  QFETCH(int, imageStart);
  QFETCH(QList<int>, modifier);
  QFETCH(int, modifierStart);
  QFETCH(int, operation);
  QFETCH(QList<int>, extent);
  QFETCH(int, fill);
  QFETCH(QList<int>, expected);
  QFETCH(int, expectedStart);
  vtkSmartPointer<vtkOrientedImageData> target = Row(image, imageStart);
  vtkSmartPointer<vtkOrientedImageData> mod = Row(modifier, modifierStart);
  // Filled and passed on only for rows that give an extent; the others pass null, which means no
  // restriction.
  int e[6];
  for (int i = 0; i < extent.size(); ++i)
  {
    e[i] = extent[i];
  }
  QVERIFY(vtkOrientedImageDataResample::ModifyImage(target, mod, operation, extent.isEmpty() ? nullptr : e, 0.0, fill));
  QCOMPARE(RowValues(target), expected);
  // RowValues() does not show the position, so an image that grew or moved the wrong way could
  // still have the right values.
  QCOMPARE(target->GetExtent()[0], expectedStart);
}

void SegmentationKernelTests::modifyImageGrowsEmptyImage()
{
  // An empty labelmap (as a new segment has) takes the brush's geometry.
  vtkNew<vtkOrientedImageData> labelmap;
  // A maximum below the minimum is an extent without voxels.
  labelmap->SetExtent(0, -1, 0, -1, 0, -1);
  labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  vtkSmartPointer<vtkOrientedImageData> brush = MakeBall(5, 2.0, ObliqueMatrix(0.5));
  QVERIFY(vtkOrientedImageDataResample::ModifyImage(labelmap, brush, vtkOrientedImageDataResample::OPERATION_MAXIMUM));
  // With no voxels to keep, the labelmap can give up its own grid. Staying in the identity grid
  // would mean resampling the oblique brush and losing detail.
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(labelmap, brush));
  QCOMPARE(CountValue(labelmap, 1), CountValue(brush, 1));

  // A brush in another grid is resampled into the labelmap's grid.
  vtkNew<vtkOrientedImageData> grid;
  grid->SetExtent(0, 19, 0, 19, 0, 19);
  grid->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  grid->FillScalars(0);
  // A shift by whole voxels at equal spacing, so nearest neighbour resampling neither loses nor
  // doubles a voxel and the counts must agree exactly. The ball reaches from 6 to 12 on each axis,
  // well inside the grid of 0..19.
  vtkNew<vtkMatrix4x4> shifted;
  shifted->SetElement(0, 3, 5.0);
  shifted->SetElement(1, 3, 5.0);
  shifted->SetElement(2, 3, 5.0);
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(9, 3.0, shifted);
  QVERIFY(vtkOrientedImageDataResample::ModifyImage(grid, ball, vtkOrientedImageDataResample::OPERATION_MAXIMUM));
  QCOMPARE(CountValue(grid, 1), CountValue(ball, 1));
  QCOMPARE(grid->GetScalarComponentAsDouble(9, 9, 9, 0), 1.0); // centre of the ball at 5 + 4
  QCOMPARE(grid->GetScalarComponentAsDouble(4, 4, 4, 0), 0.0);
}

void SegmentationKernelTests::applyImageMask_data()
{
  QTest::addColumn<QList<int>>("mask");
  QTest::addColumn<int>("maskStart");
  QTest::addColumn<bool>("notMask");
  QTest::addColumn<QList<int>>("expected");
  // The input is 5 everywhere and the fill value is 9. Without notMask the voxels outside the mask
  // are overwritten; with it, those inside.
  QTest::newRow("keep inside") << QList<int>{ 0, 1, 1, 0 } << 0 << false << QList<int>{ 9, 5, 5, 9 };
  QTest::newRow("keep outside") << QList<int>{ 0, 1, 1, 0 } << 0 << true << QList<int>{ 5, 9, 9, 5 };
  // The mask covers 3..4 and the image 0..3, so they meet in voxel 3 alone. Voxels beyond the
  // mask's extent count as outside the mask, and the input does not grow.
  QTest::newRow("mask partly outside") << QList<int>{ 1, 1 } << 3 << false << QList<int>{ 9, 9, 9, 5 };
  QTest::newRow("mask partly outside, not") << QList<int>{ 1, 1 } << 3 << true << QList<int>{ 5, 5, 5, 9 };
}

void SegmentationKernelTests::applyImageMask()
{
  QFETCH(QList<int>, mask);
  QFETCH(int, maskStart);
  QFETCH(bool, notMask);
  QFETCH(QList<int>, expected);
  vtkSmartPointer<vtkOrientedImageData> input = Row({ 5, 5, 5, 5 });
  QVERIFY(vtkOrientedImageDataResample::ApplyImageMask(input, Row(mask, maskStart), 9, notMask));
  QCOMPARE(RowValues(input), expected);
}

void SegmentationKernelTests::effectiveExtentAndCrop()
{
  vtkNew<vtkOrientedImageData> image;
  image->SetExtent(0, 9, 0, 9, 0, 9);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  image->FillScalars(0);
  int extent[6];
  // An image of zeros has no effective extent. The call returns false but still writes an empty
  // extent, so a caller that overlooks the result does not go on with leftover numbers.
  QVERIFY(!vtkOrientedImageDataResample::CalculateEffectiveExtent(image, extent));
  QVERIFY(vtkOrientedImageData::IsExtentEmpty(extent));
  image->SetScalarComponentFromDouble(2, 3, 4, 0, 1);
  image->SetScalarComponentFromDouble(6, 5, 4, 0, 1);
  QVERIFY(vtkOrientedImageDataResample::CalculateEffectiveExtent(image, extent));
  const int expected[6] = { 2, 6, 3, 5, 4, 4 };
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(extent[i], expected[i]);
  }
  vtkSmartPointer<vtkMatrix4x4> oblique = ObliqueMatrix(1.0);
  image->SetImageToWorldMatrix(oblique);
  // Whoever observes the image while it is cropped or padded in place sees
  // voxels that fill its extent at every modified event (a surface made
  // again from it reads them all).
  struct Consistency
  {
    int Events = 0;
    int Mismatches = 0;
  } consistency;
  vtkNew<vtkCallbackCommand> check;
  check->SetClientData(&consistency);
  check->SetCallback([](vtkObject* caller, unsigned long, void* clientData, void*) {
    auto* seen = static_cast<Consistency*>(clientData);
    auto* observed = vtkImageData::SafeDownCast(caller);
    vtkDataArray* scalars = observed->GetPointData()->GetScalars();
    ++seen->Events;
    // An extent that changes before the voxels do, or the other way round, shows up here as a
    // count that does not fit.
    if (!scalars || scalars->GetNumberOfTuples() != observed->GetNumberOfPoints())
    {
      ++seen->Mismatches;
    }
  });
  // Attached after the voxels and the matrix were set, so only the events of the crop and the
  // padding below are weighed.
  const unsigned long tag = image->AddObserver(vtkCommand::ModifiedEvent, check);
  QVERIFY(vtkOrientedImageDataResample::CropToEffectiveExtent(image));
  for (int i = 0; i < 6; ++i)
  {
    // Cropping keeps the index numbers: the extent starts at 2, not at 0. The matrix can then stay
    // as it is, and voxel (6, 5, 4) is still the same place in the world.
    QCOMPARE(image->GetExtent()[i], expected[i]);
  }
  QCOMPARE(CountValue(image, 1), vtkIdType(2));
  QCOMPARE(image->GetScalarComponentAsDouble(6, 5, 4, 0), 1.0);
  vtkNew<vtkMatrix4x4> after;
  image->GetImageToWorldMatrix(after);
  QVERIFY(std::fabs(after->GetElement(0, 1) - oblique->GetElement(0, 1)) < 1e-12);

  // Padding back out fills with the given value.
  const int padded[6] = { 0, 9, 0, 9, 0, 9 };
  // Input and output are the same image, so the old voxels have to be kept until they are copied.
  // The image ends with 1000 voxels, of which 2 are set and 998 are 0.
  QVERIFY(vtkOrientedImageDataResample::PadImage(image, padded, image, 0));
  QCOMPARE(image->GetExtent()[1], 9);
  QCOMPARE(CountValue(image, 1), vtkIdType(2));
  QCOMPARE(CountValue(image, 0), vtkIdType(998));
  // The observer writes to a local that is destroyed before the image is, so it is detached here.
  image->RemoveObserver(tag);
  // Without an event the count of mismatches would be 0 for want of any check.
  QVERIFY(consistency.Events > 0);
  QCOMPARE(consistency.Mismatches, 0);
}

void SegmentationKernelTests::transformExtentOutOfRange()
{
  // A grid of tiny voxels: the mapped indices are beyond an int and are
  // clamped, in order, instead of wrapping.
  vtkNew<vtkOrientedImageData> from;
  from->SetSpacing(1.0, 1.0, 1.0);
  vtkNew<vtkOrientedImageData> to;
  // Index 9 lies at 9.0 in the world, which is 9e12 in voxels of this size, far above the int
  // limit of about 2.1e9. The other two axes have equal spacing and must come through as 0..9.
  to->SetSpacing(1e-12, 1.0, 1.0);
  const int extent[6] = { 0, 9, 0, 9, 0, 9 };
  int out[6];
  vtkOrientedImageDataResample::TransformExtent(extent, from, to, out);
  QVERIFY(out[0] < 0 && out[1] > 1000000000);
  QVERIFY(out[0] <= out[1]);
  QCOMPARE(out[2], 0);
  QCOMPARE(out[3], 9);
  // A geometry that maps to no number gives an empty extent.
  to->SetSpacing(1.0, 1.0, 1.0);
  to->SetOrigin(std::nan(""), 0.0, 0.0);
  vtkOrientedImageDataResample::TransformExtent(extent, from, to, out);
  QVERIFY(vtkOrientedImageData::IsExtentEmpty(out));
}

void SegmentationKernelTests::resampleEmptyGivesBackground()
{
  // An image without voxels (an empty segment) resampled onto a grid: the
  // grid holds the background everywhere, never what its memory held.
  vtkNew<vtkOrientedImageData> empty;
  empty->SetExtent(0, -1, 0, -1, 0, -1);
  empty->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  vtkNew<vtkOrientedImageData> reference;
  // 64 * 64 * 16 = 65536 voxels for the output to fill, although the input has none to offer.
  reference->SetExtent(0, 63, 0, 63, 0, 15);
  // A background of 0 alone could pass by luck on memory that happens to be cleared; 7 cannot.
  for (double background : { 0.0, 7.0 })
  {
    vtkNew<vtkOrientedImageData> output;
    QVERIFY(vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(empty, reference, output, false,
      false, nullptr, background));
    QVERIFY(vtkOrientedImageDataResample::DoExtentsMatch(output, reference));
    double range[2];
    output->GetPointData()->GetScalars()->GetRange(range);
    // Smallest and largest value both equal to the background means that each voxel holds it.
    QCOMPARE(range[0], background);
    QCOMPARE(range[1], background);
  }
}

void SegmentationKernelTests::resampleToReference()
{
  // Input: spacing 1; reference: spacing 2 over the same region, shifted by
  // one input voxel: nearest neighbour picks every other input voxel.
  vtkNew<vtkOrientedImageData> input;
  input->SetExtent(0, 7, 0, 0, 0, 0);
  input->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int i = 0; i < 8; ++i)
  {
    input->SetScalarComponentFromDouble(i, 0, 0, 0, i * 10);
  }
  vtkNew<vtkOrientedImageData> reference;
  reference->SetSpacing(2, 1, 1);
  reference->SetOrigin(1, 0, 0);
  reference->SetExtent(0, 3, 0, 0, 0, 0);
  vtkNew<vtkOrientedImageData> output;
  QVERIFY(vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(input, reference, output));
  // Reference voxel n lies at 1 + 2n, so at 1, 3, 5 and 7, and takes the input values there.
  QCOMPARE(RowValues(output), QList<int>({ 10, 30, 50, 70 }));
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(output, reference));

  // With padding the output grows to hold the whole input.
  vtkNew<vtkOrientedImageData> small;
  small->SetSpacing(2, 1, 1);
  small->SetOrigin(1, 0, 0);
  // Covers I 1..2 only, that is the world positions 3 and 5, so without padding most of the input
  // would be cut off.
  small->SetExtent(1, 2, 0, 0, 0, 0);
  QVERIFY(
    vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(input, small, output, false, true));
  // Input voxel region -0.5..7.5 is index -0.75..3.25 in the reference.
  QCOMPARE(output->GetExtent()[0], -1);
  QCOMPARE(output->GetExtent()[1], 3);
  // Index -1 lies at world -1, before the first input voxel, and gets the background 0. The others
  // lie at 1, 3, 5 and 7 as before.
  QCOMPARE(RowValues(output), QList<int>({ 0, 10, 30, 50, 70 }));
}

void SegmentationKernelTests::isEqual()
{
  // Two extents, 0..3 and 1..2, with the same labels at the same places. Cropping a labelmap must
  // not make it count as changed.
  vtkSmartPointer<vtkOrientedImageData> a = Row({ 0, 1, 1, 0 });
  vtkSmartPointer<vtkOrientedImageData> b = Row({ 1, 1 }, 1);
  QVERIFY(vtkOrientedImageDataResample::IsEqual(a, b)); // voxels outside count as 0
  vtkSmartPointer<vtkOrientedImageData> c = Row({ 1, 2 }, 1);
  QVERIFY(!vtkOrientedImageDataResample::IsEqual(a, c));
  // Equal values on a different grid are different places in the world.
  b->SetSpacing(2, 1, 1);
  QVERIFY(!vtkOrientedImageDataResample::IsEqual(a, b));
}

//----------------------------------------------------------------------------
void SegmentationKernelTests::conversionPathsAndParameters()
{
  vtkNew<vtkSegmentation> segmentation;
  std::set<std::string> names;
  segmentation->GetConverter()->GetAvailableRepresentationNames(names);
  QVERIFY(names.count(Labelmap));
  QVERIFY(names.count(Surface));

  vtkNew<vtkSegmentationConversionPaths> paths;
  segmentation->GetPossibleConversions(Surface, paths);
  // A single way leads from the source, the binary labelmap, to the surface, and it takes one
  // rule.
  QCOMPARE(paths->GetNumberOfPaths(), 1);
  vtkSegmentationConversionPath* path = paths->GetPath(0);
  QCOMPARE(path->GetNumberOfRules(), 1);
  QCOMPARE(QString(path->GetRule(0)->GetSourceRepresentationName()), QString(Labelmap));
  QCOMPARE(QString(path->GetRule(0)->GetTargetRepresentationName()), QString(Surface));
  QVERIFY(path->GetCost() > 0);
  // The source needs no conversion to itself, so the list comes back empty. The collection is
  // emptied by the call, which is why the surface paths are asked for again below before
  // GetPath(0).
  segmentation->GetPossibleConversions(Labelmap, paths);
  QCOMPARE(paths->GetNumberOfPaths(), 0);

  vtkSegmentationConverter* converter = segmentation->GetConverter();
  segmentation->GetPossibleConversions(Surface, paths);
  vtkNew<vtkSegmentationConversionParameters> parameters;
  converter->GetConversionParametersForPath(parameters, paths->GetPath(0));
  QVERIFY(parameters->GetNumberOfParameters() >= 5);
  // Parameters are text throughout, numbers included, so defaults and changed values are compared
  // as strings.
  QCOMPARE(QString::fromStdString(parameters->GetValue("Smoothing factor")), QString("0.5"));
  QVERIFY(!parameters->GetDescription("Smoothing factor").empty());
  QVERIFY(parameters->HasParameter("Conversion method"));
  QVERIFY(parameters->HasParameter("SurfaceNets smoothing"));
  QVERIFY(parameters->HasParameter("Decimation factor"));

  converter->SetConversionParameter("Smoothing factor", "-0.3");
  QCOMPARE(QString::fromStdString(converter->GetConversionParameter("Smoothing factor")), QString("-0.3"));
  QVERIFY(!converter->GetConversionParameterDescription("Smoothing factor").empty());
  QCOMPARE(QString::fromStdString(converter->GetConversionParameter("Conversion method")),
    QString::number(vtkBinaryLabelmapToClosedSurfaceConversionRule::CONVERSION_METHOD_FLYING_EDGES));
  // An unknown name gives an empty string, which a caller cannot tell from a parameter whose value
  // is empty.
  QVERIFY(converter->GetConversionParameter("No such parameter").empty());
  parameters->RemoveAllParameters();
  QCOMPARE(parameters->GetNumberOfParameters(), 0);

  // Stored parameters travel with a deep copy.
  vtkNew<vtkSegmentation> copy;
  copy->DeepCopy(segmentation);
  QCOMPARE(QString::fromStdString(copy->GetConverter()->GetConversionParameter("Smoothing factor")), QString("-0.3"));
}

void SegmentationKernelTests::labelmapToSurface_data()
{
  QTest::addColumn<int>("method");
  QTest::addColumn<QString>("smoothing");
  QTest::addColumn<QString>("netsSmoothing");
  QTest::addColumn<QString>("decimation");
  const int FE = vtkBinaryLabelmapToClosedSurfaceConversionRule::CONVERSION_METHOD_FLYING_EDGES;
  const int SN = vtkBinaryLabelmapToClosedSurfaceConversionRule::CONVERSION_METHOD_SURFACE_NETS;
  // A negative smoothing factor switches smoothing off. The factors are strings because the
  // converter takes them that way.
  QTest::newRow("flying edges, smoothing off") << FE << "-0.5"
                                               << "0"
                                               << "0";
  QTest::newRow("flying edges, smoothed") << FE << "0.5"
                                          << "0"
                                          << "0";
  QTest::newRow("flying edges, decimated") << FE << "0.2"
                                           << "0"
                                           << "0.5";
  QTest::newRow("surface nets") << SN << "-1"
                                << "0"
                                << "0";
  // Surface nets can be smoothed in two ways. This row uses the method's own smoothing with the
  // general factor at 0.5, the next one leaves its own off and uses the general factor alone.
  QTest::newRow("surface nets, own smoothing") << SN << "0.5"
                                               << "1"
                                               << "0";
  QTest::newRow("surface nets, sinc smoothing") << SN << "0.5"
                                                << "0"
                                                << "0";
}

void SegmentationKernelTests::labelmapToSurface()
{
  QFETCH(int, method);
  QFETCH(QString, smoothing);
  QFETCH(QString, netsSmoothing);
  QFETCH(QString, decimation);
  const double spacing = 0.8;
  const double radiusVoxels = 9.0;
  // The centre lies at 11.5, so a radius of 9 reaches the voxels 3 to 20 and leaves three empty
  // voxels on every side of the 24.
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(24, radiusVoxels, ObliqueMatrix(spacing));
  vtkNew<vtkSegmentation> segmentation;
  vtkNew<vtkSegment> segment;
  segment->AddRepresentation(Labelmap, ball);
  QVERIFY(segmentation->AddSegment(segment, "ball"));
  vtkSegmentationConverter* converter = segmentation->GetConverter();
  // Set before CreateRepresentation(), which reads the parameters while it converts.
  converter->SetConversionParameter("Conversion method", std::to_string(method));
  converter->SetConversionParameter("Smoothing factor", smoothing.toStdString());
  converter->SetConversionParameter("SurfaceNets smoothing", netsSmoothing.toStdString());
  converter->SetConversionParameter("Decimation factor", decimation.toStdString());

  EventRecorder recorder(segmentation);
  QVERIFY(segmentation->CreateRepresentation(Surface));
  QVERIFY(segmentation->ContainsRepresentation(Surface));
  vtkPolyData* surface = vtkPolyData::SafeDownCast(segment->GetRepresentation(Surface));
  QVERIFY(surface);
  QVERIFY(surface->GetNumberOfPolys() > 100);
  // Checked before the volume, which means nothing for a surface with holes.
  QCOMPARE(BoundaryEdges(surface), vtkIdType(0));

  const double r = radiusVoxels * spacing;
  // The radius in world units is 9 * 0.8 = 7.2, which gives a volume of about 1563. The 8 %
  // allowed leaves room for the voxel steps, for smoothing and for decimation.
  const double expectedVolume = 4.0 / 3.0 * vtkMath::Pi() * r * r * r;
  const double volume = SurfaceVolume(surface);
  QVERIFY2(std::fabs(volume - expectedVolume) / expectedVolume < 0.08,
    qPrintable(QString("volume %1, expected %2").arg(volume).arg(expectedVolume)));

  // The surface lies where the ball is in world space.
  double bounds[6];
  surface->GetBounds(bounds);
  // The middle of the voxel grid as a homogeneous point. Its last component of 1 makes the matrix
  // apply the shift along with the rotation and scale. A ball is symmetric, so the middle of its
  // bounds must fall there however the grid is turned.
  double centre[4] = { 11.5, 11.5, 11.5, 1.0 };
  double world[4];
  ObliqueMatrix(spacing)->MultiplyPoint(centre, world);
  for (int a = 0; a < 3; ++a)
  {
    QVERIFY(std::fabs((bounds[2 * a] + bounds[2 * a + 1]) / 2.0 - world[a]) < 0.5);
  }

  // Events: the representation was created, the names changed.
  bool representationModified = false;
  bool namesModified = false;
  for (const auto& event : recorder.Events)
  {
    representationModified |= event.first == vtkSegmentation::RepresentationModified && event.second == "ball";
    namesModified |= event.first == vtkSegmentation::ContainedRepresentationNamesModified;
  }
  QVERIFY(representationModified);
  QVERIFY(namesModified);
  std::vector<std::string> contained;
  segmentation->GetContainedRepresentationNames(contained);
  QCOMPARE(ToList(contained), QStringList({ Labelmap, Surface }));
}

void SegmentationKernelTests::surfaceToLabelmap_data()
{
  QTest::addColumn<double>("oversampling");
  QTest::newRow("no oversampling") << 1.0;
  QTest::newRow("oversampling 2") << 2.0;
}

void SegmentationKernelTests::surfaceToLabelmap()
{
  QFETCH(double, oversampling);
  const double radius = 10.0;
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetCenter(1.0, 2.0, 3.0);
  sphere->SetThetaResolution(80);
  sphere->SetPhiResolution(80);
  sphere->Update();

  vtkNew<vtkSegmentation> segmentation;
  // Set before the segment is added: with the default source AddSegment() would turn the sphere
  // into a labelmap straight away, before the reference geometry below is in place.
  segmentation->SetSourceRepresentationName(Surface);
  vtkNew<vtkSegment> segment;
  segment->AddRepresentation(Surface, sphere->GetOutput());
  QVERIFY(segmentation->AddSegment(segment, "ball"));

  // Reference: 0.8 mm voxels over a 40 mm cube around the sphere, oblique.
  vtkNew<vtkTransform> transform;
  transform->Translate(1.0 - 16.0, 2.0 - 16.0, 3.0 - 16.0);
  transform->RotateY(10);
  transform->Scale(0.8, 0.8, 0.8);
  const int extent[6] = { -5, 44, -5, 44, -5, 44 };
  segmentation->GetConverter()->SetConversionParameter("Reference image geometry",
    vtkSegmentationConverter::SerializeImageGeometry(transform->GetMatrix(), extent));
  segmentation->GetConverter()->SetConversionParameter("Oversampling factor",
    QString::number(oversampling).toStdString());
  QVERIFY(segmentation->CreateRepresentation(Labelmap));
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(Labelmap));
  QVERIFY(labelmap);
  // An oversampling of 2 halves the voxel edge from 0.8 to 0.4, so the same volume takes eight
  // times as many voxels.
  const double voxelSize = 0.8 / oversampling;
  QVERIFY(std::fabs(labelmap->GetSpacing()[0] - voxelSize) < 1e-9);
  const double volume = CountValue(labelmap, 1) * voxelSize * voxelSize * voxelSize;
  // The polygonal sphere is slightly smaller than the ideal one.
  const double expected = SurfaceVolume(sphere->GetOutput());
  QVERIFY2(std::fabs(volume - expected) / expected < 0.04,
    qPrintable(QString("volume %1, expected %2").arg(volume).arg(expected)));
  // Cropped to the surface, inside the reference region.
  const int* e = labelmap->GetExtent();
  for (int a = 0; a < 3; ++a)
  {
    // The reference has 50 voxels per axis (-5..44), so the extent must stay under 46, or 96 when
    // oversampled. The sphere is 20 across, about 25 voxels of 0.8, so an uncropped result fails
    // clearly.
    QVERIFY(e[2 * a + 1] - e[2 * a] + 1 < 50 * oversampling - 4);
  }
  double bounds[6];
  labelmap->GetWorldBounds(bounds);
  const double centre[3] = { 1.0, 2.0, 3.0 };
  for (int a = 0; a < 3; ++a)
  {
    // Guards against cropping too much: on each axis the labelmap must come within 1 unit of both
    // ends of the sphere, for X below -8 and above 10.
    QVERIFY(bounds[2 * a] < centre[a] - radius + 1.0 && bounds[2 * a + 1] > centre[a] + radius - 1.0);
  }
}

void SegmentationKernelTests::roundTrip()
{
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(28, 10.0, ObliqueMatrix(1.0));
  const vtkIdType voxels = CountValue(ball, 1);
  vtkNew<vtkSegmentation> segmentation;
  vtkNew<vtkSegment> segment;
  segment->AddRepresentation(Labelmap, ball);
  QVERIFY(segmentation->AddSegment(segment, "ball"));
  segmentation->GetConverter()->SetConversionParameter("Smoothing factor", "0.2");
  QVERIFY(segmentation->CreateRepresentation(Surface));

  // Back to a labelmap in the original grid from the surface alone.
  vtkNew<vtkSegmentation> surfaces;
  surfaces->SetSourceRepresentationName(Surface);
  // The grid of the original ball, so the result can be compared with it voxel by voxel without a
  // shift between the two.
  surfaces->GetConverter()->SetConversionParameter("Reference image geometry",
    vtkSegmentationConverter::SerializeImageGeometry(ball));
  vtkNew<vtkSegment> copy;
  // The second segmentation receives the surface and nothing else, so what comes back cannot have
  // been taken from the original labelmap.
  copy->AddRepresentation(Surface, segment->GetRepresentation(Surface));
  QVERIFY(surfaces->AddSegment(copy, "ball"));
  QVERIFY(surfaces->CreateRepresentation(Labelmap));
  vtkOrientedImageData* back = vtkOrientedImageData::SafeDownCast(copy->GetRepresentation(Labelmap));
  QVERIFY(vtkOrientedImageDataResample::DoGeometriesMatch(back, ball));
  const vtkIdType backVoxels = CountValue(back, 1);
  // The ball has about 4200 voxels, so some 200 may be won or lost at its rim through smoothing
  // and rounding.
  QVERIFY2(std::abs(backVoxels - voxels) < voxels * 0.05,
    qPrintable(QString("%1 voxels, originally %2").arg(backVoxels).arg(voxels)));
  // Voxel by voxel, most agree.
  vtkNew<vtkOrientedImageData> difference;
  difference->DeepCopy(back);
  vtkNew<vtkOrientedImageData> resampled;
  // The new labelmap may have another extent than the ball. Brought onto that extent, the same
  // index v means the same voxel in both arrays.
  QVERIFY(vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(ball, back, resampled));
  vtkIdType disagree = 0;
  for (vtkIdType v = 0; v < resampled->GetNumberOfPoints(); ++v)
  {
    disagree += resampled->GetPointData()->GetScalars()->GetComponent(v, 0) !=
                back->GetPointData()->GetScalars()->GetComponent(v, 0);
  }
  // The count above could agree even for a ball that moved sideways; this comparison could not.
  QVERIFY(disagree < voxels * 0.1);
}

void SegmentationKernelTests::sourceChangeUpdatesDerived()
{
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(20, 4.0, nullptr);
  vtkNew<vtkSegmentation> segmentation;
  vtkNew<vtkSegment> segment;
  segment->AddRepresentation(Labelmap, ball);
  QVERIFY(segmentation->AddSegment(segment, "ball"));
  QVERIFY(segmentation->CreateRepresentation(Surface));
  const double before = SurfaceVolume(vtkPolyData::SafeDownCast(segment->GetRepresentation(Surface)));

  EventRecorder recorder(segmentation);
  // Paint a bigger ball into the labelmap: the closed surface follows.
  vtkSmartPointer<vtkOrientedImageData> bigger = MakeBall(20, 8.0, nullptr);
  // Painted straight into the image object that the segment holds. No method of the segmentation
  // is called: it has to notice the change by observing the image.
  QVERIFY(vtkOrientedImageDataResample::ModifyImage(ball, bigger, vtkOrientedImageDataResample::OPERATION_MAXIMUM));
  const double after = SurfaceVolume(vtkPolyData::SafeDownCast(segment->GetRepresentation(Surface)));
  // Doubling the radius makes the volume eight times as large. The factor 4 is a loose bound that
  // still rules out the old surface. The surface is fetched from the segment again, since an
  // update may have put a new object there.
  QVERIFY2(after > 4.0 * before, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
  bool sourceModified = false;
  for (const auto& event : recorder.Events)
  {
    sourceModified |= event.first == vtkSegmentation::SourceRepresentationModified && event.second == "ball";
  }
  QVERIFY(sourceModified);

  // Switched off, changes of the source leave the surface as it is.
  QVERIFY(segmentation->SetSourceRepresentationModifiedEnabled(false));
  ball->FillScalars(0);
  // An exact comparison: the surface must not have been touched at all, although the labelmap is
  // now empty.
  QCOMPARE(SurfaceVolume(vtkPolyData::SafeDownCast(segment->GetRepresentation(Surface))), after);
  segmentation->SetSourceRepresentationModifiedEnabled(true);
  // Catches up on the change made while updates were off. The labelmap holds only zeros by now, so
  // the surface ends up without points.
  segmentation->UpdateNonSourceRepresentations();
  QCOMPARE(vtkPolyData::SafeDownCast(segment->GetRepresentation(Surface))->GetNumberOfPoints(), vtkIdType(0));
}

void SegmentationKernelTests::removeRepresentation()
{
  vtkNew<vtkSegmentation> segmentation;
  vtkNew<vtkSegment> segment;
  segment->AddRepresentation(Labelmap, MakeBall(8, 2.0, nullptr));
  QVERIFY(segmentation->AddSegment(segment, "ball"));
  QVERIFY(segmentation->CreateRepresentation(Surface));
  // A new segment gets the representations the others hold.
  const std::string id = segmentation->AddEmptySegment();
  QVERIFY(segmentation->GetSegment(id)->GetRepresentation(Surface));
  QVERIFY(segmentation->ContainsRepresentation(Surface));
  // Removing the surface affects all segments, and the labelmaps they were made from stay.
  QVERIFY(segmentation->RemoveRepresentation(Surface));
  QVERIFY(!segmentation->ContainsRepresentation(Surface));
  QVERIFY(segment->GetRepresentation(Labelmap));
  // The source is never removed.
  QVERIFY(!segmentation->RemoveRepresentation(Labelmap));
  QVERIFY(segmentation->ContainsRepresentation(Labelmap));
}

void SegmentationKernelTests::conversionEdgeCases()
{
  vtkNew<vtkSegmentation> segmentation;
  // No path to an unknown representation.
  QVERIFY(!segmentation->CreateRepresentation("Planar contour"));
  // Empty segments convert to empty representations.
  const std::string id = segmentation->AddEmptySegment();
  QVERIFY(segmentation->CreateRepresentation(Surface));
  // The representation exists but has no points, so code that uses it needs no special case for a
  // missing one.
  vtkPolyData* surface = vtkPolyData::SafeDownCast(segmentation->GetSegment(id)->GetRepresentation(Surface));
  QVERIFY(surface);
  QCOMPARE(surface->GetNumberOfPoints(), vtkIdType(0));
  // The same segment object cannot be added twice.
  QVERIFY(!segmentation->AddSegment(segmentation->GetSegment(id), "again"));
  QCOMPARE(segmentation->GetNumberOfSegments(), 1);
  // A path that does not start at the source is refused.
  vtkNew<vtkSegmentationConversionPaths> paths;
  segmentation->GetConverter()->GetPossibleConversions(Surface, Labelmap, paths);
  // The converter does know a way from surface to labelmap. It is this segmentation that refuses
  // it, as its source is the labelmap and the path begins elsewhere.
  QCOMPARE(paths->GetNumberOfPaths(), 1);
  QVERIFY(!segmentation->CreateRepresentation(paths->GetPath(0), nullptr));
  // A labelmap touching the image border still gives a closed surface.
  vtkNew<vtkOrientedImageData> full;
  full->SetExtent(0, 4, 0, 4, 0, 4);
  full->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  full->FillScalars(1);
  vtkNew<vtkSegment> block;
  block->AddRepresentation(Labelmap, full);
  QVERIFY(segmentation->AddSegment(block, "block"));
  // Smoothing would round the block's corners and take volume away, so it is off for the check
  // below. The surface is then asked for a second time with true, as the segmentation already
  // holds one.
  segmentation->GetConverter()->SetConversionParameter("Smoothing factor", "-1");
  QVERIFY(segmentation->CreateRepresentation(Surface, true));
  vtkPolyData* blockSurface = vtkPolyData::SafeDownCast(block->GetRepresentation(Surface));
  QCOMPARE(BoundaryEdges(blockSurface), vtkIdType(0));
  // 5 * 5 * 5 voxels of size 1 make 125 when the surface runs half a voxel outside the outer voxel
  // centres. Through the centres themselves it would enclose 4 * 4 * 4 = 64, which the tolerance
  // excludes.
  QVERIFY(std::fabs(SurfaceVolume(blockSurface) - 125.0) < 20.0);
}

void SegmentationKernelTests::commonLabelmapGeometry()
{
  vtkNew<vtkSegmentation> segmentation;
  // Without segments there is nothing to enclose, which is reported as an empty text.
  QVERIFY(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS).empty());
  vtkNew<vtkOrientedImageData> first;
  first->SetExtent(0, 9, 0, 9, 0, 9);
  first->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  first->FillScalars(0);
  first->SetScalarComponentFromDouble(2, 2, 2, 0, 1);
  vtkNew<vtkOrientedImageData> second;
  // Copied for the same geometry, then cleared and given one voxel at another place.
  second->DeepCopy(first);
  second->FillScalars(0);
  second->SetScalarComponentFromDouble(7, 8, 3, 0, 1);
  vtkNew<vtkSegment> a;
  a->AddRepresentation(Labelmap, first);
  vtkNew<vtkSegment> b;
  b->AddRepresentation(Labelmap, second);
  QVERIFY(segmentation->AddSegment(a, "a"));
  QVERIFY(segmentation->AddSegment(b, "b"));

  // Reads the geometry text back without allocating voxels and returns the extent as a list that
  // QCOMPARE can print.
  auto extentOf = [](const std::string& geometry) {
    vtkNew<vtkOrientedImageData> image;
    vtkSegmentationConverter::DeserializeImageGeometry(geometry, image, false);
    QList<int> e;
    for (int i = 0; i < 6; ++i)
    {
      e << image->GetExtent()[i];
    }
    return e;
  };
  // The smallest box around both set voxels, (2, 2, 2) and (7, 8, 3): I 2..7, J 2..8, K 2..3.
  // Given a list of ids, just those segments count, so "b" alone gives its single voxel. The union
  // of whole segments ignores where the labels are and stays at 0..9.
  QCOMPARE(extentOf(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS)),
    QList<int>({ 2, 7, 2, 8, 2, 3 }));
  QCOMPARE(extentOf(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS,
             { "b" })),
    QList<int>({ 7, 7, 8, 8, 3, 3 }));
  QCOMPARE(extentOf(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_SEGMENTS)),
    QList<int>({ 0, 9, 0, 9, 0, 9 }));
  // One voxel more on every side of the effective box: 2..7 becomes 1..8, 2..8 becomes 1..9, and
  // 2..3 becomes 1..4.
  QCOMPARE(
    extentOf(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS_PADDED)),
    QList<int>({ 1, 8, 1, 9, 1, 4 }));

  // A reference geometry with half the spacing: extents are expressed in it
  // (fine voxels 3 to 5 overlap coarse voxel 2).
  vtkNew<vtkMatrix4x4> fine;
  for (int a2 = 0; a2 < 3; ++a2)
  {
    fine->SetElement(a2, a2, 0.5);
  }
  const int referenceExtent[6] = { 0, 19, 0, 19, 0, 19 };
  segmentation->GetConverter()->SetConversionParameter("Reference image geometry",
    vtkSegmentationConverter::SerializeImageGeometry(fine, referenceExtent));
  QCOMPARE(extentOf(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_REFERENCE_GEOMETRY)),
    QList<int>({ 0, 19, 0, 19, 0, 19 }));
  // Coarse voxel 2 covers 1.5 to 2.5 in the world, which is 3 to 5 in steps of 0.5. Its centre
  // alone would give index 4 and lose half of the voxel on each side.
  QCOMPARE(extentOf(segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS,
             { "a" })),
    QList<int>({ 3, 5, 3, 5, 3, 5 }));
}

void SegmentationKernelTests::collapseManySegmentsToOneLayer()
{
  // 300 segments of one voxel each, every one on its own labelmap.
  vtkNew<vtkSegmentation> segmentation;
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  for (int s = 0; s < 300; ++s)
  {
    vtkNew<vtkOrientedImageData> labelmap;
    // 20 * 15 = 300 voxels, one for each segment, so no two segments overlap and overlap cannot be
    // what keeps layers apart.
    labelmap->SetExtent(0, 19, 0, 14, 0, 0);
    labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    labelmap->GetPointData()->GetScalars()->Fill(0);
    labelmap->GetPointData()->GetScalars()->SetComponent(s, 0, 1);
    vtkNew<vtkSegment> segment;
    segment->AddRepresentation(labelmapName, labelmap);
    // Added without an id. The order of adding is kept, so GetNthSegment(s) below finds the
    // segment that owns voxel s.
    QVERIFY(segmentation->AddSegment(segment));
  }
  QCOMPARE(segmentation->GetNumberOfLayers(), 300);
  // Unforced: 255 labels to a layer.
  QVERIFY(segmentation->CollapseBinaryLabelmaps(false));
  // An unsigned char holds the labels 1 to 255 beside the background 0, so 300 segments need two
  // layers, one full and one with the other 45.
  QCOMPARE(segmentation->GetNumberOfLayers(), 2);
  // Forced: one layer, each segment still exactly its voxel.
  QVERIFY(segmentation->CollapseBinaryLabelmaps(true));
  // One layer must now hold 300 different labels, more than an unsigned char can, so its voxels
  // need a wider type.
  QCOMPARE(segmentation->GetNumberOfLayers(), 1);
  for (int s = 0; s < 300; ++s)
  {
    vtkSegment* segment = segmentation->GetNthSegment(s);
    vtkOrientedImageData* layer = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(labelmapName));
    int extent[6];
    QVERIFY(vtkOrientedImageDataResample::CalculateLabelExtent(layer, segment->GetLabelValue(), extent));
    // Turns the corners of the label's extent back into a voxel number: voxel 47 lies at I 7, J 2,
    // and 7 + 20 * 2 = 47. Both corners giving s means the label covers that one voxel and nothing
    // else.
    QCOMPARE(extent[0] + 20 * extent[2], s);
    QCOMPARE(extent[1] + 20 * extent[3], s);
  }
}

void SegmentationKernelTests::collapseAndSeparateLayers()
{
  // A and B apart, C overlapping A; each in its own labelmap at first.
  vtkNew<vtkSegmentation> segmentation;
  // Each ball reaches 3 voxels from its centre at 4, so along X A covers 1..7, B covers 13..19 and
  // C covers 4..10. C meets A but not B.
  vtkNew<vtkMatrix4x4> atA, atB, atC;
  atB->SetElement(0, 3, 12.0);
  atC->SetElement(0, 3, 3.0);
  const char* ids[3] = { "A", "B", "C" };
  vtkMatrix4x4* places[3] = { atA, atB, atC };
  std::vector<vtkIdType> counts;
  for (int s = 0; s < 3; ++s)
  {
    vtkNew<vtkSegment> segment;
    vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(9, 3.0, places[s]);
    // Kept before any merging as the figure each later step is measured against.
    counts.push_back(CountValue(ball, 1));
    segment->AddRepresentation(Labelmap, ball);
    QVERIFY(segmentation->AddSegment(segment, ids[s]));
  }
  QCOMPARE(segmentation->GetNumberOfLayers(), 3);
  // Counts by the segment's current label value, since merging may renumber it, and fetches the
  // labelmap again each time because merging may replace it.
  auto segmentVoxels = [&](const char* id) {
    vtkSegment* segment = segmentation->GetSegment(id);
    return CountValue(vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(Labelmap)),
      segment->GetLabelValue());
  };

  QVERIFY(segmentation->CollapseBinaryLabelmaps(false));
  // Without force no voxel may be lost, so overlapping segments cannot share a layer. A and B go
  // together, C gets its own.
  QCOMPARE(segmentation->GetNumberOfLayers(), 2);
  QCOMPARE(segmentation->GetLayerIndex("A"), 0);
  QCOMPARE(segmentation->GetLayerIndex("B"), 0);
  QCOMPARE(segmentation->GetLayerIndex("C"), 1);
  // In a shared layer the label value is all that tells the segments apart.
  QVERIFY(segmentation->GetSegment("A")->GetLabelValue() != segmentation->GetSegment("B")->GetLabelValue());
  for (int s = 0; s < 3; ++s)
  {
    QCOMPARE(segmentVoxels(ids[s]), counts[s]);
  }
  // A surface of a segment in a shared layer is that segment's alone.
  QVERIFY(segmentation->CreateRepresentation(Surface));
  double bounds[6];
  vtkPolyData::SafeDownCast(segmentation->GetSegment("B")->GetRepresentation(Surface))->GetBounds(bounds);
  // B's voxels run from 13 to 19, so its surface lies between about 12.5 and 19.5. A surface of
  // the whole layer would begin near A, below 1.
  QVERIFY(bounds[0] > 12.0 && bounds[1] < 20.0);

  QVERIFY(segmentation->SeparateSegmentLabelmap("B"));
  QCOMPARE(segmentation->GetNumberOfLayers(), 3);
  QCOMPARE(segmentVoxels("B"), counts[1]);
  QCOMPARE(segmentVoxels("A"), counts[0]);
  // In a labelmap of its own the segment goes back to label 1.
  QCOMPARE(segmentation->GetSegment("B")->GetLabelValue(), 1);
  vtkOrientedImageData* layerA =
    vtkOrientedImageData::SafeDownCast(segmentation->GetSegment("A")->GetRepresentation(Labelmap));
  // Either label may be A's, so both are counted together. Any voxel of B left behind would raise
  // the sum.
  QCOMPARE(CountValue(layerA, 2) + CountValue(layerA, 1), counts[0]); // B's voxels left the shared layer

  QVERIFY(segmentation->CollapseBinaryLabelmaps(true));
  // Forced into one layer, a voxel can belong to one segment alone. B touches nobody and keeps
  // everything, C keeps everything as the last one written, and A pays for the overlap.
  QCOMPARE(segmentation->GetNumberOfLayers(), 1);
  QCOMPARE(segmentVoxels("B"), counts[1]);
  QCOMPARE(segmentVoxels("C"), counts[2]);
  QVERIFY(segmentVoxels("A") < counts[0]); // C, added later, took the overlap

  vtkNew<vtkSegmentation> surfaces;
  surfaces->SetSourceRepresentationName(Surface);
  // With surfaces as the source there are no labelmap layers to merge, and the call says so by
  // returning false.
  QVERIFY(!surfaces->CollapseBinaryLabelmaps());
}

//----------------------------------------------------------------------------
void SegmentationKernelTests::historyUndoRedo()
{
  vtkNew<vtkSegmentation> segmentation;
  vtkSmartPointer<vtkOrientedImageData> ball = MakeBall(16, 3.0, nullptr);
  vtkNew<vtkSegment> segment;
  segment->SetName("Ball");
  segment->AddRepresentation(Labelmap, ball);
  QVERIFY(segmentation->AddSegment(segment, "ball"));
  const vtkIdType small = CountValue(ball, 1);

  vtkNew<vtkSegmentationHistory> history;
  QVERIFY(!history->SaveState()); // no segmentation yet
  history->SetSegmentation(segmentation);
  QVERIFY(!history->IsRestorePreviousStateAvailable());
  // The state is saved before the edit: it is what undo goes back to.
  QVERIFY(history->SaveState());

  // An edit: the ball grows, is renamed and a segment is added.
  QVERIFY(vtkOrientedImageDataResample::ModifyImage(ball, MakeBall(16, 6.0, nullptr),
    vtkOrientedImageDataResample::OPERATION_MAXIMUM));
  const vtkIdType large = CountValue(ball, 1);
  QVERIFY(large > small);
  segment->SetName("Bigger");
  segmentation->AddEmptySegment("other");
  QVERIFY(history->IsRestorePreviousStateAvailable());
  // Nothing was undone yet, so there is nothing to redo.
  QVERIFY(!history->IsRestoreNextStateAvailable());

  // The edited state was never saved by the test, yet redo below brings it back. Undo therefore
  // has to store the current state before it restores the older one.
  QVERIFY(history->RestorePreviousState());
  QCOMPARE(Ids(segmentation), QStringList({ "ball" }));
  // Looked up again by id, since restoring may put other segment objects in place of the ones held
  // before.
  vtkSegment* restored = segmentation->GetSegment("ball");
  QCOMPARE(QString(restored->GetName()), QString("Ball"));
  QCOMPARE(CountValue(vtkOrientedImageData::SafeDownCast(restored->GetRepresentation(Labelmap)), 1), small);
  // The single saved state is the one now in place, so no earlier one is left.
  QVERIFY(!history->IsRestorePreviousStateAvailable());
  QVERIFY(history->IsRestoreNextStateAvailable());

  QVERIFY(history->RestoreNextState());
  QCOMPARE(Ids(segmentation), QStringList({ "ball", "other" }));
  QCOMPARE(QString(segmentation->GetSegment("ball")->GetName()), QString("Bigger"));
  QCOMPARE(
    CountValue(vtkOrientedImageData::SafeDownCast(segmentation->GetSegment("ball")->GetRepresentation(Labelmap)), 1),
    large);
  QVERIFY(!history->IsRestoreNextStateAvailable());

  // Undo, then a new edit: the redo branch is gone.
  QVERIFY(history->RestorePreviousState());
  // Saving after an undo starts a new line of states. Keeping the undone ones would let redo jump
  // to a state that does not follow from the present one.
  QVERIFY(history->SaveState());
  segmentation->AddEmptySegment("third");
  QVERIFY(!history->IsRestoreNextStateAvailable());
  // Goes back to the state saved just before "third" was added, so that the new line works like
  // the first.
  QVERIFY(history->RestorePreviousState());
  QCOMPARE(Ids(segmentation), QStringList({ "ball" }));

  history->RemoveAllStates();
  QVERIFY(!history->IsRestorePreviousStateAvailable());
  QVERIFY(!history->IsRestoreNextStateAvailable());
}

void SegmentationKernelTests::historyLimit()
{
  vtkNew<vtkSegmentation> segmentation;
  vtkNew<vtkSegmentationHistory> history;
  history->SetSegmentation(segmentation);
  history->SetMaximumNumberOfStates(2);
  for (int i = 0; i < 4; ++i)
  {
    // Each state is saved before its segment is added, so the four hold zero, one, two and three
    // segments. With room for two, the older ones are dropped and those with two and three
    // segments remain.
    QVERIFY(history->SaveState());
    segmentation->AddEmptySegment("s" + std::to_string(i));
  }
  QCOMPARE(history->GetNumberOfStates(), 2);
  int undone = 0;
  while (history->RestorePreviousState())
  {
    ++undone;
  }
  QCOMPARE(undone, 2);
  // The oldest state kept has s0 and s1, so undo stops there and does not reach the empty
  // segmentation.
  QCOMPARE(Ids(segmentation), QStringList({ "s0", "s1" }));
  int redone = 0;
  while (history->RestoreNextState())
  {
    ++redone;
  }
  QCOMPARE(redone, 2);
  // The state with all four segments was current when undo began. It comes back too, so keeping it
  // for redo must not push out either of the two saved states.
  QCOMPARE(Ids(segmentation), QStringList({ "s0", "s1", "s2", "s3" }));
}

void SegmentationKernelTests::labelExtentsInOnePass_data()
{
  QTest::addColumn<int>("scalarType");
  // The scan depends on the voxel type: a small unsigned one, a signed one and one that can hold
  // fractions.
  QTest::newRow("unsigned char") << VTK_UNSIGNED_CHAR;
  QTest::newRow("short") << VTK_SHORT;
  QTest::newRow("float") << VTK_FLOAT;
}

void SegmentationKernelTests::labelExtentsInOnePass()
{
  QFETCH(int, scalarType);
  // Scattered labels 1..9 (and a fraction in the float image, which is no
  // label) on an extent that does not start at 0.
  vtkNew<vtkOrientedImageData> image;
  image->SetExtent(-3, 12, 2, 9, -1, 4);
  image->AllocateScalars(scalarType, 1);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  scalars->Fill(0);
  // A fixed start value makes each run see the same image. Unsigned arithmetic wraps by definition
  // in C++, so the sequence does not depend on the platform.
  unsigned state = 12345;
  for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
  {
    state = state * 1103515245u + 12345u;
    // Takes the upper bits, which vary better than the lowest ones in this kind of generator. Of
    // 40 possible picks 9 become labels, so somewhat under a quarter of the voxels are set.
    const unsigned pick = (state >> 16) % 40;
    scalars->SetComponent(v, 0, pick < 9 ? double(pick + 1) : 0.0);
  }
  if (scalarType == VTK_FLOAT)
  {
    // Cut down to a whole number this would count as label 2 and could widen that label's extent.
    scalars->SetComponent(5, 0, 2.5);
  }
  std::map<int, std::array<int, 6>> extents;
  vtkOrientedImageDataResample::CalculateLabelExtents(image, extents);
  QCOMPARE(int(extents.size()), 9);
  // Each the extent the scan of that one label finds.
  for (int label = 1; label <= 10; ++label)
  {
    int one[6];
    const bool found = vtkOrientedImageDataResample::CalculateLabelExtent(image, label, one);
    // Uses count(), since operator[] would insert a missing label and make the map look as if it
    // had been found.
    QCOMPARE(extents.count(label) == 1, found);
    if (found)
    {
      for (int b = 0; b < 6; ++b)
      {
        QCOMPARE(extents[label][b], one[b]);
      }
    }
  }
  vtkNew<vtkOrientedImageData> empty;
  // The map still holds the nine labels from above, so an empty result shows that the call clears
  // it first.
  vtkOrientedImageDataResample::CalculateLabelExtents(empty, extents);
  QVERIFY(extents.empty());
}

void SegmentationKernelTests::sharedLayerSurfacesInOnePass()
{
  // Three boxes of labels 1, 2 and 3 in one layer shared by three segments.
  vtkNew<vtkOrientedImageData> layer;
  layer->SetExtent(0, 29, 0, 19, 0, 9);
  layer->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  layer->GetPointData()->GetScalars()->Fill(0);
  // Minimum and maximum per axis, both included. The boxes differ in size and place and leave gaps
  // along I, so a surface made from the wrong label cannot pass.
  const int boxes[3][6] = { { 2, 6, 2, 6, 2, 6 }, { 10, 17, 4, 12, 1, 8 }, { 21, 27, 12, 18, 3, 5 } };
  for (int b = 0; b < 3; ++b)
    for (int k = boxes[b][4]; k <= boxes[b][5]; ++k)
      for (int j = boxes[b][2]; j <= boxes[b][3]; ++j)
        for (int i = boxes[b][0]; i <= boxes[b][1]; ++i)
          layer->SetScalarComponentFromDouble(i, j, k, 0, b + 1);
  vtkNew<vtkSegmentation> segmentation;
  segmentation->SetSourceRepresentationName(Labelmap);
  for (int b = 0; b < 3; ++b)
  {
    vtkNew<vtkSegment> segment;
    // Tells which voxels of the shared layer belong to this segment; the three segments all hold
    // the same image object.
    segment->SetLabelValue(b + 1);
    segment->AddRepresentation(Labelmap, layer);
    QVERIFY(segmentation->AddSegment(segment, "S" + std::to_string(b)));
  }
  QVERIFY(segmentation->CreateRepresentation(Surface));
  // Each surface is the one a conversion of that label alone makes.
  vtkNew<vtkBinaryLabelmapToClosedSurfaceConversionRule> alone;
  for (int b = 0; b < 3; ++b)
  {
    vtkPolyData* surface =
      vtkPolyData::SafeDownCast(segmentation->GetSegment("S" + std::to_string(b))->GetRepresentation(Surface));
    QVERIFY(surface && surface->GetNumberOfPoints() > 0);
    vtkNew<vtkPolyData> expected;
    // Converts one label by itself, as the yardstick for the surfaces made together. The results
    // must be equal and not just close, hence the exact comparisons of points, cells and bounds.
    QVERIFY(alone->ConvertImage(layer, b + 1, expected));
    QCOMPARE(surface->GetNumberOfPoints(), expected->GetNumberOfPoints());
    QCOMPARE(surface->GetNumberOfCells(), expected->GetNumberOfCells());
    double bounds[6];
    double expectedBounds[6];
    surface->GetBounds(bounds);
    expected->GetBounds(expectedBounds);
    for (int a = 0; a < 6; ++a)
    {
      QCOMPARE(bounds[a], expectedBounds[a]);
    }
    // Near its own box, not another label's.
    QVERIFY(bounds[0] > boxes[b][0] - 1.5 && bounds[1] < boxes[b][1] + 1.5);
  }
}

void SegmentationKernelTests::conversionProgressAndCancel_data()
{
  QTest::addColumn<int>("abortAt"); // the progress event whose observer aborts (0: none)
  QTest::newRow("to the end") << 0;
  QTest::newRow("cancelled after the first segment") << 1;
  QTest::newRow("cancelled after the last segment") << 3;
}

void SegmentationKernelTests::conversionProgressAndCancel()
{
  QFETCH(int, abortAt);
  vtkNew<vtkOrientedImageData> layer;
  layer->SetExtent(0, 19, 0, 9, 0, 9);
  layer->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  layer->GetPointData()->GetScalars()->Fill(0);
  // Blocks of 4 * 5 * 5 voxels at I 1..4, 7..10 and 13..16, one for each label, with two empty
  // voxels between them.
  for (int b = 0; b < 3; ++b)
    for (int k = 2; k <= 6; ++k)
      for (int j = 2; j <= 6; ++j)
        for (int i = 6 * b + 1; i <= 6 * b + 4; ++i)
          layer->SetScalarComponentFromDouble(i, j, k, 0, b + 1);
  vtkNew<vtkSegmentation> segmentation;
  segmentation->SetSourceRepresentationName(Labelmap);
  for (int b = 0; b < 3; ++b)
  {
    vtkNew<vtkSegment> segment;
    segment->SetLabelValue(b + 1);
    segment->AddRepresentation(Labelmap, layer);
    QVERIFY(segmentation->AddSegment(segment, "S" + std::to_string(b)));
  }
  // What the callback needs, passed as its client data: the progress values seen so far, when to
  // abort, and the command that carries the abort flag.
  struct Seen
  {
    QList<double> Fractions;
    int AbortAt = 0;
    vtkCallbackCommand* Command = nullptr;
  } seen;
  seen.AbortAt = abortAt;
  vtkNew<vtkCallbackCommand> observer;
  seen.Command = observer;
  observer->SetClientData(&seen);
  observer->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    auto* self = static_cast<Seen*>(clientData);
    self->Fractions << *static_cast<double*>(callData);
    // The size is taken after adding, so it is at least 1 and an AbortAt of 0 never matches.
    if (self->Fractions.size() == self->AbortAt)
    {
      // The abort flag is how a VTK observer tells the code that sent the event to stop.
      self->Command->SetAbortFlag(1);
    }
  });
  segmentation->AddObserver(vtkCommand::ProgressEvent, observer);
  const bool made = segmentation->CreateRepresentation(Surface);
  // A conversion left alone reports once per segment. A cancelled one sends nothing after the
  // event that stopped it.
  const int events = abortAt == 0 ? 3 : abortAt;
  QCOMPARE(seen.Fractions.size(), events);
  for (int e = 0; e < events; ++e)
  {
    // The value is the share of segments done, reported after each of them: 1/3, 2/3 and 1.
    QVERIFY(std::fabs(seen.Fractions[e] - (e + 1) / 3.0) < 1e-9);
  }
  // Cancelling at the last event still counts, although all three surfaces have been computed by
  // then: the call returns false and the representation is not there.
  QCOMPARE(made, abortAt == 0);
  QCOMPARE(segmentation->ContainsRepresentation(Surface), abortAt == 0);
  for (int b = 0; b < 3; ++b)
  {
    // Cancelled, no segment keeps a surface; else each has its own.
    vtkPolyData* surface =
      vtkPolyData::SafeDownCast(segmentation->GetSegment("S" + std::to_string(b))->GetRepresentation(Surface));
    // Covers the segments converted before the cancel as well. Leaving theirs would give a
    // segmentation in which some segments have a surface and others do not.
    QCOMPARE(surface != nullptr, abortAt == 0);
  }
}

// Generates a main() without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(SegmentationKernelTests)
#include "SegmentationKernelTests.moc"

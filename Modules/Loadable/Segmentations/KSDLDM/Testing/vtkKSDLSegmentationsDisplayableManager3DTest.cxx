// Segmentations drawn in a 3D view: the representation each display node
// shows in 3D (its preferred poly-data one when held, else the source when
// it is poly data, else the closed surface), nothing converted by the view
// itself, opacities, and a second poly-data representation made by a rule
// of the test ("Outline box": the bounding box of a segment's labelmap).

#include <vtkKSDLSegmentationsDisplayableManager3D.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSegmentationConverterFactory.h>
#include <vtkSegmentationConverterRule.h>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <string>

namespace
{
// Checks which poly data and what opacity the 3D view gives each segment. The conversion rule and
// the displayable manager's class are registered once; every test then gets its own scene,
// renderer and manager group, holding one segmentation with two labelmap segments, "small" and
// "large". A test creates or removes representations on the segmentation, sets names or opacities
// on the display node, has the manager update, and reads back its actors and poly data. Poly data
// is compared by pointer, so the view must draw the very object the segment holds, not an equal
// copy.
const char* const Labelmap = "Binary labelmap";
const char* const Surface = "Closed surface";
const char* const Outline = "Outline box";

/// Binary labelmap to "Outline box": the 8 corners of the labelmap's
/// bounds as a cube surface.
class vtkOutlineBoxConversionRule : public vtkSegmentationConverterRule
{
public:
  static vtkOutlineBoxConversionRule* New();
  vtkTypeMacro(vtkOutlineBoxConversionRule, vtkSegmentationConverterRule);
  // Hands over a new reference, as New() does: the caller has to release it.
  vtkSegmentationConverterRule* CreateRuleInstance() override { return vtkOutlineBoxConversionRule::New(); }
  const char* GetName() override { return "Binary labelmap to outline box"; }
  const char* GetSourceRepresentationName() override { return Labelmap; }
  const char* GetTargetRepresentationName() override { return Outline; }
  vtkDataObject* ConstructRepresentationObjectByRepresentation(const std::string& name) override
  {
    // The objects come from New(), so the caller owns them. A name other than the rule's source or
    // target gives null.
    if (name == Labelmap)
    {
      return vtkOrientedImageData::New();
    }
    return name == Outline ? vtkPolyData::New() : nullptr;
  }
  // A fixed cost: neither object is looked at, so both may be null.
  unsigned int GetConversionCost(vtkDataObject*, vtkDataObject*) override { return 100; }
  bool Convert(vtkSegment* segment) override
  {
    // The cast gives null both when the segment holds no labelmap and when the object under that
    // name has another type. Either way the conversion fails and the segment stays unchanged.
    vtkOrientedImageData* image = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(Labelmap));
    if (!image)
    {
      return false;
    }
    double bounds[6];
    image->GetBounds(bounds);
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(bounds);
    cube->Update();
    vtkNew<vtkPolyData> box;
    // A deep copy leaves the box with its own points and cells, independent of the cube source,
    // which is released when this method returns.
    box->DeepCopy(cube->GetOutput());
    segment->AddRepresentation(Outline, box);
    return true;
  }
};
vtkStandardNewMacro(vtkOutlineBoxConversionRule);

/// A labelmap of \a size^3 voxels of 1 mm, all 1, starting at \a origin.
vtkSmartPointer<vtkOrientedImageData> Cube(double origin, int size)
{
  auto image = vtkSmartPointer<vtkOrientedImageData>::New();
  // Extents include both ends, hence size - 1: a size of 6 gives indices 0 to 5 on each axis.
  image->SetExtent(0, size - 1, 0, size - 1, 0, size - 1);
  image->SetOrigin(origin, origin, origin);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars does not set the voxels to a value, so they are filled here.
  image->FillScalars(1.0);
  return image;
}
} // namespace

// Qt Test runs the private slots: initTestCase() first, cleanupTestCase() last, and init() and
// cleanup() around each test function and each of its data rows. Q_OBJECT in a source file needs
// the .moc include at the end of the file.
class vtkKSDLSegmentationsDisplayableManager3DTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkRenderer> Renderer;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> Group;
  // The three node pointers hold no reference; the nodes belong to Scene and are not to be used
  // once it is released.
  vtkKSDLViewNode* ViewNode = nullptr;
  vtkKSDLSegmentationNode* Node = nullptr;
  vtkKSDLSegmentationDisplayNode* Display = nullptr;
  // Kept for the whole run, because cleanupTestCase() has to unregister the same instance that was
  // registered.
  vtkSmartPointer<vtkOutlineBoxConversionRule> Rule;

  // Looked up at each call, since init() builds a new group for each test. Null when the group has
  // no such manager, which init() checks for.
  vtkKSDLSegmentationsDisplayableManager3D* manager()
  {
    return vtkKSDLSegmentationsDisplayableManager3D::SafeDownCast(
      this->Group->GetDisplayableManagerByClassName("vtkKSDLSegmentationsDisplayableManager3D"));
  }
  vtkSegmentation* segmentation() { return this->Node->GetSegmentation(); }
  vtkPolyData* drawn(const char* segmentID)
  {
    // Updating first makes the answer reflect changes made just before the call. A test of the
    // manager's own reaction to events must not go through this method.
    this->manager()->UpdateFromKSDL();
    return this->manager()->GetSegmentPolyData(this->Display->GetID(), segmentID);
  }
  // The segment ID must exist, as the segment is used without a null check. A representation the
  // segment lacks is a normal question here.
  vtkDataObject* held(const char* segmentID, const char* representation)
  {
    return this->segmentation()->GetSegment(segmentID)->GetRepresentation(representation);
  }

private slots:
  void initTestCase()
  {
    // Has to come before init(), which builds the group's managers from this factory.
    QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLSegmentationsDisplayableManager3D"));
    this->Rule = vtkSmartPointer<vtkOutlineBoxConversionRule>::New();
    QVERIFY(vtkSegmentationConverterFactory::GetInstance()->RegisterConverterRule(this->Rule));
  }

  void cleanupTestCase()
  {
    vtkSegmentationConverterFactory::GetInstance()->UnregisterConverterRule(this->Rule);
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->UnRegisterDisplayableManager(
      "vtkKSDLSegmentationsDisplayableManager3D");
  }

  void init()
  {
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    this->ViewNode = vtkKSDLViewNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLViewNode", "View1"));
    QVERIFY(this->ViewNode);
    this->Renderer = vtkSmartPointer<vtkRenderer>::New();
    this->Group = vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::New();
    QVERIFY(this->Group->Initialize(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance(), this->Renderer));
    this->Group->SetKSDLDisplayableNode(this->ViewNode);
    QVERIFY(this->manager());

    this->Node =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Boxes"));
    this->Node->CreateDefaultDisplayNodes();
    this->Display = vtkKSDLSegmentationDisplayNode::SafeDownCast(this->Node->GetDisplayNode());
    QVERIFY(this->Display);
    // Set before the segments are added, so that the labelmaps they bring are the source from the
    // start.
    this->segmentation()->SetSourceRepresentationName(Labelmap);
    for (const char* id : { "small", "large" })
    {
      vtkNew<vtkSegment> segment;
      segment->SetName(id);
      // The two cubes lie apart: on each axis the voxel centres of "small" run from 0 to 5 and
      // those of "large" from -20 to -9, so their surfaces and boxes differ.
      segment->AddRepresentation(Labelmap, std::string(id) == "small" ? Cube(0.0, 6) : Cube(-20.0, 12));
      QVERIFY(this->segmentation()->AddSegment(segment, id));
    }
  }

  void cleanup()
  {
    // The group lets go of the view node while the scene still keeps that node alive; the scene is
    // released only after the group and the renderer.
    this->Group->SetKSDLDisplayableNode(nullptr);
    this->Group = nullptr;
    this->Renderer = nullptr;
    this->Scene = nullptr;
    this->Node = nullptr;
    this->Display = nullptr;
  }

  //---------------------------------------------------------------------------
  void labelmapsAloneAreNotConverted()
  {
    this->manager()->UpdateFromKSDL();
    QCOMPARE(this->manager()->GetNumberOfActors(), 0);
    // Counting actors is not enough: a conversion made by the manager would leave a new
    // representation in the segmentation even if nothing were drawn.
    QVERIFY(!this->segmentation()->ContainsRepresentation(Surface));
    QVERIFY(!this->segmentation()->ContainsRepresentation(Outline));
    // Also with a preferred representation the segmentation does not hold.
    this->Display->SetPreferredDisplayRepresentationName3D(Surface);
    this->manager()->UpdateFromKSDL();
    QCOMPARE(this->manager()->GetNumberOfActors(), 0);
    QVERIFY(!this->segmentation()->ContainsRepresentation(Surface));
  }

  void closedSurfaceByDefault()
  {
    QVERIFY(this->segmentation()->CreateRepresentation(Surface));
    // The box is made as well, so that the view has two poly-data representations to choose from
    // while no preference is set.
    QVERIFY(this->segmentation()->CreateRepresentation(Outline));
    QVERIFY(this->Display->GetPreferredDisplayRepresentationName3D().empty());
    QCOMPARE(this->drawn("small"), vtkPolyData::SafeDownCast(this->held("small", Surface)));
    QCOMPARE(this->drawn("large"), vtkPolyData::SafeDownCast(this->held("large", Surface)));
    QCOMPARE(this->manager()->GetNumberOfActors(), 2);
    // The actor must also be in the renderer, not just known to the manager.
    QVERIFY(
      this->Renderer->GetActors()->IsItemPresent(this->manager()->GetSegmentActor(this->Display->GetID(), "small")));
  }

  void preferredRepresentation()
  {
    QVERIFY(this->segmentation()->CreateRepresentation(Surface));
    QVERIFY(this->segmentation()->CreateRepresentation(Outline));

    // The preferred poly-data representation is what the view draws.
    this->Display->SetPreferredDisplayRepresentationName3D(Outline);
    QCOMPARE(this->drawn("small"), vtkPolyData::SafeDownCast(this->held("small", Outline)));
    // 24 points rather than 8: vtkCubeSource gives each of the 6 faces its own 4 corners, so that
    // each face can have its own normals.
    QCOMPARE(this->drawn("small")->GetNumberOfPoints(), vtkIdType(24));
    QCOMPARE(this->drawn("large"), vtkPolyData::SafeDownCast(this->held("large", Outline)));
    // Followed through the display node's events, without being asked.
    this->Display->SetPreferredDisplayRepresentationName3D(Surface);
    // Asks the manager directly, because drawn() calls UpdateFromKSDL() and would hide a missed
    // event.
    QCOMPARE(this->manager()->GetSegmentPolyData(this->Display->GetID(), "small"),
      vtkPolyData::SafeDownCast(this->held("small", Surface)));

    // A preferred representation the segmentation no longer holds falls back
    // to the closed surface; a labelmap is never drawn in 3D.
    this->Display->SetPreferredDisplayRepresentationName3D(Outline);
    QVERIFY(this->segmentation()->RemoveRepresentation(Outline));
    QCOMPARE(this->drawn("small"), vtkPolyData::SafeDownCast(this->held("small", Surface)));
    // The labelmap, unlike the removed box, is held by the segmentation, so this covers a
    // preferred representation that exists but is not poly data.
    this->Display->SetPreferredDisplayRepresentationName3D(Labelmap);
    QCOMPARE(this->drawn("small"), vtkPolyData::SafeDownCast(this->held("small", Surface)));

    // Surfaces removed (the Show 3D button unchecked): nothing is drawn.
    QVERIFY(this->segmentation()->RemoveRepresentation(Surface));
    this->manager()->UpdateFromKSDL();
    QCOMPARE(this->manager()->GetNumberOfActors(), 0);
    // An actor left behind in the renderer would still be drawn, even with the manager's own count
    // at 0.
    QCOMPARE(this->Renderer->GetActors()->GetNumberOfItems(), 0);
  }

  void polyDataSourceDrawn()
  {
    // A segmentation whose source is the outline box draws it without a
    // closed surface.
    QVERIFY(this->segmentation()->CreateRepresentation(Outline));
    // The box is created before this switch because the rule reads the labelmap. No preferred name
    // is set, so the box can only be chosen for being the source.
    this->segmentation()->SetSourceRepresentationName(Outline);
    QVERIFY(!this->segmentation()->ContainsRepresentation(Surface));
    QCOMPARE(this->drawn("large"), vtkPolyData::SafeDownCast(this->held("large", Outline)));
    QCOMPARE(this->manager()->GetNumberOfActors(), 2);
  }

  void opacities_data()
  {
    // Column names and types must match the QFETCH lines in opacities(), which runs once per row.
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("opacity3D");
    QTest::addColumn<double>("segmentOpacity3D");
    QTest::newRow("all opaque") << 1.0 << 1.0 << 1.0;
    // This row and the next two lower one factor at a time, so a factor that is ignored shows up
    // by name.
    QTest::newRow("display") << 0.5 << 1.0 << 1.0;
    QTest::newRow("display in 3D") << 1.0 << 0.3 << 1.0;
    QTest::newRow("segment") << 1.0 << 1.0 << 0.4;
    // Expected here: 0.5 * 0.6 * 0.4 = 0.12 for "small" and 0.5 * 0.6 = 0.3 for "large".
    QTest::newRow("all three") << 0.5 << 0.6 << 0.4;
  }

  void opacities()
  {
    QFETCH(double, opacity);
    QFETCH(double, opacity3D);
    QFETCH(double, segmentOpacity3D);
    QVERIFY(this->segmentation()->CreateRepresentation(Surface));
    this->Display->SetOpacity(opacity);
    this->Display->SetOpacity3D(opacity3D);
    // Only "small" gets an opacity of its own; "large" shows that the value does not spread to
    // other segments.
    this->Display->SetSegmentOpacity3D("small", segmentOpacity3D);
    this->manager()->UpdateFromKSDL();
    vtkActor* small = this->manager()->GetSegmentActor(this->Display->GetID(), "small");
    vtkActor* large = this->manager()->GetSegmentActor(this->Display->GetID(), "large");
    QVERIFY(small && large);
    // Compared with a tolerance, since the rounding of a product of doubles depends on the order
    // of its factors.
    QVERIFY(std::fabs(small->GetProperty()->GetOpacity() - opacity * opacity3D * segmentOpacity3D) < 1e-9);
    QVERIFY(std::fabs(large->GetProperty()->GetOpacity() - opacity * opacity3D) < 1e-9);
  }
};

int main(int argc, char* argv[])
{
  QCoreApplication application(argc, argv);
  vtkKSDLSegmentationsDisplayableManager3DTester tester;
  // The result becomes the exit code: 0 when all tests pass, non-zero otherwise.
  return QTest::qExec(&tester, argc, argv);
}

#include "vtkKSDLSegmentationsDisplayableManager3DTest.moc"

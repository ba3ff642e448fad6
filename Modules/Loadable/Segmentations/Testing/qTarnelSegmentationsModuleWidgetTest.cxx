// Tests of the Segmentations module panel in a running application: its
// form, entering with and without segmentations, opening a segmentation
// with a segment, adding, removing and editing segments (the switch to a
// segment editor), the source-geometry line, the binary labelmap layers,
// refreshing around scene batch processing, copying and moving segments
// between segmentations (with the conversion question), and exporting
// segments to labelmap volumes and models and importing them back.
#include "qTarnelGUITestApplication.h"

#include <qTarnelSegmentationsModule.h>
#include <qTarnelSegmentationsModuleWidget.h>

#include <qKSDLSegmentEditorWidget.h>
#include <qKSDLSegmentationDisplayNodeWidget.h>
#include <qKSDLSegmentationFileExportWidget.h>
#include <qKSDLSegmentationRepresentationsListView.h>
#include <qKSDLSegmentationShow3DButton.h>
#include <qKSDLSegmentsTableView.h>
#include <qKSDLSortFilterSegmentsProxyModel.h>

#include <vtkTarnelSegmentationsModuleLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>

#include <qKSDLSubjectHierarchyComboBox.h>
#include <qKSDLSubjectHierarchyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qKSDLSortFilterSubjectHierarchyProxyModel.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchySegmentationsPlugin.h>
#include <qTarnelSubjectHierarchySegmentsPlugin.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>
#include <qKSDLWidget.h>

#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLoadableModule.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <ctkAbstractObjectFactory.h>
#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkComboBox.h>
#include <ctkDoubleSlider.h>
#include <ctkExpandableWidget.h>
#include <ctkPushButton.h>

#include <vtkTarnelModuleLogic.h>

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <limits>
#include <functional>

namespace
{
// Gives the application object that main() constructs. It is valid in each test slot because the
// tester is created after it and destroyed before it.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// The application's one scene, shared by the panel, the editor module and the tests. init() clears
// it before each test, so a node pointer taken in one test must not be kept for the next.
vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

/// The segment editor module's panel: the segment editor widget, whose
/// segmentation selector and segments table the Segmentations panel finds
/// by name.
class qSegmentEditorTestWidget : public qTarnelAbstractModuleWidget
{
public:
  using qTarnelAbstractModuleWidget::qTarnelAbstractModuleWidget;
  // Null until setup() has run. The widget is a Qt child of this panel and goes with it;
  // editSegmentation() reaches in here to hand it a parameter node.
  qKSDLSegmentEditorWidget* Editor = nullptr;

protected:
  void setup() override
  {
    this->qTarnelAbstractModuleWidget::setup();
    QVBoxLayout* layout = new QVBoxLayout(this);
    this->Editor = new qKSDLSegmentEditorWidget(this);
    layout->addWidget(this->Editor);
    // The scene is handed over directly, so the editor works on the same nodes as the tests and
    // the Segmentations panel.
    this->Editor->setKSDLScene(qTarnelApplication::application()->ksdlScene());
  }
};

// The smallest module that can stand in for a segment editor: its setup does nothing, its logic is
// the plain module logic, and what matters is its widget. The factory below registers it under
// "SegmentEditor", the name by which initTestCase() and editSegmentation() look it up.
class qSegmentEditorTestModule : public qTarnelLoadableModule
{
public:
  explicit qSegmentEditorTestModule(QObject* parent = nullptr)
    : qTarnelLoadableModule(parent)
  {
  }
  QString title() const override { return "Segment Editor"; }
  QString helpText() const override { return "The segment editor of the tests."; }
  QString acknowledgementText() const override { return "Thanks."; }

protected:
  void setup() override {}
  // Hands out a new widget without a parent; whoever calls this has to take it over.
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return new qSegmentEditorTestWidget; }
  // An object from New() starts with one reference, which passes to the caller. Releasing it here
  // would leave the module with a dead pointer.
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

/// A panel of no module, built as the module framework builds one.
class FreshPanel : public qTarnelSegmentationsModuleWidget
{
public:
  // Makes the setup() step callable from a test. With it a test can build a panel of its own and
  // delete it at any moment, which the module's single long-lived panel does not permit.
  void build() { this->setup(); }
};

// Supplies the two modules that are compiled into this test. Modules found on the search paths,
// such as the terminologies and the subject hierarchy, come through the second factory that
// initTestCase() registers.
class qSegmentationsTestModuleFactory : public ctkAbstractObjectFactory<qTarnelAbstractCoreModule>
{
public:
  void registerItems() override
  {
    // The string is the lookup name: module() in the tester asks the module manager for exactly
    // "Segmentations". Changing one without the other makes panel() return null.
    this->registerObject<qTarnelSegmentationsModule>("Segmentations");
    this->registerObject<qSegmentEditorTestModule>("SegmentEditor");
  }
};

/// Answers the next message box by clicking its \a button (once); gives up
/// after 10 s. Count tells how many boxes it answered, Text the last text.
class MessageBoxAnswer : public QObject
{
public:
  // Must be constructed before the action that opens the box. A modal box blocks the click that
  // opened it but runs an event loop of its own, so the 10 ms timer still fires and can press the
  // button; the click then returns to the test.
  explicit MessageBoxAnswer(QMessageBox::StandardButton button)
    : Button(button)
  {
    // Raised first, so that the tester's own timer for unexpected boxes keeps its hands off from
    // here until the destructor lowers the count again.
    ++active();
    this->Clock.start();
    connect(&this->Timer, &QTimer::timeout, this, [this]() {
      // The cast gives null when no modal widget is open and also when the open one is some other
      // dialog; in both cases the timer just goes on looking.
      QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box)
      {
        // Each box seen while this object lives is counted and answered, so Count can pass 1: in
        // the "yes" row of dropFailureAsksToChangeSource() a question and a failure message follow
        // each other. Text and Title then hold the last of them.
        ++this->Count;
        this->Text = box->text();
        this->Title = box->windowTitle();
        // Read while the box is still open, before it is answered. importFailure() needs this
        // moment, because afterwards the override cursor has been taken back.
        this->CursorOverridden = QApplication::overrideCursor() != nullptr;
        if (QAbstractButton* button = box->button(this->Button))
        {
          // Ends the box's event loop with the wanted answer, which lets the code that opened it
          // carry on.
          button->click();
        }
        else
        {
          // A box that lacks the wanted button is dismissed as with Escape, so the run does not
          // hang. It has still been counted, with its text kept, so the test's checks see it.
          box->reject();
        }
      }
      else if (this->Clock.elapsed() > 10000)
      {
        // The time runs from construction, not from the last box, and is looked at when no box is
        // open. The timer stops itself here rather than polling for the rest of a long test.
        this->Timer.stop();
      }
    });
    this->Timer.start(10);
  }
  // Lowering the count gives later boxes back to the tester's timer. The object's scope therefore
  // decides which boxes are expected, which is why exportReferenceVolumeCrop() puts each answer in
  // a block of its own.
  ~MessageBoxAnswer() override { --active(); }
  /// Answers alive: while there is none, a box is unexpected.
  static int& active()
  {
    // A function-local static gives the class one shared counter without a separate definition,
    // and it can be read by the tester without any instance.
    static int count = 0;
    return count;
  }
  // Stays 0 when no box came. Several tests create an answer object just to compare this with 0
  // and so prove that no question was asked.
  int Count = 0;
  QString Text;
  QString Title;
  bool CursorOverridden = false;

private:
  QMessageBox::StandardButton Button;
  QTimer Timer;
  QElapsedTimer Clock;
};

/// A 16 x 16 x 8 labelmap of 1 mm voxels (origin 10, 20, 30) holding 1 in
/// the box [i0, i1] x [j0, j1] x [k0, k1].
vtkSmartPointer<vtkOrientedImageData> boxLabelmap(int i0, int i1, int j0, int j1, int k0, int k1)
{
  // The grid is the common ground of these tests: addLabelmapVolume() uses the same extent and
  // origin, so equal voxel indices mean equal positions in both. Bounds of a box are inclusive and
  // must lie in 0..15, 0..15 and 0..7.
  vtkSmartPointer<vtkOrientedImageData> labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
  vtkNew<vtkMatrix4x4> ijkToRas;
  // A new vtkMatrix4x4 is the identity, so setting the last column alone leaves 1 mm voxels along
  // the axes. Voxel (1, 1, 1) then lies at (11, 21, 31).
  ijkToRas->SetElement(0, 3, 10.0);
  ijkToRas->SetElement(1, 3, 20.0);
  ijkToRas->SetElement(2, 3, 30.0);
  labelmap->SetImageToWorldMatrix(ijkToRas);
  labelmap->SetExtent(0, 15, 0, 15, 0, 7);
  labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars() leaves the memory as it finds it. Without the fill, voxels outside the box
  // could hold any value and the counts below would be random.
  labelmap->GetPointData()->GetScalars()->Fill(0);
  // Both ends belong to the box, so 1..3 in each direction gives 3 x 3 x 3 = 27 voxels and 5..8,
  // 5..6, 5..6 gives 4 x 2 x 2 = 16. The tests compare with these numbers.
  for (int k = k0; k <= k1; ++k)
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
      {
        labelmap->SetScalarComponentFromDouble(i, j, k, 0, 1);
      }
  return labelmap;
}

/// Voxels of \a image (in its own extent) that hold \a value.
int countVoxels(vtkImageData* image, double value)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    // Missing data gives -1 and not 0, so a check for "no such voxels" fails when there is no
    // image at all instead of passing by accident.
    return -1;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  int count = 0;
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
  {
    // An exact comparison is enough, since the labels counted are small whole numbers that a
    // double holds exactly.
    if (scalars->GetTuple1(i) == value)
    {
      ++count;
    }
  }
  return count;
}

/// Voxels of the segment's binary labelmap (shared layers hold other
/// segments under other label values).
int segmentVoxels(vtkSegmentation* segmentation, const std::string& segmentID)
{
  // Tells apart three cases: -1 when the segmentation or the segment is missing, 0 when the
  // segment has no labelmap or an empty one, and otherwise its number of voxels. A check for more
  // than 0 rules out the first two together.
  vtkSegment* segment = segmentation ? segmentation->GetSegment(segmentID) : nullptr;
  if (!segment)
  {
    return -1;
  }
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(
    segment->GetRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  // Counting the segment's own label value and not simply 1 is what keeps this right after layers
  // are collapsed: in labelmapLayers() three segments end up in one image, told apart by their
  // values alone.
  return labelmap && !labelmap->IsEmpty() ? countVoxels(labelmap, segment->GetLabelValue()) : 0;
}

/// A labelmap segmentation node of the scene with one box segment per entry
/// of \a boxes (IDs and names "A", "B", ...; each box i0, i1, j0, j1, k0, k1).
vtkKSDLSegmentationNode* addBoxSegmentation(const char* name, const std::vector<std::array<int, 6>>& boxes)
{
  // The scene holds the node; the returned pointer stays usable until the node is removed or the
  // scene is cleared.
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
  vtkSegmentation* segmentation = node->GetSegmentation();
  // Declared before the first segment goes in, so each box arrives in the segmentation's own
  // source representation and needs no conversion.
  segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
  // A one-letter C string whose letter is stepped in the loop: three boxes give "A", "B" and "C".
  // The terminating zero is never touched.
  char id[2] = { 'A', 0 };
  for (const std::array<int, 6>& box : boxes)
  {
    // Each segment brings an image of its own from boxLabelmap(), so three boxes start on three
    // separate layers even where they would fit on one. labelmapLayers() counts on that.
    vtkNew<vtkSegment> segment;
    segment->SetName(id);
    segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(),
      boxLabelmap(box[0], box[1], box[2], box[3], box[4], box[5]));
    segmentation->AddSegment(segment, id);
    ++id[0];
  }
  // With an empty list of boxes the result is a segmentation without segments that still has the
  // labelmap source and a display node, as copyMoveButtonStates() and the drop into an empty
  // segmentation use it.
  node->CreateDefaultDisplayNodes();
  return node;
}

/// A segmentation node whose segments are closed surfaces (spheres).
vtkKSDLSegmentationNode* addSurfaceSegmentation(const char* name, int count)
{
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
  vtkSegmentation* segmentation = node->GetSegmentation();
  const char* surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  // Closed surface as source is what makes these nodes the counterpart of addBoxSegmentation():
  // moving segments between the two kinds needs a conversion.
  segmentation->SetSourceRepresentationName(surface);
  for (int i = 0; i < count; ++i)
  {
    vtkNew<vtkSphereSource> source;
    // Centres 20 mm apart with a radius of 5 mm keep neighbouring spheres clear of each other: the
    // first spans -5 to 5 on the x axis, the second 15 to 25.
    source->SetCenter(20.0 * i, 0, 0);
    source->SetRadius(5);
    source->Update();
    vtkNew<vtkPolyData> sphere;
    // The segment gets data of its own, detached from the sphere source, which ends with this pass
    // of the loop.
    sphere->DeepCopy(source->GetOutput());
    vtkNew<vtkSegment> segment;
    // IDs and names count from zero: "S0", "S1" and so on. The expected lists and message texts of
    // the conversion tests spell them out.
    const std::string id = std::string("S") + std::to_string(i);
    segment->SetName(id.c_str());
    segment->AddRepresentation(surface, sphere);
    segmentation->AddSegment(segment, id);
  }
  node->CreateDefaultDisplayNodes();
  return node;
}

/// A segmentation node with one segment ("first") of a representation that
/// no conversion turns into anything else.
vtkKSDLSegmentationNode* addContourSegmentation(const char* name)
{
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
  // The tests that use this node rest on the representation's name and on conversions from it
  // failing; that the stored polydata is in fact a sphere plays no part. A converter for "Planar
  // contour" would turn their expected failures into successes.
  node->GetSegmentation()->SetSourceRepresentationName("Planar contour");
  vtkNew<vtkSegment> segment;
  segment->SetName("first");
  vtkNew<vtkSphereSource> contour;
  contour->Update();
  segment->AddRepresentation("Planar contour", contour->GetOutput());
  node->GetSegmentation()->AddSegment(segment, "first");
  node->CreateDefaultDisplayNodes();
  return node;
}

/// A label map volume of the scene on the 16 x 16 x 8 grid of boxLabelmap
/// holding \a label in each box of \a boxes.
vtkKSDLLabelMapVolumeNode* addLabelmapVolume(const char* name,
  const std::vector<std::pair<int, std::array<int, 6>>>& boxes)
{
  vtkKSDLLabelMapVolumeNode* node =
    vtkKSDLLabelMapVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", name));
  vtkNew<vtkImageData> image;
  // The same index range as boxLabelmap(), so a box passed here and the same box in a segmentation
  // cover the same voxels.
  image->SetExtent(0, 15, 0, 15, 0, 7);
  image->AllocateScalars(VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->Fill(0);
  // Boxes are painted in order, a later one over an earlier one where they overlap. An empty list
  // leaves zeros throughout, which treeMenuConversionFailures() uses as a label map without
  // labels.
  for (const auto& labelled : boxes)
  {
    const std::array<int, 6>& box = labelled.second;
    for (int k = box[4]; k <= box[5]; ++k)
      for (int j = box[2]; j <= box[3]; ++j)
        for (int i = box[0]; i <= box[1]; ++i)
        {
          image->SetScalarComponentFromDouble(i, j, k, 0, labelled.first);
        }
  }
  // Origin and spacing are stored in the node; the image data keeps its defaults of 0 and 1. The
  // values repeat the geometry of boxLabelmap() and have to change together with it.
  node->SetOrigin(10.0, 20.0, 30.0);
  node->SetSpacing(1.0, 1.0, 1.0);
  node->SetAndObserveImageData(image);
  node->CreateDefaultDisplayNodes();
  return node;
}

// Puts a sphere on the x axis at the given place, 0 on the other two. The radius matters for
// dropImportsIntoSegmentation(), where the sphere is turned into voxels.
vtkKSDLModelNode* addSphereModel(const char* name, double x, double radius)
{
  vtkKSDLModelNode* node = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", name));
  vtkNew<vtkSphereSource> source;
  source->SetCenter(x, 0, 0);
  source->SetRadius(radius);
  source->Update();
  vtkNew<vtkPolyData> sphere;
  // Copied, so the node does not stay tied to the filter that goes out of scope at the end.
  sphere->DeepCopy(source->GetOutput());
  node->SetAndObservePolyData(sphere);
  node->CreateDefaultDisplayNodes();
  return node;
}

/// A label map volume on the 16 x 16 x 8 grid of addLabelmapVolume, of
/// voxel type \a scalarType, holding \a value in the box 5..6, 5..6, 1..2,
/// with the spacing and origin given.
vtkKSDLLabelMapVolumeNode* addOddLabelmapVolume(const char* name, int scalarType, double value, double spacing,
  double origin)
{
  vtkKSDLLabelMapVolumeNode* node =
    vtkKSDLLabelMapVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", name));
  vtkNew<vtkImageData> image;
  image->SetExtent(0, 15, 0, 15, 0, 7);
  image->AllocateScalars(scalarType, 1);
  // The background is zeroed for any scalar type; the value under test then sits in just 2 x 2 x 2
  // = 8 voxels.
  image->GetPointData()->GetScalars()->Fill(0);
  for (int k = 1; k <= 2; ++k)
    for (int j = 5; j <= 6; ++j)
      for (int i = 5; i <= 6; ++i)
      {
        // Writes through the array by point index. On this grid the index is i + 16 j + 256 k, so
        // voxel (5, 5, 1) is 5 + 80 + 256 = 341. The value goes in as a double, which carries 0.5,
        // NaN and both ends of the 32-bit range unchanged.
        image->GetPointData()->GetScalars()->SetComponent(image->ComputePointId(std::array<int, 3>{ i, j, k }.data()),
          0, value);
      }
  // One number serves all three axes. An origin of 10 therefore means (10, 10, 10), not the (10,
  // 20, 30) of the other label maps, and with a spacing of 1 the box covers 15 to 16 in x and y
  // and 11 to 12 in z.
  node->SetOrigin(origin, origin, origin);
  node->SetSpacing(spacing, spacing, spacing);
  node->SetAndObserveImageData(image);
  node->CreateDefaultDisplayNodes();
  return node;
}

/// Nodes of \a className in the scene.
std::vector<vtkKSDLNode*> nodesOf(const char* className)
{
  // Callers rely on the order: where two nodes of a class were made, index 0 is taken for the
  // earlier and index 1 for the later one. The pointers are borrowed from the scene.
  std::vector<vtkKSDLNode*> nodes;
  scene()->GetNodesByClass(className, nodes);
  return nodes;
}

QStringList segmentIDs(vtkKSDLSegmentationNode* node)
{
  // Keeps the segmentation's own order, so comparing two of these lists checks the order of
  // segments as well as their presence.
  std::vector<std::string> ids;
  node->GetSegmentation()->GetSegmentIDs(ids);
  QStringList result;
  for (const std::string& id : ids)
  {
    result << QString::fromStdString(id);
  }
  return result;
}

/// A data tree whose menus are not shown: opening one records the object
/// names of its visible entries and triggers the entry asked for.
class MenuTreeView : public qKSDLSubjectHierarchyTreeView
{
public:
  // Object names of the entries that were visible in the last opened menu. Entries without an
  // object name are left out, and the list is emptied by each open().
  QStringList Shown;
  // The entry to trigger in the menu about to open; empty for a test that just wants to look.
  QString Choose;
  // Check marks by object name as they stood when the menu opened, before any entry was triggered.
  QMap<QString, bool> Checked;

  /// Shows the scene's tree with every branch open.
  void showExpanded()
  {
    this->setKSDLScene(scene());
    // A size and a shown widget give the rows a real layout. open() aims its click at a row's
    // rectangle and would have nothing to aim at otherwise.
    this->resize(600, 600);
    this->show();
    // An item inside a closed branch has no rectangle in the view, so segment items must have
    // their segmentation opened before open() can hit them.
    this->expandAll();
  }

  /// Opens the item menu (or, with \a visibilityMenu, the visibility menu)
  /// of \a itemID as a right click does, choosing the entry named \a choose.
  QStringList open(vtkIdType itemID, const QString& choose = QString(), bool visibilityMenu = false)
  {
    // Emptied first, so what is returned belongs to this call. If no menu came up at all, the
    // result is an empty list and not the one from last time.
    this->Shown.clear();
    this->Checked.clear();
    this->Choose = choose;
    // A right click makes the row current before the menu opens; done here by hand, since the
    // click itself is not simulated.
    this->setCurrentItem(itemID);
    // Where the click lands decides which menu opens: the visibility column has its own, with the
    // 2D and opacity entries, and the name column has the item menu.
    const int column = visibilityMenu ? this->model()->visibilityColumn() : this->model()->nameColumn();
    // Must come before the rectangle is read, because visualRect() answers in viewport
    // coordinates, which change when the view scrolls.
    this->scrollTo(this->sortFilterProxyModel()->indexFromSubjectHierarchyItem(itemID, column));
    const QRect rect = this->visualRect(this->sortFilterProxyModel()->indexFromSubjectHierarchyItem(itemID, column));
    // Called directly instead of through a mouse event. The whole menu handling, including the
    // triggered action, is over when this returns, so a test can check the effects on the next
    // line.
    this->onCustomContextMenu(rect.center());
    return this->Shown;
  }

protected:
  // Takes the place of showing the menu. A real menu would block the test until somebody clicked;
  // here the entries are read, the chosen one is triggered and control goes straight back.
  void execMenu(QMenu* menu, const QPoint& globalPosition) override
  {
    Q_UNUSED(globalPosition);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
    {
      if (action->isVisible() && !action->objectName().isEmpty())
      {
        this->Shown << action->objectName();
        // Stored before anything is triggered, as a checkable entry may change its mark when it is
        // picked.
        this->Checked[action->objectName()] = action->isChecked();
        if (action->objectName() == this->Choose)
        {
          chosen = action;
        }
      }
    }
    if (chosen)
    {
      // Triggered after the loop, so both lists describe the menu as it opened and the loop does
      // not run over actions that are changing. When the wished-for entry is hidden or absent
      // nothing happens, which is why callers check the returned list for its name.
      chosen->trigger();
    }
  }
};

/// The plug-in actions of the segmentation menus among \a names, in order.
QStringList segmentationActions(const QStringList& names)
{
  // The tree's menus also carry entries of other plug-ins. Filtering by this list lets
  // treeMenuActions() compare complete lists: a known entry that should not be shown makes the
  // comparison fail, a foreign one does not.
  static const QStringList known = { "ExportToBinaryLabelmapAction", "ExportToClosedSurfaceAction",
    "CreateBinaryLabelmapRepresentationAction", "RemoveBinaryLabelmapRepresentationAction",
    "CreateClosedSurfaceRepresentationAction", "RemoveClosedSurfaceRepresentationAction",
    "ConvertLabelmapToSegmentationAction", "ConvertModelToSegmentationAction", "ConvertModelsToSegmentationAction",
    "Toggle2DFillVisibilityAction", "Toggle2DOutlineVisibilityAction" };
  QStringList result;
  for (const QString& name : names)
  {
    if (known.contains(name))
    {
      result << name;
    }
  }
  return result;
}

/// The children of a subject hierarchy item, by name.
QStringList childNames(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  std::vector<vtkIdType> children;
  // Direct children, not grandchildren: treeMenuExportsToModels() counts three under its study
  // folder although two of them contain models.
  shNode->GetItemChildren(itemID, children);
  QStringList names;
  for (vtkIdType child : children)
  {
    names << QString::fromStdString(shNode->GetItemName(child));
  }
  return names;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSegmentationsModuleWidgetTest : public QObject
{
  Q_OBJECT

  /// Closes message boxes no test waits for (so that none blocks the run)
  /// and keeps their texts: a test that shows one fails.
  QTimer UnexpectedBoxes;
  // Filled by the timer's handler in initTestCase() and emptied by cleanup(), which fails the test
  // that left something here.
  QStringList UnexpectedTexts;

  // Looked up anew on each call. The result is null when the module was not loaded or has another
  // class, and panel() and child() pass that null on instead of crashing.
  qTarnelSegmentationsModule* module() const
  {
    return qobject_cast<qTarnelSegmentationsModule*>(app()->moduleManager()->module("Segmentations"));
  }
  qTarnelSegmentationsModuleWidget* panel() const
  {
    // The type that widgetRepresentation() returns cannot go into qobject_cast directly, so a
    // dynamic_cast crosses over to the object's QObject side first.
    return this->module() ? qobject_cast<qTarnelSegmentationsModuleWidget*>(
                              dynamic_cast<QObject*>(this->module()->widgetRepresentation()))
                          : nullptr;
  }
  template <typename T>
  T* child(const char* name) const
  {
    // Searches the whole tree of children for the first widget with this name and type. Names can
    // repeat in nested widgets, so the type asked for is part of the search.
    return this->panel() ? this->panel()->findChild<T*>(name) : nullptr;
  }
  qKSDLSubjectHierarchyTreeView* selector() const
  {
    return this->child<qKSDLSubjectHierarchyTreeView>("KSDLNodeSelector_Segmentation");
  }
  qKSDLSegmentsTableView* table(const char* name = "SegmentsTableView") const
  {
    // Without an argument this is the main segments table; the two copy/move tables are asked for
    // by name.
    return this->child<qKSDLSegmentsTableView>(name);
  }
  void click(const char* name) const
  {
    QAbstractButton* button = this->child<QAbstractButton>(name);
    // On failure this leaves the helper and not the test that called it. The test is marked as
    // failed but runs on with its next line.
    QVERIFY2(button, name);
    // As with a real mouse click, a disabled button ignores this. Each handler runs to its end
    // before the call returns, message boxes included.
    button->click();
  }
  QString text(const char* name) const
  {
    QLabel* label = this->child<QLabel>(name);
    return label ? label->text() : QString("<missing>");
  }
  /// Enters the panel showing \a node with the layers section expanded, so
  /// that its segment count tells when the panel refreshed.
  void enterCounting(vtkKSDLSegmentationNode* node)
  {
    // Comes before entering because the counts are not brought up to date while the section is
    // collapsed, as labelmapLayers() shows. cleanup() collapses it again.
    this->child<ctkCollapsibleButton>("CollapsibleButton_BinaryLabelmapLayers")->setCollapsed(false);
    this->enterWith(node);
  }
  /// Enters the panel afresh showing \a node (none: the tree's choice).
  void enterWith(vtkKSDLSegmentationNode* node)
  {
    // A test may have entered the panel already. Leaving first makes the enter() below a true
    // entry, which connects to the scene and reads the selection afresh.
    this->panel()->exit();
    if (node)
    {
      // Chosen while the panel is outside, so enter() finds the node already current and has no
      // need to pick one.
      this->selector()->setCurrentNode(node);
    }
    this->panel()->enter();
  }

private slots:
  // Qt Test finds these slots by name: initTestCase() and cleanupTestCase() run once around
  // everything, init() and cleanup() around each test and each data row. A slot ending in _data
  // supplies the rows for the test of the same name and is not a test itself. The tests run in the
  // order declared here.
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void createdByModule();
  void form_data();
  void form();
  void formInitialState();

  void enterSelectsFirstSegmentation();
  void enterWithoutSegmentations();
  void setEditedNode_data();
  void setEditedNode();
  void openNodeModuleSelectsSegment();
  void selectSegmentationNode();

  void addSegment_data();
  void addSegment();
  void addSegmentCopiesTerminology();
  void removeSelectedSegments();
  void editSegmentation();

  void sourceGeometryLine();
  void otherSelectorHidesShownSegmentation();
  void labelmapLayers();
  void batchProcessRefreshesOnce();
  void exitStopsFollowing();
  void sceneCloseEmptiesPanel();
  void sceneImportRefreshes();
  void destroyedWhileEntered();

  void copyMoveButtonStates();
  void otherSegmentationIgnoredBeforeEntering();
  void copyIntoEmptySegmentation_data();
  void copyIntoEmptySegmentation();
  void moveThreeSegments();
  void copyToCurrentSegmentation();
  void copyWithoutSelection();
  void conversionRefused();
  void conversionAccepted();

  void importExportWidgets_data();
  void importExportWidgets();
  void clearImportExportSelection();
  void exportLabelmapToNewNode_data();
  void exportLabelmapToNewNode();
  void exportLabelmapIntoFolder();
  void exportLabelmapIntoChosenNode();
  void exportModelsToNewFolder();
  void exportVisibleSegments();
  void exportWithoutVisibleSegments();
  void exportReferenceVolumeCrop();
  void exportColorTable();
  void exportFailureLeavesNothing();
  void exportModelsFailureLeavesNoFolder();
  void importLabelmap();
  void importLabelmapTerminologyContext_data();
  void importLabelmapTerminologyContext();
  void importModel();
  void importFolderOfModels();
  void importNothingSelected();
  void importFailure();
  void terminologyContexts();

  void treeMenuActions_data();
  void treeMenuActions();
  void treeMenuExportsToLabelmap();
  void treeMenuExportsToModels();
  void treeMenuRepresentations();
  void treeMenu2DToggles();
  void treeMenuConvertsLabelmap();
  void treeMenuConvertsModels();
  void treeMenuSeveralItemsSelected();
  void treeMenuExportFailures_data();
  void treeMenuExportFailures();
  void treeMenuConversionFailures_data();
  void treeMenuConversionFailures();
  void dropImportsIntoSegmentation_data();
  void dropImportsIntoSegmentation();
  void dropFailureAsksToChangeSource_data();
  void dropFailureAsksToChangeSource();
  void dropRefusedWithReason_data();
  void dropRefusedWithReason();
  void segmentationTooltipAndVisibility();

  void segmentMenus_data();
  void segmentMenus();
  void segmentVisibilityActions_data();
  void segmentVisibilityActions();
  void segmentOpacityFromMenu();
  void cloneSegment_data();
  void cloneSegment();
  void segmentTooltip_data();
  void segmentTooltip();
  void segmentMovedToOtherSegmentation();
  void segmentMoveAsksToChangeSource_data();
  void segmentMoveAsksToChangeSource();
  void segmentShownIn3DView();
};

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::initTestCase()
{
  // If a check in this function fails, Qt Test skips the tests that follow, so the helpers may
  // take the modules checked here for granted.
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // Both factories have to be known before registerModules(), which asks them what they offer.
  // Instantiating works on what was registered and loading on what was instantiated, so these
  // steps cannot change places.
  factoryManager->registerFactory(new qSegmentationsTestModuleFactory);
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  // The paths are derived from the application's home directory; main() sets TARNEL_HOME before it
  // constructs the application.
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // Needed by the tests themselves: terminologyContexts() asks the Terminologies logic for names,
  // and the tree tests work on subject hierarchy items.
  QVERIFY(app()->moduleManager()->module("Terminologies"));
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));
  QVERIFY(this->module());
  QVERIFY(app()->moduleManager()->module("SegmentEditor"));
  QVERIFY(this->panel());
  // The panel must look at the same scene the helpers add nodes to; otherwise each later test
  // would wait for changes that never reach it.
  QCOMPARE(this->panel()->ksdlScene(), scene());
  connect(&this->UnexpectedBoxes, &QTimer::timeout, this, [this]() {
    QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With a MessageBoxAnswer alive the box belongs to that object and is left alone. Without one
    // the text is kept and the box is dismissed, so the blocked test can go on and fail in
    // cleanup().
    if (box && MessageBoxAnswer::active() == 0)
    {
      this->UnexpectedTexts << box->text();
      box->reject();
    }
  });
  // Runs for the rest of the test run. Like the answers it works from inside a box's own event
  // loop.
  this->UnexpectedBoxes.start(50);
}

void qTarnelSegmentationsModuleWidgetTest::cleanup()
{
  // enterCounting() and exportless visits leave this section open; the panel is shared, so it is
  // closed here for whichever test comes next.
  this->child<ctkCollapsibleButton>("CollapsibleButton_BinaryLabelmapLayers")->setCollapsed(true);
  // Copied and cleared before the check, because a failing QVERIFY2 returns at once. Left in
  // place, the texts would fail each following test as well.
  const QStringList texts = this->UnexpectedTexts;
  this->UnexpectedTexts.clear();
  QVERIFY2(texts.isEmpty(), qPrintable(texts.join("; ")));
}

void qTarnelSegmentationsModuleWidgetTest::init()
{
  // Leaving first means the panel does not watch the scene being cleared; sceneCloseEmptiesPanel()
  // covers that case separately.
  this->panel()->exit();
  scene()->Clear(false);
  // The panel is not entered while the scene clears here, and the tree
  // announces no new current node while a scene closes: the tables start
  // empty.
  for (const char* name : { "SegmentsTableView", "SegmentsTableView_Current", "SegmentsTableView_Other" })
  {
    this->table(name)->setSegmentationNode(nullptr);
  }
  // The panel outlives the tests, and addSegment() types a filter and hides statuses. Without this
  // reset those settings would hide segments from the tests that run later.
  this->table()->setTextFilter(QString());
  for (int status = 0; status <= 3; ++status)
  {
    this->table()->sortFilterProxyModel()->setShowStatus(status, true);
  }
}

void qTarnelSegmentationsModuleWidgetTest::cleanupTestCase()
{
  // Leaves nothing of the last test behind while the application and its modules still exist.
  this->panel()->exit();
  scene()->Clear(false);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::createdByModule()
{
  qTarnelSegmentationsModuleWidget* panel = this->panel();
  QVERIFY(panel);
  // One panel for the module's lifetime, set up with the module's name.
  QCOMPARE(dynamic_cast<QObject*>(this->module()->widgetRepresentation()), static_cast<QObject*>(panel));
  // Other code can find the panel by this object name, and the window title is the module's title.
  QCOMPARE(panel->objectName(), QString("SegmentationsModuleWidget"));
  QCOMPARE(panel->windowTitle(), QString("Segmentations"));
}

void qTarnelSegmentationsModuleWidgetTest::form_data()
{
  // Each row names a widget of the form, the class it must have and its text. form() compares the
  // text for labels, buttons and collapsible sections; for trees, tables, combo boxes and frames
  // the empty string merely fills the column.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("label");
  QTest::newRow("selector") << "KSDLNodeSelector_Segmentation"
                            << "qKSDLSubjectHierarchyTreeView"
                            << "";
  QTest::newRow("selector frame") << "ResizableFrame_2"
                                  << "ctkExpandableWidget"
                                  << "";
  // The comparison is exact, so the leading blank is part of the expected text.
  QTest::newRow("geometry text") << "label_ReferenceVolumeText"
                                 << "QLabel"
                                 << " Source geometry:";
  QTest::newRow("geometry name") << "label_ReferenceVolumeName"
                                 << "QLabel"
                                 << "";
  QTest::newRow("segments frame") << "ResizableFrame"
                                  << "ctkExpandableWidget"
                                  << "";
  QTest::newRow("add") << "pushButton_AddSegment"
                       << "QPushButton"
                       << "Add segment";
  QTest::newRow("remove") << "pushButton_RemoveSelected"
                          << "QPushButton"
                          << "Remove selected";
  QTest::newRow("show 3D") << "show3DButton"
                           << "qKSDLSegmentationShow3DButton"
                           << "Show 3D";
  QTest::newRow("edit") << "toolButton_Edit"
                        << "QToolButton"
                        << "...";
  QTest::newRow("segments") << "SegmentsTableView"
                            << "qKSDLSegmentsTableView"
                            << "";
  QTest::newRow("display") << "CollapsibleButton_Display"
                           << "ctkCollapsibleButton"
                           << "Display";
  QTest::newRow("display widget") << "SegmentationDisplayNodeWidget"
                                  << "qKSDLSegmentationDisplayNodeWidget"
                                  << "";
  QTest::newRow("representations") << "CollapsibleButton_Representations"
                                   << "ctkCollapsibleButton"
                                   << "Representations";
  QTest::newRow("representations list") << "RepresentationsListView"
                                        << "qKSDLSegmentationRepresentationsListView"
                                        << "";
  QTest::newRow("copy/move") << "CollapsibleButton_CopyMoveSegment"
                             << "ctkCollapsibleButton"
                             << "Copy/move segments";
  QTest::newRow("current label") << "label_CurrentSegmentation_2"
                                 << "QLabel"
                                 << "Current segmentation";
  QTest::newRow("current table") << "SegmentsTableView_Current"
                                 << "qKSDLSegmentsTableView"
                                 << "";
  QTest::newRow("move from") << "toolButton_MoveFromCurrentSegmentation"
                             << "QToolButton"
                             << ">";
  QTest::newRow("copy from") << "toolButton_CopyFromCurrentSegmentation"
                             << "QToolButton"
                             << "+>";
  QTest::newRow("copy to") << "toolButton_CopyToCurrentSegmentation"
                           << "QToolButton"
                           << "<+";
  QTest::newRow("move to") << "toolButton_MoveToCurrentSegmentation"
                           << "QToolButton"
                           << "<";
  QTest::newRow("other selector") << "KSDLNodeComboBox_OtherSegmentationOrRepresentationNode"
                                  << "qKSDLNodeComboBox"
                                  << "";
  QTest::newRow("other table") << "SegmentsTableView_Other"
                               << "qKSDLSegmentsTableView"
                               << "";
  QTest::newRow("import/export") << "CollapsibleButton_ImportExportSegment"
                                 << "ctkCollapsibleButton"
                                 << "Export/import models and labelmaps";
  // A name as general as this may also occur inside nested widgets, which is why form() accepts
  // any label of the same name that shows the expected text.
  QTest::newRow("operation") << "label"
                             << "QLabel"
                             << "Operation:";
  QTest::newRow("export") << "radioButton_Export"
                          << "QRadioButton"
                          << "Export";
  QTest::newRow("import") << "radioButton_Import"
                          << "QRadioButton"
                          << "Import";
  QTest::newRow("type") << "label_ImportExportType"
                        << "QLabel"
                        << "Output type:";
  QTest::newRow("labelmap") << "radioButton_Labelmap"
                            << "QRadioButton"
                            << "Labelmap";
  QTest::newRow("models") << "radioButton_Model"
                          << "QRadioButton"
                          << "Models";
  QTest::newRow("node label") << "label_ImportExportNode"
                              << "QLabel"
                              << "Output node:";
  QTest::newRow("node") << "SubjectHierarchyComboBox_ImportExport"
                        << "qKSDLSubjectHierarchyComboBox"
                        << "";
  QTest::newRow("clear") << "pushButton_ClearSelection"
                         << "QPushButton"
                         << "";
  QTest::newRow("advanced") << "CollapsibleGroupBox_ImporExportAdvanced"
                            << "ctkCollapsibleGroupBox"
                            << "";
  QTest::newRow("exported label") << "label_4"
                                  << "QLabel"
                                  << "Exported segments:";
  QTest::newRow("exported") << "ComboBox_ExportedSegments"
                            << "ctkComboBox"
                            << "";
  QTest::newRow("reference label") << "label_6"
                                   << "QLabel"
                                   << "Reference volume:";
  QTest::newRow("reference") << "KSDLNodeComboBox_ExportLabelmapReferenceVolume"
                             << "qKSDLNodeComboBox"
                             << "";
  QTest::newRow("color label") << "UseColorTableValuesLabel"
                               << "QLabel"
                               << "Use color table values:";
  QTest::newRow("color check") << "UseColorTableValuesCheckBox"
                               << "QCheckBox"
                               << "";
  QTest::newRow("color table") << "ColorTableNodeSelector"
                               << "qKSDLNodeComboBox"
                               << "";
  QTest::newRow("context label") << "label_TerminologyContext"
                                 << "QLabel"
                                 << "Terminology context:";
  QTest::newRow("context") << "ComboBox_TerminologyContext"
                           << "ctkComboBox"
                           << "";
  // Reads "Export" because export is the operation chosen at the start; importExportWidgets()
  // covers the change to "Import".
  QTest::newRow("apply") << "PushButton_ImportExport"
                         << "ctkPushButton"
                         << "Export";
  QTest::newRow("to files") << "CollapsibleButton_ExportToFiles"
                            << "ctkCollapsibleButton"
                            << "Export to files";
  QTest::newRow("to files widget") << "ExportToFilesWidget"
                                   << "qKSDLSegmentationFileExportWidget"
                                   << "";
  QTest::newRow("layers") << "CollapsibleButton_BinaryLabelmapLayers"
                          << "ctkCollapsibleButton"
                          << "Binary labelmap layers";
  QTest::newRow("layer count text") << "label_LayerCountText"
                                    << "QLabel"
                                    << "Number of layers:";
  // This zero, the segment count below and the empty geometry name hold since form() runs before a
  // test has entered the panel with a segmentation. Moving form() behind such tests would find
  // their last values here.
  QTest::newRow("layer count") << "label_LayerCountValue"
                               << "QLabel"
                               << "0";
  QTest::newRow("segment count text") << "label_SegmentCountText"
                                      << "QLabel"
                                      << "Number of segments:";
  QTest::newRow("segment count") << "label_SegmentCountValue"
                                 << "QLabel"
                                 << "0";
  QTest::newRow("overwrite text") << "label_OverwriteSegmentsText"
                                  << "QLabel"
                                  << "Force collapse to single layer:";
  QTest::newRow("overwrite") << "checkBox_OverwriteSegments"
                             << "QCheckBox"
                             << "";
  QTest::newRow("collapse") << "pushButton_CollapseLayers"
                            << "QPushButton"
                            << "Collapse labelmap layers";
}

void qTarnelSegmentationsModuleWidgetTest::form()
{
  QFETCH(QString, name);
  QFETCH(QString, className);
  QFETCH(QString, label);
  // Child widgets of the sections may use the same names: the one of the
  // panel's form is the one of the right class.
  QWidget* widget = nullptr;
  for (QWidget* candidate : this->panel()->findChildren<QWidget*>(name))
  {
    // Compares by class name through the meta-object, so the table needs plain strings and a
    // subclass is accepted as well. The first match wins.
    if (candidate->inherits(className.toLatin1().constData()) && !widget)
    {
      widget = candidate;
    }
  }
  QVERIFY2(widget, qPrintable(name));
  if (QLabel* asLabel = qobject_cast<QLabel*>(widget))
  {
    // Equal text settles the matter at once. The search below is for a label picked first that
    // turned out to be another one with the same name.
    if (asLabel->text() != label)
    {
      // A same-named label elsewhere: the form's one has the text.
      bool found = false;
      for (QLabel* candidate : this->panel()->findChildren<QLabel*>(name))
      {
        // Once true it stays true, so one matching label among the candidates is enough.
        found = found || candidate->text() == label;
      }
      QVERIFY2(found, qPrintable(asLabel->text()));
    }
  }
  else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget))
  {
    // Exact text, and an empty expected text counts: the button that clears the selection must
    // carry none.
    QCOMPARE(button->text(), label);
  }
  else if (ctkCollapsibleButton* section = qobject_cast<ctkCollapsibleButton*>(widget))
  {
    QCOMPARE(section->text(), label);
  }
}

void qTarnelSegmentationsModuleWidgetTest::formInitialState()
{
  // Exporting to a labelmap is the state that tests of the export rely on without setting it. A
  // test that switches to import or to models therefore has to switch back.
  QVERIFY(this->child<QRadioButton>("radioButton_Export")->isChecked());
  QVERIFY(this->child<QRadioButton>("radioButton_Labelmap")->isChecked());
  QCOMPARE(this->child<QWidget>("RepresentationsListView")->minimumHeight(), 108);
  QCOMPARE(this->child<qKSDLSegmentationFileExportWidget>("ExportToFilesWidget")->settingsKey(),
    QString("ExportSegmentsToFiles"));
  QVERIFY(!this->child<ctkCollapsibleButton>("CollapsibleButton_Display")->collapsed());
  QVERIFY(this->child<ctkCollapsibleButton>("CollapsibleButton_CopyMoveSegment")->collapsed());
  QVERIFY(this->child<ctkCollapsibleButton>("CollapsibleButton_ExportToFiles")->collapsed());
  QVERIFY(this->child<ctkCollapsibleButton>("CollapsibleButton_BinaryLabelmapLayers")->collapsed());
  QVERIFY(this->child<ctkCollapsibleGroupBox>("CollapsibleGroupBox_ImporExportAdvanced")->collapsed());
  QCOMPARE(this->child<ctkComboBox>("ComboBox_TerminologyContext")->defaultText(), QString("Choose terminology..."));
  QComboBox* exported = this->child<QComboBox>("ComboBox_ExportedSegments");
  // The tests choose by index, 0 for all segments and 1 for the visible ones, so the order of the
  // two entries is checked along with their text.
  QCOMPARE(exported->count(), 2);
  QCOMPARE(exported->itemText(0), QString("All"));
  QCOMPARE(exported->itemText(1), QString("Visible"));

  // The tree offers segmentations and folders only, without segment items.
  qKSDLSubjectHierarchyTreeView* tree = this->selector();
  QCOMPARE(tree->nodeTypes(), QStringList() << "vtkKSDLSegmentationNode");
  QCOMPARE(tree->pluginAllowList(), QStringList() << "Segmentations"
                                                  << "Folder"
                                                  << "Visibility");
  // Segment items carry an attribute of this name, which holds the segment's ID. Leaving out items
  // that have it keeps segments out of the selector while their segmentations stay.
  QCOMPARE(tree->excludeItemAttributeNamesFilter(), QStringList() << "segmentID");
  QVERIFY(tree->multiSelection());
  QVERIFY(!tree->editMenuActionVisible());
  QVERIFY(tree->addNodeMenuActionVisible());
  QVERIFY(!tree->idColumnVisible());

  // The copy/move tables: extended selection, no header, names only.
  for (const char* name : { "SegmentsTableView_Current", "SegmentsTableView_Other" })
  {
    qKSDLSegmentsTableView* side = this->table(name);
    // Extended selection lets several segments be copied or moved in one go, as
    // moveThreeSegments() does.
    QCOMPARE(side->selectionMode(), int(QAbstractItemView::ExtendedSelection));
    QVERIFY(!side->headerVisible());
    QVERIFY(!side->visibilityColumnVisible());
    QVERIFY(!side->colorColumnVisible());
    QVERIFY(!side->opacityColumnVisible());
    QVERIFY(!side->statusColumnVisible());
  }
  // The main table keeps its columns.
  QVERIFY(this->table()->visibilityColumnVisible());
  QVERIFY(this->table()->statusColumnVisible());

  qKSDLNodeComboBox* other = this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode");
  // "None" has to be possible here, as it is the state in which there is nothing to copy from;
  // copyMoveButtonStates() goes back and forth through it.
  QVERIFY(other->noneEnabled());
  QVERIFY(other->addEnabled());
  QVERIFY(other->removeEnabled());
  QVERIFY(other->renameEnabled());
  qKSDLNodeComboBox* reference = this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_ExportLabelmapReferenceVolume");
  // The general volume type is listed, and derived ones are accepted: sourceGeometryLine() and
  // exportReferenceVolumeCrop() select scalar volumes in this box.
  QCOMPARE(reference->nodeTypes(), QStringList() << "vtkKSDLVolumeNode");
  // Without a reference volume the export decides on its own grid, so an empty choice must be
  // allowed.
  QVERIFY(reference->noneEnabled());
  QVERIFY(!reference->addEnabled());
  QVERIFY(!reference->removeEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::enterSelectsFirstSegmentation()
{
  vtkKSDLSegmentationNode* first = addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  // The second segmentation and the volume make the choice a real one: enter() has to take the
  // first node that is a segmentation.
  addBoxSegmentation("Second", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 } });
  scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Volume");
  // Nodes added while the panel is outside select nothing by themselves; the choice is made by
  // enter() below.
  QVERIFY(!this->selector()->currentNode());
  this->panel()->enter();
  QCOMPARE(this->selector()->currentNode(), static_cast<vtkKSDLNode*>(first));
  // The main table and the left-hand copy/move table both follow the selector, so one choice fills
  // both.
  QCOMPARE(this->table()->segmentationNode(), first);
  QCOMPARE(this->table("SegmentsTableView_Current")->segmentationNode(), first);
  QVERIFY(this->child<QPushButton>("pushButton_AddSegment")->isEnabled());
  QVERIFY(this->child<QToolButton>("toolButton_Edit")->isEnabled());
  // Nothing is selected in the table: nothing to remove.
  QVERIFY(!this->child<QPushButton>("pushButton_RemoveSelected")->isEnabled());
  // Selecting a row is enough to enable removal, with no refresh by hand in between.
  this->table()->setSelectedSegmentIDs(QStringList() << "A");
  QVERIFY(this->child<QPushButton>("pushButton_RemoveSelected")->isEnabled());
  // The shown segmentation has its display node.
  QVERIFY(vtkKSDLSegmentationDisplayNode::SafeDownCast(first->GetDisplayNode()));
  QCOMPARE(this->panel()->segmentationDisplayNode(false), first->GetDisplayNode());
}

void qTarnelSegmentationsModuleWidgetTest::enterWithoutSegmentations()
{
  scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Volume");
  this->panel()->enter();
  // The scene is not empty, it holds a volume, but nothing in it can be shown here, so the
  // selector stays without a node and the buttons stay disabled.
  QVERIFY(!this->selector()->currentNode());
  QVERIFY(!this->child<QPushButton>("pushButton_AddSegment")->isEnabled());
  QVERIFY(!this->child<QToolButton>("toolButton_Edit")->isEnabled());
  QVERIFY(!this->child<QPushButton>("pushButton_RemoveSelected")->isEnabled());
  QVERIFY(!this->panel()->segmentationDisplayNode(true));
  // With no segmentation, adding and removing do nothing (and do not crash).
  this->click("pushButton_AddSegment");
  this->click("pushButton_RemoveSelected");
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLSegmentationNode"), 0);
}

void qTarnelSegmentationsModuleWidgetTest::setEditedNode_data()
{
  QTest::addColumn<QString>("role");
  QTest::addColumn<QString>("context");
  QTest::addColumn<QStringList>("selected");
  // A segment is selected when the role reads exactly "SegmentID" and the context names a segment.
  // The rows below break one condition each; the segmentation is then still shown, with no segment
  // selected.
  QTest::newRow("segment") << "SegmentID"
                           << "B" << (QStringList() << "B");
  QTest::newRow("another segment") << "SegmentID"
                                   << "C" << (QStringList() << "C");
  QTest::newRow("role in lower case") << "segmentid"
                                      << "B" << QStringList();
  QTest::newRow("empty context") << "SegmentID"
                                 << "" << QStringList();
  QTest::newRow("no role") << ""
                           << "B" << QStringList();
}

void qTarnelSegmentationsModuleWidgetTest::setEditedNode()
{
  QFETCH(QString, role);
  QFETCH(QString, context);
  QFETCH(QStringList, selected);
  // Shown first when the panel is entered, so the checks can tell that setEditedNode() really
  // switched to the other node.
  addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* node =
    addBoxSegmentation("Edited", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 }, { 8, 9, 8, 9, 1, 2 } });
  this->panel()->enter();
  // The result says whether the node could be shown. It is true in each row, also in those where
  // the role or context selects no segment.
  QVERIFY(this->panel()->setEditedNode(node, role, context));
  QCOMPARE(this->selector()->currentNode(), static_cast<vtkKSDLNode*>(node));
  QCOMPARE(this->table()->segmentationNode(), node);
  QCOMPARE(this->table()->selectedSegmentIDs(), selected);

  // Other nodes are refused and change nothing.
  vtkKSDLNode* volume = scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Volume");
  // A node of another type and a null node both give false, and the segmentation shown before
  // stays current.
  QVERIFY(!this->panel()->setEditedNode(volume, "SegmentID", "A"));
  QVERIFY(!this->panel()->setEditedNode(nullptr));
  QCOMPARE(this->selector()->currentNode(), static_cast<vtkKSDLNode*>(node));
}

void qTarnelSegmentationsModuleWidgetTest::openNodeModuleSelectsSegment()
{
  addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Opened", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 } });
  this->panel()->enter();
  // The way the segment editor opens a segmentation in this module.
  app()->openNodeModule(node, "SegmentID", "B");
  // The role and context travel through the application to the module's panel and end in the same
  // state as a direct call of setEditedNode().
  QCOMPARE(this->selector()->currentNode(), static_cast<vtkKSDLNode*>(node));
  QCOMPARE(this->table()->selectedSegmentIDs(), QStringList() << "B");
}

void qTarnelSegmentationsModuleWidgetTest::selectSegmentationNode()
{
  vtkKSDLSegmentationNode* first = addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* second = addBoxSegmentation("Second", { { 1, 3, 1, 3, 1, 3 } });
  this->panel()->enter();
  this->panel()->selectSegmentationNode(second);
  QCOMPARE(this->selector()->currentNode(), static_cast<vtkKSDLNode*>(second));
  // Null is ignored here and does not clear the selector: the node chosen before remains.
  this->panel()->selectSegmentationNode(nullptr);
  QCOMPARE(this->selector()->currentNode(), static_cast<vtkKSDLNode*>(second));
  this->panel()->selectSegmentationNode(first);
  QCOMPARE(this->table()->segmentationNode(), first);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::addSegment_data()
{
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QList<int>>("shownStatuses");
  QTest::addColumn<QString>("expectedID");
  QTest::addColumn<int>("expectedStatus");
  // Statuses run from 0 to 3. The new segment gets the lowest one that is shown, so that the
  // table's filter does not hide it: 2 when just 2 is shown, 1 for 1 and 3, and 0 when all or none
  // are shown. The expected ID is compared where a filter is typed.
  QTest::newRow("no filter") << "" << (QList<int>() << 0 << 1 << 2 << 3) << "Segment_1" << 0;
  QTest::newRow("typed name") << "liver" << (QList<int>() << 0 << 1 << 2 << 3) << "liver" << 0;
  QTest::newRow("only completed shown") << "" << (QList<int>() << 2) << "Segment_1" << 2;
  QTest::newRow("in progress and flagged shown") << "" << (QList<int>() << 1 << 3) << "Segment_1" << 1;
  QTest::newRow("none shown") << "" << QList<int>() << "Segment_1" << 0;
}

void qTarnelSegmentationsModuleWidgetTest::addSegment()
{
  QFETCH(QString, filter);
  QFETCH(QList<int>, shownStatuses);
  QFETCH(QString, expectedID);
  QFETCH(int, expectedStatus);
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Empty"));
  // The filters belong to the table and are set after the node is shown; the click then finds both
  // in place.
  this->enterWith(node);
  this->table()->setTextFilter(filter);
  for (int status = 0; status <= 3; ++status)
  {
    this->table()->sortFilterProxyModel()->setShowStatus(status, shownStatuses.contains(status));
  }
  this->click("pushButton_AddSegment");
  vtkSegmentation* segmentation = node->GetSegmentation();
  // The segmentation started empty, so index 0 below is the segment the button added.
  QCOMPARE(segmentation->GetNumberOfSegments(), 1);
  const std::string id = segmentation->GetNthSegmentID(0);
  if (!filter.isEmpty())
  {
    // The typed text is passed on as the new segment's identifier.
    QCOMPARE(QString::fromStdString(id), expectedID);
  }
  QCOMPARE(vtkTarnelSegmentationsModuleLogic::GetSegmentStatus(segmentation->GetSegment(id)), expectedStatus);
  // With each status hidden the table lists no segment, and a row that is not listed cannot be
  // selected, so there is nothing to check in that case.
  if (!shownStatuses.isEmpty())
  {
    // The new segment is listed and selected.
    QCOMPARE(this->table()->selectedSegmentIDs(), QStringList() << QString::fromStdString(id));
  }
  // Adding the first segment copies no terminology.
  QVERIFY(segmentation->GetSegment(id)->GetTerminology().empty());
}

void qTarnelSegmentationsModuleWidgetTest::addSegmentCopiesTerminology()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Organs", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 } });
  const std::string liver = "Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|"
                            "10200004:SCT:Liver|::|Anatomic codes|::|::";
  // The two segments get different terminologies so that the source of the copy shows: the new
  // segment takes that of the last one, "B", and not that of the first.
  node->GetSegmentation()->GetSegment("A")->SetTerminology("other");
  node->GetSegmentation()->GetSegment("B")->SetTerminology(liver);
  this->enterWith(node);
  this->click("pushButton_AddSegment");
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 3);
  // Two segments were there, so the added one is at index 2.
  vtkSegment* added = node->GetSegmentation()->GetNthSegment(2);
  QCOMPARE(added->GetTerminology(), liver);
  QCOMPARE(this->table()->selectedSegmentIDs(),
    QStringList() << QString::fromStdString(node->GetSegmentation()->GetNthSegmentID(2)));
}

void qTarnelSegmentationsModuleWidgetTest::removeSelectedSegments()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Four",
    { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 }, { 8, 9, 8, 9, 1, 2 }, { 11, 12, 11, 12, 1, 2 } });
  this->enterWith(node);
  // An empty selection removes nothing.
  this->panel()->findChild<QPushButton*>("pushButton_RemoveSelected")->setEnabled(true);
  // The button was enabled by hand just before. With nothing selected the panel keeps it disabled,
  // the click would be ignored, and the handler's own treatment of an empty selection would go
  // untested.
  this->click("pushButton_RemoveSelected");
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 4);
  // Three selected segments go without a question.
  this->table()->setSelectedSegmentIDs(QStringList() << "A"
                                                     << "C"
                                                     << "D");
  this->click("pushButton_RemoveSelected");
  // The selection skips "B", so this shows that removal goes by ID and leaves what lies between
  // the selected rows.
  QCOMPARE(segmentIDs(node), QStringList() << "B");
}

void qTarnelSegmentationsModuleWidgetTest::editSegmentation()
{
  addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Edited", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 } });
  qTarnelAbstractCoreModule* editorModule = app()->moduleManager()->module("SegmentEditor");
  // The representation is reached through a dynamic_cast to the test's own class, which also gives
  // access to its Editor member.
  qSegmentEditorTestWidget* editorPanel = dynamic_cast<qSegmentEditorTestWidget*>(editorModule->widgetRepresentation());
  QVERIFY(editorPanel);
  // The segment editor module gives its widget a parameter node.
  vtkNew<vtkKSDLSegmentEditorNode> parameters;
  scene()->AddNode(parameters);
  editorPanel->Editor->setKSDLSegmentEditorNode(parameters);

  this->enterWith(node);
  // "B" is named first on purpose: the table gives its selection in displayed order, so "A" is
  // what the editor must receive.
  this->table()->setSelectedSegmentIDs(QStringList() << "B"
                                                     << "A");
  this->click("toolButton_Edit");
  qKSDLNodeComboBox* editorSelector = editorPanel->findChild<qKSDLNodeComboBox*>("SegmentationNodeComboBox");
  QVERIFY(editorSelector);
  // The edit button hands over the segmentation as well as the segment; the editor had no
  // segmentation of its own before.
  QCOMPARE(editorSelector->currentNode(), static_cast<vtkKSDLNode*>(node));
  qKSDLSegmentsTableView* editorTable = editorPanel->findChild<qKSDLSegmentsTableView*>("SegmentsTableView");
  QVERIFY(editorTable);
  // Exactly the first selected segment, in displayed order.
  QCOMPARE(editorTable->selectedSegmentIDs(), QStringList() << "A");
  // The editor panel lives as long as its module. Taking the parameter node back keeps it from
  // holding on to a node of a test that is over.
  editorPanel->Editor->setKSDLSegmentEditorNode(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::sourceGeometryLine()
{
  vtkKSDLSegmentationNode* plain = addBoxSegmentation("Plain", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* referenced = addBoxSegmentation("Referenced", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLNode* volume = scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Brain MR");
  // The reference under this role names the volume whose grid the segmentation was made on. The
  // panel shows the volume's name and preselects it for the export.
  referenced->SetNodeReferenceID(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole(), volume->GetID());
  qKSDLNodeComboBox* reference = this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_ExportLabelmapReferenceVolume");

  this->enterWith(plain);
  // isHidden() tells whether the widget itself was hidden. isVisible() would be false for both
  // labels throughout, unless the panel were really on the screen.
  QVERIFY(this->child<QLabel>("label_ReferenceVolumeText")->isHidden());
  QVERIFY(this->child<QLabel>("label_ReferenceVolumeName")->isHidden());
  QVERIFY(!reference->currentNode());

  this->selector()->setCurrentNode(referenced);
  QVERIFY(!this->child<QLabel>("label_ReferenceVolumeText")->isHidden());
  QVERIFY(!this->child<QLabel>("label_ReferenceVolumeName")->isHidden());
  QCOMPARE(this->text("label_ReferenceVolumeName"), QString("Brain MR"));
  // The export's reference volume follows the shown segmentation without a click;
  // exportReferenceVolumeCrop() builds on this.
  QCOMPARE(reference->currentNode(), volume);

  // A reference set while shown is followed.
  vtkKSDLNode* other = scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "CT");
  // Changes the reference on the node alone. The panel has to notice it through the node's event,
  // as neither the selector nor the panel is touched.
  referenced->SetNodeReferenceID(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole(), other->GetID());
  QCOMPARE(this->text("label_ReferenceVolumeName"), QString("CT"));
  QCOMPARE(reference->currentNode(), other);

  this->selector()->setCurrentNode(plain);
  QVERIFY(this->child<QLabel>("label_ReferenceVolumeName")->isHidden());
  // Going back to a segmentation without a reference must empty the box too, or the next export
  // would use the grid of the wrong volume.
  QVERIFY(!reference->currentNode());
}

void qTarnelSegmentationsModuleWidgetTest::otherSelectorHidesShownSegmentation()
{
  vtkKSDLSegmentationNode* first = addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* second = addBoxSegmentation("Second", { { 1, 3, 1, 3, 1, 3 } });
  qKSDLNodeComboBox* other = this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode");
  this->enterWith(first);
  // The shown segmentation is hidden from the other selector by ID, so segments cannot be copied
  // from a segmentation into itself. The list is replaced and not extended when the shown node
  // changes.
  QCOMPARE(other->sortFilterProxyModel()->hiddenNodeIDs(), QStringList() << first->GetID());
  this->selector()->setCurrentNode(second);
  QCOMPARE(other->sortFilterProxyModel()->hiddenNodeIDs(), QStringList() << second->GetID());
  // Only the first is offered (besides none).
  QStringList offered;
  for (int i = 0; i < other->nodeCount(); ++i)
  {
    offered << other->nodeFromIndex(i)->GetID();
  }
  QCOMPARE(offered, QStringList() << first->GetID());
}

void qTarnelSegmentationsModuleWidgetTest::labelmapLayers()
{
  // Three non-overlapping segments on three layers.
  vtkKSDLSegmentationNode* node =
    addBoxSegmentation("Layers", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 }, { 8, 9, 8, 9, 1, 2 } });
  QCOMPARE(node->GetSegmentation()->GetNumberOfLayers("Binary labelmap"), 3);
  ctkCollapsibleButton* section = this->child<ctkCollapsibleButton>("CollapsibleButton_BinaryLabelmapLayers");
  section->setCollapsed(true);
  // The labels may still hold numbers of an earlier test. A known "0" in both makes it visible
  // that entering with the section collapsed writes nothing.
  this->child<QLabel>("label_LayerCountValue")->setText("0");
  this->child<QLabel>("label_SegmentCountValue")->setText("0");
  this->enterWith(node);
  // Collapsed: not counted.
  QCOMPARE(this->text("label_LayerCountValue"), QString("0"));
  QCOMPARE(this->text("label_SegmentCountValue"), QString("0"));
  // Opening the section is enough to bring the counts up to date; no node has changed here.
  section->setCollapsed(false);
  QCOMPARE(this->text("label_LayerCountValue"), QString("3"));
  QCOMPARE(this->text("label_SegmentCountValue"), QString("3"));

  // Taken before collapsing, 27 voxels for "A" and 2 x 2 x 2 = 8 for "C", for comparison
  // afterwards.
  const int voxelsA = segmentVoxels(node->GetSegmentation(), "A");
  const int voxelsC = segmentVoxels(node->GetSegmentation(), "C");
  this->click("pushButton_CollapseLayers");
  // The three boxes do not overlap, so one image can hold them all under three label values
  // without losing a voxel.
  QCOMPARE(node->GetSegmentation()->GetNumberOfLayers("Binary labelmap"), 1);
  // Refreshes the labels by a direct call, so the counts below do not depend on which events the
  // collapse sent.
  this->panel()->updateWidgetFromKSDL();
  QCOMPARE(this->text("label_LayerCountValue"), QString("1"));
  QCOMPARE(this->text("label_SegmentCountValue"), QString("3"));
  // Collapsing keeps every segment's voxels.
  QCOMPARE(segmentVoxels(node->GetSegmentation(), "A"), voxelsA);
  QCOMPARE(segmentVoxels(node->GetSegmentation(), "C"), voxelsC);
  section->setCollapsed(true);
}

void qTarnelSegmentationsModuleWidgetTest::batchProcessRefreshesOnce()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Batch", { { 1, 3, 1, 3, 1, 3 } });
  this->enterCounting(node);
  QCOMPARE(this->text("label_SegmentCountValue"), QString("1"));
  scene()->StartState(vtkKSDLScene::BatchProcessState);
  // While the scene is batch processing neither the node's events nor the direct call of
  // updateWidgetFromKSDL() below change the panel. The label stays at 1 although the segmentation
  // already holds 2 segments.
  node->GetSegmentation()->AddEmptySegment("second");
  node->Modified();
  QCOMPARE(this->text("label_SegmentCountValue"), QString("1"));
  this->panel()->updateWidgetFromKSDL();
  QCOMPARE(this->text("label_SegmentCountValue"), QString("1"));
  // The end of the batch brings the one refresh that makes up for what was held back.
  scene()->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(this->text("label_SegmentCountValue"), QString("2"));
}

void qTarnelSegmentationsModuleWidgetTest::exitStopsFollowing()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Followed", { { 1, 3, 1, 3, 1, 3 } });
  this->enterCounting(node);
  // Being entered means observing both the shown node and the scene; exit() has to undo both.
  QVERIFY(this->panel()->qvtkIsConnected(node));
  QVERIFY(this->panel()->qvtkIsConnected(scene()));
  // Adding a segment to the segmentation is enough for the label to change, with no call to the
  // panel.
  node->GetSegmentation()->AddEmptySegment("second");
  QCOMPARE(this->text("label_SegmentCountValue"), QString("2"));
  this->panel()->exit();
  // Without an argument this asks about connections to any object, so a single one left behind
  // fails the check.
  QVERIFY(!this->panel()->qvtkIsConnected());
  // The third segment goes unnoticed and the label keeps its old 2. The count catches up on the
  // next entry.
  node->GetSegmentation()->AddEmptySegment("third");
  QCOMPARE(this->text("label_SegmentCountValue"), QString("2"));
  // Entering again follows the same segmentation.
  this->panel()->enter();
  QCOMPARE(this->text("label_SegmentCountValue"), QString("3"));
  QVERIFY(this->panel()->qvtkIsConnected(node));
}

void qTarnelSegmentationsModuleWidgetTest::sceneCloseEmptiesPanel()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Closed", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 } });
  this->enterCounting(node);
  QCOMPARE(this->table()->segmentationNode(), node);
  QCOMPARE(this->text("label_SegmentCountValue"), QString("2"));
  // Unlike in init(), the panel is entered while the scene closes. It has to let go of the nodes
  // by itself, since their pointers are of no use afterwards.
  scene()->Clear(false);
  // Nothing of the closed scene is shown any more.
  QVERIFY(!this->table()->segmentationNode());
  QVERIFY(!this->table("SegmentsTableView_Current")->segmentationNode());
  // Checked in the table's own model as well: a table without a node but with rows left over would
  // still show the closed scene.
  QCOMPARE(this->table()->tableWidget()->model()->rowCount(), 0);
  QCOMPARE(this->text("label_SegmentCountValue"), QString("0"));
  QVERIFY(!this->child<QPushButton>("pushButton_AddSegment")->isEnabled());
  QVERIFY(!this->child<QToolButton>("toolButton_Edit")->isEnabled());
}

void qTarnelSegmentationsModuleWidgetTest::sceneImportRefreshes()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Imported", { { 1, 3, 1, 3, 1, 3 } });
  this->enterCounting(node);
  // Segments added while the scene imports are counted when it ends.
  scene()->StartState(vtkKSDLScene::ImportState);
  node->GetSegmentation()->AddEmptySegment("second");
  node->GetSegmentation()->AddEmptySegment("third");
  // Overwritten inside the import, so the "3" below can come from nothing but the refresh at the
  // end of it: one segment from before and two added during the import.
  this->child<QLabel>("label_SegmentCountValue")->setText("?");
  scene()->EndState(vtkKSDLScene::ImportState);
  QCOMPARE(this->text("label_SegmentCountValue"), QString("3"));
}

void qTarnelSegmentationsModuleWidgetTest::destroyedWhileEntered()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Kept", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* other = addBoxSegmentation("Other", { { 1, 3, 1, 3, 1, 3 } });
  // A panel of its own, because deleting the module's panel would take it away from the other
  // tests.
  FreshPanel* panel = new FreshPanel;
  panel->build();
  panel->setKSDLScene(scene());
  // Nothing was selected, so enter() picks the first segmentation, "Kept"; the check below relies
  // on that.
  panel->enter();
  panel->findChild<qKSDLNodeComboBox*>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode")->setCurrentNode(other);
  QVERIFY(panel->qvtkIsConnected(node));
  QVERIFY(panel->qvtkIsConnected(scene()));
  // Deleted without exit(). The panel itself must drop its observers here, otherwise each of the
  // events sent below would call into freed memory.
  delete panel;
  // The scene and the segmentations go on without the panel.
  node->GetSegmentation()->AddEmptySegment("after");
  node->Modified();
  node->SetNodeReferenceID(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole(), other->GetID());
  scene()->StartState(vtkKSDLScene::BatchProcessState);
  scene()->EndState(vtkKSDLScene::BatchProcessState);
  // The removed node was the one chosen in the panel's other selector, so its removal is also an
  // event the panel used to care about.
  scene()->RemoveNode(other);
  // One box and one empty segment: the segmentation kept working normally after the panel was
  // gone.
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::copyMoveButtonStates()
{
  vtkKSDLSegmentationNode* current = addBoxSegmentation("Current", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* other = addBoxSegmentation("Other", {});
  qKSDLNodeComboBox* otherSelector =
    this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode");
  // The selector keeps its choice between tests, so "none" is set explicitly before the first
  // checks.
  otherSelector->setCurrentNode(nullptr);
  this->enterWith(current);
  QToolButton* moveFrom = this->child<QToolButton>("toolButton_MoveFromCurrentSegmentation");
  QToolButton* copyFrom = this->child<QToolButton>("toolButton_CopyFromCurrentSegmentation");
  QToolButton* copyTo = this->child<QToolButton>("toolButton_CopyToCurrentSegmentation");
  QToolButton* moveTo = this->child<QToolButton>("toolButton_MoveToCurrentSegmentation");
  // Taking from the current segmentation depends on whether it has segments, not on a selection in
  // its table: nothing is selected here and the buttons are still enabled.
  QVERIFY(moveFrom->isEnabled());
  QVERIFY(copyFrom->isEnabled());
  // Nothing to take from until an other segmentation is chosen.
  QVERIFY(!copyTo->isEnabled());
  QVERIFY(!moveTo->isEnabled());
  otherSelector->setCurrentNode(other);
  QCOMPARE(this->table("SegmentsTableView_Other")->segmentationNode(), other);
  // Taking from the other side needs just a chosen segmentation. "Other" has no segments at all
  // and the two buttons are enabled all the same.
  QVERIFY(copyTo->isEnabled());
  QVERIFY(moveTo->isEnabled());
  otherSelector->setCurrentNode(nullptr);
  QVERIFY(!this->table("SegmentsTableView_Other")->segmentationNode());
  QVERIFY(!copyTo->isEnabled());
  // A current segmentation without segments has nothing to give.
  this->selector()->setCurrentNode(other);
  // The same two buttons react to the change of the current segmentation, since "Other" is now the
  // one that gives.
  QVERIFY(!moveFrom->isEnabled());
  QVERIFY(!copyFrom->isEnabled());
}

void qTarnelSegmentationsModuleWidgetTest::otherSegmentationIgnoredBeforeEntering()
{
  // A panel that was never entered does not follow the other selector.
  FreshPanel fresh;
  fresh.build();
  fresh.setKSDLScene(scene());
  // The first segmentation is the one the panel shows once entered.
  addBoxSegmentation("Current", { { 1, 3, 1, 3, 1, 3 } });
  // Made second, so the tree's choice on entering falls on "Current" and leaves this one available
  // in the other selector.
  vtkKSDLSegmentationNode* other = addBoxSegmentation("Other", { { 1, 3, 1, 3, 1, 3 } });
  qKSDLNodeComboBox* otherSelector =
    fresh.findChild<qKSDLNodeComboBox*>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode");
  QVERIFY(otherSelector);
  QToolButton* copyTo = fresh.findChild<QToolButton*>("toolButton_CopyToCurrentSegmentation");
  // Put into a known state by hand, so that an enabled button later would show that the panel
  // reacted.
  copyTo->setEnabled(false);
  otherSelector->setCurrentNode(other);
  QCOMPARE(otherSelector->currentNode(), static_cast<vtkKSDLNode*>(other));
  QVERIFY(!fresh.findChild<qKSDLSegmentsTableView*>("SegmentsTableView_Other")->segmentationNode());
  QVERIFY(!copyTo->isEnabled());
  // Once entered, the choice is followed.
  fresh.enter();
  // The node is already current, and selecting it again would change nothing and signal nothing.
  // The detour over "none" produces a change that the entered panel can follow.
  otherSelector->setCurrentNode(nullptr);
  otherSelector->setCurrentNode(other);
  QCOMPARE(fresh.findChild<qKSDLSegmentsTableView*>("SegmentsTableView_Other")->segmentationNode(), other);
  QVERIFY(copyTo->isEnabled());
  fresh.exit();
}

void qTarnelSegmentationsModuleWidgetTest::copyIntoEmptySegmentation_data()
{
  // Runs the copy in both directions: labelmaps into a segmentation set to surfaces, and surfaces
  // into one set to labelmaps.
  QTest::addColumn<bool>("surfaceSource");
  QTest::newRow("labelmaps") << false;
  QTest::newRow("closed surfaces") << true;
}

void qTarnelSegmentationsModuleWidgetTest::copyIntoEmptySegmentation()
{
  QFETCH(bool, surfaceSource);
  vtkKSDLSegmentationNode* current = surfaceSource
                                       ? addSurfaceSegmentation("Current", 2)
                                       : addBoxSegmentation("Current", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 } });
  vtkKSDLSegmentationNode* other =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Empty"));
  const std::string sourceName = current->GetSegmentation()->GetSourceRepresentationName();
  // The empty segmentation keeps the other kind of source.
  other->GetSegmentation()->SetSourceRepresentationName(
    surfaceSource ? vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()
                  : vtkSegmentationConverter::GetClosedSurfaceRepresentationName());
  this->enterWith(current);
  this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode")->setCurrentNode(other);
  const QStringList ids = segmentIDs(current);
  this->table("SegmentsTableView_Current")->setSelectedSegmentIDs(ids);
  // Should a question come up after all, "No" would answer it and the count of 0 expected below
  // would give it away.
  MessageBoxAnswer answer(QMessageBox::No);
  this->click("toolButton_CopyFromCurrentSegmentation");
  // No question: the empty target takes the source's representation.
  QCOMPARE(answer.Count, 0);
  // An empty segmentation has nothing that could be lost, so its source representation is switched
  // to that of the arriving segments without asking. A segmentation with segments asks first, as
  // conversionRefused() shows.
  QCOMPARE(other->GetSegmentation()->GetSourceRepresentationName(), sourceName);
  QCOMPARE(segmentIDs(other), ids);
  QCOMPARE(segmentIDs(current), ids);
  // The test itself gives the target no display node, so the copy must see to it.
  QVERIFY(vtkKSDLSegmentationDisplayNode::SafeDownCast(other->GetDisplayNode()));
  for (const QString& id : ids)
  {
    if (surfaceSource)
    {
      vtkPolyData* from = vtkPolyData::SafeDownCast(
        current->GetSegmentation()->GetSegment(id.toStdString())->GetRepresentation(sourceName));
      vtkPolyData* to = vtkPolyData::SafeDownCast(
        other->GetSegmentation()->GetSegment(id.toStdString())->GetRepresentation(sourceName));
      QVERIFY(from && to && to->GetNumberOfPoints() > 0);
      // Equal point counts speak for a plain copy; a trip through a labelmap and back would give
      // another mesh.
      QCOMPARE(to->GetNumberOfPoints(), from->GetNumberOfPoints());
    }
    else
    {
      // Checked before the comparison, because two missing or empty segments would also compare as
      // equal.
      QVERIFY(segmentVoxels(other->GetSegmentation(), id.toStdString()) > 0);
      QCOMPARE(segmentVoxels(other->GetSegmentation(), id.toStdString()),
        segmentVoxels(current->GetSegmentation(), id.toStdString()));
    }
  }
}

void qTarnelSegmentationsModuleWidgetTest::moveThreeSegments()
{
  vtkKSDLSegmentationNode* current =
    addBoxSegmentation("Current", { { 1, 3, 1, 3, 1, 3 }, { 5, 6, 5, 6, 5, 6 }, { 8, 9, 8, 9, 1, 2 } });
  // The target already has an "A", of 3 x 3 x 1 = 9 voxels. The size sets it apart from the 27
  // voxels of the "A" that is moved in.
  vtkKSDLSegmentationNode* other = addBoxSegmentation("Other", { { 10, 12, 10, 12, 1, 1 } });
  // 27, 8 and 8 voxels, read before the move, because the segments are gone from this segmentation
  // afterwards.
  const int voxels[3] = { segmentVoxels(current->GetSegmentation(), "A"),
    segmentVoxels(current->GetSegmentation(), "B"), segmentVoxels(current->GetSegmentation(), "C") };
  QCOMPARE(voxels[0], 27);
  this->enterWith(current);
  this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode")->setCurrentNode(other);
  this->table("SegmentsTableView_Current")
    ->setSelectedSegmentIDs(QStringList() << "A"
                                          << "B"
                                          << "C");
  this->click("toolButton_MoveFromCurrentSegmentation");
  QCOMPARE(current->GetSegmentation()->GetNumberOfSegments(), 0);
  // The target's own "A" stays; the moved "A" gets an identifier of its own.
  QCOMPARE(other->GetSegmentation()->GetNumberOfSegments(), 4);
  QCOMPARE(segmentVoxels(other->GetSegmentation(), "A"), 9);
  int moved = 0;
  std::vector<std::string> ids;
  other->GetSegmentation()->GetSegmentIDs(ids);
  // Index 0 is the target's own "A"; the three behind it are the moved ones. Their new IDs are not
  // fixed, so the sum of 27 + 8 + 8 = 43 voxels is compared.
  for (size_t i = 1; i < ids.size(); ++i)
  {
    moved += segmentVoxels(other->GetSegmentation(), ids[i]);
  }
  QCOMPARE(moved, voxels[0] + voxels[1] + voxels[2]);
  this->panel()->updateWidgetFromKSDL();
  // The source has no segments left, so there is nothing more to move or copy from it.
  QVERIFY(!this->child<QToolButton>("toolButton_MoveFromCurrentSegmentation")->isEnabled());
  QVERIFY(!this->child<QToolButton>("toolButton_CopyFromCurrentSegmentation")->isEnabled());
}

void qTarnelSegmentationsModuleWidgetTest::copyToCurrentSegmentation()
{
  vtkKSDLSegmentationNode* current = addBoxSegmentation("Current", { { 1, 3, 1, 3, 1, 3 } });
  // Its "A" is a single voxel and is not selected for the copy, so "B" and "C" arrive without a
  // clash and keep their IDs.
  vtkKSDLSegmentationNode* other =
    addBoxSegmentation("Other", { { 1, 1, 1, 1, 1, 1 }, { 5, 6, 5, 6, 5, 6 }, { 8, 9, 8, 9, 1, 2 } });
  this->enterWith(current);
  this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode")->setCurrentNode(other);
  this->table("SegmentsTableView_Other")
    ->setSelectedSegmentIDs(QStringList() << "B"
                                          << "C");
  this->click("toolButton_CopyToCurrentSegmentation");
  QCOMPARE(segmentIDs(current), QStringList() << "A"
                                              << "B"
                                              << "C");
  QCOMPARE(segmentIDs(other), QStringList() << "A"
                                            << "B"
                                            << "C");
  QCOMPARE(segmentVoxels(current->GetSegmentation(), "B"), 8);
  QCOMPARE(segmentVoxels(current->GetSegmentation(), "C"), 8);
  // Moving back to the current one empties the other of what was selected.
  this->table("SegmentsTableView_Other")->setSelectedSegmentIDs(QStringList() << "A");
  // This time the ID "A" is taken in the target. The moved segment gets another one, so just the
  // number of segments is compared: A, B, C and the newcomer make 4.
  this->click("toolButton_MoveToCurrentSegmentation");
  QCOMPARE(segmentIDs(other), QStringList() << "B"
                                            << "C");
  QCOMPARE(current->GetSegmentation()->GetNumberOfSegments(), 4);
}

void qTarnelSegmentationsModuleWidgetTest::copyWithoutSelection()
{
  vtkKSDLSegmentationNode* current = addBoxSegmentation("Current", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* other = addBoxSegmentation("Other", { { 5, 6, 5, 6, 5, 6 } });
  this->enterWith(current);
  qKSDLNodeComboBox* otherSelector =
    this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode");
  // No other segmentation: nothing happens.
  otherSelector->setCurrentNode(nullptr);
  this->table("SegmentsTableView_Current")->setSelectedSegmentIDs(QStringList() << "A");
  // The button is enabled, since the current segmentation has a segment; the handler itself has to
  // cope with the missing target.
  this->child<QToolButton>("toolButton_CopyFromCurrentSegmentation")->click();
  QCOMPARE(other->GetSegmentation()->GetNumberOfSegments(), 1);
  // No selected segment: nothing happens.
  otherSelector->setCurrentNode(other);
  // Clearing the selection does not disable the button, so the click below reaches the handler
  // with an empty list of segments.
  this->table("SegmentsTableView_Current")->clearSelection();
  this->click("toolButton_MoveFromCurrentSegmentation");
  QCOMPARE(other->GetSegmentation()->GetNumberOfSegments(), 1);
  QCOMPARE(current->GetSegmentation()->GetNumberOfSegments(), 1);
}

void qTarnelSegmentationsModuleWidgetTest::conversionRefused()
{
  // Labelmap segments into a segmentation of closed surfaces.
  vtkKSDLSegmentationNode* current = addBoxSegmentation("Boxes", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  vtkKSDLSegmentationNode* other = addSurfaceSegmentation("Spheres", 1);
  this->enterWith(current);
  this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode")->setCurrentNode(other);
  this->table("SegmentsTableView_Current")
    ->setSelectedSegmentIDs(QStringList() << "A"
                                          << "B");
  MessageBoxAnswer answer(QMessageBox::No);
  // Asked to move, not to copy: after a refusal the segments must still be in the source, which
  // the check of its IDs confirms.
  this->click("toolButton_MoveFromCurrentSegmentation");
  // One question for the first segment; the second is not tried.
  QCOMPARE(answer.Count, 1);
  // The box names the representations, the segment and both segmentations; "A" is the first of the
  // two selected segments, the one at which the copying stopped.
  QCOMPARE(answer.Title, QString("Failed to copy segment"));
  QCOMPARE(answer.Text,
    QString("Cannot convert source representation 'Binary labelmap' into target source 'Closed surface', thus unable "
            "to copy segment 'A' from segmentation 'Boxes' to 'Spheres'.\n\nWould you like to change the source "
            "representation of 'Spheres' to 'Binary labelmap'?\n\nNote: This may result in unwanted data loss in "
            "Spheres."));
  QCOMPARE(segmentIDs(current), QStringList() << "A"
                                              << "B");
  QCOMPARE(segmentIDs(other), QStringList() << "S0");
  // Refusing leaves the target's source representation alone, so its sphere has not been converted
  // either.
  QCOMPARE(other->GetSegmentation()->GetSourceRepresentationName(),
    std::string(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
}

void qTarnelSegmentationsModuleWidgetTest::conversionAccepted()
{
  vtkKSDLSegmentationNode* current = addBoxSegmentation("Boxes", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  vtkKSDLSegmentationNode* other = addSurfaceSegmentation("Spheres", 1);
  this->enterWith(current);
  this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_OtherSegmentationOrRepresentationNode")->setCurrentNode(other);
  this->table("SegmentsTableView_Current")
    ->setSelectedSegmentIDs(QStringList() << "A"
                                          << "B");
  MessageBoxAnswer answer(QMessageBox::Yes);
  // After the "Yes" the target is converted to labelmaps first. The segments then match its source
  // representation, so "A" goes in and "B" needs no second question.
  this->click("toolButton_CopyFromCurrentSegmentation");
  // Converted once; the second segment follows without a question.
  QCOMPARE(answer.Count, 1);
  QCOMPARE(other->GetSegmentation()->GetSourceRepresentationName(),
    std::string(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  QCOMPARE(segmentIDs(other), QStringList() << "S0"
                                            << "A"
                                            << "B");
  // 3 x 3 x 3 and 4 x 4 x 4 voxels: the boxes arrive voxel for voxel, since they needed no
  // conversion. Their side of the move is the source; the target was what changed.
  QCOMPARE(segmentVoxels(other->GetSegmentation(), "A"), 27);
  QCOMPARE(segmentVoxels(other->GetSegmentation(), "B"), 64);
  // The sphere became a labelmap too.
  QVERIFY(segmentVoxels(other->GetSegmentation(), "S0") > 0);
  QCOMPARE(segmentIDs(current), QStringList() << "A"
                                              << "B");
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::importExportWidgets_data()
{
  QTest::addColumn<bool>("exporting");
  QTest::addColumn<bool>("labelmap");
  QTest::addColumn<QString>("typeText");
  QTest::addColumn<QString>("nodeText");
  QTest::addColumn<QString>("buttonText");
  QTest::addColumn<bool>("terminologyShown");
  QTest::addColumn<bool>("referenceEnabled");
  QTest::addColumn<QString>("nodeType");
  QTest::addColumn<QString>("defaultText");
  // Two choices span the four rows. The reference volume is enabled for exporting labelmaps alone,
  // and the terminology context is shown for importing labelmaps alone.
  QTest::newRow("export labelmap") << true << true << "Output type:"
                                   << "Output node:"
                                   << "Export" << false << true << "vtkKSDLLabelMapVolumeNode"
                                   << "Export to new labelmap";
  // Models are exported into a folder, so the box offers folders here and not model nodes.
  QTest::newRow("export models") << true << false << "Output type:"
                                 << "Output node:"
                                 << "Export" << false << false << "vtkKSDLFolderDisplayNode"
                                 << "Export models to new folder";
  QTest::newRow("import labelmap") << false << true << "Input type:"
                                   << "Input node:"
                                   << "Import" << true << false << "vtkKSDLLabelMapVolumeNode"
                                   << "";
  // The last column is empty in the import rows because the default text is not changed by
  // switching to import; the test compares with the earlier text instead.
  QTest::newRow("import models") << false << false << "Input type:"
                                 << "Input node:"
                                 << "Import" << false << false << "vtkKSDLModelNode"
                                 << "";
}

void qTarnelSegmentationsModuleWidgetTest::importExportWidgets()
{
  QFETCH(bool, exporting);
  QFETCH(bool, labelmap);
  QFETCH(QString, typeText);
  QFETCH(QString, nodeText);
  QFETCH(QString, buttonText);
  QFETCH(bool, terminologyShown);
  QFETCH(bool, referenceEnabled);
  QFETCH(QString, nodeType);
  QFETCH(QString, defaultText);
  qKSDLSubjectHierarchyComboBox* combo =
    this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport");
  // Read before the radio buttons are clicked, as the import rows compare with it.
  const QString previousDefault = combo->defaultText();
  qTarnelOpenSectionsAround(this->child<QLabel>("label_TerminologyContext"));
  this->child<QRadioButton>(exporting ? "radioButton_Export" : "radioButton_Import")->click();
  this->child<QRadioButton>(labelmap ? "radioButton_Labelmap" : "radioButton_Model")->click();
  QCOMPARE(this->text("label_ImportExportType"), typeText);
  QCOMPARE(this->text("label_ImportExportNode"), nodeText);
  QCOMPARE(this->child<QPushButton>("PushButton_ImportExport")->text(), buttonText);
  // Asks for the widget's own hidden flag, negated, so the check does not depend on the panel
  // being on the screen.
  QCOMPARE(!this->child<QLabel>("label_TerminologyContext")->isHidden(), terminologyShown);
  QCOMPARE(!this->child<QWidget>("ComboBox_TerminologyContext")->isHidden(), terminologyShown);
  // The choice between all and visible segments makes sense for an export and is disabled for an
  // import.
  QCOMPARE(this->child<QWidget>("ComboBox_ExportedSegments")->isEnabled(), exporting);
  QCOMPARE(this->child<QWidget>("KSDLNodeComboBox_ExportLabelmapReferenceVolume")->isEnabled(), referenceEnabled);
  QCOMPARE(!this->child<QWidget>("pushButton_ClearSelection")->isHidden(), exporting);
  QCOMPARE(combo->nodeTypes(), QStringList() << nodeType);
  // Import leaves the combo box's text as it was.
  QCOMPARE(combo->defaultText(), exporting ? defaultText : previousDefault);
  // Back to the start: export of a labelmap.
  this->click("radioButton_Export");
  // The radio buttons belong to the shared panel, and later tests expect to start with the export
  // of a labelmap.
  this->click("radioButton_Labelmap");
  QCOMPARE(this->child<QPushButton>("PushButton_ImportExport")->text(), QString("Export"));
}

void qTarnelSegmentationsModuleWidgetTest::clearImportExportSelection()
{
  addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLLabelMapVolumeNode* labelmap = addLabelmapVolume("Chosen", {});
  this->panel()->enter();
  qKSDLSubjectHierarchyComboBox* combo =
    this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport");
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  combo->setCurrentItem(shNode->GetItemByDataNode(labelmap));
  // Makes sure that something was chosen; otherwise the check after clearing would pass without
  // the button having done anything.
  QCOMPARE(combo->currentItem(), shNode->GetItemByDataNode(labelmap));
  this->click("pushButton_ClearSelection");
  // Nothing chosen: no item, or the scene's item (no data node).
  QVERIFY(combo->currentItem() == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
          combo->currentItem() == shNode->GetSceneItemID());
  QVERIFY(!combo->currentNode());
  // With nothing chosen the box announces what the export will do, namely make a new node.
  QCOMPARE(combo->defaultText(), QString("Export to new labelmap"));
}

void qTarnelSegmentationsModuleWidgetTest::exportLabelmapToNewNode_data()
{
  QTest::addColumn<int>("segmentCount");
  QTest::addColumn<QString>("expectedName");
  // A single exported segment adds its own name: segmentation, segment, "label". With more than
  // one the segment's name is left out.
  QTest::newRow("one segment") << 1 << "Seg-A-label";
  QTest::newRow("two segments") << 2 << "Seg-label";
}

void qTarnelSegmentationsModuleWidgetTest::exportLabelmapToNewNode()
{
  QFETCH(int, segmentCount);
  QFETCH(QString, expectedName);
  std::vector<std::array<int, 6>> boxes = { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 } };
  // Keeps the first one or two boxes, so "A" is the same in both rows.
  boxes.resize(segmentCount);
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", boxes);
  this->enterWith(node);
  // An empty choice stands for a new node. The box is shared, so a choice from an earlier test
  // must not decide where this export goes.
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")->clearSelection();
  QVERIFY(nodesOf("vtkKSDLLabelMapVolumeNode").empty());
  this->click("PushButton_ImportExport");
  std::vector<vtkKSDLNode*> labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 1);
  vtkKSDLLabelMapVolumeNode* labelmap = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[0]);
  QCOMPARE(QString(labelmap->GetName()), expectedName);
  QVERIFY(labelmap->GetDisplayNode());
  // Labels in segment order, each with its segment's voxels.
  QCOMPARE(countVoxels(labelmap->GetImageData(), 1), segmentVoxels(node->GetSegmentation(), "A"));
  if (segmentCount == 2)
  {
    QCOMPARE(countVoxels(labelmap->GetImageData(), 2), segmentVoxels(node->GetSegmentation(), "B"));
  }
  // A second export makes another node with a name of its own.
  this->click("PushButton_ImportExport");
  labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 2);
  QVERIFY(QString(labelmaps[1]->GetName()) != expectedName);
  // The second name begins with the first and has something added that makes it unique.
  QVERIFY(QString(labelmaps[1]->GetName()).startsWith(expectedName));
}

void qTarnelSegmentationsModuleWidgetTest::exportLabelmapIntoFolder()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 } });
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Results");
  this->enterWith(node);
  // Choosing a folder is neither an empty choice nor a target node: a new labelmap is made and put
  // into that folder.
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")->setCurrentItem(folder);
  this->click("PushButton_ImportExport");
  std::vector<vtkKSDLNode*> labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 1);
  QCOMPARE(QString(labelmaps[0]->GetName()), QString("Seg-label"));
  QCOMPARE(shNode->GetItemParent(shNode->GetItemByDataNode(labelmaps[0])), folder);
  // Label 2 is segment "B" with 4 x 2 x 2 = 16 voxels.
  QCOMPARE(countVoxels(vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[0])->GetImageData(), 2), 16);
}

void qTarnelSegmentationsModuleWidgetTest::exportLabelmapIntoChosenNode()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 } });
  // The chosen node is filled with 9 from end to end, so anything left of its old content after
  // the export would show up in the count of that value.
  vtkKSDLLabelMapVolumeNode* chosen = addLabelmapVolume("Chosen", { { 9, { { 0, 15, 0, 15, 0, 7 } } } });
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  this->enterWith(node);
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")
    ->setCurrentItem(shNode->GetItemByDataNode(chosen));
  this->click("PushButton_ImportExport");
  // Exporting into an existing labelmap must reuse the node, so their number stays at one.
  QCOMPARE(int(nodesOf("vtkKSDLLabelMapVolumeNode").size()), 1);
  QCOMPARE(countVoxels(chosen->GetImageData(), 9), 0);
  QCOMPARE(countVoxels(chosen->GetImageData(), 1), 27);
  QCOMPARE(countVoxels(chosen->GetImageData(), 2), 16);
}

void qTarnelSegmentationsModuleWidgetTest::exportModelsToNewFolder()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 6, 10, 6, 10, 2, 6 } });
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  // A folder of that name exists: the new one gets a name of its own.
  shNode->CreateFolderItem(shNode->GetSceneItemID(), "Seg-models");
  this->enterWith(node);
  this->click("radioButton_Model");
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")->clearSelection();
  this->click("PushButton_ImportExport");
  // Switched back before the checks and not after them: a failing check leaves the test at once,
  // and the shared panel would otherwise stay set to models for the tests that follow. The other
  // import and export tests do the same.
  this->click("radioButton_Labelmap");
  std::vector<vtkKSDLNode*> models = nodesOf("vtkKSDLModelNode");
  QCOMPARE(int(models.size()), 2);
  // The new folder is not known by name, so it is found as the parent of the first model; the
  // second model must have the same one.
  const vtkIdType folder = shNode->GetItemParent(shNode->GetItemByDataNode(models[0]));
  QCOMPARE(shNode->GetItemParent(shNode->GetItemByDataNode(models[1])), folder);
  QVERIFY(folder != shNode->GetSceneItemID());
  QCOMPARE(shNode->GetItemParent(folder), shNode->GetSceneItemID());
  const QString folderName = QString::fromStdString(shNode->GetItemName(folder));
  QVERIFY(folderName.startsWith("Seg-models"));
  // Beginning with the same text but not equal to it: the existing folder was neither reused nor
  // doubled in name.
  QVERIFY(folderName != "Seg-models");
  QStringList names;
  for (vtkKSDLNode* model : models)
  {
    names << model->GetName();
    vtkPolyData* surface = vtkKSDLModelNode::SafeDownCast(model)->GetPolyData();
    QVERIFY(surface && surface->GetNumberOfPoints() > 0);
  }
  // Sorted, because the order of the model nodes in the scene is not what this test is about.
  names.sort();
  QCOMPARE(names, QStringList() << "A"
                                << "B");
}

void qTarnelSegmentationsModuleWidgetTest::exportVisibleSegments()
{
  vtkKSDLSegmentationNode* node =
    addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 }, { 10, 11, 10, 11, 1, 1 } });
  vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode())->SetSegmentVisibility("A", false);
  vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode())->SetSegmentVisibility("C", false);
  this->enterWith(node);
  QComboBox* exported = this->child<QComboBox>("ComboBox_ExportedSegments");
  // Entry 1 is "Visible". The box is put back to 0 right after the click, before any check can
  // leave the test.
  exported->setCurrentIndex(1);
  this->click("PushButton_ImportExport");
  exported->setCurrentIndex(0);
  std::vector<vtkKSDLNode*> labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 1);
  // Only B: the name is the one of a single segment, its voxels label 1.
  QCOMPARE(QString(labelmaps[0]->GetName()), QString("Seg-B-label"));
  vtkImageData* image = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[0])->GetImageData();
  // Labels are counted over the exported segments, so "B" gets 1 although it is the second segment
  // of the segmentation.
  QCOMPARE(countVoxels(image, 1), 16);
  QCOMPARE(countVoxels(image, 2), 0);
}

void qTarnelSegmentationsModuleWidgetTest::exportWithoutVisibleSegments()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode())->SetSegmentVisibility("A", false);
  this->enterWith(node);
  QComboBox* exported = this->child<QComboBox>("ComboBox_ExportedSegments");
  exported->setCurrentIndex(1);
  // No message box is expected for either kind of export. None is waited for here, so one that
  // appears is caught by the tester's timer and fails the test in cleanup().
  this->click("PushButton_ImportExport");
  this->click("radioButton_Model");
  this->click("PushButton_ImportExport");
  this->click("radioButton_Labelmap");
  exported->setCurrentIndex(0);
  // Nothing visible, nothing exported (not every segment).
  QVERIFY(nodesOf("vtkKSDLLabelMapVolumeNode").empty());
  QVERIFY(nodesOf("vtkKSDLModelNode").empty());
}

void qTarnelSegmentationsModuleWidgetTest::exportReferenceVolumeCrop()
{
  // The second box lies at 10..12, 10..12, 5..6 and so falls entirely outside a reference grid
  // that ends at 5 in x and y.
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 10, 12, 10, 12, 5, 6 } });
  // The reference grid holds only the first box.
  vtkKSDLScalarVolumeNode* reference =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Small"));
  vtkNew<vtkImageData> image;
  // 6 x 6 x 6 voxels. With the origin set below to that of boxLabelmap() the indices of both grids
  // coincide, so the box at 1..3 fits in whole.
  image->SetExtent(0, 5, 0, 5, 0, 5);
  image->AllocateScalars(VTK_SHORT, 1);
  image->GetPointData()->GetScalars()->Fill(0);
  reference->SetOrigin(10.0, 20.0, 30.0);
  reference->SetAndObserveImageData(image);
  // The segmentation's source geometry is preselected as reference volume.
  node->SetNodeReferenceID(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole(), reference->GetID());
  this->enterWith(node);
  QCOMPARE(this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_ExportLabelmapReferenceVolume")->currentNode(),
    static_cast<vtkKSDLNode*>(reference));
  // A remembered answer would suppress the question this block is about. The settings live in the
  // temporary home directory that main() sets up.
  QSettings().remove("Segmentations/AlwaysCropDuringSegmentationNodeExport");
  {
    // The block ends this answer object before the next one is made, so each count belongs to one
    // export.
    MessageBoxAnswer answer(QMessageBox::Cancel);
    this->click("PushButton_ImportExport");
    QCOMPARE(answer.Count, 1);
    QCOMPARE(answer.Title, QString("Export may erase data"));
    // Cancelling happens before anything is made: no labelmap is left that would have to be
    // removed.
    QVERIFY(nodesOf("vtkKSDLLabelMapVolumeNode").empty());
  }
  // A remembered Ok: exported into the reference grid without asking.
  QSettings().setValue("Segmentations/AlwaysCropDuringSegmentationNodeExport", int(QMessageBox::Ok));
  {
    // Would cancel the export if the question came up, so both the count of 0 and the labelmap
    // found below show that the stored answer was used.
    MessageBoxAnswer answer(QMessageBox::Cancel);
    this->click("PushButton_ImportExport");
    QCOMPARE(answer.Count, 0);
  }
  // Removed again, so later exports in this run start without a remembered answer.
  QSettings().remove("Segmentations/AlwaysCropDuringSegmentationNodeExport");
  std::vector<vtkKSDLNode*> labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 1);
  vtkImageData* exported = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[0])->GetImageData();
  int extent[6];
  exported->GetExtent(extent);
  // The labelmap has the width of the reference grid, 0 to 5, and not that of the segmentation's
  // 16 voxels.
  QCOMPARE(extent[1] - extent[0] + 1, 6);
  QCOMPARE(countVoxels(exported, 1), 27);
  // Nothing of the second segment is left: this is the loss the question warned about.
  QCOMPARE(countVoxels(exported, 2), 0);
  // The selector keeps its node otherwise, and a later export would be cropped to it.
  this->child<qKSDLNodeComboBox>("KSDLNodeComboBox_ExportLabelmapReferenceVolume")->setCurrentNode(nullptr);
}

void qTarnelSegmentationsModuleWidgetTest::exportColorTable()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 } });
  vtkKSDLColorTableNode* colors =
    vtkKSDLColorTableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLColorTableNode", "Labels"));
  // Ten entries, 0 to 9, so that the indices 5 and 7 used below exist.
  colors->SetNumberOfColors(10);
  colors->SetColor(0, "background", 0, 0, 0, 0);
  // The table is read by name: a segment called "A" is exported with the index of the entry "A",
  // here 5, and "B" with 7.
  colors->SetColor(5, "A", 1, 0, 0);
  colors->SetColor(7, "B", 0, 1, 0);
  this->enterWith(node);
  // The user opens the advanced options first.
  this->child<ctkCollapsibleGroupBox>("CollapsibleGroupBox_ImporExportAdvanced")->setCollapsed(false);
  QCheckBox* use = this->child<QCheckBox>("UseColorTableValuesCheckBox");
  qKSDLNodeComboBox* selector = this->child<qKSDLNodeComboBox>("ColorTableNodeSelector");
  // The check box keeps its state between tests, so it is brought to "off" first. From there each
  // click below has a known effect.
  if (use->isChecked())
  {
    use->click();
  }
  QVERIFY(!selector->isEnabled());
  use->click();
  QVERIFY(selector->isEnabled());
  selector->setCurrentNode(colors);
  // The chosen table is kept in the segmentation node.
  QCOMPARE(node->GetLabelmapConversionColorTableNode(), colors);
  this->click("PushButton_ImportExport");
  // Unchecked: the table shown is not used.
  use->click();
  // Switching the option off disables the selector but forgets nothing: the table stays selected
  // and stays stored in the segmentation node.
  QVERIFY(!selector->isEnabled());
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(colors));
  QCOMPARE(node->GetLabelmapConversionColorTableNode(), colors);
  this->click("PushButton_ImportExport");
  std::vector<vtkKSDLNode*> labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 2);
  // The first labelmap was exported with the table, so the labels are 5 and 7; the second, without
  // it, falls back to 1 and 2.
  vtkImageData* withTable = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[0])->GetImageData();
  QCOMPARE(countVoxels(withTable, 5), 27);
  QCOMPARE(countVoxels(withTable, 7), 16);
  vtkImageData* withoutTable = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[1])->GetImageData();
  QCOMPARE(countVoxels(withoutTable, 1), 27);
  QCOMPARE(countVoxels(withoutTable, 2), 16);
  // Shown again, the stored table is selected.
  vtkKSDLSegmentationNode* second = addBoxSegmentation("Second", { { 1, 3, 1, 3, 1, 3 } });
  this->selector()->setCurrentNode(second);
  // The selector shows what the current segmentation has stored. "Second" has no table, so the
  // choice made for the first must not linger.
  QVERIFY(!selector->currentNode());
  this->selector()->setCurrentNode(node);
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(colors));
}

void qTarnelSegmentationsModuleWidgetTest::exportFailureLeavesNothing()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 6, 5, 6 } });
  // No entry named "B": the labelmap export fails.
  vtkKSDLColorTableNode* colors =
    vtkKSDLColorTableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLColorTableNode", "Partial"));
  colors->SetNumberOfColors(4);
  // Four entries, with a name given to the last of them. "A" can be found and "B" cannot, which is
  // enough to fail the export as a whole.
  colors->SetColor(3, "A", 1, 0, 0);
  this->enterWith(node);
  this->child<ctkCollapsibleGroupBox>("CollapsibleGroupBox_ImporExportAdvanced")->setCollapsed(false);
  QCheckBox* use = this->child<QCheckBox>("UseColorTableValuesCheckBox");
  // The opposite of the step in exportColorTable(): here the option has to be on, whatever the
  // last test left behind.
  if (!use->isChecked())
  {
    use->click();
  }
  this->child<qKSDLNodeComboBox>("ColorTableNodeSelector")->setCurrentNode(colors);
  MessageBoxAnswer answer(QMessageBox::Ok);
  this->click("PushButton_ImportExport");
  QCOMPARE(answer.Count, 1);
  QCOMPARE(answer.Title, QString("Failed to export segments to labelmap"));
  // Just the beginning is compared. It shows the name the new labelmap would have had, although
  // the node itself is gone by the time of the next check.
  QVERIFY(answer.Text.startsWith("Failed to export segments from segmentation Seg to labelmap node Seg-label!"));
  // The labelmap made for the export went again.
  QVERIFY(nodesOf("vtkKSDLLabelMapVolumeNode").empty());
  QVERIFY(!QApplication::overrideCursor());
  // Switched off again, as the check box belongs to the shared panel.
  use->click();
}

void qTarnelSegmentationsModuleWidgetTest::exportModelsFailureLeavesNoFolder()
{
  // Segments of a representation that no conversion turns into surfaces.
  vtkKSDLSegmentationNode* node = addContourSegmentation("Contours");
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 1);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  // Counted with the segmentation and its segment already in place, so that any difference later
  // comes from the export.
  const int itemsBefore = shNode->GetNumberOfItems();
  this->enterWith(node);
  this->click("radioButton_Model");
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")->clearSelection();
  MessageBoxAnswer answer(QMessageBox::Ok);
  this->click("PushButton_ImportExport");
  // Put back before the checks, so that a failing one does not leave the panel set to models.
  this->click("radioButton_Labelmap");
  QCOMPARE(answer.Count, 1);
  QCOMPARE(answer.Title, QString("Failed to export segments to models"));
  QVERIFY(answer.Text.startsWith("Failed to export segments from segmentation Contours to models in folder "
                                 "Contours-models!"));
  // The folder made for the export went again, and no model was added.
  QCOMPARE(shNode->GetNumberOfItems(), itemsBefore);
  QVERIFY(nodesOf("vtkKSDLModelNode").empty());
}

void qTarnelSegmentationsModuleWidgetTest::importLabelmap()
{
  // An existing segment far from the imported boxes, with 2 x 2 x 2 = 8 voxels, to show that an
  // import adds and does not replace.
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 12, 13, 12, 13, 6, 7 } });
  // The labels 3 and 8 are not consecutive. Two values occur in the volume, so two segments must
  // come out and not eight.
  vtkKSDLLabelMapVolumeNode* labelmap =
    addLabelmapVolume("Labels", { { 3, { { 1, 3, 1, 3, 1, 3 } } }, { 8, { { 5, 8, 5, 6, 5, 6 } } } });
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  this->enterWith(node);
  this->click("radioButton_Import");
  ctkComboBox* contexts = this->child<ctkComboBox>("ComboBox_TerminologyContext");
  // Nothing chosen: the combo box shows its default text, no context.
  contexts->setCurrentIndex(-1);
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")
    ->setCurrentItem(shNode->GetItemByDataNode(labelmap));
  this->click("PushButton_ImportExport");
  this->click("radioButton_Export");
  // One new segment per label, after the existing one, with its voxels.
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 3);
  // Index 0 is the segment that was there before; the imported ones follow in the order of their
  // labels, 3 and then 8.
  const std::string first = node->GetSegmentation()->GetNthSegmentID(1);
  const std::string second = node->GetSegmentation()->GetNthSegmentID(2);
  QCOMPARE(segmentVoxels(node->GetSegmentation(), first), 27);
  QCOMPARE(segmentVoxels(node->GetSegmentation(), second), 16);
  QCOMPARE(segmentVoxels(node->GetSegmentation(), "A"), 8);
  QVERIFY(!QApplication::overrideCursor());
}

void qTarnelSegmentationsModuleWidgetTest::importLabelmapTerminologyContext_data()
{
  QTest::addColumn<bool>("contextChosen");
  QTest::newRow("context chosen") << true;
  QTest::newRow("no context") << false;
}

void qTarnelSegmentationsModuleWidgetTest::importLabelmapTerminologyContext()
{
  QFETCH(bool, contextChosen);
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
  vtkKSDLLabelMapVolumeNode* labelmap = addLabelmapVolume("Organs", { { 4, { { 1, 3, 1, 3, 1, 3 } } } });
  // Label 4 is named like a type of the general anatomy context.
  vtkKSDLColorTableNode* colors =
    vtkKSDLColorTableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLColorTableNode", "OrganColors"));
  // Five entries make 4 the last valid index, the one label used in the volume.
  colors->SetNumberOfColors(5);
  colors->SetColor(4, "Liver", 0.8, 0.4, 0.3);
  // The import takes names for labels from the colour table that the volume's display node refers
  // to.
  labelmap->GetDisplayNode()->SetAndObserveColorNodeID(colors->GetID());
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  this->enterWith(node);
  this->click("radioButton_Import");
  ctkComboBox* contexts = this->child<ctkComboBox>("ComboBox_TerminologyContext");
  const int index = contexts->findText("Tarnel general anatomy list");
  // The context has to be among those loaded; with -1 both rows would test the same thing.
  QVERIFY(index >= 0);
  contexts->setCurrentIndex(contextChosen ? index : -1);
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")
    ->setCurrentItem(shNode->GetItemByDataNode(labelmap));
  this->click("PushButton_ImportExport");
  this->click("radioButton_Export");
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 1);
  vtkSegment* segment = node->GetSegmentation()->GetNthSegment(0);
  // The name comes from the colour table and is the same in both rows. What the context adds is
  // the terminology checked below.
  QCOMPARE(QString(segment->GetName()), QString("Liver"));
  QCOMPARE(segmentVoxels(node->GetSegmentation(), node->GetSegmentation()->GetNthSegmentID(0)), 27);
  // Mapped to the context's entry only when a context was chosen.
  const QString terminology = QString::fromStdString(segment->GetTerminology());
  if (contextChosen)
  {
    QVERIFY2(terminology.contains("Liver"), qPrintable(terminology));
  }
  else
  {
    QVERIFY2(!terminology.contains("Liver"), qPrintable(terminology));
  }
}

void qTarnelSegmentationsModuleWidgetTest::importModel()
{
  // Made without a source representation or a display node, so the import has to provide for both.
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
  vtkKSDLModelNode* model = addSphereModel("Liver", 0, 10);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  this->enterWith(node);
  this->click("radioButton_Import");
  this->click("radioButton_Model");
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")
    ->setCurrentItem(shNode->GetItemByDataNode(model));
  this->click("PushButton_ImportExport");
  this->click("radioButton_Export");
  this->click("radioButton_Labelmap");
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 1);
  vtkSegment* segment = node->GetSegmentation()->GetNthSegment(0);
  QCOMPARE(QString(segment->GetName()), QString("Liver"));
  vtkPolyData* surface = vtkPolyData::SafeDownCast(
    segment->GetRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QVERIFY(surface);
  // The same number of points: the model's surface was taken over as it is and did not pass
  // through a labelmap.
  QCOMPARE(surface->GetNumberOfPoints(), model->GetPolyData()->GetNumberOfPoints());
  QVERIFY(vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()));
}

void qTarnelSegmentationsModuleWidgetTest::importFolderOfModels()
{
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Organs");
  // The entries of a braced list are evaluated from left to right, so "Kidney" is made before
  // "Spleen" and comes first in the folder.
  for (vtkKSDLModelNode* model : { addSphereModel("Kidney", 0, 5), addSphereModel("Spleen", 30, 6) })
  {
    shNode->SetItemParent(shNode->GetItemByDataNode(model), folder);
  }
  // A model beside the folder. It must not turn up among the segments, which shows that the import
  // goes by the folder's contents and not by the scene.
  addSphereModel("Elsewhere", 60, 4);
  this->enterWith(node);
  this->click("radioButton_Import");
  this->click("radioButton_Model");
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")->setCurrentItem(folder);
  this->click("PushButton_ImportExport");
  this->click("radioButton_Export");
  this->click("radioButton_Labelmap");
  QStringList names;
  for (int i = 0; i < node->GetSegmentation()->GetNumberOfSegments(); ++i)
  {
    names << node->GetSegmentation()->GetNthSegment(i)->GetName();
  }
  QCOMPARE(names, QStringList() << "Kidney"
                                << "Spleen");
}

void qTarnelSegmentationsModuleWidgetTest::importNothingSelected()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  addSphereModel("Model", 0, 5);
  this->enterWith(node);
  this->click("radioButton_Import");
  // Import needs an input, unlike export, where an empty choice means a new node. Here the click
  // has to end without a message and without a new segment.
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")->clearSelection();
  MessageBoxAnswer answer(QMessageBox::Ok);
  this->click("PushButton_ImportExport");
  this->click("radioButton_Export");
  QCOMPARE(answer.Count, 0);
  QCOMPARE(segmentIDs(node), QStringList() << "A");
  QVERIFY(!QApplication::overrideCursor());
}

void qTarnelSegmentationsModuleWidgetTest::importFailure()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  // A model without points cannot become a segment.
  vtkKSDLModelNode* empty = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "Hollow"));
  vtkNew<vtkPolyData> nothing;
  // The polydata exists but has no points, so the failure comes from the content and not from a
  // missing object.
  empty->SetAndObservePolyData(nothing);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  this->enterWith(node);
  this->click("radioButton_Import");
  this->click("radioButton_Model");
  this->child<qKSDLSubjectHierarchyComboBox>("SubjectHierarchyComboBox_ImportExport")
    ->setCurrentItem(shNode->GetItemByDataNode(empty));
  MessageBoxAnswer answer(QMessageBox::Ok);
  this->click("PushButton_ImportExport");
  this->click("radioButton_Export");
  this->click("radioButton_Labelmap");
  QCOMPARE(answer.Count, 1);
  QCOMPARE(answer.Title, QString("Failed to import model node"));
  // The text names the model, which tells the user which one failed when a folder was imported.
  QCOMPARE(answer.Text, QString("Failed to copy polydata from model node Hollow!"));
  // The wait cursor shows until the box is closed, then goes.
  QVERIFY(answer.CursorOverridden);
  QVERIFY(!QApplication::overrideCursor());
  QCOMPARE(segmentIDs(node), QStringList() << "A");
}

void qTarnelSegmentationsModuleWidgetTest::terminologyContexts()
{
  vtkTarnelTerminologiesModuleLogic* terminologies =
    vtkTarnelTerminologiesModuleLogic::SafeDownCast(app()->moduleLogic("Terminologies"));
  QVERIFY(terminologies);
  std::vector<std::string> names;
  terminologies->GetLoadedTerminologyNames(names);
  QVERIFY(!names.empty());
  ctkComboBox* contexts = this->child<ctkComboBox>("ComboBox_TerminologyContext");
  // Emptied by hand, so the entries compared below must have been filled in by enter().
  contexts->clear();
  this->panel()->enter();
  QCOMPARE(contexts->count(), int(names.size()));
  // The order of the entries has to match the logic's list as well as their number.
  for (size_t i = 0; i < names.size(); ++i)
  {
    QCOMPARE(contexts->itemText(int(i)), QString::fromStdString(names[i]));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleWidgetTest::treeMenuActions_data()
{
  QTest::addColumn<QString>("item");
  QTest::addColumn<QStringList>("actions");
  const QStringList exports = { "ExportToBinaryLabelmapAction", "ExportToClosedSurfaceAction" };
  // The rule behind the rows: the two exports are offered for any segmentation, a missing
  // representation can be created, one that was made by conversion can be removed, and the source
  // representation is offered for neither. A segment item gets the same entries as its
  // segmentation.
  QTest::newRow("labelmap segmentation") << "segmentation"
                                         << (QStringList(exports) << "CreateClosedSurfaceRepresentationAction");
  QTest::newRow("segment") << "segment" << (QStringList(exports) << "CreateClosedSurfaceRepresentationAction");
  QTest::newRow("surface segmentation with labelmap")
    << "surfaces" << (QStringList(exports) << "RemoveBinaryLabelmapRepresentationAction");
  QTest::newRow("label map") << "labelmap" << QStringList{ "ConvertLabelmapToSegmentationAction" };
  QTest::newRow("model") << "model" << QStringList{ "ConvertModelToSegmentationAction" };
  QTest::newRow("folder") << "folder" << QStringList{ "ConvertModelsToSegmentationAction" };
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuActions()
{
  QFETCH(QString, item);
  QFETCH(QStringList, actions);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* boxes = addBoxSegmentation("Boxes", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* surfaces = addSurfaceSegmentation("Spheres", 1);
  // Adds a labelmap beside the surfaces, which stay the source. That is what makes the entry for
  // removing the labelmap appear in this row.
  QVERIFY(
    surfaces->GetSegmentation()->CreateRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  vtkKSDLLabelMapVolumeNode* labelmap = addLabelmapVolume("LM", { { 1, { 1, 2, 1, 2, 1, 2 } } });
  vtkKSDLModelNode* model = addSphereModel("Ball", 0, 5);
  // The folder is empty and still gets the conversion entry; treeMenuConversionFailures() shows
  // what picking it then does.
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Empty");
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  tree.expandAll();
  QMap<QString, vtkIdType> items;
  items["segmentation"] = shNode->GetItemByDataNode(boxes);
  // The plug-in finds the tree item that stands for a segment from the node and the segment's ID.
  items["segment"] = qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"))
                       ->segmentItem(boxes, "A");
  items["surfaces"] = shNode->GetItemByDataNode(surfaces);
  items["labelmap"] = shNode->GetItemByDataNode(labelmap);
  items["model"] = shNode->GetItemByDataNode(model);
  items["folder"] = folder;
  QVERIFY(items[item] != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  QCOMPARE(segmentationActions(tree.open(items[item])), actions);
  // Asking about the segmentation's item marks it as a virtual branch.
  QCOMPARE(shNode->GetItemAttribute(items["segmentation"], "VirtualBranch"), std::string("1"));
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuExportsToLabelmap()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  // The name changes and the ID stays "A". File and node names are built from the name, while
  // lookups here go on using the ID.
  node->GetSegmentation()->GetSegment("A")->SetName("Liver");
  vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode())->SetSegmentVisibility("B", false);
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  // One visible segment: the label map is named after it and holds its voxels only.
  tree.open(shNode->GetItemByDataNode(node), "ExportToBinaryLabelmapAction");
  std::vector<vtkKSDLNode*> labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 1);
  vtkKSDLLabelMapVolumeNode* single = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[0]);
  QCOMPARE(QString(single->GetName()), QString("Seg-Liver-label"));
  QVERIFY(single->GetDisplayNode());
  // Background plus 27 voxels must make up the whole image. This holds for any grid size and any
  // label value, and it shows that the hidden segment "B" is not in there.
  QCOMPARE(countVoxels(single->GetImageData(), 0) + 27, int(single->GetImageData()->GetNumberOfPoints()));
  // From a segment item, with both segments visible: all of them, under the segmentation's name.
  vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode())->SetSegmentVisibility("B", true);
  // The segment items lie below the segmentation's row and must be laid out before the menu can be
  // opened on one of them.
  tree.expandAll();
  tree.open(qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
              qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"))
              ->segmentItem(node, "B"),
    "ExportToBinaryLabelmapAction");
  labelmaps = nodesOf("vtkKSDLLabelMapVolumeNode");
  QCOMPARE(int(labelmaps.size()), 2);
  vtkKSDLLabelMapVolumeNode* both = vtkKSDLLabelMapVolumeNode::SafeDownCast(labelmaps[1]);
  // With two segments exported the name loses its segment part, even though the menu was opened on
  // a single segment.
  QCOMPARE(QString(both->GetName()), QString("Seg-label"));
  vtkImageData* image = both->GetImageData();
  QCOMPARE(countVoxels(image, 0) + 27 + 64, int(image->GetNumberOfPoints()));
  // 27 + 64 = 91 voxels are spread over the labels 1 and 2 and no other value, and label 1 belongs
  // to the first segment.
  QCOMPARE(countVoxels(image, 1) + countVoxels(image, 2), 27 + 64);
  QCOMPARE(countVoxels(image, 1), 27);
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuExportsToModels()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  const vtkIdType study = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Study");
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  shNode->SetItemParent(shNode->GetItemByDataNode(node), study);
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  tree.expandAll();
  tree.open(shNode->GetItemByDataNode(node), "ExportToClosedSurfaceAction");
  // A second run of the same export, to see that it makes a new folder and does not fill the first
  // one twice.
  tree.open(shNode->GetItemByDataNode(node), "ExportToClosedSurfaceAction");
  // Two folders next to the segmentation, the second with a unique name.
  const QStringList siblings = childNames(study);
  // The segmentation itself and the two new folders. They are made beside the segmentation, inside
  // the study, and not at the top of the tree.
  QCOMPARE(siblings.size(), 3);
  QCOMPARE(siblings[1], QString("Seg-models"));
  QVERIFY(siblings[2].startsWith("Seg-models") && siblings[2] != siblings[1]);
  std::vector<vtkIdType> children;
  shNode->GetItemChildren(study, children);
  QCOMPARE(childNames(children[1]), QStringList() << "A"
                                                  << "B");
  std::vector<vtkIdType> models;
  shNode->GetItemChildren(children[1], models);
  for (vtkIdType modelItem : models)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(shNode->GetItemDataNode(modelItem));
    QVERIFY(model && model->GetPolyData());
    QVERIFY(model->GetPolyData()->GetNumberOfPolys() > 0);
  }
  // The export leaves its mark on the segmentation: the closed surface it was converted to stays
  // there as an additional representation.
  QVERIFY(
    node->GetSegmentation()->ContainsRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuRepresentations()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  const vtkIdType item = shNode->GetItemByDataNode(node);
  tree.open(item, "CreateClosedSurfaceRepresentationAction");
  QVERIFY(node->GetSegmentation()->ContainsRepresentation(surface));
  vtkPolyData* polyData =
    vtkPolyData::SafeDownCast(node->GetSegmentation()->GetSegment("A")->GetRepresentation(surface));
  QVERIFY(polyData && polyData->GetNumberOfPoints() > 0);
  // The menu is built for the present state, so after the creation it offers the removal in place
  // of the creation.
  QVERIFY(segmentationActions(tree.open(item)).contains("RemoveClosedSurfaceRepresentationAction"));
  tree.open(item, "RemoveClosedSurfaceRepresentationAction");
  QVERIFY(!node->GetSegmentation()->ContainsRepresentation(surface));
  // The source representation is never offered for removal.
  QCOMPARE(segmentVoxels(node->GetSegmentation(), "A"), 27);
  QVERIFY(!tree.open(item).contains("RemoveBinaryLabelmapRepresentationAction"));
}

void qTarnelSegmentationsModuleWidgetTest::treeMenu2DToggles()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* other = addBoxSegmentation("Other", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  vtkKSDLSegmentationDisplayNode* otherDisplay = vtkKSDLSegmentationDisplayNode::SafeDownCast(other->GetDisplayNode());
  // One flag on and one off, so the two check marks can be told apart and a mix-up of the entries
  // would show.
  display->SetVisibility2DOutline(false);
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  const vtkIdType item = shNode->GetItemByDataNode(node);
  // The visibility menu shows the display node's flags and changes nothing.
  QCOMPARE(segmentationActions(tree.open(item, QString(), true)), QStringList() << "Toggle2DFillVisibilityAction"
                                                                                << "Toggle2DOutlineVisibilityAction");
  // Checked still holds the marks of the last open() call, the one in the comparison above, which
  // triggered nothing.
  QVERIFY(tree.Checked["Toggle2DFillVisibilityAction"]);
  QVERIFY(!tree.Checked["Toggle2DOutlineVisibilityAction"]);
  QVERIFY(display->GetVisibility2DFill());
  // Picking an entry flips that flag of this segmentation only.
  tree.open(item, "Toggle2DFillVisibilityAction", true);
  QVERIFY(!display->GetVisibility2DFill());
  // The other segmentation's flags are compared after each toggle, as the menu entries are shared
  // objects of the plug-in and must act on the current item alone.
  QVERIFY(otherDisplay->GetVisibility2DFill());
  tree.open(item, "Toggle2DOutlineVisibilityAction", true);
  QVERIFY(display->GetVisibility2DOutline());
  QVERIFY(otherDisplay->GetVisibility2DOutline());
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuConvertsLabelmap()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLLabelMapVolumeNode* labelmap =
    addLabelmapVolume("LM", { { 1, { 1, 2, 1, 2, 1, 2 } }, { 3, { 5, 7, 5, 7, 2, 4 } } });
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  tree.open(shNode->GetItemByDataNode(labelmap), "ConvertLabelmapToSegmentationAction");
  tree.open(shNode->GetItemByDataNode(labelmap), "ConvertLabelmapToSegmentationAction");
  const std::vector<vtkKSDLNode*> segmentations = nodesOf("vtkKSDLSegmentationNode");
  QCOMPARE(int(segmentations.size()), 2);
  for (vtkKSDLNode* created : segmentations)
  {
    // The same name twice: not made unique.
    QCOMPARE(QString(created->GetName()), QString("LM-segmentation"));
    vtkSegmentation* segmentation = vtkKSDLSegmentationNode::SafeDownCast(created)->GetSegmentation();
    QCOMPARE(segmentation->GetNumberOfSegments(), 2);
    QCOMPARE(segmentVoxels(segmentation, segmentation->GetNthSegmentID(0)), 8);
    QCOMPARE(segmentVoxels(segmentation, segmentation->GetNthSegmentID(1)), 27);
  }
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuConvertsModels()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Organs");
  for (vtkKSDLModelNode* model : { addSphereModel("Kidney", 0, 5), addSphereModel("Spleen", 30, 6) })
  {
    shNode->SetItemParent(shNode->GetItemByDataNode(model), folder);
  }
  // Lies outside the folder and is converted on its own; it must not slip into the folder's
  // segmentation, which is checked to have two segments.
  vtkKSDLModelNode* ball = addSphereModel("Ball", 60, 4);
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  tree.resize(600, 600);
  tree.show();
  tree.expandAll();
  // Done before the single model, so the folder's segmentation is the first in the list below.
  tree.open(folder, "ConvertModelsToSegmentationAction");
  tree.open(shNode->GetItemByDataNode(ball), "ConvertModelToSegmentationAction");
  const std::vector<vtkKSDLNode*> segmentations = nodesOf("vtkKSDLSegmentationNode");
  QCOMPARE(int(segmentations.size()), 2);
  vtkKSDLSegmentationNode* organs = vtkKSDLSegmentationNode::SafeDownCast(segmentations[0]);
  QCOMPARE(QString(organs->GetName()), QString("Organs-segmentation"));
  QCOMPARE(organs->GetSegmentation()->GetNumberOfSegments(), 2);
  QCOMPARE(QString(organs->GetSegmentation()->GetNthSegment(1)->GetName()), QString("Spleen"));
  vtkKSDLSegmentationNode* single = vtkKSDLSegmentationNode::SafeDownCast(segmentations[1]);
  QCOMPARE(QString(single->GetName()), QString("Ball-segmentation"));
  QCOMPARE(single->GetSegmentation()->GetNumberOfSegments(), 1);
  vtkPolyData* surface = vtkPolyData::SafeDownCast(single->GetSegmentation()->GetNthSegment(0)->GetRepresentation(
    vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  QVERIFY(surface);
  // The surface is taken over point for point, as with an import through the panel.
  QCOMPARE(surface->GetNumberOfPoints(), ball->GetPolyData()->GetNumberOfPoints());
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuSeveralItemsSelected()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* first = addBoxSegmentation("First", { { 1, 3, 1, 3, 1, 3 } });
  vtkKSDLSegmentationNode* second = addBoxSegmentation("Second", { { 1, 3, 1, 3, 1, 3 } });
  qTarnelSubjectHierarchySegmentationsPlugin* plugin = qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"));
  // Two current items are set directly in the plug-in handler, as a selection of two rows would
  // do, without any tree.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItems(
    QList<vtkIdType>() << shNode->GetItemByDataNode(first) << shNode->GetItemByDataNode(second));
  // No single current item: every action only logs.
  for (QAction* action : plugin->itemContextMenuActions() + plugin->visibilityContextMenuActions())
  {
    // Triggered on the plug-in itself, including entries that a menu might hide in this state.
    // Each handler has to check for a single current item by its own means.
    action->trigger();
  }
  QVERIFY(nodesOf("vtkKSDLLabelMapVolumeNode").empty());
  QCOMPARE(int(nodesOf("vtkKSDLSegmentationNode").size()), 2);
  QCOMPARE(int(nodesOf("vtkKSDLModelNode").size()), 0);
  for (vtkKSDLSegmentationNode* node : { first, second })
  {
    QVERIFY(
      !node->GetSegmentation()->ContainsRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName()));
  }
  // The handler is one object for the whole application, so the selection would otherwise still
  // point to this test's items.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItems(QList<vtkIdType>());
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuExportFailures_data()
{
  QTest::addColumn<bool>("contours");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");
  // Compared character for character with the text of the box, spacing included.
  const QString advice = "using defaultconversion parameters!\n\nPlease visit the Segmentation module and try the "
                         "advanced create representation function.";
  QTest::newRow("label map, no visible segment")
    << false << "ExportToBinaryLabelmapAction"
    << "Failed to export segments"
    << "Failed to export segments from segmentation Seg to labelmap node!\n\nMost probably the segment cannot be "
       "converted into binary labelmap representation";
  QTest::newRow("models, no visible segment")
    << false << "ExportToClosedSurfaceAction"
    << "Failed to export segments"
    << "Failed to export segments from segmentation Seg to models!\n\nMost probably the segment cannot be converted "
       "into closed surface representation.";
  // The second group of rows uses a segmentation that no conversion can handle; the title and text
  // differ from those for "nothing visible", so the two causes stay distinguishable.
  QTest::newRow("label map, segments not convertible")
    << true << "ExportToBinaryLabelmapAction"
    << "Failed to export segmentation to labelmap node"
    << "Failed to create binary labelmap representation for segmentation Seg " + advice;
  QTest::newRow("models, segments not convertible")
    << true << "ExportToClosedSurfaceAction"
    << "Failed to export segmentation to models"
    << "Failed to create closed surface representation for segmentation Seg " + advice;
  QTest::newRow("closed surface, segments not convertible")
    << true << "CreateClosedSurfaceRepresentationAction"
    << "Failed to create representation"
    << "Failed to create Closed surface representation for segmentation Seg " + advice;
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuExportFailures()
{
  QFETCH(bool, contours);
  QFETCH(QString, action);
  QFETCH(QString, title);
  QFETCH(QString, text);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node = nullptr;
  if (contours)
  {
    node = addContourSegmentation("Seg");
  }
  else
  {
    // Every segment hidden: there is nothing to export.
    node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
    vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
    display->SetSegmentVisibility("A", false);
    display->SetSegmentVisibility("B", false);
  }
  MenuTreeView tree;
  tree.showExpanded();
  // Counted after the tree is shown, so that anything the tree itself adds is already included.
  const int nodesBefore = scene()->GetNumberOfNodes();
  const int itemsBefore = shNode->GetNumberOfItems();
  const std::string sourceBefore = node->GetSegmentation()->GetSourceRepresentationName();
  // The failure is also logged. Qt Test then expects a critical message containing the first 40
  // characters and fails the test if none comes. The text is escaped so that its punctuation is
  // not read as a pattern.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(text.left(40))));
  MessageBoxAnswer answer(QMessageBox::Ok);
  // Also checks that the entry was really offered: an entry that is missing would trigger nothing
  // and leave all the counts below unchanged.
  QVERIFY(tree.open(shNode->GetItemByDataNode(node), action).contains(action));
  QCOMPARE(answer.Count, 1);
  QCOMPARE(answer.Title, title);
  QCOMPARE(answer.Text, text);
  // What failed adds nothing: no label map, no folder, no model.
  QCOMPARE(scene()->GetNumberOfNodes(), nodesBefore);
  QCOMPARE(shNode->GetNumberOfItems(), itemsBefore);
  QVERIFY(nodesOf("vtkKSDLLabelMapVolumeNode").empty());
  QVERIFY(nodesOf("vtkKSDLModelNode").empty());
  // A failed conversion must not leave the segmentation half changed, neither in its source nor in
  // its segments.
  QCOMPARE(node->GetSegmentation()->GetSourceRepresentationName(), sourceBefore);
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), contours ? 1 : 2);
  QVERIFY(!QApplication::overrideCursor());
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuConversionFailures_data()
{
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("action");
  // The end of the expected log line. The pattern made from it is tied to the line's end and not
  // to its start, so whatever is written before the colon is left open.
  QTest::addColumn<QString>("log");
  QTest::newRow("label map without labels")
    << "labelmap"
    << "ConvertLabelmapToSegmentationAction"
    << ": Failed to import labelmap 'Empty' to segmentation 'Empty-segmentation'";
  QTest::newRow("model without points") << "model"
                                        << "ConvertModelToSegmentationAction"
                                        << ": Failed to import model 'Empty' to segmentation 'Empty-segmentation'";
  QTest::newRow("folder without models")
    << "folder"
    << "ConvertModelsToSegmentationAction"
    << ": Failed to import models from folder 'Empty' to segmentation 'Empty-segmentation'";
}

void qTarnelSegmentationsModuleWidgetTest::treeMenuConversionFailures()
{
  QFETCH(QString, input);
  QFETCH(QString, action);
  QFETCH(QString, log);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkIdType item = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (input == "labelmap")
  {
    // No boxes, so the volume holds zeros alone and offers no label to import.
    item = shNode->GetItemByDataNode(addLabelmapVolume("Empty", {}));
  }
  else if (input == "model")
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "Empty"));
    vtkNew<vtkPolyData> nothing;
    model->SetAndObservePolyData(nothing);
    item = shNode->GetItemByDataNode(model);
  }
  else
  {
    // The folder exists but holds no models, so the failure is about the missing content.
    item = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Empty");
  }
  QVERIFY(item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  MenuTreeView tree;
  tree.showExpanded();
  const int nodesBefore = scene()->GetNumberOfNodes();
  const int itemsBefore = shNode->GetNumberOfItems();
  // Reported in the log only, with no box; the new segmentation goes again.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(log) + "$"));
  QVERIFY(tree.open(item, action).contains(action));
  QCOMPARE(scene()->GetNumberOfNodes(), nodesBefore);
  QCOMPARE(shNode->GetNumberOfItems(), itemsBefore);
  // There was no segmentation before, so the one made for the conversion must be gone again.
  QVERIFY(nodesOf("vtkKSDLSegmentationNode").empty());
}

void qTarnelSegmentationsModuleWidgetTest::dropImportsIntoSegmentation_data()
{
  QTest::addColumn<bool>("labelmap");
  QTest::newRow("label map") << true;
  QTest::newRow("model") << false;
}

void qTarnelSegmentationsModuleWidgetTest::dropImportsIntoSegmentation()
{
  QFETCH(bool, labelmap);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Inputs");
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  // The label map adds a box of 2 x 2 x 2 voxels, the model a sphere of radius 3; the
  // segmentation's source stays a labelmap, so the sphere has to be converted on the way in.
  vtkKSDLNode* dropped = labelmap ? static_cast<vtkKSDLNode*>(addLabelmapVolume("LM", { { 2, { 5, 6, 5, 6, 1, 2 } } }))
                                  : static_cast<vtkKSDLNode*>(addSphereModel("Ball", 20, 3));
  const vtkIdType droppedItem = shNode->GetItemByDataNode(dropped);
  shNode->SetItemParent(droppedItem, folder);
  const vtkIdType segmentationItem = shNode->GetItemByDataNode(node);
  qTarnelSubjectHierarchyAbstractPlugin* plugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations");
  // The answer is a degree of confidence: 1.0 means the plug-in takes the drop, 0.0 that it does
  // not. The same item is accepted on a segmentation and refused on a folder.
  QCOMPARE(plugin->canReparentItemInsideSubjectHierarchy(droppedItem, segmentationItem), 1.0);
  QCOMPARE(plugin->canReparentItemInsideSubjectHierarchy(droppedItem, folder), 0.0);

  // Dragged in the data tree onto the segmentation's row.
  MenuTreeView tree;
  tree.setKSDLScene(scene());
  qKSDLSubjectHierarchyModel* model = tree.model();
  QModelIndexList dragged;
  dragged << model->indexFromSubjectHierarchyItem(droppedItem);
  // mimeData() hands over an object that the caller has to delete.
  QScopedPointer<QMimeData> data(model->mimeData(dragged));
  // Persistent, because the drop may add rows to the tree. A plain index could point to another
  // row by the time the source row is to be removed.
  const QPersistentModelIndex source(dragged.first());
  // As the tree does for a move inside it: the drop, then the source row goes.
  if (model->dropMimeData(data.data(), Qt::MoveAction, -1, 0, model->indexFromSubjectHierarchyItem(segmentationItem)))
  {
    // Reached just when the drop reports success. For an import it must not, because the dropped
    // item is to stay in its folder, which the checks below confirm.
    model->removeRow(source.row(), source.parent());
  }
  // Lets the event loop run for a while, so that updates the tree has put off are done before the
  // rows are checked.
  QTest::qWait(300);

  // The content arrives as a new segment; the dropped item stays where it was.
  QCOMPARE(shNode->GetItemParent(droppedItem), folder);
  vtkSegmentation* segmentation = node->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 2);
  if (labelmap)
  {
    QCOMPARE(segmentVoxels(segmentation, segmentation->GetNthSegmentID(1)), 8);
  }
  else
  {
    // A ball of radius 3 has a volume of about 113 cubic mm, the faceted sphere somewhat less. The
    // bound lies well below that, so it does not depend on how the surface's edge voxels are
    // counted.
    QVERIFY(segmentVoxels(segmentation, segmentation->GetNthSegmentID(1)) > 50);
  }
  // Two segments and nothing else: the dropped item did not become a child of the segmentation.
  QCOMPARE(childNames(segmentationItem).size(), 2);
  QVERIFY(model->indexFromSubjectHierarchyItem(droppedItem).isValid());
  // The data and the tree model are checked separately, since a model could lose the row while the
  // hierarchy still has the item.
  QCOMPARE(model->indexFromSubjectHierarchyItem(droppedItem).parent(), model->indexFromSubjectHierarchyItem(folder));
}

void qTarnelSegmentationsModuleWidgetTest::dropFailureAsksToChangeSource_data()
{
  QTest::addColumn<bool>("yes");
  QTest::newRow("no") << false;
  QTest::newRow("yes") << true;
}

void qTarnelSegmentationsModuleWidgetTest::dropFailureAsksToChangeSource()
{
  QFETCH(bool, yes);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  // No conversion makes planar contours from a label map (nor the other way):
  // the label map's segment cannot be added in the segmentation's source.
  vtkKSDLSegmentationNode* node = addContourSegmentation("Seg");
  vtkKSDLLabelMapVolumeNode* labelmap = addLabelmapVolume("LM", { { 2, { 5, 6, 5, 6, 1, 2 } } });
  const vtkIdType labelmapItem = shNode->GetItemByDataNode(labelmap);
  const vtkIdType labelmapParent = shNode->GetItemParent(labelmapItem);
  qTarnelSubjectHierarchyAbstractPlugin* plugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations");

  // The question the drop asks, answered as the user would; after a "Yes"
  // the conversion of the contours fails and says so.
  MessageBoxAnswer answer(yes ? QMessageBox::Yes : QMessageBox::No);
  // False in both rows. With "No" nothing is imported, and with "Yes" the conversion that would
  // make it possible fails.
  QVERIFY(!plugin->reparentItemInsideSubjectHierarchy(labelmapItem, shNode->GetItemByDataNode(node)));
  // Waits, with events being processed, until the expected number of boxes has been answered: the
  // question alone, or the question and then the failure message. Title and Text below belong to
  // the last one.
  QTRY_COMPARE(answer.Count, yes ? 2 : 1);
  if (yes)
  {
    QCOMPARE(answer.Title, QString("Conversion failed"));
    QCOMPARE(answer.Text, QString("Failed to convert Seg to Binary labelmap"));
  }
  else
  {
    QCOMPARE(answer.Title, QString("Failed to import data to segmentation"));
    QCOMPARE(answer.Text, QString("Cannot convert source representation 'Binary labelmap' into target source "
                                  "'Planar contour',thus unable to import node 'LM' to segmentation 'Seg'.\n\nWould "
                                  "you like to change the source representation of 'Seg' to 'Binary labelmap'?\n\n"
                                  "Note: This may result in unwanted data loss in Seg."));
  }
  vtkSegmentation* segmentation = node->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 1);
  QCOMPARE(shNode->GetItemParent(labelmapItem), labelmapParent);
  // A failed conversion after "Yes" must leave the contours and their source as they were,
  // although the user had agreed to lose data.
  QCOMPARE(segmentation->GetSourceRepresentationName(), std::string("Planar contour"));
  QVERIFY(!segmentation->ContainsRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
}

void qTarnelSegmentationsModuleWidgetTest::dropRefusedWithReason_data()
{
  // What is dropped onto a labelmap segmentation of 1 mm voxels, and the
  // reason the box shows (empty: imported, no box).
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<double>("value");
  QTest::addColumn<double>("spacing");
  QTest::addColumn<double>("origin");
  QTest::addColumn<QString>("reason");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A label must be a whole number that fits the label type, so 0.5, NaN and the lowest 32-bit
  // integer are refused while the highest is imported.
  QTest::newRow("float voxels of 0.5") << "labelmap" << VTK_FLOAT << 0.5 << 1.0 << 10.0
                                       << "holds the value 0.5, which is not a label";
  QTest::newRow("NaN voxels") << "labelmap" << VTK_FLOAT << nan << 1.0 << 10.0 << "which is not a label";
  QTest::newRow("int32 lowest") << "labelmap" << VTK_INT << double(std::numeric_limits<int>::min()) << 1.0 << 10.0
                                << "which is not a label";
  QTest::newRow("int32 highest") << "labelmap" << VTK_INT << double(std::numeric_limits<int>::max()) << 1.0 << 10.0
                                 << "";
  // The labelled box is two voxels, or 0.000002 mm, wide. That is far below the segmentation's 1
  // mm voxels, so nothing of it would be left after resampling.
  QTest::newRow("spacing 1e-6") << "labelmap" << VTK_SHORT << 3.0 << 1e-6 << 10.0 << "covers no voxel";
  // The same volume is imported when the segmentation has no segments yet, as there is no grid
  // that it would have to fit.
  QTest::newRow("spacing 1e-6, into an empty segmentation")
    << "labelmap, empty segmentation" << VTK_SHORT << 3.0 << 1e-6 << 10.0 << "";
  // Two voxels of 10,000 mm make 20,000 mm per side, which at 1 mm would be 8,000,000,000,000
  // voxels. It has to be refused before any attempt to allocate them.
  QTest::newRow("spacing 1e4") << "labelmap" << VTK_SHORT << 3.0 << 1e4 << 10.0 << "more than";
  QTest::newRow("spacing 1e6") << "labelmap" << VTK_SHORT << 3.0 << 1e6 << 10.0 << "more than";
  // Imported, the segmentation could no longer be saved on one grid.
  QTest::newRow("origin 1e9") << "labelmap" << VTK_SHORT << 3.0 << 1.0 << 1e9 << "lies far from it";
  // The model rows leave the columns for voxel type, value, spacing and origin at zero; the test
  // does not read them for models.
  QTest::newRow("model with a NaN point") << "nan model" << 0 << 0.0 << 0.0 << 0.0 << "not finite";
  // A flat patch encloses no volume, so no voxel lies inside it.
  QTest::newRow("open plane") << "plane" << 0 << 0.0 << 0.0 << 0.0 << "covers no voxel";
}

void qTarnelSegmentationsModuleWidgetTest::dropRefusedWithReason()
{
  QFETCH(QString, input);
  QFETCH(int, scalarType);
  QFETCH(double, value);
  QFETCH(double, spacing);
  QFETCH(double, origin);
  QFETCH(QString, reason);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  // Taken from the end of the row's input text, while the kind of the dropped node is taken from
  // its beginning.
  const bool empty = input.endsWith("empty segmentation");
  vtkKSDLSegmentationNode* node =
    empty ? addBoxSegmentation("Seg", {}) : addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  const int segmentsBefore = node->GetSegmentation()->GetNumberOfSegments();
  vtkKSDLNode* dropped = nullptr;
  if (input.startsWith("labelmap"))
  {
    dropped = addOddLabelmapVolume("Dropped", scalarType, value, spacing, origin);
  }
  else
  {
    vtkKSDLModelNode* model = addSphereModel("Dropped", 20, 3);
    vtkNew<vtkPolyData> surface;
    if (input == "plane")
    {
      vtkNew<vtkPlaneSource> plane;
      // A square of 10 mm at z = 31, inside the grid of the boxes, which spans x from 10 and y
      // from 20. It is thus refused for being open and not for its position.
      plane->SetOrigin(10, 20, 31);
      plane->SetPoint1(20, 20, 31);
      plane->SetPoint2(10, 30, 31);
      plane->SetResolution(4, 4);
      plane->Update();
      surface->DeepCopy(plane->GetOutput());
    }
    else
    {
      surface->DeepCopy(model->GetPolyData());
      // Spoils a single coordinate in a copy of the sphere; one such point must be enough to
      // refuse the model.
      surface->GetPoints()->SetPoint(3, std::numeric_limits<double>::quiet_NaN(), 0, 0);
    }
    model->SetAndObservePolyData(surface);
    dropped = model;
  }
  const vtkIdType droppedItem = shNode->GetItemByDataNode(dropped);
  const vtkIdType droppedParent = shNode->GetItemParent(droppedItem);
  qTarnelSubjectHierarchyAbstractPlugin* plugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations");
  // The offer to accept a drop goes by the kind of node. The content is looked at during the
  // import, so data that will be refused still gets 1.0 here.
  QCOMPARE(plugin->canReparentItemInsideSubjectHierarchy(droppedItem, shNode->GetItemByDataNode(node)), 1.0);
  const int nodesBefore = scene()->GetNumberOfNodes();
  const std::string sourceBefore = node->GetSegmentation()->GetSourceRepresentationName();

  if (!reason.isEmpty())
  {
    // The log is expected in the refused rows alone. Announcing it for an imported row would fail
    // the test, since the message would never come.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Node 'Dropped' was not imported to segmentation 'Seg'"));
  }
  MessageBoxAnswer answer(QMessageBox::Ok);
  // Starts as true, so the check below can pass on the strength of the call's result alone.
  bool moved = true;
  // Extreme sizes could end in an exception, for instance from a failed allocation. It must not
  // leave the plug-in, where the tree's event handling would be next to receive it.
  try
  {
    moved = plugin->reparentItemInsideSubjectHierarchy(droppedItem, shNode->GetItemByDataNode(node));
  }
  catch (...)
  {
    QFAIL("an exception left the drop");
  }
  // False even after a successful import: the return value tells whether the item was moved, and
  // an imported node stays where it was.
  QVERIFY(!moved);
  QCOMPARE(shNode->GetItemParent(droppedItem), droppedParent);
  QCOMPARE(scene()->GetNumberOfNodes(), nodesBefore);
  QCOMPARE(node->GetSegmentation()->GetSourceRepresentationName(), sourceBefore);
  vtkSegmentation* segmentation = node->GetSegmentation();
  if (reason.isEmpty())
  {
    // Imported whole: the new segment holds voxels, and nothing was asked.
    QCOMPARE(answer.Count, 0);
    QCOMPARE(segmentation->GetNumberOfSegments(), segmentsBefore + 1);
    // The new segment is appended, so its index equals the former number of segments: 1 in a
    // filled segmentation, 0 in an empty one.
    QVERIFY(segmentVoxels(segmentation, segmentation->GetNthSegmentID(segmentsBefore)) > 0);
  }
  else
  {
    // Refused: one box tells why, and the segmentation is as it was.
    QCOMPARE(answer.Count, 1);
    QCOMPARE(answer.Title, QString("Failed to import data to segmentation"));
    QVERIFY2(answer.Text.startsWith("Node 'Dropped' was not imported to segmentation 'Seg'."), qPrintable(answer.Text));
    QVERIFY2(answer.Text.contains(reason), qPrintable(answer.Text));
    QCOMPARE(segmentation->GetNumberOfSegments(), segmentsBefore);
    // The segment that was there before has its 27 voxels untouched by the attempt.
    QCOMPARE(segmentVoxels(segmentation, "A"), 27);
  }
}

void qTarnelSegmentationsModuleWidgetTest::segmentationTooltipAndVisibility()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  const vtkIdType outer = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Outer");
  const vtkIdType inner = shNode->CreateFolderItem(outer, "Inner");
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  const vtkIdType item = shNode->GetItemByDataNode(node);
  shNode->SetItemParent(item, inner);
  qTarnelSubjectHierarchyAbstractPlugin* plugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations");
  // Just the end is compared, leaving the part before it to the tooltip text that other code
  // contributes.
  QVERIFY(plugin->tooltip(item).endsWith(
    " (Representations: Binary labelmap) (Source representation: Binary labelmap) (Number of segments: 2)"));
  QVERIFY(plugin->helpText().isEmpty());

  // Hiding marks the item and the folders above it modified, not the scene item.
  QList<vtkIdType> modified;
  struct Recorder
  {
    // A static function, because the callback command takes a plain function pointer. The list
    // arrives as client data, and the event's call data points to the ID of the modified item.
    static void record(vtkObject*, unsigned long, void* clientData, void* callData)
    {
      static_cast<QList<vtkIdType>*>(clientData)->append(*static_cast<vtkIdType*>(callData));
    }
  };
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&modified);
  command->SetCallback(&Recorder::record);
  shNode->AddObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, command);
  plugin->setDisplayVisibility(item, 0);
  // Taken off before the list goes out of scope; a later event would otherwise append to an object
  // that no longer exists.
  shNode->RemoveObserver(command);
  QCOMPARE(node->GetDisplayVisibility(), 0);
  QCOMPARE(plugin->getDisplayVisibility(item), 0);
  QVERIFY(modified.contains(item));
  // The folders' own visibility is derived from what they contain, so both levels above the
  // segmentation have to be told, not just the direct parent.
  QVERIFY(modified.contains(inner));
  QVERIFY(modified.contains(outer));
  QVERIFY(!modified.contains(shNode->GetSceneItemID()));
}

//-----------------------------------------------------------------------------
namespace
{
// Finds the plug-in by name in the application's handler, which keeps it; callers must not delete
// it. The segment tests use it to get from a segment's ID to its tree item.
qTarnelSubjectHierarchySegmentationsPlugin* segmentationsPlugin()
{
  return qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"));
}

// The plug-in that owns the items of single segments: their tooltip, their visibility and the
// moves between segmentations.
qTarnelSubjectHierarchySegmentsPlugin* segmentsPlugin()
{
  return qobject_cast<qTarnelSubjectHierarchySegmentsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segments"));
}

/// The "segmentID" attributes of the children of the segmentation's item,
/// in order, joined by ",".
QString segmentItemIDs(vtkKSDLSegmentationNode* node)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  std::vector<vtkIdType> children;
  shNode->GetItemChildren(shNode->GetItemByDataNode(node), children);
  QStringList list;
  for (vtkIdType child : children)
  {
    // An item without the attribute gives an empty entry and so a stray comma. Comparing the
    // result with the joined segmentIDs() shows whether the tree mirrors the segmentation, order
    // included.
    list << QString::fromStdString(shNode->GetItemAttribute(child, "segmentID"));
  }
  return list.join(",");
}
} // namespace

void qTarnelSegmentationsModuleWidgetTest::segmentMenus_data()
{
  QTest::addColumn<bool>("onSegment");
  QTest::addColumn<bool>("visibilityMenu");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("hidden");
  // Entries in the first list must be present and those in the second absent; others are allowed.
  // Together the rows show that each entry appears in one of the two menus of an item and on the
  // right kind of item.
  QTest::newRow("segment item menu") << true << false
                                     << QStringList({ "CloneSegmentAction", "ExportToBinaryLabelmapAction",
                                          "ExportToClosedSurfaceAction", "CreateClosedSurfaceRepresentationAction" })
                                     << QStringList({ "SegmentOpacityAction", "ShowOnlyCurrentSegmentAction",
                                          "CreateBinaryLabelmapRepresentationAction" });
  QTest::newRow("segment visibility menu")
    << true << true
    << QStringList(
         { "SegmentOpacityAction", "ShowOnlyCurrentSegmentAction", "ShowAllSegmentsAction", "JumpSlicesAction" })
    << QStringList({ "CloneSegmentAction", "Toggle2DFillVisibilityAction", "Toggle2DOutlineVisibilityAction" });
  QTest::newRow("segmentation item menu")
    << false << false << QStringList({ "ExportToBinaryLabelmapAction" }) << QStringList({ "CloneSegmentAction" });
  QTest::newRow("segmentation visibility menu")
    << false << true << QStringList({ "Toggle2DFillVisibilityAction", "Toggle2DOutlineVisibilityAction" })
    << QStringList({ "SegmentOpacityAction", "ShowOnlyCurrentSegmentAction", "JumpSlicesAction" });
}

void qTarnelSegmentationsModuleWidgetTest::segmentMenus()
{
  QFETCH(bool, onSegment);
  QFETCH(bool, visibilityMenu);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, hidden);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  MenuTreeView tree;
  tree.showExpanded();
  // The segment row is the second segment, "B", whose item exists below the segmentation's own.
  const vtkIdType item = onSegment ? segmentationsPlugin()->segmentItem(node, "B") : shNode->GetItemByDataNode(node);
  const QStringList opened = tree.open(item, QString(), visibilityMenu);
  for (const QString& name : shown)
  {
    QVERIFY2(opened.contains(name), qPrintable(name + " missing from " + opened.join(", ")));
  }
  for (const QString& name : hidden)
  {
    QVERIFY2(!opened.contains(name), qPrintable(name + " shown in " + opened.join(", ")));
  }
}

void qTarnelSegmentationsModuleWidgetTest::segmentVisibilityActions_data()
{
  // The strings hold one digit per segment in the order A, B, C, with 1 for visible. "101" hides
  // just "B", the segment the menu is opened on.
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::newRow("only this one") << "ShowOnlyCurrentSegmentAction"
                                 << "111"
                                 << "010";
  QTest::newRow("only this hidden one") << "ShowOnlyCurrentSegmentAction"
                                        << "101"
                                        << "010";
  QTest::newRow("all") << "ShowAllSegmentsAction"
                       << "010"
                       << "111";
}

void qTarnelSegmentationsModuleWidgetTest::segmentVisibilityActions()
{
  QFETCH(QString, action);
  QFETCH(QString, before);
  QFETCH(QString, after);
  vtkKSDLSegmentationNode* node =
    addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 }, { 10, 12, 10, 12, 1, 2 } });
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  const QStringList ids = { "A", "B", "C" };
  for (int i = 0; i < 3; ++i)
  {
    display->SetSegmentVisibility(ids[i].toStdString(), before[i] == '1');
  }
  MenuTreeView tree;
  tree.showExpanded();
  // The entries are in the visibility menu, hence the last argument. Checking for the name makes
  // sure that the action was there to be triggered.
  QVERIFY(tree.open(segmentationsPlugin()->segmentItem(node, "B"), action, true).contains(action));
  QString visibility;
  for (const QString& id : ids)
  {
    visibility += display->GetSegmentVisibility(id.toStdString()) ? "1" : "0";
  }
  QCOMPARE(visibility, after);
  // The items show the segments' visibility.
  for (int i = 0; i < 3; ++i)
  {
    // The tree's answer for an item must agree with the display node, so it is asked from the
    // other side as well.
    QCOMPARE(segmentsPlugin()->getDisplayVisibility(segmentationsPlugin()->segmentItem(node, ids[i])),
      after[i] == '1' ? 1 : 0);
  }
}

void qTarnelSegmentationsModuleWidgetTest::segmentOpacityFromMenu()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  // Three different values reveal which one the slider shows, and whether showing it writes
  // anything back.
  display->SetSegmentOpacity3D("B", 0.3);
  display->SetSegmentOpacity2DFill("B", 0.6);
  display->SetSegmentOpacity2DOutline("B", 0.9);
  MenuTreeView tree;
  tree.showExpanded();
  QVERIFY(tree.open(segmentationsPlugin()->segmentItem(node, "B"), QString(), true).contains("SegmentOpacityAction"));
  // Opening the menu shows the 3D opacity and applies nothing.
  QAction* opacity = segmentsPlugin()->findChild<QAction*>("SegmentOpacityAction");
  QVERIFY(opacity && opacity->menu());
  QCOMPARE(opacity->toolTip(), QString("Set segment opacity in the sub-menu"));
  ctkDoubleSlider* slider = opacity->menu()->findChild<ctkDoubleSlider*>();
  QVERIFY(slider);
  QCOMPARE(slider->value(), 0.3);
  // If filling in the slider had been passed on as a change, the two 2D opacities would now be 0.3
  // as well.
  QCOMPARE(display->GetSegmentOpacity3D("B"), 0.3);
  QCOMPARE(display->GetSegmentOpacity2DFill("B"), 0.6);
  QCOMPARE(display->GetSegmentOpacity2DOutline("B"), 0.9);
  // Moving the slider sets the current segment's opacity in every view.
  slider->setValue(0.7);
  QCOMPARE(display->GetSegmentOpacity3D("B"), 0.7);
  QCOMPARE(display->GetSegmentOpacity2DFill("B"), 0.7);
  QCOMPARE(display->GetSegmentOpacity2DOutline("B"), 0.7);
  // The other segment keeps its full opacity.
  QCOMPARE(display->GetSegmentOpacity3D("A"), 1.0);
}

void qTarnelSegmentationsModuleWidgetTest::cloneSegment_data()
{
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("copyIndex");
  // The copy goes right behind its source: a clone of "A" at index 0 lands at 1, one of "C" at
  // index 2 lands at 3, the end of the list.
  QTest::newRow("first") << "A" << 1;
  QTest::newRow("middle") << "B" << 2;
  QTest::newRow("last, appended") << "C" << 3;
}

void qTarnelSegmentationsModuleWidgetTest::cloneSegment()
{
  QFETCH(QString, source);
  QFETCH(int, copyIndex);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node =
    addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 }, { 10, 12, 10, 12, 1, 2 } });
  vtkSegmentation* segmentation = node->GetSegmentation();
  // A colour of its own lets the check below see that properties of the segment are copied and not
  // just its name.
  segmentation->GetSegment(source.toStdString())->SetColor(0.2, 0.4, 0.6);
  MenuTreeView tree;
  tree.showExpanded();
  QVERIFY(
    tree.open(segmentationsPlugin()->segmentItem(node, source), "CloneSegmentAction").contains("CloneSegmentAction"));
  QCOMPARE(segmentation->GetNumberOfSegments(), 4);
  // The copy follows its source, under an ID of its own made from the source's.
  const std::string copyID = segmentation->GetNthSegmentID(copyIndex);
  QVERIFY(copyID != source.toStdString());
  QVERIFY(QString::fromStdString(copyID).startsWith(source));
  // The source has not moved, so the copy was inserted behind it and not in front of it.
  QCOMPARE(segmentation->GetNthSegmentID(copyIndex - 1), source.toStdString());
  vtkSegment* copy = segmentation->GetSegment(copyID);
  QCOMPARE(QString(copy->GetName()), source);
  QCOMPARE(copy->GetColor()[2], 0.6);
  QVERIFY(copy != segmentation->GetSegment(source.toStdString()));
  // Its item is made where the segment is, and belongs to the segments plug-in.
  QCOMPARE(segmentItemIDs(node), segmentIDs(node).join(","));
  const vtkIdType copyItem = segmentationsPlugin()->segmentItem(node, QString::fromStdString(copyID));
  QCOMPARE(QString::fromStdString(shNode->GetItemOwnerPluginName(copyItem)), QString("Segments"));
}

void qTarnelSegmentationsModuleWidgetTest::segmentTooltip_data()
{
  QTest::addColumn<QStringList>("tags");
  QTest::addColumn<QString>("tagsText");
  // Tags are given as a flat list of key, value, key, value. The second row sets "b" before "a",
  // while the tooltip must list "a" first.
  QTest::newRow("no tags") << QStringList() << "None";
  QTest::newRow("tags in key order") << QStringList({ "b", "2", "a", "1" }) << "a: 1, b: 2";
}

void qTarnelSegmentationsModuleWidgetTest::segmentTooltip()
{
  QFETCH(QStringList, tags);
  QFETCH(QString, tagsText);
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 } });
  vtkSegment* segment = node->GetSegmentation()->GetSegment("A");
  segment->SetColor(1.0, 0.5, 0.0);
  // A segment may carry tags from the start, which would spoil the row without tags. Their keys
  // are collected first, as removing tags while walking through them could disturb the loop.
  std::vector<std::string> existing;
  for (const auto& tag : segment->GetTags())
  {
    existing.push_back(tag.first);
  }
  for (const std::string& key : existing)
  {
    segment->RemoveTag(key);
  }
  // Steps through the pairs; the bound makes sure that a value follows each key.
  for (int i = 0; i + 1 < tags.size(); i += 2)
  {
    segment->SetTag(tags[i].toStdString(), tags[i + 1].toStdString());
  }
  const vtkIdType item = segmentationsPlugin()->segmentItem(node, "A");
  // Colour components are truncated, not rounded: 0.5 gives 127.
  QVERIFY2(segmentsPlugin()->tooltip(item).endsWith(
             "Segment - ID: A, Representations: Binary labelmap, Color: (255, 127, 0)\nTags: " + tagsText),
    qPrintable(segmentsPlugin()->tooltip(item)));
}

void qTarnelSegmentationsModuleWidgetTest::segmentMovedToOtherSegmentation()
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* one = addBoxSegmentation("One", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  vtkKSDLSegmentationNode* two = addBoxSegmentation("Two", { { 10, 12, 10, 12, 1, 2 } });
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  qTarnelSubjectHierarchySegmentsPlugin* plugin = segmentsPlugin();
  // Asked for while "B" is in its first segmentation; the same item is used for the three drops
  // that follow.
  const vtkIdType itemB = segmentationsPlugin()->segmentItem(one, "B");
  QCOMPARE(plugin->canReparentItemInsideSubjectHierarchy(itemB, shNode->GetItemByDataNode(two)), 1.0);
  QCOMPARE(plugin->canReparentItemInsideSubjectHierarchy(itemB, folder), 0.0);
  // A segmentation's item is no segment, so this plug-in declines it, even with a segmentation as
  // target.
  QCOMPARE(
    plugin->canReparentItemInsideSubjectHierarchy(shNode->GetItemByDataNode(two), shNode->GetItemByDataNode(one)), 0.0);

  // Onto its own segmentation: accepted, nothing changes.
  QVERIFY(plugin->reparentItemInsideSubjectHierarchy(itemB, shNode->GetItemByDataNode(one)));
  QCOMPARE(segmentIDs(one).join(","), QString("A,B"));
  QCOMPARE(segmentItemIDs(one), QString("A,B"));

  // Onto another one: the segment moves, and its item with it. The ID is
  // taken in the target already, so the moved segment gets a new one.
  QVERIFY(plugin->reparentItemInsideSubjectHierarchy(segmentationsPlugin()->segmentItem(one, "A"),
    shNode->GetItemByDataNode(two)));
  // The segment has left its old segmentation, and the item in the tree went along; both are
  // compared so that neither is left behind.
  QCOMPARE(segmentIDs(one).join(","), QString("B"));
  QCOMPARE(segmentItemIDs(one), QString("B"));
  QCOMPARE(two->GetSegmentation()->GetNumberOfSegments(), 2);
  QCOMPARE(segmentItemIDs(two), segmentIDs(two).join(","));
  // The target's own "A" is still first, and the new ID starts with the old one.
  QVERIFY(segmentIDs(two).join(",").startsWith("A,A"));
}

void qTarnelSegmentationsModuleWidgetTest::segmentMoveAsksToChangeSource_data()
{
  QTest::addColumn<bool>("yes");
  QTest::newRow("no") << false;
  QTest::newRow("yes") << true;
}

void qTarnelSegmentationsModuleWidgetTest::segmentMoveAsksToChangeSource()
{
  QFETCH(bool, yes);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* spheres = addSurfaceSegmentation("Spheres", 2);
  vtkKSDLSegmentationNode* boxes = addBoxSegmentation("Boxes", { { 1, 3, 1, 3, 1, 3 } });
  // Named once for the choice at the end: after "Yes" the target's source is the arriving
  // segment's, after "No" its own.
  const char* surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  const char* labelmap = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  MessageBoxAnswer answer(yes ? QMessageBox::Yes : QMessageBox::No);
  const bool moved = segmentsPlugin()->reparentItemInsideSubjectHierarchy(
    segmentationsPlugin()->segmentItem(spheres, "S1"), shNode->GetItemByDataNode(boxes));
  // One question in either row. Unlike the contours of dropFailureAsksToChangeSource(), a labelmap
  // box can be converted to a surface, so no failure message follows.
  QCOMPARE(answer.Count, 1);
  QCOMPARE(answer.Title, QString("Failed to move segment between segmentations"));
  QCOMPARE(answer.Text, QString("Cannot convert source representation 'Closed surface' into target source "
                                "'Binary labelmap',thus unable to move segment 'S1' from segmentation 'Spheres' to "
                                "'Boxes'.\n\nWould you like to change the source representation of 'Boxes' to "
                                "'Closed surface'?\n\nNote: This may result in unwanted data loss in Boxes."));
  // Here the item itself does move, so the result is true after "Yes". A dropped volume or model,
  // by contrast, stays where it was and gives false.
  QCOMPARE(moved, yes);
  QCOMPARE(segmentIDs(spheres).join(","), yes ? QString("S0") : QString("S0,S1"));
  QCOMPARE(segmentItemIDs(spheres), segmentIDs(spheres).join(","));
  // After "Yes" the box "A" is still there, now converted, and "S1" keeps its ID because it was
  // free in the target.
  QCOMPARE(segmentIDs(boxes).join(","), yes ? QString("A,S1") : QString("A"));
  QCOMPARE(segmentItemIDs(boxes), segmentIDs(boxes).join(","));
  QCOMPARE(boxes->GetSegmentation()->GetSourceRepresentationName(), std::string(yes ? surface : labelmap));
}

void qTarnelSegmentationsModuleWidgetTest::segmentShownIn3DView()
{
  vtkKSDLSegmentationNode* node = addBoxSegmentation("Seg", { { 1, 3, 1, 3, 1, 3 }, { 5, 8, 5, 8, 2, 5 } });
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  // Hidden at first, so that a visible segmentation at the end must be the work of
  // showItemInView().
  display->SetVisibility(false);
  vtkKSDLViewNode* view = vtkKSDLViewNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLViewNode", "View1"));
  QVERIFY(view);
  const char* surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  QVERIFY(!node->GetSegmentation()->ContainsRepresentation(surface));
  // Shown from a segment item: the segmentation of the current item is
  // shown, with the closed surface that 3D views draw.
  const vtkIdType segmentItem = segmentationsPlugin()->segmentItem(node, "B");
  // The handler's current item is set as a tree would set it, since showing works on the
  // segmentation of the current item.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(segmentItem);
  QVERIFY(segmentsPlugin()->showItemInView(segmentItem, view, nullptr));
  QVERIFY(node->GetSegmentation()->ContainsRepresentation(surface));
  QVERIFY(display->GetVisibility());
  // Checked for this view in particular, as a display node can be visible in general and still be
  // kept out of single views.
  QVERIFY(display->IsDisplayableInView(view->GetID()));
  // The surface is added beside the labelmap for drawing; the source representation must not
  // change by showing a segmentation.
  QCOMPARE(node->GetSegmentation()->GetSourceRepresentationName(),
    std::string(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first and so destroyed last: the directory is deleted after the application that
  // writes into it has gone.
  QTemporaryDir home;
  // The environment has to be in place before the application is constructed, which looks up its
  // directories on starting. Settings and caches then go to the temporary directory and not to
  // those of the user running the test.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The macro comes from the build and names the directory with the modules and data the tests
  // load.
  qputenv("TARNEL_HOME", TARNEL_SEGMENTATIONS_FIXTURE_HOME);
  // QSettings objects made without arguments, as in exportReferenceVolumeCrop(), are stored under
  // these two names.
  QCoreApplication::setOrganizationName("TarnelSegmentationsPanelTest");
  QCoreApplication::setApplicationName("TarnelSegmentationsPanelTest");
  // Has to run before the application object exists.
  qKSDLWidget::preInitializeApplication();
  // Writable arrays and not string literals, because the argument vector consists of pointers to
  // non-const characters.
  char program[] = "qTarnelSegmentationsModuleWidgetTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // Fixed arguments for the application; those of the command line go to Qt Test below. The count
  // of 3 leaves out the closing null pointer. Both must outlive the application, as QApplication
  // keeps referring to them.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester, with its running timer, while the application still
    // exists.
    qTarnelSegmentationsModuleWidgetTest tester;
    // The number of failed tests, or 0 when all passed, becomes the exit code of the program.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSegmentationsModuleWidgetTest.moc"

// The segment editor widget's operations beyond its panel, in a running
// application with a four-up layout (Xvfb) on a brain image: the source
// volume and label layers of the slice views, re-observing the views when a
// display node's view list changes, rotating oblique slice views to the
// segmentation, the geometry dialog making a blank source volume, the
// conversion of a closed-surface source to a binary labelmap (declined,
// accepted, failed), the Segmentations module (missing, or a stand-in that
// records what it is asked to open), the export to files and to a colour
// table, the default terminology entry in the settings and the deprecated
// names.
#include <qKSDLSegmentEditorWidget.h>
#include <qKSDLSegmentationFileExportWidget.h>
#include <qKSDLSegmentationGeometryWidget.h>
#include <qKSDLSegmentsTableView.h>

#include <vtkTarnelSegmentEditorLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLSliceWidget.h>
#include <qKSDLWidget.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConversionPath.h>
#include <vtkSegmentationConverter.h>

#include <ctkAbstractQObjectFactory.h>
#include <ctkCollapsibleButton.h>

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace
{
// The folder is read from the environment on each call. When the variable is unset the path
// becomes just "/" and the name, which initTestCase reports before the other tests run.
QString DataFile(const QString& name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/" + name;
}

/// Runs \a action on the next modal window once it is shown (the message
/// boxes and dialogs below run their own event loop).
void OnNextModal(std::function<void(QWidget*)> action)
{
  // The counter and the polling function live on the heap because the timers call them after
  // OnNextModal has returned.
  auto attempts = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, attempts, poll]() {
    // A window can be the active modal one before it is on screen, so the action waits for it to
    // be visible too.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
    {
      action(modal);
      return;
    }
    // Up to 200 tries, 10 ms apart, so roughly two seconds. After that the poll stops silently and
    // the action does not run.
    if (++*attempts < 200)
    {
      QTimer::singleShot(10, *poll);
    }
  };
  // The first try happens only once an event loop runs, so OnNextModal has to be called before the
  // call that opens the window. That call blocks until the window is closed, and its own loop
  // drives the polling.
  QTimer::singleShot(0, *poll);
}

// Arms a click on the given button of the next message box. The text and title pointers may be
// null; otherwise they are written when the box appears, so the strings they point to must still
// exist then.
void AnswerMessageBox(QMessageBox::StandardButton answer, QString* text = nullptr, QString* title = nullptr)
{
  OnNextModal([answer, text, title](QWidget* modal) {
    QMessageBox* box = qobject_cast<QMessageBox*>(modal);
    // Another kind of modal window is left open and unanswered.
    if (!box)
    {
      return;
    }
    if (text)
    {
      *text = box->text();
    }
    if (title)
    {
      *title = box->windowTitle();
    }
    // The strings are copied before the click because the click ends the box's event loop. The box
    // must offer the requested button.
    box->button(answer)->click();
  });
}

//-----------------------------------------------------------------------------
/// The Segmentations panel as the editor reaches it: a collapsed import and
/// export section, and what it was asked to open.
class StandInSegmentationsWidget : public qTarnelAbstractModuleWidget
{
public:
  // The fillers need at least 6 x 150 = 900 pixels, so in the 300 pixel scroll area of
  // segmentationsModule the import/export section starts below the visible part and has to be
  // scrolled to.
  StandInSegmentationsWidget()
  {
    QVBoxLayout* layout = new QVBoxLayout(this);
    for (int i = 0; i < 6; ++i)
    {
      QPushButton* filler = new QPushButton(QString("Section %1").arg(i), this);
      filler->setMinimumHeight(150);
      layout->addWidget(filler);
    }
    this->ImportExport = new ctkCollapsibleButton(this);
    // The editor finds the section by this object name; segmentationsModule renames it to provoke
    // the failure message.
    this->ImportExport->setObjectName("CollapsibleButton_ImportExportSegment");
    this->ImportExport->setText("Export/import models and labelmaps");
    this->ImportExport->setCollapsed(true);
    QVBoxLayout* inner = new QVBoxLayout(this->ImportExport);
    QPushButton* content = new QPushButton("Export", this->ImportExport);
    content->setMinimumHeight(120);
    inner->addWidget(content);
    layout->addWidget(this->ImportExport);
  }
  // Records the last request so that the test can compare node, role and context. The node is a
  // plain pointer and is not kept alive by this widget.
  bool setEditedNode(vtkKSDLNode* node, QString role, QString context) override
  {
    this->EditedNode = node;
    this->Role = role;
    this->Context = context;
    return true;
  }
  double nodeEditable(vtkKSDLNode* node) override { return vtkKSDLSegmentationNode::SafeDownCast(node) ? 0.9 : 0.0; }
  ctkCollapsibleButton* ImportExport = nullptr;
  vtkKSDLNode* EditedNode = nullptr;
  QString Role;
  QString Context;
};

// The class is declared in a source file and uses Q_OBJECT, so the moc output has to be included
// at the end of this file.
class qTarnelStandInSegmentationsModule : public qTarnelAbstractModule
{
  Q_OBJECT
public:
  Q_INVOKABLE explicit qTarnelStandInSegmentationsModule(QObject* parent = nullptr)
    : qTarnelAbstractModule(parent)
  {
  }
  QString title() const override { return "Segmentations"; }
  QStringList associatedNodeTypes() const override { return QStringList() << "vtkKSDLSegmentationNode"; }

protected:
  void setup() override {}
  // The widget made here is the one that switchToSegmentationsModule returns, which is why the
  // test may cast that result to StandInSegmentationsWidget.
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return new StandInSegmentationsWidget; }
  vtkKSDLAbstractLogic* createLogic() override { return nullptr; }
};

class StandInModuleFactory : public ctkAbstractQObjectFactory<qTarnelAbstractCoreModule>
{
public:
  void registerItems() override
  {
    QString key;
    this->registerQObject<qTarnelStandInSegmentationsModule>(key);
  }
  // Whatever class name is passed in, the answer is "Segmentations", the name by which the test
  // loads the module and the editor looks it up. The class name itself would not match.
  QString objectNameToKey(const QString&) override { return "Segmentations"; }
};

/// Directions of a matrix's first three columns, normalised.
void Axes(vtkMatrix4x4* matrix, double axes[3][3])
{
  // Column c of the matrix becomes row c of the result. The columns of an IJK to RAS matrix also
  // carry the voxel spacing, so they are scaled to length 1 to make the dot products in Aligned
  // plain cosines: (0, 2, 0) becomes (0, 1, 0).
  for (int c = 0; c < 3; ++c)
  {
    for (int r = 0; r < 3; ++r)
    {
      axes[c][r] = matrix->GetElement(r, c);
    }
    vtkMath::Normalize(axes[c]);
  }
}

/// Whether every in-plane axis of the slice is parallel to one of \a axes.
bool Aligned(vtkKSDLSliceNode* sliceNode, double axes[3][3])
{
  // Only columns 0 and 1, the in-plane directions, are compared. The rows of the axes argument
  // must already have length 1, as Axes leaves them.
  for (int column = 0; column < 2; ++column)
  {
    double direction[3];
    for (int r = 0; r < 3; ++r)
    {
      direction[r] = sliceNode->GetSliceToRAS()->GetElement(r, column);
    }
    vtkMath::Normalize(direction);
    bool found = false;
    for (int a = 0; a < 3 && !found; ++a)
    {
      // The absolute value lets an axis pointing the opposite way count as parallel. A slice axis
      // 30 degrees off its nearest grid axis gives 0.866, which is 0.134 away from 1 and far
      // beyond the tolerance.
      found = std::fabs(std::fabs(vtkMath::Dot(direction, axes[a])) - 1.0) < 1e-6;
    }
    if (!found)
    {
      return false;
    }
  }
  return true;
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSegmentEditorViewOperationsTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Both volumes are read from the same image file, so their voxels and grids are equal and the
  // tests tell them apart by node ID.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> Volume;
  vtkSmartPointer<vtkKSDLScalarVolumeNode> Other;
  vtkSmartPointer<vtkKSDLSegmentationNode> SegmentationNode;
  vtkSmartPointer<vtkKSDLSegmentEditorNode> EditorNode;
  // These three are plain pointers: init creates the objects and cleanup deletes them and resets
  // the pointers.
  QWidget* Viewport = nullptr;
  qTarnelLayoutManager* LayoutManager = nullptr;
  qKSDLSegmentEditorWidget* Editor = nullptr;

  // Handling one event can queue another, so the queue is worked through three times with short
  // waits between. qWait also carries out deferred deletions, which a bare processEvents leaves
  // pending.
  void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(5);
    }
  }

  // There is no null check: the name has to be a slice view of the current layout, which init
  // confirms to have three of them.
  vtkKSDLSliceLogic* sliceLogic(const char* name) { return this->LayoutManager->sliceWidget(name)->sliceLogic(); }
  vtkKSDLSliceCompositeNode* composite(const char* name) { return this->sliceLogic(name)->GetSliceCompositeNode(); }
  vtkKSDLSliceNode* sliceNode(const char* name) { return this->sliceLogic(name)->GetSliceNode(); }
  // Looked up at each call, so it follows the segmentation node that init made. It does not follow
  // a second segmentation that a test selects in the editor.
  vtkKSDLSegmentationDisplayNode* display()
  {
    return vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
  }
  // A view without a background has a null ID, which becomes an empty string so that it can be
  // compared like the others.
  QString background(const char* name)
  {
    const char* id = this->composite(name)->GetBackgroundVolumeID();
    return id ? QString(id) : QString();
  }

  /// Every slice view shows \a background behind \a foreground and label.
  void setLayers(vtkKSDLVolumeNode* background, vtkKSDLVolumeNode* foreground, vtkKSDLVolumeNode* label)
  {
    // Passing null clears that layer. All three views are written, so a test can call this again
    // to undo what the editor did in between.
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      this->composite(name)->SetBackgroundVolumeID(background ? background->GetID() : nullptr);
      this->composite(name)->SetForegroundVolumeID(foreground ? foreground->GetID() : nullptr);
      this->composite(name)->SetLabelVolumeID(label ? label->GetID() : nullptr);
    }
  }

  vtkSmartPointer<vtkKSDLScalarVolumeNode> readBrain(const char* name)
  {
    // The node joins the scene before its voxels are read, so the scene holds it as well as the
    // returned pointer.
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
    // The storage node serves only as a reader here and is not added to the scene.
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
    reader->SetFileName(DataFile("BrainProtonDensity3Slices.mha").toUtf8().constData());
    if (!reader->ReadData(volume))
    {
      // A null result makes the QVERIFY in init fail.
      return nullptr;
    }
    return volume;
  }

  /// A segmentation whose one segment is a closed-surface sphere inside the
  /// brain image, its source representation.
  void makeClosedSurfaceSource()
  {
    // Segments are removed before the source representation is renamed, so no segment is left
    // whose data does not match the new source. This also drops the "tumor" segment from init.
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    segmentation->RemoveAllSegments();
    segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetClosedSurfaceRepresentationName());
    double bounds[6];
    this->Volume->GetRASBounds(bounds);
    vtkNew<vtkSphereSource> sphere;
    // The centre is the midpoint of the bounds on each axis: bounds of 0 and 180 would give 90.
    sphere->SetCenter((bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2);
    sphere->SetRadius(20.0);
    sphere->SetThetaResolution(24);
    sphere->SetPhiResolution(24);
    // The source is run by hand because GetOutput has no geometry before the filter has executed.
    sphere->Update();
    vtkNew<vtkSegment> segment;
    segment->SetName("ball");
    segment->AddRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), sphere->GetOutput());
    // A failing QVERIFY leaves only this helper. The calling test is marked as failed but
    // continues with its next line.
    QVERIFY(segmentation->AddSegment(segment, "ball"));
  }

private slots:
  // When this check fails Qt Test skips the test functions, so a missing image gives one clear
  // message instead of a failure in each test.
  void initTestCase()
  {
    QVERIFY2(QFile::exists(DataFile("BrainProtonDensity3Slices.mha")), "the brain fixture image exists");
  }

  // Qt Test calls this before each test function, and for a data-driven test before each row, so
  // layers, view lists and selections do not carry over. Settings and loaded modules belong to the
  // application and do.
  void init()
  {
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    this->Scene->AddNode(vtkSmartPointer<vtkKSDLInteractionNode>::New());
    this->Volume = this->readBrain("Brain");
    QVERIFY(this->Volume);
    this->Other = this->readBrain("Other");
    QVERIFY(this->Other);

    this->Viewport = new QWidget();
    this->Viewport->resize(700, 600);
    this->LayoutManager = new qTarnelLayoutManager(this->Viewport);
    // The editor is given no layout manager by the tests; it reaches the slice views through the
    // one registered with the application.
    qTarnelApplication::application()->setLayoutManager(this->LayoutManager);
    this->LayoutManager->setKSDLScene(this->Scene);
    // The layout is chosen after the scene is set, so the views it creates get their nodes from
    // this scene.
    this->LayoutManager->setLayout(vtkKSDL::LayoutFourUpView);
    this->Viewport->show();
    QVERIFY(QTest::qWaitForWindowExposed(this->Viewport));
    this->settle();
    // The helpers and loops below name exactly three slice views: Red, Yellow and Green.
    QCOMPARE(this->LayoutManager->sliceViewNames().size(), 3);

    this->SegmentationNode =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    // display() would return null without this, and the tests restrict the views through the
    // display node.
    this->SegmentationNode->CreateDefaultDisplayNodes();
    // With a binary labelmap as the source the editor has nothing to convert, so
    // setSourceRepresentationToBinaryLabelmap asks no question unless a test changes the source.
    this->SegmentationNode->GetSegmentation()->SetSourceRepresentationName(
      vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("tumor", "tumor");
    this->EditorNode =
      vtkKSDLSegmentEditorNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentEditorNode", "Editor"));

    this->Editor = new qKSDLSegmentEditorWidget;
    // The scene and the parameter node come before the two selections, because the chosen source
    // volume is kept in the parameter node, where geometryDialogMakesBlankSourceVolume reads it
    // back.
    this->Editor->setKSDLScene(this->Scene);
    this->Editor->setKSDLSegmentEditorNode(this->EditorNode);
    this->Editor->setSegmentationNode(this->SegmentationNode);
    this->Editor->setSourceVolumeNode(this->Volume);
    this->Editor->show();
    this->settle();
  }

  // Runs after each test function or row. The editor goes first, while the layout manager and its
  // views still exist.
  void cleanup()
  {
    delete this->Editor;
    this->Editor = nullptr;
    // The application's pointer is cleared before the object is deleted, so it does not refer to a
    // deleted layout manager.
    qTarnelApplication::application()->setLayoutManager(nullptr);
    delete this->LayoutManager;
    this->LayoutManager = nullptr;
    delete this->Viewport;
    this->Viewport = nullptr;
  }

  //---------------------------------------------------------------------------
  void sourceVolumeInSliceViews_data()
  {
    // "source" stands for Volume, "other" for Other and an empty string for no volume. The last
    // column tells whether the views showing the segmentation must end up with the source volume
    // as background and no other layer.
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("replaced");

    // In the first two rows the source volume is already visible in one of the layers, so without
    // force the view keeps what it has, label included.
    QTest::newRow("source in background") << "source"
                                          << "" << false << false;
    QTest::newRow("source in foreground") << "other"
                                          << "source" << false << false;
    // Here and in the next row the source volume is in neither layer, so it is brought in even
    // without force.
    QTest::newRow("other volume") << "other"
                                  << "" << false << true;
    QTest::newRow("empty view") << ""
                                << "" << false << true;
    // The background is already right in this row, so the effect of force shows in the foreground
    // and label layers being cleared.
    QTest::newRow("forced over background") << "source"
                                            << "other" << true << true;
    // With force the source volume moves from the foreground to the background, and the foreground
    // becomes empty.
    QTest::newRow("forced over foreground") << "other"
                                            << "source" << true << true;
  }

  void sourceVolumeInSliceViews()
  {
    QFETCH(QString, background);
    QFETCH(QString, foreground);
    QFETCH(bool, force);
    QFETCH(bool, replaced);
    auto volume = [this](const QString& which) -> vtkKSDLVolumeNode* {
      return which == "source" ? this->Volume.GetPointer() : which == "other" ? this->Other.GetPointer() : nullptr;
    };
    // The label layer is filled in each row, so keeping or clearing it can be checked in each row
    // as well.
    this->setLayers(volume(background), volume(foreground), this->Other);
    // The segmentation shows in the red and yellow views only.
    this->display()->AddViewNodeID(this->sliceNode("Red")->GetID());
    // A display node with an empty view list shows in all views, as
    // sourceVolumeInSliceViewsFitsEveryView relies on. Naming two views is what excludes Green.
    this->display()->AddViewNodeID(this->sliceNode("Yellow")->GetID());

    // The second argument is false, so this test leaves the field of view out and looks at layers
    // only.
    this->Editor->showSourceVolumeInSliceViewers(force, false);
    for (const char* name : { "Red", "Yellow" })
    {
      vtkKSDLSliceCompositeNode* composite = this->composite(name);
      if (replaced)
      {
        QCOMPARE(QString(composite->GetBackgroundVolumeID()), QString(this->Volume->GetID()));
        QVERIFY(!composite->GetForegroundVolumeID());
        QVERIFY(!composite->GetLabelVolumeID());
      }
      else
      {
        // A missing volume is an empty string on both sides. Qt treats null and empty strings as
        // equal, so the row without a foreground compares correctly.
        QCOMPARE(this->background(name), volume(background) ? QString(volume(background)->GetID()) : QString());
        QCOMPARE(QString(composite->GetForegroundVolumeID() ? composite->GetForegroundVolumeID() : ""),
          volume(foreground) ? QString(volume(foreground)->GetID()) : QString());
        QCOMPARE(QString(composite->GetLabelVolumeID()), QString(this->Other->GetID()));
      }
    }
    // A view that cannot show the segmentation is left alone.
    QCOMPARE(this->background("Green"), volume(background) ? QString(volume(background)->GetID()) : QString());
    // Green has to keep its layers in the forced rows too: force overrides what a view shows, not
    // which views are considered.
    QCOMPARE(QString(this->composite("Green")->GetLabelVolumeID()), QString(this->Other->GetID()));
  }

  void sourceVolumeInSliceViewsFitsEveryView()
  {
    this->setLayers(this->Volume, nullptr, nullptr);
    // Yellow needs its background replaced while Red and Green already show the source volume, so
    // both cases are fitted in a single call.
    this->composite("Yellow")->SetBackgroundVolumeID(this->Other->GetID());
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      vtkKSDLSliceNode* node = this->sliceNode(name);
      // The view is made 9000 mm wide, far above the 1000 mm limit checked below, so a passing
      // value has to come from the fit. The third component, the slice thickness direction, stays
      // as it was.
      node->SetFieldOfView(9000.0, 9000.0, node->GetFieldOfView()[2]);
    }
    this->Editor->showSourceVolumeInSliceViewers(false, true);
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      // Fitted to the brain image (at most a few hundred millimetres), also
      // where the layers were left alone.
      QVERIFY2(this->sliceNode(name)->GetFieldOfView()[0] < 1000.0, name);
      QCOMPARE(this->background(name), QString(this->Volume->GetID()));
    }

    // Without a source volume, nothing changes.
    this->setLayers(this->Other, nullptr, nullptr);
    // With no source volume even force and fit together must leave the views alone; otherwise Red
    // would lose the background it was just given.
    this->Editor->setSourceVolumeNode(nullptr);
    this->settle();
    this->Editor->showSourceVolumeInSliceViewers(true, true);
    QCOMPARE(this->background("Red"), QString(this->Other->GetID()));
  }

  void labelLayerHidden()
  {
    this->setLayers(this->Volume, nullptr, this->Other);
    // Only Green is in the view list, so Red and Yellow serve as the views that must keep their
    // label.
    this->display()->AddViewNodeID(this->sliceNode("Green")->GetID());
    this->Editor->hideLabelLayer();
    QVERIFY(!this->composite("Green")->GetLabelVolumeID());
    QCOMPARE(QString(this->composite("Red")->GetLabelVolumeID()), QString(this->Other->GetID()));
    QCOMPARE(QString(this->composite("Yellow")->GetLabelVolumeID()), QString(this->Other->GetID()));

    // Choosing a segmentation hides the label layers of its views.
    this->display()->RemoveAllViewNodeIDs();
    // The first part cleared Green's label, so the layers are filled again before the next check.
    this->setLayers(this->Volume, nullptr, this->Other);
    vtkKSDLSegmentationNode* second =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Second"));
    // hideLabelLayer is not called here: the selection itself has to trigger it. No view list was
    // set for the second segmentation, so all three views count as its own.
    this->Editor->setSegmentationNode(second);
    this->settle();
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      QVERIFY2(!this->composite(name)->GetLabelVolumeID(), name);
    }
  }

  void displayViewChangesReobserve()
  {
    // The editor follows the display node only while view observations are set up; the later part
    // of this test removes them and sees no reaction.
    this->Editor->setupViewObservations();
    // Starting with the other volume everywhere makes a reaction visible: a view changes to the
    // source volume only if the editor put it there.
    this->setLayers(this->Other, nullptr, nullptr);
    const QString source = this->Volume->GetID();
    const QString other = this->Other->GetID();

    // A new view list re-observes the views and shows the source volume in
    // the views that can now show the segmentation.
    this->display()->AddViewNodeID(this->sliceNode("Yellow")->GetID());
    this->settle();
    QCOMPARE(this->background("Yellow"), source);
    QCOMPARE(this->background("Red"), other);
    QCOMPARE(this->background("Green"), other);

    // An identical list does nothing.
    this->setLayers(this->Other, nullptr, nullptr);
    // The display node is reported as modified, directly and through the segmentation node,
    // although its view list is the same. Reacting to that would undo the layers just chosen each
    // time a colour or opacity changes.
    this->display()->Modified();
    this->SegmentationNode->InvokeEvent(vtkKSDLDisplayableNode::DisplayModifiedEvent, this->display());
    this->settle();
    QCOMPARE(this->background("Yellow"), other);

    // Another view added, then the same views in another order: both count.
    this->display()->AddViewNodeID(this->sliceNode("Green")->GetID());
    this->settle();
    QCOMPARE(this->background("Yellow"), source);
    QCOMPARE(this->background("Green"), source);
    // The list was Yellow, Green and is rebuilt below as Green, Yellow.
    this->setLayers(this->Other, nullptr, nullptr);
    this->display()->RemoveAllViewNodeIDs();
    this->display()->AddViewNodeID(this->sliceNode("Green")->GetID());
    // Emptying the list makes the segmentation show in all views for a moment, so the steps above
    // may already have brought the source volume in. The layers are reset again so that the checks
    // see only the effect of the last addition, and Red still has the other volume.
    this->setLayers(this->Other, nullptr, nullptr);
    this->display()->AddViewNodeID(this->sliceNode("Yellow")->GetID());
    this->settle();
    QCOMPARE(this->background("Green"), source);
    QCOMPARE(this->background("Yellow"), source);
    QCOMPARE(this->background("Red"), other);

    // Without view observations nothing follows the display node.
    this->Editor->removeViewObservations();
    this->setLayers(this->Other, nullptr, nullptr);
    this->display()->AddViewNodeID(this->sliceNode("Red")->GetID());
    this->settle();
    QCOMPARE(this->background("Red"), other);

    // Without automatic showing, the views are re-observed but keep their
    // layers.
    this->Editor->setupViewObservations();
    // The view list still changes below, but with this off Yellow has to keep the other volume
    // although it shows the segmentation.
    this->Editor->setAutoShowSourceVolumeNode(false);
    this->display()->RemoveViewNodeID(this->sliceNode("Red")->GetID());
    this->settle();
    QCOMPARE(this->background("Yellow"), other);
  }

  // Red and Yellow show the oblique segmentation and should turn; Green does not show it and is
  // the control.
  void rotateSliceViews()
  {
    // An oblique brain: its grid turned 30 degrees about the S axis.
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    vtkNew<vtkMatrix4x4> rotation;
    const double angle = vtkMath::RadiansFromDegrees(30.0);
    // With cos 30 = 0.866 and sin 30 = 0.5 the direction (1, 0, 0) becomes (0.866, 0.5, 0). A new
    // vtkMatrix4x4 is the identity, so the S axis and the translation need no entries.
    rotation->SetElement(0, 0, std::cos(angle));
    rotation->SetElement(0, 1, -std::sin(angle));
    rotation->SetElement(1, 0, std::sin(angle));
    rotation->SetElement(1, 1, std::cos(angle));
    vtkNew<vtkMatrix4x4> oblique;
    // The rotation stands on the left, so it acts on RAS positions after the voxel mapping. It
    // turns the grid about the RAS origin and moves the image origin along with it.
    vtkMatrix4x4::Multiply4x4(rotation, ijkToRas, oblique);
    this->Volume->SetIJKToRASMatrix(oblique);
    // A new segmentation takes the oblique grid as its geometry.
    vtkKSDLSegmentationNode* obliqueSegmentation =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Oblique"));
    obliqueSegmentation->CreateDefaultDisplayNodes();
    obliqueSegmentation->GetSegmentation()->AddEmptySegment("part", "part");
    vtkKSDLDisplayNode* obliqueDisplay = obliqueSegmentation->GetDisplayNode();
    obliqueDisplay->AddViewNodeID(this->sliceNode("Red")->GetID());
    obliqueDisplay->AddViewNodeID(this->sliceNode("Yellow")->GetID());
    this->Editor->setSegmentationNode(obliqueSegmentation);
    this->settle();
    // The volume is chosen again once the new segmentation is current, so the two are paired
    // whatever the switch left selected.
    this->Editor->setSourceVolumeNode(this->Volume);
    this->settle();
    QToolButton* warning = this->Editor->findChild<QToolButton*>("SliceRotateWarningButton");
    QVERIFY(warning);
    vtkNew<vtkMatrix4x4> segmentationIJKToRAS;
    // Fills in the matrix, and its result tells whether the segmentation has a geometry. The
    // expected axes are read from the logic rather than computed from the 30 degrees.
    QVERIFY(this->Editor->segmentEditorLogic()->GetSegmentationIJKToRAS(segmentationIJKToRAS));
    double axes[3][3];
    Axes(segmentationIJKToRAS, axes);
    // Confirms that Red starts out oblique to the grid. If it were aligned already, the checks
    // after the click would pass without any rotation.
    QVERIFY(!Aligned(this->sliceNode("Red"), axes));
    this->Editor->updateWidgetFromKSDL();
    QVERIFY(warning->isVisible());

    // A copy is needed because GetSliceToRAS returns the node's own matrix, which would change
    // together with the view.
    vtkNew<vtkMatrix4x4> greenBefore;
    greenBefore->DeepCopy(this->sliceNode("Green")->GetSliceToRAS());
    QVERIFY(QMetaObject::invokeMethod(warning, "click"));
    this->settle();
    QVERIFY(Aligned(this->sliceNode("Red"), axes));
    QVERIFY(Aligned(this->sliceNode("Yellow"), axes));
    QVERIFY(!warning->isVisible());
    // A view that does not show the segmentation keeps its orientation.
    for (int r = 0; r < 4; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        QCOMPARE(this->sliceNode("Green")->GetSliceToRAS()->GetElement(r, c), greenBefore->GetElement(r, c));
      }
    }

    // Without a segmentation geometry the button hides and nothing turns.
    warning->show();
    // With no segmentation selected there is no geometry to rotate to.
    this->Editor->setSegmentationNode(nullptr);
    this->settle();
    // Changing the segmentation may already have hidden the button, so it is shown again. What
    // hides it below is then the direct call.
    warning->show();
    this->Editor->rotateSliceViewsToSegmentation();
    QVERIFY(!warning->isVisible());
  }

  void geometryDialogMakesBlankSourceVolume()
  {
    // Without a parameter node or segmentation the dialog is refused.
    qKSDLSegmentEditorWidget lone;
    // ignoreMessage is also a check: the test fails if the message does not arrive. It has to be
    // announced before the call that prints it, here and in the later tests.
    QTest::ignoreMessage(QtCriticalMsg, "void qKSDLSegmentEditorWidget::showSegmentationGeometryDialog() : Invalid "
                                        "segmentation or parameter set node");
    // Calling the slot by name works whatever its access level, and the result is false if no such
    // slot exists.
    QVERIFY(QMetaObject::invokeMethod(&lone, "showSegmentationGeometryDialog"));

    this->Editor->setSourceVolumeNode(nullptr);
    this->settle();
    QVERIFY(!this->EditorNode->GetSourceVolumeNode());
    // Volumes are counted relative to this number, so the check does not depend on how many
    // volumes init made.
    const int volumesBefore = this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");

    // Cancelled: no volume.
    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // The click returns only after the dialog has been closed by the action armed above, so the
    // scene can be examined right away.
    this->Editor->findChild<QToolButton*>("SpecifyGeometryButton")->click();
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumesBefore);
    QVERIFY(!this->EditorNode->GetSourceVolumeNode());

    // Accepted with the brain's grid: a blank volume of that grid becomes
    // the source volume.
    vtkKSDLScalarVolumeNode* brain = this->Volume;
    // The dialog is accepted even if the geometry widget is not found. Otherwise the click below
    // would not return, whereas now the later checks fail.
    OnNextModal([brain](QWidget* modal) {
      qKSDLSegmentationGeometryWidget* geometry = modal->findChild<qKSDLSegmentationGeometryWidget*>();
      if (geometry)
      {
        geometry->setSourceNode(brain);
      }
      qobject_cast<QDialog*>(modal)->accept();
    });
    this->Editor->findChild<QToolButton*>("SpecifyGeometryButton")->click();
    this->settle();
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumesBefore + 1);
    vtkKSDLVolumeNode* blank = this->EditorNode->GetSourceVolumeNode();
    QVERIFY(blank);
    // Choosing the brain in the dialog only lends its grid; the brain itself must not become the
    // source volume.
    QVERIFY(blank != this->Volume.GetPointer());
    QCOMPARE(QString(blank->GetName()), QString("Seg blank volume"));
    QCOMPARE(this->Editor->sourceVolumeNode(), static_cast<vtkKSDLNode*>(blank));
    int blankDims[3], brainDims[3];
    blank->GetImageData()->GetDimensions(blankDims);
    this->Volume->GetImageData()->GetDimensions(brainDims);
    QCOMPARE(blankDims[0], brainDims[0]);
    QCOMPARE(blankDims[1], brainDims[1]);
    QCOMPARE(blankDims[2], brainDims[2]);
    double range[2];
    // A range from 0 to 0 means that each voxel is zero.
    blank->GetImageData()->GetScalarRange(range);
    QCOMPARE(range[0], 0.0);
    QCOMPARE(range[1], 0.0);
    double blankBounds[6], brainBounds[6];
    // The dimensions already match, so equal bounds show that the blank volume also covers the
    // same region in space.
    blank->GetRASBounds(blankBounds);
    this->Volume->GetRASBounds(brainBounds);
    for (int i = 0; i < 6; ++i)
    {
      QVERIFY(std::fabs(blankBounds[i] - brainBounds[i]) < 1e-6);
    }

    // With a source volume, accepting makes no other volume.
    OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    // The segmentation geometry can still be edited here, but the blank volume from the previous
    // step is the source volume now, so the count stays one above the start.
    this->Editor->findChild<QToolButton*>("SpecifyGeometryButton")->click();
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumesBefore + 1);
  }

  // Covers the ways to a true result, with and without a question, and the refusal. In the first
  // two calls no answer is armed, so an unexpected question box would block the test instead of
  // going unnoticed.
  void binaryLabelmapSource()
  {
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    const std::string labelmap = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
    const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();

    // Already a labelmap: true without asking.
    QVERIFY(this->Editor->setSourceRepresentationToBinaryLabelmap());

    // An empty segmentation changes its source without asking.
    segmentation->RemoveAllSegments();
    // With the segments gone there is no data to convert, so only the name of the source has to
    // change.
    segmentation->SetSourceRepresentationName(surface);
    QVERIFY(this->Editor->setSourceRepresentationToBinaryLabelmap());
    QCOMPARE(segmentation->GetSourceRepresentationName(), labelmap);

    // Declined: false, and the closed surface stays the source.
    this->makeClosedSurfaceSource();
    QString text, title;
    // The click on No has to be armed first, because the call below blocks in the message box.
    AnswerMessageBox(QMessageBox::No, &text, &title);
    QTest::ignoreMessage(QtDebugMsg, "bool qKSDLSegmentEditorWidget::setSourceRepresentationToBinaryLabelmap()  "
                                     "failed: user rejected changing of source representation.");
    QVERIFY(!this->Editor->setSourceRepresentationToBinaryLabelmap());
    QCOMPARE(title, QString("Change source representation to binary labelmap?"));
    QVERIFY(text.startsWith("Editing requires binary labelmap source representation, but currently the source "
                            "representation is Closed surface. Changing"));
    QCOMPARE(segmentation->GetSourceRepresentationName(), surface);
    // Refusing must not leave a converted labelmap next to the surface either.
    QVERIFY(!segmentation->ContainsRepresentation(labelmap));

    // Accepted: the sphere becomes a labelmap source with voxels.
    AnswerMessageBox(QMessageBox::Yes);
    QVERIFY(this->Editor->setSourceRepresentationToBinaryLabelmap());
    QCOMPARE(segmentation->GetSourceRepresentationName(), labelmap);
    // The representation is taken from the segment itself, since the source name alone does not
    // show that data was produced.
    vtkOrientedImageData* ball =
      vtkOrientedImageData::SafeDownCast(segmentation->GetSegment("ball")->GetRepresentation(labelmap));
    QVERIFY(ball);
    double range[2];
    ball->GetScalarRange(range);
    // A maximum above zero means that the sphere filled at least one voxel; an empty labelmap
    // would give 0.
    QVERIFY(range[1] > 0.0);
  }

  void binaryLabelmapSourceFailure()
  {
    // A source that no conversion turns into a labelmap.
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    segmentation->RemoveAllSegments();
    // The name is set before the segment is added, so that the segment's only representation is
    // the source. The contour holds no points, and the failure comes from the missing conversion,
    // not from the shape.
    segmentation->SetSourceRepresentationName("Planar contour");
    vtkNew<vtkSegment> segment;
    segment->SetName("drawn");
    vtkNew<vtkPolyData> contour;
    segment->AddRepresentation("Planar contour", contour);
    QVERIFY(segmentation->AddSegment(segment, "drawn"));
    // A null path means that no chain of registered conversion rules leads to a labelmap. If some
    // rule provides one, the failure cannot be produced and the test is skipped.
    if (segmentation->GetConverter()->GetCheapestPath("Planar contour",
          vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()))
    {
      QSKIP("planar contours convert to labelmaps here");
    }
    AnswerMessageBox(QMessageBox::Yes);
    QString text, title;
    // Two windows open during a single call, so both answers are armed beforehand. The first poll
    // clicks Yes and closes the question; this one then meets the failure box and arms the click
    // on Ok for it.
    OnNextModal([&text, &title](QWidget*) {
      // The failure box comes after the question box.
      AnswerMessageBox(QMessageBox::Ok, &text, &title);
    });
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^bool qKSDLSegmentEditorWidget::"
                                                           "setSourceRepresentationToBinaryLabelmap\\(\\) :  \"Failed "
                                                           "to create binary labelmap representation in segmentation "
                                                           "Seg for editing!"));
    QVERIFY(!this->Editor->setSourceRepresentationToBinaryLabelmap());
    QCOMPARE(title, QString("Failed to create binary labelmap for editing"));
    QCOMPARE(text, QString("Failed to create binary labelmap representation in segmentation Seg for editing!\nPlease "
                           "see Segmentations module for details."));
    // The failed attempt must leave the original source name, not a labelmap source without data.
    QCOMPARE(segmentation->GetSourceRepresentationName(), std::string("Planar contour"));
  }

  void segmentationsModule()
  {
    // No Segmentations module: null, with a message.
    QTest::ignoreMessage(QtCriticalMsg, "static qTarnelAbstractModuleWidget* "
                                        "qKSDLSegmentEditorWidget::switchToSegmentationsModule() : Segmentations "
                                        "module not found");
    QVERIFY(!qKSDLSegmentEditorWidget::switchToSegmentationsModule());
    // One call prints two messages, one from switchToSegmentationsModule and one from the slot
    // that called it, so both are announced.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Segmentations module not found"));
    QTest::ignoreMessage(QtCriticalMsg,
      "void qKSDLSegmentEditorWidget::onSwitchToSegmentations() : Segmentations module is not found");
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onSwitchToSegmentations"));

    // A stand-in module under that name.
    qTarnelModuleFactoryManager* factoryManager = qTarnelApplication::application()->moduleManager()->factoryManager();
    // The steps build on each other: the factory offers the class, registering makes its name
    // known, instantiating creates the module object and loading sets it up.
    factoryManager->registerFactory(new StandInModuleFactory);
    factoryManager->registerModules();
    factoryManager->instantiateModules();
    QVERIFY(factoryManager->loadModules(QStringList() << "Segmentations"));
    qTarnelAbstractModule* module =
      qobject_cast<qTarnelAbstractModule*>(qTarnelApplication::application()->moduleManager()->module("Segmentations"));
    QVERIFY(module);
    // Switching goes through the module's action, which the spy counts. It is created before the
    // call so that the one trigger is seen.
    QSignalSpy triggered(module->action(), SIGNAL(triggered(bool)));
    qTarnelAbstractModuleWidget* panel = qKSDLSegmentEditorWidget::switchToSegmentationsModule();
    QVERIFY(panel);
    QCOMPARE(static_cast<qTarnelAbstractModuleRepresentation*>(panel), module->widgetRepresentation());
    QCOMPARE(triggered.count(), 1);

    // Switching opens the segmentation with the selected segment.
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("brain", "brain");
    // A segment other than the first is selected, so "brain" in the recorded context has to come
    // from the selection.
    this->Editor->setCurrentSegmentID("brain");
    this->settle();
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onSwitchToSegmentations"));
    StandInSegmentationsWidget* standIn = static_cast<StandInSegmentationsWidget*>(panel);
    QCOMPARE(standIn->EditedNode, static_cast<vtkKSDLNode*>(this->SegmentationNode));
    QCOMPARE(standIn->Role, QString("SegmentID"));
    QCOMPARE(standIn->Context, QString("brain"));

    // The import/export entry expands that section and scrolls to it.
    QScrollArea scroll;
    scroll.resize(300, 300);
    QWidget* holder = new QWidget;
    QVBoxLayout* holderLayout = new QVBoxLayout(holder);
    panel->setParent(holder);
    holderLayout->addWidget(panel);
    // The scroll area takes ownership of the holder, and through it of the panel inside.
    scroll.setWidget(holder);
    scroll.setWidgetResizable(true);
    scroll.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scroll));
    // The two start values, scrolled to the top and collapsed, show that what is found afterwards
    // was done by the slot.
    QCOMPARE(scroll.verticalScrollBar()->value(), 0);
    QVERIFY(standIn->ImportExport->collapsed());
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onImportExportActionClicked"));
    this->settle();
    QVERIFY(!standIn->ImportExport->collapsed());
    QVERIFY(scroll.verticalScrollBar()->value() > 0);
    // The panel is taken out before the scroll area goes out of scope at the end of the test.
    // Otherwise it would be deleted with the holder although the module still refers to it.
    panel->setParent(nullptr);

    // Without the section: a message, nothing else.
    standIn->ImportExport->setObjectName("Renamed");
    QTest::ignoreMessage(QtCriticalMsg, "void qKSDLSegmentEditorWidget::onImportExportActionClicked() : "
                                        "CollapsibleButton_ImportExportSegment is not found in Segmentations module");
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onImportExportActionClicked"));
    // The name is put back because the panel belongs to the module and is still there for the
    // tests that follow.
    standIn->ImportExport->setObjectName("CollapsibleButton_ImportExportSegment");

    // The menu of the Segmentations button holds the three entries.
    QToolButton* button = this->Editor->findChild<QToolButton*>("SwitchToSegmentationsButton");
    QVERIFY(button && button->menu());
    QStringList entries;
    for (QAction* action : button->menu()->actions())
    {
      entries << action->text();
    }
    // Comparing whole lists checks the order of the entries as well as their texts.
    QCOMPARE(entries, QStringList() << "Import/export nodes..."
                                    << "Export to files..."
                                    << "Export to color table");
  }

  void exportToFiles()
  {
    QString objectName, title;
    // A QPointer turns null when its widget is deleted, which the check after settling needs; a
    // plain pointer would be left dangling.
    QPointer<qKSDLSegmentationFileExportWidget> exporter;
    // Capturing by reference works because the slot returns only after the dialog is closed, while
    // these variables still exist.
    OnNextModal([&](QWidget* modal) {
      objectName = modal->objectName();
      title = modal->windowTitle();
      exporter = modal->findChild<qKSDLSegmentationFileExportWidget*>();
      qobject_cast<QDialog*>(modal)->reject();
    });
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onExportToFilesActionClicked"));
    QCOMPARE(objectName, QString("SegmentationExportToFileWindow"));
    QCOMPARE(title, QString("Export segments to files"));
    QVERIFY(exporter);
    // The exporter can be read only before settle: the dialog is closed at this point, but its
    // deletion is still waiting for the event loop.
    QCOMPARE(exporter->settingsKey(), QString("ExportSegmentsToFiles"));
    QCOMPARE(exporter->segmentationNode(), this->SegmentationNode.GetPointer());
    this->settle();
    QVERIFY(!exporter); // the dialog and its widget go

    // Without a segmentation nothing opens.
    this->Editor->setSegmentationNode(nullptr);
    this->settle();
    bool opened = false;
    OnNextModal([&opened](QWidget* modal) {
      opened = true;
      qobject_cast<QDialog*>(modal)->reject();
    });
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onExportToFilesActionClicked"));
    // At 10 ms per try this leaves time for several polls, so a window that did open would be
    // noticed.
    QTest::qWait(100);
    QVERIFY(!opened);
  }

  void exportToColorTable()
  {
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    segmentation->GetSegment("tumor")->SetColor(1.0, 0.0, 0.0);
    segmentation->AddEmptySegment("brain", "brain");
    segmentation->GetSegment("brain")->SetColor(0.0, 0.5, 1.0);
    // Also the index of the new node: nodes of a class are counted from 0, so with 2 tables
    // before, the added one is number 2.
    const int before = this->Scene->GetNumberOfNodesByClass("vtkKSDLColorTableNode");
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onExportToColorTableActionClicked"));
    QCOMPARE(this->Scene->GetNumberOfNodesByClass("vtkKSDLColorTableNode"), before + 1);
    vtkKSDLColorTableNode* table =
      vtkKSDLColorTableNode::SafeDownCast(this->Scene->GetNthNodeByClass(before, "vtkKSDLColorTableNode"));
    QVERIFY(table);
    QCOMPARE(QString(table->GetName()), QString("Seg_ColorTable"));
    // Two segments give three colours. Index 0 is not a segment, so "tumor" is 1 and "brain" is 2,
    // in the order of the segments.
    QCOMPARE(table->GetNumberOfColors(), 3);
    QCOMPARE(QString(table->GetColorName(1)), QString("tumor"));
    QCOMPARE(QString(table->GetColorName(2)), QString("brain"));
    double color[4];
    QVERIFY(table->GetColor(2, color));
    QCOMPARE(color[0], 0.0);
    // The value 0.5 has to come back as it was set, not rounded to a step of 1/255.
    QCOMPARE(color[1], 0.5);
    QCOMPARE(color[2], 1.0);
  }

  void createSurfaceToggle()
  {
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    this->makeClosedSurfaceSource();
    // Converting first makes the labelmap the source, so a closed surface is then derived data
    // that the toggle may remove.
    AnswerMessageBox(QMessageBox::Yes);
    QVERIFY(this->Editor->setSourceRepresentationToBinaryLabelmap());
    const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
    // Off removes the surfaces made from the labelmaps, on makes them again
    // and shows them in 3D.
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onCreateSurfaceToggled", Q_ARG(bool, false)));
    QVERIFY(!segmentation->ContainsRepresentation(surface));
    // Another representation is set as the preferred one, so that finding the surface there
    // afterwards proves that switching on sets it.
    this->display()->SetPreferredDisplayRepresentationName3D("Binary labelmap");
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onCreateSurfaceToggled", Q_ARG(bool, true)));
    QVERIFY(segmentation->ContainsRepresentation(surface));
    QCOMPARE(this->display()->GetPreferredDisplayRepresentationName3D(), surface);
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onCreateSurfaceToggled", Q_ARG(bool, false)));
    QVERIFY(!segmentation->ContainsRepresentation(surface));

    // A closed-surface source is never removed.
    this->makeClosedSurfaceSource();
    // Here the surface is the only data of the segment, so removing it would lose the shape.
    QVERIFY(QMetaObject::invokeMethod(this->Editor, "onCreateSurfaceToggled", Q_ARG(bool, false)));
    QVERIFY(segmentation->ContainsRepresentation(surface));
  }

  void defaultTerminologyEntry()
  {
    // These are the settings under the temporary home that main prepares, so the values written
    // here do not reach the user's own.
    QSettings* settings = qTarnelApplication::application()->userSettings();
    const QString entry = "Segmentation category and type - General~SCT^85756007^Tissue~SCT^85756007^Tissue~^^~~^^~";
    QCOMPARE(this->Editor->defaultTerminologyEntrySettingsKey(), QString("Segmentations/DefaultTerminologyEntry"));
    // The old value is removed first, so that what is read back was written by the setter.
    settings->remove("Segmentations/DefaultTerminologyEntry");
    this->Editor->setDefaultTerminologyEntry(entry);
    QCOMPARE(settings->value("Segmentations/DefaultTerminologyEntry").toString(), entry);
    QCOMPARE(QString::fromStdString(this->Editor->segmentEditorLogic()->GetDefaultTerminologyEntry()), entry);

    // The stored value is read back into the logic.
    settings->setValue("Segmentations/DefaultTerminologyEntry", QString("Stored~entry \u00e9"));
    // Reading through the editor is the step that copies the stored value into the logic, so it
    // has to come before the logic is checked. The accented letter shows that the text survives
    // the way through UTF-8.
    QCOMPARE(this->Editor->defaultTerminologyEntry(), QString("Stored~entry \u00e9"));
    QCOMPARE(QString::fromUtf8(this->Editor->segmentEditorLogic()->GetDefaultTerminologyEntry().c_str()),
      QString("Stored~entry \u00e9"));

    // An empty key keeps the settings out.
    this->Editor->setDefaultTerminologyEntrySettingsKey(QString());
    // The setting keeps its old value while the logic takes the new one, and with an empty key the
    // getter answers from the logic.
    this->Editor->setDefaultTerminologyEntry("Logic only");
    QCOMPARE(settings->value("Segmentations/DefaultTerminologyEntry").toString(), QString("Stored~entry \u00e9"));
    QCOMPARE(this->Editor->defaultTerminologyEntry(), QString("Logic only"));
    // Another key of its own.
    this->Editor->setDefaultTerminologyEntrySettingsKey("Custom/Entry");
    this->Editor->setDefaultTerminologyEntry("Custom value");
    QCOMPARE(settings->value("Custom/Entry").toString(), QString("Custom value"));
    // The key is gone from the settings, so the getter on the next line can only take the value
    // from the logic.
    settings->remove("Custom/Entry");
    QCOMPARE(this->Editor->defaultTerminologyEntry(), QString("Custom value"));
  }

  void deprecatedNames()
  {
    // Each call announces one warning, so it is repeated for each deprecated call and stands
    // directly before it.
    auto expect = [](const char* text) { QTest::ignoreMessage(QtWarningMsg, text); };
    expect("qKSDLSegmentEditorWidget::setMasterVolumeNode is deprecated, use setSourceVolumeNode method instead.");
    this->Editor->setMasterVolumeNode(this->Other);
    QCOMPARE(this->Editor->sourceVolumeNode(), static_cast<vtkKSDLNode*>(this->Other));
    expect("qKSDLSegmentEditorWidget::setMasterVolumeNodeID is deprecated, use setSourceVolumeNodeID method instead.");
    this->Editor->setMasterVolumeNodeID(this->Volume->GetID());
    QCOMPARE(this->Editor->sourceVolumeNode(), static_cast<vtkKSDLNode*>(this->Volume));
    expect("qKSDLSegmentEditorWidget::masterVolumeNode is deprecated, use sourceVolumeNode() method instead.");
    QCOMPARE(this->Editor->masterVolumeNode(), static_cast<vtkKSDLNode*>(this->Volume));
    expect("qKSDLSegmentEditorWidget::masterVolumeNodeID is deprecated, use sourceVolumeNodeID() method instead.");
    QCOMPARE(this->Editor->masterVolumeNodeID(), QString(this->Volume->GetID()));
    expect("qKSDLSegmentEditorWidget::setMasterVolumeNodeSelectorVisible is deprecated, use "
           "setSourceVolumeNodeSelectorVisible method instead.");
    this->Editor->setMasterVolumeNodeSelectorVisible(false);
    QVERIFY(!this->Editor->sourceVolumeNodeSelectorVisible());
    expect("qKSDLSegmentEditorWidget::masterVolumeNodeSelectorVisible is deprecated, use "
           "sourceVolumeNodeSelectorVisible() method instead.");
    QVERIFY(!this->Editor->masterVolumeNodeSelectorVisible());
    expect("qKSDLSegmentEditorWidget::setAutoShowMasterVolumeNode is deprecated, use setAutoShowSourceVolumeNode "
           "method instead.");
    this->Editor->setAutoShowMasterVolumeNode(false);
    QVERIFY(!this->Editor->autoShowSourceVolumeNode());
    expect("qKSDLSegmentEditorWidget::autoShowMasterVolumeNode is deprecated, use autoShowSourceVolumeNode() method "
           "instead.");
    QVERIFY(!this->Editor->autoShowMasterVolumeNode());
    // The start value is read instead of assumed, so the check is only that the toggle inverts it.
    const bool masked = this->EditorNode->GetSourceVolumeIntensityMask();
    expect("qKSDLSegmentEditorWidget::toggleMasterVolumeIntensityMaskEnabled is deprecated, use "
           "toggleSourceVolumeIntensityMaskEnabled method instead.");
    this->Editor->toggleMasterVolumeIntensityMaskEnabled();
    QCOMPARE(bool(this->EditorNode->GetSourceVolumeIntensityMask()), !masked);
    // The source volume has to be absent from the views first, or the background check would pass
    // without the call doing anything.
    this->setLayers(this->Other, nullptr, nullptr);
    expect("qKSDLSegmentEditorWidget::showMasterVolumeInSliceViewers is deprecated, use "
           "showSourceVolumeInSliceViewers method instead.");
    this->Editor->showMasterVolumeInSliceViewers(true, false);
    QCOMPARE(this->background("Red"), QString(this->Volume->GetID()));
    expect("qKSDLSegmentEditorWidget::masterVolumeNodeSelectorAddAttribute is deprecated, use "
           "sourceVolumeNodeSelectorAddAttribute method instead.");
    this->Editor->masterVolumeNodeSelectorAddAttribute("vtkKSDLScalarVolumeNode", "Kind", "Brain");
    expect("qKSDLSegmentEditorWidget::masterVolumeNodeSelectorRemoveAttribute is deprecated, use "
           "sourceVolumeNodeSelectorRemoveAttribute instead.");
    this->Editor->masterVolumeNodeSelectorRemoveAttribute("vtkKSDLScalarVolumeNode", "Kind");
    // Every call warns again.
    expect("qKSDLSegmentEditorWidget::turnOffLightboxes is deprecated and it not needed.");
    QVERIFY(!this->Editor->turnOffLightboxes());
    expect("qKSDLSegmentEditorWidget::turnOffLightboxes is deprecated and it not needed.");
    // The second identical call must print its warning again; a warning shown only once per run
    // would fail here.
    QVERIFY(!this->Editor->turnOffLightboxes());
    expect("qKSDLSegmentEditorWidget::masterVolumeNode is deprecated, use sourceVolumeNode() method instead.");
    this->Editor->masterVolumeNode();

    // The old signal follows the new one with the same node.
    QStringList emitted;
    // Both handlers write to the same list, so it records the order of the two signals too. They
    // read the node's name without a null check, which works because a real volume is selected
    // below.
    QObject::connect(this->Editor, &qKSDLSegmentEditorWidget::sourceVolumeNodeChanged,
      [&emitted](vtkKSDLVolumeNode* node) { emitted << QString("source ") + node->GetName(); });
    QObject::connect(this->Editor, &qKSDLSegmentEditorWidget::masterVolumeNodeChanged,
      [&emitted](vtkKSDLVolumeNode* node) { emitted << QString("master ") + node->GetName(); });
    // The brain is the current source volume at this point, so choosing the other one is a real
    // change and emits the signals.
    this->Editor->setSourceVolumeNode(this->Other);
    this->settle();
    QCOMPARE(emitted, QStringList() << "source Other"
                                    << "master Other");
  }
};

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first so that it is destroyed last: the folder is removed only after the application
  // has gone.
  QTemporaryDir home;
  // The variables are set before the application exists, since Qt and the application derive their
  // settings and cache folders from them at startup.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName("TarnelSegmentEditorViewOperationsTest");
  QCoreApplication::setApplicationName("TarnelSegmentEditorViewOperationsTest");
  // Has to run before the application object is created, as its name says.
  qKSDLWidget::preInitializeApplication();
  // The arguments are writable arrays in main because QApplication keeps referring to argc and
  // argv for as long as it exists.
  char program[] = "qKSDLSegmentEditorViewOperationsTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // The closing null pointer is not counted. The command line of the test itself goes to qExec and
  // not to the application.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester, and with it the last scene and nodes it holds, while
    // the application still exists.
    qKSDLSegmentEditorViewOperationsTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qKSDLSegmentEditorViewOperationsTest.moc"

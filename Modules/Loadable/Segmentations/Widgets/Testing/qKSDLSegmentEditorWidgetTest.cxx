// The segment editor widget in a running application with a real slice view
// of a layout (Xvfb) on a brain image: its effect buttons and their order,
// the active effect chosen through the segment editor node, the options and
// masking sections, segments added, removed and stepped through, masking and
// overwrite controls writing the node, read-only mode, and paint and erase
// strokes of synthetic interactor events routed to the effects (the painted
// voxels checked against the brush, the consumed events hidden from the
// view's own handling), with undo and redo restoring the exact labelmap.
#include <qKSDLSegmentEditorWidget.h>
#include <qKSDLSegmentsTableView.h>

#include <qTarnelSegmentEditorAbstractEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>
#include <qTarnelSegmentEditorEraseEffect.h>
#include <qTarnelSegmentEditorPaintEffect.h>
#include <qTarnelSegmentEditorScissorsEffect.h>

#include <vtkTarnelSegmentEditorLogic.h>
#include <vtkTarnelSegmentationsModuleLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLWidget.h>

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
#include <vtkSegmentationConverter.h>

#include <ctkRangeWidget.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace
{
// An index into the source volume's voxel grid. Equality here and the hash below let a QSet hold
// voxels, so a painted result and an expected one are compared as sets, whatever order they were
// collected in.
struct Voxel
{
  int I, J, K;
  bool operator==(const Voxel& other) const { return I == other.I && J == other.J && K == other.K; }
};

// QSet finds this overload through the namespace of its argument, so it has to stay in the same
// namespace as Voxel. The casts to uint make negative indices and overflowing products wrap in a
// defined way.
uint qHash(const Voxel& v)
{
  return (uint(v.I) * 73856093u) ^ (uint(v.J) * 19349663u) ^ (uint(v.K) * 83492791u);
}

// With the variable unset the result is "/" plus the name, a path the existence check in
// initTestCase is there to catch before a reader is given it.
QString DataFile(const QString& name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA") + "/" + name;
}

/// Counts the events that reach the view's own observers (priority 0).
struct ViewEventCounter
{
  // The command stores the address of this object as client data, so the counter has to stay where
  // it was built while the command is observing.
  vtkNew<vtkCallbackCommand> Command;
  int Presses = 0;
  // Static because vtkCallbackCommand takes a plain function pointer; the object to count on comes
  // back through clientData. Events other than a left press are ignored.
  static void Count(vtkObject*, unsigned long eid, void* clientData, void*)
  {
    if (eid == vtkCommand::LeftButtonPressEvent)
    {
      ++static_cast<ViewEventCounter*>(clientData)->Presses;
    }
  }
  ViewEventCounter()
  {
    this->Command->SetCallback(&ViewEventCounter::Count);
    this->Command->SetClientData(this);
  }
};
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSegmentEditorWidgetTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Its IJK grid is the common coordinate system of the tests: strokes are given in it and
  // labelmaps are converted back to it.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> Volume;
  vtkSmartPointer<vtkKSDLSegmentationNode> SegmentationNode;
  vtkSmartPointer<vtkKSDLSegmentEditorNode> EditorNode;
  // This widget, the layout manager and the editor are plain pointers: init() creates them for a
  // test and cleanup() deletes them. The scene and its nodes are held by smart pointers instead.
  QWidget* Viewport = nullptr;
  qTarnelLayoutManager* LayoutManager = nullptr;
  qKSDLSegmentEditorWidget* Editor = nullptr;

  // Looked up on each call rather than stored, because the slice widget belongs to the layout that
  // init() sets up anew for each test.
  qKSDLSliceWidget* red() { return this->LayoutManager->sliceWidget("Red"); }
  vtkRenderWindowInteractor* interactor() { return this->red()->sliceView()->interactor(); }

  // Runs the event loop in three rounds, so that an update queued while one round is handled can
  // still run in a later one. The short waits also let timers that are nearly due fire.
  void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(5);
    }
  }

  // Goes from voxel (i, j, 1) to RAS with the volume's matrix and from there to view pixels with
  // the inverse of the slice's XYToRAS. The matrices are read on each call, so the result follows
  // the current slice geometry. The QPoint is just a pair of numbers here: it holds VTK display
  // coordinates, not Qt widget coordinates with y pointing down.
  QPoint viewPositionOf(int i, int j)
  {
    vtkNew<vtkMatrix4x4> ijkToRas;
    this->Volume->GetIJKToRASMatrix(ijkToRas);
    const double ijk[4] = { double(i), double(j), 1.0, 1.0 };
    double ras[4];
    ijkToRas->MultiplyPoint(ijk, ras);
    vtkNew<vtkMatrix4x4> rasToXy;
    vtkMatrix4x4::Invert(this->red()->sliceLogic()->GetSliceNode()->GetXYToRAS(), rasToXy);
    double xy[4];
    rasToXy->MultiplyPoint(ras, xy);
    // init() shifts the slice so that voxel centres fall on whole pixels, so rounding should
    // merely remove floating-point noise and not move the position to a neighbouring voxel.
    return QPoint(int(std::lround(xy[0])), int(std::lround(xy[1])));
  }

  // The position is stored first because observers read it from the interactor and not from the
  // event. InvokeEvent is synchronous: the observers have run when it returns, though work they
  // deferred may still need settle().
  void sendEvent(unsigned long eid, const QPoint& position)
  {
    this->interactor()->SetEventInformation(position.x(), position.y(), 0, 0, 0, 0, nullptr);
    this->interactor()->InvokeEvent(eid);
  }

  // Plays a drag through the given voxels, whose list must not be empty. The path (60,80),
  // (70,80), (70,90) becomes a move and a press at the first point, a move to each of the other
  // two, and a release at (70,90). A single point gives a click without dragging.
  void stroke(const QList<QPoint>& voxels)
  {
    this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(voxels.first().x(), voxels.first().y()));
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(voxels.first().x(), voxels.first().y()));
    for (int n = 1; n < voxels.size(); ++n)
    {
      this->sendEvent(vtkCommand::MouseMoveEvent, this->viewPositionOf(voxels[n].x(), voxels[n].y()));
    }
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(voxels.last().x(), voxels.last().y()));
  }

  /// Voxels of slice 1 within a 5 mm brush (1 mm voxels) along the path,
  /// with points filled in every millimetre.
  static QSet<Voxel> brushVoxels(const QList<QPoint>& voxels)
  {
    QList<QPoint> points{ voxels.first() };
    for (int n = 1; n < voxels.size(); ++n)
    {
      const QPoint from = voxels[n - 1], to = voxels[n];
      // The longer axis sets the number of steps, so neighbouring points differ by at most one
      // voxel on either axis. From (60,80) to (70,80) it is 10, which adds x = 61 to 70; two equal
      // points give 0 and add nothing.
      const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
      for (int s = 1; s <= steps; ++s)
      {
        // Multiplying before dividing keeps the fraction, since QPoint rounds to whole numbers
        // after a division. For a segment of (10,3) with 10 steps, s = 5 gives (50,15) / 10 =
        // (5,2); dividing first would give (1,0) * 5 = (5,0) and lose the slope.
        points << from + (to - from) * s / steps;
      }
    }
    QSet<Voxel> expected;
    // A diameter of 5 is a radius of 2.5, so voxels with a squared distance up to 6.25 belong to
    // the disc. Whole offsets give 5 and then 8 as the nearest sums, so the limit of 5 is the same
    // test: (2,1) is in, (2,2) is out, and a disc has 21 voxels. The set merges the overlap of
    // neighbouring discs.
    for (const QPoint& p : points)
      for (int dj = -2; dj <= 2; ++dj)
        for (int di = -2; di <= 2; ++di)
          if (di * di + dj * dj <= 5)
            expected.insert({ p.x() + di, p.y() + dj, 1 });
    return expected;
  }

  // Collects the segment's voxels as indices of the source volume. A segment that does not exist,
  // has no binary labelmap or has one without scalars gives an empty set, so an unpainted segment
  // compares like one with nothing in it.
  QSet<Voxel> segmentVoxels(const char* id)
  {
    QSet<Voxel> voxels;
    vtkSegment* segment = this->SegmentationNode->GetSegmentation()->GetSegment(id);
    vtkOrientedImageData* labelmap =
      segment ? vtkOrientedImageData::SafeDownCast(segment->GetRepresentation("Binary labelmap")) : nullptr;
    if (!labelmap || !labelmap->GetPointData()->GetScalars())
    {
      return voxels;
    }
    // Voxels count when they hold the segment's own label value, which leaves out other values
    // stored in the same labelmap. A label value that is not positive is replaced by 1.
    const double label = segment->GetLabelValue() > 0 ? segment->GetLabelValue() : 1.0;
    vtkNew<vtkMatrix4x4> ijkToWorld;
    // The labelmap has a grid and extent of its own, which need not start at the volume's first
    // voxel, so its indices cannot be compared with the volume's directly. They go through world
    // coordinates, which are taken to be the same as RAS; a transform on either node would break
    // that.
    labelmap->GetImageToWorldMatrix(ijkToWorld);
    vtkNew<vtkMatrix4x4> rasToIjk;
    this->Volume->GetRASToIJKMatrix(rasToIjk);
    int e[6];
    labelmap->GetExtent(e);
    // VTK extents include both ends, hence the <= in all three loops. An empty extent, with its
    // upper end below the lower, runs no iteration.
    for (int k = e[4]; k <= e[5]; ++k)
      for (int j = e[2]; j <= e[3]; ++j)
        for (int i = e[0]; i <= e[1]; ++i)
          if (labelmap->GetScalarComponentAsDouble(i, j, k, 0) == label)
          {
            const double ijk[4] = { double(i), double(j), double(k), 1.0 };
            double ras[4];
            ijkToWorld->MultiplyPoint(ijk, ras);
            double v[4];
            rasToIjk->MultiplyPoint(ras, v);
            // The two matrix products leave small floating-point errors; truncating instead of
            // rounding could turn 59.9999 into 59 and miss the voxel.
            voxels.insert({ int(std::lround(v[0])), int(std::lround(v[1])), int(std::lround(v[2])) });
          }
    return voxels;
  }

  // Reads the buttons in the order of the layout's items, which is what the order tests are about;
  // findChildren would give the order of the object tree. The items must all be widgets, since a
  // spacer has none to take a name from.
  QStringList shownButtons()
  {
    QStringList names;
    QLayout* grid = this->Editor->findChild<QWidget*>("EffectsGroupBox")->layout();
    for (int i = 0; i < grid->count(); ++i)
    {
      names << grid->itemAt(i)->widget()->objectName();
    }
    return names;
  }

private slots:
  // QTest runs this once before the tests. The effects are registered in a shared factory, so this
  // has to happen before init() creates the first editor. A failure here makes QTest skip the test
  // functions.
  void initTestCase()
  {
    QVERIFY2(QFile::exists(DataFile("BrainProtonDensity3Slices.mha")), "the brain fixture image exists");
    qTarnelSegmentEditorEffectFactory* factory = qTarnelSegmentEditorEffectFactory::instance();
    QVERIFY(factory->registerEffect(new qTarnelSegmentEditorPaintEffect));
    QVERIFY(factory->registerEffect(new qTarnelSegmentEditorEraseEffect));
    QVERIFY(factory->registerEffect(new qTarnelSegmentEditorScissorsEffect));
  }

  // Runs once after the last cleanup(), when the editors that init() created are already deleted.
  void cleanupTestCase() { qTarnelSegmentEditorEffectFactory::cleanup(); }

  // QTest runs this before each test function, so no test sees the scene, undo history or
  // selection of another. The order matters: the image and the layout come first, then the slice
  // geometry that needs a shown view, and the editor last, when the nodes it is given exist.
  void init()
  {
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    // activeEffectFollowsNode finds this node again by its singleton ID and reads the mouse mode
    // from it.
    this->Scene->AddNode(vtkSmartPointer<vtkKSDLInteractionNode>::New());
    this->Volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Brain"));
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
    reader->SetFileName(DataFile("BrainProtonDensity3Slices.mha").toUtf8().constData());
    QVERIFY(reader->ReadData(this->Volume));

    this->Viewport = new QWidget();
    this->Viewport->resize(600, 500);
    this->LayoutManager = new qTarnelLayoutManager(this->Viewport);
    qTarnelApplication::application()->setLayoutManager(this->LayoutManager);
    this->LayoutManager->setKSDLScene(this->Scene);
    // This layout supplies the slice view named "Red" that red() and interactor() look up, so
    // neither can be used before this call.
    this->LayoutManager->setLayout(vtkKSDL::LayoutOneUpRedSliceView);
    this->Viewport->show();
    // The slice geometry below is derived from the view's size in pixels, so the window has to be
    // up and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(this->Viewport));
    this->settle();

    // One pixel per millimetre through the middle slice, view pixels on
    // voxel centres.
    vtkKSDLSliceNode* sliceNode = this->red()->sliceLogic()->GetSliceNode();
    sliceNode->SetOrientation("Axial");
    const int* dims = sliceNode->GetDimensions();
    // A field of view as many millimetres wide as the view has pixels gives one pixel per
    // millimetre: 500 pixels show 500 mm. The third value, the depth, is kept.
    sliceNode->SetFieldOfView(dims[0], dims[1], sliceNode->GetFieldOfView()[2]);
    // Selects the slice with k = 1, the index that viewPositionOf and brushVoxels have built in.
    sliceNode->SetSliceOffset(1.0);
    this->settle();
    vtkNew<vtkMatrix4x4> sliceToRas;
    sliceToRas->DeepCopy(sliceNode->GetSliceToRAS());
    // Removes the fraction from the in-plane translation of XYToRAS. A translation t of -289.75
    // rounds to -290, the difference is 0.25, and taking it off SliceToRAS moves t to -290. At one
    // pixel per millimetre the pixels then lie on whole millimetres. The third row is left alone,
    // as it holds the slice offset.
    for (int row = 0; row < 2; ++row)
    {
      const double t = sliceNode->GetXYToRAS()->GetElement(row, 3);
      sliceToRas->SetElement(row, 3, sliceToRas->GetElement(row, 3) - (t - std::round(t)));
    }
    sliceNode->SetSliceToRAS(sliceToRas);
    sliceNode->UpdateMatrices();
    this->settle();

    this->SegmentationNode =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Seg"));
    // The stepping test changes segment visibility through this display node.
    this->SegmentationNode->CreateDefaultDisplayNodes();
    // The order of these two is relied on below: "tumor" is the segment selected at the start and
    // mask item 6, "brain" is the next row and mask item 7.
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("tumor", "tumor");
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("brain", "brain");
    this->EditorNode =
      vtkKSDLSegmentEditorNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentEditorNode", "Editor"));

    this->Editor = new qKSDLSegmentEditorWidget;
    this->Editor->setKSDLScene(this->Scene);
    // The parameter node is set before the segmentation and the volume, because the editor keeps
    // those choices in that node.
    this->Editor->setKSDLSegmentEditorNode(this->EditorNode);
    this->Editor->setSegmentationNode(this->SegmentationNode);
    this->Editor->setSourceVolumeNode(this->Volume);
    this->Editor->show();
    this->settle();
  }

  // QTest runs this after each test function, also after one that failed, which is why tests leave
  // the teardown to it. Objects go in the reverse order of their creation: the editor before the
  // views it works with, the layout manager before its viewport. The scene stays until the next
  // init() replaces it.
  void cleanup()
  {
    delete this->Editor;
    this->Editor = nullptr;
    // The application was given this pointer in init(), so it is cleared before the object behind
    // it is deleted.
    qTarnelApplication::application()->setLayoutManager(nullptr);
    delete this->LayoutManager;
    this->LayoutManager = nullptr;
    delete this->Viewport;
    this->Viewport = nullptr;
  }

  //---------------------------------------------------------------------------
  void effectButtons()
  {
    QCOMPARE(this->Editor->availableEffectNames(), QStringList() << "Paint"
                                                                 << "Erase"
                                                                 << "Scissors");
    // "None" first, then the registered effects of the default order.
    QCOMPARE(this->shownButtons(), QStringList() << "NULL"
                                                 << "Paint"
                                                 << "Erase"
                                                 << "Scissors");
    // The count includes the "None" entry: three effects make 4, and the valid indices are 0 to 3.
    // Index 0 stands for "None" and index 4 is out of range, and both give a null effect. Names
    // are matched with case, so "paint" finds nothing.
    QCOMPARE(this->Editor->effectCount(), 4);
    QVERIFY(!this->Editor->effectByIndex(0));
    QCOMPARE(this->Editor->effectByIndex(2)->name(), QString("Erase"));
    QVERIFY(!this->Editor->effectByIndex(4));
    QVERIFY(!this->Editor->effectByName(""));
    QVERIFY(!this->Editor->effectByName("paint"));

    // An order naming unregistered effects leaves no gap; effects it does
    // not name follow unless hidden.
    this->Editor->setEffectNameOrder(QStringList() << "Scissors"
                                                   << "Threshold"
                                                   << "Paint");
    QCOMPARE(this->shownButtons(), QStringList() << "NULL"
                                                 << "Scissors"
                                                 << "Paint"
                                                 << "Erase");
    this->Editor->setUnorderedEffectsVisible(false);
    QCOMPARE(this->shownButtons(), QStringList() << "NULL"
                                                 << "Scissors"
                                                 << "Paint");
    // Hiding Erase leaves "None", Scissors and Paint, hence 3 shown entries. The available names
    // are still the three registered effects, because hiding a button does not unregister its
    // effect.
    QCOMPARE(this->Editor->effectCount(), 3);
    QCOMPARE(this->Editor->availableEffectNames().size(), 3);

    // Two columns by default; none or fewer never wrap.
    QGridLayout* grid = qobject_cast<QGridLayout*>(this->Editor->findChild<QWidget*>("EffectsGroupBox")->layout());
    // Item 2 is the Paint button, after "None" and Scissors. With two columns it sits at row 2 / 2
    // = 1, column 2 % 2 = 0; without wrapping it is at row 0, column 2. The same grid pointer is
    // used after the change, so the editor has to refill its layout and not replace it.
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(2, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 1);
    QCOMPARE(column, 0);
    this->Editor->setEffectColumnCount(0);
    grid->getItemPosition(2, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 0);
    QCOMPARE(column, 2);
  }

  // The effect name in the parameter node is what decides: a call on the editor writes it there,
  // and the buttons, the options and the active effect follow the node. Both directions are
  // tested, without letting the event loop run in between, so the editor has to update before the
  // setter returns.
  void activeEffectFollowsNode()
  {
    QGroupBox* options = this->Editor->findChild<QGroupBox*>("OptionsGroupBox");
    QWidget* masking = this->Editor->findChild<QWidget*>("MaskingGroupBox");
    QVERIFY(!this->Editor->activeEffect());
    QVERIFY(!options->isVisible());

    this->Editor->setActiveEffectByName("Paint");
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString("Paint"));
    QVERIFY(this->Editor->activeEffect() == this->Editor->effectByName("Paint"));
    QVERIFY(options->isVisible());
    QCOMPARE(options->title(), this->Editor->activeEffect()->title());
    QVERIFY(masking->isVisible());
    QVERIFY(this->Editor->findChild<QToolButton*>("Paint")->isChecked());
    QVERIFY(!this->Editor->findChild<QToolButton*>("NULL")->isChecked());
    // Editing puts the mouse into view mode.
    vtkKSDLInteractionNode* interaction =
      vtkKSDLInteractionNode::SafeDownCast(this->Scene->GetNodeByID("vtkKSDLInteractionNodeSingleton"));
    QVERIFY(interaction);
    QCOMPARE(interaction->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));

    // Writing the name into the node is the same as a request.
    this->EditorNode->SetActiveEffectName("Erase");
    QCOMPARE(this->Editor->activeEffect()->name(), QString("Erase"));
    QVERIFY(this->Editor->findChild<QToolButton*>("Erase")->isChecked());
    this->Editor->setActiveEffect(nullptr);
    QVERIFY(!this->Editor->activeEffect());
    QVERIFY(!options->isVisible());
    QVERIFY(!masking->isVisible());
    QVERIFY(this->Editor->findChild<QToolButton*>("NULL")->isChecked());

    // The masking section can be kept hidden.
    this->Editor->setMaskingSectionVisible(false);
    this->Editor->setActiveEffectByName("Paint");
    QVERIFY(!masking->isVisible());

    // Another segmentation turns the effect off; the same one keeps it.
    this->Editor->setSegmentationNode(this->SegmentationNode);
    QVERIFY(this->Editor->activeEffect());
    vtkKSDLNode* other = this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Other");
    this->Editor->setSegmentationNode(other);
    QVERIFY(!this->Editor->activeEffect());
    // The name must be gone from the node as well, or the next refresh could turn the effect on
    // again. QString() compares equal to a null and to an empty name.
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());

    // Read-only turns the effect off and keeps it off.
    this->Editor->setSegmentationNode(this->SegmentationNode);
    // An effect has to be active before the switch to read-only, or the check after it would hold
    // without the switch having done anything.
    this->Editor->setActiveEffectByName("Paint");
    this->Editor->setReadOnly(true);
    QVERIFY(!this->Editor->activeEffect());
    QVERIFY(!this->Editor->findChild<QPushButton*>("RemoveSegmentButton")->isEnabled());
    this->Editor->setReadOnly(false);
  }

  // The rows are "tumor", "brain" and then the added segment; the steps below are counted in that
  // order.
  void segmentsAddedRemovedAndStepped()
  {
    qKSDLSegmentsTableView* table = this->Editor->findChild<qKSDLSegmentsTableView*>("SegmentsTableView");
    QVERIFY(table);
    // The first segment is selected when the segmentation is chosen.
    QCOMPARE(this->Editor->currentSegmentID(), QString("tumor"));
    QCOMPARE(table->selectedSegmentIDs(), QStringList() << "tumor");

    // The signal is matched by its text at run time, so the signature has to be spelled exactly as
    // the widget declares it.
    QSignalSpy changed(this->Editor, SIGNAL(currentSegmentIDChanged(QString)));
    this->Editor->findChild<QPushButton*>("AddSegmentButton")->click();
    this->settle();
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    QCOMPARE(segmentation->GetNumberOfSegments(), 3);
    const QString added = this->Editor->currentSegmentID();
    QVERIFY(!added.isEmpty());
    // The new ID is chosen by the code under test, so the test demands just that it is set and
    // differs from the two existing ones.
    QVERIFY(added != "tumor" && added != "brain");
    QCOMPARE(table->selectedSegmentIDs(), QStringList() << added);
    QVERIFY(this->Editor->segmentEditorLogic()->CanUndo());

    // Stepping wraps forward from the last row and skips hidden segments.
    this->Editor->selectNextSegment();
    QCOMPARE(this->Editor->currentSegmentID(), QString("tumor"));
    vtkKSDLSegmentationDisplayNode* display =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
    display->SetSegmentVisibility("brain", false);
    // From row 0 the hidden row 1 is passed over and row 2, the added segment, is reached; the
    // step back passes it over the other way and ends on row 0.
    this->Editor->selectNextSegment();
    QCOMPARE(this->Editor->currentSegmentID(), added);
    this->Editor->selectPreviousSegment();
    QCOMPARE(this->Editor->currentSegmentID(), QString("tumor"));
    // Shown again so that "brain" is an ordinary next row for the removal below.
    display->SetSegmentVisibility("brain", true);

    // Removing selects the next segment.
    this->Editor->setCurrentSegmentID("tumor");
    this->Editor->findChild<QPushButton*>("RemoveSegmentButton")->click();
    this->settle();
    QVERIFY(!segmentation->GetSegment("tumor"));
    QCOMPARE(this->Editor->currentSegmentID(), QString("brain"));
    QVERIFY(changed.count() > 0);

    // A selected ID the segmentation lacks clears the selection.
    this->EditorNode->SetSelectedSegmentID("missing");
    QVERIFY(table->selectedSegmentIDs().isEmpty());
    QVERIFY(!this->Editor->findChild<QPushButton*>("RemoveSegmentButton")->isEnabled());
  }

  void maskItemsOfManySegments()
  {
    // Many segments, some renamed, one removed from the middle, the masking
    // segment among the last: every segment's item holds its ID and its
    // current name, in the segments' order, and a refresh keeps the masking
    // segment chosen.
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    for (int i = 0; i < 40; ++i)
    {
      // IDs and names differ on purpose ("s3" and "segment 3"), so an item that mixes up the two
      // is noticed.
      const std::string id = "s" + std::to_string(i);
      segmentation->AddEmptySegment(id, "segment " + std::to_string(i));
    }
    this->settle();
    segmentation->GetSegment("s3")->SetName("renamed three");
    segmentation->GetSegment("s39")->SetName("renamed last");
    segmentation->GetSegment("tumor")->SetName("lesion");
    segmentation->RemoveSegment("s20");
    // The ID is set before the mode, so that the single-segment mode finds its segment already
    // named.
    this->EditorNode->SetMaskSegmentID("s37");
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment);
    this->settle();
    this->Editor->updateWidgetFromKSDL();
    QComboBox* maskMode = this->Editor->findChild<QComboBox*>("MaskModeComboBox");
    std::vector<std::string> ids;
    segmentation->GetSegmentIDs(ids);
    // The 2 segments from init() plus 40 added minus 1 removed give 41. With the 6 items before
    // them the list has 47 entries, and the last one is at index 46.
    QCOMPARE(int(ids.size()), 41);
    // Five modes and a separator before the segments.
    QCOMPARE(maskMode->count(), 6 + int(ids.size()));
    for (int i = 0; i < int(ids.size()); ++i)
    {
      QCOMPARE(maskMode->itemData(6 + i).toString(), QString::fromStdString(ids[i]));
      QCOMPARE(maskMode->itemText(6 + i),
        "Inside " + QString::fromStdString(segmentation->GetSegment(ids[i])->GetName()));
    }
    QCOMPARE(maskMode->itemText(6), QString("Inside lesion"));
    QCOMPARE(maskMode->currentData().toString(), QString("s37"));
    // findText looks for the whole text by default, so the removed "segment 20" is not mistaken
    // for "segment 2", and -1 means that no item is left for it.
    QCOMPARE(maskMode->findText("Inside renamed last"), maskMode->count() - 1);
    QCOMPARE(maskMode->findText("Inside segment 20"), -1);
  }

  void maskingControlsWriteNode()
  {
    QComboBox* maskMode = this->Editor->findChild<QComboBox*>("MaskModeComboBox");
    QComboBox* overwrite = this->Editor->findChild<QComboBox*>("OverwriteModeComboBox");
    QVERIFY(maskMode && overwrite);
    // Five modes, a separator, then one item per segment.
    QCOMPARE(maskMode->count(), 8);
    QCOMPARE(maskMode->itemText(6), QString("Inside tumor"));
    // A renamed segment keeps its place and its "Inside" wording.
    this->SegmentationNode->GetSegmentation()->GetSegment("tumor")->SetName("lesion");
    this->settle();
    QCOMPARE(maskMode->count(), 8);
    QCOMPARE(maskMode->itemText(6), QString("Inside lesion"));
    // Setting the index from code emits the same change signal as a choice by the user, so this
    // goes through the widget's own handling and not around it.
    maskMode->setCurrentIndex(2);
    QCOMPARE(this->EditorNode->GetMaskMode(), int(vtkKSDLSegmentEditorNode::PaintAllowedInsideVisibleSegments));
    // Item 7 is the second segment. A segment item has to write two values, the mode and the ID of
    // the segment.
    maskMode->setCurrentIndex(7);
    QCOMPARE(this->EditorNode->GetMaskMode(), int(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment));
    QCOMPARE(QString(this->EditorNode->GetMaskSegmentID()), QString("brain"));
    // The masking segment removed: editable everywhere again.
    this->SegmentationNode->GetSegmentation()->RemoveSegment("brain");
    this->settle();
    QCOMPARE(maskMode->currentIndex(), 0);
    QCOMPARE(this->EditorNode->GetMaskMode(), int(vtkKSDLSegmentEditorNode::PaintAllowedEverywhere));

    // First the control writes the node, then the node moves the control, so a link that works in
    // just one direction fails here.
    overwrite->setCurrentIndex(2);
    QCOMPARE(this->EditorNode->GetOverwriteMode(), int(vtkKSDLSegmentEditorNode::OverwriteNone));
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteVisibleSegments);
    QCOMPARE(overwrite->currentIndex(), 1);

    // The intensity mask starts on the middle half of the image's range.
    double range[2];
    this->Volume->GetImageData()->GetScalarRange(range);
    this->Editor->findChild<QCheckBox*>("SourceVolumeIntensityMaskCheckBox")->setChecked(true);
    QVERIFY(this->EditorNode->GetSourceVolumeIntensityMask());
    double mask[2];
    this->EditorNode->GetSourceVolumeIntensityMaskRange(mask);
    // An image with values from 0 to 200 would start with a mask from 50 to 150. The expected
    // values are computed from the image's real range, so the test does not depend on the pixel
    // values of the fixture.
    QCOMPARE(mask[0], range[0] + 0.25 * (range[1] - range[0]));
    QCOMPARE(mask[1], range[0] + 0.75 * (range[1] - range[0]));
    this->Editor->toggleSourceVolumeIntensityMaskEnabled();
    QVERIFY(!this->EditorNode->GetSourceVolumeIntensityMask());
  }

  void paintStrokeUndoRedoAndErase()
  {
    this->EditorNode->SetSelectedSegmentID("tumor");
    this->Editor->setActiveEffectByName("Paint");
    qTarnelSegmentEditorAbstractEffect* paint = this->Editor->activeEffect();
    QVERIFY(paint);
    // An absolute diameter in millimetres keeps the brush independent of the view's size, and a
    // flat brush stays in slice 1; brushVoxels assumes both. These are common parameters, and the
    // Erase stroke below uses them without setting them again.
    paint->setCommonParameter("BrushDiameterIsRelative", 0);
    paint->setCommonParameter("BrushAbsoluteDiameter", 5.0);
    paint->setCommonParameter("BrushSphere", 0);

    // The view's own observers do not see the presses the effect takes.
    ViewEventCounter counter;
    // Priority 0 stands for the view's own handling. An observer with a higher priority runs
    // earlier and can abort the event, and then this one is not called.
    const unsigned long tag = this->interactor()->AddObserver(vtkCommand::LeftButtonPressEvent, counter.Command, 0.0);
    // The corners are 10 voxels apart, twice the brush diameter, and no events are sent between
    // them. An effect that painted just at the event positions would leave gaps that the
    // comparison shows.
    const QList<QPoint> path = { QPoint(60, 80), QPoint(70, 80), QPoint(70, 90) };
    this->stroke(path);
    this->settle();
    QCOMPARE(counter.Presses, 0);
    const QSet<Voxel> painted = this->segmentVoxels("tumor");
    // Comparing whole sets finds voxels painted by mistake as well as those left out.
    QCOMPARE(painted, brushVoxels(path));
    // The segmentation took the source volume's grid and names that volume.
    QCOMPARE(this->SegmentationNode->GetNodeReference("referenceImageGeometryRef"),
      static_cast<vtkKSDLNode*>(this->Volume));

    // Undo restores the empty segment, redo the exact stroke.
    QVERIFY(this->Editor->segmentEditorLogic()->CanUndo());
    QVERIFY(this->Editor->findChild<QToolButton*>("UndoButton")->isEnabled());
    // A single undo has to take back the whole stroke with all its moves, so a stroke counts as
    // one step in the history.
    this->Editor->undo();
    QVERIFY(this->segmentVoxels("tumor").isEmpty());
    QVERIFY(this->Editor->findChild<QToolButton*>("RedoButton")->isEnabled());
    this->Editor->redo();
    QCOMPARE(this->segmentVoxels("tumor"), painted);

    // Erase along the first part of the stroke.
    this->Editor->setActiveEffectByName("Erase");
    qTarnelSegmentEditorAbstractEffect* erase = this->Editor->activeEffect();
    QCOMPARE(erase->name(), QString("Erase"));
    const QList<QPoint> erased = { QPoint(60, 80), QPoint(64, 80) };
    this->stroke(erased);
    this->settle();
    // The erased centres run from x = 60 to 64, so in row 80 the brush clears 58 to 66. The stroke
    // covered 58 to 72 there, which leaves 67 to 72.
    QSet<Voxel> expected = painted;
    expected.subtract(brushVoxels(erased));
    QCOMPARE(this->segmentVoxels("tumor"), expected);

    // Without an effect the events go to the view again.
    this->Editor->setActiveEffect(nullptr);
    this->sendEvent(vtkCommand::LeftButtonPressEvent, this->viewPositionOf(100, 100));
    this->sendEvent(vtkCommand::LeftButtonReleaseEvent, this->viewPositionOf(100, 100));
    // The counter has run since before the first stroke, so a total of 1 also shows that the press
    // of the Erase stroke was hidden from the view.
    QCOMPARE(counter.Presses, 1);
    QCOMPARE(this->segmentVoxels("tumor"), expected);
    this->interactor()->RemoveObserver(tag);
  }

  void keyboardShortcuts()
  {
    this->Editor->installKeyboardShortcuts(this->Editor);
    QWidget* host = this->Editor;
    host->activateWindow();
    host->setFocus();
    // Qt delivers shortcuts to the active window, so the key clicks would have no effect if they
    // were sent before the window manager had activated it.
    QVERIFY(QTest::qWaitForWindowActive(host));
    // Digit 1 is the first effect after "None", pressing it again is "None".
    QTest::keyClick(host, Qt::Key_1);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString("Paint"));
    QTest::keyClick(host, Qt::Key_2);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString("Erase"));
    // Space returns to the effect before.
    QTest::keyClick(host, Qt::Key_Space);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString("Paint"));
    QTest::keyClick(host, Qt::Key_1);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());
    QTest::keyClick(host, Qt::Key_3);
    QTest::keyClick(host, Qt::Key_Escape);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());
    // A digit beyond the shown buttons is "None"; W steps to the next segment.
    QTest::keyClick(host, Qt::Key_9);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());
    this->EditorNode->SetSelectedSegmentID("tumor");
    QTest::keyClick(host, Qt::Key_W);
    QCOMPARE(this->Editor->currentSegmentID(), QString("brain"));
    // The effect name is empty at this point, so a shortcut still installed would show at once by
    // setting "Paint".
    this->Editor->uninstallKeyboardShortcuts();
    QTest::keyClick(host, Qt::Key_1);
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());
  }

  void sceneBatchKeepsLoadedNodes()
  {
    vtkKSDLSegmentationNode* loaded =
      vtkKSDLSegmentationNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Loaded"));
    vtkKSDLScalarVolumeNode* loadedVolume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "LoadedVolume"));
    loadedVolume->SetAndObserveImageData(this->Volume->GetImageData());
    // Gives the loaded segmentation its own reference volume, so the two form a matching pair that
    // differs from the one the editor is showing.
    loaded->SetNodeReferenceID("referenceImageGeometryRef", loadedVolume->GetID());
    qKSDLNodeComboBox* segmentations = this->Editor->findChild<qKSDLNodeComboBox*>("SegmentationNodeComboBox");
    qKSDLNodeComboBox* volumes = this->Editor->findChild<qKSDLNodeComboBox*>("SourceVolumeNodeComboBox");

    // A scene that is loaded writes the parameter node while the scene
    // batch-processes: what it holds is what the editor shows afterwards.
    this->Scene->StartState(vtkKSDLScene::BatchProcessState);
    this->EditorNode->SetAndObserveSegmentationNode(loaded);
    this->EditorNode->SetAndObserveSourceVolumeNode(loadedVolume);
    this->EditorNode->SetActiveEffectName("Paint");
    this->Scene->EndState(vtkKSDLScene::BatchProcessState);
    this->settle();
    QCOMPARE(this->EditorNode->GetSegmentationNode(), loaded);
    QCOMPARE(this->EditorNode->GetSourceVolumeNode(), static_cast<vtkKSDLVolumeNode*>(loadedVolume));
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString("Paint"));
    QCOMPARE(this->Editor->segmentationNode(), static_cast<vtkKSDLNode*>(loaded));
    QCOMPARE(segmentations->currentNode(), static_cast<vtkKSDLNode*>(loaded));
    QCOMPARE(volumes->currentNode(), static_cast<vtkKSDLNode*>(loadedVolume));
    QVERIFY(this->Editor->activeEffect() == this->Editor->effectByName("Paint"));

    // A choice made in the selectors during a batch is applied at its end,
    // and another segmentation turns the effect off.
    this->SegmentationNode->SetNodeReferenceID("referenceImageGeometryRef", this->Volume->GetID());
    this->Scene->StartState(vtkKSDLScene::BatchProcessState);
    // Here the change comes from the selectors, the opposite direction. The node still names the
    // loaded segmentation during the batch, and the choice reaches it after EndState.
    segmentations->setCurrentNode(this->SegmentationNode);
    volumes->setCurrentNode(this->Volume);
    QCOMPARE(this->EditorNode->GetSegmentationNode(), loaded);
    this->Scene->EndState(vtkKSDLScene::BatchProcessState);
    this->settle();
    QCOMPARE(this->EditorNode->GetSegmentationNode(), this->SegmentationNode.GetPointer());
    QCOMPARE(this->EditorNode->GetSourceVolumeNode(), static_cast<vtkKSDLVolumeNode*>(this->Volume));
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());
    QVERIFY(!this->Editor->activeEffect());
  }

  void refusedConversionIsNotAskedAgain()
  {
    // Every question box is answered No, and counted.
    QStringList asked;
    // Declared after the list its handler refers to, so it is destroyed first and no timeout can
    // reach a list that is gone.
    QTimer answerer;
    // The question is a modal box that blocks the code asking it, so the test cannot answer it
    // from the next statement. Timers still fire in the box's own event loop. Without a modal
    // widget the cast gives null and the tick does nothing; the click closes the box, so a later
    // tick does not count it twice.
    QObject::connect(&answerer, &QTimer::timeout, [&asked]() {
      QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->isVisible())
      {
        asked << box->windowTitle();
        box->button(QMessageBox::No)->click();
      }
    });
    answerer.start(10);
    // A segmentation whose source is a closed surface: editing needs the
    // user's consent to convert it.
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
    // The source representation is changed while the segmentation is empty, so no segment with
    // another representation is left to convert.
    segmentation->RemoveAllSegments();
    segmentation->SetSourceRepresentationName(surface);
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(20.0);
    sphere->Update();
    vtkNew<vtkSegment> ball;
    ball->SetName("ball");
    ball->AddRepresentation(surface, sphere->GetOutput());
    QVERIFY(segmentation->AddSegment(ball, "ball"));
    this->EditorNode->SetSelectedSegmentID("ball");
    this->settle();

    this->EditorNode->SetActiveEffectName("Paint");
    this->settle();
    // The list must hold exactly this one title, so a second question or a different one fails as
    // well.
    QCOMPARE(asked, QStringList() << "Change source representation to binary labelmap?");
    QVERIFY(!this->Editor->activeEffect());
    // The node no longer names the effect, so the refreshes that follow (a
    // segment selected, the node modified) do not ask again.
    QCOMPARE(QString(this->EditorNode->GetActiveEffectName()), QString());
    // Clearing the ID first makes the next call a real change; setting the ID it already has might
    // not notify anyone, and the refresh under test would not happen.
    this->EditorNode->SetSelectedSegmentID(nullptr);
    this->EditorNode->SetSelectedSegmentID("ball");
    this->EditorNode->Modified();
    this->settle();
    QCOMPARE(asked.size(), 1);
    QVERIFY(segmentation->GetSourceRepresentationName() == surface);
    // Choosing the effect again asks again.
    this->EditorNode->SetActiveEffectName("Paint");
    this->settle();
    QCOMPARE(asked.size(), 2);
    answerer.stop();
  }

  void withoutParameterNode()
  {
    qKSDLSegmentEditorWidget lone;
    lone.setKSDLScene(this->Scene);
    // Has to be announced before the call that logs it. QTest then fails the test if the message
    // does not come, so this checks for the error and not just hides it.
    QTest::ignoreMessage(QtCriticalMsg,
      QRegularExpression("setActiveEffect.*Invalid segment editor parameter set node"));
    lone.setActiveEffectByName("Paint");
    QVERIFY(!lone.activeEffect());
    // Requesting none is silent.
    lone.setActiveEffect(nullptr);
    QVERIFY(!lone.findChild<QWidget*>("SegmentationNodeComboBox")->isEnabled());
  }
};

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first and so destroyed last: the directory is removed after the application is gone.
  // The environment is redirected before the application is built, so that settings and caches go
  // to the temporary directory and not to the user's own.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName("TarnelSegmentEditorWidgetTest");
  QCoreApplication::setApplicationName("TarnelSegmentEditorWidgetTest");
  qKSDLWidget::preInitializeApplication();
  // The application gets arguments of its own, while the real command line goes to QTest::qExec,
  // so test options and application options do not mix. The arrays are writable because argv is
  // not const. The count of 3 leaves out the closing null, and it must outlive the application,
  // which keeps a reference to it.
  char program[] = "qKSDLSegmentEditorWidgetTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner scope destroys the tester, and with it the last scene and nodes it holds, while
    // the application still exists.
    qKSDLSegmentEditorWidgetTester tester;
    // qExec returns 0 when all tests pass and a nonzero value when some fail, which becomes the
    // exit code of the program.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qKSDLSegmentEditorWidgetTest.moc"

/*
 * Exercises segment editor effects, the logic behind their edits, the effect factory and the
 * editor node with Qt Test, on small grids whose voxel counts can be worked out by hand. Before
 * each test method and each data row, init() builds a new scene with empty segments A and B, A
 * being selected, so no test sees voxels left by another. In a typical edit box() fills the
 * effect's modifier labelmap, modifySelectedSegmentByLabelmap() applies it to the selected
 * segment, and CountVoxels() reads the result back from that segment's binary labelmap. TestHost
 * stands in for the editor and owns the logic whose images the effect works on. Tests that edit
 * must therefore wire the effect to a host and give the editor node to both the effect and the
 * logic first.
 */
#include <qTarnelSegmentEditorAbstractLabelEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkTarnelSegmentEditorLogic.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <qKSDLWidget.h>

#include <vtkCallbackCommand.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkSmartPointer.h>
#include <vtkStringOutputWindow.h>

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
/// The least concrete effect: a label effect that can be cloned.
class TestEffect : public qTarnelSegmentEditorAbstractLabelEffect
{
public:
  explicit TestEffect(const QString& name = "Test", bool cloneable = true)
    : Cloneable(cloneable)
  {
    // The name is written straight to the member because setName() refuses to change it;
    // testNameTitleAndFlags checks that refusal.
    this->m_Name = name;
  }
  qTarnelSegmentEditorAbstractEffect* clone() override
  {
    // The copy is made from the name alone, so its own Cloneable is the default true. A null
    // result stands for a failed clone, which testFactory needs for its "Broken" effect. The
    // caller owns the copy.
    return this->Cloneable ? new TestEffect(this->m_Name) : nullptr;
  }
  // False makes clone() return null, so the factory's handling of a failed copy can be tested.
  bool Cloneable;
};

/// Host side of the three effect signals, as a segment editor wires them.
class TestHost : public QObject
{
  Q_OBJECT
public:
  // Owns the images passed on in wire(). The tests declare the host before the effect, and locals
  // are destroyed in reverse order, so the effect goes first while the logic still exists.
  vtkNew<vtkTarnelSegmentEditorLogic> Logic;
  // Names in the order they arrived. An empty name counts as an entry too, which testHostSignals
  // relies on.
  QStringList SelectedEffects;
  int UndoStates = 0;

  // Call this before the first edit. It connects the three callbacks and hands over the logic and
  // its five images; it does not set the parameter set node or the logic's editor node, so each
  // test does that itself.
  void wire(qTarnelSegmentEditorAbstractEffect* effect)
  {
    // The slots are given as text and matched at run time. Renaming a slot below or changing its
    // parameter types still compiles but breaks the connection.
    effect->setCallbackSlots(this, SLOT(setActiveEffectByName(QString)), SLOT(updateVolume(void*, bool&)),
      SLOT(saveStateForUndo()));
    effect->setSegmentEditorLogic(this->Logic);
    // The order matters: source volume, modifier, mask, selected segment, reference geometry. All
    // five come from the same logic object, so the effect and the logic work on the same images.
    effect->setVolumes(this->Logic->GetAlignedSourceVolume(), this->Logic->GetModifierLabelmap(),
      this->Logic->GetMaskLabelmap(), this->Logic->GetSelectedSegmentLabelmap(),
      this->Logic->GetReferenceGeometryImage());
  }

public slots:
  void setActiveEffectByName(QString name) { this->SelectedEffects << name; }
  // The result goes back to the emitter through the reference, so it is there only because the
  // slot runs directly, before the emit returns.
  void updateVolume(void* volume, bool& success) { success = this->Logic->UpdateVolume(volume); }
  void saveStateForUndo() { ++this->UndoStates; }
};

int CountVoxels(vtkImageData* image, double value)
{
  // A segment that was never painted may have no image or no scalars yet. That counts as zero
  // voxels, so tests can compare with 0 without checking for null first.
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return 0;
  }
  int count = 0;
  int e[6];
  image->GetExtent(e);
  for (int k = e[4]; k <= e[5]; ++k)
    for (int j = e[2]; j <= e[3]; ++j)
      for (int i = e[0]; i <= e[1]; ++i)
        count += image->GetScalarComponentAsDouble(i, j, k, 0) == value ? 1 : 0;
  return count;
}

// The signature is the one vtkCallbackCommand requires. The client data must point to an int that
// outlives the observer.
void CountEvent(vtkObject*, unsigned long, void* clientData, void*)
{
  ++*static_cast<int*>(clientData);
}
} // namespace

// The smart pointers and the event counter below are replaced or reset by makeScene() before each
// test, while SettingsDir lives as long as the tester. Helpers may be added anywhere in the class,
// but a private slot without parameters is run as a test.
class qTarnelSegmentationsEditorEffectsTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSegmentEditorNode> EditorNode;
  vtkSmartPointer<vtkKSDLSegmentationNode> SegmentationNode;
  // Number of EffectParameterModified events of the current editor node. Its address is the
  // observer's client data, so the tester object must outlive the observer.
  int ParameterEvents = 0;
  // Holds the settings written by the tests. The directory is deleted along with the tester.
  QTemporaryDir SettingsDir;

  /// A 10x10x10 segmentation with two empty segments "A" and "B".
  void makeScene()
  {
    this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
    this->EditorNode = vtkSmartPointer<vtkKSDLSegmentEditorNode>::New();
    this->Scene->AddNode(this->EditorNode);
    this->SegmentationNode = vtkSmartPointer<vtkKSDLSegmentationNode>::New();
    this->Scene->AddNode(this->SegmentationNode);
    this->SegmentationNode->CreateDefaultDisplayNodes();
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    segmentation->AddEmptySegment("A", "A");
    segmentation->AddEmptySegment("B", "B");
    // The segmentation is set before the selected segment, because the ID "A" has a meaning only
    // within that segmentation.
    this->EditorNode->SetAndObserveSegmentationNode(this->SegmentationNode);
    this->EditorNode->SetSelectedSegmentID("A");
    vtkNew<vtkOrientedImageData> geometry;
    geometry->SetExtent(0, 9, 0, 9, 0, 9);
    geometry->SetSpacing(1.0, 1.0, 1.0);
    // Both segments are empty, so no labelmap gives a grid. This text supplies it: extent 0..9
    // with unit spacing, from which testHostSignals expects a modifier of 1000 voxels.
    segmentation->GetConverter()->SetConversionParameter("Reference image geometry",
      vtkSegmentationConverter::SerializeImageGeometry(geometry));
    // The counter is reset and the observer added last, so events raised while the scene is built
    // are not counted and each test starts from zero.
    this->ParameterEvents = 0;
    vtkNew<vtkCallbackCommand> command;
    command->SetCallback(CountEvent);
    command->SetClientData(&this->ParameterEvents);
    this->EditorNode->AddObserver(vtkKSDLSegmentEditorNode::EffectParameterModified, command);
  }

  /// A modifier over the reference geometry with the box [lo, hi] set to 1.
  vtkSmartPointer<vtkOrientedImageData> box(TestEffect& effect, int lo, int hi)
  {
    // Asking for the default modifier again must give a cleared image, since the tests call box()
    // repeatedly on one effect. In testModifySegment a 27-voxel box is followed by smaller ones
    // whose counts would be wrong if old voxels stayed.
    vtkOrientedImageData* modifier = effect.defaultModifierLabelmap();
    if (!modifier)
    {
      // An effect without a wired host has no modifier labelmap; see testUnwiredEffect.
      return nullptr;
    }
    // Both ends are included, so a box holds (hi - lo + 1) cubed voxels: 2..4 gives 27 and 0..4
    // gives 125. The indices are not checked against the extent, so callers keep them within 0..9.
    for (int k = lo; k <= hi; ++k)
      for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i)
          modifier->SetScalarComponentFromDouble(i, j, k, 0, 1.0);
    // The image is the effect's shared modifier, not a copy: the next box() call on the same
    // effect changes it. Each box must be applied before the next one is made.
    return modifier;
  }

  vtkOrientedImageData* labelmap(const char* id)
  {
    // The result is null while the segment has no binary labelmap. The image can also hold other
    // segments when they share a layer, which is why counts go through labelOf().
    return vtkOrientedImageData::SafeDownCast(
      this->SegmentationNode->GetSegmentation()->GetSegment(id)->GetRepresentation("Binary labelmap"));
  }
  double labelOf(const char* id)
  {
    const int value = this->SegmentationNode->GetSegmentation()->GetSegment(id)->GetLabelValue();
    // In a shared layer each segment has its own label value, so voxels must be compared with that
    // value and not simply with 1. A label of 0 would match the background, hence the fallback to
    // 1.
    return value > 0 ? value : 1.0;
  }

private slots:
  void initTestCase()
  {
    // Settings go to an INI file under the temporary directory, so testConfirmSegmentVisible can
    // store and remove answers without touching the settings of the user running the tests. This
    // has to happen before the first QSettings object is made.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, this->SettingsDir.path());
    QCoreApplication::setOrganizationName("TarnelEffectsTest");
  }

  // Qt Test calls this before each test method, and before each row of the data-driven ones.
  void init() { this->makeScene(); }

  void testNameTitleAndFlags()
  {
    TestEffect effect("Paint");
    QCOMPARE(effect.name(), QString("Paint"));
    // The expected message has to be announced before the call that logs it. If it never comes,
    // the test fails, so this line also checks that the error is reported.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Cannot set effect name by method, only in constructor!"));
    effect.setName("Other");
    QCOMPARE(effect.name(), QString("Paint"));
    // With no title set, the name is used as the title.
    QCOMPARE(effect.title(), QString("Paint"));
    effect.setTitle("Paint brush");
    QCOMPARE(effect.title(), QString("Paint brush"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Cannot set per-segment flag by method"));
    effect.setPerSegment(false);
    QVERIFY(effect.perSegment());
    QVERIFY(effect.requireSegments());
    QCOMPARE(effect.property("showEffectCursorInSliceView").toBool(), true);
    QCOMPARE(effect.property("showEffectCursorInThreeDView").toBool(), false);

    // An effect with neither name nor title gives an empty title and a warning, not an error.
    TestEffect unnamed("");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Empty effect title!"));
    QCOMPARE(unnamed.title(), QString());
  }

  void testParameters()
  {
    TestEffect effect("Paint");
    QCOMPARE(effect.parameter("X"), QString()); // no node: silent
    QCOMPARE(effect.integerParameter("X"), 0);
    effect.setParameterSetNode(this->EditorNode);
    // The effect has no scene of its own: it gets it through the parameter set node, so this holds
    // only after the line above.
    QCOMPARE(effect.scene(), this->Scene.GetPointer());

    // A number is stored as the shortest text that reads back as it: every
    // digit set is kept (a bound of 100000.45 stays that, not 100000).
    effect.setParameter("BrushAbsoluteDiameter", 5.123456789);
    QCOMPARE(QString(this->EditorNode->GetAttribute("Paint.BrushAbsoluteDiameter")), QString("5.123456789"));
    QCOMPARE(this->ParameterEvents, 1);
    effect.setParameter("BrushAbsoluteDiameter", QString("5.123456789"));
    // The text form of 5.123456789 is equal to the stored one, so setting a number and then its
    // text counts as no change.
    QCOMPARE(this->ParameterEvents, 1); // same value: no write, no event
    // The values are ones that six significant digits would spoil (100000.45 would become 100000),
    // a fraction without an exact binary form, a negative number, and two that need an exponent.
    for (double value : { 100000.45, 100000.75, 0.1, -1234567.875, 1e-7, 6.02e23 })
    {
      effect.setParameter("MinimumThreshold", value);
      QCOMPARE(effect.doubleParameter("MinimumThreshold"), value);
      effect.setCommonParameter("Level", value);
      QCOMPARE(QString(this->EditorNode->GetAttribute("Level")).toDouble(), value);
    }
    // The loop leaves its last value, 6.02e23, in the attribute, and this pins its exact text.
    QCOMPARE(QString(this->EditorNode->GetAttribute("Paint.MinimumThreshold")), QString("6.02e+23"));
    effect.setParameter("MinimumThreshold", 100000.45);
    QCOMPARE(QString(this->EditorNode->GetAttribute("Paint.MinimumThreshold")), QString("100000.45"));
    // A text of six digits, as written before, reads as it did.
    this->EditorNode->SetAttribute("Paint.BrushAbsoluteDiameter", "5.12346");
    QCOMPARE(effect.doubleParameter("BrushAbsoluteDiameter"), 5.12346);
    // The loop above raised an unstated number of events, so the next check compares with the
    // count at this point.
    const int eventsSoFar = this->ParameterEvents;
    // A null text for a parameter that does not exist yet must neither create an attribute nor
    // raise an event.
    effect.setParameter("Missing", QString());
    QVERIFY(!this->EditorNode->GetAttribute("Paint.Missing"));
    QCOMPARE(this->ParameterEvents, eventsSoFar);

    // Common fallback, and an empty effect parameter hides the common one.
    effect.setCommonParameter("Shared", 7);
    QCOMPARE(effect.integerParameter("Shared"), 7);
    // Written straight to the node to get an attribute that exists but is empty. Reading looks at
    // whether the attribute exists, so "" hides the common 7, while parameterDefined() looks at
    // the content and answers false.
    this->EditorNode->SetAttribute("Paint.Shared", "");
    QCOMPARE(effect.parameter("Shared"), QString());
    QVERIFY(!effect.parameterDefined("Shared"));
    QVERIFY(effect.commonParameterDefined("Shared"));

    QTest::ignoreMessage(QtCriticalMsg,
      QRegularExpression("Parameter named .*Nope.* cannot be found for effect .*Paint"));
    QCOMPARE(effect.parameter("Nope"), QString());
    effect.setParameter("Word", QString("abc"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be converted to integer!"));
    // Text that is not a number reads as 0 after an error message, so a caller cannot tell it from
    // a stored 0 by the value alone.
    QCOMPARE(effect.integerParameter("Word"), 0);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be converted to floating point number!"));
    QCOMPARE(effect.doubleParameter("Word"), 0.0);

    // Defaults leave defined values alone and fill undefined (or empty) ones.
    effect.setParameterDefault("Word", QString("xyz"));
    QCOMPARE(effect.parameter("Word"), QString("abc"));
    // "Shared" is the empty attribute from above and therefore counts as undefined: the effect's
    // own value becomes 3, while the common 7 is neither used nor changed.
    effect.setParameterDefault("Shared", 3);
    QCOMPARE(effect.integerParameter("Shared"), 3);
    effect.setCommonParameterDefault("Shared", 9);
    QCOMPARE(QString(this->EditorNode->GetAttribute("Shared")), QString("7"));

    // Node references: effect role first, then the common role.
    effect.setCommonNodeReference("Volume", this->SegmentationNode);
    QCOMPARE(effect.nodeReference("Volume"), static_cast<vtkKSDLNode*>(this->SegmentationNode));
    // Setting the same reference again must not raise an event, just as with an unchanged
    // parameter.
    const int events = this->ParameterEvents;
    effect.setCommonNodeReference("Volume", this->SegmentationNode);
    QCOMPARE(this->ParameterEvents, events);
    // The effect's own role now exists beside the common one, and the lookup must switch from the
    // segmentation node to the editor node.
    effect.setNodeReference("Volume", this->EditorNode);
    QCOMPARE(effect.nodeReference("Volume"), static_cast<vtkKSDLNode*>(this->EditorNode));

    // Without a parameter set node, reading is silent but writing logs an error, since the value
    // would be lost.
    TestEffect unwired("Paint");
    QTest::ignoreMessage(QtCriticalMsg,
      QRegularExpression("Invalid segment editor parameter set node set to effect .*Paint"));
    unwired.setParameter("A", 1);
  }

  void testUnwiredEffect()
  {
    TestEffect effect;
    // The images come from the host, so an effect that was never wired returns null for each of
    // them.
    QVERIFY(!effect.sourceVolumeImageData());
    QVERIFY(!effect.defaultModifierLabelmap());
    QVERIFY(!effect.maskLabelmap());
    QVERIFY(!effect.selectedSegmentLabelmap());
    QVERIFY(!effect.referenceGeometryImage());
    QVERIFY(!effect.modifierLabelmap());
    // With no callbacks connected, these requests reach nobody; the test checks that they do no
    // harm.
    effect.selectEffect("Paint");
    effect.saveStateForUndo();
    effect.setParameterSetNode(this->EditorNode);
    vtkNew<vtkOrientedImageData> modifier;
    effect.modifySelectedSegmentByLabelmap(modifier, qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // Either result is accepted: no labelmap at all, or one without a voxel of A.
    QVERIFY(!this->labelmap("A") || CountVoxels(this->labelmap("A"), this->labelOf("A")) == 0);
  }

  void testHostSignals()
  {
    TestHost host;
    TestEffect effect;
    host.wire(&effect);
    effect.setParameterSetNode(this->EditorNode);
    host.Logic->SetSegmentEditorNode(this->EditorNode);
    effect.selectEffect("Scissors");
    effect.saveStateForUndo();
    QCOMPARE(host.SelectedEffects, QStringList() << "Scissors");
    QCOMPARE(host.UndoStates, 1);

    vtkNew<vtkKSDLInteractionNode> interaction;
    // Only entering place mode makes the effect step aside. Here the view mode must leave the list
    // of selected effects at one entry.
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
    effect.interactionNodeModified(interaction);
    QCOMPARE(host.SelectedEffects.size(), 1);
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
    effect.interactionNodeModified(interaction);
    // The empty name asks the host to select no effect, so the list grows from one entry to two.
    QCOMPARE(host.SelectedEffects, QStringList() << "Scissors"
                                                 << "");

    vtkOrientedImageData* modifier = effect.defaultModifierLabelmap();
    QVERIFY(modifier);
    // The default modifier is the shared modifier image itself, cleared and returned, so writing
    // to the one changes the other.
    QCOMPARE(modifier, effect.modifierLabelmap());
    int extent[6];
    modifier->GetExtent(extent);
    QCOMPARE(extent[1], 9);
    QCOMPARE(extent[5], 9);
    // All 1000 voxels of the 0..9 grid are zero, so a new modifier starts out empty.
    QCOMPARE(CountVoxels(modifier, 0.0), 1000);
    QVERIFY(effect.referenceGeometryImage());
    QVERIFY(!effect.sourceVolumeImageData()); // no source volume
  }

  void testModifySegment()
  {
    TestHost host;
    TestEffect effect;
    host.wire(&effect);
    effect.setParameterSetNode(this->EditorNode);
    host.Logic->SetSegmentEditorNode(this->EditorNode);

    effect.modifySelectedSegmentByLabelmap(this->box(effect, 2, 4),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // The box 2..4 has 3 * 3 * 3 = 27 voxels.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 27);

    // A wrong extent list changes nothing.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed: extent must have 6 int values"));
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, QList<int>{ 0, 9, 0, 9, 0 });
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 27);

    // Add limited to an extent: only the slice k = 5 of the 10x10x10 box.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, QList<int>{ 0, 9, 0, 9, 5, 5 });
    // The slice adds 10 * 10 = 100 voxels. The first box ends at k = 4, so nothing is counted
    // twice: 27 + 100 = 127.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 127);

    // Remove a 2x2x2 corner of the first box.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 3, 4),
      qTarnelSegmentEditorAbstractEffect::ModificationModeRemove);
    // The 8 removed voxels lie at k = 3 and 4, so the slice at k = 5 stays whole: 127 - 8 = 119.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 119);

    // Set: the segment becomes the modifier.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 1),
      qTarnelSegmentEditorAbstractEffect::ModificationModeSet);
    // Adding would have given more than 119; 8 shows that the old voxels outside the modifier are
    // gone.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 8);

    // Painting B over A takes the voxels from A (overwrite all).
    this->EditorNode->SetSelectedSegmentID("B");
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 1, 2),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 8);
    // A covers 0..1 and B covers 1..2 on each axis, so they share the single voxel (1, 1, 1). A
    // loses it: 8 - 1 = 7.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 7);

    // Allowing overlap keeps A.
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteNone);
    this->EditorNode->SetSelectedSegmentID("A");
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 1),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // A gets (1, 1, 1) back, and B keeps it as well, so both segments now hold that voxel.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 8);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 8);

    // Remove all clears every segment under the modifier.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeRemoveAll);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 0);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 0);

    // The selected-segment image follows the segment.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 5, 6),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // Compared with 1 and not with labelOf(): the selected-segment image holds that one segment as
    // 0 and 1, whatever its label in the layer.
    QCOMPARE(CountVoxels(effect.selectedSegmentLabelmap(), 1.0), 8);
  }

  void testGrowSegmentShownInThreeD()
  {
    // A segment shown in 3D has its surface made again whenever its labelmap
    // changes, also while a stroke grows the labelmap beyond its extent: no
    // voxel is read outside the labelmap's array then.
    TestHost host;
    TestEffect effect;
    host.wire(&effect);
    effect.setParameterSetNode(this->EditorNode);
    host.Logic->SetSegmentEditorNode(this->EditorNode);
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    // The explicit extent 2..4 keeps the labelmap as small as the box. The next stroke then has to
    // enlarge it, which is the case under test.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 2, 4),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, QList<int>{ 2, 4, 2, 4, 2, 4 });
    // The surface must exist before the second stroke; the test expects it to be brought up to
    // date by that edit, without another call here.
    QVERIFY(segmentation->CreateRepresentation("Closed surface"));

    // The smart pointer keeps the old window alive, since SetInstance() drops the reference that
    // the singleton held.
    vtkSmartPointer<vtkOutputWindow> previous = vtkOutputWindow::GetInstance();
    vtkNew<vtkStringOutputWindow> messages;
    vtkOutputWindow::SetInstance(messages);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 5, 8),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, QList<int>{ 5, 8, 5, 8, 5, 8 });
    // The old window goes back before the first check, because a failing QCOMPARE leaves the
    // method at once and would leave the capturing window installed.
    vtkOutputWindow::SetInstance(previous);
    // VTK reports its errors and warnings as text to the output window, so empty text means that
    // neither the stroke nor the surface update complained.
    QCOMPARE(QString::fromStdString(messages->GetOutput()), QString());

    int extent[6];
    this->labelmap("A")->GetExtent(extent);
    // The labelmap grows to the union of the old extent 2..4 and the new one 5..8, and no further.
    QCOMPARE(QList<int>({ extent[0], extent[1], extent[2], extent[3], extent[4], extent[5] }),
      QList<int>({ 2, 8, 2, 8, 2, 8 }));
    // The boxes do not meet, so their voxels add up: 3 cubed plus 4 cubed, 27 + 64 = 91.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 27 + 64);
    // The surface was made from the grown labelmap.
    vtkPolyData* surface =
      vtkPolyData::SafeDownCast(segmentation->GetSegment("A")->GetRepresentation("Closed surface"));
    QVERIFY(surface);
    double bounds[6];
    surface->GetBounds(bounds);
    // The first box ends at index 4, so a surface left over from it could not reach 7.5. The
    // margins of half a voxel allow for where the surface runs around the outer voxels.
    QVERIFY2(bounds[0] < 2.5 && bounds[1] > 7.5 && bounds[5] > 7.5, qPrintable(QString("%1 %2 %3 %4 %5 %6")
                                                                                 .arg(bounds[0])
                                                                                 .arg(bounds[1])
                                                                                 .arg(bounds[2])
                                                                                 .arg(bounds[3])
                                                                                 .arg(bounds[4])
                                                                                 .arg(bounds[5])));
  }

  /// Segment B holds the box [0, 4]; a source volume whose value is the
  /// column index i. Returns the host wired to the editor node.
  void prepareMasking(TestHost& host, TestEffect& effect)
  {
    // Called by the masking tests at their start. It sits among the private slots, but Qt Test
    // skips it because it takes parameters.
    host.wire(&effect);
    effect.setParameterSetNode(this->EditorNode);
    host.Logic->SetSegmentEditorNode(this->EditorNode);
    this->EditorNode->SetSelectedSegmentID("B");
    // B is painted before a test changes the mask or overwrite mode, so nothing limits it and it
    // gets its full 5 * 5 * 5 = 125 voxels.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 4),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // A is selected again and still empty, so what the tests find in A later comes from their own
    // strokes.
    this->EditorNode->SetSelectedSegmentID("A");

    // Each column i is a plane of 100 voxels with the value i, so an intensity range picks whole
    // planes and the expected counts are multiples of 100.
    vtkNew<vtkImageData> image;
    image->SetDimensions(10, 10, 10);
    image->AllocateScalars(VTK_SHORT, 1);
    for (int k = 0; k < 10; ++k)
      for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
          image->SetScalarComponentFromDouble(i, j, k, 0, i);
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    this->Scene->AddNode(volume);
    volume->SetAndObserveImageData(image);
    this->EditorNode->SetAndObserveSourceVolumeNode(volume);
  }

  void testMaskModes_data()
  {
    // Column names and types must match the QFETCH lines of testMaskModes, as they are looked up
    // by name at run time.
    QTest::addColumn<int>("maskMode");
    QTest::addColumn<bool>("bHidden");
    QTest::addColumn<int>("painted");
    // Painting A over the whole 10x10x10 grid while B holds 125 voxels.
    QTest::newRow("everywhere") << int(vtkKSDLSegmentEditorNode::PaintAllowedEverywhere) << false << 1000;
    // A is empty when it is painted, so the allowed area is B alone: 125 voxels inside, and 1000 -
    // 125 = 875 outside.
    QTest::newRow("inside all") << int(vtkKSDLSegmentEditorNode::PaintAllowedInsideAllSegments) << false << 125;
    QTest::newRow("inside visible, B shown")
      << int(vtkKSDLSegmentEditorNode::PaintAllowedInsideVisibleSegments) << false << 125;
    // With B hidden no visible segment holds a voxel, so there is nowhere to paint.
    QTest::newRow("inside visible, B hidden")
      << int(vtkKSDLSegmentEditorNode::PaintAllowedInsideVisibleSegments) << true << 0;
    QTest::newRow("outside all") << int(vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments) << false << 875;
    // The "all segments" modes ignore visibility: a hidden B still keeps its 125 voxels out of
    // reach.
    QTest::newRow("outside all, B hidden")
      << int(vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments) << true << 875;
    // Compare with the row above: when only visible segments count, hiding B opens the whole grid.
    QTest::newRow("outside visible, B hidden")
      << int(vtkKSDLSegmentEditorNode::PaintAllowedOutsideVisibleSegments) << true << 1000;
    QTest::newRow("inside segment B") << int(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment) << false << 125;
  }

  void testMaskModes()
  {
    QFETCH(int, maskMode);
    QFETCH(bool, bHidden);
    QFETCH(int, painted);
    TestHost host;
    TestEffect effect;
    this->prepareMasking(host, effect);
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
    displayNode->SetSegmentVisibility("B", !bHidden);
    // Set for all rows, though only the last row's mode restricts painting to a single chosen
    // segment. It is set with the mode, so the rows differ in nothing but their data.
    this->EditorNode->SetMaskSegmentID("B");
    this->EditorNode->SetMaskMode(maskMode);
    // Overlap allowed, so that the mask alone decides what A gets.
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteNone);

    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), painted);
    // B stays whole in all rows, even where A was painted over it, because overlap is allowed.
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 125);

    // Bypassing the mask paints everywhere.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd, /*bypassMasking*/ true);
    // Holds whatever the row's mask mode was, including the row where the mask let nothing
    // through.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 1000);
  }

  void testMaskKeepsVoxelsOutsideArea()
  {
    TestHost host;
    TestEffect effect;
    this->prepareMasking(host, effect);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 5, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // The box 5..9 holds 125 voxels and does not touch B, which ends at 4.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 125);
    // Inside B only: Set and Remove leave A's voxels outside B alone.
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedInsideAllSegments);
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteNone);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 1),
      qTarnelSegmentEditorAbstractEffect::ModificationModeSet);
    // Without a mask, Set would leave just the 8 new voxels. Here they lie inside B and replace
    // only what A had there, so the 125 outside are kept.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 125 + 8);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeRemove);
    // The modifier covers the whole grid, yet only the 8 voxels inside B go. A's own voxels thus
    // do not count as part of the allowed area while A is the segment being edited.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 125);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 125);

    // Overwriting all: A takes 8 voxels of B, which B loses.
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteAllSegments);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 3, 4),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // The box 3..4 lies fully inside B, so the mask still in force lets all 8 voxels through: A
    // goes to 133 and B to 117.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 125 + 8);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 125 - 8);
  }

  void testBypassMaskingKeepsOtherSegments_data()
  {
    QTest::addColumn<bool>("sharedLayer");
    // The same edits and counts must hold whether A and B have separate labelmaps or share one.
    QTest::newRow("own layers") << false;
    QTest::newRow("one shared layer") << true;
  }

  void testBypassMaskingKeepsOtherSegments()
  {
    // Bypassing the masking (as combining with another segment does) lets
    // the segment overlap the others, which keep their voxels even when
    // "overwrite all" is chosen; a layer shared with them is split.
    QFETCH(bool, sharedLayer);
    TestHost host;
    TestEffect effect;
    this->prepareMasking(host, effect);
    vtkSegmentation* segmentation = this->SegmentationNode->GetSegmentation();
    // The box 7..8 is clear of B, so the two segments can be put into one layer without losing
    // voxels.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 7, 8),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    if (sharedLayer)
    {
      // One labelmap holds a single label per voxel, so the overlap made below cannot be stored in
      // this layer. The check on the number of layers confirms that the case is really set up.
      QVERIFY(segmentation->CollapseBinaryLabelmaps(true));
      QCOMPARE(segmentation->GetNumberOfLayers(), 1);
    }
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteAllSegments);
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments);
    // The box 3..5 shares 3..4, 8 voxels, with B. The mask mode would keep A out of them and the
    // overwrite mode would take them from B, so the counts below show that bypassing sets both
    // aside.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 3, 5),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd,
      /*bypassMasking*/ true);
    // The earlier box 7..8 and the new one 3..5 do not meet: 8 + 27 = 35 voxels.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 8 + 27);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 125);
    // Overlapping voxels need two images, so the segments must not share a labelmap any more, also
    // when they started in one layer.
    QVERIFY(this->labelmap("A") != this->labelmap("B"));
    // Without bypassing, voxels painted over B are taken from it.
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedEverywhere);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 3, 4),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // A already held the voxels 3..4 through the bypass. Painting them again without it still
    // takes them from B, so 117 are left.
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 125 - 8);
  }

  void testIntensityMask_data()
  {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("painted");
    // Columns i = low..high (ends included) of the 10x10x10 box.
    QTest::newRow("3 to 5") << 3.0 << 5.0 << 300;
    // Both ends belong to the range, so equal ends still select one plane of 100 voxels.
    QTest::newRow("single value") << 7.0 << 7.0 << 100;
    // The stored values are whole numbers, and none lies between 2.2 and 2.8.
    QTest::newRow("between values") << 2.2 << 2.8 << 0;
    QTest::newRow("whole range") << -100.0 << 100.0 << 1000;
  }

  void testIntensityMask()
  {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, painted);
    TestHost host;
    TestEffect effect;
    this->prepareMasking(host, effect);
    // Overlap is allowed and the mask mode left as it was, so the intensity range alone decides
    // the count.
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteNone);
    this->EditorNode->SetSourceVolumeIntensityMask(true);
    this->EditorNode->SetSourceVolumeIntensityMaskRange(low, high);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), painted);
    // With the mask switched off the range is not consulted.
    this->EditorNode->SetSourceVolumeIntensityMask(false);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // The range is still set on the node, but all 1000 voxels are painted once the switch is off.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 1000);
  }

  void testIntensityAndSegmentMaskTogether()
  {
    TestHost host;
    TestEffect effect;
    this->prepareMasking(host, effect);
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedOutsideAllSegments);
    this->EditorNode->SetSourceVolumeIntensityMask(true);
    // A voxel has to pass both masks: its value must be 4 or 5, and it must lie outside B.
    this->EditorNode->SetSourceVolumeIntensityMaskRange(4, 5);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // Columns 4 and 5 (200 voxels) minus B's column 4 (25 voxels).
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 175);
    // Painting stayed outside B, so B loses nothing.
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 125);
  }

  void testOverwriteVisibleSegments()
  {
    TestHost host;
    TestEffect effect;
    this->prepareMasking(host, effect);
    // C is made to hold 5..9, apart from B's 0..4, so hiding C gives one visible and one hidden
    // segment under the same stroke.
    this->SegmentationNode->GetSegmentation()->AddEmptySegment("C", "C");
    this->EditorNode->SetSelectedSegmentID("C");
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 5, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    this->EditorNode->SetSelectedSegmentID("A");
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
    displayNode->SetSegmentVisibility("C", false);
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteVisibleSegments);
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    // A gets the whole grid, so it overlaps the hidden C, whose 125 voxels stay where they are.
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 1000);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 0);   // visible: overwritten
    QCOMPARE(CountVoxels(this->labelmap("C"), this->labelOf("C")), 125); // hidden: kept
  }

  /// Labelmap of segment \a id as (i, j, k, value) for voxels above 0, in
  /// world-independent index order (the segments share the reference grid).
  QList<QList<int>> voxelsOf(const char* id)
  {
    QList<QList<int>> voxels;
    vtkOrientedImageData* image = this->labelmap(id);
    // A segment without a labelmap gives the same empty list as one whose voxels are all 0, so
    // undoing to either form compares as equal.
    if (!image || !image->GetPointData()->GetScalars())
    {
      return voxels;
    }
    int e[6];
    image->GetExtent(e);
    // The scan order is fixed and zeros are left out. Two images with the same labelled voxels
    // thus give equal lists even when one has a larger extent, and a changed label value shows up
    // as a difference.
    for (int k = e[4]; k <= e[5]; ++k)
      for (int j = e[2]; j <= e[3]; ++j)
        for (int i = e[0]; i <= e[1]; ++i)
        {
          const int value = int(image->GetScalarComponentAsDouble(i, j, k, 0));
          if (value > 0)
          {
            voxels << QList<int>{ i, j, k, value };
          }
        }
    return voxels;
  }

  // After n edits, the lists statesA[n] and statesB[n] hold the voxels of that moment. The undo
  // and redo loops walk through these lists and compare at each step.
  void testUndoRedo()
  {
    TestHost host;
    TestEffect effect;
    host.wire(&effect);
    effect.setParameterSetNode(this->EditorNode);
    vtkTarnelSegmentEditorLogic* logic = host.Logic;
    logic->SetSegmentEditorNode(this->EditorNode);
    int historyEvents = 0, pauseEvents = 0, resumeEvents = 0;
    vtkNew<vtkCallbackCommand> historyCommand, pauseCommand, resumeCommand;
    historyCommand->SetCallback(CountEvent);
    historyCommand->SetClientData(&historyEvents);
    pauseCommand->SetCallback(CountEvent);
    pauseCommand->SetClientData(&pauseEvents);
    resumeCommand->SetCallback(CountEvent);
    resumeCommand->SetClientData(&resumeEvents);
    QCOMPARE(int(vtkTarnelSegmentEditorLogic::SegmentationHistoryChangedEvent), 1001);
    QCOMPARE(int(vtkTarnelSegmentEditorLogic::PauseRenderEvent), 1002);
    QCOMPARE(int(vtkTarnelSegmentEditorLogic::ResumeRenderEvent), 1003);
    logic->AddObserver(vtkTarnelSegmentEditorLogic::SegmentationHistoryChangedEvent, historyCommand);
    logic->AddObserver(vtkTarnelSegmentEditorLogic::PauseRenderEvent, pauseCommand);
    logic->AddObserver(vtkTarnelSegmentEditorLogic::ResumeRenderEvent, resumeCommand);

    QVERIFY(!logic->CanUndo());
    QVERIFY(!logic->CanRedo());
    // Undo with no saved state returns false. The observers are already attached, and the exact
    // counts of 3 further down show that this failed call neither paused nor resumed rendering.
    QVERIFY(!logic->Undo());

    // Three edits, each preceded by a saved state.
    QList<QList<QList<int>>> statesA, statesB;
    statesA << this->voxelsOf("A");
    statesB << this->voxelsOf("B");
    // The state is saved before the edit, since undo has to return to what was there before it.
    QVERIFY(logic->SaveStateForUndo());
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 1, 5),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    statesA << this->voxelsOf("A");
    statesB << this->voxelsOf("B");
    QVERIFY(logic->SaveStateForUndo());
    this->EditorNode->SetSelectedSegmentID("B");
    // B's box 4..8 shares 4..5 on each axis with A's box 1..5, so this one edit can also take
    // voxels from A. That is why both segments are recorded and compared at each step.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 4, 8),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    statesA << this->voxelsOf("A");
    statesB << this->voxelsOf("B");
    QVERIFY(logic->SaveStateForUndo());
    this->EditorNode->SetSelectedSegmentID("A");
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 2, 3),
      qTarnelSegmentEditorAbstractEffect::ModificationModeRemove);
    statesA << this->voxelsOf("A");
    statesB << this->voxelsOf("B");
    QVERIFY(historyEvents >= 3);
    // Makes sure that each edit really changed something; otherwise the comparisons below could
    // pass without undo doing any work.
    QVERIFY(statesA[1] != statesA[0] && statesB[2] != statesB[1] && statesA[3] != statesA[2]);

    // Undo to the start, each step restoring the exact voxels and labels.
    QVERIFY(logic->CanUndo());
    // The first undo goes from state 3 to state 2. State 3 was never saved explicitly here, yet
    // redo must reach it later, so the logic has to keep it when the undo starts.
    for (int state = 2; state >= 0; --state)
    {
      QVERIFY(logic->Undo());
      QCOMPARE(this->voxelsOf("A"), statesA[state]);
      QCOMPARE(this->voxelsOf("B"), statesB[state]);
    }
    QVERIFY(!logic->CanUndo());
    QVERIFY(logic->CanRedo());
    // One pause and one resume for each of the three undo steps, so views can be redrawn once per
    // step and are not left paused.
    QCOMPARE(pauseEvents, 3);
    QCOMPARE(resumeEvents, 3);

    // Redo back to the last edit.
    for (int state = 1; state <= 3; ++state)
    {
      QVERIFY(logic->Redo());
      QCOMPARE(this->voxelsOf("A"), statesA[state]);
      QCOMPARE(this->voxelsOf("B"), statesB[state]);
    }
    QVERIFY(!logic->CanRedo());

    // A new edit after undo drops the redo states.
    QVERIFY(logic->Undo());
    QVERIFY(logic->SaveStateForUndo());
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 9, 9),
      qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QVERIFY(!logic->CanRedo());
    QVERIFY(logic->CanUndo());

    // The limit of states and clearing.
    logic->SetMaximumNumberOfUndoStates(2);
    QCOMPARE(logic->GetMaximumNumberOfUndoStates(), 2);
    // Clearing must raise the history event as well, so that observers can update what they show
    // about undo and redo.
    const int before = historyEvents;
    logic->ClearUndoState();
    QVERIFY(historyEvents > before);
    QVERIFY(!logic->CanUndo());
    QVERIFY(!logic->CanRedo());

    // Another segmentation: the states of the first one do not apply.
    QVERIFY(logic->SaveStateForUndo());
    QVERIFY(logic->CanUndo());
    vtkNew<vtkKSDLSegmentationNode> other;
    this->Scene->AddNode(other);
    // The saved state belongs to the first segmentation, so it must not be offered for the one
    // chosen now.
    this->EditorNode->SetAndObserveSegmentationNode(other);
    QVERIFY(!logic->CanUndo());
    this->EditorNode->SetAndObserveSegmentationNode(nullptr);
    // With no segmentation there is nothing to save, and the call reports that by returning false.
    QVERIFY(!logic->SaveStateForUndo());
    // The observers hold the addresses of this method's local counters, so they are removed before
    // those go out of scope.
    logic->RemoveAllObservers();
  }

  void testPolygonMask()
  {
    // An axial slice through k = 3 of the 10x10x10 unit grid.
    vtkNew<vtkKSDLSliceNode> sliceNode;
    // 100 pixels across a field of view of 50 make each pixel 0.5 units wide, so display and world
    // coordinates differ and the test also covers the conversion.
    sliceNode->SetDimensions(100, 100, 1);
    sliceNode->SetFieldOfView(50, 50, 1);
    vtkNew<vtkMatrix4x4> sliceToRas;
    // Row 2, column 3 is the translation along the third axis, which puts the slice plane at 3.
    sliceToRas->SetElement(2, 3, 3.0);
    sliceNode->SetSliceToRAS(sliceToRas);
    // The XY to RAS matrix depends on the dimensions, field of view and orientation set above, so
    // it is updated before it is read and inverted.
    sliceNode->UpdateMatrices();
    vtkNew<vtkMatrix4x4> rasToXy;
    vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXy);

    // A triangle and a square given in world coordinates, drawn in xy.
    auto polygon = [&](const QList<QPointF>& ras) {
      vtkNew<vtkPoints> points;
      for (const QPointF& p : ras)
      {
        // The last component is 1 so that the matrix's translation applies to the point.
        const double in[4] = { p.x(), p.y(), 3.0, 1.0 };
        double out[4];
        rasToXy->MultiplyPoint(in, out);
        // Only the x and y of the display position are kept. No cells are added: the outline is
        // given by the order of the points.
        points->InsertNextPoint(out[0], out[1], 0.0);
      }
      vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
      polyData->SetPoints(points);
      return polyData;
    };
    // The corners lie halfway between voxel centres, so no centre falls on an edge. Centres 2, 3
    // and 4 are inside on both axes, which gives 9 voxels.
    vtkSmartPointer<vtkPolyData> square = polygon({ { 1.5, 1.5 }, { 4.5, 1.5 }, { 4.5, 4.5 }, { 1.5, 4.5 } });

    vtkNew<vtkOrientedImageData> mask;
    mask->SetExtent(0, 9, 0, 9, 0, 9);
    mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // A fill that is neither 0 nor 1 shows that the mask is written completely: 9 ones and 991
    // zeros make up all 1000 voxels, so no 7 is left.
    mask->GetPointData()->GetScalars()->Fill(7);
    vtkTarnelSegmentEditorLogic::CreateMaskImageFromPolyData(square, mask, sliceNode);
    QCOMPARE(CountVoxels(mask, 1.0), 9);
    QCOMPARE(CountVoxels(mask, 0.0), 991);
    for (int j = 2; j <= 4; ++j)
      for (int i = 2; i <= 4; ++i)
        QCOMPARE(mask->GetScalarComponentAsDouble(i, j, 3, 0), 1.0);

    // Appending a right triangle (legs along the axes): the voxel centres
    // strictly inside it, to an image with a shifted origin.
    vtkSmartPointer<vtkPolyData> triangle = polygon({ { -0.25, -0.25 }, { 6.6, -0.25 }, { -0.25, 6.6 } });
    vtkNew<vtkOrientedImageData> input;
    input->SetExtent(0, 9, 0, 9, 0, 9);
    input->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    input->GetPointData()->GetScalars()->Fill(0);
    // One voxel far from the triangle is set beforehand, to show that appending keeps what the
    // image already holds.
    input->SetScalarComponentFromDouble(9, 9, 9, 0, 1.0);
    vtkTarnelSegmentEditorLogic::AppendPolyMask(input, triangle, sliceNode);
    // Starts at 1 for that voxel. The loop adds 7 + 6 + 5 + 4 + 3 + 2 + 1 = 28 for the triangle,
    // so 29 are expected.
    int expected = 1;
    for (int j = 0; j <= 9; ++j)
      for (int i = 0; i <= 9; ++i)
        expected += i + j <= 6 ? 1 : 0;
    QCOMPARE(CountVoxels(input, 1.0), expected);
    QCOMPARE(input->GetScalarComponentAsDouble(0, 0, 3, 0), 1.0);
    // The slice next to the drawn one stays empty, so the polygon is filled one voxel deep.
    QCOMPARE(input->GetScalarComponentAsDouble(0, 0, 2, 0), 0.0);
    QCOMPARE(input->GetScalarComponentAsDouble(9, 9, 9, 0), 1.0);

    // Fewer than three points or no slice node: nothing is drawn.
    vtkSmartPointer<vtkPolyData> line = polygon({ { 1, 1 }, { 5, 5 } });
    vtkTarnelSegmentEditorLogic::AppendPolyMask(input, line, sliceNode);
    vtkTarnelSegmentEditorLogic::AppendPolyMask(input, square, nullptr);
    QCOMPARE(CountVoxels(input, 1.0), expected);
  }

  void testConfirmSegmentVisible()
  {
    TestEffect effect;
    // Without an editor node there is no segment to ask about, and with a visible one there is no
    // need to; both let the edit go on.
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
    effect.setParameterSetNode(this->EditorNode);
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));

    vtkKSDLSegmentationDisplayNode* display =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
    QVERIFY(display);
    display->SetSegmentVisibility("A", false);
    // A remembered "Yes": no dialog, the segment is shown again.
    QSettings().setValue("Segmentations/ConfirmEditHiddenSegment", int(QMessageBox::Yes));
    // The stored answer is what keeps a message box from opening. A box would wait for a click and
    // stop an unattended run.
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
    QVERIFY(display->GetSegmentVisibility("A"));

    // A remembered "No": the segment stays hidden and is not asked about again.
    display->SetSegmentVisibility("A", false);
    QSettings().setValue("Segmentations/ConfirmEditHiddenSegment", int(QMessageBox::No));
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
    QVERIFY(!display->GetSegmentVisibility("A"));
    QSettings().remove("Segmentations/ConfirmEditHiddenSegment");
    // The setting is gone and A is still hidden, yet no dialog is expected: the earlier "No" must
    // have been kept somewhere other than the setting.
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
  }

  void testCursorAndOptions()
  {
    TestEffect effect;
    // The icon comes from the Qt resources linked into the program. The null check tells a missing
    // resource apart from a wrong hot spot.
    const QImage nullEffect(":Icons/NullEffect.png");
    QVERIFY(!nullEffect.isNull());
    const QCursor cursor = effect.createCursor(nullptr);
    // The hot spot is in the middle of the top row, found from the icon's width rather than fixed,
    // so it follows a change of the image.
    QCOMPARE(cursor.hotSpot(), QPoint(nullEffect.width() / 2, 0));

    QVERIFY(effect.optionsFrame());
    QCOMPARE(effect.optionsFrame()->frameShape(), QFrame::NoFrame);
    QCOMPARE(effect.optionsLayout()->contentsMargins(), QMargins(4, 4, 4, 4));
    QLabel* label = effect.addLabeledOptionsWidget("Size:", new QWidget());
    QCOMPARE(label->text(), QString("Size:"));
    QCOMPARE(effect.optionsLayout()->rowCount(), 1);

    QVERIFY(!qTarnelSegmentEditorAbstractEffect::renderWindow(nullptr));
    qKSDLWidget plain;
    // The plain base widget is of no known view type and gives null with an error. The null checks
    // around it announce no message.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Unsupported view widget type!"));
    QVERIFY(!qTarnelSegmentEditorAbstractEffect::viewNode(&plain));
    QVERIFY(!qTarnelSegmentEditorAbstractEffect::viewNode(nullptr));
  }

  void testLabelEffectActivation()
  {
    TestEffect effect;
    effect.setParameterSetNode(this->EditorNode);
    // Counted before the life cycle starts, so the comparison at the end shows that a plain label
    // effect adds no attribute to the editor node.
    const std::size_t attributes = this->EditorNode->GetAttributeNames().size();
    effect.setKSDLDefaults();
    effect.activate();
    QVERIFY(effect.active());
    // isHidden() tells whether the frame itself was hidden, whatever its parents do; isVisible()
    // would also depend on them being on screen.
    QVERIFY(!effect.optionsFrame()->isHidden());
    effect.updateGUIFromKSDL();
    effect.referenceGeometryChanged();
    effect.sourceVolumeNodeChanged();
    effect.deactivate();
    QVERIFY(!effect.active());
    QVERIFY(effect.optionsFrame()->isHidden());
    QCOMPARE(this->EditorNode->GetAttributeNames().size(), attributes);
    QCOMPARE(this->ParameterEvents, 0);
  }

  void testFactory()
  {
    // The factory is a single shared object, so effects registered earlier in the process would
    // upset the counts below.
    qTarnelSegmentEditorEffectFactory::cleanup();
    qTarnelSegmentEditorEffectFactory* factory = qTarnelSegmentEditorEffectFactory::instance();
    QCOMPARE(factory, qTarnelSegmentEditorEffectFactory::instance());
    QSignalSpy registered(factory, SIGNAL(effectRegistered(QString)));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid effect to register!"));
    QVERIFY(!factory->registerEffect(nullptr));
    TestEffect* unnamed = new TestEffect("");
    // The one call below logs two messages, so both are announced.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Empty effect name!"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be registered with empty name!"));
    QVERIFY(!factory->registerEffect(unnamed));
    // A refused effect stays with the caller. The accepted ones are not deleted here, as the
    // factory has taken them over.
    delete unnamed;

    TestEffect* paint = new TestEffect("Paint");
    QVERIFY(factory->registerEffect(paint));
    // Refused because this very object is registered already; the next attempt is refused because
    // another object has the same name. The duplicate can be a local since the factory does not
    // keep it.
    QVERIFY(!factory->registerEffect(paint));
    TestEffect duplicate("Paint");
    QVERIFY(!factory->registerEffect(&duplicate));
    // Registration looks at the name and not at whether cloning works, so this succeeds and the
    // failure shows up later in copyEffects().
    QVERIFY(factory->registerEffect(new TestEffect("Broken", false)));
    QVERIFY(factory->registerEffect(new TestEffect("Scissors")));
    // Counts the accepted registrations only: Paint, Broken and Scissors. The refused ones must
    // not emit the signal.
    QCOMPARE(registered.count(), 3);
    QCOMPARE(registered.at(0).at(0).toString(), QString("Paint"));
    QCOMPARE(factory->registeredEffects().size(), 3);

    QList<qTarnelSegmentEditorAbstractEffect*> effects;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed to clone effect: Broken"));
    // The list passed in is extended with the new copies, and the returned list holds just the
    // copies made by this call. They are equal here because the list started empty.
    QList<qTarnelSegmentEditorAbstractEffect*> copied = factory->copyEffects(effects);
    // Three effects are registered and Broken gives no copy, so two are left, in the order of
    // registration.
    QCOMPARE(copied.size(), 2);
    QCOMPARE(copied, effects);
    QCOMPARE(copied[0]->name(), QString("Paint"));
    QCOMPARE(copied[1]->name(), QString("Scissors"));
    QVERIFY(copied[0] != paint);

    // Only effects registered since reach the list again.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed to clone effect: Broken"));
    // Paint and Scissors are in the list already and are skipped. Broken never got there, so it is
    // tried again, and logs its message again, on each call.
    QVERIFY(factory->copyEffects(effects).isEmpty());
    QVERIFY(factory->registerEffect(new TestEffect("Erase")));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed to clone effect: Broken"));
    copied = factory->copyEffects(effects);
    QCOMPARE(copied.size(), 1);
    QCOMPARE(copied[0]->name(), QString("Erase"));
    QCOMPARE(effects.size(), 3);
    // The copies belong to the caller, so they are deleted here and not by the factory.
    qDeleteAll(effects);

    qTarnelSegmentEditorEffectFactory::cleanup();
    // After cleanup the next instance() call gives an empty factory, so nothing is carried over to
    // later users.
    QVERIFY(qTarnelSegmentEditorEffectFactory::instance()->registeredEffects().isEmpty());
  }

  void testEditorNodeScene()
  {
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment);
    this->EditorNode->SetMaskSegmentID("B");
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteVisibleSegments);
    const double range[2] = { -100.0, 250.5 };
    // Uses the overload that takes an array; the other tests pass two numbers.
    this->EditorNode->SetSourceVolumeIntensityMaskRange(range);
    this->EditorNode->SourceVolumeIntensityMaskOn();
    vtkNew<vtkKSDLSegmentEditorNode> copy;
    copy->CopyContent(this->EditorNode);
    QCOMPARE(copy->GetMaskMode(), int(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment));
    QCOMPARE(QString(copy->GetMaskSegmentID()), QString("B"));
    QCOMPARE(QString(copy->GetSelectedSegmentID()), QString("A"));
    QCOMPARE(copy->GetOverwriteMode(), int(vtkKSDLSegmentEditorNode::OverwriteVisibleSegments));
    QCOMPARE(copy->GetSourceVolumeIntensityMaskRange()[1], 250.5);
    QVERIFY(copy->GetSourceVolumeIntensityMask());
    // Take() adopts the reference of the new node, which would otherwise leak. A null result would
    // mean that the scene cannot create this class from its name.
    QVERIFY(vtkSmartPointer<vtkKSDLNode>::Take(this->Scene->CreateNodeByClass("vtkKSDLSegmentEditorNode")));
  }
};

// QTEST_MAIN makes the application object needed by the widgets and cursors above, then runs the
// private slots. The moc file has to come after the classes because both Q_OBJECT classes are
// defined here and not in a header.
QTEST_MAIN(qTarnelSegmentationsEditorEffectsTester)
#include "qTarnelSegmentationsEditorEffectsTest.moc"

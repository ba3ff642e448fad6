#include <qTarnelSegmentEditorAbstractLabelEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <vtkKSDLInteractionNode.h>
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
#include <vtkSmartPointer.h>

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
    this->m_Name = name;
  }
  qTarnelSegmentEditorAbstractEffect* clone() override
  {
    return this->Cloneable ? new TestEffect(this->m_Name) : nullptr;
  }
  bool Cloneable;
};

/// Host side of the three effect signals, as a segment editor wires them.
class TestHost : public QObject
{
  Q_OBJECT
public:
  vtkNew<vtkTarnelSegmentEditorLogic> Logic;
  QStringList SelectedEffects;
  int UndoStates = 0;

  void wire(qTarnelSegmentEditorAbstractEffect* effect)
  {
    effect->setCallbackSlots(this, SLOT(setActiveEffectByName(QString)), SLOT(updateVolume(void*, bool&)),
      SLOT(saveStateForUndo()));
    effect->setSegmentEditorLogic(this->Logic);
    effect->setVolumes(this->Logic->GetAlignedSourceVolume(), this->Logic->GetModifierLabelmap(),
      this->Logic->GetMaskLabelmap(), this->Logic->GetSelectedSegmentLabelmap(),
      this->Logic->GetReferenceGeometryImage());
  }

public slots:
  void setActiveEffectByName(QString name) { this->SelectedEffects << name; }
  void updateVolume(void* volume, bool& success) { success = this->Logic->UpdateVolume(volume); }
  void saveStateForUndo() { ++this->UndoStates; }
};

int CountVoxels(vtkImageData* image, double value)
{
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

void CountEvent(vtkObject*, unsigned long, void* clientData, void*)
{
  ++*static_cast<int*>(clientData);
}
} // namespace

class qTarnelSegmentationsEditorEffectsTester : public QObject
{
  Q_OBJECT

  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSegmentEditorNode> EditorNode;
  vtkSmartPointer<vtkKSDLSegmentationNode> SegmentationNode;
  int ParameterEvents = 0;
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
    this->EditorNode->SetAndObserveSegmentationNode(this->SegmentationNode);
    this->EditorNode->SetSelectedSegmentID("A");
    vtkNew<vtkOrientedImageData> geometry;
    geometry->SetExtent(0, 9, 0, 9, 0, 9);
    geometry->SetSpacing(1.0, 1.0, 1.0);
    segmentation->GetConverter()->SetConversionParameter(
      "Reference image geometry", vtkSegmentationConverter::SerializeImageGeometry(geometry));
    this->ParameterEvents = 0;
    vtkNew<vtkCallbackCommand> command;
    command->SetCallback(CountEvent);
    command->SetClientData(&this->ParameterEvents);
    this->EditorNode->AddObserver(vtkKSDLSegmentEditorNode::EffectParameterModified, command);
  }

  /// A modifier over the reference geometry with the box [lo, hi] set to 1.
  vtkSmartPointer<vtkOrientedImageData> box(TestEffect& effect, int lo, int hi)
  {
    vtkOrientedImageData* modifier = effect.defaultModifierLabelmap();
    if (!modifier)
    {
      return nullptr;
    }
    for (int k = lo; k <= hi; ++k)
      for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i)
          modifier->SetScalarComponentFromDouble(i, j, k, 0, 1.0);
    return modifier;
  }

  vtkOrientedImageData* labelmap(const char* id)
  {
    return vtkOrientedImageData::SafeDownCast(
      this->SegmentationNode->GetSegmentation()->GetSegment(id)->GetRepresentation("Binary labelmap"));
  }
  double labelOf(const char* id)
  {
    const int value = this->SegmentationNode->GetSegmentation()->GetSegment(id)->GetLabelValue();
    return value > 0 ? value : 1.0;
  }

private slots:
  void initTestCase()
  {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, this->SettingsDir.path());
    QCoreApplication::setOrganizationName("TarnelEffectsTest");
  }

  void init() { this->makeScene(); }

  void testNameTitleAndFlags()
  {
    TestEffect effect("Paint");
    QCOMPARE(effect.name(), QString("Paint"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Cannot set effect name by method, only in constructor!"));
    effect.setName("Other");
    QCOMPARE(effect.name(), QString("Paint"));
    QCOMPARE(effect.title(), QString("Paint"));
    effect.setTitle("Paint brush");
    QCOMPARE(effect.title(), QString("Paint brush"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Cannot set per-segment flag by method"));
    effect.setPerSegment(false);
    QVERIFY(effect.perSegment());
    QVERIFY(effect.requireSegments());
    QCOMPARE(effect.property("showEffectCursorInSliceView").toBool(), true);
    QCOMPARE(effect.property("showEffectCursorInThreeDView").toBool(), false);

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
    QCOMPARE(effect.scene(), this->Scene.GetPointer());

    effect.setParameter("BrushAbsoluteDiameter", 5.123456789);
    QCOMPARE(QString(this->EditorNode->GetAttribute("Paint.BrushAbsoluteDiameter")), QString("5.12346"));
    QCOMPARE(this->ParameterEvents, 1);
    effect.setParameter("BrushAbsoluteDiameter", QString("5.12346"));
    QCOMPARE(this->ParameterEvents, 1); // same value: no write, no event
    effect.setParameter("Missing", QString());
    QVERIFY(!this->EditorNode->GetAttribute("Paint.Missing"));
    QCOMPARE(this->ParameterEvents, 1);

    // Common fallback, and an empty effect parameter hides the common one.
    effect.setCommonParameter("Shared", 7);
    QCOMPARE(effect.integerParameter("Shared"), 7);
    this->EditorNode->SetAttribute("Paint.Shared", "");
    QCOMPARE(effect.parameter("Shared"), QString());
    QVERIFY(!effect.parameterDefined("Shared"));
    QVERIFY(effect.commonParameterDefined("Shared"));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Parameter named .*Nope.* cannot be found for effect .*Paint"));
    QCOMPARE(effect.parameter("Nope"), QString());
    effect.setParameter("Word", QString("abc"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be converted to integer!"));
    QCOMPARE(effect.integerParameter("Word"), 0);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be converted to floating point number!"));
    QCOMPARE(effect.doubleParameter("Word"), 0.0);

    // Defaults leave defined values alone and fill undefined (or empty) ones.
    effect.setParameterDefault("Word", QString("xyz"));
    QCOMPARE(effect.parameter("Word"), QString("abc"));
    effect.setParameterDefault("Shared", 3);
    QCOMPARE(effect.integerParameter("Shared"), 3);
    effect.setCommonParameterDefault("Shared", 9);
    QCOMPARE(QString(this->EditorNode->GetAttribute("Shared")), QString("7"));

    // Node references: effect role first, then the common role.
    effect.setCommonNodeReference("Volume", this->SegmentationNode);
    QCOMPARE(effect.nodeReference("Volume"), static_cast<vtkKSDLNode*>(this->SegmentationNode));
    const int events = this->ParameterEvents;
    effect.setCommonNodeReference("Volume", this->SegmentationNode);
    QCOMPARE(this->ParameterEvents, events);
    effect.setNodeReference("Volume", this->EditorNode);
    QCOMPARE(effect.nodeReference("Volume"), static_cast<vtkKSDLNode*>(this->EditorNode));

    TestEffect unwired("Paint");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid segment editor parameter set node set to effect .*Paint"));
    unwired.setParameter("A", 1);
  }

  void testUnwiredEffect()
  {
    TestEffect effect;
    QVERIFY(!effect.sourceVolumeImageData());
    QVERIFY(!effect.defaultModifierLabelmap());
    QVERIFY(!effect.maskLabelmap());
    QVERIFY(!effect.selectedSegmentLabelmap());
    QVERIFY(!effect.referenceGeometryImage());
    QVERIFY(!effect.modifierLabelmap());
    effect.selectEffect("Paint");
    effect.saveStateForUndo();
    effect.setParameterSetNode(this->EditorNode);
    vtkNew<vtkOrientedImageData> modifier;
    effect.modifySelectedSegmentByLabelmap(modifier, qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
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
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
    effect.interactionNodeModified(interaction);
    QCOMPARE(host.SelectedEffects.size(), 1);
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
    effect.interactionNodeModified(interaction);
    QCOMPARE(host.SelectedEffects, QStringList() << "Scissors" << "");

    vtkOrientedImageData* modifier = effect.defaultModifierLabelmap();
    QVERIFY(modifier);
    QCOMPARE(modifier, effect.modifierLabelmap());
    int extent[6];
    modifier->GetExtent(extent);
    QCOMPARE(extent[1], 9);
    QCOMPARE(extent[5], 9);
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

    effect.modifySelectedSegmentByLabelmap(this->box(effect, 2, 4), qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 27);

    // A wrong extent list changes nothing.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed: extent must have 6 int values"));
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9), qTarnelSegmentEditorAbstractEffect::ModificationModeAdd,
      QList<int>{ 0, 9, 0, 9, 0 });
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 27);

    // Add limited to an extent: only the slice k = 5 of the 10x10x10 box.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9), qTarnelSegmentEditorAbstractEffect::ModificationModeAdd,
      QList<int>{ 0, 9, 0, 9, 5, 5 });
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 127);

    // Remove a 2x2x2 corner of the first box.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 3, 4), qTarnelSegmentEditorAbstractEffect::ModificationModeRemove);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 119);

    // Set: the segment becomes the modifier.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 1), qTarnelSegmentEditorAbstractEffect::ModificationModeSet);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 8);

    // Painting B over A takes the voxels from A (overwrite all).
    this->EditorNode->SetSelectedSegmentID("B");
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 1, 2), qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 8);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 7);

    // Allowing overlap keeps A.
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteNone);
    this->EditorNode->SetSelectedSegmentID("A");
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 1), qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 8);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 8);

    // Remove all clears every segment under the modifier.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 0, 9), qTarnelSegmentEditorAbstractEffect::ModificationModeRemoveAll);
    QCOMPARE(CountVoxels(this->labelmap("A"), this->labelOf("A")), 0);
    QCOMPARE(CountVoxels(this->labelmap("B"), this->labelOf("B")), 0);

    // The selected-segment image follows the segment.
    effect.modifySelectedSegmentByLabelmap(this->box(effect, 5, 6), qTarnelSegmentEditorAbstractEffect::ModificationModeAdd);
    QCOMPARE(CountVoxels(effect.selectedSegmentLabelmap(), 1.0), 8);
  }

  void testConfirmSegmentVisible()
  {
    TestEffect effect;
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
    effect.setParameterSetNode(this->EditorNode);
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));

    vtkKSDLSegmentationDisplayNode* display =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(this->SegmentationNode->GetDisplayNode());
    QVERIFY(display);
    display->SetSegmentVisibility("A", false);
    // A remembered "Yes": no dialog, the segment is shown again.
    QSettings().setValue("Segmentations/ConfirmEditHiddenSegment", int(QMessageBox::Yes));
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
    QVERIFY(display->GetSegmentVisibility("A"));

    // A remembered "No": the segment stays hidden and is not asked about again.
    display->SetSegmentVisibility("A", false);
    QSettings().setValue("Segmentations/ConfirmEditHiddenSegment", int(QMessageBox::No));
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
    QVERIFY(!display->GetSegmentVisibility("A"));
    QSettings().remove("Segmentations/ConfirmEditHiddenSegment");
    QCOMPARE(effect.confirmCurrentSegmentVisible(), int(qTarnelSegmentEditorAbstractEffect::ConfirmedWithoutDialog));
  }

  void testCursorAndOptions()
  {
    TestEffect effect;
    const QImage nullEffect(":Icons/NullEffect.png");
    QVERIFY(!nullEffect.isNull());
    const QCursor cursor = effect.createCursor(nullptr);
    QCOMPARE(cursor.hotSpot(), QPoint(nullEffect.width() / 2, 0));

    QVERIFY(effect.optionsFrame());
    QCOMPARE(effect.optionsFrame()->frameShape(), QFrame::NoFrame);
    QCOMPARE(effect.optionsLayout()->contentsMargins(), QMargins(4, 4, 4, 4));
    QLabel* label = effect.addLabeledOptionsWidget("Size:", new QWidget());
    QCOMPARE(label->text(), QString("Size:"));
    QCOMPARE(effect.optionsLayout()->rowCount(), 1);

    QVERIFY(!qTarnelSegmentEditorAbstractEffect::renderWindow(nullptr));
    qKSDLWidget plain;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Unsupported view widget type!"));
    QVERIFY(!qTarnelSegmentEditorAbstractEffect::viewNode(&plain));
    QVERIFY(!qTarnelSegmentEditorAbstractEffect::viewNode(nullptr));
  }

  void testLabelEffectActivation()
  {
    TestEffect effect;
    effect.setParameterSetNode(this->EditorNode);
    const std::size_t attributes = this->EditorNode->GetAttributeNames().size();
    effect.setKSDLDefaults();
    effect.activate();
    QVERIFY(effect.active());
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
    qTarnelSegmentEditorEffectFactory::cleanup();
    qTarnelSegmentEditorEffectFactory* factory = qTarnelSegmentEditorEffectFactory::instance();
    QCOMPARE(factory, qTarnelSegmentEditorEffectFactory::instance());
    QSignalSpy registered(factory, SIGNAL(effectRegistered(QString)));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Invalid effect to register!"));
    QVERIFY(!factory->registerEffect(nullptr));
    TestEffect* unnamed = new TestEffect("");
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Empty effect name!"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot be registered with empty name!"));
    QVERIFY(!factory->registerEffect(unnamed));
    delete unnamed;

    TestEffect* paint = new TestEffect("Paint");
    QVERIFY(factory->registerEffect(paint));
    QVERIFY(!factory->registerEffect(paint));
    TestEffect duplicate("Paint");
    QVERIFY(!factory->registerEffect(&duplicate));
    QVERIFY(factory->registerEffect(new TestEffect("Broken", false)));
    QVERIFY(factory->registerEffect(new TestEffect("Scissors")));
    QCOMPARE(registered.count(), 3);
    QCOMPARE(registered.at(0).at(0).toString(), QString("Paint"));
    QCOMPARE(factory->registeredEffects().size(), 3);

    QList<qTarnelSegmentEditorAbstractEffect*> effects;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed to clone effect: Broken"));
    QList<qTarnelSegmentEditorAbstractEffect*> copied = factory->copyEffects(effects);
    QCOMPARE(copied.size(), 2);
    QCOMPARE(copied, effects);
    QCOMPARE(copied[0]->name(), QString("Paint"));
    QCOMPARE(copied[1]->name(), QString("Scissors"));
    QVERIFY(copied[0] != paint);

    // Only effects registered since reach the list again.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed to clone effect: Broken"));
    QVERIFY(factory->copyEffects(effects).isEmpty());
    QVERIFY(factory->registerEffect(new TestEffect("Erase")));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed to clone effect: Broken"));
    copied = factory->copyEffects(effects);
    QCOMPARE(copied.size(), 1);
    QCOMPARE(copied[0]->name(), QString("Erase"));
    QCOMPARE(effects.size(), 3);
    qDeleteAll(effects);

    qTarnelSegmentEditorEffectFactory::cleanup();
    QVERIFY(qTarnelSegmentEditorEffectFactory::instance()->registeredEffects().isEmpty());
  }

  void testEditorNodeScene()
  {
    this->EditorNode->SetMaskMode(vtkKSDLSegmentEditorNode::PaintAllowedInsideSingleSegment);
    this->EditorNode->SetMaskSegmentID("B");
    this->EditorNode->SetOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteVisibleSegments);
    const double range[2] = { -100.0, 250.5 };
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
    QVERIFY(vtkSmartPointer<vtkKSDLNode>::Take(this->Scene->CreateNodeByClass("vtkKSDLSegmentEditorNode")));
  }
};

QTEST_MAIN(qTarnelSegmentationsEditorEffectsTester)
#include "qTarnelSegmentationsEditorEffectsTest.moc"

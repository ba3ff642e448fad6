// Tests of the Crop Volume panel in a running GUI application: the parameter
// node made on entering, the controls that write it, the problems listed in
// red and repaired with "Fix", cropping the T1 MRI with "Apply", and the
// plug-in.

#include "qTarnelCropVolumeModule.h"
#include "qTarnelCropVolumeModuleWidget.h"

#include <vtkKSDLCropVolumeParametersNode.h>
#include <vtkTarnelCropVolumeLogic.h>

#include "qTarnelGUITestApplication.h"

#include <qKSDLCoordinatesWidget.h>
#include <qKSDLNodeComboBox.h>

#include <ctkCollapsibleButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkFittedTextBrowser.h>

#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkImageData.h>
#include <vtkNew.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPluginLoader>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace
{
// The node is added to the scene before the file is read, so a failed read returns null but leaves
// an empty "T1" node behind. Callers check the result with QVERIFY before using it.
vtkKSDLScalarVolumeNode* ReadMRI(vtkKSDLScene* scene)
{
  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
  // The reader is local and never joins the scene; it is gone on return, while the volume node
  // stays with the scene.
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  // The default directory counts only when ITK_EXAMPLES_DATA is not set at all. A variable set to
  // an empty string is taken as it is and gives a path directly under the root.
  const QString file =
    qEnvironmentVariable("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data") +
    "/KmeansTest_T1UCharRaw.nii.gz";
  reader->SetFileName(file.toUtf8().constData());
  // Both conditions matter: a reader that reports success but leaves the volume without an image
  // counts as a failure too.
  if (!reader->ReadData(volume) || !volume->GetImageData())
  {
    return nullptr;
  }
  volume->CreateDefaultDisplayNodes();
  return volume;
}

// The display nodes are made before the visibility is set, so that there is something for the flag
// to act on. The scene holds the node; callers get a borrowed pointer.
vtkKSDLMarkupsROINode* AddROI(vtkKSDLScene* scene, const char* name, bool visible)
{
  auto* roi = vtkKSDLMarkupsROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsROINode", name));
  roi->CreateDefaultDisplayNodes();
  roi->SetDisplayVisibility(visible);
  return roi;
}

/// A loaded Crop Volume module on \a scene with its panel.
struct CropPanel
{
  // Name, initialization and scene come before widgetRepresentation(), so the panel is first asked
  // for on a module that already has its scene. If the widget is not of the expected class, Panel
  // stays null and child() returns null, but direct calls such as Panel->enter() need it set.
  explicit CropPanel(vtkKSDLScene* scene)
  {
    this->Module.setName("CropVolume");
    this->Module.initialize(nullptr);
    this->Module.setKSDLScene(scene);
    this->Panel = dynamic_cast<qTarnelCropVolumeModuleWidget*>(this->Module.widgetRepresentation());
  }
  // The destructor body runs before Module is destroyed, so the module lets go of the scene while
  // both still exist. This relies on the tests declaring the scene before the fixture, since
  // locals are destroyed in reverse order.
  ~CropPanel() { this->Module.setKSDLScene(nullptr); }
  // Searches the panel's whole widget tree for an object with both this object name and this type;
  // null when either differs. Most callers dereference the result at once, so renaming a widget in
  // the panel means changing the name here.
  template <typename T>
  T* child(const char* name) const
  {
    return this->Panel ? this->Panel->findChild<T*>(name) : nullptr;
  }
  // Reads the node the panel's selector shows, not the first one in the scene. After the selector
  // is cleared this is null even though the scene may still hold a parameter node.
  vtkKSDLCropVolumeParametersNode* parameters() const
  {
    qKSDLNodeComboBox* selector = this->child<qKSDLNodeComboBox>("ParametersNodeComboBox");
    return selector ? vtkKSDLCropVolumeParametersNode::SafeDownCast(selector->currentNode()) : nullptr;
  }
  // An empty string means that no problem is shown. The test is isHidden() and not isVisible(),
  // because the fixture never shows the panel on screen and isVisible() is false for a child of an
  // unshown window.
  QString problems() const
  {
    ctkFittedTextBrowser* label = this->child<ctkFittedTextBrowser>("InputErrorLabel");
    return label && !label->isHidden() ? label->toPlainText() : QString();
  }
  bool fixShown() const { return !this->child<QPushButton>("InputErrorFixButton")->isHidden(); }

  qTarnelCropVolumeModule Module;
  qTarnelCropVolumeModuleWidget* Panel = nullptr;
};
} // namespace

// QtTest runs each private slot as a test, with a slot ending in _data supplying the rows for its
// namesake. Tests that need a scene make their own, so they can run singly or in another order. A
// failed QVERIFY or QCOMPARE returns from the slot at once, which lets later lines rely on
// pointers checked earlier.
class qTarnelCropVolumeModuleTester : public QObject
{
  Q_OBJECT

private slots:
  void moduleDescription();
  void enteringAnEmptySceneMakesAParameterNode();
  void enteringPicksTheInputsOfTheScene_data();
  void enteringPicksTheInputsOfTheScene();
  void controlsWriteTheParameterNode();
  void withoutParameterNodeTheControlsRest();
  void spacingsFollowTheLengthUnitButKeepTheirRange();
  void withoutParameterNodeNewNodesAreNoFault();
  void problemsAreListedAndFixed();
  void applyCropsTheVolume();
  void pluginInstance();
};

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::moduleDescription()
{
  // Neither initialize() nor a scene is needed here: the descriptive texts must be available from
  // a bare module.
  qTarnelCropVolumeModule module;
  QCOMPARE(module.title(), QString("Crop Volume"));
  QCOMPARE(module.categories(), QStringList() << "Converters");
  QCOMPARE(module.dependencies(), QStringList() << "Volumes"
                                                << "ResampleScalarVectorDWIVolume");
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLCropVolumeParametersNode");
  QCOMPARE(module.contributors().size(), 2);
  QVERIFY(!module.helpText().isEmpty());
  QVERIFY(!module.icon().isNull());
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::enteringAnEmptySceneMakesAParameterNode()
{
  vtkNew<vtkKSDLScene> scene;
  CropPanel fixture(scene);
  QVERIFY(fixture.Panel);
  // Nothing in the fixture selects the module, so entering and leaving the panel are called by
  // hand.
  fixture.Panel->enter();
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCropVolumeParametersNode"), 1);
  vtkKSDLCropVolumeParametersNode* parameters = fixture.parameters();
  QVERIFY(parameters);
  QVERIFY(!parameters->GetInputVolumeNode());
  QVERIFY(!parameters->GetROINode());
  // The whole text is compared, so the missing ROI must not be listed as well: it is reported only
  // once there is an input volume.
  QCOMPARE(fixture.problems(), QString("Select an input volume."));
  QVERIFY(!fixture.fixShown());
  QVERIFY(!fixture.child<QPushButton>("CropButton")->isEnabled());
  // Entering again makes no second node.
  fixture.Panel->exit();
  fixture.Panel->enter();
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCropVolumeParametersNode"), 1);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::enteringPicksTheInputsOfTheScene_data()
{
  // One flag per ROI, in the order they are added; "chosen" is the index of the ROI expected in
  // the parameter node. The rows pin the first visible ROI, or the last one when none is visible:
  // flags false, true, false give 1, three times false gives 2, three times true gives 0.
  QTest::addColumn<QVector<bool>>("visible");
  QTest::addColumn<int>("chosen");
  QTest::newRow("only the second visible") << QVector<bool>{ false, true, false } << 1;
  QTest::newRow("none visible") << QVector<bool>{ false, false, false } << 2;
  QTest::newRow("all visible") << QVector<bool>{ true, true, true } << 0;
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::enteringPicksTheInputsOfTheScene()
{
  QFETCH(QVector<bool>, visible);
  QFETCH(int, chosen);
  vtkNew<vtkKSDLScene> scene;
  QVector<vtkKSDLMarkupsROINode*> rois;
  for (int i = 0; i < visible.size(); ++i)
  {
    // The ROIs are added before the panel exists, so entering finds them all at once.
    rois << AddROI(scene, qPrintable(QString("Box %1").arg(i)), visible[i]);
  }
  CropPanel fixture(scene);
  fixture.Panel->enter();
  vtkKSDLCropVolumeParametersNode* parameters = fixture.parameters();
  QVERIFY(parameters);
  QCOMPARE(parameters->GetROINode(), rois[chosen]);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::controlsWriteTheParameterNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = ReadMRI(scene);
  QVERIFY(volume);
  CropPanel fixture(scene);
  fixture.Panel->enter();
  vtkKSDLCropVolumeParametersNode* parameters = fixture.parameters();
  QVERIFY(parameters);
  qKSDLNodeComboBox* inputs = fixture.child<qKSDLNodeComboBox>("InputVolumeComboBox");
  inputs->setCurrentNode(volume);
  // The cast gives both sides the same pointer type, which the QCOMPARE template needs.
  QCOMPARE(parameters->GetInputVolumeNode(), static_cast<vtkKSDLVolumeNode*>(volume));

  QCheckBox* interpolation = fixture.child<QCheckBox>("InterpolationEnabledCheckBox");
  QVERIFY(interpolation->isChecked());
  // The box is the inverse of the node's flag: unchecked means voxel-based.
  interpolation->click();
  QVERIFY(parameters->GetVoxelBased());
  QVERIFY(!fixture.child<QCheckBox>("IsotropicCheckbox")->isEnabled());
  // Interpolation has to be on again for what follows, since click() does nothing on a disabled
  // button and the isotropic box was just seen disabled.
  interpolation->click();
  QVERIFY(!parameters->GetVoxelBased());

  // The order is that of the mode values, which start at 1: "LinearRadioButton" at index 1 must
  // give mode 2. Reordering this list breaks the comparison in the loop.
  const QStringList radios = { "NNRadioButton", "LinearRadioButton", "WSRadioButton", "BSRadioButton" };
  for (int i = 0; i < radios.size(); ++i)
  {
    fixture.child<QRadioButton>(qPrintable(radios[i]))->click();
    QCOMPARE(parameters->GetInterpolationMode(), i + 1);
  }
  fixture.child<QCheckBox>("IsotropicCheckbox")->click();
  QVERIFY(parameters->GetIsotropicSpacing());
  fixture.child<ctkDoubleSpinBox>("SpacingScalingSpinBox")->setValue(2.5);
  QCOMPARE(parameters->GetSpacingScaling(), 2.5);
  fixture.child<ctkDoubleSpinBox>("FillValueSpinBox")->setValue(-30);
  QCOMPARE(parameters->GetFillValue(), -30.0);
  fixture.child<QAction>("ROIFitKeepOrientationAction")->trigger();
  QCOMPARE(parameters->GetFitROIMode(), int(vtkKSDLCropVolumeParametersNode::FitROIKeepOrientation));
  fixture.child<QAction>("ROIFitAlignToWorldAction")->trigger();
  QCOMPARE(parameters->GetFitROIMode(), int(vtkKSDLCropVolumeParametersNode::FitROIAlignToWorld));

  // A script's change shows in the panel, and showing a value the spin box
  // cannot hold does not write it back.
  parameters->SetSpacingScaling(0.001);
  // The loop above ended on mode 4, so this is a real change that has to move the checked radio
  // button.
  parameters->SetInterpolationMode(vtkKSDLCropVolumeParametersNode::InterpolationWindowedSinc);
  QVERIFY(fixture.child<QRadioButton>("WSRadioButton")->isChecked());
  // Read after the second change to the node, so a refresh of the panel caused by either change
  // would be caught writing the spin box's own value over 0.001.
  QCOMPARE(parameters->GetSpacingScaling(), 0.001);
  // Still the mode triggered last above; the changes made from the script must leave it alone.
  QVERIFY(fixture.child<QAction>("ROIFitAlignToWorldAction")->isChecked());
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::withoutParameterNodeTheControlsRest()
{
  vtkNew<vtkKSDLScene> scene;
  CropPanel fixture(scene);
  fixture.Panel->enter();
  // This only deselects the node made on entering. It stays in the scene, which is why the count
  // after "Fix" is 2 and not 1.
  fixture.child<qKSDLNodeComboBox>("ParametersNodeComboBox")->setCurrentNode(nullptr);
  QVERIFY(!fixture.child<ctkCollapsibleButton>("InputOutputCollapsibleButton")->isEnabled());
  QVERIFY(!fixture.child<ctkCollapsibleButton>("InterpolationOptionsCollapsibleButton")->isEnabled());
  QVERIFY(!fixture.child<ctkCollapsibleButton>("VolumeInformationCollapsibleButton")->isEnabled());
  QVERIFY(!fixture.child<QPushButton>("CropButton")->isEnabled());
  // With no node to read, the controls must show these resting values rather than whatever was
  // shown last.
  QVERIFY(fixture.child<QCheckBox>("InterpolationEnabledCheckBox")->isChecked());
  QVERIFY(fixture.child<QRadioButton>("LinearRadioButton")->isChecked());
  QCOMPARE(fixture.child<ctkDoubleSpinBox>("SpacingScalingSpinBox")->value(), 1.0);
  QCOMPARE(fixture.problems(), QString("Select or create a new parameter node."));
  QVERIFY(fixture.fixShown());
  // "Fix" makes a parameter node.
  fixture.child<QPushButton>("InputErrorFixButton")->click();
  QVERIFY(fixture.parameters());
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCropVolumeParametersNode"), 2);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::spacingsFollowTheLengthUnitButKeepTheirRange()
{
  vtkNew<vtkKSDLScene> scene;
  auto* selection = vtkKSDLSelectionNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSelectionNode"));
  QVERIFY(selection);
  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetQuantity("length");
  unit->SetSuffix("cm");
  unit->SetPrecision(2);
  // The limits differ on purpose from the widget's 0 to 1e9, so a range taken over from the unit
  // would fail the checks below.
  unit->SetMinimumValue(-50.0);
  unit->SetMaximumValue(50.0);
  unit->SetDisplayCoefficient(0.1);
  // The unit needs to be in the scene before the selection node can refer to it by its ID, and
  // both are in place before the panel is made.
  scene->AddNode(unit);
  selection->SetUnitNodeID("length", unit->GetID());
  CropPanel fixture(scene);
  fixture.Panel->enter();
  auto* spacing = fixture.child<qKSDLCoordinatesWidget>("CroppedSpacingWidget");
  QVERIFY(spacing);
  // Suffix and precision come from the unit; the range stays 0 to 1e9.
  QCOMPARE(spacing->quantity(), QString("length"));
  QCOMPARE(spacing->decimals(), 2);
  QCOMPARE(spacing->minimum(), 0.0);
  QCOMPARE(spacing->maximum(), 1000000000.0);
  // The minimum and maximum flags are absent from this set; that is what keeps the unit's -50 to
  // 50 away from the spacing. The dimensions widget keeps the full set.
  QCOMPARE(int(spacing->unitAwareProperties()),
    int(qKSDLCoordinatesWidget::Prefix | qKSDLCoordinatesWidget::Suffix | qKSDLCoordinatesWidget::Precision |
        qKSDLCoordinatesWidget::Scaling));
  QCOMPARE(int(fixture.child<qKSDLCoordinatesWidget>("CroppedDimensionsWidget")->unitAwareProperties()),
    int(qKSDLCoordinatesWidget::All));
  // A spacing of 2 mm shows as 0.20 cm.
  spacing->setCoordinates(2.0, 2.0, 3.0);
  const QList<QDoubleSpinBox*> fields = spacing->findChildren<QDoubleSpinBox*>();
  QVERIFY(!fields.isEmpty());
  // 2.0 times the coefficient 0.1 is 0.2, written with two decimals and the suffix directly after
  // it. The first two coordinates are equal, so either of their fields would read the same.
  QCOMPARE(fields.first()->text(), QString("0.20cm"));
}

//-----------------------------------------------------------------------------
/// Warnings and worse logged while it lives.
struct LoggedWarnings
{
  // Qt's message handler is a plain function without user data, so the state is static. Only one
  // object may live at a time: a second would store handle() itself in Previous, and handle()
  // would then call itself without end.
  LoggedWarnings() { Previous = qInstallMessageHandler(&LoggedWarnings::handle); }
  ~LoggedWarnings() { qInstallMessageHandler(Previous); }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    // The two harmless levels are excluded by name because the enum's numbers do not follow
    // severity: QtInfoMsg is 4, above QtFatalMsg at 3.
    if (type != QtDebugMsg && type != QtInfoMsg)
    {
      Messages << message;
    }
    // Passing the message on keeps it in the test's normal output as well.
    Previous(type, context, message);
  }
  static QStringList Messages;
  static QtMessageHandler Previous;
};
QStringList LoggedWarnings::Messages;
QtMessageHandler LoggedWarnings::Previous = nullptr;

void qTarnelCropVolumeModuleTester::withoutParameterNodeNewNodesAreNoFault()
{
  // The panel first shown on a scene that holds an ROI, and ROIs added
  // before it has a parameter node: its selectors follow them, which is no
  // fault to report.
  vtkNew<vtkKSDLScene> scene;
  AddROI(scene, "R", true);
  // The list is static and outlives any one object, so it is emptied before recording.
  LoggedWarnings::Messages.clear();
  {
    // Declared before the fixture and so destroyed after it: warnings raised while the panel is
    // torn down are recorded too.
    LoggedWarnings logged;
    CropPanel fixture(scene);
    QVERIFY(!fixture.parameters());
    // This ROI arrives while the panel exists but has no parameter node to write a selection to.
    AddROI(scene, "S", true);
    fixture.Panel->enter();
    QVERIFY(fixture.parameters());
  }
  QVERIFY2(LoggedWarnings::Messages.isEmpty(), qPrintable(LoggedWarnings::Messages.join('\n')));
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::problemsAreListedAndFixed()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = ReadMRI(scene);
  QVERIFY(volume);
  CropPanel fixture(scene);
  fixture.Panel->enter();
  vtkKSDLCropVolumeParametersNode* parameters = fixture.parameters();
  parameters->SetInputVolumeNodeID(volume->GetID());
  QCOMPARE(fixture.problems(), QString("Select or create a new input ROI."));
  QVERIFY(fixture.fixShown());
  // "Fix" makes an ROI, fitted to the volume, shown with handles.
  fixture.child<QPushButton>("InputErrorFixButton")->click();
  vtkKSDLMarkupsROINode* roi = parameters->GetROINode();
  QVERIFY(roi);
  // Only the start of the name is compared, which leaves room for a suffix.
  QVERIFY(QString(roi->GetName()).startsWith("Crop Volume ROI"));
  double volumeBounds[6];
  volume->GetRASBounds(volumeBounds);
  double roiBounds[6];
  roi->GetRASBounds(roiBounds);
  for (int i = 0; i < 6; ++i)
  {
    // An absolute tolerance is used because QCOMPARE compares doubles relative to their size,
    // which is too strict for bounds near 0.
    QVERIFY(std::fabs(volumeBounds[i] - roiBounds[i]) < 1e-6);
  }
  QVERIFY(fixture.problems().isEmpty());
  QVERIFY(fixture.child<QPushButton>("CropButton")->isEnabled());

  // An output of another class: listed alone, "Fix" clears the output.
  vtkKSDLNode* vector = scene->AddNewNodeByClass("vtkKSDLVectorVolumeNode", "vector");
  // The ID is set on the parameter node directly, not through the output selector, so the panel
  // has to notice the mismatch from the node's change.
  parameters->SetOutputVolumeNodeID(vector->GetID());
  QCOMPARE(fixture.problems(), QString("Output volume type does not match input volume type."));
  QVERIFY(fixture.fixShown());
  QVERIFY(!fixture.child<QPushButton>("CropButton")->isEnabled());
  fixture.child<QPushButton>("InputErrorFixButton")->click();
  QVERIFY(!parameters->GetOutputVolumeNode());
  QVERIFY(!fixture.child<qKSDLNodeComboBox>("OutputVolumeComboBox")->currentNode());

  // Copying with a box that is not along the volume's axes: "Fix" snaps it.
  volume->SetIToRASDirection(0.8, 0.6, 0.0);
  // The two directions are of unit length (0.64 + 0.36 = 1) and at right angles (-0.48 + 0.48 =
  // 0): a turn of about 37 degrees about the third axis. The ROI stays as it was fitted before, so
  // its box no longer follows the volume.
  volume->SetJToRASDirection(-0.6, 0.8, 0.0);
  parameters->SetVoxelBased(true);
  QCOMPARE(fixture.problems(),
    QString("Interpolation is disabled and input ROI is not aligned with input volume axes."));
  QVERIFY(fixture.fixShown());
  fixture.child<QPushButton>("InputErrorFixButton")->click();
  // Asked of the logic itself, so it shows that "Fix" turned the box and did not merely switch
  // interpolation back on.
  QVERIFY(vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(parameters));
  QVERIFY(fixture.problems().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::applyCropsTheVolume()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = ReadMRI(scene);
  QVERIFY(volume);
  CropPanel fixture(scene);
  fixture.Panel->enter();
  vtkKSDLCropVolumeParametersNode* parameters = fixture.parameters();
  parameters->SetInputVolumeNodeID(volume->GetID());
  double bounds[6];
  volume->GetRASBounds(bounds);
  vtkKSDLMarkupsROINode* roi = AddROI(scene, "Box", true);
  roi->SetCenter(0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]));
  // The three lengths differ, so a mix-up of axes would show in the dimensions.
  roi->SetSize(30, 40, 50);
  fixture.child<qKSDLNodeComboBox>("InputROIComboBox")->setCurrentNode(roi);
  QCOMPARE(parameters->GetROINode(), roi);
  fixture.child<ctkDoubleSpinBox>("SpacingScalingSpinBox")->setValue(2.0);

  // The section shows what the crop will make.
  ctkCollapsibleButton* information = fixture.child<ctkCollapsibleButton>("VolumeInformationCollapsibleButton");
  // A click toggles the section, so the next check also relies on it starting collapsed.
  information->click();
  QVERIFY(!information->collapsed());
  const double* shown = fixture.child<qKSDLCoordinatesWidget>("CroppedDimensionsWidget")->coordinates();
  // Copied because coordinates() returns a pointer into the widget, whose values may change when
  // the crop is applied.
  const double expected[3] = { shown[0], shown[1], shown[2] };
  double spacing[3];
  volume->GetSpacing(spacing);
  // Length over scaled spacing, rounded to the nearest whole voxel: a spacing of 0.9 would give 30
  // / 1.8 = 16.67, plus 0.5 and floored, 17. The 2 is the spacing scale set above.
  QCOMPARE(expected[0], std::floor(30 / (2 * spacing[0]) + 0.5));

  QPushButton* apply = fixture.child<QPushButton>("CropButton");
  QVERIFY(apply->isEnabled());
  apply->click();
  // The parameter node had no output before the click, so this volume was made by the crop.
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  QVERIFY(output && output->GetImageData());
  QCOMPARE(fixture.child<qKSDLNodeComboBox>("OutputVolumeComboBox")->currentNode(), static_cast<vtkKSDLNode*>(output));
  int dims[3];
  output->GetImageData()->GetDimensions(dims);
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(double(dims[i]), expected[i]);
  }
  // A crop that fails says why.
  roi->SetCenter(bounds[1] + 500, 0, 0);
  // The box is 30 long on the first axis, so it now starts 485 beyond the volume's upper bound and
  // shares no voxel with it. The button must still be enabled, or the click would do nothing.
  apply->click();
  QVERIFY(fixture.problems().contains("outside"));
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleTester::pluginInstance()
{
  // The path comes from a macro set outside this code. instance() loads the library and returns
  // null when that fails, with the reason in errorString().
  QPluginLoader loader(TARNEL_CROPVOLUME_PLUGIN);
  QObject* instance = loader.instance();
  QVERIFY2(instance, qPrintable(loader.errorString()));
  QVERIFY(qobject_cast<qTarnelLoadableModule*>(instance));
  // The class is compared by its meta-object name, so the check rests on what the loaded library
  // itself reports.
  QCOMPARE(QString(instance->metaObject()->className()), QString("qTarnelCropVolumeModule"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // The runner's result becomes the exit code, which tells a test driver whether the run passed.
  return qTarnelRunGUITest<qTarnelCropVolumeModuleTester>("TarnelCropVolumeTest", argc, argv);
}

#include "qTarnelCropVolumeModuleTest.moc"

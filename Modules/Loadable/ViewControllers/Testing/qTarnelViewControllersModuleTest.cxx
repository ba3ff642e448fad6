// Tests of the View Controllers module in a running GUI application: the
// default-view settings read into and written from the default view nodes,
// the module's scene set-up (after the Views settings page stored the
// user's choices too), the panel's controllers in a real layout, and the
// plug-in as the module factory finds it.

#include "qTarnelViewControllersModule.h"
#include "qTarnelViewControllersModuleWidget.h"

#include "qTarnelGUITestApplication.h"
#include "qTarnelGUITestModal.h"
#include "qTarnelGUITestRestart.h"
#include "qTarnelGUITestSettingsFile.h"

#include <vtkTarnelViewControllersLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelSettingsViewsPanel.h>

#include <ctkCheckBox.h>
#include <ctkCollapsibleButton.h>
#include <ctkComboBox.h>
#include <ctkSettingsDialog.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceInformationWidget.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDViewInformationWidget.h>
#include <qKSDLThreeDWidget.h>
#include <qKSDLWidget.h>

#include <vtkKSDLEventIds.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>

#include <QCheckBox>
#include <QFile>
#include <QPluginLoader>
#include <QToolButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace
{
// Valid only while the application object made in main() exists.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

/// The groups of the default views, emptied.
void clearDefaultViewSettings()
{
  // A QSettings made without arguments uses the organisation and application names set in main(),
  // so these tests do not touch the settings of another program.
  QSettings settings;
  for (const char* group : { "DefaultSliceView", "Default3DView", "DefaultPlotView" })
  {
    // Removing a group name removes the keys below it as well.
    settings.remove(group);
  }
}

// Returns the direct keys of one group, sorted, so that tests can compare them with a literal list
// in alphabetical order.
QStringList keysOf(const QString& group)
{
  QSettings settings;
  settings.beginGroup(group);
  QStringList keys = settings.childKeys();
  keys.sort();
  return keys;
}

// A missing key gives an invalid QVariant, which converts to false, 0 or an empty text. A check
// for false therefore does not prove that a key exists; keysOf() does.
QVariant value(const QString& key)
{
  return QSettings().value(key);
}

// Tells whether the node's "Axial" preset, not its current plane, follows the given screen
// convention. A node without that preset matches neither convention.
bool axialIs(vtkKSDLSliceNode* node, bool patientRightIsScreenLeft)
{
  vtkNew<vtkMatrix3x3> expected;
  vtkKSDLSliceNode::GetAxialSliceToRASMatrix(expected, patientRightIsScreenLeft);
  vtkMatrix3x3* axial = node->GetSliceOrientationPreset("Axial");
  if (!axial)
  {
    return false;
  }
  // Compares the nine elements as one flat array, each within 1e-9.
  for (int i = 0; i < 9; ++i)
  {
    if (std::abs(axial->GetData()[i] - expected->GetData()[i]) > 1e-9)
    {
      return false;
    }
  }
  return true;
}

/// A module whose logic is not a view controllers logic.
class ModuleWithOtherLogic : public qTarnelViewControllersModule
{
protected:
  // New() returns a reference that passes to the caller. The type is the plain base logic, so a
  // cast to vtkTarnelViewControllersLogic gives null, which is the branch
  // sceneSetUpWithOtherLogic() needs.
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

// Searches the whole tree below parent by type and object name. A null parent or a missing child
// gives a warning with the name and a null result, so the log tells which widget a failing test
// looked for.
template <typename T>
T* child(QObject* parent, const QString& name)
{
  T* found = parent ? parent->findChild<T*>(name) : nullptr;
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelViewControllersModuleTester : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // QTest calls this before each test function and before each data row, so stored view settings
  // do not leak from one test into the next.
  void init();

  void emptySettingsChangeNothing();
  void sliceOrientation_data();
  void sliceOrientation();
  void sliceViewKeys();
  void threeDViewKeys();
  void plotViewKeys();
  void otherKeysLeftAlone();
  void nullNodes();
  void settingsFileLeftAloneAndNodesSetOutsideTheGroup();

  void sceneSetUp();
  void sceneSetUpWithOtherLogic();
  void viewsPageReachesNewViews();

  void panelControllers();
  void panelFollowsNodesAndLayout();
  void panelAdvancedSection();

  void pluginLoads();
};

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::init()
{
  clearDefaultViewSettings();
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::emptySettingsChangeNothing()
{
  vtkNew<vtkKSDLScene> scene;
  qTarnelViewControllersModule module;
  module.setKSDLScene(nullptr);
  vtkNew<vtkKSDLSliceNode> slice;
  vtkNew<vtkKSDLViewNode> view;
  vtkNew<vtkKSDLPlotViewNode> plot;
  // With no key stored, the three reads have to leave the nodes with the values their constructors
  // gave them, which the checks below spell out.
  module.readDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(view);
  module.readDefaultPlotViewSettings(plot);
  QVERIFY(axialIs(slice, true));
  QVERIFY(!slice->GetSliceEdgeVisibility3D());
  QCOMPARE(view->GetBoxVisible(), 1);
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  QCOMPARE(view->GetAmbientShadowsSizeScale(), 0.3);
  QCOMPARE(plot->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeNone));
  // Reading alone must not create keys; the write below does that.
  QVERIFY(keysOf("DefaultSliceView").isEmpty());

  // Writing creates every key of the group with the node's values.
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(view);
  module.writeDefaultPlotViewSettings(plot);
  // The lists are compared whole, so a key added to or dropped from what the module writes has to
  // be changed here too.
  QCOMPARE(keysOf("DefaultSliceView"), QStringList({ "Orientation", "OrientationMarkerSize", "OrientationMarkerType",
                                         "RulerType", "SliceEdgeVisibility3D" }));
  QCOMPARE(keysOf("Default3DView"),
    QStringList({ "AmbientShadowsIntensityScale", "AmbientShadowsIntensityShift", "AmbientShadowsSizeScale",
      "AmbientShadowsVolumeOpacityThreshold", "AxisLabelsVisibility", "BoxVisibility", "OrientationMarkerSize",
      "OrientationMarkerType", "RulerType", "ShadowsVisibility", "UseDepthPeeling", "UseOrthographicProjection" }));
  QCOMPARE(keysOf("DefaultPlotView"), QStringList({ "OrientationMarkerSize", "OrientationMarkerType", "RulerType" }));
  // Choices are stored as text, not as enumerator numbers, so the settings do not depend on the
  // order of the enumerators.
  QCOMPARE(value("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenLeft"));
  QCOMPARE(value("DefaultSliceView/SliceEdgeVisibility3D").toBool(), false);
  QCOMPARE(value("DefaultSliceView/OrientationMarkerType").toString(), QString("none"));
  QCOMPARE(value("DefaultSliceView/OrientationMarkerSize").toString(), QString("medium"));
  QCOMPARE(value("Default3DView/BoxVisibility").toBool(), true);
  QCOMPARE(value("Default3DView/UseOrthographicProjection").toBool(), false);
  QCOMPARE(value("Default3DView/UseDepthPeeling").toBool(), true);
  QCOMPARE(value("Default3DView/AmbientShadowsVolumeOpacityThreshold").toDouble(), 0.25);
  QCOMPARE(value("Default3DView/RulerType").toString(), QString("none"));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::sliceOrientation_data()
{
  // Each row gives the stored text, whether the read is expected to warn, and the screen
  // convention the presets must have afterwards.
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("warned");
  QTest::addColumn<bool>("patientRightIsScreenLeft");
  QTest::newRow("left") << "PatientRightIsScreenLeft" << false << true;
  QTest::newRow("right") << "PatientRightIsScreenRight" << false << false;
  // The text is matched with its case. This spelling is unknown to the module, so it warns and
  // falls back to screen left, although it looks like the right-hand choice.
  QTest::newRow("right in lower case") << "patientrightisscreenright" << true << true;
  QTest::newRow("empty") << "" << true << true;
}

void qTarnelViewControllersModuleTester::sliceOrientation()
{
  QFETCH(QString, stored);
  QFETCH(bool, warned);
  QFETCH(bool, patientRightIsScreenLeft);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceNode> red;
  red->SetLayoutName("Red");
  scene->AddNode(red);
  qTarnelViewControllersModule module;
  module.setKSDLScene(scene);
  vtkTarnelViewControllersLogic* logic = vtkTarnelViewControllersLogic::SafeDownCast(module.logic());
  QVERIFY(logic);
  // The scene was set up with the right-hand presets: the stored text decides again.
  vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(scene.GetPointer(), false);
  QSettings().setValue("DefaultSliceView/Orientation", stored);
  if (warned)
  {
    // Has to be registered before the read. QTest compares the whole text and fails the test when
    // the message does not come. The text contains the method's signature, so changing that
    // signature means changing it here.
    QTest::ignoreMessage(QtWarningMsg,
      QString("void qTarnelViewControllersModule::readDefaultSliceViewSettings(vtkKSDLSliceNode *): Unknown "
              "DefaultSliceView/Orientation setting \"%1\", using PatientRightIsScreenLeft instead.")
        .arg(stored)
        .toUtf8()
        .constData());
  }
  vtkKSDLSliceNode* defaultNode = logic->GetDefaultSliceViewNode();
  module.readDefaultSliceViewSettings(defaultNode);
  // The presets of the scene's template and of its slice nodes.
  QVERIFY(axialIs(defaultNode, patientRightIsScreenLeft));
  // The read is given the template only, yet the scene's existing slice node has to get the
  // presets as well.
  QVERIFY(axialIs(red, patientRightIsScreenLeft));
  // Writing back replaces an unknown text with a valid one: "patientrightisscreenright" ends up
  // stored as "PatientRightIsScreenLeft".
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(defaultNode);
  QCOMPARE(value("DefaultSliceView/Orientation").toString(),
    QString(patientRightIsScreenLeft ? "PatientRightIsScreenLeft" : "PatientRightIsScreenRight"));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::sliceViewKeys()
{
  qTarnelViewControllersModule module;
  {
    // The block ends the QSettings object before the module reads, and its destructor writes out
    // what is still pending.
    QSettings settings;
    settings.setValue("DefaultSliceView/SliceEdgeVisibility3D", true);
    settings.setValue("DefaultSliceView/OrientationMarkerType", "axes");
    settings.setValue("DefaultSliceView/OrientationMarkerSize", "large");
    settings.setValue("DefaultSliceView/RulerType", "thin");
  }
  // This node is in no scene and the module has been given none, so the read also has to work on a
  // node that stands alone.
  vtkNew<vtkKSDLSliceNode> slice;
  module.readDefaultSliceViewSettings(slice);
  QVERIFY(slice->GetSliceEdgeVisibility3D());
  QCOMPARE(slice->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes));
  QCOMPARE(slice->GetOrientationMarkerSize(), int(vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge));
  QCOMPARE(slice->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThin));

  // A node whose axial preset is the right-hand one within 0.001 counts as
  // right-hand; a farther one does not.
  vtkNew<vtkMatrix3x3> axial;
  vtkKSDLSliceNode::GetAxialSliceToRASMatrix(axial, false);
  // Moves one element by 0.0005, which is inside the tolerance of 0.001, so the preset still
  // counts as right-hand.
  axial->SetElement(0, 0, axial->GetElement(0, 0) + 0.0005);
  slice->AddSliceOrientationPreset("Axial", axial);
  slice->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  QCOMPARE(value("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenRight"));
  QCOMPARE(value("DefaultSliceView/OrientationMarkerType").toString(), QString("human"));
  QCOMPARE(value("DefaultSliceView/SliceEdgeVisibility3D").toBool(), true);
  // Adds another 0.01, which makes the total difference 0.0105. That is beyond 0.001, so the write
  // falls back to the left-hand text.
  axial->SetElement(0, 0, axial->GetElement(0, 0) + 0.01);
  slice->AddSliceOrientationPreset("Axial", axial);
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  QCOMPARE(value("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenLeft"));
  // Without an axial preset: left-hand.
  slice->RemoveSliceOrientationPreset("Axial");
  // Stores the opposite text first, so the left-hand value read below can only come from the
  // write.
  QSettings().setValue("DefaultSliceView/Orientation", "PatientRightIsScreenRight");
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  QCOMPARE(value("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenLeft"));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::threeDViewKeys()
{
  {
    // Box, axis labels and depth peeling are stored as false and shadows as true, together with
    // numbers and texts, so that each kind of value is read at least once. The marker size is left
    // out on purpose for the check further down.
    QSettings settings;
    settings.setValue("Default3DView/BoxVisibility", false);
    settings.setValue("Default3DView/AxisLabelsVisibility", false);
    settings.setValue("Default3DView/UseOrthographicProjection", false);
    settings.setValue("Default3DView/UseDepthPeeling", false);
    settings.setValue("Default3DView/ShadowsVisibility", true);
    settings.setValue("Default3DView/AmbientShadowsSizeScale", 0.55);
    settings.setValue("Default3DView/AmbientShadowsVolumeOpacityThreshold", 0.4);
    settings.setValue("Default3DView/AmbientShadowsIntensityScale", 2.5);
    settings.setValue("Default3DView/AmbientShadowsIntensityShift", -0.25);
    settings.setValue("Default3DView/OrientationMarkerType", "cube");
    settings.setValue("Default3DView/RulerType", "thick");
  }
  vtkNew<vtkKSDLViewNode> view;
  // Starts from the other mode, so the test shows that a stored false selects perspective and does
  // not merely leave the mode alone.
  view->SetRenderMode(vtkKSDLViewNode::Orthographic);
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(view);
  QCOMPARE(view->GetBoxVisible(), 0);
  QCOMPARE(view->GetAxisLabelsVisible(), 0);
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  QCOMPARE(view->GetUseDepthPeeling(), 0);
  QVERIFY(view->GetShadowsVisibility());
  QCOMPARE(view->GetAmbientShadowsSizeScale(), 0.55);
  QCOMPARE(view->GetAmbientShadowsVolumeOpacityThreshold(), 0.4);
  QCOMPARE(view->GetAmbientShadowsIntensityScale(), 2.5);
  QCOMPARE(view->GetAmbientShadowsIntensityShift(), -0.25);
  QCOMPARE(view->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeCube));
  QCOMPARE(view->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThick));
  // The size was not stored: the node keeps its own.
  QCOMPARE(view->GetOrientationMarkerSize(), int(vtkKSDLAbstractViewNode::OrientationMarkerSizeMedium));

  QSettings().setValue("Default3DView/UseOrthographicProjection", true);
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(view);
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));

  // From here the node is changed in memory and written, to check the way back from node to
  // settings.
  view->SetRenderMode(vtkKSDLViewNode::Perspective);
  view->SetAmbientShadowsIntensityShift(0.125);
  view->SetOrientationMarkerSize(vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall);
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(view);
  QCOMPARE(value("Default3DView/UseOrthographicProjection").toBool(), false);
  QCOMPARE(value("Default3DView/AmbientShadowsIntensityShift").toDouble(), 0.125);
  QCOMPARE(value("Default3DView/OrientationMarkerSize").toString(), QString("small"));
  // Shadows and box were not changed since the read, so the write has to give back the same
  // values, true and false.
  QCOMPARE(value("Default3DView/ShadowsVisibility").toBool(), true);
  QCOMPARE(value("Default3DView/BoxVisibility").toBool(), false);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::plotViewKeys()
{
  qTarnelViewControllersModule module;
  // Just one of the three keys is stored. The read takes it, and the write then completes the
  // group with the node's marker type and ruler type.
  QSettings().setValue("DefaultPlotView/OrientationMarkerSize", "small");
  vtkNew<vtkKSDLPlotViewNode> plot;
  module.readDefaultPlotViewSettings(plot);
  QCOMPARE(plot->GetOrientationMarkerSize(), int(vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall));
  plot->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThin);
  module.writeDefaultPlotViewSettings(plot);
  QCOMPARE(keysOf("DefaultPlotView"), QStringList({ "OrientationMarkerSize", "OrientationMarkerType", "RulerType" }));
  QCOMPARE(value("DefaultPlotView/RulerType").toString(), QString("thin"));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::otherKeysLeftAlone()
{
  {
    QSettings settings;
    // Keys the module does not know must survive a read and a write. A write that cleared the
    // group before filling it would lose them.
    settings.setValue("DefaultSliceView/SomethingElse", "kept");
    settings.setValue("Default3DView/Other", 42);
  }
  qTarnelViewControllersModule module;
  vtkNew<vtkKSDLSliceNode> slice;
  vtkNew<vtkKSDLViewNode> view;
  module.readDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(view);
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(view);
  QCOMPARE(value("DefaultSliceView/SomethingElse").toString(), QString("kept"));
  QCOMPARE(value("Default3DView/Other").toInt(), 42);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::nullNodes()
{
  qTarnelViewControllersModule module;
  // One stored key makes it visible whether a call with a null node changes the group: it must
  // still be the only key at the end.
  QSettings().setValue("Default3DView/BoxVisibility", false);
  // The messages name the method that was called. The three static methods appear with "static" in
  // front, and two blanks separate the signature from "failed".
  const QStringList signatures = {
    "void qTarnelViewControllersModule::readDefaultSliceViewSettings(vtkKSDLSliceNode *)",
    "static void qTarnelViewControllersModule::readDefaultThreeDViewSettings(vtkKSDLViewNode *)",
    "static void qTarnelViewControllersModule::writeDefaultSliceViewSettings(vtkKSDLSliceNode *)",
    "static void qTarnelViewControllersModule::writeDefaultThreeDViewSettings(vtkKSDLViewNode *)",
    "void qTarnelViewControllersModule::readDefaultPlotViewSettings(vtkKSDLPlotViewNode *)",
    "void qTarnelViewControllersModule::writeDefaultPlotViewSettings(vtkKSDLPlotViewNode *)"
  };
  // All six messages are registered before the first call. Each registration takes one message, so
  // a method that stayed silent on null would fail the test.
  for (const QString& signature : signatures)
  {
    QTest::ignoreMessage(QtCriticalMsg, (signature + "  failed: defaultViewNode is invalid").toUtf8().constData());
  }
  module.readDefaultSliceViewSettings(nullptr);
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(nullptr);
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(nullptr);
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(nullptr);
  module.readDefaultPlotViewSettings(nullptr);
  module.writeDefaultPlotViewSettings(nullptr);
  // Nothing was written.
  QCOMPARE(keysOf("DefaultSliceView"), QStringList());
  QCOMPARE(keysOf("Default3DView"), QStringList({ "BoxVisibility" }));
  QCOMPARE(keysOf("DefaultPlotView"), QStringList());
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::settingsFileLeftAloneAndNodesSetOutsideTheGroup()
{
  // The module reads and writes through the application's settings object:
  // a value it holds that is not written yet stays unwritten (a settings
  // object of the module's own would rewrite the file at once, as many times
  // as the start makes one).
  QSettings* settings = app()->userSettings();
  settings->setValue("DefaultSliceView/SliceEdgeVisibility3D", true);
  settings->setValue("Default3DView/BoxVisibility", false);
  // Made before NotWrittenYet is set, so a settings file written with that value in it would no
  // longer match what this object noted.
  const qTarnelGUITestSettingsFile file(settings);
  settings->setValue("ViewControllersTest/NotWrittenYet", 7);

  // A node's change reaches its observers while the module reads: one that
  // reads the application's settings then finds them at the top level.
  QStringList groupsSeen;
  // Records the group the application's settings object is in each time the node reports a change.
  // groupsSeen is captured by reference; it is declared before the two nodes, so it outlives their
  // observers.
  auto observe = [&groupsSeen, settings](vtkObject* node) {
    vtkNew<vtkCallbackCommand> command;
    // The closure is copied to the heap because the callback only takes a plain pointer. The
    // delete callback frees it when the command goes away.
    command->SetClientData(new std::function<void()>([&groupsSeen, settings]() { groupsSeen << settings->group(); }));
    command->SetClientDataDeleteCallback([](void* data) { delete static_cast<std::function<void()>*>(data); });
    // A lambda without captures converts to the function pointer VTK expects. What it needs
    // reaches it through the client data.
    command->SetCallback(
      [](vtkObject*, unsigned long, void* data, void*) { (*static_cast<std::function<void()>*>(data))(); });
    // The node takes its own reference to the command, which therefore stays alive after the local
    // vtkNew ends.
    node->AddObserver(vtkCommand::ModifiedEvent, command);
  };
  qTarnelViewControllersModule module;
  vtkNew<vtkKSDLSliceNode> slice;
  vtkNew<vtkKSDLViewNode> view;
  observe(slice);
  observe(view);
  module.readDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(view);
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(view);
  QVERIFY(slice->GetSliceEdgeVisibility3D());
  QCOMPARE(view->GetBoxVisible(), 0);
  // Proves that the observers did run. With an empty list, the next check would pass without
  // testing anything.
  QVERIFY(groupsSeen.size() >= 2);
  // Keeps the entries with at least one character, that is the notifications sent while a group
  // was open. An empty group name means the top level, so none may remain.
  QCOMPARE(groupsSeen.filter(QRegularExpression(".")), QStringList());
  // The module must also leave the shared settings object at the top level, since other code would
  // otherwise read and write its keys inside the module's group.
  QVERIFY(settings->group().isEmpty());

  // Comes before synced(), which writes the pending values out and so changes the file.
  QVERIFY(file.unchanged());
  // Written out with the application's settings, the module's keys with it.
  const QByteArray after = file.synced();
  // The value that was pending and the module's two groups have to arrive in the file together.
  QVERIFY(after.contains("NotWrittenYet=7"));
  QVERIFY(after.contains("[DefaultSliceView]"));
  QVERIFY(after.contains("[Default3DView]"));
  // Written again with nothing changed (as at every start), the defaults
  // leave the file as it is.
  const qTarnelGUITestSettingsFile written(settings);
  // The nodes have not changed since the last write, so these calls store values that are already
  // there.
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(slice);
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(view);
  QVERIFY(written.notRewritten());
  // init() clears the three view groups only, so this test removes its own group.
  settings->remove("ViewControllersTest");
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::sceneSetUp()
{
  {
    // Stored before the module gets its scene, because setKSDLScene() is the moment at which the
    // module reads them.
    QSettings settings;
    settings.setValue("DefaultSliceView/Orientation", "PatientRightIsScreenRight");
    settings.setValue("DefaultSliceView/SliceEdgeVisibility3D", true);
    settings.setValue("Default3DView/UseOrthographicProjection", true);
    settings.setValue("Default3DView/OrientationMarkerType", "human");
    settings.setValue("DefaultPlotView/RulerType", "thick");
  }
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceNode> red;
  // The view nodes join the scene before the module does. They therefore cannot start from the
  // module's templates and depend on the reset to get the settings.
  red->SetLayoutName("Red");
  red->SetLayoutLabel("R");
  red->SetOrientation("Axial");
  scene->AddNode(red);
  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName("1");
  scene->AddNode(view);
  vtkNew<vtkKSDLPlotViewNode> plot;
  plot->SetLayoutName("PlotView1");
  scene->AddNode(plot);

  qTarnelViewControllersModule module;
  // This one call has to read the settings into the templates, reset the scene's view nodes to
  // them and write the complete groups back. The checks below follow that order.
  module.setKSDLScene(scene);
  vtkTarnelViewControllersLogic* logic = vtkTarnelViewControllersLogic::SafeDownCast(module.logic());
  QVERIFY(logic);
  QCOMPARE(logic->GetKSDLScene(), scene.GetPointer());
  // The defaults hold the settings ...
  QVERIFY(axialIs(logic->GetDefaultSliceViewNode(), false));
  QVERIFY(logic->GetDefaultSliceViewNode()->GetSliceEdgeVisibility3D());
  QCOMPARE(logic->GetDefaultThreeDViewNode()->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  // ... and every view node of the scene took them, keeping its own place.
  QVERIFY(red->GetSliceEdgeVisibility3D());
  // The preset now follows the right-hand convention, while the name and label of the view stay
  // its own.
  QVERIFY(axialIs(red, false));
  QCOMPARE(QString(red->GetOrientation()), QString("Axial"));
  QCOMPARE(QString(red->GetLayoutLabel()), QString("R"));
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QCOMPARE(view->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman));
  QCOMPARE(QString(view->GetLayoutName()), QString("1"));
  // Every key of the slice and 3D groups exists now; the plot group is
  // neither read nor written.
  QCOMPARE(keysOf("DefaultSliceView").size(), 5);
  // Two keys were stored in each of these groups. The others, up to 5 and 12, were filled in from
  // the templates by the write.
  QCOMPARE(keysOf("Default3DView").size(), 12);
  QCOMPARE(value("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenRight"));
  // The group still has the one key stored above, and the plot view kept its own ruler type
  // instead of "thick".
  QCOMPARE(keysOf("DefaultPlotView"), QStringList({ "RulerType" }));
  QCOMPARE(plot->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeNone));

  // A view node added later starts from the defaults.
  vtkKSDLViewNode* second = vtkKSDLViewNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLViewNode", "View2"));
  QVERIFY(second);
  // No reset runs for this node; it gets the orthographic mode from the scene's template when it
  // is made.
  QCOMPARE(second->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::sceneSetUpWithOtherLogic()
{
  // Differs from the mode a new 3D view node starts with, so the test would notice if the setting
  // were applied after all.
  QSettings().setValue("Default3DView/UseOrthographicProjection", true);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> view;
  scene->AddNode(view);
  ModuleWithOtherLogic module;
  // Registered before the call that reports it. The text carries the signature of setKSDLScene(),
  // which has to match exactly.
  QTest::ignoreMessage(QtCriticalMsg,
    "virtual void qTarnelViewControllersModule::setKSDLScene(vtkKSDLScene *)  failed: logic is invalid");
  module.setKSDLScene(scene);
  // The module still takes the scene. It stops after that: the view keeps perspective, no template
  // is made and no further key is written.
  QCOMPARE(module.ksdlScene(), scene.GetPointer());
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  QCOMPARE(scene->GetNumberOfDefaultNodes(), 0);
  QCOMPARE(keysOf("Default3DView"), QStringList({ "UseOrthographicProjection" }));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::viewsPageReachesNewViews()
{
  // The user chooses on the Views page and presses OK; the next scene set-up
  // of the module gives the views those choices.
  qTarnelSettingsViewsPanel* panel = qobject_cast<qTarnelSettingsViewsPanel*>(app()->settingsDialog()->panel("Views"));
  QVERIFY(panel);
  LaterOnRestart later;
  {
    qTarnelGUITestModal modal;
    // Handed over before the dialog is opened, because the choices and the final accept take place
    // during openSettingsDialog(). The lambda captures by reference, so panel has to exist until
    // that call returns.
    modal.then([&](QDialog* dialog) {
      panel->setThreeDOrientationMarkerType("axes");
      panel->setSliceRulerType("thick");
      child<QCheckBox>(panel, "ThreeDUseOrthographicProjectionCheckBox")->setChecked(true);
      child<QCheckBox>(panel, "SliceEdgeVisibility3DCheckBox")->setChecked(true);
      ctkComboBox* orientation = child<ctkComboBox>(panel, "SliceViewOrientationComboBox");
      // Finds the entry by its stored value, not by its visible text or position, so a translated
      // or reordered list does not matter.
      orientation->setCurrentIndex(orientation->findData("PatientRightIsScreenRight"));
      return qTarnelGUITestModal::accept()(dialog);
    });
    app()->openSettingsDialog("Views");
  }
  // After the dialog is accepted, the settings have to hold the texts the module reads. This is
  // the only link between the page and the new module below.
  QCOMPARE(value("Default3DView/OrientationMarkerType").toString(), QString("axes"));
  QCOMPARE(value("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenRight"));
  // The views made so far keep their look until the next start.
  QVERIFY(later.Labels.contains("Slice view ruler type"));

  // A new scene with a new module stands for the next start: the views are there first and get the
  // stored choices when the module is given the scene.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName("1");
  scene->AddNode(view);
  vtkNew<vtkKSDLSliceNode> green;
  green->SetLayoutName("Green");
  // Uses another plane than the axial one, to show that the change of screen convention reaches
  // the other presets too.
  green->SetOrientation("Coronal");
  scene->AddNode(green);
  qTarnelViewControllersModule module;
  module.setKSDLScene(scene);
  QCOMPARE(view->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes));
  QCOMPARE(view->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QCOMPARE(green->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThick));
  QVERIFY(green->GetSliceEdgeVisibility3D());
  QCOMPARE(QString(green->GetOrientation()), QString("Coronal"));
  vtkNew<vtkMatrix3x3> coronal;
  // The second argument false asks for patient right on screen right, the convention chosen on the
  // page.
  vtkKSDLSliceNode::GetCoronalSliceToRASMatrix(coronal, false);
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      // The view kept the name "Coronal" but must have the rotation of the new convention, element
      // by element.
      QCOMPARE(green->GetSliceToRAS()->GetElement(row, column), coronal->GetElement(row, column));
    }
  }
  // The page shows the values the module wrote back.
  panel->reloadSettings();
  QCOMPARE(panel->threeDOrientationMarkerType(), QString("axes"));
  // The page belongs to the application's settings dialog and outlives this test. Putting its
  // defaults back and applying them keeps these choices away from whatever uses the page later.
  panel->restoreDefaultSettings();
  panel->applySettings();
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::panelControllers()
{
  vtkNew<vtkKSDLScene> scene;
  // Declared before the layout manager that works in it, so it is destroyed after that manager.
  QWidget viewport;
  viewport.resize(700, 500);
  qTarnelLayoutManager layoutManager(&viewport);
  // The application now points to a local object, which is why the pointer is cleared again at the
  // end of the test.
  app()->setLayoutManager(&layoutManager);
  layoutManager.setKSDLScene(scene);
  layoutManager.setLayout(vtkKSDL::LayoutConventionalView);
  viewport.show();
  // Waits for the window system to show the window, so the views have a real window before the
  // controllers are examined.
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));

  qTarnelViewControllersModule module;
  // Set before the panel is asked for, because the panel's object name is made from it:
  // "ViewControllers" gives "ViewControllersModuleWidget".
  module.setName("ViewControllers");
  module.initialize(nullptr);
  module.setKSDLScene(scene);
  qTarnelViewControllersModuleWidget* panel =
    dynamic_cast<qTarnelViewControllersModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  // The panel is named after the module.
  QCOMPARE(panel->objectName(), QString("ViewControllersModuleWidget"));
  QCOMPARE(panel->ksdlScene(), scene.GetPointer());
  ctkCollapsibleButton* slices = child<ctkCollapsibleButton>(panel, "SliceControllersCollapsibleButton");
  ctkCollapsibleButton* threeD = child<ctkCollapsibleButton>(panel, "ThreeDViewControllersCollapsibleButton");
  QVERIFY(slices && threeD);
  QCOMPARE(slices->text(), QString("Slice Controllers"));
  QVERIFY(child<ctkCollapsibleButton>(panel, "AdvancedCollapsibleButton")->collapsed());

  // Three slice controllers and one 3D controller, each in its section and
  // laid out as panels.
  const QList<qKSDLSliceControllerWidget*> sliceControllers =
    slices->findChildren<qKSDLSliceControllerWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // Only direct children of the section are searched, so a controller placed in the wrong section
  // or nested deeper would change the count.
  QCOMPARE(sliceControllers.size(), 3);
  const QList<qKSDLThreeDViewControllerWidget*> threeDControllers =
    threeD->findChildren<qKSDLThreeDViewControllerWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QCOMPARE(threeDControllers.size(), 1);
  QStringList names;
  for (qKSDLSliceControllerWidget* controller : sliceControllers)
  {
    QVERIFY(controller->sliceLogic());
    // isVisibleTo() asks whether the button would show if its controller did. The answer is
    // meaningful here although the panel itself has not been shown.
    QVERIFY(!controller->pinButton()->isVisibleTo(controller));
    names << QString(controller->ksdlSliceNode()->GetLayoutName());
  }
  // The order in which the controllers were made does not matter to this test, so the names are
  // sorted before the comparison.
  names.sort();
  QCOMPARE(names, QStringList({ "Green", "Red", "Yellow" }));
  vtkKSDLSliceNode* red = layoutManager.sliceWidget("Red")->ksdlSliceNode();
  qKSDLSliceControllerWidget* redController = qobject_cast<qKSDLSliceControllerWidget*>(panel->controller(red));
  QVERIFY(redController);
  // Controller and view have to share one logic object. With a logic of its own, the controller
  // would not act on the view in the layout.
  QCOMPARE(redController->sliceLogic(), layoutManager.sliceWidget("Red")->sliceLogic());
  QCOMPARE(threeDControllers.first()->viewLogic(), layoutManager.threeDWidget(0)->viewLogic());
  QCOMPARE(threeDControllers.first()->ksdlViewNode(),
    static_cast<vtkKSDLAbstractViewNode*>(layoutManager.threeDWidget(0)->ksdlViewNode()));

  // Takes the module off the scene and clears the application's pointer while the scene, the
  // viewport and the layout manager still exist.
  module.setKSDLScene(nullptr);
  app()->setLayoutManager(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::panelFollowsNodesAndLayout()
{
  vtkNew<vtkKSDLScene> scene;
  QWidget viewport;
  viewport.resize(700, 500);
  qTarnelLayoutManager layoutManager(&viewport);
  app()->setLayoutManager(&layoutManager);
  layoutManager.setKSDLScene(scene);
  layoutManager.setLayout(vtkKSDL::LayoutConventionalView);
  viewport.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));

  qTarnelViewControllersModule module;
  module.initialize(nullptr);
  module.setKSDLScene(scene);
  qTarnelViewControllersModuleWidget* panel =
    dynamic_cast<qTarnelViewControllersModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  const int before = panel->controllerCount();
  // The conventional layout gives three slice views and one 3D view. The counts below are relative
  // to these 4 entries.
  QCOMPARE(before, 4);

  // A slice node added to the scene gets a controller; a second report of
  // it makes no second one.
  vtkNew<vtkKSDLSliceNode> extra;
  extra->SetLayoutName("Extra");
  scene->AddNode(extra);
  QCOMPARE(panel->controllerCount(), before + 1);
  QVERIFY(qobject_cast<qKSDLSliceControllerWidget*>(panel->controller(extra)));
  QTest::ignoreMessage(QtDebugMsg,
    "qTarnelViewControllersModuleWidgetPrivate::createController - Node already added to module");
  // Calls the slot by name, as if the scene had reported the node again. The arguments must be
  // passed as vtkObject pointers to match the slot's parameter types.
  QMetaObject::invokeMethod(panel, "onNodeAddedEvent", Q_ARG(vtkObject*, scene.GetPointer()),
    Q_ARG(vtkObject*, extra.GetPointer()));
  QCOMPARE(panel->controllerCount(), before + 1);
  // A 3D view node without a 3D widget: an entry without controller.
  vtkNew<vtkKSDLViewNode> lonely;
  lonely->SetLayoutName("Lonely");
  lonely->SetName("Lonely");
  scene->AddNode(lonely);
  // controllerCount() counts entries, so a view node without a widget counts too: 4 from the
  // layout, the extra slice node and this one make 6.
  QCOMPARE(panel->controllerCount(), before + 2);
  // Removed nodes lose their controllers.
  QPointer<QWidget> extraController = panel->controller(extra);
  QTest::ignoreMessage(QtDebugMsg, "qTarnelViewControllersModuleWidget::onNodeRemovedEvent - layoutName: Extra");
  scene->RemoveNode(extra);
  // Only the entry of the removed node goes, which takes the count from 6 to 5.
  QCOMPARE(panel->controllerCount(), before + 1);
  // The QPointer turns null when its widget is deleted, so this shows that the controller is gone
  // and not just hidden.
  QVERIFY(extraController.isNull());
  QTest::ignoreMessage(QtDebugMsg, "qTarnelViewControllersModuleWidget::onNodeRemovedEvent - layoutName: Lonely");
  scene->RemoveNode(lonely);
  QCOMPARE(panel->controllerCount(), before);
  // A removed node without an entry.
  vtkNew<vtkKSDLSliceNode> stranger;
  stranger->SetLayoutName("Stranger");
  // Two messages are expected in turn: the handler first reports the layout name, then the search
  // for an entry fails. The node was never in the scene, so the count must not change.
  QTest::ignoreMessage(QtDebugMsg, "qTarnelViewControllersModuleWidget::onNodeRemovedEvent - layoutName: Stranger");
  QTest::ignoreMessage(QtDebugMsg,
    "qTarnelViewControllersModuleWidgetPrivate::removeController - Node has no Controller managed by this module.");
  QMetaObject::invokeMethod(panel, "onNodeRemovedEvent", Q_ARG(vtkObject*, scene.GetPointer()),
    Q_ARG(vtkObject*, stranger.GetPointer()));
  QCOMPARE(panel->controllerCount(), before);

  // Nodes added in a batch are not reported one by one: the panel catches up
  // when the batch ends, and drops the entries of nodes removed in it.
  {
    // This vtkNew keeps the node alive after the scene has dropped it, so it can still be used to
    // look up its entry below.
    vtkNew<vtkKSDLSliceNode> removed;
    removed->SetLayoutName("Removed");
    scene->AddNode(removed);
    QCOMPARE(panel->controllerCount(), before + 1);
    QPointer<QWidget> removedController = panel->controller(removed);
    scene->StartState(vtkKSDLScene::BatchProcessState);
    vtkNew<vtkKSDLSliceNode> batched;
    batched->SetLayoutName("Batched");
    scene->AddNode(batched);
    scene->RemoveNode(removed);
    // During the batch the panel still shows the state from before it: no controller for the added
    // node, and the old one for the removed node.
    QVERIFY(!panel->controller(batched));
    QVERIFY(panel->controller(removed));
    // Ending the batch makes the panel compare its entries with the scene. All the changes checked
    // next happen within this call.
    scene->EndState(vtkKSDLScene::BatchProcessState);
    QVERIFY(qobject_cast<qKSDLSliceControllerWidget*>(panel->controller(batched)));
    QVERIFY(!panel->controller(removed));
    QVERIFY(removedController.isNull());
    // Every view node of the scene has its entry, and only those.
    int viewNodes = 0;
    for (const char* className : { "vtkKSDLSliceNode", "vtkKSDLViewNode", "vtkKSDLPlotViewNode" })
    {
      viewNodes += scene->GetNumberOfNodesByClass(className);
    }
    QCOMPARE(panel->controllerCount(), viewNodes);
    QTest::ignoreMessage(QtDebugMsg, "qTarnelViewControllersModuleWidget::onNodeRemovedEvent - layoutName: Batched");
    // Outside a batch a removal is reported at once, so the entry goes without waiting for a later
    // update.
    scene->RemoveNode(batched);
    QCOMPARE(panel->controllerCount(), viewNodes - 1);
  }

  // A layout without the 3D view hides its controller; back again it shows.
  vtkKSDLViewNode* viewNode = layoutManager.threeDWidget(0)->ksdlViewNode();
  // Both pointers are taken before the layout changes, so the checks below show that the same
  // widgets are hidden and shown again, not replaced.
  QWidget* threeDController = panel->controller(viewNode);
  QWidget* redController = panel->controller(layoutManager.sliceWidget("Red")->ksdlSliceNode());
  QVERIFY(threeDController && redController);
  panel->show();
  layoutManager.setLayout(vtkKSDL::LayoutOneUpRedSliceView);
  // isHidden() tells whether the widget itself was hidden, whereas a widget can also be invisible
  // just because its parent is.
  QVERIFY(threeDController->isHidden());
  QVERIFY(!redController->isHidden());
  layoutManager.setLayout(vtkKSDL::LayoutConventionalView);
  QVERIFY(!threeDController->isHidden());
  panel->hide();

  module.setKSDLScene(nullptr);
  app()->setLayoutManager(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::panelAdvancedSection()
{
  vtkNew<vtkKSDLScene> scene;
  // This test makes no layout manager, so the view nodes exist in the scene without any widgets to
  // control them.
  vtkNew<vtkKSDLSliceNode> red;
  red->SetLayoutName("Red");
  scene->AddNode(red);
  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName("1");
  scene->AddNode(view);
  vtkNew<vtkKSDLPlotViewNode> plot;
  plot->SetLayoutName("PlotView1");
  scene->AddNode(plot);

  qTarnelViewControllersModule module;
  module.initialize(nullptr);
  module.setKSDLScene(scene);
  QWidget* panel = dynamic_cast<QWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  // No layout manager: no controllers.
  QCOMPARE(qobject_cast<qTarnelViewControllersModuleWidget*>(panel)->controllerCount(), 0);
  qKSDLNodeComboBox* selector = child<qKSDLNodeComboBox>(panel, "KSDLViewNodeComboBox");
  qKSDLSliceInformationWidget* sliceInformation =
    child<qKSDLSliceInformationWidget>(panel, "KSDLSliceInformationWidget");
  qKSDLThreeDViewInformationWidget* threeDInformation =
    child<qKSDLThreeDViewInformationWidget>(panel, "KSDLThreeDViewInformationWidget");
  QVERIFY(selector && sliceInformation && threeDInformation);
  QCOMPARE(selector->nodeTypes(), QStringList({ "vtkKSDLSliceNode", "vtkKSDLViewNode", "vtkKSDLPlotViewNode" }));
  // The selector has to list hidden nodes as well. It offers neither adding nor removing, so it
  // can choose a view but cannot change which views exist.
  QVERIFY(selector->showHidden());
  QVERIFY(!selector->addEnabled());
  QVERIFY(!selector->removeEnabled());
  QCOMPARE(selector->ksdlScene(), scene.GetPointer());

  // The section with these widgets starts collapsed. It is opened first, so that the hidden states
  // checked below come from the selection alone.
  qTarnelOpenSectionsAround(sliceInformation);
  // A plot view matches neither information widget, so both have to be hidden. The two selections
  // after it show one widget each and hide the other again.
  selector->setCurrentNode(plot);
  QVERIFY(sliceInformation->isHidden());
  QVERIFY(threeDInformation->isHidden());
  selector->setCurrentNode(red);
  QVERIFY(!sliceInformation->isHidden());
  QVERIFY(threeDInformation->isHidden());
  selector->setCurrentNode(view);
  QVERIFY(sliceInformation->isHidden());
  QVERIFY(!threeDInformation->isHidden());
  module.setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModuleTester::pluginLoads()
{
  // The macro comes from the build and gives the plug-in to load. Loading it at run time tests the
  // plug-in itself, not the module class linked into this program.
  QPluginLoader loader(TARNEL_VIEWCONTROLLERS_PLUGIN);
  QObject* instance = loader.instance();
  // Prints the loader's own error text on failure, for example an unresolved symbol, which a plain
  // QVERIFY would not show.
  QVERIFY2(instance, qPrintable(loader.errorString()));
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(instance);
  QVERIFY(module);
  QCOMPARE(module->title(), QString("View Controllers"));
  // The expected list has one element, a null QString; an empty list would not be equal to it.
  QCOMPARE(module->categories(), QStringList() << QString());
  QVERIFY(module->helpText().startsWith("The ViewControllers module allows modifying the views options.<br>"));
  QVERIFY(!module->icon().isNull());
  QVERIFY(vtkTarnelViewControllersLogic::SafeDownCast(module->logic()));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first and so destroyed last: the directory is removed only after the application that
  // uses it has ended.
  QTemporaryDir home;
  // These variables are set before the application object is made, so that settings, cache and
  // temporary files go to the temporary directory and not to the home of whoever runs the test.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The two names decide which settings the QSettings objects without arguments use, so they have
  // to be set before the first of these is made.
  QCoreApplication::setOrganizationName("TarnelViewControllersTest");
  QCoreApplication::setApplicationName("TarnelViewControllersTest");
  // Has to come before the application object is constructed, since it prepares settings that are
  // read at construction.
  qKSDLWidget::preInitializeApplication();
  // The arguments are writable arrays because argv is an array of plain char pointers, to which a
  // string literal does not convert.
  char program[] = "qTarnelViewControllersModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments without the closing null pointer. Qt keeps a reference to this
  // variable and the array, so both have to live as long as the application.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The block destroys the tester before the application ends. QTest gets the real command line,
    // so its own options still work, while the application sees only the fixed arguments above.
    qTarnelViewControllersModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelViewControllersModuleTest.moc"

/*
 * Keeps the user's default display options for slice, 3D and plot views in step between QSettings
 * groups and the default view nodes held by the module logic. When a scene is set, setKSDLScene
 * reads the slice and 3D groups into their nodes, writes the nodes' values back so that missing
 * keys get stored, and then resets the view nodes to those defaults. Reading takes two phases:
 * values are collected as callbacks while a group is open, and the callbacks run after it closes.
 * Read and write functions are linked by their group and key names, which have to match. The
 * remaining methods describe the module and create its widget and logic.
 */
#include "qTarnelViewControllersModule.h"

#include "qTarnelViewControllersModuleWidget.h"

#include <vtkTarnelViewControllersLogic.h>

#include <qTarnelCoreApplication.h>
#include <qTarnelSettingsUtils.h>

#include <vtkExtrasMathUtilities.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkMatrix3x3.h>
#include <vtkNew.h>

#include <QDebug>
#include <QScopedPointer>
#include <QSettings>

#include <functional>
#include <vector>

namespace
{
// Stored as text under DefaultSliceView/Orientation. The reader compares against these strings and
// the writer stores them, so changing one makes files that already hold it fall into the
// unknown-value branch of readDefaultSliceViewSettings.
const char* const PatientRightIsScreenLeft = "PatientRightIsScreenLeft";
const char* const PatientRightIsScreenRight = "PatientRightIsScreenRight";

/// The application's user settings opened at \a group, or without an
/// application a settings object of the default file. Sharing the
/// application's object matters at start: every other settings object made
/// while it holds values not written yet rewrites the file (and waits for the
/// disk) at once, where the shared one writes them out once.
class GroupSettings
{
public:
  // Changes the key prefix of the settings object until the destructor runs. On the application's
  // shared object this affects whoever else uses it meanwhile, so keep the object's scope short.
  // Opening a second group inside the first would nest them, giving keys such as
  // DefaultSliceView/Default3DView/BoxVisibility.
  explicit GroupSettings(const char* group)
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    this->Settings = app ? app->userSettings() : nullptr;
    // Covers both a missing application and an application that returns no settings object.
    if (!this->Settings)
    {
      this->Own.reset(new QSettings);
      this->Settings = this->Own.data();
    }
    this->Settings->beginGroup(group);
  }
  // The destructor body runs before the members are destroyed, so a settings object held by Own
  // still exists when its group is closed.
  ~GroupSettings() { this->Settings->endGroup(); }
  QSettings& operator*() const { return *this->Settings; }

private:
  Q_DISABLE_COPY(GroupSettings)
  QScopedPointer<QSettings> Own;
  // Points either at the application's object, which is not deleted here, or at the one Own holds.
  // The constructor leaves it non-null, so the other members use it unchecked.
  QSettings* Settings = nullptr;
};

/// What reading a group found, each to be applied to the view nodes once the
/// group is closed: a node's change reaches observers at once, and one that
/// read the application's settings while the group is open would read the
/// group's keys.
using Reads = std::vector<std::function<void()>>;

// Queues a call of set if the key exists. A missing key queues nothing, so the node keeps the
// value it has. The setter is copied into the callback, but a node pointer inside it is not kept
// alive: the node must exist until apply has run.
template <typename Setter>
void readBool(QSettings& settings, const char* key, Setter set, Reads& reads)
{
  if (settings.contains(key))
  {
    // Converted now, because the key could not be found under its short name once the group is
    // closed. Text from a settings file converts too: "false" and "0" give false, "true" and "1"
    // give true.
    const bool value = settings.value(key).toBool();
    reads.emplace_back([set, value]() { set(value); });
  }
}

// Works as readBool does, for numbers. Text that is not a number converts to 0.0, and that value
// is passed to the setter like any other.
template <typename Setter>
void readDouble(QSettings& settings, const char* key, Setter set, Reads& reads)
{
  if (settings.contains(key))
  {
    const double value = settings.value(key).toDouble();
    reads.emplace_back([set, value]() { set(value); });
  }
}

// Hands the setter UTF-8 bytes, since the node classes take their names as C strings. The callback
// owns its copy of the bytes, so constData() is still valid when it runs later.
template <typename Setter>
void readText(QSettings& settings, const char* key, Setter set, Reads& reads)
{
  if (settings.contains(key))
  {
    const QByteArray value = settings.value(key).toString().toUtf8();
    reads.emplace_back([set, value]() { set(value); });
  }
}

// Runs the callbacks in the order they were queued; an empty list leaves the nodes untouched. Call
// it after the GroupSettings block has ended.
void apply(const Reads& reads)
{
  for (const std::function<void()>& read : reads)
  {
    read();
  }
}

// Queues the three options shared by slice, 3D and plot views. It relies on the caller for a
// non-null node and for settings already opened at the right group. Names are turned into enum
// values when the callbacks run, not here.
void readCommonViewSettingsInto(vtkKSDLAbstractViewNode* node, QSettings& settings, Reads& reads)
{
  readText(
    settings, "OrientationMarkerType",
    [node](const QByteArray& text) {
      node->SetOrientationMarkerType(vtkKSDLAbstractViewNode::GetOrientationMarkerTypeFromString(text.constData()));
    },
    reads);
  readText(
    settings, "OrientationMarkerSize",
    [node](const QByteArray& text) {
      node->SetOrientationMarkerSize(vtkKSDLAbstractViewNode::GetOrientationMarkerSizeFromString(text.constData()));
    },
    reads);
  readText(
    settings, "RulerType",
    [node](const QByteArray& text) {
      node->SetRulerType(vtkKSDLAbstractViewNode::GetRulerTypeFromString(text.constData()));
    },
    reads);
}

/// Sets a value the settings do not hold already: setting a key to the value
/// it has would rewrite the settings file at every start.
void writeSetting(QSettings& settings, const char* key, const QVariant& value)
{
  qTarnelSettingsUtils::setValueIfChanged(settings, key, value);
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelViewControllersModule::qTarnelViewControllersModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelViewControllersModule::~qTarnelViewControllersModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelViewControllersModule::title() const
{
  return tr("View Controllers");
}

//-----------------------------------------------------------------------------
QStringList qTarnelViewControllersModule::categories() const
{
  return QStringList() << QString();
}

//-----------------------------------------------------------------------------
QStringList qTarnelViewControllersModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelViewControllersModule::helpText() const
{
  return QString("The ViewControllers module allows modifying the views options.<br>") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelViewControllersModule::acknowledgementText() const
{
  return tr("The view controllers gather the controls of every view of the layout in one panel.");
}

//-----------------------------------------------------------------------------
QIcon qTarnelViewControllersModule::icon() const
{
  return QIcon(":Icons/ViewControllers.png");
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::setup()
{
  this->Superclass::setup();
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelViewControllersModule::createWidgetRepresentation()
{
  // Created without a parent, so ownership passes to the caller.
  return new qTarnelViewControllersModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelViewControllersModule::createLogic()
{
  // The caller receives the reference that New() creates and has to release it.
  return vtkTarnelViewControllersLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::setKSDLScene(vtkKSDLScene* scene)
{
  // Goes first because readDefaultSliceViewSettings later asks ksdlScene() for the scene to add
  // orientation presets to.
  this->Superclass::setKSDLScene(scene);
  if (!scene)
  {
    // Without a scene there are no default view nodes to apply the settings to.
    return;
  }
  // The cast gives null both when there is no logic and when it is of another type.
  vtkTarnelViewControllersLogic* logic = vtkTarnelViewControllersLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << "virtual void qTarnelViewControllersModule::setKSDLScene(vtkKSDLScene *)"
                << " failed: logic is invalid";
    return;
  }
  // Reading has to come before writing. If the settings hold BoxVisibility=false and the default
  // node starts with true, writing first would store true and lose the user's choice. In this
  // order the node becomes false and the write finds nothing to change, while a key that was
  // missing is stored with the node's own value.
  this->readDefaultSliceViewSettings(logic->GetDefaultSliceViewNode());
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(logic->GetDefaultThreeDViewNode());
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(logic->GetDefaultSliceViewNode());
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(logic->GetDefaultThreeDViewNode());
  // Comes last so that the views are reset from default nodes that already carry the user's
  // settings.
  logic->ResetAllViewNodesToDefault();
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::readCommonViewSettings(vtkKSDLAbstractViewNode* node, QSettings& settings)
{
  // A null node is ignored without a message here, unlike in the functions for one kind of view,
  // which log an error.
  if (!node)
  {
    return;
  }
  // The settings and their open group belong to the caller. Functions that open a group themselves
  // call readCommonViewSettingsInto instead, so the common values join their own list and are
  // applied after the group closes.
  Reads reads;
  readCommonViewSettingsInto(node, settings, reads);
  apply(reads);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::writeCommonViewSettings(vtkKSDLAbstractViewNode* node, QSettings& settings)
{
  // Expects settings to be opened at the view's group already, since the keys below carry no group
  // name.
  if (!node)
  {
    return;
  }
  // Turns a null name into empty text.
  auto text = [](const char* value) { return QString::fromUtf8(value ? value : ""); };
  // Options are stored by name rather than by enum number, so the file does not depend on the
  // numeric values. The names are parsed back in readCommonViewSettingsInto.
  writeSetting(settings, "OrientationMarkerType",
    text(vtkKSDLAbstractViewNode::GetOrientationMarkerTypeAsString(node->GetOrientationMarkerType())));
  writeSetting(settings, "OrientationMarkerSize",
    text(vtkKSDLAbstractViewNode::GetOrientationMarkerSizeAsString(node->GetOrientationMarkerSize())));
  writeSetting(settings, "RulerType", text(vtkKSDLAbstractViewNode::GetRulerTypeAsString(node->GetRulerType())));
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::readDefaultSliceViewSettings(vtkKSDLSliceNode* node)
{
  const char* const signature = "void qTarnelViewControllersModule::readDefaultSliceViewSettings(vtkKSDLSliceNode *)";
  if (!node)
  {
    qCritical() << signature << " failed: defaultViewNode is invalid";
    return;
  }
  // Declared outside the block below so that the list outlives the group: the closing brace ends
  // the group, and apply runs after it.
  Reads reads;
  {
    GroupSettings group("DefaultSliceView");
    QSettings& settings = *group;
    // Without this key no presets are added here, and the scene keeps those it has.
    if (settings.contains("Orientation"))
    {
      const QString orientation = settings.value("Orientation").toString();
      // "PatientRightIsScreenRight" gives false and "PatientRightIsScreenLeft" keeps true. Other
      // text, including a different letter case such as "patientrightisscreenleft", logs a warning
      // and also keeps true.
      bool patientRightIsScreenLeft = true;
      if (orientation == PatientRightIsScreenRight)
      {
        patientRightIsScreenLeft = false;
      }
      else if (orientation != PatientRightIsScreenLeft)
      {
        qWarning().nospace() << signature << ": Unknown DefaultSliceView/Orientation setting " << orientation
                             << ", using PatientRightIsScreenLeft instead.";
      }
      // The orientation is applied to the scene as presets, not set on the node. This need for the
      // scene is why the function uses the module instance, while the 3D one is called as static.
      vtkKSDLScene* scene = this->ksdlScene();
      reads.emplace_back([scene, patientRightIsScreenLeft]() {
        vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(scene, patientRightIsScreenLeft);
      });
    }
    readBool(
      settings, "SliceEdgeVisibility3D", [node](bool value) { node->SetSliceEdgeVisibility3D(value); }, reads);
    readCommonViewSettingsInto(node, settings, reads);
  }
  apply(reads);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::readDefaultThreeDViewSettings(vtkKSDLViewNode* node)
{
  if (!node)
  {
    qCritical() << "static void qTarnelViewControllersModule::readDefaultThreeDViewSettings(vtkKSDLViewNode *)"
                << " failed: defaultViewNode is invalid";
    return;
  }
  Reads reads;
  {
    GroupSettings group("Default3DView");
    QSettings& settings = *group;
    readBool(
      settings, "BoxVisibility", [node](bool value) { node->SetBoxVisible(value); }, reads);
    readBool(
      settings, "AxisLabelsVisibility", [node](bool value) { node->SetAxisLabelsVisible(value); }, reads);
    // One flag stands for two render modes: true selects Orthographic, false Perspective. The
    // writer stores true for Orthographic and false for whatever else the node reports.
    readBool(
      settings, "UseOrthographicProjection",
      [node](bool value) { node->SetRenderMode(value ? vtkKSDLViewNode::Orthographic : vtkKSDLViewNode::Perspective); },
      reads);
    readBool(
      settings, "UseDepthPeeling", [node](bool value) { node->SetUseDepthPeeling(value); }, reads);
    readBool(
      settings, "ShadowsVisibility", [node](bool value) { node->SetShadowsVisibility(value); }, reads);
    readDouble(
      settings, "AmbientShadowsSizeScale", [node](double value) { node->SetAmbientShadowsSizeScale(value); }, reads);
    readDouble(
      settings, "AmbientShadowsVolumeOpacityThreshold",
      [node](double value) { node->SetAmbientShadowsVolumeOpacityThreshold(value); }, reads);
    readDouble(
      settings, "AmbientShadowsIntensityScale", [node](double value) { node->SetAmbientShadowsIntensityScale(value); },
      reads);
    readDouble(
      settings, "AmbientShadowsIntensityShift", [node](double value) { node->SetAmbientShadowsIntensityShift(value); },
      reads);
    readCommonViewSettingsInto(node, settings, reads);
  }
  apply(reads);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::writeDefaultSliceViewSettings(vtkKSDLSliceNode* node)
{
  if (!node)
  {
    qCritical() << "static void qTarnelViewControllersModule::writeDefaultSliceViewSettings(vtkKSDLSliceNode *)"
                << " failed: defaultViewNode is invalid";
    return;
  }
  // The group may stay open until the function returns, because the node is only read here and no
  // change is sent to its observers.
  GroupSettings group("DefaultSliceView");
  QSettings& settings = *group;
  // The orientation is worked out from the node's "Axial" preset, by comparing it with the axial
  // matrix built for patient right on screen right. The 0.001 tolerance keeps small rounding
  // differences from changing the result.
  vtkNew<vtkMatrix3x3> patientRightIsScreenRight;
  vtkKSDLSliceNode::GetAxialSliceToRASMatrix(patientRightIsScreenRight, false);
  vtkMatrix3x3* axial = node->GetSliceOrientationPreset("Axial");
  // The null check must stay in front of the comparison. A node without an "Axial" preset, or with
  // one that differs from the matrix, is stored as PatientRightIsScreenLeft.
  const bool right = axial && vtkExtrasMathUtilities::MatrixAreEqual(axial, patientRightIsScreenRight, 0.001);
  writeSetting(settings, "Orientation", QString(right ? PatientRightIsScreenRight : PatientRightIsScreenLeft));
  writeSetting(settings, "SliceEdgeVisibility3D", node->GetSliceEdgeVisibility3D());
  qTarnelViewControllersModule::writeCommonViewSettings(node, settings);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::writeDefaultThreeDViewSettings(vtkKSDLViewNode* node)
{
  if (!node)
  {
    qCritical() << "static void qTarnelViewControllersModule::writeDefaultThreeDViewSettings(vtkKSDLViewNode *)"
                << " failed: defaultViewNode is invalid";
    return;
  }
  GroupSettings group("Default3DView");
  QSettings& settings = *group;
  // The comparison with 0 turns the flag into a bool, so the setting holds true or false and not a
  // number; this is the form readBool expects.
  writeSetting(settings, "BoxVisibility", node->GetBoxVisible() != 0);
  writeSetting(settings, "AxisLabelsVisibility", node->GetAxisLabelsVisible() != 0);
  writeSetting(settings, "UseOrthographicProjection", node->GetRenderMode() == vtkKSDLViewNode::Orthographic);
  writeSetting(settings, "UseDepthPeeling", node->GetUseDepthPeeling() != 0);
  writeSetting(settings, "ShadowsVisibility", node->GetShadowsVisibility());
  writeSetting(settings, "AmbientShadowsSizeScale", node->GetAmbientShadowsSizeScale());
  writeSetting(settings, "AmbientShadowsVolumeOpacityThreshold", node->GetAmbientShadowsVolumeOpacityThreshold());
  writeSetting(settings, "AmbientShadowsIntensityScale", node->GetAmbientShadowsIntensityScale());
  writeSetting(settings, "AmbientShadowsIntensityShift", node->GetAmbientShadowsIntensityShift());
  qTarnelViewControllersModule::writeCommonViewSettings(node, settings);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::readDefaultPlotViewSettings(vtkKSDLPlotViewNode* node)
{
  // Not part of the sequence in setKSDLScene, which handles the slice and 3D defaults.
  if (!node)
  {
    qCritical() << "void qTarnelViewControllersModule::readDefaultPlotViewSettings(vtkKSDLPlotViewNode *)"
                << " failed: defaultViewNode is invalid";
    return;
  }
  Reads reads;
  {
    GroupSettings group("DefaultPlotView");
    // Plot views have no keys of their own: the group holds just the orientation marker type and
    // size and the ruler type.
    readCommonViewSettingsInto(node, *group, reads);
  }
  apply(reads);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::writeDefaultPlotViewSettings(vtkKSDLPlotViewNode* node)
{
  if (!node)
  {
    qCritical() << "void qTarnelViewControllersModule::writeDefaultPlotViewSettings(vtkKSDLPlotViewNode *)"
                << " failed: defaultViewNode is invalid";
    return;
  }
  // Must name the same group as readDefaultPlotViewSettings, or the stored values would not be
  // found again.
  GroupSettings group("DefaultPlotView");
  QSettings& settings = *group;
  qTarnelViewControllersModule::writeCommonViewSettings(node, settings);
}

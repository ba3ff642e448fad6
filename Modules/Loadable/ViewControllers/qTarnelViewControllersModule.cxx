#include "qTarnelViewControllersModule.h"

#include "qTarnelViewControllersModuleWidget.h"

#include <vtkTarnelViewControllersLogic.h>

#include <vtkExtrasMathUtilities.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkMatrix3x3.h>
#include <vtkNew.h>

#include <QDebug>
#include <QSettings>

namespace
{
const char* const PatientRightIsScreenLeft = "PatientRightIsScreenLeft";
const char* const PatientRightIsScreenRight = "PatientRightIsScreenRight";

/// Applies the bool key \a key when the settings hold it.
template <typename Setter>
void readBool(QSettings& settings, const char* key, Setter set)
{
  if (settings.contains(key))
  {
    set(settings.value(key).toBool());
  }
}

template <typename Setter>
void readDouble(QSettings& settings, const char* key, Setter set)
{
  if (settings.contains(key))
  {
    set(settings.value(key).toDouble());
  }
}

template <typename Setter>
void readText(QSettings& settings, const char* key, Setter set)
{
  if (settings.contains(key))
  {
    set(settings.value(key).toString().toUtf8());
  }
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
  return QString("The ViewControllers module allows modifying the views options.<br>")
    + this->defaultDocumentationLink();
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
  return new qTarnelViewControllersModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelViewControllersModule::createLogic()
{
  return vtkTarnelViewControllersLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  if (!scene)
  {
    // Without a scene there are no default view nodes to apply the settings to.
    return;
  }
  vtkTarnelViewControllersLogic* logic = vtkTarnelViewControllersLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << "virtual void qTarnelViewControllersModule::setKSDLScene(vtkKSDLScene *)"
                << " failed: logic is invalid";
    return;
  }
  this->readDefaultSliceViewSettings(logic->GetDefaultSliceViewNode());
  qTarnelViewControllersModule::readDefaultThreeDViewSettings(logic->GetDefaultThreeDViewNode());
  qTarnelViewControllersModule::writeDefaultSliceViewSettings(logic->GetDefaultSliceViewNode());
  qTarnelViewControllersModule::writeDefaultThreeDViewSettings(logic->GetDefaultThreeDViewNode());
  logic->ResetAllViewNodesToDefault();
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::readCommonViewSettings(vtkKSDLAbstractViewNode* node, QSettings& settings)
{
  if (!node)
  {
    return;
  }
  readText(settings, "OrientationMarkerType", [node](const QByteArray& text) {
    node->SetOrientationMarkerType(vtkKSDLAbstractViewNode::GetOrientationMarkerTypeFromString(text.constData()));
  });
  readText(settings, "OrientationMarkerSize", [node](const QByteArray& text) {
    node->SetOrientationMarkerSize(vtkKSDLAbstractViewNode::GetOrientationMarkerSizeFromString(text.constData()));
  });
  readText(settings, "RulerType", [node](const QByteArray& text) {
    node->SetRulerType(vtkKSDLAbstractViewNode::GetRulerTypeFromString(text.constData()));
  });
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::writeCommonViewSettings(vtkKSDLAbstractViewNode* node, QSettings& settings)
{
  if (!node)
  {
    return;
  }
  auto text = [](const char* value) { return QString::fromUtf8(value ? value : ""); };
  settings.setValue(
    "OrientationMarkerType", text(vtkKSDLAbstractViewNode::GetOrientationMarkerTypeAsString(node->GetOrientationMarkerType())));
  settings.setValue(
    "OrientationMarkerSize", text(vtkKSDLAbstractViewNode::GetOrientationMarkerSizeAsString(node->GetOrientationMarkerSize())));
  settings.setValue("RulerType", text(vtkKSDLAbstractViewNode::GetRulerTypeAsString(node->GetRulerType())));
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
  QSettings settings;
  settings.beginGroup("DefaultSliceView");
  if (settings.contains("Orientation"))
  {
    const QString orientation = settings.value("Orientation").toString();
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
    vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(this->ksdlScene(), patientRightIsScreenLeft);
  }
  readBool(settings, "SliceEdgeVisibility3D", [node](bool value) { node->SetSliceEdgeVisibility3D(value); });
  qTarnelViewControllersModule::readCommonViewSettings(node, settings);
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
  QSettings settings;
  settings.beginGroup("Default3DView");
  readBool(settings, "BoxVisibility", [node](bool value) { node->SetBoxVisible(value); });
  readBool(settings, "AxisLabelsVisibility", [node](bool value) { node->SetAxisLabelsVisible(value); });
  readBool(settings, "UseOrthographicProjection", [node](bool value) {
    node->SetRenderMode(value ? vtkKSDLViewNode::Orthographic : vtkKSDLViewNode::Perspective);
  });
  readBool(settings, "UseDepthPeeling", [node](bool value) { node->SetUseDepthPeeling(value); });
  readBool(settings, "ShadowsVisibility", [node](bool value) { node->SetShadowsVisibility(value); });
  readDouble(settings, "AmbientShadowsSizeScale", [node](double value) { node->SetAmbientShadowsSizeScale(value); });
  readDouble(settings, "AmbientShadowsVolumeOpacityThreshold",
    [node](double value) { node->SetAmbientShadowsVolumeOpacityThreshold(value); });
  readDouble(
    settings, "AmbientShadowsIntensityScale", [node](double value) { node->SetAmbientShadowsIntensityScale(value); });
  readDouble(
    settings, "AmbientShadowsIntensityShift", [node](double value) { node->SetAmbientShadowsIntensityShift(value); });
  qTarnelViewControllersModule::readCommonViewSettings(node, settings);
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
  QSettings settings;
  settings.beginGroup("DefaultSliceView");
  vtkNew<vtkMatrix3x3> patientRightIsScreenRight;
  vtkKSDLSliceNode::GetAxialSliceToRASMatrix(patientRightIsScreenRight, false);
  vtkMatrix3x3* axial = node->GetSliceOrientationPreset("Axial");
  const bool right = axial && vtkExtrasMathUtilities::MatrixAreEqual(axial, patientRightIsScreenRight, 0.001);
  settings.setValue("Orientation", QString(right ? PatientRightIsScreenRight : PatientRightIsScreenLeft));
  settings.setValue("SliceEdgeVisibility3D", node->GetSliceEdgeVisibility3D());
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
  QSettings settings;
  settings.beginGroup("Default3DView");
  settings.setValue("BoxVisibility", node->GetBoxVisible() != 0);
  settings.setValue("AxisLabelsVisibility", node->GetAxisLabelsVisible() != 0);
  settings.setValue("UseOrthographicProjection", node->GetRenderMode() == vtkKSDLViewNode::Orthographic);
  settings.setValue("UseDepthPeeling", node->GetUseDepthPeeling() != 0);
  settings.setValue("ShadowsVisibility", node->GetShadowsVisibility());
  settings.setValue("AmbientShadowsSizeScale", node->GetAmbientShadowsSizeScale());
  settings.setValue("AmbientShadowsVolumeOpacityThreshold", node->GetAmbientShadowsVolumeOpacityThreshold());
  settings.setValue("AmbientShadowsIntensityScale", node->GetAmbientShadowsIntensityScale());
  settings.setValue("AmbientShadowsIntensityShift", node->GetAmbientShadowsIntensityShift());
  qTarnelViewControllersModule::writeCommonViewSettings(node, settings);
}

//-----------------------------------------------------------------------------
void qTarnelViewControllersModule::readDefaultPlotViewSettings(vtkKSDLPlotViewNode* node)
{
  if (!node)
  {
    qCritical() << "void qTarnelViewControllersModule::readDefaultPlotViewSettings(vtkKSDLPlotViewNode *)"
                << " failed: defaultViewNode is invalid";
    return;
  }
  QSettings settings;
  settings.beginGroup("DefaultPlotView");
  qTarnelViewControllersModule::readCommonViewSettings(node, settings);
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
  QSettings settings;
  settings.beginGroup("DefaultPlotView");
  qTarnelViewControllersModule::writeCommonViewSettings(node, settings);
}

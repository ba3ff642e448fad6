/*
 * Describes the module to the application and joins its logic to the Volumes module. The
 * application reads the texts, icon and dependencies, and asks for the logic and the panel through
 * the create methods. Set-up then passes this module's logic the Volumes logic, so that
 * multi-volume files are read through Volumes. The panel is a Python script looked up relative to
 * the plug-in's own location. The class keeps no data of its own, as its private class is empty.
 */
#include "qTarnelMultiVolumeExplorerModule.h"

#include <vtkTarnelMultiVolumeExplorerLogic.h>
#include <vtkTarnelVolumesLogic.h>

#include <qTarnelAbstractCoreModule.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelModuleManager.h>
#include <qTarnelScriptedLoadableModuleWidget.h>
#include <qTarnelUtils.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

//-----------------------------------------------------------------------------
class qTarnelMultiVolumeExplorerModulePrivate
{
};

//-----------------------------------------------------------------------------
qTarnelMultiVolumeExplorerModule::qTarnelMultiVolumeExplorerModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMultiVolumeExplorerModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelMultiVolumeExplorerModule::~qTarnelMultiVolumeExplorerModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelMultiVolumeExplorerModule::title() const
{
  return "MultiVolumeExplorer";
}

//-----------------------------------------------------------------------------
QStringList qTarnelMultiVolumeExplorerModule::categories() const
{
  // The category is looked up in the base class's translation context instead of through tr(), so
  // every module that uses the same context and text lands in the same translated category.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "MultiVolume Support");
}

//-----------------------------------------------------------------------------
QStringList qTarnelMultiVolumeExplorerModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelMultiVolumeExplorerModule::helpText() const
{
  return tr("The Multi-Volume Explorer supports various operations for examining multi-volume nodes: "
            "showing one frame at a time and plotting the value of every frame at a voxel.");
}

//-----------------------------------------------------------------------------
QString qTarnelMultiVolumeExplorerModule::acknowledgementText() const
{
  return tr("The Multi-Volume Explorer module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelMultiVolumeExplorerModule::dependencies() const
{
  // The Volumes logic must exist at set-up to take the node-set factory.
  return QStringList() << "Volumes";
}

//-----------------------------------------------------------------------------
QIcon qTarnelMultiVolumeExplorerModule::icon() const
{
  return QIcon(":/Icons/MultiVolumeExplorer.png");
}

//-----------------------------------------------------------------------------
void qTarnelMultiVolumeExplorerModule::setup()
{
  this->Superclass::setup();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* manager = app ? app->moduleManager() : nullptr;
  qTarnelAbstractCoreModule* volumes = manager ? manager->module("Volumes") : nullptr;
  // Each link of the chain may be null, for instance when no application object exists. The module
  // then still loads, but its multi-volume reader is not registered.
  if (!volumes)
  {
    return;
  }
  vtkTarnelVolumesLogic* volumesLogic = vtkTarnelVolumesLogic::SafeDownCast(volumes->logic());
  vtkTarnelMultiVolumeExplorerLogic* logic = vtkTarnelMultiVolumeExplorerLogic::SafeDownCast(this->logic());
  // Both casts give null for a null or unrelated logic, so registration needs the two expected
  // types.
  if (volumesLogic && logic)
  {
    logic->RegisterArchetypeVolumeNodeSetFactory(volumesLogic);
  }
}

//-----------------------------------------------------------------------------
QString qTarnelMultiVolumeExplorerModule::panelScriptPath() const
{
  // The folder is derived from where the plug-in was loaded. Whether the script exists is not
  // checked here; createWidgetRepresentation() finds out when it loads it.
  const QString folder =
    qTarnelUtils::pathWithoutIntDir(QFileInfo(this->path()).path(), "lib/Tarnel-5.12/qt-loadable-modules");
  return folder + "/Python/" + "qTarnelMultiVolumeExplorerModuleWidget" + ".py";
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelMultiVolumeExplorerModule::createWidgetRepresentation()
{
  // The widget has no parent, so until it is returned this method owns it and must delete it when
  // the script cannot be set.
  qTarnelScriptedLoadableModuleWidget* widget = new qTarnelScriptedLoadableModuleWidget(nullptr);
  if (!widget->setPythonSource(this->panelScriptPath(), "qTarnelMultiVolumeExplorerModuleWidget"))
  {
    delete widget;
    return nullptr;
  }
  return widget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelMultiVolumeExplorerModule::createLogic()
{
  // New() hands over a reference that the caller has to release.
  return vtkTarnelMultiVolumeExplorerLogic::New();
}

/*
 * Registers the scene readers, scene writer and file dialogs with the application's IO manager,
 * and supplies the panel and logic that the module framework asks for. The work is done in
 * setup(), which first fetches the logic of the Cameras module because the scene reader is built
 * with it. dependencies() supports that step by naming Cameras as a prerequisite when the factory
 * knows it. A missing camera logic is logged but does not stop the registrations; a missing IO
 * manager does.
 */
#include "qTarnelDataModule.h"

#include "qTarnelDataModuleWidget.h"
#include "qTarnelSceneReader.h"
#include "qTarnelSceneWriter.h"
#include "vtkTarnelDataModuleLogic.h"

#include <qTarnelApplication.h>
#include <qTarnelDataDialog.h>
#include <qTarnelExportNodeDialog.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelSaveDataDialog.h>
#include <qTarnelSceneBundleReader.h>

#include <vtkKSDLAbstractLogic.h>

#include <QDebug>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelDataModule::qTarnelDataModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelDataModule::~qTarnelDataModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelDataModule::title() const
{
  return tr("Data");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDataModule::categories() const
{
  // The second category is looked up in the translation context of qTarnelAbstractCoreModule, not
  // of this class, so its translation has to be provided there.
  return QStringList() << QString() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
QString qTarnelDataModule::helpText() const
{
  // The adjacent literals join into one string, which is the lookup key for the translation. The
  // documentation link is appended after tr(), so it is not part of that key.
  return tr("The Data module is the central data-organizing point where all loaded data is presented for access "
            "and manipulation. It allows organizing the data in folders or patient/study trees (automatically done "
            "for DICOM), visualizing any displayable data, transformation of whole branches, and a multitude of "
            "data type specific features.") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelDataModule::acknowledgementText() const
{
  return tr("The Data module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDataModule::dependencies() const
{
  // A module the application does not have would keep this one from
  // loading: it is waited for only when present.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Each link of the chain may be null, for example when no application object exists; the factory
  // is then null and the method returns an empty list.
  qTarnelModuleFactoryManager* factory = app && app->moduleManager() ? app->moduleManager()->factoryManager() : nullptr;
  return factory && factory->isRegistered("Cameras") ? QStringList() << "Cameras" : QStringList();
}

//-----------------------------------------------------------------------------
QIcon qTarnelDataModule::icon() const
{
  return QIcon(":/Icons/SubjectHierarchy.png");
}

//-----------------------------------------------------------------------------
void qTarnelDataModule::setup()
{
  this->Superclass::setup();
  vtkKSDLAbstractLogic* camerasLogic = this->moduleLogic("Cameras");
  // The type is checked by class name, so the header of the cameras logic is not needed here. A
  // logic of another type is treated like a missing one and reset to null, so the reader receives
  // either the expected type or null.
  if (!camerasLogic || !camerasLogic->IsA("vtkTarnelCamerasModuleLogic"))
  {
    qCritical() << Q_FUNC_INFO << ": Cameras module is not found";
    camerasLogic = nullptr;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelIOManager* ioManager = app ? app->ioManager() : nullptr;
  // Without an IO manager there is nowhere to register, so setup ends before any reader, writer or
  // dialog is created.
  if (!ioManager)
  {
    return;
  }
  ioManager->registerIO(new qTarnelSceneReader(camerasLogic, this));
  ioManager->registerIO(new qTarnelSceneBundleReader(this));
  ioManager->registerIO(new qTarnelSceneWriter(this));
  ioManager->registerDialog(new qTarnelDataDialog(this));
  ioManager->registerDialog(new qTarnelSaveDataDialog(this));
  ioManager->registerDialog(new qTarnelExportNodeDialog(this));
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelDataModule::createWidgetRepresentation()
{
  return new qTarnelDataModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelDataModule::createLogic()
{
  // New() hands back an object holding one reference, and that reference passes to the caller.
  return vtkTarnelDataModuleLogic::New();
}

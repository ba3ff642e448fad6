/*
 * Makes the units support known to the application: it describes a hidden module, creates the
 * units logic and adds the "Units" page to the settings dialog. The logic made by createLogic()
 * comes back through logic() in setup(), which hands it to the page, and the page reads the scene
 * from it. The remaining methods return fixed texts and lists.
 */
#include "qTarnelUnitsModule.h"

#include "qTarnelUnitsSettingsPanel.h"

#include <vtkTarnelUnitsLogic.h>

#include <qTarnelApplication.h>

#include <ctkSettingsDialog.h>

#include <QCoreApplication>

//-----------------------------------------------------------------------------
class qTarnelUnitsModulePrivate
{
};

//-----------------------------------------------------------------------------
qTarnelUnitsModule::qTarnelUnitsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelUnitsModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelUnitsModule::~qTarnelUnitsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelUnitsModule::title() const
{
  return tr("Units");
}

//-----------------------------------------------------------------------------
QStringList qTarnelUnitsModule::categories() const
{
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
bool qTarnelUnitsModule::isHidden() const
{
  return true;
}

//-----------------------------------------------------------------------------
QIcon qTarnelUnitsModule::icon() const
{
  return QIcon();
}

//-----------------------------------------------------------------------------
QStringList qTarnelUnitsModule::dependencies() const
{
  return QStringList();
}

//-----------------------------------------------------------------------------
QString qTarnelUnitsModule::helpText() const
{
  QString help =
    tr("This module controls the Units of the scene. It gives the option to create, edit and remove units.<br>");
  help += this->defaultDocumentationLink();
  return help;
}

//-----------------------------------------------------------------------------
QString qTarnelUnitsModule::acknowledgementText() const
{
  return tr("The Units module was built for the application's users, who choose how lengths, times and other "
            "quantities are shown.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelUnitsModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
void qTarnelUnitsModule::setup()
{
  this->Superclass::setup();
  vtkKSDLAbstractLogic* logic = this->logic();
  qTarnelApplication* app = qTarnelApplication::application();
  // Without a units logic, an application object or a settings dialog, the module goes on without
  // a settings page. The tests run from left to right, so settingsDialog() is not called on a null
  // application.
  if (!logic || !logic->IsA("vtkTarnelUnitsLogic") || !app || !app->settingsDialog())
  {
    return;
  }
  qTarnelUnitsSettingsPanel* panel = new qTarnelUnitsSettingsPanel;
  app->settingsDialog()->addPanel("Units", panel);
  // This call makes the panel take the logic's scene, if it has one by now, and apply the stored
  // settings to its units, so that they take effect before the page is ever opened.
  panel->setUnitsLogic(vtkTarnelUnitsLogic::SafeDownCast(logic));
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelUnitsModule::createWidgetRepresentation()
{
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelUnitsModule::createLogic()
{
  // The object leaves with the reference New() gives it; nothing here releases it, so that falls
  // to the caller.
  return vtkTarnelUnitsLogic::New();
}

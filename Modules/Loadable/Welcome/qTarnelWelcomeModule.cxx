/*
 * Describes the Welcome module to the application: its menu texts, its icon and the panel it
 * shows. The methods keep no state, so the application may call them in any order. The panel
 * itself is built elsewhere, in qTarnelWelcomeModuleWidget.
 */
#include "qTarnelWelcomeModule.h"

#include "qTarnelWelcomeModuleWidget.h"

#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelWelcomeModule::qTarnelWelcomeModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelWelcomeModule::~qTarnelWelcomeModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelWelcomeModule::title() const
{
  return tr("Welcome to Tarnel");
}

//-----------------------------------------------------------------------------
QStringList qTarnelWelcomeModule::categories() const
{
  // The top level of the modules menu.
  return QStringList() << QString("");
}

//-----------------------------------------------------------------------------
QStringList qTarnelWelcomeModule::contributors() const
{
  // Unlike the title, this is not passed through tr(), so it reads the same in every language.
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelWelcomeModule::helpText() const
{
  return QString();
}

//-----------------------------------------------------------------------------
QString qTarnelWelcomeModule::acknowledgementText() const
{
  // The line break is added outside tr(), which keeps markup out of the text to be translated.
  return tr("Tarnel is built by its developers and its users, who report what works and what does not.") + "<br>";
}

//-----------------------------------------------------------------------------
QIcon qTarnelWelcomeModule::icon() const
{
  // The ":/" prefix refers to compiled-in Qt resources; a path that matches no entry gives a blank
  // icon, not an error.
  return QIcon(":/Icons/TarnelWelcome.png");
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelWelcomeModule::createWidgetRepresentation()
{
  // The new panel is still empty here; its form is built in setup().
  return new qTarnelWelcomeModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelWelcomeModule::createLogic()
{
  return nullptr;
}

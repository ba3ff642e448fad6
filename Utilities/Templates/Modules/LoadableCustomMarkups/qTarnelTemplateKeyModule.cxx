/*
 * Describes the module to the application through fixed texts and flags, and plugs the test line
 * in at two places. setup() registers a prototype of the options widget, and createLogic()
 * supplies the logic object.
 */
#include "qTarnelTemplateKeyModule.h"

#include <qKSDLMarkupsOptionsWidgetsFactory.h>
#include <qKSDLMarkupsTestLineWidget.h>

#include <vtkTarnelTemplateKeyLogic.h>

#include <QCoreApplication>

//-----------------------------------------------------------------------------
qTarnelTemplateKeyModule::qTarnelTemplateKeyModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelTemplateKeyModule::~qTarnelTemplateKeyModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelTemplateKeyModule::title() const
{
  // tr() looks the text up in this class's own translation context, unlike the category below.
  return tr("TemplateKey");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTemplateKeyModule::categories() const
{
  // The category is translated in the context of qTarnelAbstractCoreModule, so its translation
  // must be entered there; an entry under this class would not be found.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Examples");
}

//-----------------------------------------------------------------------------
bool qTarnelTemplateKeyModule::isHidden() const
{
  return true;
}

//-----------------------------------------------------------------------------
QStringList qTarnelTemplateKeyModule::dependencies() const
{
  // This is the name of a module, not display text, so it is not passed through tr().
  return QStringList() << "Markups";
}

//-----------------------------------------------------------------------------
QString qTarnelTemplateKeyModule::helpText() const
{
  return tr("An example of a module that adds a markups type of its own: the \"Test Line\", a line drawn with a "
            "point in its middle (and, in 3D views, the contour where the plane through that point cuts its cut "
            "target). Create one from the markups tool bar or the Markups module.");
}

//-----------------------------------------------------------------------------
QString qTarnelTemplateKeyModule::acknowledgementText() const
{
  return tr("The custom markups example is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTemplateKeyModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModule::setup()
{
  // The superclass is set up before the options widget is registered. The prototype is created
  // without a parent and handed to the factory, and this class keeps no pointer to it.
  this->Superclass::setup();
  // The Markups panel shows the type's options section from this prototype.
  qKSDLMarkupsOptionsWidgetsFactory::instance()->registerOptionsWidget(new qKSDLMarkupsTestLineWidget);
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelTemplateKeyModule::createWidgetRepresentation()
{
  // Null stands for having no panel, so a caller has to expect it.
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelTemplateKeyModule::createLogic()
{
  // New() returns an object that carries one reference. It passes to the caller, as nothing here
  // keeps or releases it.
  return vtkTarnelTemplateKeyLogic::New();
}

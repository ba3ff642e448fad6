/*
 * Plugs the volume-straightening logic into the application as a loadable module without a user
 * interface. The constructor turns panel creation off and createWidgetRepresentation() returns
 * null to match, so the work is reached through the object that createLogic() hands out. The
 * remaining overrides return fixed texts, lists and an icon, and read no member state.
 */
#include "qTarnelGeneralizedReformatModule.h"

#include <vtkTarnelGeneralizedReformatLogic.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
/// The module keeps no state of its own: the logic holds everything.
class qTarnelGeneralizedReformatModulePrivate
{
};

//-----------------------------------------------------------------------------
qTarnelGeneralizedReformatModule::qTarnelGeneralizedReformatModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelGeneralizedReformatModulePrivate)
{
  // Scripts use the logic; there is no panel.
  this->setWidgetRepresentationCreationEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelGeneralizedReformatModule::~qTarnelGeneralizedReformatModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelGeneralizedReformatModule::title() const
{
  return tr("GeneralizedReformat");
}

//-----------------------------------------------------------------------------
QStringList qTarnelGeneralizedReformatModule::categories() const
{
  // The text is looked up in the context of qTarnelAbstractCoreModule, not in this class's own as
  // tr() would do, so a translation is found only if it is entered under that context.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Examples");
}

//-----------------------------------------------------------------------------
QStringList qTarnelGeneralizedReformatModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelGeneralizedReformatModule::helpText() const
{
  return tr("A loadable module, of the kind an extension can carry, that straightens volumes along curves.");
}

//-----------------------------------------------------------------------------
QString qTarnelGeneralizedReformatModule::acknowledgementText() const
{
  return tr("The Generalized Reformat module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelGeneralizedReformatModule::dependencies() const
{
  return QStringList();
}

//-----------------------------------------------------------------------------
QIcon qTarnelGeneralizedReformatModule::icon() const
{
  // The leading colon makes this a Qt resource path: the image has to be compiled into the
  // binary's resources, and a missing entry gives an icon without an image, not an error.
  return QIcon(":/Icons/GeneralizedReformat.png");
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelGeneralizedReformatModule::createWidgetRepresentation()
{
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelGeneralizedReformatModule::createLogic()
{
  // New() returns an object with one reference, and no pointer to it is kept here, so that
  // reference passes to the caller.
  return vtkTarnelGeneralizedReformatLogic::New();
}

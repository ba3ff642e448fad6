/*
 * Describes the Reformat module to the application and creates its two working parts when asked:
 * the panel and the logic. The title, texts, category, node types and icon are fixed answers that
 * need neither scene nor logic, so they can be read before the module is initialised. The panel
 * and logic are made apart from each other here; the panel later reaches the logic through its own
 * logic() call.
 */
#include "qTarnelReformatModule.h"

#include "qTarnelReformatModuleWidget.h"

#include <vtkTarnelReformatLogic.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelReformatModule::qTarnelReformatModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelReformatModule::~qTarnelReformatModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelReformatModule::title() const
{
  return tr("Reformat");
}

//-----------------------------------------------------------------------------
QStringList qTarnelReformatModule::categories() const
{
  // Translated in the context of qTarnelAbstractCoreModule and not of this class, so the lookup
  // uses the category texts kept there. With tr() the lookup would go to another context.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Registration.Specialized");
}

//-----------------------------------------------------------------------------
QStringList qTarnelReformatModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelReformatModule::helpText() const
{
  return tr("Creates and edits the slice node transforms: the plane of a slice view moved, turned and flipped, "
            "set by its origin and normal, and shown with a reformat widget in the 3D views.") +
         "<br>" + this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelReformatModule::acknowledgementText() const
{
  return tr("The Reformat module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelReformatModule::associatedNodeTypes() const
{
  // Both types are accepted by the panel's setEditedNode(), which goes from a composite node to
  // its slice node. A type added here needs a branch there, or the panel will refuse it.
  return QStringList() << "vtkKSDLSliceNode"
                       << "vtkKSDLSliceCompositeNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelReformatModule::icon() const
{
  return QIcon(":/Icons/Reformat.png");
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelReformatModule::createWidgetRepresentation()
{
  // Made without a parent, so the caller takes charge of it.
  return new qTarnelReformatModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelReformatModule::createLogic()
{
  // New() returns an object with one reference, which passes to the caller.
  return vtkTarnelReformatLogic::New();
}

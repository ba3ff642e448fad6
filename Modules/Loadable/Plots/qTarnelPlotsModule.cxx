/*
 * Presents the Plots module to the application: its texts and icon, its panel and its logic. The
 * create methods make new objects, while setup connects the logic to the subject hierarchy through
 * a newly made plugin. The base class set-up runs first, and the plugin receives its logic before
 * it is registered.
 */
#include "qTarnelPlotsModule.h"

#include "qTarnelPlotsModuleWidget.h"

#include <qTarnelSubjectHierarchyPlotsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelPlotsLogic.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelPlotsModule::qTarnelPlotsModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelPlotsModule::~qTarnelPlotsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelPlotsModule::title() const
{
  return tr("Plots");
}

//-----------------------------------------------------------------------------
QStringList qTarnelPlotsModule::categories() const
{
  // Translated in the context of qTarnelAbstractCoreModule; a plain tr() would look the word up
  // under this class instead.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
QStringList qTarnelPlotsModule::contributors() const
{
  return QStringList() << "The Tarnel developers"
                       << "The Tarnel community";
}

//-----------------------------------------------------------------------------
QString qTarnelPlotsModule::helpText() const
{
  return tr("The Plots module allows editing properties of plots: the charts, the data series they show and how "
            "they look.") +
         "<br>" + this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelPlotsModule::acknowledgementText() const
{
  return tr("The Plots module is part of Tarnel.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelPlotsModule::dependencies() const
{
  return QStringList();
}

//-----------------------------------------------------------------------------
QStringList qTarnelPlotsModule::associatedNodeTypes() const
{
  // The same two types that qTarnelPlotsModuleWidget::setEditedNode accepts. A type added only
  // here would get false from that method.
  return QStringList() << "vtkKSDLPlotChartNode"
                       << "vtkKSDLPlotSeriesNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelPlotsModule::icon() const
{
  return QIcon(":/Icons/Plots.png");
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModule::setup()
{
  this->Superclass::setup();
  vtkKSDLAbstractLogic* logic = this->logic();
  // Null when there is no logic or it is of another class; the plugin is still created and then
  // gets a null logic.
  vtkTarnelPlotsLogic* plotsLogic =
    logic && logic->IsA("vtkTarnelPlotsLogic") ? vtkTarnelPlotsLogic::SafeDownCast(logic) : nullptr;
  qTarnelSubjectHierarchyPlotsPlugin* plugin = new qTarnelSubjectHierarchyPlotsPlugin;
  plugin->setPlotsLogic(plotsLogic);
  // A plug-in of a name already registered (a second set-up) is not used.
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    // Still owned here, since registration was refused and no parent was given at creation.
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelPlotsModule::createWidgetRepresentation()
{
  return new qTarnelPlotsModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelPlotsModule::createLogic()
{
  // New() returns an object with one reference, which passes to the caller.
  return vtkTarnelPlotsLogic::New();
}

/*
 * Plugs volume support into the application: it describes the module, creates its logic and
 * widget, and registers file reading, file writing and subject hierarchy plug-ins. The setup step
 * fetches the module's logic and passes it to the reader, so the logic has to exist by then.
 * Reader and writer are registered only when the application has an IO manager, whereas the
 * plug-ins are registered in either case.
 */
#include "qTarnelVolumesModule.h"

#include "qTarnelVolumesModuleWidget.h"
#include "qTarnelVolumesReader.h"

#include <qTarnelSubjectHierarchyLabelMapsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin.h>
#include <qTarnelSubjectHierarchyVolumesPlugin.h>

#include <vtkTarnelVolumesLogic.h>

#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelNodeWriter.h>

#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelVolumesModule::qTarnelVolumesModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelVolumesModule::~qTarnelVolumesModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelVolumesModule::title() const
{
  return tr("Volumes");
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumesModule::categories() const
{
  return QStringList() << QString();
}

//-----------------------------------------------------------------------------
QIcon qTarnelVolumesModule::icon() const
{
  return QIcon(":/Icons/Medium/TarnelVolumes.png");
}

//-----------------------------------------------------------------------------
QString qTarnelVolumesModule::helpText() const
{
  // The line break and the link are added outside the translated text, so translators see only the
  // sentence.
  return tr("The Volumes Module is the interface for adjusting Window, Level, Threshold, Color LUT and other "
            "parameters that control the display of volume image data in the scene.") +
         "<br>" + this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelVolumesModule::acknowledgementText() const
{
  return tr("The Volumes module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumesModule::dependencies() const
{
  // Without either (not built, or ignored with --modules-to-ignore) the
  // module is not loaded, nor are the modules that depend on it.
  return QStringList() << "Colors"
                       << "Units";
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumesModule::associatedNodeTypes() const
{
  // Both kinds can be handed to the module widget: its setEditedNode selects a volume directly and
  // leads a display node back to its volume.
  return QStringList() << "vtkKSDLVolumeNode"
                       << "vtkKSDLVolumeDisplayNode";
}

//-----------------------------------------------------------------------------
void qTarnelVolumesModule::setup()
{
  this->Superclass::setup();
  // The cast gives null for a logic of another class, and the reader would then receive null.
  vtkTarnelVolumesLogic* volumesLogic = vtkTarnelVolumesLogic::SafeDownCast(this->logic());
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelCoreIOManager* ioManager = app ? app->coreIOManager() : nullptr;
  if (ioManager)
  {
    // The module is passed as parent to the reader and to the writer below.
    ioManager->registerIO(new qTarnelVolumesReader(volumesLogic, this));
    ioManager->registerIO(
      new qTarnelNodeWriter("Volumes", QString("VolumeFile"), QStringList() << "vtkKSDLVolumeNode", true, this));
  }
  // A plug-in of a name already registered (a second set-up) is not used.
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = { new qTarnelSubjectHierarchyVolumesPlugin,
    new qTarnelSubjectHierarchyLabelMapsPlugin, new qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin };
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    // Ownership depends on the result: an accepted plug-in is left to the handler, a refused one
    // is still ours and would leak without the delete.
    if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
    {
      delete plugin;
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelVolumesModule::createWidgetRepresentation()
{
  // Created without a parent, so the caller takes charge of the widget.
  return new qTarnelVolumesModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelVolumesModule::createLogic()
{
  // New returns an object with one reference, which passes to the caller.
  return vtkTarnelVolumesLogic::New();
}

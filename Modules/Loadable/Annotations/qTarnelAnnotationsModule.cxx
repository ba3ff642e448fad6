/*
 * Registers the annotation logic and a file writer for snapshot nodes with the application, and
 * opens the screenshot dialog on request. The module has no panel: widget creation is switched off
 * in the constructor and createWidgetRepresentation() returns null. setup() registers the writer,
 * and showScreenshotDialog() creates the dialog when there is none, then reuses it. Each opening
 * passes the module's logic to the dialog, resets it and shows it; storing the capture is left to
 * the dialog's accept().
 */
#include "qTarnelAnnotationsModule.h"

#include "qTarnelAnnotationModuleSnapShotDialog.h"

#include <vtkTarnelAnnotationModuleLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelNodeWriter.h>

#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

//-----------------------------------------------------------------------------
class qTarnelAnnotationsModulePrivate
{
public:
  // The guarded pointer turns null when the main window deletes the dialog as its child. Both the
  // destructor and showScreenshotDialog() rely on this to avoid touching a deleted dialog.
  QPointer<qTarnelAnnotationModuleSnapShotDialog> ScreenShotDialog;
};

//-----------------------------------------------------------------------------
qTarnelAnnotationsModule::qTarnelAnnotationsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAnnotationsModulePrivate)
{
  // This goes together with createWidgetRepresentation() returning null: no panel is requested, so
  // none is expected.
  this->setWidgetRepresentationCreationEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelAnnotationsModule::~qTarnelAnnotationsModule()
{
  Q_D(qTarnelAnnotationsModule);
  // A dialog parented to the main window is deleted with it.
  if (d->ScreenShotDialog && !d->ScreenShotDialog->parent())
  {
    delete d->ScreenShotDialog;
  }
}

//-----------------------------------------------------------------------------
QString qTarnelAnnotationsModule::title() const
{
  return tr("Annotations");
}

//-----------------------------------------------------------------------------
QStringList qTarnelAnnotationsModule::categories() const
{
  return QStringList() << "Legacy";
}

//-----------------------------------------------------------------------------
QStringList qTarnelAnnotationsModule::contributors() const
{
  return QStringList() << "The Tarnel developers"
                       << "The Tarnel community"
                       << "The Tarnel markups developers"
                       << "The Tarnel user-interface developers"
                       << "The Tarnel scene developers";
}

//-----------------------------------------------------------------------------
QString qTarnelAnnotationsModule::helpText() const
{
  return QString("This is the legacy annotations module. Its points, rulers and regions are replaced by the Markups "
                 "module; it is kept so that scenes holding annotations can still be loaded, and to manage "
                 "screenshots (scene snapshots) taken with the screenshot command.<br>") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelAnnotationsModule::acknowledgementText() const
{
  return QString("<img src=':/Logos/AnnotationsLogo.png'><br>The Annotations module is part of Tarnel, kept for the "
                 "scenes and screenshots of its users.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelAnnotationsModule::dependencies() const
{
  return QStringList() << "SubjectHierarchy";
}

//-----------------------------------------------------------------------------
QStringList qTarnelAnnotationsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLAnnotationNode"
                       << "vtkKSDLAnnotationDisplayNode"
                       << "vtkKSDLAnnotationStorageNode"
                       << "vtkKSDLAnnotationHierarchyNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelAnnotationsModule::icon() const
{
  return QIcon(":/Icons/Annotation.png");
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModule::setup()
{
  // The snapshots' images are saved as PNG files with the scene: without a
  // writer for them, the save dialog would leave them out and a scene saved
  // with its files would come back without its screenshots.
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelCoreIOManager* ioManager = app ? app->coreIOManager() : nullptr;
  // Without an application or its I/O manager, setup does nothing and no writer is registered.
  if (ioManager)
  {
    // The writer is tied to the snapshot node class by name, so renaming that class requires
    // changing this string too.
    ioManager->registerIO(new qTarnelNodeWriter("Screenshot", QString("AnnotationSnapshotFile"),
      QStringList() << "vtkKSDLAnnotationSnapshotNode", true, this));
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelAnnotationsModule::createWidgetRepresentation()
{
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelAnnotationsModule::createLogic()
{
  // New() hands its reference to the caller, which becomes responsible for releasing the logic.
  return vtkTarnelAnnotationModuleLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModule::showScreenshotDialog()
{
  Q_D(qTarnelAnnotationsModule);
  // This holds on the first call, and again if the earlier dialog was deleted along with its
  // parent window.
  if (!d->ScreenShotDialog)
  {
    qTarnelApplication* app = qTarnelApplication::application();
    d->ScreenShotDialog = new qTarnelAnnotationModuleSnapShotDialog(app ? app->mainWindow() : nullptr);
  }
  // The logic is passed before reset(), which looks in the logic's scene for nodes already named
  // "Screenshot". If the cast gives null, setLogic() reports it and the dialog keeps the logic it
  // had.
  d->ScreenShotDialog->setLogic(vtkTarnelAnnotationModuleLogic::SafeDownCast(this->logic()));
  d->ScreenShotDialog->reset();
  // open() does not wait for the user, so the dialog has to outlive this function; that is why it
  // is held in the private object and not on the stack.
  d->ScreenShotDialog->open();
}

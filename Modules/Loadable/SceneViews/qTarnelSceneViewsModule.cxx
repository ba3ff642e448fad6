/*
 * Plugs the scene views feature into the application: it supplies the module's descriptive data,
 * its logic and its panel, registers a writer and puts the capture tool bar into the main window.
 * The tool bar is made together with the module, but is connected and handed over only in setup(),
 * when the application can be asked for its main window and managers. From then on, application
 * signals feed the scene and the active 3D view to the tool bar, while the tool bar's own signals
 * go to the IO manager. Whether module or main window deletes the tool bar is decided by the
 * outcome of that handover.
 */
#include "qTarnelSceneViewsModule.h"

#include "qTarnelSceneViewsModuleWidget.h"
#include "qTarnelSceneViewsWriter.h"

#include <qKSDLCaptureToolBar.h>
#include <vtkTarnelSceneViewsModuleLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelIOManager.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelModuleToolBar.h>

#include <QDebug>
#include <QIcon>
#include <QMainWindow>

//-----------------------------------------------------------------------------
class qTarnelSceneViewsModulePrivate
{
public:
  qTarnelSceneViewsModulePrivate()
  {
    // Made without a parent, so it belongs to this object until a main window takes it.
    this->ToolBar = new qKSDLCaptureToolBar;
    this->ToolBar->setWindowTitle(QObject::tr("Capture/Restore"));
    this->ToolBar->setObjectName("CaptureToolBar");
    this->ToolBar->setVisible(false);
  }
  ~qTarnelSceneViewsModulePrivate()
  {
    // After a successful handover the main window deletes the tool bar, and deleting it here too
    // would be a double delete.
    if (this->ToolBarOwned)
    {
      delete this->ToolBar;
    }
  }
  void addToolBar();

  qKSDLCaptureToolBar* ToolBar = nullptr;
  // True until addToMainWindow() reports success.
  bool ToolBarOwned = true;
};

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModulePrivate::addToolBar()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Without an application or main window the tool bar stays unconnected and owned here, and the
  // rest of the module still works.
  if (!app || !app->mainWindow())
  {
    qDebug("qTarnelSceneViewsModulePrivate::addToolBar: no main window is available, toolbar is not added");
    return;
  }
  // The signal connected next reports later scene changes only, so the current scene is passed by
  // hand.
  this->ToolBar->setKSDLScene(app->ksdlScene());
  QObject::connect(app, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ToolBar, SLOT(setKSDLScene(vtkKSDLScene*)));
  // Without an IO manager the tool bar is still added, but its two button signals are not routed
  // anywhere from here.
  if (app->ioManager())
  {
    QObject::connect(this->ToolBar, SIGNAL(screenshotButtonClicked()), app->ioManager(), SLOT(openScreenshotDialog()));
    QObject::connect(this->ToolBar, SIGNAL(sceneViewButtonClicked()), app->ioManager(), SLOT(openSceneViewsDialog()));
  }
  if (qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled))
  {
    this->ToolBar->setPopupsTimeOut(true);
  }
  // addToMainWindow() returns true when the tool bar was taken, which ends the ownership held
  // here; on false the destructor still deletes it.
  this->ToolBarOwned = !qTarnelModuleToolBar::addToMainWindow(this->ToolBar);
  if (qTarnelLayoutManager* layoutManager = app->layoutManager())
  {
    QObject::connect(layoutManager, SIGNAL(activeKSDLThreeDViewNodeChanged(vtkKSDLViewNode*)), this->ToolBar,
      SLOT(setActiveKSDLThreeDViewNode(vtkKSDLViewNode*)));
    // As with the scene, the view that is active already has to be set once, since the signal
    // tells only of changes.
    this->ToolBar->setActiveKSDLThreeDViewNode(layoutManager->activeKSDLThreeDViewNode());
  }
}

//-----------------------------------------------------------------------------
qTarnelSceneViewsModule::qTarnelSceneViewsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSceneViewsModulePrivate)
{
}

qTarnelSceneViewsModule::~qTarnelSceneViewsModule() = default;

QString qTarnelSceneViewsModule::title() const
{
  return tr("Scene Views");
}

QStringList qTarnelSceneViewsModule::categories() const
{
  return QStringList() << QString();
}

QStringList qTarnelSceneViewsModule::contributors() const
{
  return QStringList() << tr("The Tarnel developers");
}

QString qTarnelSceneViewsModule::helpText() const
{
  return QString("The SceneViews module. Create, edit, restore, delete scene views. Scene views capture the state of "
                 "the KSDL scene at a given point. The recommended way to use them is to load all of your data and "
                 "then adjust visibility of the elements and capture interesting scene views. Unexpected behavior may "
                 "occur if you add or delete data from the scene while saving and restoring scene views.\n") +
         this->defaultDocumentationLink();
}

QString qTarnelSceneViewsModule::acknowledgementText() const
{
  return tr("The Scene Views module is part of Tarnel.");
}

QStringList qTarnelSceneViewsModule::dependencies() const
{
  // Scene views are kept in sequence browser nodes, hence the need for this module.
  return QStringList() << "Sequences";
}

QStringList qTarnelSceneViewsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLSceneViewNode";
}

QIcon qTarnelSceneViewsModule::icon() const
{
  return QIcon(":/Icons/SelectCameras.png");
}

qKSDLCaptureToolBar* qTarnelSceneViewsModule::toolBar() const
{
  Q_D(const qTarnelSceneViewsModule);
  // Set from construction on, so it can be asked for before setup() and also when no main window
  // was there.
  return d->ToolBar;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModule::setup()
{
  Q_D(qTarnelSceneViewsModule);
  this->Superclass::setup();
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    // The writer is registered only where a core IO manager exists; the tool bar below does not
    // depend on it.
    if (app->coreIOManager())
    {
      app->coreIOManager()->registerIO(new qTarnelSceneViewsWriter(this));
    }
  }
  d->addToolBar();
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelSceneViewsModule::createWidgetRepresentation()
{
  return new qTarnelSceneViewsModuleWidget;
}

vtkKSDLAbstractLogic* qTarnelSceneViewsModule::createLogic()
{
  // New() hands out an object with one reference, which passes to the caller.
  return vtkTarnelSceneViewsModuleLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModule::showSceneViewDialog()
{
  // The cast gives null if there is no representation or it is of another class; the request is
  // then dropped silently.
  qTarnelSceneViewsModuleWidget* panel = dynamic_cast<qTarnelSceneViewsModuleWidget*>(this->widgetRepresentation());
  if (panel)
  {
    panel->showSceneViewDialog();
  }
}

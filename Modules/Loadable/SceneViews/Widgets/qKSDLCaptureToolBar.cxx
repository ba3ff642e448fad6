/*
 * Builds a toolbar for capturing screenshots and for capturing, restoring or deleting scene views,
 * and keeps its controls enabled only while they can be used. The toolbar does no capturing
 * itself: its two actions are forwarded as toolbar signals, and a popup menu receives the scene
 * for restoring. Scene and active view arrive through separate setters, and both end in the same
 * refresh of the enabled states. Batch processing in the scene disables the toolbar until the end
 * event triggers that refresh again.
 */
#include "qKSDLCaptureToolBar.h"

#include "qKSDLSceneViewMenu.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <QAction>
#include <QIcon>
#include <QToolButton>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLCaptureToolBarPrivate
{
public:
  void init(qKSDLCaptureToolBar* toolBar);
  /// Enabled with a scene; the Screenshot action with an active 3D view too.
  void updateWidgetFromKSDL(qKSDLCaptureToolBar* toolBar);
  // Raw pointers without a delete: each object gets a Qt parent in init(), which destroys it.
  QAction* ScreenshotAction = nullptr;
  QAction* SceneViewAction = nullptr;
  QToolButton* RestoreViewButton = nullptr;
  qKSDLSceneViewMenu* SceneViewMenu = nullptr;
  // Weak, so the toolbar never keeps a view node alive; the pointer reads null once the node is
  // deleted.
  vtkWeakPointer<vtkKSDLViewNode> ActiveThreeDViewNode;
  // Holds a reference, so the previous scene still exists when setKSDLScene() moves the event
  // connections off it.
  vtkSmartPointer<vtkKSDLScene> Scene;
  bool PopupsTimeOut = false;
};

//-----------------------------------------------------------------------------
void qKSDLCaptureToolBarPrivate::init(qKSDLCaptureToolBar* toolBar)
{
  this->ScreenshotAction =
    new QAction(QIcon(":/Icons/ViewCapture.png"), qKSDLCaptureToolBar::tr("Screenshot"), toolBar);
  this->ScreenshotAction->setObjectName("ScreenshotAction");
  this->ScreenshotAction->setToolTip(qKSDLCaptureToolBar::tr(
    "Capture a screenshot of the full layout, 3D view or slice views. Use File, Save to save the image."));
  // Signal connected to signal: a click is re-emitted by the toolbar, and whoever listens there
  // does the capture.
  QObject::connect(this->ScreenshotAction, SIGNAL(triggered()), toolBar, SIGNAL(screenshotButtonClicked()));
  toolBar->addAction(this->ScreenshotAction);

  this->SceneViewAction = new QAction(QIcon(":/Icons/ViewCamera.png"), qKSDLCaptureToolBar::tr("Scene view"), toolBar);
  this->SceneViewAction->setObjectName("SceneViewAction");
  this->SceneViewAction->setToolTip(qKSDLCaptureToolBar::tr("Capture and name a scene view."));
  QObject::connect(this->SceneViewAction, SIGNAL(triggered()), toolBar, SIGNAL(sceneViewButtonClicked()));
  toolBar->addAction(this->SceneViewAction);

  this->RestoreViewButton = new QToolButton(toolBar);
  this->RestoreViewButton->setObjectName("RestoreViewButton");
  this->RestoreViewButton->setIcon(QIcon(":/Icons/ViewCameraSelect.png"));
  this->RestoreViewButton->setText(qKSDLCaptureToolBar::tr("Restore view"));
  this->RestoreViewButton->setToolTip(qKSDLCaptureToolBar::tr("Restore or delete saved scene views."));
  // The button must be the parent because setMenu() does not take ownership of the menu.
  this->SceneViewMenu = new qKSDLSceneViewMenu(this->RestoreViewButton);
  this->SceneViewMenu->setObjectName("SceneViewMenu");
  this->RestoreViewButton->setMenu(this->SceneViewMenu);
  // A press opens the menu at once; the button has no action of its own to trigger.
  this->RestoreViewButton->setPopupMode(QToolButton::InstantPopup);
  toolBar->addWidget(this->RestoreViewButton);
  // A button added through addWidget() does not follow the toolbar's style as action buttons do,
  // so style changes are passed on explicitly.
  QObject::connect(toolBar, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), this->RestoreViewButton,
    SLOT(setToolButtonStyle(Qt::ToolButtonStyle)));
  QObject::connect(toolBar, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SceneViewMenu,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // No scene is set yet, so the toolbar starts out disabled.
  this->updateWidgetFromKSDL(toolBar);
}

//-----------------------------------------------------------------------------
void qKSDLCaptureToolBarPrivate::updateWidgetFromKSDL(qKSDLCaptureToolBar* toolBar)
{
  // Two independent flags: with a scene but no active 3D view, the toolbar is enabled and only
  // Screenshot is greyed out. With a view but no scene, the disabled toolbar blocks its buttons
  // regardless of the action's own flag.
  toolBar->setEnabled(this->Scene != nullptr);
  this->ScreenshotAction->setEnabled(this->ActiveThreeDViewNode != nullptr);
}

//-----------------------------------------------------------------------------
qKSDLCaptureToolBar::qKSDLCaptureToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qKSDLCaptureToolBarPrivate)
{
  d_ptr->init(this);
}

qKSDLCaptureToolBar::qKSDLCaptureToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLCaptureToolBarPrivate)
{
  d_ptr->init(this);
}

qKSDLCaptureToolBar::~qKSDLCaptureToolBar() = default;

//-----------------------------------------------------------------------------
void qKSDLCaptureToolBar::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLCaptureToolBar);
  // Setting the same scene again, including null over null, neither reconnects nor emits
  // ksdlSceneChanged().
  if (d->Scene == newScene)
  {
    return;
  }
  // Both reconnects need the old scene as the sender to detach from, so they must run before
  // d->Scene is overwritten.
  this->qvtkReconnect(d->Scene, newScene, vtkKSDLScene::StartBatchProcessEvent, this,
    SLOT(OnKSDLSceneStartBatchProcessing()));
  this->qvtkReconnect(d->Scene, newScene, vtkKSDLScene::EndBatchProcessEvent, this,
    SLOT(OnKSDLSceneEndBatchProcessing()));
  d->Scene = newScene;
  // This signal is how the restore menu gets the new scene; init() made the connection.
  emit this->ksdlSceneChanged(newScene);
  d->updateWidgetFromKSDL(this);
}

// Null is accepted and disables the Screenshot action.
void qKSDLCaptureToolBar::setActiveKSDLThreeDViewNode(vtkKSDLViewNode* newActiveKSDLThreeDViewNode)
{
  Q_D(qKSDLCaptureToolBar);
  d->ActiveThreeDViewNode = newActiveKSDLThreeDViewNode;
  d->updateWidgetFromKSDL(this);
}

void qKSDLCaptureToolBar::OnKSDLSceneStartBatchProcessing()
{
  this->setEnabled(false);
}

void qKSDLCaptureToolBar::OnKSDLSceneEndBatchProcessing()
{
  Q_D(qKSDLCaptureToolBar);
  // Recomputes the state instead of simply enabling, since the scene or view may have changed
  // during the batch.
  d->updateWidgetFromKSDL(this);
}

vtkKSDLViewNode* qKSDLCaptureToolBar::activeKSDLThreeDViewNode() const
{
  Q_D(const qKSDLCaptureToolBar);
  return d->ActiveThreeDViewNode;
}

bool qKSDLCaptureToolBar::popupsTimeOut() const
{
  Q_D(const qKSDLCaptureToolBar);
  return d->PopupsTimeOut;
}

void qKSDLCaptureToolBar::setPopupsTimeOut(bool flag)
{
  Q_D(qKSDLCaptureToolBar);
  d->PopupsTimeOut = flag;
}

QAction* qKSDLCaptureToolBar::screenshotAction() const
{
  Q_D(const qKSDLCaptureToolBar);
  return d->ScreenshotAction;
}

QAction* qKSDLCaptureToolBar::sceneViewAction() const
{
  Q_D(const qKSDLCaptureToolBar);
  return d->SceneViewAction;
}

QToolButton* qKSDLCaptureToolBar::restoreViewButton() const
{
  Q_D(const qKSDLCaptureToolBar);
  return d->RestoreViewButton;
}

qKSDLSceneViewMenu* qKSDLCaptureToolBar::sceneViewMenu() const
{
  Q_D(const qKSDLCaptureToolBar);
  return d->SceneViewMenu;
}

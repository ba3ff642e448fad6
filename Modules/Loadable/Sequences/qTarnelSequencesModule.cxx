/*
 * Registers the reading and writing of sequence files and runs the timer loop that updates the
 * proxy nodes of sequence browsers. The loop starts when a browser node enters the scene or is
 * found in a newly set one; each update then arms the timer for the next, and removing the last
 * browser stops it. A browser that arrives during an import is only remembered, and the first
 * update after the import puts it in the tool bar. The tool bar is created with the private data,
 * so its accessors work before setup() places it in the main window.
 */
#include "qTarnelSequencesModule.h"

#include "qTarnelSequencesModuleWidget.h"
#include "qTarnelSequencesReader.h"

#include <qKSDLSequenceBrowserToolBar.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkTarnelSequencesLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelModuleToolBar.h>
#include <qTarnelNodeWriter.h>

#include <vtkKSDLScene.h>

#include <QCoreApplication>
#include <QDebug>
#include <QIcon>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qTarnelSequencesModulePrivate
{
public:
  qTarnelSequencesModulePrivate();
  virtual ~qTarnelSequencesModulePrivate();
  virtual void addToolBar();

  QTimer UpdateAllVirtualOutputNodesTimer;
  /// Runs from the start of the last update.
  QElapsedTimer SinceLastUpdate;
  // Raw pointer whose owner changes: ToolBarOwned tells whether this object still has to delete
  // it.
  qKSDLSequenceBrowserToolBar* ToolBar = nullptr;
  bool ToolBarOwned = true;
  bool AutoShowToolBar = true;
  // Browser waiting to be shown once the import ends. Being weak, the pointer turns null if the
  // node is destroyed in the meantime, and the update loop then has nothing to show.
  vtkWeakPointer<vtkKSDLSequenceBrowserNode> PendingBrowserNode;
};

//-----------------------------------------------------------------------------
qTarnelSequencesModulePrivate::qTarnelSequencesModulePrivate()
{
  this->ToolBar = new qKSDLSequenceBrowserToolBar;
  this->ToolBar->setWindowTitle(QObject::tr("Sequence browser"));
  this->ToolBar->setObjectName("SequenceBrowser");
  this->ToolBar->setVisible(false);
}

//-----------------------------------------------------------------------------
qTarnelSequencesModulePrivate::~qTarnelSequencesModulePrivate()
{
  // After a successful addToolBar() the flag is false and the main window side deletes the tool
  // bar; deleting it here as well would free it twice.
  if (this->ToolBarOwned)
  {
    delete this->ToolBar;
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModulePrivate::addToolBar()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Without a main window the tool bar stays owned here, hidden but usable, so the calls that set
  // its scene or active browser need no null check.
  if (!app || !app->mainWindow())
  {
    qDebug("qTarnelSequencesModulePrivate::addToolBar: no main window is available, toolbar is not added");
    return;
  }
  this->ToolBar->setWindowTitle(qTarnelSequencesModule::tr("Sequence browser"));
  // Replaces the object name given at construction, so a lookup by name depends on whether this
  // point was reached.
  this->ToolBar->setObjectName("SequenceBrowserToolBar");
  this->ToolBarOwned = !qTarnelModuleToolBar::addToMainWindow(this->ToolBar);
}

//-----------------------------------------------------------------------------
qTarnelSequencesModule::qTarnelSequencesModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSequencesModulePrivate)
{
  Q_D(qTarnelSequencesModule);
  // Single shot, because each update computes its own delay and arms the timer again. An update
  // that returns before doing so ends the loop until a browser is added or a scene is set.
  d->UpdateAllVirtualOutputNodesTimer.setSingleShot(true);
  // Coarse timers may fire a few per cent early, which playback cannot use.
  d->UpdateAllVirtualOutputNodesTimer.setTimerType(Qt::PreciseTimer);
  connect(&d->UpdateAllVirtualOutputNodesTimer, SIGNAL(timeout()), this, SLOT(updateAllVirtualOutputNodes()));
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->ksdlScene())
  {
    this->qvtkConnect(app->ksdlScene(), vtkKSDLScene::NodeAddedEvent, this,
      SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
    this->qvtkConnect(app->ksdlScene(), vtkKSDLScene::NodeRemovedEvent, this,
      SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  }
}

//-----------------------------------------------------------------------------
qTarnelSequencesModule::~qTarnelSequencesModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelSequencesModule::title() const
{
  return tr("Sequences");
}

QStringList qTarnelSequencesModule::categories() const
{
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Sequences");
}

QStringList qTarnelSequencesModule::contributors() const
{
  return QStringList() << tr("The Tarnel developers");
}

QString qTarnelSequencesModule::helpText() const
{
  return tr("This is a module for creating, recording, and replaying node sequences.");
}

QString qTarnelSequencesModule::acknowledgementText() const
{
  return tr("The Sequences module is part of Tarnel.");
}

QStringList qTarnelSequencesModule::dependencies() const
{
  return QStringList();
}

QStringList qTarnelSequencesModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLSequenceNode"
                       << "vtkKSDLSequenceBrowserNode";
}

QIcon qTarnelSequencesModule::icon() const
{
  return QIcon(":/Icons/Sequences.png");
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModule::setup()
{
  Q_D(qTarnelSequencesModule);
  this->Superclass::setup();
  d->addToolBar();
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelCoreApplication* coreApp = qTarnelCoreApplication::application();
  // The GUI application's IO manager comes first, then the core application's, which also covers a
  // GUI application that has none yet. The result is null when neither can supply one.
  qTarnelCoreIOManager* ioManager = app && app->ioManager() ? app->ioManager()
                                    : coreApp               ? coreApp->coreIOManager()
                                                            : nullptr;
  vtkTarnelSequencesLogic* logic = vtkTarnelSequencesLogic::SafeDownCast(this->logic());
  if (!ioManager)
  {
    qWarning() << Q_FUNC_INFO << ": no IO manager; sequence files cannot be read or written";
    return;
  }
  // Two writers handle the same node class and differ in the file type they are registered for.
  // Both have the module as parent.
  ioManager->registerIO(
    new qTarnelNodeWriter("Sequences", QString("SequenceFile"), QStringList() << "vtkKSDLSequenceNode", true, this));
  qTarnelSequencesReader* reader = new qTarnelSequencesReader(logic, this);
  // Hands over the function so that the reader can bring up a browser through the same path as the
  // update loop, including the auto-show setting.
  reader->setShowSequenceBrowser(&qTarnelSequencesModule::showSequenceBrowser);
  ioManager->registerIO(reader);
  ioManager->registerIO(new qTarnelNodeWriter("Sequences", QString("VolumeSequenceFile"),
    QStringList() << "vtkKSDLSequenceNode", true, this));
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelSequencesModule::createWidgetRepresentation()
{
  return new qTarnelSequencesModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelSequencesModule::createLogic()
{
  // New() returns an object holding one reference, which passes to the caller.
  return vtkTarnelSequencesLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModule::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelSequencesModule);
  // Read before the superclass call, which replaces the scene; the reconnections below need the
  // old one to drop its observers.
  vtkKSDLScene* oldScene = this->ksdlScene();
  this->Superclass::setKSDLScene(scene);
  if (!scene)
  {
    return;
  }
  this->qvtkReconnect(oldScene, scene, vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
  this->qvtkReconnect(oldScene, scene, vtkKSDLScene::NodeRemovedEvent, this,
    SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  d->ToolBar->setKSDLScene(scene);
  // Browsers already in the scene need the update loop too.
  if (scene->GetFirstNodeByClass("vtkKSDLSequenceBrowserNode") && !d->UpdateAllVirtualOutputNodesTimer.isActive())
  {
    d->UpdateAllVirtualOutputNodesTimer.start(proxyUpdateInterval());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModule::onNodeAddedEvent(vtkObject* caller, vtkObject* nodeObject)
{
  Q_D(qTarnelSequencesModule);
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(caller);
  vtkKSDLSequenceBrowserNode* browser = nodeObject && nodeObject->IsA("vtkKSDLSequenceBrowserNode")
                                          ? static_cast<vtkKSDLSequenceBrowserNode*>(nodeObject)
                                          : nullptr;
  if (!browser)
  {
    return;
  }
  // Starting an active QTimer restarts its countdown, so a run of added browsers would keep
  // postponing the update without this check. It comes before the tool bar conditions because
  // hidden browsers, and those added outside an import, need updates too.
  if (!d->UpdateAllVirtualOutputNodesTimer.isActive())
  {
    d->UpdateAllVirtualOutputNodesTimer.start(proxyUpdateInterval());
  }
  const int importing = 1 | 4;
  // Both bits of the mask must be set: 1 | 4 is 5, so states of 5 or 7 pass, while 1 or 4 alone do
  // not.
  if (!d->AutoShowToolBar || !scene || (scene->GetStates() & importing) != importing)
  {
    return;
  }
  if (browser->GetHideFromEditors())
  {
    // A browser the user is not shown (one keeping a scene view's states)
    // cannot be chosen in the tool bar either: it never takes the place of
    // the scene's own browser there.
    return;
  }
  // Picks one browser when an import brings several. A playing one gives way only to another
  // playing one; otherwise the later one wins, unless it has no synchronized sequences and the
  // pending one has some. For example, a pending browser with 2 sequences is kept against one with
  // 0 but replaced by one with 1.
  vtkKSDLSequenceBrowserNode* pending = d->PendingBrowserNode;
  bool replace = true;
  if (pending)
  {
    if (pending->GetPlaybackActive())
    {
      replace = browser->GetPlaybackActive();
    }
    else if (pending->GetNumberOfSynchronizedSequenceNodes(false) > 0 &&
             browser->GetNumberOfSynchronizedSequenceNodes(false) == 0)
    {
      replace = false;
    }
  }
  if (replace)
  {
    d->PendingBrowserNode = browser;
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModule::onNodeRemovedEvent(vtkObject* /*scene*/, vtkObject* node)
{
  Q_D(qTarnelSequencesModule);
  if (!node || !node->IsA("vtkKSDLSequenceBrowserNode"))
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkKSDLScene* scene = this->ksdlScene();
  // The loop serves all browsers together, so it stops only when none is left in the scene.
  if (app && app->ksdlScene() && (!scene || !scene->GetFirstNodeByClass("vtkKSDLSequenceBrowserNode")))
  {
    d->UpdateAllVirtualOutputNodesTimer.stop();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModule::updateAllVirtualOutputNodes()
{
  Q_D(qTarnelSequencesModule);
  vtkTarnelSequencesLogic* logic = vtkTarnelSequencesLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app)
  {
    // Paired with resumeRender() at the end of this method. A return added between the two would
    // leave rendering paused.
    app->pauseRender();
  }
  // Updates keep a cadence of one per interval: the next one comes an
  // interval after this one started (at once when this one, or the rendering
  // since the last one, took longer), so that playback at 50 items a second
  // is reachable; updates still never overlap.
  const qint64 sincePrevious = d->SinceLastUpdate.isValid() ? d->SinceLastUpdate.restart() : proxyUpdateInterval();
  if (!d->SinceLastUpdate.isValid())
  {
    d->SinceLastUpdate.start();
  }
  logic->UpdateAllProxyNodes();
  const qint64 late = std::max<qint64>(0, sincePrevious - proxyUpdateInterval());
  const qint64 spent = d->SinceLastUpdate.elapsed();
  // Takes both this update's duration and the lateness of its start off the interval. If the
  // interval were 20 ms, an update that began 26 ms after the previous one and took 5 ms would
  // give 20 - 5 - 6 = 9, so the next begins 14 ms after this one, 40 ms after the previous: back
  // on the beat. After a long gap the result is 0, not a backlog of updates.
  qint64 next = std::max<qint64>(0, proxyUpdateInterval() - spent - std::min<qint64>(late, proxyUpdateInterval()));
  // A playing browser's next item wakes the loop when it is due: a loop
  // ticking at the playback's own period would otherwise wake just before
  // an item is due now and then, and show it one interval late. A playback
  // that is behind keeps the cadence, which leaves the views time to draw.
  const double untilNextItem = logic->GetTimeUntilNextPlaybackItem();
  if (untilNextItem > 0.0)
  {
    // Seconds become milliseconds, rounded up so that the timer does not fire just before the item
    // is due: 0.0123 s gives 13 ms. The minimum can only shorten the wait, never stretch it beyond
    // the cadence.
    next = std::min<qint64>(next, static_cast<qint64>(std::ceil(untilNextItem * 1000.0)));
  }
  d->UpdateAllVirtualOutputNodesTimer.start(static_cast<int>(next));
  vtkKSDLScene* scene = this->ksdlScene();
  const int importing = 1 | 4;
  // While the import lasts the browser stays pending, and each update checks again.
  if (d->PendingBrowserNode && scene && (scene->GetStates() & importing) != importing)
  {
    showSequenceBrowser(d->PendingBrowserNode);
    d->PendingBrowserNode = nullptr;
  }
  if (app)
  {
    app->resumeRender();
  }
}

//-----------------------------------------------------------------------------
bool qTarnelSequencesModule::isProxyUpdateTimerActive() const
{
  Q_D(const qTarnelSequencesModule);
  // False while an update is running, since a single-shot timer is inactive from its timeout until
  // it is started again.
  return d->UpdateAllVirtualOutputNodesTimer.isActive();
}

//-----------------------------------------------------------------------------
bool qTarnelSequencesModule::showSequenceBrowser(vtkKSDLSequenceBrowserNode* browserNode)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* manager = app ? app->moduleManager() : nullptr;
  // Finds the module by its registered name through the application instead of using an instance,
  // so it fails if the module manager does not know "Sequences".
  qTarnelSequencesModule* module =
    manager ? qobject_cast<qTarnelSequencesModule*>(manager->module("Sequences")) : nullptr;
  if (!module)
  {
    qCritical() << "Sequences module is not available";
    return false;
  }
  // With auto-show off the tool bar is left alone, yet the result is still true: it reports that
  // the module was found, not that anything became visible.
  if (module->autoShowToolBar())
  {
    // The browser is set before the tool bar appears, so it does not come up showing the previous
    // choice.
    module->setToolBarActiveBrowserNode(browserNode);
    module->setToolBarVisible(true);
  }
  return true;
}

//-----------------------------------------------------------------------------
qKSDLSequenceBrowserToolBar* qTarnelSequencesModule::toolBar()
{
  Q_D(qTarnelSequencesModule);
  return d->ToolBar;
}

void qTarnelSequencesModule::setToolBarVisible(bool visible)
{
  Q_D(qTarnelSequencesModule);
  d->ToolBar->setVisible(visible);
}

bool qTarnelSequencesModule::isToolBarVisible()
{
  Q_D(qTarnelSequencesModule);
  return d->ToolBar->isVisible();
}

void qTarnelSequencesModule::setToolBarActiveBrowserNode(vtkKSDLSequenceBrowserNode* browserNode)
{
  Q_D(qTarnelSequencesModule);
  d->ToolBar->setActiveBrowserNode(browserNode);
}

void qTarnelSequencesModule::setAutoShowToolBar(bool autoShow)
{
  Q_D(qTarnelSequencesModule);
  // Takes effect on later events only: a visible tool bar stays visible. If switched off while a
  // browser is pending, the next update after the import drops that browser without showing it.
  d->AutoShowToolBar = autoShow;
}

bool qTarnelSequencesModule::autoShowToolBar()
{
  Q_D(qTarnelSequencesModule);
  return d->AutoShowToolBar;
}

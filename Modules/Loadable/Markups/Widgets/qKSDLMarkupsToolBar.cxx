/*
 * Keeps a node selector and a place widget in step with the scene's selection node, and starts
 * placing markups from buttons and shortcuts. A choice in the selector goes through
 * onMarkupsNodeChanged() and setActiveMarkupsNode() into the selection node;
 * updateWidgetFromKSDL() carries the active node back to the selector and the place widget. The
 * constructors build just the shortcuts and the selector. The place widget and the buttons come
 * with initializeToolBarLayout(), which needs the markups logic, so until it has succeeded the
 * place widget pointer is null and methods using it test for that.
 */
#include "qKSDLMarkupsToolBar_p.h"

#include "qTarnelMarkupsPlaceWidget.h"

#include <vtkTarnelMarkupsLogic.h>

#include <qKSDLNodeComboBox.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelModuleManager.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkCommand.h>

#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBarPrivate::qKSDLMarkupsToolBarPrivate(qKSDLMarkupsToolBar& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBarPrivate::init()
{
  // The shortcuts do not depend on the scene or the logic, so they can be set up first; their
  // slots cope with a place widget that does not exist yet.
  Q_Q(qKSDLMarkupsToolBar);
  q->addCreateNodeShortcut("Ctrl+Shift+A");
  q->addTogglePersistenceShortcut("Ctrl+Shift+T");
  q->addPlacePointShortcut("Ctrl+Shift+Space");

  this->MarkupsNodeSelector = new qKSDLNodeComboBox(q);
  this->MarkupsNodeSelector->setObjectName("MarkupsNodeSelector");
  this->MarkupsNodeSelector->setNodeTypes(QStringList() << "vtkKSDLMarkupsNode");
  this->MarkupsNodeSelector->setShowChildNodeTypes(true);
  this->MarkupsNodeSelector->setNoneEnabled(false);
  this->MarkupsNodeSelector->setAddEnabled(false);
  this->MarkupsNodeSelector->setRenameEnabled(true);
  this->MarkupsNodeSelector->setEditEnabled(true);
  this->MarkupsNodeSelector->setMaximumWidth(165);
  this->MarkupsNodeSelector->setEnabled(true);
  this->MarkupsNodeSelector->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  this->MarkupsNodeSelector->setToolTip(qKSDLMarkupsToolBar::tr("Select active markup"));
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  this->MarkupsNodeSelector->setKSDLScene(app ? app->ksdlScene() : nullptr);
  // The action is kept because updateToolBarLayout() inserts the create buttons in front of it,
  // and QToolBar takes positions as actions, not as widgets.
  this->NodeSelectorAction = q->addWidget(this->MarkupsNodeSelector);

  // The two signals have different jobs: currentNodeChanged is merely passed on to listeners of
  // the tool bar, while nodeActivated writes the choice into the selection node.
  QObject::connect(this->MarkupsNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SIGNAL(activeMarkupsNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->MarkupsNodeSelector, SIGNAL(nodeActivated(vtkKSDLNode*)), q,
    SLOT(onMarkupsNodeChanged(vtkKSDLNode*)));

  // The scene is set last because onKSDLSceneChanged() uses MarkupsNodeSelector without a null
  // test. Without an application object both values are null.
  q->setApplicationLogic(app ? app->applicationLogic() : nullptr);
  q->setKSDLScene(app ? app->ksdlScene() : nullptr);
}

//-----------------------------------------------------------------------------
vtkTarnelMarkupsLogic* qKSDLMarkupsToolBarPrivate::markupsLogic() const
{
  // Looked up on every call and not cached, so a logic that becomes available later is found;
  // callers have to handle null.
  vtkTarnelApplicationLogic* logic = this->q_ptr->applicationLogic();
  return logic ? vtkTarnelMarkupsLogic::SafeDownCast(logic->GetModuleLogic("Markups")) : nullptr;
}

//-----------------------------------------------------------------------------
QPushButton* qKSDLMarkupsToolBarPrivate::moduleButton(const QString& moduleName)
{
  // For "Markups" the object name becomes "Markups module shortcut" and the icon
  // ":/Icons/Markups.png". That name does not fit the "Create...PushButton" pattern, so the sweep
  // in updateToolBarLayout() leaves the button in place. The tool bar owns the button, and the
  // lambda holds its own copy of the module name.
  Q_Q(qKSDLMarkupsToolBar);
  QPushButton* button = new QPushButton(q);
  button->setObjectName(moduleName + " module shortcut");
  button->setToolTip(qKSDLMarkupsToolBar::tr("Open the %1 module").arg(moduleName));
  button->setIcon(QIcon(QString(":/Icons/%1.png").arg(moduleName)));
  QObject::connect(button, &QPushButton::clicked, this, [this, moduleName]() { this->onSetModule(moduleName); });
  return button;
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBarPrivate::updateWidgetFromKSDL()
{
  Q_Q(qKSDLMarkupsToolBar);
  // Without an interaction or a selection node the whole tool bar is disabled, and the selector
  // and the place widget keep what they last showed.
  if (!this->q_ptr->interactionNode())
  {
    qDebug() << "Markups ToolBar: no interaction node";
    q->setEnabled(false);
    return;
  }
  if (!this->q_ptr->selectionNode())
  {
    q->setEnabled(false);
    return;
  }
  q->setEnabled(true);
  vtkKSDLMarkupsNode* activeNode = nullptr;
  const char* activeID = this->q_ptr->selectionNode()->GetActivePlaceNodeID();
  vtkKSDLScene* scene = this->q_ptr->selectionNode()->GetScene();
  // An empty ID counts as no active node. An ID that belongs to something other than a markups
  // node also ends as null, through the downcast.
  if (scene && activeID && *activeID)
  {
    activeNode = vtkKSDLMarkupsNode::SafeDownCast(scene->GetNodeByID(activeID));
  }
  this->MarkupsNodeSelector->setCurrentNode(activeNode);
  if (this->MarkupsPlaceWidget)
  {
    // The current node goes last: setCurrentNode() refreshes the place widget when the node
    // changes, while setInteractionNode() and setSelectionNode() do not refresh it. In the reverse
    // order that refresh would still work with the previous interaction and selection nodes.
    this->MarkupsPlaceWidget->setEnabled(true);
    this->MarkupsPlaceWidget->setInteractionNode(this->q_ptr->interactionNode());
    this->MarkupsPlaceWidget->setSelectionNode(this->q_ptr->selectionNode());
    this->MarkupsPlaceWidget->setCurrentNode(activeNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBarPrivate::onSetModule(const QString& moduleName)
{
  qTarnelCoreApplication* core = qTarnelCoreApplication::application();
  qTarnelApplication* app = qTarnelApplication::application();
  if (!core || !core->moduleManager() || !core->moduleManager()->module(moduleName) || !app || !app->layoutManager())
  {
    return;
  }
  app->layoutManager()->setCurrentModule(moduleName);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBar::qKSDLMarkupsToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qKSDLMarkupsToolBarPrivate(*this))
{
  // init() runs in the body, not in the private constructor, because it can reach methods of the
  // tool bar that use d_ptr, which is assigned by then.
  Q_D(qKSDLMarkupsToolBar);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBar::qKSDLMarkupsToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsToolBarPrivate(*this))
{
  Q_D(qKSDLMarkupsToolBar);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBar::~qKSDLMarkupsToolBar() = default;

//-----------------------------------------------------------------------------
vtkKSDLMarkupsNode* qKSDLMarkupsToolBar::activeMarkupsNode()
{
  // Reads the selector, not the selection node, so the answer can lag behind the scene until
  // updateWidgetFromKSDL() has run.
  Q_D(qKSDLMarkupsToolBar);
  return vtkKSDLMarkupsNode::SafeDownCast(d->MarkupsNodeSelector->currentNode());
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::initializeToolBarLayout()
{
  // Meant to succeed once, as another successful call would add a second place widget and module
  // button. When the logic is missing it returns before adding anything, so it can be called again
  // later.
  Q_D(qKSDLMarkupsToolBar);
  vtkTarnelMarkupsLogic* logic = d->markupsLogic();
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << " failed: invalid markups logic";
    return;
  }
  d->MarkupsPlaceWidget = new qTarnelMarkupsPlaceWidget(this);
  d->MarkupsPlaceWidget->setObjectName("MarkupsPlaceWidget");
  d->MarkupsPlaceWidget->setDeleteAllControlPointsOptionVisible(true);
  d->MarkupsPlaceWidget->setPlaceMultipleMarkups(qTarnelMarkupsPlaceWidget::ShowPlaceMultipleMarkupsOption);
  // The place widget is created after the scene was set on the tool bar, so it has to be given the
  // current scene here; later changes reach it through onKSDLSceneChanged().
  d->MarkupsPlaceWidget->setKSDLScene(this->ksdlScene());
  this->addWidget(d->MarkupsPlaceWidget);
  QObject::connect(d->MarkupsPlaceWidget, SIGNAL(activeMarkupsPlaceModeChanged(bool)), this,
    SIGNAL(activeMarkupsPlaceModeChanged(bool)));

  this->addSeparator();
  this->addWidget(d->moduleButton("Markups"));

  // The events cover types registered or removed from now on; the direct call below covers the
  // types that are registered already.
  this->qvtkConnect(logic, vtkTarnelMarkupsLogic::MarkupRegistered, this, SLOT(updateToolBarLayout()));
  this->qvtkConnect(logic, vtkTarnelMarkupsLogic::MarkupUnregistered, this, SLOT(updateToolBarLayout()));
  this->updateToolBarLayout();
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::updateToolBarLayout()
{
  // Works by difference: it collects the button names that should exist, creates the missing ones
  // and then sweeps the layout for create buttons whose names were not collected. Buttons that are
  // still wanted stay untouched, so repeated calls do not duplicate them.
  Q_D(qKSDLMarkupsToolBar);
  vtkTarnelMarkupsLogic* logic = d->markupsLogic();
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << " failed: invalid markups logic";
    return;
  }
  QStringList wanted;
  for (const std::string& type : logic->GetRegisteredMarkupsTypes())
  {
    vtkKSDLMarkupsNode* prototype = logic->GetNodeByMarkupsType(type.c_str());
    // A skipped type does not enter the wanted list, so a button it got earlier is treated as
    // outdated by the sweep below.
    if (!prototype || !logic->GetCreateMarkupsPushButton(type.c_str()))
    {
      continue;
    }
    // A type registered as "Line", for example, gives "CreateLinePushButton".
    const QString name = QString("Create%1PushButton").arg(QString::fromStdString(type));
    wanted << name;
    if (this->findChild<QWidget*>(name))
    {
      continue;
    }
    QPushButton* button = new QPushButton(this);
    // This name comes from the prototype, while the lookup above uses the registered type, so the
    // two texts have to agree for the button to be found again.
    button->setObjectName(QString("Create%1PushButton").arg(prototype->GetMarkupType()));
    button->setToolTip(tr("Create new %1").arg(QString::fromStdString(prototype->GetTypeDisplayName())));
    button->setIcon(QIcon(prototype->GetPlaceAddIcon()));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The class name is copied into a QString that the lambda captures, so a click does not depend
    // on the prototype still being there.
    const QString className = prototype->GetClassName();
    QObject::connect(button, &QPushButton::clicked, this,
      [this, className]() { this->onAddNewMarkupsNodeByClass(className); });
    // Inserting before the selector's action puts new buttons to the left of the selector, in the
    // order of the registered types.
    this->insertWidget(d->NodeSelectorAction, button);
  }
  // Buttons of types that are no longer registered.
  QLayout* layout = this->layout();
  // Runs from the end because removing a widget shifts the items after it, while the lower indexes
  // still to be visited stay valid. Without a layout the index starts at -1 and the loop is
  // skipped.
  for (int i = layout ? layout->count() - 1 : -1; i >= 0; --i)
  {
    QLayoutItem* item = layout->itemAt(i);
    QWidget* widget = item ? item->widget() : nullptr;
    if (!widget)
    {
      continue;
    }
    const QString name = widget->objectName();
    // The name pattern confines the sweep to create buttons; the selector, the place widget, the
    // module button and the separator do not match it.
    if (name.startsWith("Create") && name.endsWith("PushButton") && !wanted.contains(name))
    {
      for (QAction* action : this->actions())
      {
        if (this->widgetForAction(action) == widget)
        {
          this->removeAction(action);
          delete action;
          break;
        }
      }
      delete widget;
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::onAddNewMarkupsNodeByClass(const QString& className)
{
  Q_D(qKSDLMarkupsToolBar);
  vtkTarnelMarkupsLogic* logic = d->markupsLogic();
  // A missing logic and a failed creation both end in the error branch below.
  vtkKSDLMarkupsNode* node = logic ? logic->AddNewMarkupsNode(className.toStdString()) : nullptr;
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": failed to create new markups node by class " << className;
    return;
  }
  // Has to come before place mode is switched on: the place widget acts on its own current node,
  // and this refresh hands it the node that is active in the selection node. Otherwise placing
  // could start on the node shown before.
  d->updateWidgetFromKSDL();
  if (d->MarkupsPlaceWidget)
  {
    d->MarkupsPlaceWidget->setPlaceModeEnabled(true);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::onCreateNodeShortcut()
{
  Q_D(qKSDLMarkupsToolBar);
  QString className = this->defaultPlaceClass();
  // The class of the place widget's node is used if both the selector and the place widget have a
  // node; otherwise the default class stays.
  if (this->activeMarkupsNode() && d->MarkupsPlaceWidget && d->MarkupsPlaceWidget->currentNode())
  {
    className = d->MarkupsPlaceWidget->currentNode()->GetClassName();
  }
  this->onAddNewMarkupsNodeByClass(className);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::onTogglePersistenceShortcut()
{
  Q_D(qKSDLMarkupsToolBar);
  if (d->MarkupsPlaceWidget)
  {
    d->MarkupsPlaceWidget->setPlaceModePersistency(!d->MarkupsPlaceWidget->placeModePersistency());
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::onPlacePointShortcut()
{
  Q_D(qKSDLMarkupsToolBar);
  if (d->MarkupsPlaceWidget)
  {
    // placeModeEnabled() is also false while another node is the active one, so the shortcut then
    // activates the place widget's node and starts placing into it.
    d->MarkupsPlaceWidget->setPlaceModeEnabled(!d->MarkupsPlaceWidget->placeModeEnabled());
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::setPersistence(bool persistent)
{
  Q_D(qKSDLMarkupsToolBar);
  // Before the place widget exists the value is dropped, not remembered for later.
  if (d->MarkupsPlaceWidget)
  {
    d->MarkupsPlaceWidget->setPlaceModePersistency(persistent);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::addCreateNodeShortcut(QString keySequence)
{
  // Every call adds a further shortcut and keeps the earlier ones. Binding one key sequence twice
  // in the same window makes Qt report it as ambiguous, and activated() is then not emitted.
  QShortcut* shortcut = new QShortcut(QKeySequence(keySequence, QKeySequence::NativeText), this);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, SIGNAL(activated()), this, SLOT(onCreateNodeShortcut()));
}

void qKSDLMarkupsToolBar::addTogglePersistenceShortcut(QString keySequence)
{
  QShortcut* shortcut = new QShortcut(QKeySequence(keySequence, QKeySequence::NativeText), this);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, SIGNAL(activated()), this, SLOT(onTogglePersistenceShortcut()));
}

void qKSDLMarkupsToolBar::addPlacePointShortcut(QString keySequence)
{
  QShortcut* shortcut = new QShortcut(QKeySequence(keySequence, QKeySequence::NativeText), this);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, SIGNAL(activated()), this, SLOT(onPlacePointShortcut()));
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::setActiveMarkupsNode(vtkKSDLMarkupsNode* newActiveMarkupsNode)
{
  Q_D(qKSDLMarkupsToolBar);
  // The application logic is asked for its selection node just when the tool bar has a scene as
  // well.
  vtkKSDLSelectionNode* selection =
    this->applicationLogic() && this->ksdlScene() ? this->applicationLogic()->GetSelectionNode() : nullptr;
  if (!selection)
  {
    qWarning() << Q_FUNC_INFO << " failed: invalid selection node";
    return;
  }
  // A null node clears the active place node.
  selection->SetActivePlaceNodeID(newActiveMarkupsNode ? newActiveMarkupsNode->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::onMarkupsNodeChanged(vtkKSDLNode* activeMarkupsNode)
{
  // The downcast turns a node that is not a markups node into null, which clears the active place
  // node.
  this->setActiveMarkupsNode(vtkKSDLMarkupsNode::SafeDownCast(activeMarkupsNode));
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::onKSDLSceneChanged(vtkKSDLScene* newScene)
{
  Q_D(qKSDLMarkupsToolBar);
  d->MarkupsNodeSelector->setKSDLScene(newScene);
  if (d->MarkupsPlaceWidget)
  {
    d->MarkupsPlaceWidget->setKSDLScene(newScene);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsToolBar::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsToolBar);
  d->updateWidgetFromKSDL();
}

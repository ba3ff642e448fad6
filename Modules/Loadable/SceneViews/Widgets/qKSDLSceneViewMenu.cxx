/*
 * Keeps a menu in step with the scene views of a scene and turns clicks on its entries into
 * restore and delete calls on the scene views logic. A new scene, node events, the logic's own
 * event and the opening of the menu lead to resetMenu(), which rebuilds the whole list instead of
 * patching single entries. An entry is tied to its scene view by index alone, so the indexes hold
 * only until the logic's list changes and must be renewed by a rebuild. Scene and logic can each
 * be null, and the slots that act on them check this first.
 */
#include "qKSDLSceneViewMenu.h"

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <qTarnelCoreApplication.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceBrowserNode.h>

#include <QAction>
#include <QSignalMapper>

#include <vtkCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLSceneViewMenuPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSceneViewMenu);

public:
  qKSDLSceneViewMenuPrivate(qKSDLSceneViewMenu& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// Takes the application's logic when none is held yet and observes it.
  void findLogic();
  void setLogic(vtkTarnelSceneViewsModuleLogic* logic);
  // True only for a browser node that stands for a scene view, and only while both a scene and a
  // logic are set.
  bool isSceneViewBrowserNode(vtkObject* node) const;

  qKSDLSceneViewMenu* q_ptr;
  vtkSmartPointer<vtkKSDLScene> Scene;
  // One mapper per command: it turns the argument-free triggered() of a sub-menu action into the
  // scene view index for the slot. Both mappers are children of the menu and go with it.
  QSignalMapper* RestoreMapper = nullptr;
  QSignalMapper* DeleteMapper = nullptr;
  QString NoSceneViewText;
  // Weak, so the menu does not keep the logic alive. Once the logic is deleted this reads as null,
  // and findLogic() searches again.
  vtkWeakPointer<vtkTarnelSceneViewsModuleLogic> Logic;
};

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenuPrivate::init()
{
  Q_Q(qKSDLSceneViewMenu);
  this->NoSceneViewText = qKSDLSceneViewMenu::tr("No scene views");
  this->RestoreMapper = new QSignalMapper(q);
  this->DeleteMapper = new QSignalMapper(q);
  // Connections by SIGNAL/SLOT text are resolved at run time: a renamed slot would still compile,
  // but its connection would fail with just a warning.
  QObject::connect(this->RestoreMapper, SIGNAL(mappedInt(int)), q, SLOT(restoreSceneView(int)));
  QObject::connect(this->DeleteMapper, SIGNAL(mappedInt(int)), q, SLOT(deleteSceneView(int)));
  QObject::connect(q, SIGNAL(aboutToShow()), q, SLOT(onAboutToShow()));
  this->findLogic();
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenuPrivate::findLogic()
{
  // The logic found first is kept for as long as it exists; a search takes place only while there
  // is none.
  if (this->Logic)
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkKSDLApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  this->setLogic(
    appLogic ? vtkTarnelSceneViewsModuleLogic::SafeDownCast(appLogic->GetModuleLogic("SceneViews")) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenuPrivate::setLogic(vtkTarnelSceneViewsModuleLogic* logic)
{
  Q_Q(qKSDLSceneViewMenu);
  if (logic == this->Logic)
  {
    return;
  }
  // The old logic is the sender to disconnect from, so this has to run before Logic is
  // overwritten. A null logic just drops the old observation.
  q->qvtkReconnect(this->Logic, logic, vtkTarnelSceneViewsModuleLogic::SceneViewsModifiedEvent, q, SLOT(resetMenu()));
  this->Logic = logic;
}

//-----------------------------------------------------------------------------
bool qKSDLSceneViewMenuPrivate::isSceneViewBrowserNode(vtkObject* node) const
{
  // SafeDownCast gives null for a node of another class, which makes the result false; browser
  // nodes that are not scene views fail the last test.
  vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(node);
  return this->Scene && this->Logic && browser && vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(browser);
}

//-----------------------------------------------------------------------------
qKSDLSceneViewMenu::qKSDLSceneViewMenu(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSceneViewMenuPrivate(*this))
{
  Q_D(qKSDLSceneViewMenu);
  d->init();
}

// Defaulted here and not in the header, because QScopedPointer needs the complete private class to
// delete it.
qKSDLSceneViewMenu::~qKSDLSceneViewMenu() = default;

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSceneViewMenu::ksdlScene() const
{
  Q_D(const qKSDLSceneViewMenu);
  return d->Scene;
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSceneViewMenu);
  if (scene == d->Scene)
  {
    return;
  }
  // Both reconnects need the old scene in d->Scene to stop observing it, so the assignment follows
  // them.
  this->qvtkReconnect(d->Scene, scene, vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onKSDLNodeAdded(vtkObject*, vtkObject*)));
  this->qvtkReconnect(d->Scene, scene, vtkKSDLScene::NodeRemovedEvent, this,
    SLOT(onKSDLNodeRemoved(vtkObject*, vtkObject*)));
  d->Scene = scene;
  // Listeners already get the new scene from ksdlScene(), but the entries are rebuilt only after
  // this signal.
  emit this->ksdlSceneChanged(scene);
  d->findLogic();
  if (scene && d->Logic)
  {
    this->resetMenu();
  }
}

//-----------------------------------------------------------------------------
vtkTarnelSceneViewsModuleLogic* qKSDLSceneViewMenu::sceneViewsLogic() const
{
  // Looked up again while the application has none yet.
  qKSDLSceneViewMenuPrivate* d = const_cast<qKSDLSceneViewMenuPrivate*>(this->d_func());
  d->findLogic();
  return d->Logic;
}

//-----------------------------------------------------------------------------
QString qKSDLSceneViewMenu::noSceneViewText() const
{
  Q_D(const qKSDLSceneViewMenu);
  return d->NoSceneViewText;
}

void qKSDLSceneViewMenu::setNoSceneViewText(const QString& text)
{
  Q_D(qKSDLSceneViewMenu);
  d->NoSceneViewText = text;
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::onAboutToShow()
{
  Q_D(qKSDLSceneViewMenu);
  // The menu the user opens is built afresh (with the placeholder text as
  // it is now).
  d->findLogic();
  this->resetMenu();
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::resetMenu()
{
  Q_D(qKSDLSceneViewMenu);
  if (!d->Logic)
  {
    return;
  }
  // Sub-menus of the last build leave the menu now and are deleted once
  // control is back in the event loop (one of them may be what brought
  // this rebuild about).
  for (QMenu* entry : this->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
  {
    entry->setParent(nullptr);
    entry->deleteLater();
  }
  this->clear();
  // The placeholder goes in first in any case. With two scene views, addMenuItem(0) finds it and
  // clears it, and addMenuItem(1) then just appends; with none it stays as the one entry.
  QAction* none = this->addAction(d->NoSceneViewText);
  none->setEnabled(false);
  // A logic without a scene counts as having no scene views.
  const int count = d->Logic->GetKSDLScene() ? d->Logic->GetNumberOfSceneViews() : 0;
  for (int index = 0; index < count; ++index)
  {
    this->addMenuItem(index);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::addMenuItem(int index)
{
  Q_D(qKSDLSceneViewMenu);
  if (this->hasNoSceneViewItem())
  {
    this->clear();
  }
  const QString name = d->Logic ? QString::fromStdString(d->Logic->GetNthSceneViewName(index)) : QString();
  QMenu* entry = this->addMenu(name);
  entry->setObjectName("sceneViewMenu");
  QAction* restore = entry->addAction(QIcon(":/Icons/SnapshotRestore.png"), "Restore");
  restore->setObjectName("RestoreAction");
  QObject::connect(restore, SIGNAL(triggered()), d->RestoreMapper, SLOT(map()));
  // The index is fixed at this point. QSignalMapper drops the mapping by itself when the action is
  // destroyed, so rebuilds leave no stale mappings behind.
  d->RestoreMapper->setMapping(restore, index);
  QAction* remove = entry->addAction(QIcon(":/Icons/SnapshotDelete.png"), "Delete");
  remove->setObjectName("DeleteAction");
  QObject::connect(remove, SIGNAL(triggered()), d->DeleteMapper, SLOT(map()));
  d->DeleteMapper->setMapping(remove, index);
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::removeMenuItem(int index)
{
  Q_D(qKSDLSceneViewMenu);
  const QList<QAction*> entries = this->actions();
  // An index outside the current entries is ignored, so a call on an empty menu changes nothing.
  if (index < 0 || index >= entries.size())
  {
    return;
  }
  QAction* entry = entries.at(index);
  this->removeAction(entry);
  if (QMenu* subMenu = entry->menu())
  {
    // Deleted later and not at once, as the call may come from an action of this very sub-menu.
    subMenu->setParent(nullptr);
    subMenu->deleteLater();
  }
  if (this->actions().isEmpty())
  {
    QAction* none = this->addAction(d->NoSceneViewText);
    none->setEnabled(false);
  }
}

//-----------------------------------------------------------------------------
bool qKSDLSceneViewMenu::hasNoSceneViewItem()
{
  Q_D(qKSDLSceneViewMenu);
  const QList<QAction*> entries = this->actions();
  // The placeholder is recognised by its text, which must therefore equal the current
  // NoSceneViewText.
  return !entries.isEmpty() && entries.first()->text() == d->NoSceneViewText;
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::onKSDLNodeAdded(vtkObject* /*ksdlScene*/, vtkObject* ksdlNode)
{
  Q_D(qKSDLSceneViewMenu);
  if (!d->isSceneViewBrowserNode(ksdlNode))
  {
    return;
  }
  // Changes to the node itself, or to the content of its sequences, each trigger a rebuild, so the
  // entries follow the logic's list.
  this->qvtkConnect(ksdlNode, vtkCommand::ModifiedEvent, this, SLOT(resetMenu()));
  this->qvtkConnect(ksdlNode, vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent, this, SLOT(resetMenu()));
  this->resetMenu();
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::onKSDLNodeRemoved(vtkObject* /*ksdlScene*/, vtkObject* ksdlNode)
{
  Q_D(qKSDLSceneViewMenu);
  if (!d->isSceneViewBrowserNode(ksdlNode))
  {
    return;
  }
  // Undoes exactly the two connections made in onKSDLNodeAdded(); signal, receiver and slot have
  // to match those given there.
  this->qvtkDisconnect(ksdlNode, vtkCommand::ModifiedEvent, this, SLOT(resetMenu()));
  this->qvtkDisconnect(ksdlNode, vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent, this, SLOT(resetMenu()));
  this->resetMenu();
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::restoreSceneView(int index)
{
  Q_D(qKSDLSceneViewMenu);
  if (!d->Scene || !d->Logic)
  {
    return;
  }
  // The scene as it was before the restore can be had back with Undo.
  d->Scene->SaveStateForUndo();
  d->Logic->RestoreSceneView(index);
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::deleteSceneView(int index)
{
  Q_D(qKSDLSceneViewMenu);
  if (!d->Scene || !d->Logic)
  {
    return;
  }
  // No question: the removal can be undone. The events that follow rebuild
  // the menu.
  d->Scene->SaveStateForUndo();
  d->Logic->RemoveSceneView(index);
}

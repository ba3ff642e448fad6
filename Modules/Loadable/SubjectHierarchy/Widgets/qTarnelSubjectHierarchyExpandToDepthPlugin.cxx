/*
 * Builds one menu entry with a submenu of four depths and passes the chosen depth to the tree view
 * that is current when it is clicked. The constructor creates the actions, and the four depth
 * actions share a single slot, which tells them apart by their text. The handler singleton
 * supplies both the hierarchy node, used to recognise the scene item, and the current tree view.
 * The entry is made visible only when the item asked about is the scene item.
 */
#include "qTarnelSubjectHierarchyExpandToDepthPlugin.h"

#include "qKSDLSubjectHierarchyTreeView.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QMenu>

#include <vtkKSDLSubjectHierarchyNode.h>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyExpandToDepthPluginPrivate
{
public:
  QAction* ExpandToDepthAction = nullptr;
  QMenu* DepthMenu = nullptr;

  // The menu is created without a parent, because a QMenu takes only a widget as parent, so it has
  // to be deleted here.
  ~qTarnelSubjectHierarchyExpandToDepthPluginPrivate() { delete this->DepthMenu; }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyExpandToDepthPlugin::qTarnelSubjectHierarchyExpandToDepthPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyExpandToDepthPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyExpandToDepthPlugin);
  this->m_Name = QStringLiteral("ExpandToDepth");
  d->ExpandToDepthAction =
    new QAction(QCoreApplication::translate("qKSDLSubjectHierarchyTreeView", "Expand tree to level..."), this);
  setActionPosition(d->ExpandToDepthAction, SectionFolder, 10);
  d->DepthMenu = new QMenu();
  for (const char* depth : { "1", "2", "3", "4" })
  {
    // The label doubles as the data: the slot parses "3" back into depth 3, so it must stay a
    // plain decimal integer and must not be translated.
    QAction* action = new QAction(QString::fromLatin1(depth), this);
    connect(action, &QAction::triggered, this,
      &qTarnelSubjectHierarchyExpandToDepthPlugin::expandToDepthFromContextMenu);
    d->DepthMenu->addAction(action);
  }
  d->ExpandToDepthAction->setMenu(d->DepthMenu);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyExpandToDepthPlugin::~qTarnelSubjectHierarchyExpandToDepthPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyExpandToDepthPlugin::sceneContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyExpandToDepthPlugin);
  return QList<QAction*>() << d->ExpandToDepthAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyExpandToDepthPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyExpandToDepthPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (shNode && itemID == shNode->GetSceneItemID())
  {
    d->ExpandToDepthAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyExpandToDepthPlugin::expandToDepthFromContextMenu()
{
  // sender() is set only while a signal is being delivered to this object, so a plain call from
  // elsewhere ends in the error below.
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (!action)
  {
    qCritical("%s: Unable to get sender action", Q_FUNC_INFO);
    return;
  }
  const int depth = action->text().toInt(nullptr, 10);
  if (qKSDLSubjectHierarchyTreeView* treeView = qTarnelSubjectHierarchyPluginHandler::instance()->currentTreeView())
  {
    treeView->expandToDepth(depth);
  }
}

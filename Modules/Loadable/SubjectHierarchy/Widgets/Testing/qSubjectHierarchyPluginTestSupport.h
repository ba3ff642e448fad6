#ifndef qSubjectHierarchyPluginTestSupport_h
#define qSubjectHierarchyPluginTestSupport_h

// Fixtures of the plug-in tests: plug-ins standing for the per-type plug-ins
// of other modules (plug-ins of node classes, as those are; the volume one
// shows a volume in a slice view as its background), a scene kept in step by
// a plug-in logic, and a tree view whose menus are recorded instead of shown.

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qKSDLSubjectHierarchyTreeView.h"
#include "qTarnelSubjectHierarchyNodeClassPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"
#include "qTarnelSubjectHierarchyPluginLogic.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkNew.h>

#include <vector>

/// Adds and owns the nodes of its classes (confidence 0.5 unless set); its
/// role is its name.
class qTypeSubjectHierarchyPlugin : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  qTypeSubjectHierarchyPlugin(const QString& name, const QStringList& classes, double confidence = 0.5)
    : qTarnelSubjectHierarchyNodeClassPlugin(name, name)
  {
    for (const QString& nodeClass : classes)
    {
      this->addNodeClass(nodeClass, QIcon(), confidence);
    }
  }
};

/// A volume dropped onto a slice view becomes the view's background; shown
/// in all views, it becomes the background of every slice view.
class qVolumeSubjectHierarchyPlugin : public qTypeSubjectHierarchyPlugin
{
  Q_OBJECT
public:
  qVolumeSubjectHierarchyPlugin()
    : qTypeSubjectHierarchyPlugin("Volumes", QStringList() << "vtkKSDLScalarVolumeNode", 0.7)
  {
  }
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override
  {
    Q_UNUSED(allItemsToShow);
    vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
    vtkKSDLScalarVolumeNode* volume =
      shNode ? vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
    if (!volume || (viewNode && !vtkKSDLSliceNode::SafeDownCast(viewNode)))
    {
      return false;
    }
    ++this->ShowCalls;
    std::vector<vtkKSDLNode*> composites;
    shNode->GetScene()->GetNodesByClass("vtkKSDLSliceCompositeNode", composites);
    bool shown = false;
    for (vtkKSDLNode* node : composites)
    {
      vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(node);
      if (!viewNode || (composite->GetLayoutName() && viewNode->GetLayoutName() &&
                         std::string(composite->GetLayoutName()) == viewNode->GetLayoutName()))
      {
        composite->SetBackgroundVolumeID(volume->GetID());
        shown = true;
      }
    }
    return shown;
  }
  int ShowCalls = 0;
};

/// A scene with a plug-in logic (and so the built-in plug-ins) and a plug-in
/// for models, texts and other data nodes ("Data"), on a fresh handler.
struct qPluginLogicScene
{
  vtkNew<vtkKSDLScene> Scene;
  qTarnelSubjectHierarchyPluginLogic* Logic = nullptr;
  qTypeSubjectHierarchyPlugin* DataPlugin = nullptr;
  vtkKSDLSubjectHierarchyNode* Node = nullptr;

  explicit qPluginLogicScene(bool withDataPlugin = true)
  {
    qTarnelSubjectHierarchyPluginHandler::cleanup();
    qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
    this->Logic = new qTarnelSubjectHierarchyPluginLogic();
    handler->setPluginLogic(this->Logic);
    if (withDataPlugin)
    {
      this->DataPlugin = new qTypeSubjectHierarchyPlugin("Data", QStringList() << "vtkKSDLModelNode"
                                                                               << "vtkKSDLTextNode"
                                                                               << "vtkKSDLTransformNode"
                                                                               << "vtkKSDLTableNode");
      handler->registerPlugin(this->DataPlugin);
    }
    this->Node = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
    ignoreMissingApplicationLogic();
    this->Logic->setKSDLScene(this->Scene);
  }
  ~qPluginLogicScene()
  {
    ignoreMissingApplicationLogic();
    this->Logic->setKSDLScene(nullptr);
    delete this->Logic;
    qTarnelSubjectHierarchyPluginHandler::cleanup();
  }
  /// Without an application the view-menu request of the application logic
  /// cannot be observed.
  static void ignoreMissingApplicationLogic()
  {
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("qTarnelApplication"))
    {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*application logic is not found.*"));
    }
  }
  vtkIdType itemOf(vtkKSDLNode* node) const { return this->Node->GetItemByDataNode(node); }
};

/// A tree view whose menus are recorded instead of shown.
class qMenuRecordingTreeView : public qKSDLSubjectHierarchyTreeView
{
  Q_OBJECT
public:
  QMenu* ShownMenu = nullptr;

  /// The menu of the item (the scene menu for the scene item), prepared as
  /// a right-click on the item's name prepares it.
  QMenu* openItemMenu(vtkIdType itemID) { return this->openMenuAtColumn(itemID, this->model()->nameColumn()); }
  /// The visibility menu of the item (a right-click on its eye).
  QMenu* openVisibilityMenu(vtkIdType itemID)
  {
    return this->openMenuAtColumn(itemID, this->model()->visibilityColumn());
  }
  /// The visible entries of the shown menu, "-" for separators.
  QStringList shownEntries() const
  {
    QStringList entries;
    for (QAction* action : this->ShownMenu ? this->ShownMenu->actions() : QList<QAction*>())
    {
      if (action->isSeparator())
      {
        entries << "-";
      }
      else if (action->isVisible())
      {
        entries << action->text();
      }
    }
    return entries;
  }
  /// The visible action of the shown menu with that text (also in sub-menus).
  QAction* shownAction(const QString& text) const { return findAction(this->ShownMenu, text); }

  static QAction* findAction(QMenu* menu, const QString& text)
  {
    for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    {
      if (action->isVisible() && action->text() == text)
      {
        return action;
      }
      if (QAction* inner = findAction(action->menu(), text))
      {
        return inner;
      }
    }
    return nullptr;
  }

protected:
  QMenu* openMenuAtColumn(vtkIdType itemID, int column)
  {
    this->ShownMenu = nullptr;
    // Rows added since the last layout get their places.
    QCoreApplication::processEvents();
    this->doItemsLayout();
    vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
    if (shNode && itemID == shNode->GetSceneItemID())
    {
      // Below the last row.
      this->onCustomContextMenu(QPoint(5, this->viewport()->height() - 2));
      return this->ShownMenu;
    }
    const QModelIndex index = this->sortFilterProxyModel()->indexFromSubjectHierarchyItem(itemID, column);
    this->scrollTo(index);
    this->onCustomContextMenu(this->visualRect(index).center());
    return this->ShownMenu;
  }
  void execMenu(QMenu* menu, const QPoint& globalPosition) override
  {
    Q_UNUSED(globalPosition);
    this->ShownMenu = menu;
  }
};

#endif

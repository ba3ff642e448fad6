/*
 * Answers the questions of whether a node may be added, whether an item is owned and which icon it
 * gets from one ordered list of node classes, each with an icon and a confidence. Subclasses fill
 * that list through addNodeClass(), and the first entry that matches a node decides. Calls that
 * start from an item first go through hierarchyOfItem() and dataNodeOfClass() to reach the data
 * node, while canAddNodeToSubjectHierarchy() is handed the node directly. The static helpers at
 * the side find the layout manager and a view node for subclasses; they use none of the class
 * list.
 */
#include "qTarnelSubjectHierarchyNodeClassPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLAbstractViewWidget.h>
#include <qKSDLLayoutViewFactory.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QDebug>
#include <QVector>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyNodeClassPluginPrivate
{
public:
  // Starts with the colon because it is logged straight after the function signature.
  QString NullNodeMessage = ": Input node is NULL";
  struct NodeClass
  {
    // Kept as Latin-1 bytes, since IsA() takes a C string and the list is searched on each query.
    QByteArray Name;
    QIcon Icon;
    double Confidence;
  };
  /// The first class of a node, or null.
  const NodeClass* classOf(vtkKSDLNode* node) const
  {
    // The order of registration counts, not the confidence. If a base class is added with 0.5 and
    // then its subclass with 0.7, a node of the subclass matches the base class first and gets
    // 0.5, so the more derived class has to be added first. The pointer returned leads into
    // Classes and holds only until the list is next changed.
    for (const NodeClass& nodeClass : this->Classes)
    {
      // A null node matches no class, so callers can pass on the result of a failed lookup without
      // a check of their own.
      if (node && node->IsA(nodeClass.Name.constData()))
      {
        return &nodeClass;
      }
    }
    return nullptr;
  }

  QString Role;
  QVector<NodeClass> Classes;
  QString VisibilityIconsOf = QStringLiteral("Default");
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyNodeClassPlugin::qTarnelSubjectHierarchyNodeClassPlugin(const QString& name, const QString& role,
  QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyNodeClassPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyNodeClassPlugin);
  this->m_Name = name;
  d->Role = role;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyNodeClassPlugin::~qTarnelSubjectHierarchyNodeClassPlugin() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyNodeClassPlugin::addNodeClass(const QString& nodeClass, const QIcon& icon,
  double confidence)
{
  Q_D(qTarnelSubjectHierarchyNodeClassPlugin);
  // Appended at the end, so a later entry cannot take nodes from an earlier one. The same name
  // added twice leaves the second entry without effect.
  d->Classes.append({ nodeClass.toLatin1(), icon, confidence });
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyNodeClassPlugin::setVisibilityIconsOf(const QString& pluginName)
{
  Q_D(qTarnelSubjectHierarchyNodeClassPlugin);
  d->VisibilityIconsOf = pluginName;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyNodeClassPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_D(const qTarnelSubjectHierarchyNodeClassPlugin);
  Q_UNUSED(parentItemID);
  // A null node is logged as an error here, whereas a node of a foreign class quietly gives 0.0.
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << d->NullNodeMessage;
    return 0.0;
  }
  const qTarnelSubjectHierarchyNodeClassPluginPrivate::NodeClass* nodeClass = d->classOf(node);
  return nodeClass ? nodeClass->Confidence : 0.0;
}

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qTarnelSubjectHierarchyNodeClassPlugin::hierarchyOfItem(vtkIdType itemID,
  const char* function)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", function);
    return nullptr;
  }
  // The caller's signature is handed on, so that a message names the method that was asked and not
  // this helper.
  return subjectHierarchyNode(function);
}

//-----------------------------------------------------------------------------
qTarnelLayoutManager* qTarnelSubjectHierarchyNodeClassPlugin::layoutManager(const char* function)
{
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene())
  {
    qCritical("%s: Invalid KSDL scene!", function);
    return nullptr;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  // Without an application the result is null and nothing is logged; only the lack of a scene is
  // reported.
  return app ? app->layoutManager() : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qTarnelSubjectHierarchyNodeClassPlugin::firstLayoutViewNode(const QString& viewNodeClass,
  const char* function)
{
  qTarnelLayoutManager* layouts = layoutManager(function);
  qKSDLLayoutViewFactory* factory = layouts ? layouts->ksdlViewFactory(viewNodeClass) : nullptr;
  // The test of factory in the loop condition also covers a missing layout manager, as both leave
  // it null. Views without a widget of the expected type or without a view node are passed over:
  // if view 0 has no node and view 1 has one, that of view 1 is returned.
  for (int i = 0; factory && i < factory->viewCount(); ++i)
  {
    qKSDLAbstractViewWidget* widget = qobject_cast<qKSDLAbstractViewWidget*>(factory->viewWidget(i));
    if (widget && widget->ksdlAbstractViewNode())
    {
      return widget->ksdlAbstractViewNode();
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qTarnelSubjectHierarchyNodeClassPlugin::dataNodeOfClass(vtkIdType itemID, const char* function) const
{
  Q_D(const qTarnelSubjectHierarchyNodeClassPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = hierarchyOfItem(itemID, function);
  vtkKSDLNode* node = shNode ? shNode->GetItemDataNode(itemID) : nullptr;
  // An item without a data node ends here as null too, because classOf() finds no class for null.
  return d->classOf(node) ? node : nullptr;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyNodeClassPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  Q_D(const qTarnelSubjectHierarchyNodeClassPlugin);
  // The class is looked up a second time because dataNodeOfClass() returns the node and not the
  // entry that matched. Both searches run over the same list, so they agree.
  const qTarnelSubjectHierarchyNodeClassPluginPrivate::NodeClass* nodeClass =
    d->classOf(this->dataNodeOfClass(itemID, Q_FUNC_INFO));
  return nodeClass ? nodeClass->Confidence : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyNodeClassPlugin::roleForPlugin() const
{
  Q_D(const qTarnelSubjectHierarchyNodeClassPlugin);
  return d->Role;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyNodeClassPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyNodeClassPlugin);
  const qTarnelSubjectHierarchyNodeClassPluginPrivate::NodeClass* nodeClass =
    d->classOf(this->dataNodeOfClass(itemID, Q_FUNC_INFO));
  return nodeClass ? nodeClass->Icon : QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyNodeClassPlugin::visibilityIcon(int visible)
{
  Q_D(qTarnelSubjectHierarchyNodeClassPlugin);
  qTarnelSubjectHierarchyAbstractPlugin* plugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName(d->VisibilityIconsOf);
  // A plug-in that names itself would call this method without end, hence the comparison with
  // this.
  return plugin && plugin != this ? plugin->visibilityIcon(visible) : QIcon();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyNodeClassPlugin::setNullNodeMessage(const QString& message)
{
  Q_D(qTarnelSubjectHierarchyNodeClassPlugin);
  d->NullNodeMessage = message;
}

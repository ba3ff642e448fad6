#ifndef qTarnelSubjectHierarchyNodeClassPlugin_h
#define qTarnelSubjectHierarchyNodeClassPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelLayoutManager;
class qTarnelSubjectHierarchyNodeClassPluginPrivate;

/// \brief A plug-in that owns the items whose data node is of its node
/// classes, each class with its confidence and icon, under one role.
///
/// The plug-ins of one kind of data (Models, Tables, Texts, Plots, LabelMaps,
/// DiffusionTensorVolumes) are subclasses that name their classes, role and
/// icons in their constructor and add what is theirs (tool tips, visibility,
/// menus). Owning, adding, the role and the icons are the same for all of
/// them, here.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyNodeClassPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  ~qTarnelSubjectHierarchyNodeClassPlugin() override;

  /// The confidence of the first of the plug-in's classes that the node is
  /// of; 0 for other nodes.
  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  /// The confidence of the first of the plug-in's classes that the item's
  /// data node is of; 0 for other items.
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  /// The icon of the item's data node's class; a null icon for other items.
  QIcon icon(vtkIdType itemID) override;
  /// The visibility icons of the plug-in named by setVisibilityIconsOf()
  /// ("Default" unless set); none when that is empty or not registered.
  QIcon visibilityIcon(int visible) override;

protected:
  qTarnelSubjectHierarchyNodeClassPlugin(const QString& name, const QString& role, QObject* parent = nullptr);

  /// Nodes of \a nodeClass (a subclass counts) are added and their items
  /// owned with \a confidence, and shown with \a icon. A plug-in of a kind
  /// of another plug-in's nodes (label maps among the volumes) takes them
  /// by a higher confidence.
  void addNodeClass(const QString& nodeClass, const QIcon& icon, double confidence = 0.5);
  /// The plug-in whose visibility icons this one shows; empty for none.
  void setVisibilityIconsOf(const QString& pluginName);
  /// What canAddNodeToSubjectHierarchy logs after its signature for a null
  /// node (": Input node is NULL" unless set).
  void setNullNodeMessage(const QString& message);

  /// The item's data node when it is of one of the plug-in's classes, else
  /// null. An invalid item or a missing subject hierarchy is logged after
  /// \a function.
  vtkKSDLNode* dataNodeOfClass(vtkIdType itemID, const char* function) const;
  /// The subject hierarchy, for a valid item; null for an invalid item or
  /// without a hierarchy (logged after \a function).
  static vtkKSDLSubjectHierarchyNode* hierarchyOfItem(vtkIdType itemID, const char* function);
  /// The application's layout manager, while the handler has a scene; null
  /// without an application or a layout manager, or without a scene (logged
  /// after \a function).
  static qTarnelLayoutManager* layoutManager(const char* function);
  /// The view node of the first view of the layout that shows view nodes of
  /// \a viewNodeClass ("vtkKSDLTableViewNode"), or null.
  static vtkKSDLAbstractViewNode* firstLayoutViewNode(const QString& viewNodeClass, const char* function);

  QScopedPointer<qTarnelSubjectHierarchyNodeClassPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyNodeClassPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyNodeClassPlugin);
};

#endif

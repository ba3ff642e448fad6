#ifndef qTarnelSubjectHierarchyFolderPlugin_h
#define qTarnelSubjectHierarchyFolderPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLSubjectHierarchyTreeView;
class qTarnelSubjectHierarchyFolderPluginPrivate;
class vtkKSDLDisplayNode;

/// \brief The built-in plug-in "Folder": owns folder items and gives them a
/// visibility, a colour and (through the opacity plug-in) an opacity by a
/// folder display node that is the folder item's data node.
///
/// It creates folders from the scene and item menus, switches "Apply color
/// to all children" (the folder's display properties override those of
/// everything below it) and "Show empty folders" of the tree view in which
/// folders were created.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyFolderPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyFolderPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyFolderPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  bool addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  void editProperties(vtkIdType itemID) override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  using Superclass::getDisplayColor;
  using Superclass::setDisplayColor;
  void setDisplayColor(vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata) override;
  QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const override;
  QList<QAction*> itemContextMenuActions() const override;
  QList<QAction*> sceneContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;

  /// The folder display node of the item (its data node when it is a
  /// display node), or null.
  vtkKSDLDisplayNode* displayNodeForItem(vtkIdType itemID) const;
  /// The item's folder display node, made (and attached to the item) when missing.
  vtkKSDLDisplayNode* createDisplayNodeForItem(vtkIdType itemID);
  bool isApplyColorToBranchEnabledForItem(vtkIdType itemID) const;
  void setApplyColorToBranchEnabledForItem(vtkIdType itemID, bool enabled);

  /// Creates a folder named after "NewFolder" under \a parentItemID; the
  /// current tree view then shows empty folders. Returns the new item.
  Q_INVOKABLE vtkIdType createFolderUnderItem(vtkIdType parentItemID);
  /// "Color" (an item attribute name).
  Q_INVOKABLE QString colorItemAttributeName() const { return "Color"; }

  /// Remembers that a folder was created in \a treeView (once).
  void emptyFolderCreatedFromTreeView(qKSDLSubjectHierarchyTreeView* treeView);
  /// Shows "Show empty folders" for a tree view in which folders were created.
  void updateShowEmptyFoldersAction();

public Q_SLOTS:
  void createFolderUnderScene();
  void createFolderUnderCurrentNode();
  void onApplyColorToBranchToggled(bool on);
  void onShowEmptyFoldersToggled(bool on);

protected:
  QScopedPointer<qTarnelSubjectHierarchyFolderPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyFolderPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyFolderPlugin);
};

#endif

#ifndef qKSDLSubjectHierarchyTreeView_h
#define qKSDLSubjectHierarchyTreeView_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QMessageBox>
#include <QTreeView>
#include <QVariant>

#include <vtkType.h>

class QItemSelection;
class qKSDLSortFilterSubjectHierarchyProxyModel;
class qKSDLSubjectHierarchyModel;
class qKSDLSubjectHierarchyTreeViewPrivate;
class vtkIdList;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSubjectHierarchyNode;
class vtkObject;

/// \brief Shows the subject hierarchy of a scene as a tree: patients,
/// studies, folders and data items, one row per item.
///
/// The view makes its own subject hierarchy model and filter proxy. Its
/// current items are published to the plug-in handler; its filters are
/// those of the proxy. Each row has an eye button (visibility) and, when the
/// item has a colour, a colour swatch. Right-click menus list the view's own
/// entries and the actions of the enabled plug-ins, ordered by section.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qKSDLSubjectHierarchyTreeView : public QTreeView
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool showRootItem READ showRootItem WRITE setShowRootItem)
  Q_PROPERTY(bool highlightReferencedItems READ highlightReferencedItems WRITE setHighlightReferencedItems)
  Q_PROPERTY(bool contextMenuEnabled READ contextMenuEnabled WRITE setContextMenuEnabled)
  Q_PROPERTY(bool editMenuActionVisible READ editMenuActionVisible WRITE setEditMenuActionVisible)
  Q_PROPERTY(bool addNodeMenuActionVisible READ addNodeMenuActionVisible WRITE setAddNodeMenuActionVisible)
  Q_PROPERTY(bool selectRoleSubMenuVisible READ selectRoleSubMenuVisible WRITE setSelectRoleSubMenuVisible)
  Q_PROPERTY(bool multiSelection READ multiSelection WRITE setMultiSelection)
  Q_PROPERTY(QStringList levelFilter READ levelFilter WRITE setLevelFilter)
  Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter)
  Q_PROPERTY(QStringList nodeTypes READ nodeTypes WRITE setNodeTypes)
  Q_PROPERTY(QStringList hideChildNodeTypes READ hideChildNodeTypes WRITE setHideChildNodeTypes)
  Q_PROPERTY(bool visibilityColumnVisible READ visibilityColumnVisible WRITE setVisibilityColumnVisible)
  Q_PROPERTY(bool idColumnVisible READ idColumnVisible WRITE setIdColumnVisible)
  Q_PROPERTY(bool colorColumnVisible READ colorColumnVisible WRITE setColorColumnVisible)
  Q_PROPERTY(bool transformColumnVisible READ transformColumnVisible WRITE setTransformColumnVisible)
  Q_PROPERTY(bool descriptionColumnVisible READ descriptionColumnVisible WRITE setDescriptionColumnVisible)
  Q_PROPERTY(QStringList pluginAllowList READ pluginAllowList WRITE setPluginAllowList)
  Q_PROPERTY(QStringList pluginBlockList READ pluginBlockList WRITE setPluginBlockList)
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(QString noneDisplay READ noneDisplay WRITE setNoneDisplay)
  Q_PROPERTY(QStringList includeItemAttributeNamesFilter READ includeItemAttributeNamesFilter WRITE
      setIncludeItemAttributeNamesFilter)
  Q_PROPERTY(QStringList includeNodeAttributeNamesFilter READ includeNodeAttributeNamesFilter WRITE
      setIncludeNodeAttributeNamesFilter)
  Q_PROPERTY(QStringList excludeItemAttributeNamesFilter READ excludeItemAttributeNamesFilter WRITE
      setExcludeItemAttributeNamesFilter)
  Q_PROPERTY(QStringList excludeNodeAttributeNamesFilter READ excludeNodeAttributeNamesFilter WRITE
      setExcludeNodeAttributeNamesFilter)
  Q_PROPERTY(QString attributeNameFilter READ attributeNameFilter WRITE setAttributeNameFilter)
  Q_PROPERTY(QString attributeValueFilter READ attributeValueFilter WRITE setAttributeValueFilter)
  Q_PROPERTY(bool useTerminologySelector READ useTerminologySelector WRITE setUseTerminologySelector)

public:
  typedef QTreeView Superclass;
  explicit qKSDLSubjectHierarchyTreeView(QWidget* parent = nullptr);
  ~qKSDLSubjectHierarchyTreeView() override;

  // ---- Scene and hierarchy --------------------------------------------------
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE vtkKSDLSubjectHierarchyNode* subjectHierarchyNode() const;
  /// Shows the node's hierarchy, rooted at its scene item and expanded to depth 4.
  virtual void setSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode* shNode);

  // ---- Current items --------------------------------------------------------
  /// The first current item; 0 before the first selection change.
  Q_INVOKABLE vtkIdType currentItem() const;
  QList<vtkIdType> currentItems() const;
  /// Appends the current items to \a itemIDs.
  Q_INVOKABLE void currentItems(vtkIdList* itemIDs) const;
  /// The data node of the current item.
  Q_INVOKABLE virtual vtkKSDLNode* currentNode() const;
  /// The item whose subtree is shown.
  Q_INVOKABLE vtkIdType rootItem() const;

  // ---- Models ---------------------------------------------------------------
  Q_INVOKABLE qKSDLSortFilterSubjectHierarchyProxyModel* sortFilterProxyModel() const;
  Q_INVOKABLE qKSDLSubjectHierarchyModel* model() const;
  /// Accepted items under the root (plus the root when it is shown).
  Q_INVOKABLE int displayedItemCount() const;

  // ---- Properties -----------------------------------------------------------
  bool showRootItem() const;
  bool highlightReferencedItems() const;
  bool contextMenuEnabled() const;
  bool editMenuActionVisible() const;
  bool addNodeMenuActionVisible() const;
  bool selectRoleSubMenuVisible() const;
  bool multiSelection() const;
  QStringList levelFilter() const;
  QString nameFilter() const;
  QStringList nodeTypes() const;
  QStringList hideChildNodeTypes() const;
  QStringList includeItemAttributeNamesFilter() const;
  QStringList includeNodeAttributeNamesFilter() const;
  QStringList excludeItemAttributeNamesFilter() const;
  QStringList excludeNodeAttributeNamesFilter() const;
  QString attributeNameFilter() const;
  QString attributeValueFilter() const;
  QStringList pluginAllowList() const;
  QStringList pluginBlockList() const;
  bool noneEnabled() const;
  QString noneDisplay() const;
  /// Whether a colour swatch opens the terminology selector (the setting
  /// "SubjectHierarchy/UseTerminologySelector", true when absent).
  bool useTerminologySelector() const;

  bool visibilityColumnVisible() const;
  void setVisibilityColumnVisible(bool visible);
  bool idColumnVisible() const;
  void setIdColumnVisible(bool visible);
  bool colorColumnVisible() const;
  void setColorColumnVisible(bool visible);
  bool transformColumnVisible() const;
  void setTransformColumnVisible(bool visible);
  bool descriptionColumnVisible() const;
  void setDescriptionColumnVisible(bool visible);

  // ---- Filters (forwarded to the proxy) -------------------------------------
  void setNodeTypes(const QStringList& types);
  void setHideChildNodeTypes(const QStringList& types);
  void setLevelFilter(const QStringList& levelFilter);
  void setNameFilter(const QString& nameFilter);
  Q_INVOKABLE void setAttributeFilter(const QString& attributeName, const QVariant& attributeValue = QVariant());
  Q_INVOKABLE void removeAttributeFilter();
  Q_INVOKABLE void addItemAttributeFilter(QString attributeName, QVariant attributeValue = QString(),
    bool include = true);
  Q_INVOKABLE void removeItemAttributeFilter(QString attributeName, QVariant attributeValue, bool include);
  Q_INVOKABLE void removeItemAttributeFilter(QString attributeName, bool include);
  Q_INVOKABLE void addNodeAttributeFilter(QString attributeName, QVariant attributeValue = QString(),
    bool include = true, QString className = QString());
  Q_INVOKABLE void removeNodeAttributeFilter(QString attributeName, QVariant attributeValue, bool include,
    QString className);
  Q_INVOKABLE void removeNodeAttributeFilter(QString attributeName, bool include);

  // ---- Node creation --------------------------------------------------------
  /// Base name of new nodes of a class (of every shown class for an empty type).
  void setBaseName(const QString& baseName, const QString& nodeType = QString());
  QString baseName(const QString& nodeType = QString());
  /// Label of a node class in "Create new %1"; an empty label removes it.
  Q_INVOKABLE void setNodeTypeLabel(const QString& label, const QString& nodeType);
  Q_INVOKABLE QString nodeTypeLabel(const QString& nodeType) const;
  /// The first node of the class among the shown rows, depth first.
  Q_INVOKABLE vtkKSDLNode* findFirstNodeByClass(const QString& className) const;

  /// Applies the reference highlighting for the items (clears the previous one).
  void applyReferenceHighlightForItems(QList<vtkIdType> itemIDs);

public Q_SLOTS:
  virtual void setKSDLScene(vtkKSDLScene* scene);
  /// Makes the item's row current and the only selected row.
  virtual void setCurrentItem(vtkIdType itemID);
  /// Selects exactly the shown rows of the items.
  virtual void setCurrentItems(QList<vtkIdType> items);
  virtual void setCurrentItems(vtkIdList* items);
  virtual void setCurrentNode(vtkKSDLNode* node);
  virtual void setRootItem(vtkIdType rootItemID);
  void setShowRootItem(bool show);
  void setAddNodeMenuActionVisible(bool visible);

  /// Asks for a new name of the current item.
  void renameCurrentItem();
  /// Removes the selected items (asking first whether to remove the
  /// children of an item that has any).
  void deleteSelectedItems();
  void hideSelectedItems();
  void showSelectedItems();
  void toggleVisibilityOfSelectedItems();
  virtual void editCurrentItem();
  /// Creates a node of a shown class, makes it current and returns it.
  virtual vtkKSDLNode* addNode(QString nodeType);

  virtual void expandItem(vtkIdType itemID);
  virtual void collapseItem(vtkIdType itemID);
  /// Expands the rows down to \a depth and collapses those below, as the
  /// base class does, and tells the subject hierarchy node the state of every
  /// row it expanded or collapsed in one pass, in the order of the items.
  void expandToDepth(int depth);

  virtual void selectPluginForCurrentItem();
  virtual void updateSelectPluginActions();

  virtual void setMultiSelection(bool multiSelectionOn);

  void setPluginAllowList(QStringList allowList);
  void setPluginAllowlist(QStringList allowList);
  void setPluginBlockList(QStringList blockList);
  void setPluginBlocklist(QStringList blockList);
  void disablePlugin(QString plugin);
  /// Deprecated: setPluginAllowlist.
  void setPluginWhitelist(QStringList allowList);
  /// Deprecated: setPluginBlocklist.
  void setPluginBlacklist(QStringList blockList);

  /// Shows a floating hint that right-clicking a row (or its eye button
  /// with \a visibility) offers more; whether a hint was shown.
  bool showContextMenuHint(bool visibility = false);

  void setHighlightReferencedItems(bool highlightOn);
  void setContextMenuEnabled(bool enabled);
  void setEditMenuActionVisible(bool visible);
  void setSelectRoleSubMenuVisible(bool visible);
  void setNoneEnabled(bool enable);
  void setNoneDisplay(const QString& displayName);
  void resetColumnSizesToDefault();

  void setIncludeItemAttributeNamesFilter(QStringList filter);
  void setIncludeNodeAttributeNamesFilter(QStringList filter);
  void setExcludeItemAttributeNamesFilter(QStringList filter);
  void setExcludeNodeAttributeNamesFilter(QStringList filter);
  void setAttributeNameFilter(const QString& attributeName);
  void setAttributeValueFilter(const QString& attributeValue);

  void setUseTerminologySelector(bool useTerminologySelector);

Q_SIGNALS:
  void currentItemChanged(vtkIdType itemID);
  void currentNodeChanged(vtkKSDLNode* node);
  void currentItemsChanged(QList<vtkIdType> itemIDs);
  /// A current item, or an item below which a current item lies, was modified.
  void currentItemModified(vtkIdType itemID);
  void nodeAddedByUser(vtkKSDLNode* node);

protected Q_SLOTS:
  virtual void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  virtual void onItemExpanded(const QModelIndex& expandedItemIndex);
  virtual void onItemCollapsed(const QModelIndex& collapsedItemIndex);
  virtual void updateRootItem();
  virtual void onSubjectHierarchyItemModified(vtkObject* caller, void* callData);
  virtual void onSubjectHierarchyItemTransformModified(vtkObject* caller, void* callData);
  virtual void onKSDLSceneStartClose(vtkObject* sceneObject);
  virtual void onKSDLSceneEndClose(vtkObject* sceneObject);
  virtual void onKSDLSceneStartBatchProcess(vtkObject* sceneObject);
  virtual void onKSDLSceneEndBatchProcess(vtkObject* sceneObject);
  void onCustomContextMenu(const QPoint& point);
  /// Slot of the "Create new %1" actions.
  virtual vtkKSDLNode* addNode();

private Q_SLOTS:
  void onSortFilterModelChanged();
  void onSortFilterDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  void onVisibilityButtonClicked();
  void onColorButtonClicked();
  void onColorPickerColorChanged(const QColor& color);
  void onButtonContextMenuRequested(const QPoint& pos);

protected:
  virtual void populateContextMenuForItem(vtkIdType itemID);
  virtual void populateVisibilityContextMenuForItem(vtkIdType itemID);
  virtual void populateTransformContextMenuForItem(vtkIdType itemID);

  /// Whether the press hit the decoration of an enabled visibility or colour
  /// cell; a left press on the visibility cell toggles the item's visibility.
  virtual bool clickDecoration(QMouseEvent* event);

  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

  /// Gives the rows in the viewport their row buttons (and takes them from
  /// the rows that left it; buttons still to make are made on the next pass
  /// of the event loop), then places the index widgets like the base
  /// class does, with the cells of the row buttons found in that one pass
  /// over the rows in the viewport rather than one search of the tree per
  /// button.
  void updateEditorGeometries() override;
  /// Scrolls, then gives the rows scrolled into the viewport their buttons.
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;

public:
  void doItemsLayout() override;

protected:
protected Q_SLOTS:
  /// Deletes the buttons of the rows that go (the base class would delete
  /// them later) before the base class lets the rows go.
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

public:
  /// The base class's rectangle; during updateEditorGeometries() those of the
  /// row-button cells come from that pass.
  QRect visualRect(const QModelIndex& index) const override;
  /// For the row-button columns the width of their buttons (every row's
  /// button has the same size, and only the rows in the viewport have one),
  /// for the transform column (one small icon a cell) the widest of its
  /// cells in the viewport; the base class's measure for the other columns.
  int sizeHintForColumn(int column) const override;

protected:
  /// Asks for a new name (title, "New name:", initial text); \a ok tells
  /// whether the answer was accepted. Subclasses and tests may answer
  /// without a dialog.
  virtual QString getNameFromDialog(const QString& title, const QString& text, bool* ok);
  /// Asks whether the children of a deleted item go too: Yes, YesToAll or No.
  virtual QMessageBox::StandardButton askDeleteChildren();
  /// Shows a menu at a global position; tests may record it instead.
  virtual void execMenu(QMenu* menu, const QPoint& globalPosition);

  QScopedPointer<qKSDLSubjectHierarchyTreeViewPrivate> d_ptr;

private:
  /// Tells listeners once that a scene close emptied the current items,
  /// when the scene no longer batch processes.
  void announceClearedSelection(vtkKSDLScene* scene);

  Q_DECLARE_PRIVATE(qKSDLSubjectHierarchyTreeView);
  Q_DISABLE_COPY(qKSDLSubjectHierarchyTreeView);
};

#endif

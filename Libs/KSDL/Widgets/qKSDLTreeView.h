/*
 * Declares a Qt tree view that shows a scene through a scene model with a filter proxy on top.
 * Settings come in as properties, user actions act on the current node, and signals report the
 * outcome. The event translator listens to those signals to record a session, and the event player
 * calls the public methods to repeat it. State lives in a private object behind d_ptr, so this
 * header only fixes the interface.
 */
#ifndef qKSDLTreeView_h
#define qKSDLTreeView_h

#include "qKSDLSceneModel.h"
#include "qKSDLWidgetsExport.h"

#include <QTreeView>

#include <ctkVTKObject.h>

// Pointers and references are all this header needs of these types, so a source that calls into
// them has to include their headers itself.
class QAction;
class QItemSelection;
class QMenu;
class vtkKSDLNode;
class vtkKSDLScene;
class qKSDLSortFilterProxyModel;
class qKSDLTreeViewPrivate;

/// \brief Tree of the scene's nodes through a scene model of a chosen kind
/// and the node filter proxy, with node menus, visibility toggling, kept
/// expansion state and search.
class QKSDLWIDGETS_EXPORT qKSDLTreeView : public QTreeView
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString sceneModelType READ sceneModelType WRITE setSceneModelType)
  Q_PROPERTY(
    qKSDLSceneModel::NodeTypes listenNodeModifiedEvent READ listenNodeModifiedEvent WRITE setListenNodeModifiedEvent)
  Q_PROPERTY(QStringList nodeTypes READ nodeTypes WRITE setNodeTypes)
  Q_PROPERTY(bool fitSizeToVisibleIndexes READ fitSizeToVisibleIndexes WRITE setFitSizeToVisibleIndexes)
  Q_PROPERTY(QSize minSizeHint READ minSizeHint WRITE setMinSizeHint)
  Q_PROPERTY(bool renameMenuActionVisible READ isRenameMenuActionVisible WRITE setRenameMenuActionVisible)
  Q_PROPERTY(bool deleteMenuActionVisible READ isDeleteMenuActionVisible WRITE setDeleteMenuActionVisible)
  Q_PROPERTY(bool editMenuActionVisible READ isEditMenuActionVisible WRITE setEditMenuActionVisible)
  Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden)
  Q_PROPERTY(bool showScene READ showScene WRITE setShowScene)
  Q_PROPERTY(bool showRootNode READ showRootNode WRITE setShowRootNode)

public:
  typedef QTreeView Superclass;
  explicit qKSDLTreeView(QWidget* parent = nullptr);
  // Must be defined in a source that sees the full private class, because QScopedPointer cannot
  // delete an incomplete type.
  ~qKSDLTreeView() override;

  vtkKSDLScene* ksdlScene() const;
  QString sceneModelType() const;
  void setSceneModel(qKSDLSceneModel* newSceneModel, const QString& modelType);
  Q_INVOKABLE qKSDLSceneModel* sceneModel() const;
  void setSortFilterProxyModel(qKSDLSortFilterProxyModel* newFilterModel);
  Q_INVOKABLE qKSDLSortFilterProxyModel* sortFilterProxyModel() const;

  void setListenNodeModifiedEvent(qKSDLSceneModel::NodeTypes listen);
  qKSDLSceneModel::NodeTypes listenNodeModifiedEvent() const;
  QStringList nodeTypes() const;
  void setNodeTypes(const QStringList& nodeTypes);
  bool showHidden() const;
  void setShowHidden(bool);
  bool showScene() const;
  void setShowScene(bool show);
  bool showRootNode() const;
  void setShowRootNode(bool show);
  bool fitSizeToVisibleIndexes() const;
  void setFitSizeToVisibleIndexes(bool);
  QSize minSizeHint() const;
  void setMinSizeHint(QSize min);

  vtkKSDLNode* rootNode() const;
  vtkKSDLNode* currentNode() const;

  bool isRenameMenuActionVisible() const;
  void setRenameMenuActionVisible(bool show);
  bool isDeleteMenuActionVisible() const;
  void setDeleteMenuActionVisible(bool show);
  bool isEditMenuActionVisible() const;
  void setEditMenuActionVisible(bool show);
  void prependNodeMenuAction(QAction* action);
  void appendNodeMenuAction(QAction* action);
  // Only the node menu has a removal call here; the scene menu offers just prepend and append.
  void removeNodeMenuAction(QAction* action);
  void prependSceneMenuAction(QAction* action);
  void appendSceneMenuAction(QAction* action);
  /// The menus (for callers and tests).
  QMenu* nodeMenu() const;
  QMenu* sceneMenu() const;

  using QTreeView::scrollTo;
  // The child comes first and the supposed ancestor second; swapping them still compiles, since
  // both are plain indexes.
  static bool isAncestor(const QModelIndex& index, const QModelIndex& potentialAncestor);
  static QModelIndex findAncestor(const QModelIndex& index, const QModelIndexList& potentialAncestors);
  static QModelIndexList removeChildren(const QModelIndexList& indexes);

  bool eventFilter(QObject* target, QEvent* event) override;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

  // qKSDLTreeViewEventPlayer calls this with an index to replay a recorded click, so it has to
  // work without a mouse event.
  virtual bool clickDecoration(const QModelIndex& index);

public Q_SLOTS:
  virtual void setKSDLScene(vtkKSDLScene* scene);
  void setSceneModelType(const QString& modelType);
  void setRootNode(vtkKSDLNode* root);
  void setCurrentNode(vtkKSDLNode* node);
  // Takes no node: a caller holding an index makes it current first, as the event player does with
  // setCurrentIndex().
  void deleteCurrentNode();
  void editCurrentNode();
  void renameCurrentNode();
  void setShowAll(bool);
  void setHideAll(bool);
  void setDontHideAll(bool);
  // An overload by text. It would hide the index-based scrollTo() of QTreeView if the
  // using-declaration above did not bring that one back into scope.
  void scrollTo(const QString& displayName);
  void scrollToNext();

Q_SIGNALS:
  void currentNodeChanged(vtkKSDLNode* node);
  // Carries the row, not the node. The event translator builds its recorded path from this index
  // and drops an invalid one, so the signal has to be emitted while the row still exists.
  void currentNodeDeleted(const QModelIndex& index);
  // The translator records this text as it stands, and the player later hands it to SetName() on
  // the current node.
  void currentNodeRenamed(const QString& newName);
  void editNodeRequested(vtkKSDLNode* node);
  void decorationClicked(const QModelIndex&);

protected Q_SLOTS:
  virtual void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onNumberOfVisibleIndexChanged();
  void updateRootNode(vtkObject* modifiedRootNode);
  void saveTreeExpandState();
  void loadTreeExpandState();
  void onCustomContextMenu(const QPoint& point);

protected:
  // For subclasses that extend the private class. As d_ptr is a QScopedPointer, an object handed
  // to it must come from new and must not be deleted by the subclass as well.
  qKSDLTreeView(qKSDLTreeViewPrivate* pimpl, QWidget* parent);
  virtual void toggleVisibility(const QModelIndex& index);
  /// The rename dialog; replaced in tests and subclasses.
  virtual QString getNameFromDialog(const QString& title, const QString& text, bool* ok);
  void scrollTo(const QString& displayName, bool next);

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent*) override;
  void updateGeometries() override;

  QScopedPointer<qKSDLTreeViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTreeView);
  Q_DISABLE_COPY(qKSDLTreeView);
};

#endif

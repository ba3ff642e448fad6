#ifndef qTarnelSubjectHierarchyTransformsPlugin_h
#define qTarnelSubjectHierarchyTransformsPlugin_h

#include "qTarnelTransformsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QMessageBox>
#include <QScopedPointer>

class qTarnelSubjectHierarchyTransformsPluginPrivate;
class vtkKSDLTransformNode;

/// \brief Subject hierarchy plug-in "Transforms": owns the items of
/// transform nodes, shows their icon and a description of the transform,
/// puts a branch dropped on a transform item under that transform, offers
/// inverting, resetting and moving the centre of transformation of a
/// transform in its item menu and in its menu in the views (a right click
/// on its handles), switches the interaction handles of a transform (and
/// of the transform of any other item, made when there is none) and their
/// kinds in the visibility menu, and gives every item the transform submenu
/// (interaction, edit the transform's properties, no transform, each
/// transform of the scene not hidden from editors, harden, create a new
/// transform).
class QTARNELTRANSFORMSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyTransformsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyTransformsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyTransformsPlugin() override;

  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  QString tooltip(vtkIdType itemID) const override;
  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> viewContextMenuActions() const override;
  void showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData) override;
  QList<QAction*> transformContextMenuActions() const override;
  void showTransformContextMenuActionsForItem(vtkIdType itemID) override;
  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canReparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) const override;
  bool reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) override;

  double transformListSection() const { return 20.0; }

protected Q_SLOTS:
  void invert();
  void identity();
  void resetCenterOfTransformationLocal();
  void resetCenterOfTransformationWorld();
  void resetCenterOfTransformationAllTransformedNodeBounds();
  void resetCenterOfTransformationTransformedNodeBounds();
  void toggleInteractionBox(bool show);
  void toggleCurrentItemHandleTypeVisibility(bool enabled);
  virtual void onTransformActionSelected();
  virtual void onTransformInteractionInViewToggled(bool show);
  /// Opens the module that edits the transform the selection is under.
  virtual void onTransformEditProperties();
  virtual void onHardenTransformOnBranchOfCurrentItem();
  virtual void onRemoveTransformsFromBranchOfCurrentItem();
  virtual void onCreateNewTransform();

protected:
  /// Asks whether transforms already in a dropped branch are hardened
  /// first (Yes), replaced (No) or the drop abandoned (Cancel).
  virtual QMessageBox::StandardButton askHardenExistingTransforms();

  QScopedPointer<qTarnelSubjectHierarchyTransformsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyTransformsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyTransformsPlugin);
};

#endif

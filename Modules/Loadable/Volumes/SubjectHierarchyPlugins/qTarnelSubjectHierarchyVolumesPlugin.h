#ifndef qTarnelSubjectHierarchyVolumesPlugin_h
#define qTarnelSubjectHierarchyVolumesPlugin_h

#include "qTarnelVolumesSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>
#include <QSet>

class qTarnelSubjectHierarchyVolumesPluginPrivate;
class vtkKSDLScalarVolumeNode;
class vtkKSDLVolumeNode;

/// \brief Subject hierarchy plug-in "Volumes": owns the items of scalar
/// volumes and defines their visibility as being shown in a layer of the
/// slice views (or having another display node visible).
///
/// Showing a volume puts it into one layer of every slice view and, as the
/// two settings "SubjectHierarchy/ResetFieldOfViewOnShowVolume" and
/// "SubjectHierarchy/ResetViewOrientationOnShowVolume" ask, fits the views
/// to it and gives them their default orientation.
///
/// The visibility menu offers "Show volumes in folder", "Show in slice views
/// as foreground" and the two settings; the view menu of a slice view offers,
/// for the volume under the mouse, its window/level presets and its colour
/// legend. Eye icons follow the slice views' layers.
class QTARNELVOLUMESSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyVolumesPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyVolumesPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyVolumesPlugin() override;

  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> viewContextMenuActions() const override;
  void showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData) override;

  /// Layers of the slice views, as bits.
  enum Layer
  {
    LabelLayer = 1,
    ForegroundLayer = 2,
    BackgroundLayer = 4,
    AllLayers = 7
  };
  /// Shows \a node in \a layer (one of the bits) of every slice view.
  void showVolumeInAllViews(vtkKSDLScalarVolumeNode* node, int layer = BackgroundLayer);
  /// Removes \a node from every layer of every slice view and hides its
  /// other display nodes.
  void hideVolumeFromAllViews(vtkKSDLScalarVolumeNode* node);
  /// The items of the volumes shown in the \a layers (bits) of the slice views.
  void collectShownVolumes(QSet<vtkIdType>& shownVolumeItemIDs, int layers = AllLayers) const;

  /// The volume found under the mouse when the view menu was last prepared.
  vtkKSDLVolumeNode* viewMenuVolume() const;

protected Q_SLOTS:
  void showVolumesInBranch();
  void showVolumeInForeground();
  void onLayoutChanged();
  void onLayoutChanged(int layout);
  void onSliceCompositeNodeModified();
  void toggleResetFieldOfViewOnShowAction(bool on);
  void toggleResetViewOrientationOnShowAction(bool on);
  /// Applies a preset of the view menu to the view-menu volume: a window/level
  /// preset of its display node, automatic window/level, or a preset of the
  /// volumes logic.
  void setVolumePreset(const QString& presetId);
  /// Shows or hides the colour legend of the view-menu volume.
  void toggleVisibilityForCurrentItem(bool on);

protected:
  QScopedPointer<qTarnelSubjectHierarchyVolumesPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyVolumesPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyVolumesPlugin);
};

#endif

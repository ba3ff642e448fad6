#ifndef qTarnelSubjectHierarchyVolumeRenderingPlugin_h
#define qTarnelSubjectHierarchyVolumeRenderingPlugin_h

#include "qTarnelVolumeRenderingSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyVolumeRenderingPluginPrivate;
class vtkKSDLViewNode;
class vtkTarnelVolumeRenderingLogic;

/// \brief The subject hierarchy plug-in "VolumeRendering": shows scalar
/// volumes (label maps too) as volume renderings in 3D views.
///
/// It owns no item. It adds to the visibility menu of volumes "Show in 3D
/// views as volume rendering", "Volume rendering settings follow slice
/// views" and "Volume rendering settings...", and takes the 3D view show
/// requests that the "Volumes" plug-in hands it (other views go back to
/// "Volumes"). Display nodes are found and made through the volume
/// rendering logic, held weakly.
class QTARNELVOLUMERENDERINGSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyVolumeRenderingPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyVolumeRenderingPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyVolumeRenderingPlugin() override;

  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;

  Q_INVOKABLE void setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic);
  /// Shows or hides the volume rendering of the item's scalar volume in
  /// \a viewNode, or in all 3D views without one.
  Q_INVOKABLE bool showVolumeRendering(bool show, vtkIdType itemID, vtkKSDLViewNode* viewNode = nullptr);

protected Q_SLOTS:
  void toggleVolumeRenderingForCurrentItem(bool on);
  void showVolumeRenderingOptionsForCurrentItem();
  void synchronizeWithSliceViewsForCurrentItem(bool on);

protected:
  QScopedPointer<qTarnelSubjectHierarchyVolumeRenderingPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyVolumeRenderingPlugin);
};

#endif

#ifndef qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin_h
#define qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin_h

#include "qTarnelVolumesSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyNodeClassPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyDiffusionTensorVolumesPluginPrivate;

/// \brief Subject hierarchy plug-in "DiffusionTensorVolumes": owns the items
/// of diffusion-tensor volumes (above the "Volumes" plug-in), with their role
/// and icon, and offers the tractography seeding modules in the item menu
/// while they are loaded. Visibility, tool tip, eye icon and showing in a
/// view are those of the "Volumes" plug-in.
class QTARNELVOLUMESSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin
  : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyNodeClassPlugin Superclass;
  explicit qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin() override;

  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;

protected Q_SLOTS:
  void onTractographyLabelMapSeeding();
  void onTractographyInteractiveSeeding();

protected:
  QScopedPointer<qTarnelSubjectHierarchyDiffusionTensorVolumesPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);
};

#endif

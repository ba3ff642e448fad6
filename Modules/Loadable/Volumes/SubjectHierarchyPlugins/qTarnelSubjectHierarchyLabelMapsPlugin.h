#ifndef qTarnelSubjectHierarchyLabelMapsPlugin_h
#define qTarnelSubjectHierarchyLabelMapsPlugin_h

#include "qTarnelVolumesSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyNodeClassPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyLabelMapsPluginPrivate;
class vtkKSDLLabelMapVolumeNode;

/// \brief Subject hierarchy plug-in "LabelMaps": owns the items of label map
/// volumes (before the "Volumes" plug-in) and shows them in the label layer
/// of the slice views; placement, hiding and tool tips are the "Volumes"
/// plug-in's.
class QTARNELVOLUMESSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyLabelMapsPlugin
  : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyNodeClassPlugin Superclass;
  explicit qTarnelSubjectHierarchyLabelMapsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyLabelMapsPlugin() override;

  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;

  /// Shows \a node in the label layer of every slice view.
  void showLabelMapInAllViews(vtkKSDLLabelMapVolumeNode* node);

protected Q_SLOTS:
  /// Label maps drawn as outlines (or filled) in every slice view.
  void toggle2DOutlineVisibility(bool checked);

protected:
  QScopedPointer<qTarnelSubjectHierarchyLabelMapsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyLabelMapsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyLabelMapsPlugin);
};

#endif

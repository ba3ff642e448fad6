#ifndef qTarnelSubjectHierarchySegmentsPlugin_h
#define qTarnelSubjectHierarchySegmentsPlugin_h

#include "qTarnelSegmentationsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchySegmentsPluginPrivate;
class vtkKSDLSegmentationNode;
class vtkSegment;

/// \brief Subject hierarchy plug-in "Segments": the items of single
/// segments under a segmentation's item. Their visibility is the segment's
/// visibility in the segmentation's display node, their colour and
/// terminology the segment's. A segment item dropped onto another
/// segmentation moves the segment there. The item menu clones the segment;
/// the visibility menu sets its opacity, shows only it or all segments, and
/// centres the slice views on it.
class QTARNELSEGMENTATIONSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchySegmentsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchySegmentsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchySegmentsPlugin() override;

  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  const QString helpText() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  void editProperties(vtkIdType itemID) override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  void setDisplayColor(vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata) override;
  QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const override;
  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  /// 1 for a segment item dropped onto a segmentation item.
  double canReparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) const override;
  /// Moves the segment into the segmentation of the new parent.
  bool reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) override;
  /// Shows the segmentation of the current segment item.
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;

protected Q_SLOTS:
  void showOnlyCurrentSegment();
  void showAllSegments();
  void jumpSlices();
  void cloneSegment();
  void setOpacityForCurrentItem(double opacity);

protected:
  QScopedPointer<qTarnelSubjectHierarchySegmentsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchySegmentsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchySegmentsPlugin);
};

#endif

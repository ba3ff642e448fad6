#ifndef qTarnelSubjectHierarchySegmentationsPlugin_h
#define qTarnelSubjectHierarchySegmentationsPlugin_h

#include "qTarnelSegmentationsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchySegmentationsPluginPrivate;
class vtkKSDLSegmentationNode;
class vtkObject;

/// \brief Subject hierarchy plug-in "Segmentations": owns the items of
/// segmentation nodes and keeps one child item per segment under them (a
/// virtual branch whose items carry the segment ID in the attribute
/// "segmentID" and are owned by the "Segments" plug-in).
///
/// The Segmentations module connects the segment events of every
/// segmentation node and the item events of the subject hierarchy node to
/// the slots: the segment items follow segments being added, removed,
/// renamed and reordered, and a segment item renamed, removed or moved in
/// the tree renames, removes or moves its segment. The segment items go
/// with the segmentation's item.
///
/// A label map or a model dropped onto a segmentation item is imported into
/// it as new segments (the dropped item stays where it was). The item menu
/// exports the visible segments to a label map or to models, creates and
/// removes representations, and converts label maps, models and folders of
/// models to new segmentations; the visibility menu switches the 2D fill and
/// outline of a segmentation. The actions work on the handler's current item.
class QTARNELSEGMENTATIONSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchySegmentationsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchySegmentationsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchySegmentationsPlugin() override;

  /// Name of the item attribute that holds a segment item's segment ID.
  static const char* segmentIDAttributeName() { return "segmentID"; }

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  /// Adds the node's item and one item per segment.
  bool addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) override;
  /// 1 for a label map or a model dropped onto a segmentation item.
  double canReparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) const override;
  /// Imports the label map or model into the segmentation; never moves the
  /// item (always false). When the segmentation cannot take the data in its
  /// source representation the user is asked whether to change it.
  bool reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  const QString helpText() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  /// In a 3D view, makes sure the segmentation of the current item has the
  /// closed surface that 3D views draw, then shows the item.
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;

  /// The item of the segment, the invalid item when there is none.
  vtkIdType segmentItem(vtkKSDLSegmentationNode* segmentationNode, const QString& segmentID) const;
  /// Brings the segment items under the node's item in line with its
  /// segments: items of segments that are gone are removed, missing ones
  /// created, names updated.
  void updateAllSegmentsFromKSDL(vtkKSDLSegmentationNode* segmentationNode);

public Q_SLOTS:
  void onSegmentAdded(vtkObject* caller, void* callData);
  void onSegmentRemoved(vtkObject* caller, void* callData);
  void onSegmentModified(vtkObject* caller, void* callData);
  void onDisplayNodeModified(vtkObject* caller);
  void onSegmentsOrderModified(vtkObject* caller, void* callData);
  void onSubjectHierarchyItemModified(vtkObject* caller, void* callData);
  void onSubjectHierarchyItemAboutToBeRemoved(vtkObject* caller, void* callData);
  void onSubjectHierarchyItemChildrenReordered(vtkObject* caller, void* callData);

protected Q_SLOTS:
  void exportToBinaryLabelmap();
  void exportToClosedSurface();
  void convertLabelmapToSegmentation();
  void convertModelToSegmentation();
  void convertModelsToSegmentation();
  void toggle2DFillVisibility(bool on);
  void toggle2DOutlineVisibility(bool on);
  void createBinaryLabelmapRepresentation();
  void createClosedSurfaceRepresentation();
  void removeBinaryLabelmapRepresentation();
  void removeClosedSurfaceRepresentation();

protected:
  /// Creates (\a create) or removes the representation of the current
  /// item's segmentation.
  void updateRepresentation(const QString& representationName, bool create);

  QScopedPointer<qTarnelSubjectHierarchySegmentationsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchySegmentationsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchySegmentationsPlugin);
};

#endif

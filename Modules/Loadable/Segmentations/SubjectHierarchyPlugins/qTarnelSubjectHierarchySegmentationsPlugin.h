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
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  QString tooltip(vtkIdType itemID) const override;

  /// The item of the segment, the invalid item when there is none.
  Q_INVOKABLE vtkIdType segmentItem(vtkKSDLSegmentationNode* segmentationNode, const QString& segmentID) const;
  /// Creates the missing segment items under the node's item, removes those
  /// of segments that are gone and puts them in the segments' order.
  Q_INVOKABLE void updateSegmentItems(vtkKSDLSegmentationNode* segmentationNode);

public Q_SLOTS:
  void onSegmentAdded(vtkObject* caller, void* callData);
  void onSegmentRemoved(vtkObject* caller, void* callData);
  void onSegmentModified(vtkObject* caller, void* callData);
  void onDisplayNodeModified(vtkObject* caller);
  void onSegmentsOrderModified(vtkObject* caller, void* callData);
  void onSubjectHierarchyItemModified(vtkObject* caller, void* callData);
  void onSubjectHierarchyItemAboutToBeRemoved(vtkObject* caller, void* callData);
  void onSubjectHierarchyItemChildrenReordered(vtkObject* caller, void* callData);

protected:
  QScopedPointer<qTarnelSubjectHierarchySegmentationsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchySegmentationsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchySegmentationsPlugin);
};

#endif

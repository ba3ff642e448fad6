#ifndef qTarnelSubjectHierarchySegmentsPlugin_h
#define qTarnelSubjectHierarchySegmentsPlugin_h

#include "qTarnelSegmentationsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

class vtkKSDLSegmentationNode;
class vtkSegment;

/// \brief Subject hierarchy plug-in "Segments": the items of single
/// segments under a segmentation's item. Their visibility is the segment's
/// visibility in the segmentation's display node, their colour the
/// segment's colour.
class QTARNELSEGMENTATIONSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchySegmentsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchySegmentsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchySegmentsPlugin() override;

  /// The segmentation node and segment ID of a segment item; false for any
  /// other item.
  static bool segmentOfItem(vtkIdType itemID, vtkKSDLSegmentationNode*& segmentationNode, std::string& segmentID);

  /// Segments are added by their segmentation, never as nodes.
  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;
  void setDisplayColor(vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata) override;
  QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const override;

private:
  Q_DISABLE_COPY(qTarnelSubjectHierarchySegmentsPlugin);
};

#endif

#include "qTarnelSubjectHierarchySegmentsPlugin.h"

#include "qTarnelSubjectHierarchySegmentationsPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <QDebug>

namespace
{
vtkKSDLSubjectHierarchyNode* shNode()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

vtkKSDLSegmentationDisplayNode* displayNodeOf(vtkKSDLSegmentationNode* node)
{
  return node ? vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchySegmentsPlugin::qTarnelSubjectHierarchySegmentsPlugin(QObject* parent)
  : Superclass(parent)
{
  this->m_Name = "Segments";
}

qTarnelSubjectHierarchySegmentsPlugin::~qTarnelSubjectHierarchySegmentsPlugin() = default;

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchySegmentsPlugin::segmentOfItem(vtkIdType itemID, vtkKSDLSegmentationNode*& segmentationNode,
  std::string& segmentID)
{
  segmentationNode = nullptr;
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  const char* attribute = qTarnelSubjectHierarchySegmentationsPlugin::segmentIDAttributeName();
  if (!tree || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || !tree->HasItemAttribute(itemID, attribute))
  {
    return false;
  }
  segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(tree->GetItemParent(itemID)));
  segmentID = tree->GetItemAttribute(itemID, attribute);
  return segmentationNode && segmentationNode->GetSegmentation()->GetSegment(segmentID);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(node);
  Q_UNUSED(parentItemID);
  return 0.0;
}

double qTarnelSubjectHierarchySegmentsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  return segmentOfItem(itemID, node, segmentID) ? 1.0 : 0.0;
}

const QString qTarnelSubjectHierarchySegmentsPlugin::roleForPlugin() const
{
  return "Segment";
}

QIcon qTarnelSubjectHierarchySegmentsPlugin::icon(vtkIdType itemID)
{
  static const QIcon segmentIcon(":Icons/Segment.png");
  return this->canOwnSubjectHierarchyItem(itemID) > 0.0 ? segmentIcon : QIcon();
}

QIcon qTarnelSubjectHierarchySegmentsPlugin::visibilityIcon(int visible)
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

QString qTarnelSubjectHierarchySegmentsPlugin::tooltip(vtkIdType itemID) const
{
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  if (!segmentOfItem(itemID, node, segmentID))
  {
    return tr("Invalid segment");
  }
  vtkSegment* segment = node->GetSegmentation()->GetSegment(segmentID);
  const double* color = segment->GetColor();
  return tr("Segment %1 of %2\n  (Color: %3,%4,%5)")
    .arg(QString::fromStdString(segmentID))
    .arg(QString::fromUtf8(node->GetName() ? node->GetName() : ""))
    .arg(static_cast<int>(color[0] * 255))
    .arg(static_cast<int>(color[1] * 255))
    .arg(static_cast<int>(color[2] * 255));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentsPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  if (!segmentOfItem(itemID, node, segmentID))
  {
    return;
  }
  if (vtkKSDLSegmentationDisplayNode* display = displayNodeOf(node))
  {
    display->SetSegmentVisibility(segmentID, visible != 0);
    if (visible && !display->GetVisibility())
    {
      // Showing one segment of a hidden segmentation shows the segmentation.
      display->SetVisibility(1);
    }
  }
}

int qTarnelSubjectHierarchySegmentsPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  vtkKSDLSegmentationDisplayNode* display = segmentOfItem(itemID, node, segmentID) ? displayNodeOf(node) : nullptr;
  if (!display)
  {
    return 0;
  }
  return display->GetVisibility() && display->GetSegmentVisibility(segmentID) ? 1 : 0;
}

void qTarnelSubjectHierarchySegmentsPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  const qTarnelTerminologyMetadata& terminologyMetadata)
{
  Q_UNUSED(terminologyMetadata);
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  if (!color.isValid() || !segmentOfItem(itemID, node, segmentID))
  {
    return;
  }
  node->GetSegmentation()->GetSegment(segmentID)->SetColor(color.redF(), color.greenF(), color.blueF());
}

QColor qTarnelSubjectHierarchySegmentsPlugin::getDisplayColor(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata) const
{
  Q_UNUSED(terminologyMetadata);
  vtkKSDLSegmentationNode* node = nullptr;
  std::string segmentID;
  if (!segmentOfItem(itemID, node, segmentID))
  {
    return QColor(0, 0, 0, 0);
  }
  const double* color = node->GetSegmentation()->GetSegment(segmentID)->GetColor();
  return QColor::fromRgbF(color[0], color[1], color[2]);
}

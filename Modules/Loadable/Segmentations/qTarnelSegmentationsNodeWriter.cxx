/*
 * Puts the save option "cropToMinimumExtent" on a segmentation's storage node and leaves the rest
 * of the writing to the base node writer. The widget made by options() records the option under
 * the key that write() reads, so the two have to agree on its name. The option lives on the
 * storage node, so write() makes a default one when the node has none.
 */
#include "qTarnelSegmentationsNodeWriter.h"

#include "qTarnelSegmentationsNodeWriterOptionsWidget.h"

#include <qTarnelCoreIOManager.h>

#include <vtkKSDLSegmentationStorageNode.h>
#include <vtkKSDLStorableNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qTarnelSegmentationsNodeWriter::qTarnelSegmentationsNodeWriter(QObject* parent)
  : Superclass("Segmentation", QString("SegmentationFile"), QStringList() << "vtkKSDLSegmentationNode", true, parent)
{
}

qTarnelSegmentationsNodeWriter::~qTarnelSegmentationsNodeWriter() = default;

//-----------------------------------------------------------------------------
qTarnelIOOptions* qTarnelSegmentationsNodeWriter::options() const
{
  qTarnelSegmentationsNodeWriterOptionsWidget* options = new qTarnelSegmentationsNodeWriterOptionsWidget;
  options->setShowUseCompression(this->supportUseCompression());
  return options;
}

//-----------------------------------------------------------------------------
bool qTarnelSegmentationsNodeWriter::write(const qTarnelIO::IOProperties& properties)
{
  vtkKSDLStorableNode* node =
    vtkKSDLStorableNode::SafeDownCast(this->getNodeByID(properties.value("nodeID").toString().toUtf8().constData()));
  if (!(this->canWriteObjectConfidence(node) > 0.0))
  {
    return false;
  }
  vtkKSDLStorageNode* storageNode = node->GetStorageNode();
  if (!storageNode)
  {
    storageNode = qTarnelCoreIOManager::createAndAddDefaultStorageNode(node);
  }
  vtkKSDLSegmentationStorageNode* segmentationStorageNode = vtkKSDLSegmentationStorageNode::SafeDownCast(storageNode);
  if (!segmentationStorageNode)
  {
    qDebug() << "No storage node for node" << properties.value("nodeID").toString();
    return false;
  }
  // Set on every write, before the base class runs: a crop value left from an earlier save is
  // overwritten, with false when the key is absent.
  segmentationStorageNode->SetCropToMinimumExtent(properties.value("cropToMinimumExtent", false).toBool());
  return this->Superclass::write(properties);
}

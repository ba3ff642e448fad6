/*
 * Saves a storable node of the scene by setting up its storage node and letting that write the
 * file. canWriteObject() accepts nodes by class, extensions() asks the storage node for its
 * formats, and options() makes a widget that collects properties write() reads. write() reports
 * through its return value, the list of written nodes and the user messages.
 */
#include "qTarnelNodeWriter.h"

#include "qTarnelNodeWriterOptionsWidget.h"

#include <qTarnelCoreIOManager.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>

#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <QDebug>

// Filled by the constructor. The class names and the compression flag can be changed later through
// setters, the description and the file type cannot.
class qTarnelNodeWriterPrivate
{
public:
  QString Description;
  qTarnelIO::IOFileType FileType;
  QStringList NodeClassNames;
  bool SupportUseCompression = true;
};

//-----------------------------------------------------------------------------
qTarnelNodeWriter::qTarnelNodeWriter(const QString& description, const qTarnelIO::IOFileType& fileType,
  const QStringList& nodeClassNames, bool supportUseCompression, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelNodeWriterPrivate)
{
  Q_D(qTarnelNodeWriter);
  d->Description = description;
  d->FileType = fileType;
  d->NodeClassNames = nodeClassNames;
  d->SupportUseCompression = supportUseCompression;
}

qTarnelNodeWriter::~qTarnelNodeWriter() = default;

void qTarnelNodeWriter::setNodeClassNames(const QStringList& nodeClassNames)
{
  Q_D(qTarnelNodeWriter);
  d->NodeClassNames = nodeClassNames;
}

QStringList qTarnelNodeWriter::nodeClassNames() const
{
  Q_D(const qTarnelNodeWriter);
  return d->NodeClassNames;
}

void qTarnelNodeWriter::setSupportUseCompression(bool support)
{
  Q_D(qTarnelNodeWriter);
  d->SupportUseCompression = support;
}

bool qTarnelNodeWriter::supportUseCompression() const
{
  Q_D(const qTarnelNodeWriter);
  return d->SupportUseCompression;
}

QString qTarnelNodeWriter::description() const
{
  Q_D(const qTarnelNodeWriter);
  return d->Description;
}

qTarnelIO::IOFileType qTarnelNodeWriter::fileType() const
{
  Q_D(const qTarnelNodeWriter);
  return d->FileType;
}

qTarnelIOOptions* qTarnelNodeWriter::options() const
{
  Q_D(const qTarnelNodeWriter);
  qTarnelNodeWriterOptionsWidget* widget = new qTarnelNodeWriterOptionsWidget;
  // The flag is handed over once, so a later setSupportUseCompression() affects only widgets made
  // after it.
  widget->setShowUseCompression(d->SupportUseCompression);
  return widget;
}

bool qTarnelNodeWriter::canWriteObject(vtkObject* object) const
{
  Q_D(const qTarnelNodeWriter);
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(object);
  if (!node)
  {
    return false;
  }
  // One matching class is enough, and IsA() also accepts subclasses. An empty list accepts no
  // node.
  for (const QString& className : d->NodeClassNames)
  {
    if (node->IsA(className.toUtf8().constData()))
    {
      return true;
    }
  }
  return false;
}

QStringList qTarnelNodeWriter::extensions(vtkObject* object) const
{
  QStringList formats;
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(object);
  if (!node)
  {
    return formats;
  }
  vtkSmartPointer<vtkKSDLStorageNode> storageNode = node->GetStorageNode();
  if (!storageNode)
  {
    // Asking for the formats must not change the scene: the storage node the
    // node would get is made for the question only.
    storageNode = vtkSmartPointer<vtkKSDLStorageNode>::Take(node->CreateDefaultStorageNode());
  }
  if (!storageNode)
  {
    return formats;
  }
  // The array is read while storageNode still holds the node it came from; the values are copied
  // into strings. A null array gives an empty list.
  vtkStringArray* fileTypes = storageNode->GetSupportedWriteFileTypes();
  for (vtkIdType i = 0; fileTypes && i < fileTypes->GetNumberOfValues(); ++i)
  {
    formats << QString::fromUtf8(fileTypes->GetValue(i).c_str());
  }
  return formats;
}

vtkKSDLNode* qTarnelNodeWriter::getNodeByID(const char* id) const
{
  vtkKSDLScene* scene = this->ksdlScene();
  // Gives null without a scene or an ID, so callers must test the result.
  return (scene && id) ? scene->GetNodeByID(id) : nullptr;
}

bool qTarnelNodeWriter::write(const qTarnelIO::IOProperties& properties)
{
  // Cleared first, so that after a failed write the list does not name the node of an earlier one.
  this->setWrittenNodes(QStringList());
  const QString nodeID = properties.value("nodeID").toString();
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(this->getNodeByID(nodeID.toUtf8().constData()));
  // Tested before a storage node is requested, so a refused node does not get one.
  if (this->canWriteObjectConfidence(node) <= 0.0)
  {
    return false;
  }
  vtkKSDLStorageNode* storageNode = qTarnelCoreIOManager::createAndAddDefaultStorageNode(node);
  if (!storageNode)
  {
    qDebug() << "No storage node for node" << nodeID;
    return false;
  }
  storageNode->SetFileName(properties.value("fileName").toString().toUtf8().constData());
  const QString fileFormat = properties.value("fileFormat").toString();
  // Without a requested format the storage node keeps the one it has.
  if (!fileFormat.isEmpty())
  {
    storageNode->SetWriteFileFormat(fileFormat.toUtf8().constData());
  }
  // The storage node may have been used before; a URI left from that use must not stay beside the
  // new file name.
  storageNode->SetURI(nullptr);
  // Without "useCompression" both compression settings of the storage node stay as they are, and
  // "compressionParameter" is not looked at.
  if (properties.contains("useCompression"))
  {
    storageNode->SetUseCompression(properties.value("useCompression").toInt());
    if (properties.contains("compressionParameter"))
    {
      storageNode->SetCompressionParameter(properties.value("compressionParameter").toString().toUtf8().constData());
    }
  }
  const bool success = storageNode->WriteData(node) != 0;
  if (success)
  {
    this->setWrittenNodes(QStringList() << QString::fromUtf8(node->GetID()));
  }
  // Passed on after success and failure alike, so the reason for a failed write reaches the
  // caller. The early returns above add no messages.
  this->userMessages()->AddMessages(storageNode->GetUserMessages(), std::string());
  return success;
}

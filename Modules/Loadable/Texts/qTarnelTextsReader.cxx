/*
 * Loads one file into a scene as a text node paired with the storage node that does the reading.
 * The loading method creates and links both nodes before anything is read, so its failure paths
 * have to remove whatever was already added. Its outcome goes to the caller through the return
 * value, the loaded node list and the user messages, which are reset at the start of each load.
 */
#include "qTarnelTextsReader.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLTextStorageNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qTarnelTextsReader::qTarnelTextsReader(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelTextsReader::~qTarnelTextsReader() = default;

//-----------------------------------------------------------------------------
QString qTarnelTextsReader::description() const
{
  return "Text file";
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelTextsReader::fileType() const
{
  return QString("TextFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTextsReader::extensions() const
{
  return QStringList() << "Text file (*.txt)"
                       << "XML document (*.xml)"
                       << "JSON document (*.json)";
}

//-----------------------------------------------------------------------------
bool qTarnelTextsReader::load(const qTarnelIO::IOProperties& properties)
{
  this->userMessages()->ClearMessages();
  // A failed load reports no node of an earlier one.
  this->setLoadedNodes(QStringList());
  if (!properties.contains("fileName"))
  {
    qCritical() << Q_FUNC_INFO << " did not receive fileName property";
    this->userMessages()->AddError("No file name was given to read a text from.");
    return false;
  }
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    this->userMessages()->AddError("No scene to load the text into.");
    return false;
  }
  // Created before the text node because it supplies the base name for it, e.g. "notes" from
  // "notes.txt".
  vtkKSDLTextStorageNode* storageNode =
    vtkKSDLTextStorageNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextStorageNode"));
  if (!storageNode)
  {
    return false;
  }
  // Copied into a std::string because the temporary UTF-8 buffer dies at the end of this
  // statement.
  const std::string fileName = properties.value("fileName").toString().toUtf8().constData();
  const std::string baseName = storageNode->GetFileNameWithoutExtension(fileName.c_str());
  const std::string name = scene->GetUniqueNameByString(baseName.c_str());
  vtkKSDLTextNode* textNode = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", name));
  if (!textNode)
  {
    scene->RemoveNode(storageNode);
    return false;
  }
  textNode->SetAndObserveStorageNodeID(storageNode->GetID());
  storageNode->SetFileName(fileName.c_str());
  const int success = storageNode->ReadData(textNode, false);
  // Must run before the failure cleanup below, which removes the storage node holding these
  // messages.
  this->userMessages()->AddMessages(storageNode->GetUserMessages());
  // Only exactly 1 counts as success; any other value, even a nonzero one, falls through to the
  // cleanup.
  if (success == 1)
  {
    this->setLoadedNodes(QStringList() << QString::fromUtf8(textNode->GetID()));
    return true;
  }
  qCritical() << Q_FUNC_INFO << "load: error reading " << properties.value("fileName").toString();
  scene->RemoveNode(textNode);
  scene->RemoveNode(storageNode);
  return false;
}

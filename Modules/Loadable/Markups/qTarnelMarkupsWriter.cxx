/*
 * Writes markups nodes to disk by choosing a storage node class from the file name and leaving the
 * writing to the base class. write() compares the file's extension with those the point-list
 * storage can write, has setStorageNodeClass() swap the node's storage node where needed, and only
 * then calls the base write().
 */
#include "qTarnelMarkupsWriter.h"

#include <vtkKSDLMarkupsJsonStorageNode.h>

#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>

#include <vtkNew.h>
#include <vtkStringArray.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qTarnelMarkupsWriter::qTarnelMarkupsWriter(QObject* parent)
  : Superclass("Markups", QString("MarkupsFile"), QStringList() << "vtkKSDLMarkupsNode", true, parent)
{
}

//-----------------------------------------------------------------------------
qTarnelMarkupsWriter::~qTarnelMarkupsWriter() = default;

//-----------------------------------------------------------------------------
QStringList qTarnelMarkupsWriter::extensions(vtkObject* object) const
{
  Q_UNUSED(object);
  QStringList types;
  vtkNew<vtkKSDLMarkupsJsonStorageNode> json;
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> pointList;
  // The casts give both entries one pointer type, which the braced list needs. The two storage
  // nodes are temporary, never enter a scene, and serve only to be asked for their file types.
  for (vtkKSDLStorageNode* storage :
    { static_cast<vtkKSDLStorageNode*>(json), static_cast<vtkKSDLStorageNode*>(pointList) })
  {
    vtkStringArray* fileTypes = storage->GetSupportedWriteFileTypes();
    // The null test is part of the condition, so a storage node without a type list simply adds
    // nothing.
    for (vtkIdType i = 0; fileTypes && i < fileTypes->GetNumberOfValues(); ++i)
    {
      types << QString::fromStdString(fileTypes->GetValue(i));
    }
  }
  return types;
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsWriter::write(const qTarnelIO::IOProperties& properties)
{
  vtkKSDLStorableNode* node =
    vtkKSDLStorableNode::SafeDownCast(this->getNodeByID(properties["nodeID"].toString().toUtf8().constData()));
  const std::string fileName = properties["fileName"].toString().toStdString();
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> pointList;
  // The storage node names the file's own extension when none of its types
  // matches: only one of its writable extensions makes a point-list file.
  const std::string extension = pointList->GetSupportedFileExtension(fileName.c_str(), false, true);
  vtkNew<vtkStringArray> writable;
  vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(pointList->GetSupportedWriteFileTypes(), writable);
  bool pointListFile = false;
  // An empty extension skips the loop and leaves the node's default storage. Case is ignored, so
  // "points.FCSV" matches a writable ".fcsv".
  for (vtkIdType i = 0; !extension.empty() && i < writable->GetNumberOfValues(); ++i)
  {
    pointListFile =
      pointListFile ||
      QString::fromStdString(writable->GetValue(i)).compare(QString::fromStdString(extension), Qt::CaseInsensitive) ==
        0;
  }
  if (pointListFile)
  {
    this->setStorageNodeClass(node, "vtkKSDLMarkupsFiducialStorageNode");
  }
  else if (node)
  {
    this->setStorageNodeClass(node, QString::fromStdString(node->GetDefaultStorageNodeClassName()));
  }
  else
  {
    // Called with null just to have the missing node logged.
    this->setStorageNodeClass(nullptr, QString());
  }
  // The base class decides the result; a storage node that could not be set above is logged but
  // does not stop the call.
  return this->Superclass::write(properties);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsWriter::setStorageNodeClass(vtkKSDLStorableNode* node, const QString& className)
{
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << " failed: invalid storable node";
    return;
  }
  vtkKSDLScene* scene = node->GetScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << " failed: invalid scene";
    return;
  }
  vtkKSDLStorageNode* current = node->GetStorageNode();
  const std::string name = className.toStdString();
  // IsA() also accepts subclasses. Keeping a fitting storage node preserves its settings and
  // avoids needless scene changes.
  if (current && current->IsA(name.c_str()))
  {
    return;
  }
  vtkKSDLNode* created = scene->AddNewNodeByClass(name);
  vtkKSDLStorageNode* storage = vtkKSDLStorageNode::SafeDownCast(created);
  if (!storage)
  {
    if (created)
    {
      // Not a storage node: it does not stay in the scene.
      scene->RemoveNode(created);
    }
    qCritical() << Q_FUNC_INFO << " failed: cannot create new storage node of class " << className;
    return;
  }
  // The node is pointed at the new storage before the old one is removed, so it never refers to a
  // storage node that has left the scene.
  node->SetAndObserveStorageNodeID(storage->GetID());
  if (current)
  {
    scene->RemoveNode(current);
  }
}

/*
 * Reads a scene archive into the current scene and works out which nodes the read brought in by
 * comparing the scene before and after it. The load takes its settings from the property map,
 * records the nodes' addresses, lets the scene do the reading, and publishes the IDs of the nodes
 * that were not there before. Without a scene it stops early with an empty result.
 */
#include "qTarnelSceneBundleReader.h"

#include "qTarnelCoreApplication.h"
#include "qTarnelCoreIOManager.h"

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QDir>
#include <QSet>

#include <vector>

qTarnelSceneBundleReader::qTarnelSceneBundleReader(QObject* parent)
  : Superclass(parent)
{
}

qTarnelSceneBundleReader::~qTarnelSceneBundleReader() = default;

QString qTarnelSceneBundleReader::description() const
{
  return tr("KSB Tarnel Data Bundle");
}

qTarnelIO::IOFileType qTarnelSceneBundleReader::fileType() const
{
  return QString("SceneFile");
}

QStringList qTarnelSceneBundleReader::extensions() const
{
  return QStringList() << "*.ksb"
                       << "*.zip"
                       << "*.xar";
}

bool qTarnelSceneBundleReader::load(const qTarnelIO::IOProperties& properties)
{
  QString fileName = properties.value("fileName").toString();
  if (QFileInfo(fileName).isRelative())
  {
    // With the current folder "/data", "a.ksb" becomes "/data/a.ksb"; an absolute path stays as
    // given.
    fileName = QDir::current().absoluteFilePath(fileName);
  }
  const bool clear = properties.contains("clear") ? properties.value("clear").toBool() : false;

  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    qWarning() << Q_FUNC_INFO << "failed: no scene to read" << fileName << "into";
    // Emptied so that the nodes of an earlier load are not taken for this one's.
    this->setLoadedNodes(QStringList());
    return false;
  }

  // The nodes present before are held until the end, so that a node read
  // from the bundle cannot take the address of one that a clear released.
  QSet<vtkKSDLNode*> nodesBefore;
  std::vector<vtkSmartPointer<vtkKSDLNode>> heldNodes;
  vtkCollection* nodes = scene->GetNodes();
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i));
    nodesBefore.insert(node);
    heldNodes.emplace_back(node);
  }

  const bool success = scene->ReadFromKSB(fileName.toUtf8().constData(), clear, this->userMessages());

  // The new nodes; after a failed read, what it may have left behind.
  QStringList loadedNodes;
  nodes = scene->GetNodes();
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i));
    // Nodes are compared by address, so one that the read merely updated in place is not listed;
    // an entry without an ID cannot be reported and is skipped.
    if (node && !nodesBefore.contains(node) && node->GetID())
    {
      loadedNodes << QString::fromUtf8(node->GetID());
    }
  }
  this->setLoadedNodes(loadedNodes);

  if (success)
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    if (app && app->coreIOManager())
    {
      // Reached only after a successful read, so a failed one leaves the default type alone.
      app->coreIOManager()->setDefaultSceneFileType(tr("KSDL Scene Bundle") + " (.ksb)");
    }
  }
  return success;
}

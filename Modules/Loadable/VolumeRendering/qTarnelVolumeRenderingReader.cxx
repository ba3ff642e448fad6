/*
 * Turns transfer function and volume property files into volume property nodes by handing the path
 * to the volume rendering logic, then reports the IDs of the new nodes and any messages through
 * the base reader. The logic comes from the constructor or the setter, is held in the private
 * object, and is needed for load. The description, type and extension methods work without it.
 */
#include "qTarnelVolumeRenderingReader.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

//-----------------------------------------------------------------------------
class qTarnelVolumeRenderingReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelVolumeRenderingLogic> VolumeRenderingLogic;
};

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingReader::qTarnelVolumeRenderingReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingReaderPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingReader::qTarnelVolumeRenderingReader(vtkTarnelVolumeRenderingLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingReaderPrivate)
{
  this->setVolumeRenderingLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingReader::~qTarnelVolumeRenderingReader() = default;

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingReader::setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic)
{
  Q_D(qTarnelVolumeRenderingReader);
  // The smart pointer keeps the logic alive as long as the reader holds it. Null is accepted and
  // makes a later load return false.
  d->VolumeRenderingLogic = logic;
}

//-----------------------------------------------------------------------------
vtkTarnelVolumeRenderingLogic* qTarnelVolumeRenderingReader::volumeRenderingLogic() const
{
  Q_D(const qTarnelVolumeRenderingReader);
  return d->VolumeRenderingLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingReader::description() const
{
  return tr("Transfer Function");
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelVolumeRenderingReader::fileType() const
{
  // This identifier is not passed through tr(), unlike the description, so it stays the same in
  // each interface language.
  return QString("TransferFunctionFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumeRenderingReader::extensions() const
{
  // Only the label goes through tr(); the pattern in parentheses is appended unchanged, so a
  // translation cannot alter which files match.
  return QStringList() << tr("Transfer Function") + " (*.vp)" << tr("Volume Property") + " (*.vp.json)";
}

//-----------------------------------------------------------------------------
bool qTarnelVolumeRenderingReader::load(const IOProperties& properties)
{
  Q_D(qTarnelVolumeRenderingReader);
  const QString fileName = properties.value("fileName").toString();
  // Messages of an earlier load go first, even when this load then fails for lack of a logic.
  this->userMessages()->ClearMessages();
  // Without a logic the load fails; the IO manager reports the failed load.
  if (!d->VolumeRenderingLogic)
  {
    return false;
  }
  vtkNew<vtkCollection> nodes;
  const bool success =
    d->VolumeRenderingLogic->AddVolumePropertiesFromFile(fileName.toUtf8().constData(), nodes, this->userMessages());
  QStringList loaded;
  // Walked in order (looking each item up by its index walks the list from
  // its start: a file of 100,000 properties took minutes here).
  vtkCollectionSimpleIterator it;
  nodes->InitTraversal(it);
  while (vtkObject* item = nodes->GetNextItemAsObject(it))
  {
    if (vtkKSDLVolumePropertyNode* node = vtkKSDLVolumePropertyNode::SafeDownCast(item))
    {
      loaded << QString::fromUtf8(node->GetID());
    }
  }
  // The IDs are set whatever the outcome, so nodes collected before a failure are still reported.
  this->setLoadedNodes(loaded);
  return success;
}

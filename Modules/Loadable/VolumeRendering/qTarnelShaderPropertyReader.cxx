/*
 * Loads a shader property file by handing its path to the volume rendering logic and reporting the
 * ID of the node that results. The logic can be given at construction or later through
 * setVolumeRenderingLogic, but it has to be there before load is called. Messages about a load are
 * gathered in the reader's own message collection.
 */
#include "qTarnelShaderPropertyReader.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLShaderPropertyNode.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <vtkSmartPointer.h>

//-----------------------------------------------------------------------------
class qTarnelShaderPropertyReaderPrivate
{
public:
  // A counted reference: the logic stays alive as long as this reader holds it.
  vtkSmartPointer<vtkTarnelVolumeRenderingLogic> VolumeRenderingLogic;
};

//-----------------------------------------------------------------------------
qTarnelShaderPropertyReader::qTarnelShaderPropertyReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelShaderPropertyReaderPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelShaderPropertyReader::qTarnelShaderPropertyReader(vtkTarnelVolumeRenderingLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelShaderPropertyReaderPrivate)
{
  this->setVolumeRenderingLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelShaderPropertyReader::~qTarnelShaderPropertyReader() = default;

//-----------------------------------------------------------------------------
void qTarnelShaderPropertyReader::setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic)
{
  Q_D(qTarnelShaderPropertyReader);
  d->VolumeRenderingLogic = logic;
}

//-----------------------------------------------------------------------------
vtkTarnelVolumeRenderingLogic* qTarnelShaderPropertyReader::volumeRenderingLogic() const
{
  Q_D(const qTarnelShaderPropertyReader);
  return d->VolumeRenderingLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelShaderPropertyReader::description() const
{
  return tr("GPU Shader Property");
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelShaderPropertyReader::fileType() const
{
  return QString("ShaderPropertyFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelShaderPropertyReader::extensions() const
{
  // The file pattern stays outside tr(), so a translation cannot alter it. The + binds tighter
  // than <<, so the list gets a single entry.
  return QStringList() << tr("Shader Property") + " (*.sp)";
}

//-----------------------------------------------------------------------------
bool qTarnelShaderPropertyReader::load(const IOProperties& properties)
{
  Q_D(qTarnelShaderPropertyReader);
  const QString fileName = properties.value("fileName").toString();
  // Cleared ahead of the logic check, so messages of an earlier load are gone even when this one
  // stops early.
  this->userMessages()->ClearMessages();
  // Without a logic the load fails; the IO manager reports the failed load.
  if (!d->VolumeRenderingLogic)
  {
    return false;
  }
  // The path is passed on as UTF-8, and the logic gets the collection to add its own messages to.
  vtkKSDLShaderPropertyNode* node =
    d->VolumeRenderingLogic->AddShaderPropertyFromFile(fileName.toUtf8().constData(), this->userMessages());
  // A failed read stores an empty list, so the nodes of an earlier load are not reported as the
  // result of this one.
  this->setLoadedNodes(node ? QStringList(QString::fromUtf8(node->GetID())) : QStringList());
  return node != nullptr;
}

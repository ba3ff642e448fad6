#include "qTarnelVolumesReader.h"

#include "qTarnelVolumesIOOptionsWidget.h"

#include <vtkTarnelVolumesLogic.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include <tarnelImageDataFile.h>
#include <tarnelNrrdFileName.h>
#include <tarnelNrrdHeaderText.h>

#include <itkArchetypeSeriesFileNames.h>

#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkWeakPointer.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

//-----------------------------------------------------------------------------
class qTarnelVolumesReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelVolumesLogic> Logic;
};

//-----------------------------------------------------------------------------
qTarnelVolumesReader::qTarnelVolumesReader(QObject* parent)
  : qTarnelVolumesReader(nullptr, parent)
{
}

//-----------------------------------------------------------------------------
qTarnelVolumesReader::qTarnelVolumesReader(vtkTarnelVolumesLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumesReaderPrivate)
{
  this->setLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelVolumesReader::~qTarnelVolumesReader() = default;

//-----------------------------------------------------------------------------
vtkTarnelVolumesLogic* qTarnelVolumesReader::logic() const
{
  Q_D(const qTarnelVolumesReader);
  return d->Logic;
}

//-----------------------------------------------------------------------------
void qTarnelVolumesReader::setLogic(vtkTarnelVolumesLogic* logic)
{
  Q_D(qTarnelVolumesReader);
  d->Logic = logic;
}

//-----------------------------------------------------------------------------
QString qTarnelVolumesReader::description() const
{
  return tr("Volume");
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelVolumesReader::fileType() const
{
  return QString("VolumeFile");
}

//-----------------------------------------------------------------------------
qTarnelIOOptions* qTarnelVolumesReader::options() const
{
  qTarnelVolumesIOOptionsWidget* options = new qTarnelVolumesIOOptionsWidget;
  options->setKSDLScene(this->ksdlScene());
  return options;
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumesReader::extensions() const
{
  return QStringList()
         << tr("Volume") +
              " (*.hdr *.nhdr *.nrrd *.mhd *.mha *.mnc *.nii *.nii.gz *.mgh *.mgz *.mgh.gz *.img *.img.gz *.pic)"
         << tr("Dicom") + " (*.dcm *.ima)" << tr("Image") + " (*.png *.tif *.tiff *.jpg *.jpeg)"
         << tr("All Files") + " (*)";
}

//-----------------------------------------------------------------------------
double qTarnelVolumesReader::canLoadFileConfidence(const QString& fileName) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  if (confidence <= 0.0)
  {
    return confidence;
  }
  if (!tarnel::IsNrrdFileName(fileName.toUtf8().constData(), false))
  {
    return confidence;
  }
  // The header text every reader of the file shares during a load (read
  // from disk once). Its first line is looked at no further than its first
  // bytes: a file without a line end there is no NRRD header, and the read
  // says so.
  const std::shared_ptr<const tarnel::NrrdHeaderText> text = tarnel::ReadNrrdHeaderText(fileName.toUtf8().constData());
  if (!text || text->FirstLineUnbounded)
  {
    return confidence;
  }
  QByteArray bytes = QByteArray::fromStdString(text->Bytes);
  QTextStream in(&bytes, QIODevice::ReadOnly);
  if (!in.readLine().startsWith("NRRD"))
  {
    return confidence;
  }
  // The header ends at the first blank line; a diffusion modality line
  // before it marks diffusion-weighted data, a frame count a multi-frame
  // volume (when a module has given the logic a way to read those).
  Q_D(const qTarnelVolumesReader);
  const bool multiFrame = d->Logic && d->Logic->GetNumberOfPreRegisteredArchetypeVolumeNodeSetFactories() > 0;
  const QRegularExpression modality("modality:([^\n]+)");
  while (!in.atEnd())
  {
    const QString line = in.readLine();
    if (line.trimmed().isEmpty())
    {
      break;
    }
    const QRegularExpressionMatch match = modality.match(line);
    if (match.hasMatch() && match.captured(1).contains("dwmri", Qt::CaseInsensitive))
    {
      return 0.7;
    }
    if (multiFrame && line.startsWith("MultiVolume.NumberOfFrames:="))
    {
      return 0.7;
    }
  }
  return confidence;
}

//-----------------------------------------------------------------------------
bool qTarnelVolumesReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelVolumesReader);
  const QString fileName = properties.value("fileName").toString();
  QString name = QFileInfo(fileName).baseName();
  if (properties.contains("name"))
  {
    name = properties.value("name").toString();
  }
  int options = 0;
  const std::vector<std::pair<const char*, int>> bits = { { "labelmap", vtkTarnelVolumesLogic::LabelMap },
    { "center", vtkTarnelVolumesLogic::CenterImage }, { "singleFile", vtkTarnelVolumesLogic::SingleFile },
    { "autoWindowLevel", vtkTarnelVolumesLogic::AutoWindowLevel },
    { "discardOrientation", vtkTarnelVolumesLogic::DiscardOrientation } };
  for (const auto& bit : bits)
  {
    if (properties.contains(bit.first))
    {
      options += properties.value(bit.first).toBool() * bit.second;
    }
  }
  bool show = true;
  if (properties.contains("show"))
  {
    show = properties.value("show").toBool();
  }
  vtkSmartPointer<vtkStringArray> fileList;
  if (properties.contains("fileNames"))
  {
    fileList = vtkSmartPointer<vtkStringArray>::New();
    for (const QString& file : properties.value("fileNames").toStringList())
    {
      fileList->InsertNextValue(file.toUtf8().constData());
    }
  }

  this->setLoadedNodes(QStringList());
  this->userMessages()->ClearMessages();
  if (!d->Logic)
  {
    this->userMessages()->AddError("The volumes logic is missing: volume files cannot be read.");
    return false;
  }
  if (!d->Logic->GetKSDLScene())
  {
    d->Logic->SetKSDLScene(this->ksdlScene());
  }
  vtkWeakPointer<vtkKSDLVolumeNode> node =
    d->Logic->AddArchetypeVolume(fileName.toUtf8().constData(), name.toUtf8().constData(), options, fileList);
  if (!node)
  {
    // The logic's reasons go to the caller with the failed load.
    this->userMessages()->AddMessages(d->Logic->GetLastReadMessages());
    return false;
  }
  // A volume read whole may come with warnings (a data file read from
  // outside its header's folder, a header that may be cut short): the
  // caller gets them too.
  this->userMessages()->AddMessages(d->Logic->GetLastReadMessages());
  const QString colorNodeID = properties.value("colorNodeID").toString();
  if (!colorNodeID.isEmpty() && node->GetVolumeDisplayNode())
  {
    vtkKSDLScene* scene = this->ksdlScene();
    if (scene && vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(colorNodeID.toUtf8().constData())))
    {
      node->GetVolumeDisplayNode()->SetAndObserveColorNodeID(colorNodeID.toUtf8().constData());
    }
    else
    {
      // Only a script gives a node ID: one that names no color node is told.
      this->userMessages()->AddWarning("The color node \"" + colorNodeID.toStdString() + "\" given for " +
                                       fileName.toStdString() + " is not a color node of the scene: the volume keeps " +
                                       "its default colors.");
    }
  }
  vtkKSDLApplicationLogic* appLogic = d->Logic->GetKSDLApplicationLogic();
  if (show && appLogic && appLogic->GetSelectionNode())
  {
    // The new volume goes into its layer of the slice views; the other
    // layers keep what the user put there (and a label map over a shown
    // volume leaves the views where they are).
    if (node->IsA("vtkKSDLLabelMapVolumeNode"))
    {
      appLogic->GetSelectionNode()->SetActiveLabelVolumeID(node->GetID());
      appLogic->PropagateLabelVolumeSelection(1);
    }
    else
    {
      appLogic->GetSelectionNode()->SetActiveVolumeID(node->GetID());
      appLogic->PropagateBackgroundVolumeSelection(1);
    }
  }
  this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelVolumesReader::examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeFileInfo,
  qTarnelIO::IOProperties& ioProperties) const
{
  // The data file of a detached header beside it (x.raw of x.mha or x.nhdr)
  // is read through its header, not offered as a volume of its own.
  QSet<QString> dataFiles;
  for (const QFileInfo& fileInfo : fileInfoList)
  {
    const QString suffix = fileInfo.suffix().toLower();
    if (fileInfo.isFile() && (suffix == "nhdr" || suffix == "mhd" || suffix == "mha" || suffix == "nrrd"))
    {
      const std::string dataFile = tarnel::DataFileNamedBy(fileInfo.absoluteFilePath().toUtf8().constData());
      if (!dataFile.empty())
      {
        dataFiles.insert(QFileInfo(QString::fromUtf8(dataFile.c_str())).absoluteFilePath());
      }
    }
  }
  if (!dataFiles.isEmpty())
  {
    QFileInfoList headersOnly;
    for (const QFileInfo& fileInfo : fileInfoList)
    {
      if (!dataFiles.contains(fileInfo.absoluteFilePath()))
      {
        headersOnly << fileInfo;
      }
    }
    fileInfoList = headersOnly;
  }
  for (const QFileInfo& fileInfo : fileInfoList)
  {
    itk::ArchetypeSeriesFileNames::Pointer generator = itk::ArchetypeSeriesFileNames::New();
    generator->SetArchetype(fileInfo.absoluteFilePath().toUtf8().constData());
    const std::vector<std::string> names = generator->GetFileNames(0);
    if (names.size() < 2)
    {
      continue;
    }
    archetypeFileInfo = fileInfo;
    const QString archetypePath = fileInfo.absoluteFilePath();
    QFileInfoList kept;
    for (const QFileInfo& other : fileInfoList)
    {
      const std::string path = other.absoluteFilePath().toUtf8().constData();
      const bool inSeries = std::find(names.begin(), names.end(), path) != names.end();
      if (other.absoluteFilePath() == archetypePath || !inSeries)
      {
        kept << other;
      }
    }
    fileInfoList = kept;
    ioProperties["singleFile"] = false;
    return true;
  }
  return false;
}

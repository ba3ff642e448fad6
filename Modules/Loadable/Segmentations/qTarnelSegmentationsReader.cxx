/*
 * Turns files into segmentation nodes by two routes: STL and OBJ surfaces are read here through a
 * temporary model node and wrapped in one segment, and every other extension goes to the
 * segmentations logic. canLoadFileConfidence() looks into the header of plain NRRD files to tell
 * segmentations from volumes. load() clears the messages and the loaded nodes first, so a failed
 * load leaves an empty node list and only its own messages. The logic has to be set before load(),
 * even for a surface file.
 */
#include "qTarnelSegmentationsReader.h"

#include "qTarnelSegmentationsIOOptionsWidget.h"

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLStorageNode.h>

#include <tarnelNrrdFileName.h>
#include <tarnelNrrdHeaderText.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace
{
// Names both the segment's representation and the display's preferred 2D representation, so that
// the two refer to the same data.
const char* const ClosedSurface = "Closed surface";
}

//-----------------------------------------------------------------------------
class qTarnelSegmentationsReaderPrivate
{
public:
  // A counted reference: the logic stays alive at least as long as the reader holds it.
  vtkSmartPointer<vtkTarnelSegmentationsModuleLogic> SegmentationsLogic;
};

//-----------------------------------------------------------------------------
qTarnelSegmentationsReader::qTarnelSegmentationsReader(vtkTarnelSegmentationsModuleLogic* segmentationsLogic,
  QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentationsReaderPrivate)
{
  this->setSegmentationsLogic(segmentationsLogic);
}

qTarnelSegmentationsReader::~qTarnelSegmentationsReader() = default;

void qTarnelSegmentationsReader::setSegmentationsLogic(vtkTarnelSegmentationsModuleLogic* segmentationsLogic)
{
  Q_D(qTarnelSegmentationsReader);
  d->SegmentationsLogic = segmentationsLogic;
}

vtkTarnelSegmentationsModuleLogic* qTarnelSegmentationsReader::segmentationsLogic() const
{
  Q_D(const qTarnelSegmentationsReader);
  return d->SegmentationsLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelSegmentationsReader::description() const
{
  return tr("Segmentation");
}

qTarnelIO::IOFileType qTarnelSegmentationsReader::fileType() const
{
  return QString("SegmentationFile");
}

qTarnelIOOptions* qTarnelSegmentationsReader::options() const
{
  qTarnelSegmentationsIOOptionsWidget* options = new qTarnelSegmentationsIOOptionsWidget;
  options->setKSDLScene(this->ksdlScene());
  return options;
}

QStringList qTarnelSegmentationsReader::extensions() const
{
  QStringList filters;
  // Each pattern starts with a space because it is appended directly to the translated label,
  // giving "Segmentation (*.seg.nrrd)".
  for (const char* pattern : { " (*.seg.nrrd)", " (*.seg.nhdr)", " (*.seg.vtm)", " (*.nrrd)", " (*.nhdr)", " (*.vtm)",
         " (*.nii.gz)", " (*.nii)", " (*.hdr)", " (*.stl)", " (*.obj)" })
  {
    filters << tr("Segmentation") + QLatin1String(pattern);
  }
  return filters;
}

//-----------------------------------------------------------------------------
double qTarnelSegmentationsReader::canLoadFileConfidence(const QString& fileName) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  // Only plain NRRD names (.nrrd, .nhdr without .seg) score below 0.56.
  if (confidence <= 0.0 || confidence >= 0.56)
  {
    return confidence;
  }
  if (!tarnel::IsNrrdFileName(fileName.toUtf8().constData(), false))
  {
    return confidence;
  }
  // The start of the header text every reader of the file shares during a
  // load (read from disk once), as text: carriage returns dropped.
  const std::shared_ptr<const tarnel::NrrdHeaderText> text = tarnel::ReadNrrdHeaderText(fileName.toUtf8().constData());
  // A header that cannot be read says nothing about the content, so the base score stands instead
  // of dropping to 0.4.
  if (!text)
  {
    return confidence;
  }
  // A UTF-8 character takes at most four bytes, so 3200 bytes are enough for 800 characters; a
  // shorter header is taken whole. Carriage returns go before the cut so that Windows line endings
  // do not use up part of the 800.
  const QString start =
    QString::fromUtf8(text->Bytes.data(), static_cast<int>(std::min<size_t>(text->Bytes.size(), 3200)))
      .remove(QLatin1Char('\r'))
      .left(800);
  // With a base score of 0.5, a header that holds "Segment0_ID:=" near its start raises the file
  // to 0.6, and one with neither text lowers it to 0.4.
  if (start.contains("Segment0_ID:=") || start.contains("Segmentation_"))
  {
    return 0.6;
  }
  return 0.4;
}

//-----------------------------------------------------------------------------
bool qTarnelSegmentationsReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelSegmentationsReader);
  const QString fileName = properties.value("fileName").toString();
  this->setLoadedNodes(QStringList());
  this->userMessages()->ClearMessages();
  if (!d->SegmentationsLogic)
  {
    this->userMessages()->AddError("The segmentations logic is missing: segmentation files cannot be read.");
    return false;
  }
  vtkKSDLScene* scene = this->ksdlScene();
  // Only a logic without a scene is given the reader's; one that already has a scene keeps it.
  if (scene && !d->SegmentationsLogic->GetKSDLScene())
  {
    d->SegmentationsLogic->SetKSDLScene(scene);
  }
  QString name = properties.value("name").toString();
  // Lower case, so "HEART.STL" takes the surface route too.
  const std::string extension = vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName.toStdString());

  if (extension != ".stl" && extension != ".obj")
  {
    // The key is tested first because a missing value would convert to false, while the default is
    // true.
    const bool autoOpacities = properties.contains("autoOpacities") ? properties.value("autoOpacities").toBool() : true;
    vtkKSDLColorTableNode* colorTableNode = nullptr;
    if (properties.contains("colorNodeID") && scene)
    {
      const QString colorNodeID = properties.value("colorNodeID").toString();
      colorTableNode = vtkKSDLColorTableNode::SafeDownCast(scene->GetNodeByID(colorNodeID.toUtf8().constData()));
      // An empty ID counts as no choice and gives no warning. In both cases loading goes on with a
      // null color table.
      if (!colorTableNode && !colorNodeID.isEmpty())
      {
        // Only a script gives a node ID: one that names no color table is told.
        this->userMessages()->AddWarning("The color node \"" + colorNodeID.toStdString() + "\" given for " +
                                         fileName.toStdString() +
                                         " is not a color table of the scene: the segments keep the colors of the "
                                         "file.");
      }
    }
    vtkKSDLSegmentationNode* node = d->SegmentationsLogic->LoadSegmentationFromFile(fileName.toUtf8().constData(),
      autoOpacities, name.toUtf8().constData(), colorTableNode, this->userMessages());
    if (!node)
    {
      return false;
    }
    this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
    return true;
  }

  // A surface file becomes a segmentation of one closed-surface segment.
  if (!scene)
  {
    this->userMessages()->AddError("No scene to load the segmentation into.");
    return false;
  }
  vtkNew<vtkKSDLModelStorageNode> storageNode;
  storageNode->SetFileName(fileName.toUtf8().constData());
  vtkNew<vtkKSDLModelNode> modelNode;
  // The model node only carries the surface from the storage node to the segment; neither of the
  // two is added to the scene.
  const bool read = storageNode->ReadData(modelNode);
  // Passed on before the result is checked, so that the storage node's messages reach the user
  // when reading fails as well.
  this->userMessages()->AddMessages(storageNode->GetUserMessages());
  if (!read || !modelNode->GetPolyData() || modelNode->GetPolyData()->GetNumberOfPoints() == 0)
  {
    // A failed read relies on the messages passed on above; a file that was read but is empty
    // needs an error of its own.
    if (read)
    {
      this->userMessages()->AddError(
        "The surface file " + fileName.toStdString() + " holds no points: it makes no segment.");
    }
    return false;
  }
  vtkPolyData* surface = modelNode->GetPolyData();
  // Strips the point data arrays from the surface. Index 0 is removed each time because the
  // remaining arrays move down; cell data is not touched.
  while (surface->GetPointData()->GetNumberOfArrays() > 0)
  {
    surface->GetPointData()->RemoveArray(0);
  }
  if (name.isEmpty())
  {
    // Only the last suffix is dropped: "liver.v2.stl" gives "liver.v2".
    name = QFileInfo(fileName).completeBaseName();
  }
  vtkNew<vtkSegment> segment;
  segment->SetName(name.toUtf8().constData());
  segment->AddRepresentation(ClosedSurface, surface);

  // The node gets a name unique in the scene, while the segment keeps the plain one, so the two
  // can differ when the same file is loaded twice.
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(
    scene->AddNewNodeByClass("vtkKSDLSegmentationNode", scene->GetUniqueNameByString(name.toUtf8().constData())));
  if (!segmentationNode)
  {
    this->userMessages()->AddError("The scene cannot make segmentation nodes.");
    return false;
  }
  // The source representation and the display are set up while the segmentation is still empty;
  // the segment follows last, already holding its closed surface.
  segmentationNode->SetSourceRepresentationToClosedSurface();
  segmentationNode->CreateDefaultDisplayNodes();
  if (vtkKSDLSegmentationDisplayNode* display =
        vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode()))
  {
    display->SetPreferredDisplayRepresentationName2D(ClosedSurface);
  }
  segmentationNode->GetSegmentation()->AddSegment(segment, "", "");
  this->setLoadedNodes(QStringList() << QString::fromUtf8(segmentationNode->GetID()));
  return true;
}

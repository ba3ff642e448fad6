#include "qTarnelTransformsReader.h"

#include <vtkTarnelTransformLogic.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>

#include <tarnelNrrdFileName.h>

#include <vtkNew.h>
#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkSmartPointer.h>
#include <vtkToolkitBridgeImageFileChecker.h>

#include <itkImageIOBase.h>
#include <itkMetaDataObject.h>
#include <itkNiftiImageIO.h>
#include <itkNrrdImageIO.h>

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
/// Intent code of a NIfTI displacement vector field.
const char* const DisplacementFieldIntentCode = "1006";
} // namespace

//-----------------------------------------------------------------------------
class qTarnelTransformsReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelTransformLogic> TransformLogic;
};

//-----------------------------------------------------------------------------
qTarnelTransformsReader::qTarnelTransformsReader(vtkTarnelTransformLogic* transformLogic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTransformsReaderPrivate)
{
  this->setTransformLogic(transformLogic);
}

//-----------------------------------------------------------------------------
qTarnelTransformsReader::~qTarnelTransformsReader() = default;

//-----------------------------------------------------------------------------
void qTarnelTransformsReader::setTransformLogic(vtkTarnelTransformLogic* transformLogic)
{
  Q_D(qTarnelTransformsReader);
  d->TransformLogic = transformLogic;
}

//-----------------------------------------------------------------------------
vtkTarnelTransformLogic* qTarnelTransformsReader::transformLogic() const
{
  Q_D(const qTarnelTransformsReader);
  return d->TransformLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelTransformsReader::description() const
{
  return "Transform";
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelTransformsReader::fileType() const
{
  return QString("TransformFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTransformsReader::extensions() const
{
  // The text the data dialogs show, in its own order; it names the transform
  // file types of the format table (ITKFormats.cmake), which the module's test
  // holds it to.
  return QStringList() << "Transform (*.h5 *.tfm *.mat *.nrrd *.nhdr *.mha *.mhd *.nii *.nii.gz *.txt *.hdf5 *.he5)";
}

//-----------------------------------------------------------------------------
double qTarnelTransformsReader::canLoadFileConfidence(const QString& file) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(file);
  if (confidence <= 0.0)
  {
    return confidence;
  }
  const std::string path = file.toUtf8().constData();
  std::string why;
  itk::ImageIOBase::Pointer headerReader;
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(path))
  {
    // Opening a FIFO or a device would block: the read refuses it.
    return confidence;
  }
  if (vtkToolkitBridgeImageFileChecker::HasNiftiFileName(path))
  {
    // The NIfTI IO's orientation code never returns on some damaged
    // headers: those are the volume reader's to refuse.
    if (!vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(path, why))
    {
      return 0.4;
    }
    // The NIfTI IO reads NIfTI-1 headers only (and says so on the console
    // for others): NIfTI-2 files are the volume reader's, which reads them.
    if (vtkToolkitBridgeImageFileChecker::NiftiVersion(path) == 2)
    {
      return 0.4;
    }
    headerReader = itk::NiftiImageIO::New();
  }
  else if (tarnel::IsNrrdFileName(path))
  {
    // The toolkit's NRRD reader opens a detached data file while it reads
    // the header, and a FIFO there would block: the header is checked first
    // (its data file a regular file of the size it needs).
    vtkNew<vtkNrrdBridgeNRRDReader> header;
    header->SetFileName(path.c_str());
    if (!header->ReadHeader())
    {
      return 0.4; // the volume reader refuses it, with its reason
    }
    // Only a header naming the displacement-field intent may hold one: any
    // other is a volume's, and the toolkit's reader (which would open the
    // header again, and its data file) is not asked.
    const char* intentCode = header->GetHeaderValue("intent_code");
    if (!intentCode || std::string(intentCode) != DisplacementFieldIntentCode)
    {
      return 0.4;
    }
    headerReader = itk::NrrdImageIO::New();
  }
  else
  {
    return confidence;
  }
  // Image files are volumes unless the header marks a displacement field;
  // only the header is read.
  try
  {
    headerReader->SetFileName(file.toUtf8().constData());
    headerReader->ReadImageInformation();
    const itk::MetaDataDictionary& header = headerReader->GetMetaDataDictionary();
    unsigned int dimensions = headerReader->GetNumberOfDimensions();
    unsigned int components = headerReader->GetNumberOfComponents();
    std::string fifth;
    std::string fourth;
    if (dimensions == 5 && components == 1 && itk::ExposeMetaData<std::string>(header, "dim[4]", fourth) &&
        itk::ExposeMetaData<std::string>(header, "dim[5]", fifth) && fourth == "1")
    {
      // The NIfTI reader makes a vector of the fifth dimension for some
      // intent codes only: a displacement field (a time dimension of 1 and
      // the vector along the fifth) then comes as a five-dimensional scalar
      // image. Its pixels are the vectors all the same.
      dimensions = 3;
      components = static_cast<unsigned int>(std::max(0, std::atoi(fifth.c_str())));
    }
    std::string intentCode;
    const bool displacementField = dimensions == 3 && components >= 2 &&
                                   itk::ExposeMetaData<std::string>(header, "intent_code", intentCode) &&
                                   intentCode == DisplacementFieldIntentCode;
    return displacementField ? 0.6 : 0.4;
  }
  catch (...)
  {
    // An unreadable header: a volume reader may still know the file.
    return 0.4;
  }
}

//-----------------------------------------------------------------------------
bool qTarnelTransformsReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelTransformsReader);
  const QString fileName = properties.value("fileName").toString();
  if (!d->TransformLogic)
  {
    return false;
  }
  this->userMessages()->ClearMessages();
  vtkKSDLTransformNode* node =
    d->TransformLogic->AddTransform(fileName.toUtf8().constData(), this->ksdlScene(), this->userMessages());
  if (!node)
  {
    this->setLoadedNodes(QStringList());
    return false;
  }
  this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
  return true;
}

/*
 * Moves volume images between files and volume nodes. Reading picks one of two readers, brings
 * both to the same results (image, spacing, IJK-to-RAS matrix, header keys, error text), checks
 * these in one place and hands the image to the volume as the last step, so an early return leaves
 * the volume untouched. ReadData and ReadDataInternal share LastReadResult, which separates a file
 * with too many components from other failures. Writing checks the file name first, then passes
 * image and matrix to a single writer. Problems in both directions reach the user through
 * UserMessages.
 */
#include "vtkKSDLVolumeArchetypeStorageNode.h"

#include "vtkKSDLDiffusionTensorVolumeNode.h"
#include "vtkKSDLDiffusionWeightedVolumeNode.h"
#include "vtkKSDLLabelMapVolumeNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLVectorVolumeNode.h"

#include <vtkNrrdBridgeNRRDReader.h>
#include <tarnelNrrdFileName.h>
#include <vtkToolkitBridgeArchetypeImageSeriesScalarReader.h>
#include <vtkToolkitBridgeArchetypeImageSeriesVectorReader.h>
#include <vtkToolkitBridgeImageFileChecker.h>
#include <vtkToolkitBridgeImageWriter.h>

#include <vtkCallbackCommand.h>
#include <vtkDoubleArray.h>
#include <vtkExecutive.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include "itkFactoryRegistrarFormatLists.h"

#include <cmath>
#include <cstring>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLVolumeArchetypeStorageNode);

//----------------------------------------------------------------------------
vtkKSDLVolumeArchetypeStorageNode::vtkKSDLVolumeArchetypeStorageNode()
{
  // The same extension that GetDefaultWriteFileExtension() returns; the two must change together.
  this->DefaultWriteFileExtension = "nrrd";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeArchetypeStorageNode::~vtkKSDLVolumeArchetypeStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLVolumeArchetypeStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CenterImage: " << this->CenterImage << "\n";
  os << indent << "LabelMap: " << this->LabelMap << "\n";
  os << indent << "UseOrientationFromFile: " << this->UseOrientationFromFile << "\n";
  os << indent << "LastReadResult: " << this->LastReadResult << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeArchetypeStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The attribute names must match those compared in ReadXMLAttributes. LastReadResult and
  // HeaderKeys are neither written here nor copied in CopyContent, since they describe a single
  // read and not a setting.
  WriteXMLAttribute(of, "centerImage", std::to_string(this->CenterImage));
  WriteXMLAttribute(of, "labelMap", std::to_string(this->LabelMap));
  WriteXMLAttribute(of, "useOrientationFromFile", std::to_string(this->UseOrientationFromFile));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeArchetypeStorageNode::ReadXMLAttributes(const char** atts)
{
  // The returned value goes back to EndModify at the end, so an early return added in between
  // would leave the bracket open.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name/value pairs. A null list, a null name or a name without a value ends
  // the loop.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "centerImage"))
    {
      // atoi turns text that doesn't start with a number into 0, so "1" switches the option on
      // while "true" switches it off.
      this->SetCenterImage(atoi(a[1]));
    }
    else if (!strcmp(a[0], "labelMap"))
    {
      this->SetLabelMap(atoi(a[1]));
    }
    else if (!strcmp(a[0], "useOrientationFromFile"))
    {
      this->SetUseOrientationFromFile(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeArchetypeStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLVolumeArchetypeStorageNode* node = vtkKSDLVolumeArchetypeStorageNode::SafeDownCast(anode);
  // A node of another class gives a null cast, and then just the superclass part is copied.
  if (node)
  {
    int wasModifying = this->StartModify();
    this->SetCenterImage(node->CenterImage);
    this->SetLabelMap(node->LabelMap);
    this->SetUseOrientationFromFile(node->UseOrientationFromFile);
    this->EndModify(wasModifying);
  }
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLVolumeArchetypeStorageNode::GetFilesToRead()
{
  std::vector<std::string> files = this->Superclass::GetFilesToRead();
  // The loop walks a copy because the call appends to files, and growing a vector while iterating
  // over it invalidates the iterators. Appended files aren't searched in turn: for a header a.nhdr
  // naming a.raw the result is both names, and a.raw is not opened as a header.
  const std::vector<std::string> named = files;
  for (const std::string& file : named)
  {
    AppendFilesNamedInImageHeader(file, files);
  }
  return files;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeArchetypeStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // Diffusion volumes keep their gradients and frames in NRRD files only.
  return refNode && (refNode->IsA("vtkKSDLScalarVolumeNode") || refNode->IsA("vtkKSDLVectorVolumeNode")) &&
         !refNode->IsA("vtkKSDLDiffusionWeightedVolumeNode") && !refNode->IsA("vtkKSDLDiffusionTensorVolumeNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeArchetypeStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(refNode);
  // A null node or one of the wrong kind is refused without a message here; a volume of the right
  // kind that lacks an image gets one.
  if (!volume || !this->CanReadInReferenceNode(refNode))
  {
    return false;
  }
  if (!volume->GetImageData())
  {
    this->UserMessages->AddError("The volume has no image data to write.");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
// The file types of the image formats the toolkit bridge reads and writes,
// from the one format table (ITKFormats.cmake).
#define TARNEL_FILE_TYPE(type) type,

//----------------------------------------------------------------------------
void vtkKSDLVolumeArchetypeStorageNode::InitializeSupportedReadFileTypes()
{
  // A file of another name is read by whichever format takes it (DICOM files
  // often have none).
  const char* const types[] = { TARNEL_VOLUME_READ_FILE_TYPES(TARNEL_FILE_TYPE) "Any file (*)" };
  for (const char* type : types)
  {
    this->SupportedReadFileTypes->InsertNextValue(type);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeArchetypeStorageNode::InitializeSupportedWriteFileTypes()
{
  // The list macro applies TARNEL_FILE_TYPE to its entries, which puts a comma after each; a
  // trailing comma is legal in an initializer. Unlike the read list this one has no catch-all
  // entry, because the name of a written file has to select a format.
  const char* const types[] = { TARNEL_VOLUME_WRITE_FILE_TYPES(TARNEL_FILE_TYPE) };
  for (const char* type : types)
  {
    this->SupportedWriteFileTypes->InsertNextValue(type);
  }
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeArchetypeStorageNode::ReadData(vtkKSDLNode* refNode, bool temporaryFile)
{
  // Failure is assumed first, so a path that returns 0 without saying why still reports
  // ReadFailed. Only success overwrites the value afterwards: when a scalar volume meets a
  // three-component file, ReadDataInternal sets ReadRefusedComponents and that survives the
  // return.
  this->LastReadResult = ReadFailed;
  const int read = this->Superclass::ReadData(refNode, temporaryFile);
  if (read)
  {
    this->LastReadResult = ReadSucceeded;
  }
  return read;
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeArchetypeStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  // Expects a volume node that CanReadInReferenceNode accepts; neither pointer is tested before
  // use.
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  bool vector = refNode->IsA("vtkKSDLVectorVolumeNode");

  // NRRD files go through the NRRD bridge (its own checked parser, and no
  // second header pass); everything else through the toolkit's image IO.
  bool nrrd = tarnel::IsNrrdFileName(fullName) && this->GetNumberOfFileNames() <= 1;
  // Declared outside the branches to keep the chosen reader alive. The local reader pointers let
  // go of their references at the end of their branch, while the matrix pointer and the output
  // taken from the reader are used further down.
  vtkSmartPointer<vtkImageAlgorithm> reader;
  vtkMatrix4x4* readerIJKToRAS = nullptr;
  double readerSpacing[3] = { 1, 1, 1 };
  std::string error;
  if (nrrd)
  {
    vtkNew<vtkNrrdBridgeNRRDReader> nrrdReader;
    nrrdReader->SetFileName(fullName.c_str());
    // The sense is inverted: CenterImage 1 turns the file's own origin off.
    nrrdReader->SetUseNativeOrigin(!this->CenterImage);
    // The header is parsed first, so that diffusion data can be refused before the voxels are
    // read. If the header fails, Update is skipped and the error string leads to the common check
    // after the branches.
    if (nrrdReader->ReadHeader())
    {
      // LastReadResult stays ReadFailed here, so a caller doesn't mistake this for a file that can
      // be retried as a plain vector volume.
      if (nrrdReader->GetIsDiffusionWeighted() || nrrdReader->GetPointDataType() == vtkNrrdBridgeNRRDReader::Tensors)
      {
        this->UserMessages->AddError(
          "The file " + fullName + " holds diffusion data: load it as a diffusion volume (NRRD storage).");
        return 0;
      }
      nrrdReader->Update();
    }
    error = nrrdReader->GetErrorString();
    // Dereferencing tests for non-empty text. The message says that the file was read, so it must
    // not appear beside an error.
    if (error.empty() && *nrrdReader->GetWarningString())
    {
      this->UserMessages->AddWarning(
        "The volume file " + fullName + " was read, but " + nrrdReader->GetWarningString() + ".");
    }
    readerIJKToRAS = nrrdReader->GetIjkToRasMatrix();
    nrrdReader->GetSpacing(readerSpacing);
    this->HeaderKeys = nrrdReader->GetHeaderKeysMap();
    reader = nrrdReader;
  }
  else
  {
    std::string why;
    // Refused before the image IO's orientation code, which never returns
    // on NIfTI headers with non-finite or huge geometry.
    if (vtkToolkitBridgeImageFileChecker::HasNiftiFileName(fullName) &&
        !vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(fullName, why))
    {
      this->UserMessages->AddError("Cannot read volume file " + fullName + ": " + why + ".");
      return 0;
    }
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> toolkitReader;
    // Both readers share a base class, so the setup below is written once; the choice decides
    // whether several components per voxel are acceptable.
    if (vector)
    {
      toolkitReader = vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesVectorReader>::New();
    }
    else
    {
      toolkitReader = vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesScalarReader>::New();
    }
    toolkitReader->SetArchetype(fullName.c_str());
    // These names form the explicit slice list. Without any, the loop adds nothing and the
    // archetype set above decides what is read.
    for (int i = 0; i < this->GetNumberOfFileNames(); ++i)
    {
      toolkitReader->AddFileName(this->GetFullNameFromNthFileName(i).c_str());
    }
    toolkitReader->SetSingleFile(this->SingleFile != 0);
    toolkitReader->SetUseNativeOrigin(!this->CenterImage);
    // Keeps the file's voxel type instead of converting it; the label map check below depends on
    // seeing the real type.
    toolkitReader->SetOutputScalarTypeToNative();
    // The reader's errors reach the user through its error string, below; the
    // console gets none (a refused read may be retried as another kind).
    vtkNew<vtkCallbackCommand> quiet;
    // VTK prints an error to the console when the object has no ErrorEvent observer. A command
    // without a callback counts as one and does nothing. The executive raises pipeline errors as
    // an object of its own, so it needs the observer too.
    toolkitReader->AddObserver(vtkCommand::ErrorEvent, quiet);
    toolkitReader->GetExecutive()->AddObserver(vtkCommand::ErrorEvent, quiet);
    toolkitReader->Update();
    error = toolkitReader->GetErrorString();
    // Only the reason is recorded here; the return happens in the common check below. Without it a
    // caller would see ReadFailed and have no cause to retry with a vector volume.
    if (toolkitReader->GetErrorKind() == vtkToolkitBridgeArchetypeImageSeriesReader::ComponentsRefused)
    {
      this->LastReadResult = ReadRefusedComponents;
    }
    if (error.empty() && *toolkitReader->GetWarningString())
    {
      this->UserMessages->AddWarning(
        "The volume file " + fullName + " was read, but " + toolkitReader->GetWarningString() + ".");
    }
    readerIJKToRAS = toolkitReader->GetIjkToRasMatrix();
    toolkitReader->GetSpacing(readerSpacing);
    this->HeaderKeys = toolkitReader->GetHeaderKeysMap();
    reader = toolkitReader;
  }
  vtkImageData* output = reader->GetOutput();
  // A reader may end without error text and still deliver nothing usable, so the image, its
  // scalars and its point count are tested as well. The null test must come before the output is
  // used. With no error text the message just ends in a full stop.
  if (!error.empty() || !output || !output->GetPointData()->GetScalars() || output->GetNumberOfPoints() == 0)
  {
    this->UserMessages->AddError("Cannot read volume file " + fullName + (error.empty() ? "." : ": " + error));
    return 0;
  }
  // Applies to both readers. An RGB file has 3 components and is refused for a scalar volume,
  // whereas a vector volume also accepts a single component.
  if (!vector && output->GetNumberOfScalarComponents() != 1)
  {
    this->LastReadResult = ReadRefusedComponents;
    this->UserMessages->AddError("The file " + fullName + " holds " +
                                 std::to_string(output->GetNumberOfScalarComponents()) +
                                 " components per voxel; load it as a vector volume.");
    return 0;
  }
  if (this->LabelMap || refNode->IsA("vtkKSDLLabelMapVolumeNode"))
  {
    int type = output->GetScalarType();
    // This is a warning only: the read goes on and the voxels are not converted.
    if (type == VTK_FLOAT || type == VTK_DOUBLE)
    {
      this->UserMessages->AddWarning("The label map " + fullName + " holds floating-point voxels.");
    }
  }

  // Works on a copy, so that dropping the orientation below doesn't alter the reader's own matrix.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  ijkToRAS->DeepCopy(readerIJKToRAS);
  if (!this->UseOrientationFromFile)
  {
    const double* spacing = readerSpacing;
    // Overwrites the upper-left 3x3 part with the spacing on its diagonal and leaves the fourth
    // column, the origin, alone. Spacing (0.5, 0.5, 2) gives the rows (0.5, 0, 0), (0, 0.5, 0) and
    // (0, 0, 2), so rotations and axis flips from the file are gone.
    for (int row = 0; row < 3; ++row)
    {
      for (int axis = 0; axis < 3; ++axis)
      {
        ijkToRAS->SetElement(row, axis, row == axis ? spacing[axis] : 0.0);
      }
    }
  }
  // The first change made to the volume; it must stay behind the checks above for a refused file
  // to leave the old image in place.
  volume->SetImageDataFromFile(output, ijkToRAS, this->CenterImage != 0);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeArchetypeStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  // Expects what CanWriteFromReferenceNode checks: a volume node that has image data.
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  // Decided before any data is handed over, so an unsupported name costs no work. The message
  // shows the name without its folder.
  if (!writer->CanWriteFile(fullName.c_str()))
  {
    this->UserMessages->AddError(
      "No volume format writes files named " + vtksys::SystemTools::GetFilenameName(fullName) + ".");
    return 0;
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  writer->SetInputData(volume->GetImageData());
  writer->SetFileName(fullName.c_str());
  writer->SetIJKToRASMatrix(ijkToRAS);
  writer->SetUseCompression(this->UseCompression != 0);
  writer->Write();
  // Write() gives no result here, so success has to be asked for afterwards.
  if (!writer->GetWriteSucceeded())
  {
    // The system's reason when there is one (a full disk), rather than what
    // the writer found in its hidden partial file.
    this->UserMessages->AddError(
      "Cannot write volume file " + fullName + WriteFailureEnding(fullName, writer->GetErrorString()));
    return 0;
  }
  // A geometry warning doesn't make the write fail: the method still returns 1.
  if (*writer->GetWarningString())
  {
    // The file is written, but loads elsewhere in space (mirrored, for a
    // volume in RAS axes saved as a VTK file; straightened, for a sheared
    // volume saved as NIfTI): the user is told so.
    this->UserMessages->AddWarning("The volume was saved to " + fullName + ", but " + writer->GetWarningString() +
                                   ": the file will load with other geometry. NRRD (.nrrd) and MetaImage (.mha) "
                                   "files keep any geometry.");
  }
  return 1;
}

/*
 * Loads and saves volume nodes as NRRD files through a bridge reader and writer. A read goes from
 * the header to a check that the kind of file suits the kind of node, then to the voxels, and the
 * volume is changed last, so a mismatch found in the header costs no voxel read. A write collects
 * geometry, compression and diffusion data in the writer, gives PrepareWriter the chance to
 * refuse, and only then writes. Both return 1 on success, or 0 with the reason in UserMessages.
 */
#include "vtkKSDLNRRDStorageNode.h"

#include "vtkKSDLDiffusionTensorVolumeNode.h"
#include "vtkKSDLDiffusionWeightedVolumeNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLVectorVolumeNode.h"

#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>
#include <tarnelNrrdFileName.h>

#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLNRRDStorageNode);

//----------------------------------------------------------------------------
vtkKSDLNRRDStorageNode::vtkKSDLNRRDStorageNode()
{
  // By NRRD convention .nhdr is a detached header with the voxels in files of their own, which is
  // why GetFilesToRead has to look inside the header.
  this->DefaultWriteFileExtension = "nhdr";
}

//----------------------------------------------------------------------------
vtkKSDLNRRDStorageNode::~vtkKSDLNRRDStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLNRRDStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "centerImage", std::to_string(this->CenterImage));
}

//----------------------------------------------------------------------------
void vtkKSDLNRRDStorageNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with a null. For { "centerImage", "1", null }
  // the first pass sets 1 and the second stops at the null; a name without a value also ends the
  // loop.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "centerImage"))
    {
      this->SetCenterImage(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLNRRDStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  // The cast gives null for a node of another class, which then contributes only what the
  // superclass copies.
  vtkKSDLNRRDStorageNode* node = vtkKSDLNRRDStorageNode::SafeDownCast(anode);
  if (node)
  {
    this->SetCenterImage(node->CenterImage);
  }
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLNRRDStorageNode::GetFilesToRead()
{
  std::vector<std::string> files = this->Superclass::GetFilesToRead();
  // The first entry is taken as the header, and front() must not be called on an empty list. The
  // files that the header names are added to the same list.
  if (!files.empty())
  {
    AppendFilesNamedInImageHeader(files.front(), files);
  }
  return files;
}

//----------------------------------------------------------------------------
bool vtkKSDLNRRDStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // Any volume passes here because the file's kind is not known yet; ReadDataInternal makes the
  // finer match from the header.
  return refNode && refNode->IsA("vtkKSDLVolumeNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLNRRDStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  // A node that is no volume is refused without a message, a volume without an image with one.
  // WriteDataInternal uses both the volume and its image directly, so this has to hold before it
  // runs.
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(refNode);
  if (!volume)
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
std::vector<std::pair<std::string, std::string>> vtkKSDLNRRDStorageNode::GetCompressionPresets()
{
  // The first string of each pair is a level from 1 to 9, the range WriteDataInternal accepts when
  // it parses CompressionParameter.
  return { { "1", "Faster" }, { "6", "Normal" }, { "9", "Smaller" } };
}

//----------------------------------------------------------------------------
void vtkKSDLNRRDStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("NRRD (.nrrd)");
  this->SupportedReadFileTypes->InsertNextValue("NRRD (.nhdr)");
}

//----------------------------------------------------------------------------
void vtkKSDLNRRDStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("NRRD (.nrrd)");
  this->SupportedWriteFileTypes->InsertNextValue("NRRD (.nhdr)");
}

//----------------------------------------------------------------------------
std::string vtkKSDLNRRDStorageNode::GetNodeClassForFile(const char* fileName)
{
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(fileName);
  if (!fileName || !reader->CanReadFile(fileName) || !reader->ReadHeader())
  {
    return std::string();
  }
  // The order of the tests matters: diffusion-weighted and tensor files have to be recognised
  // before the component count is looked at, or one with several components would be called a
  // vector volume. Keep this in step with the checks in ReadDataInternal, which refuse a node of
  // the wrong class.
  if (reader->GetIsDiffusionWeighted())
  {
    return "vtkKSDLDiffusionWeightedVolumeNode";
  }
  if (reader->GetPointDataType() == vtkNrrdBridgeNRRDReader::Tensors)
  {
    return "vtkKSDLDiffusionTensorVolumeNode";
  }
  if (reader->GetNumberOfComponents() > 1)
  {
    return "vtkKSDLVectorVolumeNode";
  }
  return "vtkKSDLScalarVolumeNode";
}

//----------------------------------------------------------------------------
int vtkKSDLNRRDStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  if (!reader->CanReadFile(fullName.c_str()))
  {
    this->UserMessages->AddError("The file " + fullName + " is not a NRRD file.");
    return 0;
  }
  reader->SetFileName(fullName.c_str());
  // Centering and the file's own origin exclude each other: CenterImage 1 passes false here, and
  // the same flag goes to SetImageDataFromFile below.
  reader->SetUseNativeOrigin(!this->CenterImage);
  if (!reader->ReadHeader())
  {
    this->UserMessages->AddError("Cannot read NRRD file " + fullName + ": " + reader->GetErrorString());
    return 0;
  }
  // Copied once the header is read, but reported only at the end, so a failed read shows its error
  // alone.
  const std::string warning = reader->GetWarningString();
  vtkKSDLDiffusionWeightedVolumeNode* dwi = vtkKSDLDiffusionWeightedVolumeNode::SafeDownCast(refNode);
  vtkKSDLDiffusionTensorVolumeNode* dti = vtkKSDLDiffusionTensorVolumeNode::SafeDownCast(refNode);
  bool fileIsDWI = reader->GetIsDiffusionWeighted();
  bool fileIsTensor = reader->GetPointDataType() == vtkNrrdBridgeNRRDReader::Tensors;
  int components = reader->GetNumberOfComponents();
  // The match is tested both ways: a diffusion node needs its own kind of file, and such a file
  // needs its own kind of node.
  if (dwi && !fileIsDWI)
  {
    this->UserMessages->AddError("The file " + fullName + " is not a diffusion-weighted NRRD file.");
    return 0;
  }
  if (dti && !fileIsTensor)
  {
    this->UserMessages->AddError("The file " + fullName + " holds no tensors.");
    return 0;
  }
  if (!dwi && fileIsDWI)
  {
    this->UserMessages->AddError(
      "The file " + fullName + " is diffusion-weighted: load it as a diffusion-weighted volume.");
    return 0;
  }
  if (!dti && fileIsTensor)
  {
    this->UserMessages->AddError("The file " + fullName + " holds tensors: load it as a diffusion-tensor volume.");
    return 0;
  }
  // A plain volume takes exactly one component, so a file with 3 is refused here, while a vector
  // volume takes any count.
  if (!dwi && !dti && !refNode->IsA("vtkKSDLVectorVolumeNode") && components != 1)
  {
    this->UserMessages->AddError("The file " + fullName + " holds " + std::to_string(components) +
                                 " components per voxel; load it as a vector volume.");
    return 0;
  }
  reader->Update();
  vtkImageData* output = reader->GetOutput();
  std::string error = reader->GetErrorString();
  // The header promised tensors; this confirms that the voxel read delivered them. A read error
  // skips the test so that its own text is reported below.
  if (dti && error.empty() && !output->GetPointData()->GetTensors())
  {
    this->UserMessages->AddError("The file " + fullName + " holds no tensors.");
    return 0;
  }
  int wasModifying = volume->StartModify();
  // With a read error the first operand is true, so SetImageDataFromFile is not called and the
  // volume keeps its image. Each way out from here must call EndModify.
  if (!error.empty() || !volume->SetImageDataFromFile(output, reader->GetIjkToRasMatrix(), this->CenterImage != 0))
  {
    volume->EndModify(wasModifying);
    this->UserMessages->AddError("Cannot read NRRD file " + fullName + (error.empty() ? "." : ": " + error));
    return 0;
  }
  // Set before EndModify, so that image, gradients and b-values change within one modification
  // block.
  if (dwi)
  {
    dwi->SetDiffusionGradients(reader->GetDiffusionGradients());
    dwi->SetBValues(reader->GetBValues());
    dwi->SetMeasurementFrameMatrix(reader->GetMeasurementFrameMatrix());
  }
  if (dti)
  {
    dti->SetMeasurementFrameMatrix(reader->GetMeasurementFrameMatrix());
  }
  volume->EndModify(wasModifying);
  if (!warning.empty())
  {
    this->UserMessages->AddWarning("The NRRD file " + fullName + " was read, but " + warning + ".");
  }
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLNRRDStorageNode::PrepareWriter(vtkNrrdBridgeNRRDWriter* /*writer*/, vtkKSDLVolumeNode* /*volume*/)
{
  // Accepts every volume and leaves the writer as it is. WriteDataInternal calls it when the
  // writer is fully set up, and false stops the write before Write is called.
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLNRRDStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  if (!tarnel::IsNrrdFileName(fullName))
  {
    this->UserMessages->AddError("NRRD files are named .nrrd or .nhdr, not " + fullName + ".");
    return 0;
  }
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  writer->SetInputData(volume->GetImageData());
  writer->SetFileName(fullName.c_str());
  writer->SetIJKToRASMatrix(ijkToRAS);
  writer->SetUseCompression(this->UseCompression != 0);
  if (!this->CompressionParameter.empty())
  {
    int level = atoi(this->CompressionParameter.c_str());
    // Other values are ignored without a message and the writer keeps its own level: "6" is used,
    // while "12" is out of range and "abc", which atoi turns into 0, is too.
    if (level >= 1 && level <= 9)
    {
      writer->SetCompressionLevel(level);
    }
  }
  vtkKSDLDiffusionWeightedVolumeNode* dwi = vtkKSDLDiffusionWeightedVolumeNode::SafeDownCast(refNode);
  vtkKSDLDiffusionTensorVolumeNode* dti = vtkKSDLDiffusionTensorVolumeNode::SafeDownCast(refNode);
  vtkNew<vtkMatrix4x4> frame;
  if (dwi)
  {
    int components = volume->GetImageData()->GetNumberOfScalarComponents();
    // Each component is one measurement and needs its own gradient and b-value: 7 components with
    // 6 gradients are refused before anything is written.
    if (dwi->GetNumberOfGradients() != components || dwi->GetBValues()->GetNumberOfTuples() != components)
    {
      this->UserMessages->AddError("The diffusion-weighted volume has " + std::to_string(components) +
                                   " components but " + std::to_string(dwi->GetNumberOfGradients()) +
                                   " gradients and " + std::to_string(dwi->GetBValues()->GetNumberOfTuples()) +
                                   " b-values.");
      return 0;
    }
    writer->SetDiffusionGradients(dwi->GetDiffusionGradients());
    writer->SetBValues(dwi->GetBValues());
    dwi->GetMeasurementFrameMatrix(frame);
    writer->SetMeasurementFrameMatrix(frame);
  }
  else if (dti)
  {
    dti->GetMeasurementFrameMatrix(frame);
    writer->SetMeasurementFrameMatrix(frame);
  }
  if (!this->PrepareWriter(writer, volume))
  {
    // The general message is added only when no error is in the collection yet, so a reason given
    // by PrepareWriter is not followed by a vaguer one.
    if (this->UserMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
    {
      this->UserMessages->AddError("Cannot write NRRD file " + fullName + ".");
    }
    return 0;
  }
  writer->Write();
  // Success is asked of the writer after Write, and its error string goes into the ending of the
  // message.
  if (!writer->GetWriteSucceeded())
  {
    this->UserMessages->AddError(
      "Cannot write NRRD file " + fullName + WriteFailureEnding(fullName, writer->GetErrorString()));
    return 0;
  }
  return 1;
}

/*
 * Moves multi-volumes between NRRD files and nodes, with the frame count key in the header
 * deciding whether a file qualifies. Reading goes from cheap to costly: file type, header, key,
 * then voxels, and the node is changed after those have succeeded. Failures before the key is
 * found add no user message, so another storage class can try the file; later ones say why in
 * UserMessages. Header keys become node attributes on reading, and PrepareWriter() turns those
 * with the "MultiVolume." prefix back into header keys.
 */
#include "vtkKSDLMultiVolumeStorageNode.h"

#include "vtkKSDLMultiVolumeNode.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <cstdlib>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLMultiVolumeStorageNode);

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeStorageNode::vtkKSDLMultiVolumeStorageNode()
{
  this->DefaultWriteFileExtension = "nrrd";
}

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeStorageNode::~vtkKSDLMultiVolumeStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLMultiVolumeStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // A null node gives false, and IsA() also accepts classes derived from the multi-volume node.
  return refNode && refNode->IsA("vtkKSDLMultiVolumeNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLMultiVolumeStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLMultiVolumeNode") && this->Superclass::CanWriteFromReferenceNode(refNode);
}

//----------------------------------------------------------------------------
int vtkKSDLMultiVolumeStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  if (!this->CanReadInReferenceNode(refNode))
  {
    return 0;
  }
  vtkKSDLMultiVolumeNode* volume = vtkKSDLMultiVolumeNode::SafeDownCast(refNode);
  if (!volume)
  {
    vtkErrorMacro("ReadDataInternal: not a MultiVolume node.");
    return 0;
  }
  const std::string fullName = this->GetFullNameFromFileName();
  if (fullName.empty())
  {
    vtkErrorMacro("ReadData: File name not specified");
    return 0;
  }
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(fullName.c_str());
  if (!reader->CanReadFile(fullName.c_str()))
  {
    return 0;
  }
  // The two flags are opposites: centring the image means not using the origin stored in the file.
  reader->SetUseNativeOrigin(!this->CenterImage);
  const bool headerRead = reader->ReadHeader();
  // A copy: reading the image parses the header again, and the reader's
  // values go with it.
  const char* framesValue = reader->GetHeaderValue(GetNumberOfFramesKey());
  const std::string frames = framesValue ? framesValue : "";
  if (!framesValue)
  {
    // Not a multi-volume; another kind of volume may read the file.
    return 0;
  }
  // Tested after the key on purpose: a broken header that does not show the key is passed over
  // silently, while one that does gets a message.
  if (!headerRead)
  {
    this->UserMessages->AddError("Cannot read multi-volume file " + fullName + ": " + reader->GetErrorString());
    return 0;
  }

  // Everything is read before the node changes: a file that does not
  // deliver all its voxels leaves the node as it was.
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  const std::string error = reader->GetErrorString();
  // A reader error takes precedence in the message; without one, a missing image or missing
  // scalars is reported as a file without voxels.
  if (!error.empty() || !image || !image->GetPointData()->GetScalars())
  {
    this->UserMessages->AddError(
      "Cannot read multi-volume file " + fullName + (error.empty() ? ": it holds no voxels." : ": " + error));
    return 0;
  }
  // Changes from here on are grouped, so each way out below has to call EndModify() with this
  // value.
  const int wasModifying = volume->StartModify();
  volume->SetNumberOfFrames(std::atoi(frames.c_str()));
  if (volume->GetImageData())
  {
    volume->SetAndObserveImageData(nullptr);
  }
  if (!volume->SetImageDataFromFile(image, reader->GetIjkToRasMatrix(), this->CenterImage != 0))
  {
    volume->EndModify(wasModifying);
    this->UserMessages->AddError("Cannot read multi-volume file " + fullName + ": it holds no voxels.");
    return 0;
  }
  // All header keys are kept as attributes, not just the prefixed ones; the selection happens when
  // writing.
  for (const std::string& key : reader->GetHeaderKeysVector())
  {
    const char* value = reader->GetHeaderValue(key.c_str());
    volume->SetAttribute(key.c_str(), value ? value : "");
  }
  volume->EndModify(wasModifying);
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLMultiVolumeStorageNode::PrepareWriter(vtkNrrdBridgeNRRDWriter* writer, vtkKSDLVolumeNode* volume)
{
  // The volume must already have an image when this is called; missing scalars are the case
  // handled here.
  vtkDataArray* scalars = volume->GetImageData()->GetPointData()->GetScalars();
  if (!scalars)
  {
    this->UserMessages->AddError("The multi-volume has no voxels to write.");
    return false;
  }
  writer->SetVectorAxisKind("list");
  const std::string prefix = "MultiVolume.";
  for (const std::string& name : volume->GetAttributeNames())
  {
    // A starts-with test: "MultiVolume.FrameLabels" passes, and a name shorter than the prefix
    // does not match.
    if (name.compare(0, prefix.size(), prefix) == 0)
    {
      const char* value = volume->GetAttribute(name.c_str());
      writer->SetAttribute(name, value ? value : "");
    }
  }
  // Set after the loop so that it replaces the copied attribute: a node whose attribute says 7 but
  // whose image has three components is written with 3.
  writer->SetAttribute(GetNumberOfFramesKey(), std::to_string(scalars->GetNumberOfComponents()));
  return true;
}

#include "vtkKSDLSceneViewStorageNode.h"

#include "vtkKSDLSceneViewNode.h"

#include <vtkKSDLMessageCollection.h>

#include <tarnelFileReplacement.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPNGReader.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>

vtkKSDLNodeNewMacro(vtkKSDLSceneViewStorageNode);

namespace
{
bool Writable(vtkImageData* image)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  int dims[3];
  image->GetDimensions(dims);
  const int type = image->GetScalarType();
  const int components = image->GetNumberOfScalarComponents();
  return dims[0] > 0 && dims[1] > 0 && dims[2] == 1 && (type == VTK_UNSIGNED_CHAR || type == VTK_UNSIGNED_SHORT) &&
         components >= 1 && components <= 4;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSceneViewStorageNode::vtkKSDLSceneViewStorageNode()
{
  this->UseCompression = 1;
}

//----------------------------------------------------------------------------
vtkKSDLSceneViewStorageNode::~vtkKSDLSceneViewStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLSceneViewStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLSceneViewNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLSceneViewStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  return node && Writable(node->GetScreenShot());
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("PNG image (.png)");
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("PNG image (.png)");
}

//----------------------------------------------------------------------------
int vtkKSDLSceneViewStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkPNGReader> reader;
  if (!node || !reader->CanReadFile(fullName.c_str()))
  {
    this->UserMessages->AddError("Cannot read the scene view screenshot " + fullName + ": not a PNG image.");
    return 0;
  }
  reader->SetFileName(fullName.c_str());
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  if (reader->GetErrorCode() != 0 || !Writable(image))
  {
    this->UserMessages->AddError("Cannot read the scene view screenshot " + fullName + ".");
    return 0;
  }
  node->SetScreenShot(image);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLSceneViewStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkImageData* image = node ? node->GetScreenShot() : nullptr;
  if (!Writable(image))
  {
    this->UserMessages->AddError(
      "Cannot write " + fullName + ": the scene view has no screenshot of 8- or 16-bit values to write.");
    return 0;
  }
  // Written under a temporary name: a failed write leaves the old file.
  const std::string temporary = tarnel::CreateFileBeside(fullName);
  if (temporary.empty())
  {
    this->UserMessages->AddError("Cannot write " + fullName + ".");
    return 0;
  }
  vtkNew<vtkPNGWriter> writer;
  writer->SetFileName(temporary.c_str());
  writer->SetInputData(image);
  writer->SetCompressionLevel(this->UseCompression ? 5 : 0);
  writer->Write();
  if (writer->GetErrorCode() != 0)
  {
    tarnel::RemoveFileBeside(temporary);
    this->UserMessages->AddError("Failed to write " + fullName + ".");
    return 0;
  }
  if (!tarnel::ReplaceFile(temporary, fullName))
  {
    this->UserMessages->AddError("Cannot write " + fullName + ".");
    return 0;
  }
  return 1;
}

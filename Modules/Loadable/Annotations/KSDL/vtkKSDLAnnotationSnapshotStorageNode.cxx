/*
 * Moves a snapshot node's image between memory and a PNG file. Reading passes the file through
 * three gates, the PNG test, a trial decode and a check of the decoded image, and touches the node
 * only after the last one. Writing fills a temporary file and puts it in the target's place as its
 * final step. Both report failure by returning 0 with an error in UserMessages, and 1 means
 * success.
 */
#include "vtkKSDLAnnotationSnapshotStorageNode.h"

#include "vtkKSDLAnnotationSnapshotNode.h"

#include <tarnelFileReplacement.h>
#include <vtkToolkitBridgeImageFileChecker.h>

#include <vtkKSDLMessageCollection.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPNGReader.h>
#include <vtkPointData.h>
#include <vtkPNGWriter.h>
#include <vtkStringArray.h>

#include <string>

vtkKSDLNodeNewMacro(vtkKSDLAnnotationSnapshotStorageNode);

//----------------------------------------------------------------------------
vtkKSDLAnnotationSnapshotStorageNode::vtkKSDLAnnotationSnapshotStorageNode()
{
  // PNG data is compressed by the format itself.
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLAnnotationSnapshotStorageNode::~vtkKSDLAnnotationSnapshotStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLAnnotationSnapshotStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // IsA also accepts classes derived from the snapshot node; a null node is refused.
  return refNode && refNode->IsA("vtkKSDLAnnotationSnapshotNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLAnnotationSnapshotStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  // A snapshot without an image is refused as well, since WriteDataInternal hands the image
  // straight to the PNG writer.
  vtkKSDLAnnotationSnapshotNode* snapshot = vtkKSDLAnnotationSnapshotNode::SafeDownCast(refNode);
  return snapshot && snapshot->GetScreenShot();
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("PNG image (.png)");
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("PNG image (.png)");
}

//----------------------------------------------------------------------------
int vtkKSDLAnnotationSnapshotStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = vtkKSDLAnnotationSnapshotNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  vtkNew<vtkPNGReader> reader;
  // This runs before the trial decode, so a file of another format gets its own message instead of
  // being reported as damaged.
  if (!reader->CanReadFile(fullName.c_str()))
  {
    this->UserMessages->AddError("The snapshot image " + fullName + " is not a PNG file.");
    return 0;
  }
  // libpng ends the process on some damaged files inside the PNG reader:
  // the file is decoded once with its errors caught first.
  std::string damaged;
  if (!vtkToolkitBridgeImageFileChecker::CheckPngFile(fullName, damaged))
  {
    this->UserMessages->AddError("The snapshot image could not be read: " + damaged + ".");
    return 0;
  }
  reader->SetFileName(fullName.c_str());
  reader->Update();
  vtkImageData* image = reader->GetOutput();
  // The zeros stand when the reader has no output, and the size test below then rejects the read.
  int dimensions[3] = { 0, 0, 0 };
  if (image)
  {
    image->GetDimensions(dimensions);
  }
  // An error code alone does not decide: the output must also have a positive width and height and
  // hold pixel values. An image of 0 x 0, for example, is refused even with error code 0.
  if (reader->GetErrorCode() != 0 || !image || dimensions[0] <= 0 || dimensions[1] <= 0 || !image->GetPointData() ||
      !image->GetPointData()->GetScalars())
  {
    this->UserMessages->AddError("The snapshot image " + fullName + " could not be read.");
    return 0;
  }
  // This is the only change to the node. The reader is released on return, so the node depends on
  // keeping its own copy of the image.
  snapshot->SetScreenShot(image);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLAnnotationSnapshotStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = vtkKSDLAnnotationSnapshotNode::SafeDownCast(refNode);
  const std::string fullName = this->GetFullNameFromFileName();
  std::string error;
  // An empty path means that no temporary file could be made; the reason is then in the error
  // text.
  const std::string temporary = tarnel::CreateFileBeside(fullName, &error);
  if (temporary.empty())
  {
    this->UserMessages->AddError("Cannot write the snapshot image " + fullName + ": " + error);
    return 0;
  }
  vtkNew<vtkPNGWriter> writer;
  writer->SetFileName(temporary.c_str());
  writer->SetInputData(snapshot->GetScreenShot());
  writer->Write();
  if (writer->GetErrorCode() != 0)
  {
    // The partly written file is removed here, while the target has not been touched yet.
    tarnel::RemoveFileBeside(temporary);
    this->UserMessages->AddError("Failed to write the snapshot image " + fullName + ".");
    return 0;
  }
  // Only now does the target change, after the writer has reported no error for the whole image.
  if (!tarnel::ReplaceFile(temporary, fullName, &error))
  {
    this->UserMessages->AddError("Cannot write the snapshot image " + fullName + ": " + error);
    return 0;
  }
  return 1;
}

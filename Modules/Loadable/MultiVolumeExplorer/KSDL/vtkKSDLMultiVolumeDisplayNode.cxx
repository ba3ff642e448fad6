/*
 * Puts a component extraction filter in front of the scalar volume display, so that the inherited
 * stages work on a single frame. The volume's image enters at ExtractFrame, whose output port is
 * given to the base class as the scalar stage. FrameComponent holds the frame asked for, while
 * UpdateImageDataPipeline() limits the value passed to the filter to what the image has. Scene
 * reading and copying both go through SetFrameComponent(), so clamping, pipeline update and
 * automatic levels are handled in one place.
 */
#include "vtkKSDLMultiVolumeDisplayNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageExtractComponents.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLMultiVolumeDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeDisplayNode::vtkKSDLMultiVolumeDisplayNode()
{
  this->ExtractFrame = vtkSmartPointer<vtkImageExtractComponents>::New();
  // Matches the initial FrameComponent of 0; the two must agree, because SetFrameComponent(0)
  // returns early on a new node.
  this->ExtractFrame->SetComponents(0);
  // The window/level and threshold stages, made when the output is first
  // asked for, take the extracted frame (the scalar stage port).
}

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeDisplayNode::~vtkKSDLMultiVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Frame Component:   " << this->FrameComponent << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "FrameComponent", std::to_string(this->FrameComponent));
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::ReadXMLAttributes(const char** atts)
{
  // Groups the changes of the base class and of the frame; the earlier state goes back to
  // EndModify() so that such blocks can be nested.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with a null; a name without a value also ends
  // the loop.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "FrameComponent"))
    {
      // Text that is not a number gives 0, and a negative number is raised to 0 by the setter.
      this->SetFrameComponent(std::atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  // For a source that is another kind of display the cast gives null and this node keeps its
  // frame.
  if (vtkKSDLMultiVolumeDisplayNode* node = vtkKSDLMultiVolumeDisplayNode::SafeDownCast(anode))
  {
    this->SetFrameComponent(node->FrameComponent);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
int vtkKSDLMultiVolumeDisplayNode::GetFrameComponent()
{
  return this->FrameComponent;
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::SetFrameComponent(int frame)
{
  // Clamped before the comparison, so asking for -4 while frame 0 is shown counts as no change.
  frame = std::max(0, frame);
  if (frame == this->FrameComponent)
  {
    return;
  }
  // One modified event, after the automatic window/level (when on) was
  // computed for the frame now shown: frames may span very different ranges.
  int wasModifying = this->StartModify();
  this->FrameComponent = frame;
  // The input image is the same for every frame, so its remembered time is cleared to have the
  // levels computed again. The pipeline must be switched to the new frame before that computation.
  this->AutoLevelsInputTime = 0;
  this->UpdateImageDataPipeline();
  this->CalculateAutoLevels();
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* connection)
{
  this->ExtractFrame->SetInputConnection(connection);
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLMultiVolumeDisplayNode::GetInputImageDataConnection()
{
  // The filter is null while the base class's constructor runs, and has no connection until a
  // volume supplies one.
  if (!this->ExtractFrame || this->ExtractFrame->GetNumberOfInputConnections(0) == 0)
  {
    return nullptr;
  }
  // This is the port feeding the filter, that is the volume's whole image, not the extracted
  // frame.
  return this->ExtractFrame->GetInputConnection(0, 0);
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLMultiVolumeDisplayNode::GetOutputImageDataConnection()
{
  return this->Superclass::GetOutputImageDataConnection();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLMultiVolumeDisplayNode::GetScalarStagePort()
{
  return this->ExtractFrame ? this->ExtractFrame->GetOutputPort() : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeDisplayNode::UpdateImageDataPipeline()
{
  if (!this->ExtractFrame)
  {
    // Called by the base class's constructor, before this one ran.
    return;
  }
  // Past the image's last frame the last one is shown.
  int frame = this->FrameComponent;
  vtkImageData* image = this->GetInputImageData();
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (scalars && scalars->GetNumberOfComponents() > 0)
  {
    // With three components and FrameComponent 9 the filter gets min(9, 2) = 2. FrameComponent
    // itself stays 9, so a later image with ten frames shows the one asked for.
    frame = std::min(frame, scalars->GetNumberOfComponents() - 1);
  }
  int current[3] = { 0, 0, 0 };
  this->ExtractFrame->GetComponents(current);
  // The filter is touched only when its selection differs, so repeated updates on the same frame
  // do not request a new extraction.
  if (current[0] != frame || this->ExtractFrame->GetNumberOfComponents() != 1)
  {
    this->ExtractFrame->SetComponents(frame);
  }
  this->Superclass::UpdateImageDataPipeline();
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLMultiVolumeDisplayNode::GetScalarImageData()
{
  if (!this->GetInputImageDataConnection() || !this->IsInputDisplayable())
  {
    return nullptr;
  }
  // Brings the filter up to date before its output is handed out. The image belongs to the filter,
  // so its voxels change when another frame is extracted; copy it to keep a frame.
  this->ExtractFrame->Update();
  return vtkImageData::SafeDownCast(this->ExtractFrame->GetOutputDataObject(0));
}

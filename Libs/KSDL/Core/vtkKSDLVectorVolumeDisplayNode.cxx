#include "vtkKSDLVectorVolumeDisplayNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageExtractComponents.h>
#include <vtkImageMagnitude.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLVectorVolumeDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLVectorVolumeDisplayNode::vtkKSDLVectorVolumeDisplayNode()
{
  this->Magnitude = vtkSmartPointer<vtkImageMagnitude>::New();
}

//----------------------------------------------------------------------------
vtkKSDLVectorVolumeDisplayNode::~vtkKSDLVectorVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLVectorVolumeDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "visualizationMode", std::to_string(this->VisualizationMode));
}

//----------------------------------------------------------------------------
void vtkKSDLVectorVolumeDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "visualizationMode"))
    {
      this->SetVisualizationMode(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLVectorVolumeDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLVectorVolumeDisplayNode* node = vtkKSDLVectorVolumeDisplayNode::SafeDownCast(anode);
  if (node)
  {
    this->SetVisualizationMode(node->VisualizationMode);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVectorVolumeDisplayNode::SetVisualizationMode(int mode)
{
  if (mode != VisualizationModeScalar && mode != VisualizationModeRGB)
  {
    vtkErrorMacro("SetVisualizationMode: unknown mode " << mode);
    return;
  }
  if (mode == this->VisualizationMode)
  {
    return;
  }
  this->VisualizationMode = mode;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLVectorVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* connection)
{
  this->Magnitude->SetInputConnection(connection);
  this->ExtractFirstComponent->SetInputConnection(connection ? this->Magnitude->GetOutputPort() : nullptr);
}

//----------------------------------------------------------------------------
bool vtkKSDLVectorVolumeDisplayNode::IsInputRGB()
{
  vtkImageData* input = this->GetInputImageData();
  vtkDataArray* scalars = input ? input->GetPointData()->GetScalars() : nullptr;
  return scalars && scalars->GetDataType() == VTK_UNSIGNED_CHAR &&
         (scalars->GetNumberOfComponents() == 3 || scalars->GetNumberOfComponents() == 4);
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLVectorVolumeDisplayNode::GetOutputImageDataConnection()
{
  if (this->GetShowsColors())
  {
    return this->GetInputImageDataConnection();
  }
  return this->Superclass::GetOutputImageDataConnection();
}

/*
 * Shows one component of a multi-component image through window/level and keeps that choice
 * through saving, loading and copying. Reading and copying both go through
 * SetDiffusionComponent(), which stores the index, hands it to the extraction filter in
 * UpdateImageDataPipeline() and then recalculates the levels. The stored index is limited only
 * from below; the upper limit depends on the current input, so it is applied when the pipeline is
 * updated.
 */
#include "vtkKSDLDiffusionWeightedVolumeDisplayNode.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageExtractComponents.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionWeightedVolumeDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLDiffusionWeightedVolumeDisplayNode::vtkKSDLDiffusionWeightedVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDiffusionWeightedVolumeDisplayNode::~vtkKSDLDiffusionWeightedVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "diffusionComponent", std::to_string(this->DiffusionComponent));
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "diffusionComponent"))
    {
      // atoi() gives 0 for text that is not a number, and the setter raises negative values to 0.
      this->SetDiffusionComponent(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDiffusionWeightedVolumeDisplayNode* node = vtkKSDLDiffusionWeightedVolumeDisplayNode::SafeDownCast(anode);
  if (node)
  {
    this->SetDiffusionComponent(node->DiffusionComponent);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeDisplayNode::SetDiffusionComponent(int component)
{
  component = std::max(0, component);
  if (component == this->DiffusionComponent)
  {
    return;
  }
  this->DiffusionComponent = component;
  // Reset before CalculateAutoLevels() runs. The pipeline update stands between the two so that
  // the extractor already holds the new component when the levels are worked out.
  this->AutoLevelsInputTime = 0;
  this->UpdateImageDataPipeline();
  this->CalculateAutoLevels();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeDisplayNode::UpdateImageDataPipeline()
{
  if (this->ExtractFirstComponent)
  {
    int component = this->DiffusionComponent;
    vtkImageData* input = this->GetInputImageData();
    vtkDataArray* scalars = input ? input->GetPointData()->GetScalars() : nullptr;
    // An index past the end shows the last component: 7 on a 6-component image becomes 5, while
    // DiffusionComponent itself stays 7. The outer max() gives 0 if the array reports no
    // components.
    if (scalars && component >= scalars->GetNumberOfComponents())
    {
      component = std::max(0, scalars->GetNumberOfComponents() - 1);
    }
    this->ExtractFirstComponent->SetComponents(component);
  }
  this->Superclass::UpdateImageDataPipeline();
}

/*
 * Colours a label map by passing the volume's image through one vtkImageMapToColors filter that
 * outputs RGBA. The filter uses the table of the color node when there is one, and otherwise the
 * table built in the constructor. The connection handed to SetInputToImageDataPipeline() feeds the
 * filter, and the filter's output port is what consumers receive.
 */
#include "vtkKSDLLabelMapVolumeDisplayNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkImageMapToColors.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLLabelMapVolumeDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLLabelMapVolumeDisplayNode::vtkKSDLLabelMapVolumeDisplayNode()
{
  // A blend of two neighbouring labels is a number that stands for neither of them, so
  // interpolation is off.
  this->Interpolate = 0;
  this->MapToColors = vtkSmartPointer<vtkImageMapToColors>::New();
  this->MapToColors->SetOutputFormatToRGBA();
  // Labels without a color node: a fixed hue wheel over 256 labels, 0 clear.
  this->FallbackLookup = vtkSmartPointer<vtkLookupTable>::New();
  this->FallbackLookup->SetNumberOfTableValues(256);
  this->FallbackLookup->SetRange(0, 255);
  this->FallbackLookup->Build();
  for (int i = 0; i < 256; ++i)
  {
    // Steps of 0.618 with the whole part dropped keep consecutive labels far apart in hue: label 1
    // gets 0.618, label 2 gets 1.236 - 1 = 0.236.
    double hue = (i * 0.618033988749895);
    hue -= static_cast<int>(hue);
    double rgb[3];
    vtkMath::HSVToRGB(hue, 0.7, 0.9, rgb, rgb + 1, rgb + 2);
    this->FallbackLookup->SetTableValue(i, rgb[0], rgb[1], rgb[2], i == 0 ? 0.0 : 1.0);
  }
  // Both the filter and the fallback table must exist before this call, which gives the filter its
  // table.
  this->UpdateImageDataPipeline();
}

//----------------------------------------------------------------------------
vtkKSDLLabelMapVolumeDisplayNode::~vtkKSDLLabelMapVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLLabelMapVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* connection)
{
  this->MapToColors->SetInputConnection(connection);
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLLabelMapVolumeDisplayNode::GetOutputImageDataConnection()
{
  return this->GetInputImageDataConnection() && this->IsInputDisplayable() ? this->MapToColors->GetOutputPort()
                                                                           : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLLabelMapVolumeDisplayNode::UpdateImageDataPipeline()
{
  if (!this->MapToColors)
  {
    return;
  }
  vtkScalarsToColors* lookup = this->GetColorLookup();
  this->MapToColors->SetLookupTable(lookup ? lookup : this->FallbackLookup.GetPointer());
}

/*
 * Shows a vector volume either as its own colours or as the length of each voxel's vector. The
 * input connection feeds an internal magnitude filter, whose output stands in as the scalar stage
 * for the superclass's display pipeline. When colours are shown, GetOutputImageDataConnection goes
 * round that pipeline and hands out the input itself. The choice is made at each call from the
 * visualization mode and the type of the current input, so it can change when either does.
 */
#include "vtkKSDLVectorVolumeDisplayNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkThreadedImageAlgorithm.h>

#include <cmath>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLVectorVolumeDisplayNode);

namespace
{
/// The length of every voxel's vector (all scalar components), as double
/// for double input and as float for any other type.
class vtkKSDLVectorMagnitudeFilter : public vtkThreadedImageAlgorithm
{
public:
  static vtkKSDLVectorMagnitudeFilter* New();
  vtkTypeMacro(vtkKSDLVectorMagnitudeFilter, vtkThreadedImageAlgorithm);

protected:
  vtkKSDLVectorMagnitudeFilter() = default;

  int RequestInformation(vtkInformation*, vtkInformationVector** inputVector,
    vtkInformationVector* outputVector) override
  {
    // Reads the scalar type from the pipeline information, since this pass runs before the voxels
    // are computed.
    vtkInformation* scalarInfo = vtkDataObject::GetActiveFieldInformation(inputVector[0]->GetInformationObject(0),
      vtkDataObject::FIELD_ASSOCIATION_POINTS, vtkDataSetAttributes::SCALARS);
    // Without a declared input type, float is assumed, which leads to float output below.
    const int inputType = scalarInfo && scalarInfo->Has(vtkDataObject::FIELD_ARRAY_TYPE())
                            ? scalarInfo->Get(vtkDataObject::FIELD_ARRAY_TYPE())
                            : VTK_FLOAT;
    // Announces one component per voxel. The type set here decides the output's scalar type, which
    // ThreadedRequestData later uses to pick its template.
    vtkDataObject::SetPointDataActiveScalarInfo(outputVector->GetInformationObject(0),
      inputType == VTK_DOUBLE ? VTK_DOUBLE : VTK_FLOAT, 1);
    return 1;
  }

  // Fills one extent of the output. TIn and TOut must be the real scalar types of the two images,
  // because the untyped voxel pointers are cast to them unchecked.
  template <typename TIn, typename TOut>
  static void Magnitudes(vtkImageData* input, vtkImageData* output, const int extent[6])
  {
    const int components = input->GetNumberOfScalarComponents();
    const int rowLength = extent[1] - extent[0] + 1;
    for (int k = extent[4]; k <= extent[5]; ++k)
    {
      for (int j = extent[2]; j <= extent[3]; ++j)
      {
        // The pointers are fetched anew for each row, because the extent may cover only part of
        // the image and rows then do not follow each other directly in memory.
        const TIn* in = static_cast<const TIn*>(input->GetScalarPointer(extent[0], j, k));
        TOut* out = static_cast<TOut*>(output->GetScalarPointer(extent[0], j, k));
        // The input moves on by a whole vector per voxel, while the output has one value per voxel
        // and is indexed by i.
        for (int i = 0; i < rowLength; ++i, in += components)
        {
          // Summing in double keeps small integer types from overflowing: an unsigned char voxel
          // (255, 255, 255) gives about 441.7, and (3, 4, 0) gives 5.
          double sum = 0.0;
          for (int c = 0; c < components; ++c)
          {
            const double value = static_cast<double>(in[c]);
            sum += value * value;
          }
          out[i] = static_cast<TOut>(std::sqrt(sum));
        }
      }
    }
  }

  // Runs once per piece of the output, possibly in several threads at a time. Each call writes
  // only inside its own extent and keeps its working values in locals.
  void ThreadedRequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*, vtkImageData*** inData,
    vtkImageData** outData, int extent[6], int) override
  {
    vtkImageData* input = inData[0][0];
    vtkImageData* output = outData[0];
    // Without scalars or with an empty extent there is nothing to compute, and the output is left
    // as it is.
    if (!input || !input->GetPointData()->GetScalars() || extent[0] > extent[1] || extent[2] > extent[3] ||
        extent[4] > extent[5])
    {
      return;
    }
    if (output->GetScalarType() == VTK_DOUBLE)
    {
      switch (input->GetScalarType())
      {
        // The macro supplies a case for each VTK scalar type, with VTK_TT as that type. The extra
        // parentheses keep the comma of the template arguments from splitting the macro argument.
        vtkTemplateMacro((Magnitudes<VTK_TT, double>(input, output, extent)));
      }
    }
    else
    {
      switch (input->GetScalarType())
      {
        vtkTemplateMacro((Magnitudes<VTK_TT, float>(input, output, extent)));
      }
    }
  }

private:
  vtkKSDLVectorMagnitudeFilter(const vtkKSDLVectorMagnitudeFilter&) = delete;
  void operator=(const vtkKSDLVectorMagnitudeFilter&) = delete;
};
vtkStandardNewMacro(vtkKSDLVectorMagnitudeFilter);
} // namespace

//----------------------------------------------------------------------------
vtkKSDLVectorVolumeDisplayNode::vtkKSDLVectorVolumeDisplayNode()
{
  // Held through the vtkImageAlgorithm base, so the filter class can stay local to this source
  // file.
  this->Magnitude = vtkSmartPointer<vtkKSDLVectorMagnitudeFilter>::New();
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
      // An unknown number is refused by the setter with an error, and the current mode stays.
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
  // Only the magnitude filter is connected here; the superclass method is not called.
  this->Magnitude->SetInputConnection(connection);
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLVectorVolumeDisplayNode::GetScalarStagePort()
{
  return this->Magnitude ? this->Magnitude->GetOutputPort() : this->Superclass::GetScalarStagePort();
}

//----------------------------------------------------------------------------
bool vtkKSDLVectorVolumeDisplayNode::IsInputRGB()
{
  // Looks at the actual image data, so without an input or its scalars the answer is false.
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
    // The colours bypass the magnitude and the window/level stages.
    return this->GetInputImageDataConnection();
  }
  return this->Superclass::GetOutputImageDataConnection();
}

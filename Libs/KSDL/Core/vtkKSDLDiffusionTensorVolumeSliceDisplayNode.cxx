#include "vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h"

#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorVolumeSliceDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeSliceDisplayNode::vtkKSDLDiffusionTensorVolumeSliceDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeSliceDisplayNode::~vtkKSDLDiffusionTensorVolumeSliceDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorDisplayPropertiesNode*
vtkKSDLDiffusionTensorVolumeSliceDisplayNode::GetDiffusionTensorDisplayPropertiesNode()
{
  return vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(
    this->GetNodeReference(GetDiffusionTensorDisplayPropertiesNodeReferenceRole()));
}

//----------------------------------------------------------------------------
const char* vtkKSDLDiffusionTensorVolumeSliceDisplayNode::GetDiffusionTensorDisplayPropertiesNodeID()
{
  return this->GetNodeReferenceID(GetDiffusionTensorDisplayPropertiesNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SetAndObserveDiffusionTensorDisplayPropertiesNodeID(const char* id)
{
  this->SetAndObserveNodeReferenceID(GetDiffusionTensorDisplayPropertiesNodeReferenceRole(), id);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeSliceDisplayNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event,
                                                                    void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->GetDiffusionTensorDisplayPropertiesNode();
  if (properties && caller == properties && event == vtkCommand::ModifiedEvent)
  {
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLDiffusionTensorVolumeSliceDisplayNode::GetOutputGlyphGeometry()
{
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(this->GetDisplayableNode());
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->GetDiffusionTensorDisplayPropertiesNode();
  vtkDataArray* tensors = vtkKSDLDiffusionTensorVolumeDisplayNode::GetImageTensors(image);
  if (!tensors || !properties)
  {
    this->GlyphGeometry = nullptr;
    return nullptr;
  }
  const vtkMTimeType imageTime = std::max(image->GetMTime(), tensors->GetMTime());
  if (this->GlyphGeometry && imageTime == this->GlyphImageTime && properties->GetMTime() == this->GlyphPropertiesTime)
  {
    return this->GlyphGeometry;
  }
  this->GlyphImageTime = imageTime;
  this->GlyphPropertiesTime = properties->GetMTime();

  vtkNew<vtkMatrix4x4> ijkToRas;
  volume->GetIJKToRASMatrix(ijkToRas);
  const int spacing = std::max(1, properties->GetGlyphSpacing());
  const double scale = properties->GetGlyphScaleFactor();
  const int invariant = properties->GetColorGlyphBy();
  const int eigenvector = properties->GetGlyphGeometry() == vtkKSDLDiffusionTensorDisplayPropertiesNode::Ellipsoids
    ? vtkKSDLDiffusionTensorDisplayPropertiesNode::Major
    : properties->GetGlyphEigenvector();
  int dimensions[3];
  image->GetDimensions(dimensions);

  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> lines;
  // Colour-by-direction invariants give each glyph its RGB colour; the
  // others one value that the colour table maps.
  const bool direct = vtkKSDLDiffusionTensorVolumeDisplayNode::IsColorOrientationInvariant(invariant);
  vtkSmartPointer<vtkDataArray> scalars;
  if (direct)
  {
    scalars = vtkSmartPointer<vtkUnsignedCharArray>::New();
    scalars->SetNumberOfComponents(3);
  }
  else
  {
    scalars = vtkSmartPointer<vtkFloatArray>::New();
  }
  scalars->SetName(vtkKSDLDiffusionTensorDisplayPropertiesNode::GetScalarEnumAsString(invariant));
  for (int k = 0; k < dimensions[2]; k += spacing)
  {
    for (int j = 0; j < dimensions[1]; j += spacing)
    {
      for (int i = 0; i < dimensions[0]; i += spacing)
      {
        const vtkIdType id = i + static_cast<vtkIdType>(dimensions[0]) * (j + static_cast<vtkIdType>(dimensions[1]) * k);
        double t[9];
        tensors->GetTuple(id, t);
        if (std::all_of(t, t + 9, [](double v) { return v == 0.0; }))
        {
          continue;
        }
        double values[3];
        double vectors[3][3];
        vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeEigensystem(t, values, vectors);
        const double half = 0.5 * scale * std::abs(values[eigenvector]);
        double direction[3] = { vectors[0][eigenvector], vectors[1][eigenvector], vectors[2][eigenvector] };
        const double ijk[4] = { double(i), double(j), double(k), 1.0 };
        double ras[4];
        ijkToRas->MultiplyPoint(ijk, ras);
        double value[3] = { 0.0, 0.0, 0.0 };
        if (direct)
        {
          vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeColorOrientation(t, invariant, value);
          for (double& channel : value)
          {
            channel = std::round(255.0 * channel);
          }
        }
        else
        {
          value[0] = vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(t, invariant);
        }
        const vtkIdType first = points->InsertNextPoint(ras[0] - half * direction[0], ras[1] - half * direction[1],
                                                        ras[2] - half * direction[2]);
        points->InsertNextPoint(ras[0] + half * direction[0], ras[1] + half * direction[1], ras[2] + half * direction[2]);
        scalars->InsertNextTuple(value);
        scalars->InsertNextTuple(value);
        const vtkIdType line[2] = { first, first + 1 };
        lines->InsertNextCell(2, line);
      }
    }
  }
  vtkSmartPointer<vtkPolyData> geometry = vtkSmartPointer<vtkPolyData>::New();
  geometry->SetPoints(points);
  geometry->SetLines(lines);
  geometry->GetPointData()->SetScalars(scalars);
  this->GlyphGeometry = geometry;
  return this->GlyphGeometry;
}

#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"

#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkImageExtractComponents.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkTrivialProducer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorVolumeDisplayNode);

namespace
{
struct InvariantEntry
{
  int Value;
  const char* Name;
};
// The offered invariants, in display order.
const InvariantEntry Invariants[] = {
  { vtkKSDLDiffusionTensorVolumeDisplayNode::Trace, "Trace" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy, "FractionalAnisotropy" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::RelativeAnisotropy, "RelativeAnisotropy" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::MaxEigenvalue, "MaxEigenvalue" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::MidEigenvalue, "MidEigenvalue" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::MinEigenvalue, "MinEigenvalue" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::MeanDiffusivity, "MeanDiffusivity" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::LinearMeasure, "LinearMeasure" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::PlanarMeasure, "PlanarMeasure" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::SphericalMeasure, "SphericalMeasure" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation, "ColorOrientation" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector, "ColorOrientationMiddleEigenvector" },
  { vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector, "ColorOrientationMinEigenvector" },
};
const int InvariantTableSize = static_cast<int>(sizeof(Invariants) / sizeof(Invariants[0]));

/// Eigenvalues (largest first) and unit eigenvectors (columns of
/// \a vectors) of the symmetric part of a tensor given row by row.
void Eigensystem(const double tensor[9], double values[3], double vectors[3][3])
{
  double a0[3], a1[3], a2[3];
  double* rows[3] = { a0, a1, a2 };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // Symmetrise: stored tensors may carry rounding noise.
      rows[i][j] = 0.5 * (tensor[3 * i + j] + tensor[3 * j + i]);
    }
  }
  double* columns[3] = { vectors[0], vectors[1], vectors[2] };
  vtkMath::Jacobi(rows, values, columns); // sorted, largest first
}

/// The tensors of an image: its point-data tensors, else scalars of 9
/// components (null when it has neither).
vtkDataArray* TensorsOf(vtkImageData* image)
{
  if (!image)
  {
    return nullptr;
  }
  vtkDataArray* tensors = image->GetPointData()->GetTensors();
  if (tensors && tensors->GetNumberOfComponents() == 9)
  {
    return tensors;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  return scalars && scalars->GetNumberOfComponents() == 9 ? scalars : nullptr;
}

double FractionalAnisotropyOf(const double values[3])
{
  const double mean = (values[0] + values[1] + values[2]) / 3.0;
  const double deviation = std::sqrt((values[0] - mean) * (values[0] - mean) + (values[1] - mean) * (values[1] - mean) +
                                     (values[2] - mean) * (values[2] - mean));
  const double norm = std::sqrt(values[0] * values[0] + values[1] * values[1] + values[2] * values[2]);
  return norm > 0 ? std::sqrt(1.5) * deviation / norm : 0.0;
}
}

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeDisplayNode::vtkKSDLDiffusionTensorVolumeDisplayNode()
{
  this->InvariantProducer = vtkSmartPointer<vtkTrivialProducer>::New();
  this->ColorProducer = vtkSmartPointer<vtkTrivialProducer>::New();
}

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeDisplayNode::~vtkKSDLDiffusionTensorVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "scalarInvariant", GetScalarInvariantAsString(this->ScalarInvariant));
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "scalarInvariant"))
    {
      int invariant = GetScalarInvariantFromString(a[1]);
      if (invariant >= 0)
      {
        this->SetScalarInvariant(invariant);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDiffusionTensorVolumeDisplayNode* node = vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(anode);
  if (node)
  {
    this->SetScalarInvariant(node->ScalarInvariant);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::SetScalarInvariant(int invariant)
{
  if (!IsValidScalarInvariant(invariant))
  {
    vtkErrorMacro("SetScalarInvariant: unknown invariant " << invariant);
    return;
  }
  if (invariant == this->ScalarInvariant)
  {
    return;
  }
  this->ScalarInvariant = invariant;
  this->AutoLevelsInputTime = 0;
  this->UpdateImageDataPipeline();
  this->CalculateAutoLevels();
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkKSDLDiffusionTensorVolumeDisplayNode::GetNumberOfScalarInvariants()
{
  return InvariantTableSize;
}

//----------------------------------------------------------------------------
int vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(int n)
{
  return (n >= 0 && n < InvariantTableSize) ? Invariants[n].Value : -1;
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorVolumeDisplayNode::IsValidScalarInvariant(int invariant)
{
  for (const InvariantEntry& entry : Invariants)
  {
    if (entry.Value == invariant)
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorVolumeDisplayNode::IsColorOrientationInvariant(int invariant)
{
  return invariant == ColorOrientation || invariant == ColorOrientationMiddleEigenvector ||
    invariant == ColorOrientationMinEigenvector;
}

//----------------------------------------------------------------------------
const char* vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantAsString(int invariant)
{
  for (const InvariantEntry& entry : Invariants)
  {
    if (entry.Value == invariant)
    {
      return entry.Name;
    }
  }
  return "";
}

//----------------------------------------------------------------------------
int vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantFromString(const char* name)
{
  for (const InvariantEntry& entry : Invariants)
  {
    if (name && !strcmp(name, entry.Name))
    {
      return entry.Value;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeColorOrientation(const double tensor[9], int invariant,
                                                                      double rgb[3])
{
  rgb[0] = rgb[1] = rgb[2] = 0.0;
  if (!IsColorOrientationInvariant(invariant))
  {
    return false;
  }
  double values[3];
  double vectors[3][3];
  Eigensystem(tensor, values, vectors);
  const int column = invariant == ColorOrientation ? 0 : (invariant == ColorOrientationMiddleEigenvector ? 1 : 2);
  const double weight = FractionalAnisotropyOf(values);
  for (int c = 0; c < 3; ++c)
  {
    rgb[c] = std::min(1.0, std::abs(vectors[c][column]) * weight);
  }
  return true;
}

//----------------------------------------------------------------------------
double vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(const double tensor[9], int invariant)
{
  const double trace = tensor[0] + tensor[4] + tensor[8];
  if (invariant == Trace)
  {
    return trace;
  }
  if (invariant == MeanDiffusivity)
  {
    return trace / 3.0;
  }
  double eigenvalues[3];
  double vectors[3][3];
  Eigensystem(tensor, eigenvalues, vectors);
  const double l1 = eigenvalues[0], l2 = eigenvalues[1], l3 = eigenvalues[2];
  const double mean = trace / 3.0;
  const double deviation =
    std::sqrt((l1 - mean) * (l1 - mean) + (l2 - mean) * (l2 - mean) + (l3 - mean) * (l3 - mean));
  switch (invariant)
  {
    case FractionalAnisotropy:
    case ColorOrientation:
    case ColorOrientationMiddleEigenvector:
    case ColorOrientationMinEigenvector: return FractionalAnisotropyOf(eigenvalues);
    case RelativeAnisotropy: return mean != 0 ? deviation / (std::sqrt(3.0) * mean) : 0.0;
    case MaxEigenvalue: return l1;
    case MidEigenvalue: return l2;
    case MinEigenvalue: return l3;
    case LinearMeasure: return trace != 0 ? (l1 - l2) / trace : 0.0;
    case PlanarMeasure: return trace != 0 ? 2.0 * (l2 - l3) / trace : 0.0;
    case SphericalMeasure: return trace != 0 ? 3.0 * l3 / trace : 0.0;
    default: return 0.0;
  }
}

//----------------------------------------------------------------------------
std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> vtkKSDLDiffusionTensorVolumeDisplayNode::GetSliceGlyphDisplayNodes(
  vtkKSDLVolumeNode* volume)
{
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> nodes;
  for (int i = 0; volume && i < volume->GetNumberOfDisplayNodes(); ++i)
  {
    if (vtkKSDLGlyphableVolumeSliceDisplayNode* node =
          vtkKSDLGlyphableVolumeSliceDisplayNode::SafeDownCast(volume->GetNthDisplayNode(i)))
    {
      nodes.push_back(node);
    }
  }
  return nodes;
}

//----------------------------------------------------------------------------
std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> vtkKSDLDiffusionTensorVolumeDisplayNode::AddSliceGlyphDisplayNodes(
  vtkKSDLVolumeNode* volume)
{
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> nodes = this->GetSliceGlyphDisplayNodes(volume);
  vtkKSDLScene* scene = volume ? volume->GetScene() : nullptr;
  if (!nodes.empty() || !scene)
  {
    return nodes;
  }
  const char* const views[] = { "Red", "Yellow", "Green" };
  for (const char* view : views)
  {
    vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> properties;
    properties->SetName((std::string(view) + " glyph properties").c_str());
    scene->AddNode(properties);
    vtkNew<vtkKSDLDiffusionTensorVolumeSliceDisplayNode> slice;
    slice->SetName((std::string(view) + " glyphs").c_str());
    slice->AddViewNodeID((std::string("vtkKSDLSliceNode") + view).c_str());
    scene->AddNode(slice);
    slice->SetAndObserveDiffusionTensorDisplayPropertiesNodeID(properties->GetID());
    if (this->GetColorNodeID())
    {
      slice->SetAndObserveColorNodeID(this->GetColorNodeID());
    }
    volume->AddAndObserveDisplayNodeID(slice->GetID());
    nodes.push_back(slice);
  }
  return nodes;
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* connection)
{
  this->InvariantInputTime = 0;
  this->ExtractFirstComponent->SetInputConnection(connection ? this->InvariantProducer->GetOutputPort() : nullptr);
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorVolumeDisplayNode::IsInputDisplayable()
{
  return TensorsOf(this->GetInputImageData()) != nullptr;
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarImageDataConnection()
{
  this->UpdateImageDataPipeline();
  return this->Superclass::GetScalarImageDataConnection();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLDiffusionTensorVolumeDisplayNode::GetOutputImageDataConnection()
{
  if (!IsColorOrientationInvariant(this->ScalarInvariant) || !this->GetInputImageDataConnection() ||
      !this->IsInputDisplayable())
  {
    return this->Superclass::GetOutputImageDataConnection();
  }
  this->UpdateImageDataPipeline();
  return this->ColorProducer->GetOutputPort();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::UpdateImageDataPipeline()
{
  if (this->InvariantProducer)
  {
    vtkImageData* input = nullptr;
    vtkAlgorithmOutput* connection = this->GetInputImageDataConnection();
    if (connection && connection->GetProducer())
    {
      connection->GetProducer()->Update(connection->GetIndex());
      input = vtkImageData::SafeDownCast(connection->GetProducer()->GetOutputDataObject(connection->GetIndex()));
    }
    vtkDataArray* tensors = TensorsOf(input);
    vtkMTimeType inputTime = input ? input->GetMTime() : 0;
    if (inputTime != this->InvariantInputTime || this->InvariantComputed != this->ScalarInvariant)
    {
      this->InvariantInputTime = inputTime;
      this->InvariantComputed = this->ScalarInvariant;
      // The invariant's values, and for a colour-by-direction invariant the
      // RGBA colour of every voxel as well, in one pass over the tensors.
      vtkNew<vtkImageData> invariantImage;
      vtkNew<vtkImageData> colorImage;
      if (input)
      {
        const bool colored = IsColorOrientationInvariant(this->ScalarInvariant);
        const vtkIdType count = input->GetNumberOfPoints();
        invariantImage->CopyStructure(input);
        vtkNew<vtkFloatArray> values;
        values->SetName(GetScalarInvariantAsString(this->ScalarInvariant));
        values->SetNumberOfTuples(count);
        vtkNew<vtkUnsignedCharArray> colors;
        colors->SetName(GetScalarInvariantAsString(this->ScalarInvariant));
        colors->SetNumberOfComponents(4);
        colors->SetNumberOfTuples(colored ? count : 0);
        for (vtkIdType i = 0; i < count; ++i)
        {
          double t[9] = { 0 };
          if (tensors && tensors->GetNumberOfComponents() == 9)
          {
            tensors->GetTuple(i, t);
          }
          values->SetValue(i, static_cast<float>(ComputeScalarInvariant(t, this->ScalarInvariant)));
          if (colored)
          {
            double rgb[3];
            ComputeColorOrientation(t, this->ScalarInvariant, rgb);
            unsigned char* color = colors->GetPointer(4 * i);
            for (int c = 0; c < 3; ++c)
            {
              color[c] = static_cast<unsigned char>(std::lround(255.0 * rgb[c]));
            }
            color[3] = 255;
          }
        }
        invariantImage->GetPointData()->SetScalars(values);
        if (colored)
        {
          colorImage->CopyStructure(input);
          colorImage->GetPointData()->SetScalars(colors);
        }
      }
      this->InvariantProducer->SetOutput(invariantImage);
      this->ColorProducer->SetOutput(colorImage);
    }
  }
  this->Superclass::UpdateImageDataPipeline();
}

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

#include <cmath>
#include <cstring>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorVolumeDisplayNode);

namespace
{
const char* const InvariantNames[] = { "Trace", "FractionalAnisotropy", "RelativeAnisotropy", "MaxEigenvalue",
                                       "MidEigenvalue", "MinEigenvalue", "MeanDiffusivity", "LinearMeasure",
                                       "PlanarMeasure", "SphericalMeasure" };
}

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeDisplayNode::vtkKSDLDiffusionTensorVolumeDisplayNode()
{
  this->InvariantProducer = vtkSmartPointer<vtkTrivialProducer>::New();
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
  if (invariant < 0 || invariant >= InvariantCount)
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
const char* vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantAsString(int invariant)
{
  return (invariant >= 0 && invariant < InvariantCount) ? InvariantNames[invariant] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantFromString(const char* name)
{
  for (int i = 0; name && i < InvariantCount; ++i)
  {
    if (!strcmp(name, InvariantNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
double vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(const double tensor[9], int invariant)
{
  double m[3][3];
  double a0[3], a1[3], a2[3];
  double* rows[3] = { a0, a1, a2 };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // Symmetrise: stored tensors may carry rounding noise.
      m[i][j] = 0.5 * (tensor[3 * i + j] + tensor[3 * j + i]);
      rows[i][j] = m[i][j];
    }
  }
  double trace = m[0][0] + m[1][1] + m[2][2];
  if (invariant == Trace)
  {
    return trace;
  }
  if (invariant == MeanDiffusivity)
  {
    return trace / 3.0;
  }
  double eigenvalues[3];
  double v0[3], v1[3], v2[3];
  double* vectors[3] = { v0, v1, v2 };
  vtkMath::Jacobi(rows, eigenvalues, vectors); // sorted, largest first
  double l1 = eigenvalues[0], l2 = eigenvalues[1], l3 = eigenvalues[2];
  double mean = trace / 3.0;
  double deviation = std::sqrt((l1 - mean) * (l1 - mean) + (l2 - mean) * (l2 - mean) + (l3 - mean) * (l3 - mean));
  double norm = std::sqrt(l1 * l1 + l2 * l2 + l3 * l3);
  switch (invariant)
  {
    case FractionalAnisotropy: return norm > 0 ? std::sqrt(1.5) * deviation / norm : 0.0;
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
vtkAlgorithmOutput* vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarImageDataConnection()
{
  this->UpdateImageDataPipeline();
  return this->Superclass::GetScalarImageDataConnection();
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
    vtkDataArray* tensors = nullptr;
    if (input)
    {
      tensors = input->GetPointData()->GetTensors();
      if (!tensors && input->GetPointData()->GetScalars() &&
          input->GetPointData()->GetScalars()->GetNumberOfComponents() == 9)
      {
        tensors = input->GetPointData()->GetScalars();
      }
    }
    vtkMTimeType inputTime = input ? input->GetMTime() : 0;
    if (inputTime != this->InvariantInputTime || this->InvariantComputed != this->ScalarInvariant)
    {
      this->InvariantInputTime = inputTime;
      this->InvariantComputed = this->ScalarInvariant;
      vtkNew<vtkImageData> invariantImage;
      if (input)
      {
        invariantImage->CopyStructure(input);
        vtkNew<vtkFloatArray> values;
        values->SetName(GetScalarInvariantAsString(this->ScalarInvariant));
        vtkIdType count = input->GetNumberOfPoints();
        values->SetNumberOfTuples(count);
        for (vtkIdType i = 0; i < count; ++i)
        {
          double t[9] = { 0 };
          if (tensors && tensors->GetNumberOfComponents() == 9)
          {
            tensors->GetTuple(i, t);
          }
          values->SetValue(i, static_cast<float>(ComputeScalarInvariant(t, this->ScalarInvariant)));
        }
        invariantImage->GetPointData()->SetScalars(values);
      }
      this->InvariantProducer->SetOutput(invariantImage);
    }
  }
  this->Superclass::UpdateImageDataPipeline();
}

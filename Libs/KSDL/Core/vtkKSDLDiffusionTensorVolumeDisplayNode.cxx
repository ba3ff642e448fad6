/*
 * Turns an image of diffusion tensors into a scalar image of one chosen invariant and, for the
 * colour-by-direction invariants, an RGBA image as well. UpdateImageDataPipeline brings the input
 * up to date, finds its nine-component tensors and runs EvaluateTensor over the voxels in
 * parallel. The results are handed to two trivial producers: one feeds the superclass's scalar
 * stage, the other is returned directly as the colour output. The work is repeated only when the
 * input's modification time or the selected invariant differs from the last run. One table of
 * invariants drives validation, enumeration and the names used in XML.
 */
#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"

#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>
#include <vtkTrivialProducer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorVolumeDisplayNode);

namespace
{
// Ties an enumeration value to its name. The name labels the output arrays and is also what
// WriteXML stores and GetScalarInvariantFromString compares, case included, so changing one
// affects saved scenes.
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
// Computed from the table, so adding an entry needs no second edit.
const int InvariantTableSize = static_cast<int>(sizeof(Invariants) / sizeof(Invariants[0]));

/// The invariant of a tensor given row by row and, when \a rgb is given and
/// the invariant colours by direction, its colour. The trace, the mean
/// diffusivity and the anisotropies come from the symmetric part's entries
/// (the sums of squared eigenvalues and of their squared deviations are its
/// squared norms), the other invariants from one eigen-decomposition.
double EvaluateTensor(const double tensor[9], int invariant, double rgb[3])
{
  using Node = vtkKSDLDiffusionTensorVolumeDisplayNode;
  // The cheap invariants return early. This matters because the function runs once per voxel, and
  // the eigen-decomposition further down is by far the most expensive step.
  const double trace = tensor[0] + tensor[4] + tensor[8];
  if (invariant == Node::Trace)
  {
    return trace;
  }
  const double mean = trace / 3.0;
  if (invariant == Node::MeanDiffusivity)
  {
    return mean;
  }
  // Stored tensors may carry rounding noise: their symmetric part is used.
  const double s01 = 0.5 * (tensor[1] + tensor[3]);
  const double s02 = 0.5 * (tensor[2] + tensor[6]);
  const double s12 = 0.5 * (tensor[5] + tensor[7]);
  // Each off-diagonal entry occurs twice in a symmetric matrix, hence the factor of 2 in its
  // squared norm.
  const double offDiagonal = 2.0 * (s01 * s01 + s02 * s02 + s12 * s12);
  // Subtracting the mean changes only the diagonal, so both sums can share the off-diagonal part.
  // For the diagonal tensor (2, 1, 0) the mean is 1, deviation2 is 1 + 0 + 1 = 2 and norm2 is 4 +
  // 1 + 0 = 5.
  const double d0 = tensor[0] - mean, d1 = tensor[4] - mean, d2 = tensor[8] - mean;
  // Sum over the eigenvalues of (l - mean)^2, and of l^2.
  const double deviation2 = d0 * d0 + d1 * d1 + d2 * d2 + offDiagonal;
  const double norm2 = tensor[0] * tensor[0] + tensor[4] * tensor[4] + tensor[8] * tensor[8] + offDiagonal;
  // An all-zero tensor, as is common in background voxels, has norm2 = 0 and gets 0 instead of a
  // division by zero. The tensor (2, 1, 0) gives sqrt(1.5 * 2 / 5), about 0.775.
  const double anisotropy = norm2 > 0 ? std::sqrt(1.5 * deviation2 / norm2) : 0.0;
  switch (invariant)
  {
    case Node::FractionalAnisotropy: return anisotropy;
    // The same tensor gives sqrt(2) / sqrt(3), about 0.816. Trace-free tensors are given 0, since
    // the mean is the divisor.
    case Node::RelativeAnisotropy: return mean != 0 ? std::sqrt(deviation2) / (std::sqrt(3.0) * mean) : 0.0;
    case Node::ColorOrientation:
    case Node::ColorOrientationMiddleEigenvector:
    case Node::ColorOrientationMinEigenvector:
      // Without a colour buffer the direction is not needed, so the eigen-decomposition is skipped
      // and only the anisotropy is returned.
      if (rgb)
      {
        double eigenvalues[3];
        double vectors[3][3];
        vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeEigensystem(tensor, eigenvalues, vectors);
        // ComputeEigensystem sorts the eigenvalues from largest to smallest, so columns 0, 1 and 2
        // are the major, middle and minor eigenvectors.
        const int column =
          invariant == Node::ColorOrientation ? 0 : (invariant == Node::ColorOrientationMiddleEigenvector ? 1 : 2);
        for (int c = 0; c < 3; ++c)
        {
          // An eigenvector's sign is arbitrary, so the absolute value gives opposite directions
          // the same colour. The cap is needed because tensors with negative eigenvalues can have
          // an anisotropy above 1: with a zero trace it is sqrt(1.5), about 1.22.
          rgb[c] = std::min(1.0, std::abs(vectors[c][column]) * anisotropy);
        }
      }
      // The scalar that goes with a direction colour is the anisotropy, whichever eigenvector is
      // shown.
      return anisotropy;
    default: break;
  }
  double eigenvalues[3];
  double vectors[3][3];
  vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeEigensystem(tensor, eigenvalues, vectors);
  const double l1 = eigenvalues[0], l2 = eigenvalues[1], l3 = eigenvalues[2];
  switch (invariant)
  {
    case Node::MaxEigenvalue: return l1;
    case Node::MidEigenvalue: return l2;
    case Node::MinEigenvalue: return l3;
    // The three shape measures add up to 1 when the trace is not zero. For eigenvalues (2, 1, 0)
    // they are 1/3 linear, 2/3 planar and 0 spherical.
    case Node::LinearMeasure: return trace != 0 ? (l1 - l2) / trace : 0.0;
    case Node::PlanarMeasure: return trace != 0 ? 2.0 * (l2 - l3) / trace : 0.0;
    case Node::SphericalMeasure: return trace != 0 ? 3.0 * l3 / trace : 0.0;
    default: return 0.0;
  }
}

/// Reads tensor i: straight from the values of float and double arrays,
/// through the array's tuple access otherwise.
template <typename ArrayT>
struct TensorReader
{
  // Borrowed from the array, which must outlive the reader and must not be resized while it is in
  // use.
  const typename ArrayT::ValueType* Values;
  explicit TensorReader(ArrayT* array)
    : Values(array->GetPointer(0))
  {
  }
  void operator()(vtkIdType i, double t[9]) const
  {
    // Nine consecutive values make one tensor, so tensor 2 starts at value 18. The array must have
    // nine components; GetImageTensors checks that.
    const typename ArrayT::ValueType* v = this->Values + 9 * i;
    for (int c = 0; c < 9; ++c)
    {
      t[c] = static_cast<double>(v[c]);
    }
  }
};
template <>
struct TensorReader<vtkDataArray>
{
  vtkDataArray* Array;
  explicit TensorReader(vtkDataArray* array)
    : Array(array)
  {
  }
  // This GetTuple overload fills the caller's buffer, so threads reading at the same time do not
  // share a temporary tuple.
  void operator()(vtkIdType i, double t[9]) const { this->Array->GetTuple(i, t); }
};

/// The invariant of every voxel, and its RGBA colour for a colour-by-
/// direction invariant, over a range of voxels. Each call writes only its
/// own voxels of the output arrays, so ranges run in parallel.
template <typename Reader>
struct InvariantPass
{
  Reader Read;
  int Invariant;
  float* Values;
  /// Four bytes per voxel, or null when no colours are asked for.
  unsigned char* Colors;

  void operator()(vtkIdType begin, vtkIdType end) const
  {
    // The work buffers are local to the call, because all threads may share the one pass object.
    double t[9];
    double rgb[3];
    for (vtkIdType i = begin; i < end; ++i)
    {
      this->Read(i, t);
      // Passing null when no colours are wanted also spares the eigen-decomposition for the
      // direction invariants.
      this->Values[i] = static_cast<float>(EvaluateTensor(t, this->Invariant, this->Colors ? rgb : nullptr));
      if (this->Colors)
      {
        unsigned char* color = this->Colors + 4 * i;
        for (int c = 0; c < 3; ++c)
        {
          // Each channel was capped at 1 and is not negative, so the result fits a byte; 0.5
          // becomes 128.
          color[c] = static_cast<unsigned char>(std::lround(255.0 * rgb[c]));
        }
        color[3] = 255;
      }
    }
  }
};

template <typename Reader>
void RunInvariantPass(Reader read, vtkIdType count, int invariant, float* values, unsigned char* colors)
{
  InvariantPass<Reader> pass{ read, invariant, values, colors };
  // Returns when all voxels are done, so the arrays behind the raw pointers need to stay alive
  // only for the duration of this call.
  vtkSMPTools::For(0, count, pass);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeDisplayNode::vtkKSDLDiffusionTensorVolumeDisplayNode()
{
  // The producers live as long as the node, and only the images they deliver are replaced. Filters
  // connected to their ports therefore stay connected across updates.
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
      // An unknown name is skipped, so the current invariant stays and the setter reports no
      // error.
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
  // The order matters here. The new invariant gives other values for the same input, so the time
  // kept for the auto levels is reset, the image is recomputed, and the levels are then calculated
  // from it. Modified() comes last, so observers find everything in its new state.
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
  // An index outside the table gives -1, which IsValidScalarInvariant rejects because no entry has
  // that value.
  return (n >= 0 && n < InvariantTableSize) ? Invariants[n].Value : -1;
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorVolumeDisplayNode::IsValidScalarInvariant(int invariant)
{
  // The table decides what is valid, not the range of the enumeration: a new enumerator is refused
  // by the setters until it has an entry.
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
    // The null test lets callers pass a missing name; it ends in -1 like an unknown one.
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
  // Cleared first, so the caller gets black instead of unset values when the invariant has no
  // direction colour.
  rgb[0] = rgb[1] = rgb[2] = 0.0;
  if (!IsColorOrientationInvariant(invariant))
  {
    return false;
  }
  EvaluateTensor(tensor, invariant, rgb);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeEigensystem(const double tensor[9], double values[3],
  double vectors[3][3])
{
  double a0[3], a1[3], a2[3];
  // vtkMath::Jacobi takes a matrix as row pointers and overwrites it while iterating, so it is
  // given a local copy and the caller's tensor stays intact.
  double* rows[3] = { a0, a1, a2 };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // Symmetrise: stored tensors may carry rounding noise.
      rows[i][j] = 0.5 * (tensor[3 * i + j] + tensor[3 * j + i]);
    }
  }
  // The eigenvectors end up in the columns of the output: vectors[c][k] is component c of the
  // vector that belongs to values[k].
  double* columns[3] = { vectors[0], vectors[1], vectors[2] };
  vtkMath::Jacobi(rows, values, columns); // sorted, largest first
}

//----------------------------------------------------------------------------
vtkDataArray* vtkKSDLDiffusionTensorVolumeDisplayNode::GetImageTensors(vtkImageData* image)
{
  if (!image)
  {
    return nullptr;
  }
  // The tensor attribute takes precedence, and nine-component scalars serve as the fallback.
  // Arrays with another layout, such as six-component symmetric tensors, are not accepted and give
  // null.
  vtkDataArray* tensors = image->GetPointData()->GetTensors();
  if (tensors && tensors->GetNumberOfComponents() == 9)
  {
    return tensors;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  return scalars && scalars->GetNumberOfComponents() == 9 ? scalars : nullptr;
}

//----------------------------------------------------------------------------
double vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(const double tensor[9], int invariant)
{
  // With no colour buffer, a direction invariant yields the fractional anisotropy.
  return EvaluateTensor(tensor, invariant, nullptr);
}

//----------------------------------------------------------------------------
std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> vtkKSDLDiffusionTensorVolumeDisplayNode::GetSliceGlyphDisplayNodes(
  vtkKSDLVolumeNode* volume)
{
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> nodes;
  // A null volume skips the loop and gives an empty list.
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
  // Makes repeated calls harmless: if the volume already has even one glyph display node, the
  // existing ones are returned and none are added. Without a scene nothing can be created, so the
  // list is empty.
  if (!nodes.empty() || !scene)
  {
    return nodes;
  }
  // The names become part of the node names and of the view IDs, as in "vtkKSDLSliceNodeRed", so
  // they must match the IDs of the slice views.
  const char* const views[] = { "Red", "Yellow", "Green" };
  for (const char* view : views)
  {
    // Each view gets its own properties node, so glyph settings can differ between slices.
    vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> properties;
    properties->SetName((std::string(view) + " glyph properties").c_str());
    scene->AddNode(properties);
    vtkNew<vtkKSDLDiffusionTensorVolumeSliceDisplayNode> slice;
    slice->SetName((std::string(view) + " glyphs").c_str());
    slice->AddViewNodeID((std::string("vtkKSDLSliceNode") + view).c_str());
    scene->AddNode(slice);
    // Nodes refer to each other by ID, so both have been added to the scene before their IDs are
    // used.
    slice->SetAndObserveDiffusionTensorDisplayPropertiesNodeID(properties->GetID());
    if (this->GetColorNodeID())
    {
      slice->SetAndObserveColorNodeID(this->GetColorNodeID());
    }
    volume->AddAndObserveDisplayNodeID(slice->GetID());
    // The vtkNew objects give up their references at the end of each pass. The returned pointers
    // own nothing and rely on the scene to keep the nodes alive.
    nodes.push_back(slice);
  }
  return nodes;
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* /*connection*/)
{
  // The invariant is computed again from the new input.
  this->InvariantInputTime = 0;
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarStagePort()
{
  return this->InvariantProducer ? this->InvariantProducer->GetOutputPort() : this->Superclass::GetScalarStagePort();
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorVolumeDisplayNode::IsInputDisplayable()
{
  // Displayable means that usable tensors were found, not merely that there is an image.
  return GetImageTensors(this->GetInputImageData()) != nullptr;
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarImageDataConnection()
{
  // The producer does not compute anything by itself, so the invariant image has to be refreshed
  // before its connection is handed out.
  this->UpdateImageDataPipeline();
  return this->Superclass::GetScalarImageDataConnection();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLDiffusionTensorVolumeDisplayNode::GetOutputImageDataConnection()
{
  // Direction colours are final RGBA values and bypass the superclass's output. Other invariants,
  // a missing input or an input without tensors take the superclass's route.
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
      // The upstream filter has to run first; its output object could otherwise be empty or out of
      // date, and so would the modification time compared below.
      connection->GetProducer()->Update(connection->GetIndex());
      input = vtkImageData::SafeDownCast(connection->GetProducer()->GetOutputDataObject(connection->GetIndex()));
    }
    vtkDataArray* tensors = GetImageTensors(input);
    vtkMTimeType inputTime = input ? input->GetMTime() : 0;
    // Either difference triggers a new run: the same input with another invariant, or the same
    // invariant with changed data. If both match, the images already in the producers are kept,
    // which makes frequent calls cheap.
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
        // Copies the geometry of the image, such as its extent and spacing, but not its tensors,
        // so the results line up with the input voxel by voxel.
        invariantImage->CopyStructure(input);
        vtkNew<vtkFloatArray> values;
        values->SetName(GetScalarInvariantAsString(this->ScalarInvariant));
        values->SetNumberOfTuples(count);
        vtkNew<vtkUnsignedCharArray> colors;
        colors->SetName(GetScalarInvariantAsString(this->ScalarInvariant));
        colors->SetNumberOfComponents(4);
        // The array stays empty for invariants without colours, which saves four bytes per voxel.
        colors->SetNumberOfTuples(colored ? count : 0);
        // The readers index tensors without bounds checks, so an array shorter than the voxel
        // count must not reach them.
        if (tensors && tensors->GetNumberOfTuples() >= count)
        {
          float* valueData = values->GetPointer(0);
          unsigned char* colorData = colored ? colors->GetPointer(0) : nullptr;
          // Float and double arrays are read straight from memory; other value types go through
          // the slower general access further down.
          if (vtkFloatArray* floats = vtkFloatArray::FastDownCast(tensors))
          {
            RunInvariantPass(TensorReader<vtkFloatArray>(floats), count, this->ScalarInvariant, valueData, colorData);
          }
          else if (vtkDoubleArray* doubles = vtkDoubleArray::FastDownCast(tensors))
          {
            RunInvariantPass(TensorReader<vtkDoubleArray>(doubles), count, this->ScalarInvariant, valueData, colorData);
          }
          else
          {
            RunInvariantPass(TensorReader<vtkDataArray>(tensors), count, this->ScalarInvariant, valueData, colorData);
          }
        }
        else
        {
          // Without usable tensors the image keeps its size but holds zeros. Its colours are then
          // transparent black, unlike computed voxels, whose alpha is 255.
          values->FillValue(0.0f);
          colors->FillValue(0);
        }
        invariantImage->GetPointData()->SetScalars(values);
        if (colored)
        {
          colorImage->CopyStructure(input);
          colorImage->GetPointData()->SetScalars(colors);
        }
      }
      // Both producers are given new images on each run. Without an input, or without colours for
      // the second one, these are empty, so results from an earlier run do not linger.
      this->InvariantProducer->SetOutput(invariantImage);
      this->ColorProducer->SetOutput(colorImage);
    }
  }
  // Runs last, so the superclass's stages work on the image just set, and it runs even when the
  // invariant did not have to be computed again.
  this->Superclass::UpdateImageDataPipeline();
}

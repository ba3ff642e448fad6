/*
 * Turns one volume into the coloured image of one slice view: the volume's image, or one derived
 * from it, is resliced along the slice plane, coloured, and made transparent outside the volume.
 * The constructor builds the filters once; UpdateConnections picks what is resliced,
 * UpdateTransforms sets plane and slab, and UpdateImageDisplay routes the result through a label,
 * colour or scalar branch. MapToColors serves both the label and the scalar branch, so each of
 * them checks its input and lookup table again. The setters run the updates they need.
 */
#include "vtkKSDLSliceLayerLogic.h"

#include "vtkKSDLImageLabelOutline.h"

#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkKSDLDiffusionWeightedVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVectorVolumeDisplayNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkDataArray.h>
#include <vtkImageAppendComponents.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkImageExtractComponents.h>
#include <vtkImageMapToColors.h>
#include <vtkImageMapToWindowLevelColors.h>
#include <vtkImageReslice.h>
#include <vtkImageStencil.h>
#include <vtkImageThreshold.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <cmath>

vtkStandardNewMacro(vtkKSDLSliceLayerLogic);

namespace
{
/// The lookup table coloring the window's 0-255: a copy of \a lookup on that
/// range, remapped by the window mapping and inversion when \a remapped.
vtkSmartPointer<vtkScalarsToColors> WindowedLookupOf(vtkScalarsToColors* lookup, bool remapped, int mapping,
  int inverted)
{
  // NewInstance hands over a reference that Take adopts without adding another. Working on a copy
  // keeps the range of the display node's own table untouched.
  vtkSmartPointer<vtkScalarsToColors> windowed = vtkSmartPointer<vtkScalarsToColors>::Take(lookup->NewInstance());
  windowed->DeepCopy(lookup);
  windowed->SetRange(0.0, 255.0);
  if (!remapped)
  {
    return windowed;
  }
  // Window fraction t takes the colour at MapWindowFraction(t) of the
  // lookup, read from its top down when inverted.
  vtkNew<vtkLookupTable> remappedLookup;
  // Entry i stands for the windowed value i, because 256 entries cover the range 0 to 255.
  remappedLookup->SetNumberOfTableValues(256);
  remappedLookup->SetRange(0.0, 255.0);
  for (int i = 0; i < 256; ++i)
  {
    // When inverted, entry 0 reads t = 1.0 and entry 255 reads t = 0.0; otherwise entry 0 reads
    // 0.0 and entry 255 reads 1.0.
    const double t = (inverted ? 255 - i : i) / 255.0;
    const double position = 255.0 * vtkKSDLScalarVolumeDisplayNode::MapWindowFraction(t, mapping);
    double rgb[3];
    windowed->GetColor(position, rgb);
    // Opacity is read at the same position as the colour, so transparent parts of the table move
    // together with their colours.
    remappedLookup->SetTableValue(i, rgb[0], rgb[1], rgb[2], windowed->GetOpacity(position));
  }
  // The returned smart pointer takes its own reference before vtkNew releases the table at the end
  // of the scope.
  return remappedLookup.GetPointer();
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSliceLayerLogic::vtkKSDLSliceLayerLogic()
{
  this->XYToIJK = vtkSmartPointer<vtkMatrix4x4>::New();
  this->ExtractFirstComponent = vtkSmartPointer<vtkImageExtractComponents>::New();
  this->ExtractFirstComponent->SetComponents(0);

  this->Reslice = vtkSmartPointer<vtkImageReslice>::New();
  // With unit spacing and zero origin an output pixel's index is its XY position in the view, so
  // the reslice axes alone carry the mapping into the volume.
  this->Reslice->SetOutputSpacing(1.0, 1.0, 1.0);
  this->Reslice->SetOutputOrigin(0.0, 0.0, 0.0);
  // One pixel until UpdateTransforms learns the size of the slice view.
  this->Reslice->SetOutputExtent(0, 0, 0, 0, 0, 0);
  this->Reslice->SetBackgroundLevel(0.0);
  // ClipOutside reads this stencil to tell pixels inside the volume from those outside it; the
  // background level alone could not be told from a real voxel of value 0.
  this->Reslice->GenerateStencilOutputOn();
  this->Reslice->AutoCropOutputOff();
  this->Reslice->SetInterpolationModeToLinear();

  // Scalars: window/level to grey 0-255, then the lookup table.
  this->MapToWindowLevel = vtkSmartPointer<vtkImageMapToWindowLevelColors>::New();
  this->MapToWindowLevel->SetOutputFormatToLuminance();
  this->MapToWindowLevel->SetInputConnection(this->Reslice->GetOutputPort());
  this->MapToColors = vtkSmartPointer<vtkImageMapToColors>::New();
  this->MapToColors->SetOutputFormatToRGBA();

  // Makes an alpha channel from the resliced values before window/level: 255 within the threshold
  // range, 0 elsewhere. Its unsigned char output matches the type of the colours it is appended
  // to.
  this->Threshold = vtkSmartPointer<vtkImageThreshold>::New();
  this->Threshold->SetInputConnection(this->Reslice->GetOutputPort());
  this->Threshold->SetInValue(255);
  this->Threshold->SetOutValue(0);
  this->Threshold->ReplaceInOn();
  this->Threshold->ReplaceOutOn();
  this->Threshold->SetOutputScalarTypeToUnsignedChar();
  // Drops the alpha that came with the colours, so that the threshold's alpha takes its place.
  this->ExtractRGB = vtkSmartPointer<vtkImageExtractComponents>::New();
  this->ExtractRGB->SetComponents(0, 1, 2);
  this->ExtractRGB->SetInputConnection(this->MapToColors->GetOutputPort());
  this->AppendAlpha = vtkSmartPointer<vtkImageAppendComponents>::New();
  // The order of the two inputs matters: the colours fill components 0 to 2 and the threshold
  // fills component 3, which is alpha.
  this->AppendAlpha->AddInputConnection(this->ExtractRGB->GetOutputPort());
  this->AppendAlpha->AddInputConnection(this->Threshold->GetOutputPort());

  this->LabelOutline = vtkSmartPointer<vtkKSDLImageLabelOutline>::New();
  this->LabelOutline->SetInputConnection(this->Reslice->GetOutputPort());

  // Plain opaque ramp in which value i gives grey i / 255, used where grey scalars have to pass
  // through a lookup table.
  this->GreyLookup = vtkSmartPointer<vtkLookupTable>::New();
  this->GreyLookup->SetNumberOfTableValues(256);
  this->GreyLookup->SetRange(0, 255);
  for (int i = 0; i < 256; ++i)
  {
    this->GreyLookup->SetTableValue(i, i / 255.0, i / 255.0, i / 255.0, 1.0);
  }

  // Used for labels when the display node offers no lookup table.
  this->FallbackLabelLookup = vtkSmartPointer<vtkLookupTable>::New();
  this->FallbackLabelLookup->SetNumberOfTableValues(256);
  this->FallbackLabelLookup->SetRange(0, 255);
  this->FallbackLabelLookup->Build();
  for (int i = 0; i < 256; ++i)
  {
    // Stepping the hue by the golden ratio's fraction keeps neighbouring labels apart: label 1
    // gets hue 0.618, label 2 gets 1.236 - 1 = 0.236 and label 3 gets 1.854 - 1 = 0.854.
    double hue = i * 0.618033988749895;
    hue -= std::floor(hue);
    double rgb[3];
    vtkMath::HSVToRGB(hue, 0.7, 0.9, rgb, rgb + 1, rgb + 2);
    // Label 0 is the background and stays fully transparent, so layers below show through.
    this->FallbackLabelLookup->SetTableValue(i, rgb[0], rgb[1], rgb[2], i == 0 ? 0.0 : 1.0);
  }

  // Pixels where the plane leaves the volume are transparent.
  this->ClipOutside = vtkSmartPointer<vtkImageStencil>::New();
  this->ClipOutside->SetStencilConnection(this->Reslice->GetStencilOutputPort());
  this->ClipOutside->SetBackgroundColor(0.0, 0.0, 0.0, 0.0);
  this->ClipOutside->SetInputConnection(this->MapToColors->GetOutputPort());

  // Resliced RGB colours get an opaque alpha channel.
  this->OpaqueAlpha = vtkSmartPointer<vtkImageConstantPad>::New();
  this->OpaqueAlpha->SetInputConnection(this->Reslice->GetOutputPort());
  // The input has three components, so the fourth is one the pad filter adds and fills with the
  // constant, 255 being opaque for 8-bit colours.
  this->OpaqueAlpha->SetOutputNumberOfScalarComponents(4);
  this->OpaqueAlpha->SetConstant(255.0);
}

//----------------------------------------------------------------------------
vtkKSDLSliceLayerLogic::~vtkKSDLSliceLayerLogic() = default;

//----------------------------------------------------------------------------
void vtkKSDLSliceLayerLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "VolumeNode: " << (this->VolumeNode ? this->VolumeNode->GetID() : "(none)") << "\n";
  os << indent << "IsLabelLayer: " << this->IsLabelLayer << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLayerLogic::SetVolumeNode(vtkKSDLVolumeNode* volumeNode)
{
  if (this->VolumeNode == volumeNode)
  {
    return;
  }
  this->VolumeNode = volumeNode;
  // UpdateTransforms stops at once without a slice node, yet the input and the display branch
  // still follow the new volume.
  this->UpdateConnections();
  this->UpdateTransforms();
  this->UpdateImageDisplay();
  this->Modified();
}

// Besides the geometry, the slice node decides whether labels are drawn as outlines, hence the
// display update. With a null node UpdateTransforms returns early and the reslice keeps its last
// extent and axes.
void vtkKSDLSliceLayerLogic::SetSliceNode(vtkKSDLSliceNode* sliceNode)
{
  if (this->SliceNode == sliceNode)
  {
    return;
  }
  this->SliceNode = sliceNode;
  this->UpdateTransforms();
  this->UpdateImageDisplay();
  this->Modified();
}

// The flag changes which image is resliced and how it is coloured, but not the plane, so the
// transforms are left as they are.
void vtkKSDLSliceLayerLogic::SetIsLabelLayer(bool label)
{
  if (this->IsLabelLayer == label)
  {
    return;
  }
  this->IsLabelLayer = label;
  this->UpdateConnections();
  this->UpdateImageDisplay();
  this->Modified();
}

vtkKSDLVolumeDisplayNode* vtkKSDLSliceLayerLogic::GetVolumeDisplayNode()
{
  return this->VolumeNode ? this->VolumeNode->GetVolumeDisplayNode() : nullptr;
}

// Both the image and its pipeline connection are required: the first gives spacing, origin and
// scalar type, the second feeds the filters.
bool vtkKSDLSliceLayerLogic::HasImage()
{
  return this->VolumeNode && this->VolumeNode->GetImageData() && this->VolumeNode->GetImageDataConnection();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLSliceLayerLogic::GetDisplayedImageConnection(bool& colors)
{
  // Needs a volume node with an image; UpdateConnections checks HasImage() before calling. The
  // flag tells the caller that the returned image already holds colours. The result can be null,
  // also when the flag is true.
  colors = false;
  vtkAlgorithmOutput* volumeImage = this->VolumeNode->GetImageDataConnection();
  vtkKSDLVolumeDisplayNode* display = this->GetVolumeDisplayNode();
  // A label map volume counts as a label even in a layer that is not a label layer. Labels skip
  // the display node's derived images, since their voxel values must reach the lookup table
  // unchanged.
  const bool label = this->IsLabelLayer || vtkKSDLLabelMapVolumeNode::SafeDownCast(this->VolumeNode) != nullptr;
  // These display nodes compute what they show from the volume's image, and
  // keep it until the image or their mode changes: the slice reslices their
  // result (when they are fed with this volume's image).
  if (!label && display && display->GetInputImageDataConnection() == volumeImage)
  {
    if (vtkKSDLDiffusionTensorVolumeDisplayNode* tensorDisplay =
          vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(display))
    {
      // Such an invariant is shown as colours, taken from the display node's final output; the
      // other invariants are single values that still go through window/level here.
      if (vtkKSDLDiffusionTensorVolumeDisplayNode::IsColorOrientationInvariant(tensorDisplay->GetScalarInvariant()))
      {
        colors = true;
        return tensorDisplay->GetOutputImageDataConnection();
      }
      return tensorDisplay->GetScalarImageDataConnection();
    }
    if (vtkKSDLDiffusionWeightedVolumeDisplayNode::SafeDownCast(display))
    {
      return display->GetScalarImageDataConnection();
    }
    if (vtkKSDLVectorVolumeDisplayNode* vectorDisplay = vtkKSDLVectorVolumeDisplayNode::SafeDownCast(display))
    {
      // In colour mode the volume's own components are the colours, so no derived image is needed.
      if (vectorDisplay->GetShowsColors())
      {
        colors = true;
        return volumeImage;
      }
      return vectorDisplay->GetScalarImageDataConnection();
    }
  }
  // Looked up only after the display nodes above had their turn, because a tensor volume can have
  // an image without scalars and still be shown through its display node.
  vtkDataArray* scalars = this->VolumeNode->GetImageData()->GetPointData()->GetScalars();
  if (!scalars)
  {
    // Nothing to sample (e.g. tensors without a tensor display node).
    return nullptr;
  }
  if (scalars->GetNumberOfComponents() > 1 && !label && display &&
      display->GetInputImageDataConnection() == volumeImage && vtkKSDLScalarVolumeDisplayNode::SafeDownCast(display))
  {
    // Several components under a scalar display: the component it chose
    // (a multi-frame volume's display shows one frame).
    if (vtkAlgorithmOutput* component = display->GetScalarImageDataConnection())
    {
      // When the display offers no component, control falls through to the first-component case
      // below.
      return component;
    }
  }
  if (scalars->GetNumberOfComponents() > 1)
  {
    // Several components: the slice shows the first one.
    if (this->ExtractFirstComponent->GetNumberOfInputConnections(0) != 1 ||
        this->ExtractFirstComponent->GetInputConnection(0, 0) != volumeImage)
    {
      this->ExtractFirstComponent->SetInputConnection(volumeImage);
    }
    return this->ExtractFirstComponent->GetOutputPort();
  }
  return volumeImage;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLayerLogic::UpdateConnections()
{
  bool colors = false;
  vtkAlgorithmOutput* input = this->HasImage() ? this->GetDisplayedImageConnection(colors) : nullptr;
  // A null input clears the flag even if the display node reported colours, so UpdateImageDisplay
  // does not take the colour branch with nothing to show.
  this->ShowsColors = input && colors;
  if (!input)
  {
    // Disconnecting both filters lets go of the former volume's image. The connection getters test
    // the number of reslice inputs and so return null from here on.
    this->ExtractFirstComponent->RemoveAllInputConnections(0);
    this->Reslice->RemoveAllInputConnections(0);
    return;
  }
  if (this->Reslice->GetNumberOfInputConnections(0) != 1 || this->Reslice->GetInputConnection(0, 0) != input)
  {
    this->Reslice->SetInputConnection(input);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLayerLogic::UpdateTransforms()
{
  if (!this->SliceNode)
  {
    return;
  }
  // Done before the geometry, so the reslice already has the image that the axes below are
  // computed for.
  this->UpdateConnections();
  const int* dims = this->SliceNode->GetDimensions();
  // Extents include both ends: a view of 400 x 300 x 1 pixels gives 0-399, 0-299 and 0-0.
  this->Reslice->SetOutputExtent(0, dims[0] - 1, 0, dims[1] - 1, 0, dims[2] - 1);
  // The pad filter has a whole extent of its own, which must equal the reslice extent or colour
  // images would be cropped or padded.
  this->OpaqueAlpha->SetOutputWholeExtent(0, dims[0] - 1, 0, dims[1] - 1, 0, dims[2] - 1);
  if (!this->HasImage())
  {
    this->XYToIJK->Identity();
    return;
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  if (!this->VolumeNode->GetIJKToWorldMatrix(ijkToRAS))
  {
    // Non-linear parent transform: shown without it.
    this->VolumeNode->GetIJKToRASMatrix(ijkToRAS);
  }
  vtkNew<vtkMatrix4x4> rasToIJK;
  // Read from right to left, the product takes a view position to RAS and from there to a voxel
  // index.
  vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
  vtkMatrix4x4::Multiply4x4(rasToIJK, this->SliceNode->GetXYToRAS(), this->XYToIJK);

  // The reslice filter samples the image in its own physical frame.
  vtkImageData* image = this->VolumeNode->GetImageData();
  // (origin + index * spacing; the volume node keeps the orientation itself).
  vtkNew<vtkMatrix4x4> indexToPhysical;
  // Per axis, physical = origin + index * spacing: with origin -10 and spacing 0.5, index 4 lies
  // at -8.
  for (int i = 0; i < 3; ++i)
  {
    indexToPhysical->SetElement(i, i, image->GetSpacing()[i]);
    indexToPhysical->SetElement(i, 3, image->GetOrigin()[i]);
  }
  vtkNew<vtkMatrix4x4> axes;
  // The reslice axes take view positions to the image's physical frame, so this step follows
  // XYToIJK rather than replacing it; XYToIJK itself stays in voxel indices and is used again for
  // the slab.
  vtkMatrix4x4::Multiply4x4(indexToPhysical, this->XYToIJK, axes);
  if (!this->Reslice->GetResliceAxes())
  {
    // The filter keeps its own reference, so the matrix outlives this scope and later calls only
    // copy values into it.
    vtkNew<vtkMatrix4x4> owned;
    this->Reslice->SetResliceAxes(owned);
  }
  bool axesChanged = false;
  for (int i = 0; i < 16 && !axesChanged; ++i)
  {
    // Walks the 4 x 4 matrix row by row (i = 6 is row 1, column 2) and stops at the first element
    // that differs. The comparison is exact, so the smallest change counts.
    axesChanged = this->Reslice->GetResliceAxes()->GetElement(i / 4, i % 4) != axes->GetElement(i / 4, i % 4);
  }
  if (axesChanged)
  {
    // Only real changes re-run the reslice.
    this->Reslice->GetResliceAxes()->DeepCopy(axes);
    this->Reslice->Modified();
  }

  // Thick slab: samples one voxel apart along the normal across the thickness.
  this->SlabSlices = 1;
  // Thickness in millimetres of one view Z step; the maximum keeps a zero depth from dividing by
  // zero.
  double zSpacingMM = this->SliceNode->GetFieldOfView()[2] / std::max(1, dims[2]);
  // The third column of XYToIJK is the step in voxel indices for one unit of view Z, so its length
  // is the number of voxels crossed per unit.
  double normalIJK[3] = { this->XYToIJK->GetElement(0, 2), this->XYToIJK->GetElement(1, 2),
    this->XYToIJK->GetElement(2, 2) };
  double voxelsPerZ = vtkMath::Norm(normalIJK);
  // A zero length would make the division below fail, so such a plane is shown as a single slice.
  if (this->SliceNode->GetSlabReconstructionEnabled() && voxelsPerZ > 0.0)
  {
    double voxelStepZ = 1.0 / voxelsPerZ; // one voxel along the normal, in view Z units
    double voxelStepMM = voxelStepZ * zSpacingMM;
    // Rounds to the nearest count, at least 1. With 1 mm per Z unit and 0.5 voxels per unit, one
    // voxel is 2 units or 2 mm; a thickness of 10 mm gives floor(5.5) = 5 samples, and 0.5 mm
    // gives floor(0.75) = 0, raised to 1.
    this->SlabSlices =
      std::max(1, static_cast<int>(std::floor(this->SliceNode->GetSlabReconstructionThickness() / voxelStepMM + 0.5)));
    // The fraction is relative to the output Z spacing, which the constructor fixed at 1, so the
    // step in view Z units can be used directly.
    this->Reslice->SetSlabSliceSpacingFraction(voxelStepZ);
    switch (this->SliceNode->GetSlabReconstructionType())
    {
      case vtkKSDLSliceNode::SlabMin: this->Reslice->SetSlabModeToMin(); break;
      case vtkKSDLSliceNode::SlabMean: this->Reslice->SetSlabModeToMean(); break;
      case vtkKSDLSliceNode::SlabSum: this->Reslice->SetSlabModeToSum(); break;
      // An unknown type is shown as a maximum slab too.
      case vtkKSDLSliceNode::SlabMax:
      default: this->Reslice->SetSlabModeToMax(); break;
    }
  }
  else
  {
    // Undoes the step of an earlier slab, so that switching the slab off leaves no trace of it.
    this->Reslice->SetSlabSliceSpacingFraction(1.0);
  }
  this->Reslice->SetSlabNumberOfSlices(this->SlabSlices);
}

int vtkKSDLSliceLayerLogic::GetSlabNumberOfSlices() const
{
  return this->SlabSlices;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceLayerLogic::UpdateImageDisplay()
{
  // The display node's mode decides what is resliced (scalars or colours).
  this->UpdateConnections();
  vtkKSDLVolumeDisplayNode* display = this->GetVolumeDisplayNode();
  bool label = this->IsLabelLayer || vtkKSDLLabelMapVolumeNode::SafeDownCast(this->VolumeNode) != nullptr;
  vtkScalarsToColors* lookup = display ? display->GetColorLookup() : nullptr;
  if (label)
  {
    // Blending would invent labels: halfway between labels 2 and 4 a linear sample reads 3, which
    // is a different label.
    this->Reslice->SetInterpolationModeToNearestNeighbor();
    bool outline = this->SliceNode && this->SliceNode->GetUseLabelOutline();
    vtkAlgorithmOutput* labels = outline ? this->LabelOutline->GetOutputPort() : this->Reslice->GetOutputPort();
    if (this->MapToColors->GetInputConnection(0, 0) != labels)
    {
      this->MapToColors->SetInputConnection(labels);
    }
    // Used as it is, without the 0-255 copy made for scalars, because label values index the table
    // by its own range.
    vtkScalarsToColors* labelLookup = lookup ? lookup : this->FallbackLabelLookup.GetPointer();
    if (this->MapToColors->GetLookupTable() != labelLookup)
    {
      this->MapToColors->SetLookupTable(labelLookup);
    }
    if (this->ClipOutside->GetInputConnection(0, 0) != this->MapToColors->GetOutputPort())
    {
      this->ClipOutside->SetInputConnection(this->MapToColors->GetOutputPort());
    }
    return;
  }

  // Without a display node the scalars are interpolated linearly.
  bool interpolate = !display || display->GetInterpolate();
  if (interpolate)
  {
    this->Reslice->SetInterpolationModeToLinear();
  }
  else
  {
    this->Reslice->SetInterpolationModeToNearestNeighbor();
  }
  if (this->ShowsColors)
  {
    // Colours are shown as they are: no window/level, threshold or lookup.
    vtkAlgorithmOutput* colors = this->Reslice->GetOutputPort();
    // Three components need an alpha channel added for the transparent background to work; images
    // with their own fourth component go on directly.
    if (this->ResliceInputComponents() == 3)
    {
      colors = this->OpaqueAlpha->GetOutputPort();
    }
    if (this->ClipOutside->GetInputConnection(0, 0) != colors)
    {
      this->ClipOutside->SetInputConnection(colors);
    }
    return;
  }
  // These defaults serve a display that is missing or not a scalar one. They cover 127.5 - 127.5 =
  // 0 to 127.5 + 127.5 = 255, without threshold, remapping or inversion.
  double window = 255.0, level = 127.5;
  bool threshold = false;
  double lower = 0.0, upper = 0.0;
  int mapping = vtkKSDLScalarVolumeDisplayNode::WindowMappingLinear;
  int inverted = 0;
  if (vtkKSDLScalarVolumeDisplayNode* scalarDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(display))
  {
    window = scalarDisplay->GetWindow();
    level = scalarDisplay->GetLevel();
    threshold = scalarDisplay->GetApplyThreshold() != 0;
    lower = scalarDisplay->GetLowerThreshold();
    upper = scalarDisplay->GetUpperThreshold();
    mapping = scalarDisplay->GetWindowMappingMethod();
    inverted = scalarDisplay->GetInvertDisplayScalarRange();
  }
  const bool remapped = inverted || mapping != vtkKSDLScalarVolumeDisplayNode::WindowMappingLinear;
  if (!lookup && remapped)
  {
    // Inverted or non-linear grey goes through the grey ramp, remapped below.
    lookup = this->GreyLookup;
  }
  // The scale is 255 / window, so a zero window is replaced by a tiny one, which acts as a step at
  // the level. For comparison, window 400 and level 40 spread the values -160 to 240 over 0-255.
  this->MapToWindowLevel->SetWindow(window != 0.0 ? window : 1e-6);
  this->MapToWindowLevel->SetLevel(level);
  // Without a lookup table the window/level filter passes 8-bit input through
  // untouched (one grey component, no alpha) when the window is exactly
  // 255 / 127.5, which automatic window/level gives on 8-bit data. That
  // window/level is then mapped to grey through a plain ramp instead; the
  // grey levels are the same for every scalar type.
  if (!lookup && window == 255.0 && level == 127.5)
  {
    lookup = this->GreyLookup;
  }
  vtkAlgorithmOutput* rgba = nullptr;
  if (!lookup)
  {
    // Grey: window/level straight to RGBA, one pass.
    this->MapToWindowLevel->SetOutputFormatToRGBA();
    rgba = this->MapToWindowLevel->GetOutputPort();
  }
  else
  {
    // The grey branch leaves this filter on RGBA, so the format is set back each time: the lookup
    // table must receive the single windowed value.
    this->MapToWindowLevel->SetOutputFormatToLuminance();
    if (this->MapToColors->GetInputConnection(0, 0) != this->MapToWindowLevel->GetOutputPort())
    {
      this->MapToColors->SetInputConnection(this->MapToWindowLevel->GetOutputPort());
    }
    rgba = this->MapToColors->GetOutputPort();
  }
  // The window maps the scalars onto 0-255; the lookup table colours that range.
  if (lookup && (lookup != this->WindowedLookupSource || lookup->GetMTime() != this->WindowedLookupSourceTime ||
                  mapping != this->WindowedLookupMapping || inverted != this->WindowedLookupInverted))
  {
    // The copy is kept until the source table, its modification time, the mapping or the inversion
    // changes. Edits made to the same table in place are noticed through the time recorded below.
    this->WindowedLookup = WindowedLookupOf(lookup, remapped, mapping, inverted);
    this->WindowedLookupSource = lookup;
    this->WindowedLookupSourceTime = lookup->GetMTime();
    this->WindowedLookupMapping = mapping;
    this->WindowedLookupInverted = inverted;
  }
  // Checked apart from the rebuild, because the label branch may have put its own table on
  // MapToColors while the cached copy was still current.
  if (lookup && this->MapToColors->GetLookupTable() != this->WindowedLookup)
  {
    this->MapToColors->SetLookupTable(this->WindowedLookup);
  }

  if (threshold)
  {
    // Resliced from the volume's own voxels (or one of their components),
    // the voxels keep the volume's type: integer voxels pass exactly within
    // the range shown. Values a display node derives are compared as they are.
    vtkImageData* image = this->VolumeNode ? this->VolumeNode->GetImageData() : nullptr;
    vtkAlgorithmOutput* resliced =
      this->Reslice->GetNumberOfInputConnections(0) == 1 ? this->Reslice->GetInputConnection(0, 0) : nullptr;
    // The type comes from the volume's image, which only describes the resliced values if the
    // reslice is fed by that image or by its first component. Everything else is treated as
    // double.
    const bool ownVoxels = image && resliced &&
                           (resliced == this->VolumeNode->GetImageDataConnection() ||
                             resliced == this->ExtractFirstComponent->GetOutputPort());
    double range[2];
    vtkKSDLScalarVolumeDisplayNode::GetVoxelThresholdRange(ownVoxels ? image->GetScalarType() : VTK_DOUBLE, lower,
      upper, range);
    // The threshold filter was wired to the reslice output in the constructor, so it compares
    // original values and does not depend on window and level.
    this->Threshold->ThresholdBetween(range[0], range[1]);
    if (this->ExtractRGB->GetInputConnection(0, 0) != rgba)
    {
      // The colours come from the window/level filter or from MapToColors, depending on the branch
      // taken above, so the input can change between calls.
      this->ExtractRGB->SetInputConnection(rgba);
    }
    rgba = this->AppendAlpha->GetOutputPort();
  }
  // Clipping comes last in every branch, so pixels outside the volume are transparent whatever
  // alpha the steps before gave them.
  if (this->ClipOutside->GetInputConnection(0, 0) != rgba)
  {
    this->ClipOutside->SetInputConnection(rgba);
  }
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLSliceLayerLogic::GetImageDataConnection()
{
  // Null without an image or a reslice input, so callers can leave the layer out instead of
  // running an unconnected pipeline.
  return this->HasImage() && this->Reslice->GetNumberOfInputConnections(0) ? this->ClipOutside->GetOutputPort()
                                                                           : nullptr;
}

// The sampled values before any window, lookup table, threshold or clipping; null under the same
// conditions as the displayed image.
vtkAlgorithmOutput* vtkKSDLSliceLayerLogic::GetReslicedImageDataConnection()
{
  return this->HasImage() && this->Reslice->GetNumberOfInputConnections(0) ? this->Reslice->GetOutputPort() : nullptr;
}

vtkAlgorithmOutput* vtkKSDLSliceLayerLogic::GetVolumeExtentStencilConnection()
{
  return this->HasImage() && this->Reslice->GetNumberOfInputConnections(0) ? this->Reslice->GetStencilOutputPort()
                                                                           : nullptr;
}

// Looks at the data object the producer holds at present and does not run it. Returns 0 when there
// is no input, no image or no scalars.
int vtkKSDLSliceLayerLogic::ResliceInputComponents()
{
  vtkAlgorithmOutput* input =
    this->Reslice->GetNumberOfInputConnections(0) ? this->Reslice->GetInputConnection(0, 0) : nullptr;
  vtkImageData* image = input && input->GetProducer()
                          ? vtkImageData::SafeDownCast(input->GetProducer()->GetOutputDataObject(input->GetIndex()))
                          : nullptr;
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  return scalars ? scalars->GetNumberOfComponents() : 0;
}

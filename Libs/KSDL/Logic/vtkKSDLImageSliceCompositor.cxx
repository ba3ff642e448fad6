/*
 * Blends up to three RGBA byte layers, a background, a foreground and labels, into one RGBA image.
 * The first connected layer sets the output geometry, each connected input is then requested
 * whole, and RequestData either passes a lone background through or blends pixel by pixel. A
 * stencil or the background's own alpha can confine the two upper layers to the background volume.
 * Since layers are matched by pixel index, they must have as many pixels as the output.
 */
#include "vtkKSDLImageSliceCompositor.h"

#include <vtkImageData.h>
#include <vtkImageStencilData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cstring>
#include <vector>

vtkStandardNewMacro(vtkKSDLImageSliceCompositor);

namespace
{
inline unsigned char ClampByte(double v)
{
  // The added half turns the truncating cast into rounding: 127.5 gives 128, while 254.8 becomes
  // 255.3 and is held at 255.
  return static_cast<unsigned char>(std::max(0.0, std::min(255.0, v + 0.5)));
}

/// The layer's pixels when it is an RGBA unsigned char image of \a count pixels.
const unsigned char* LayerPixels(vtkImageData* image, vtkIdType count)
{
  if (!image || image->GetScalarType() != VTK_UNSIGNED_CHAR || image->GetNumberOfScalarComponents() != 4 ||
      image->GetNumberOfPoints() != count)
  {
    // Null stands for both an absent and an unusable layer, so the pixel loop needs a single
    // pointer test.
    return nullptr;
  }
  return static_cast<const unsigned char*>(image->GetScalarPointer());
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLImageSliceCompositor::vtkKSDLImageSliceCompositor()
{
  // Ports 0 to 2 take the background, foreground and label layers; the remaining one takes the
  // stencil.
  this->SetNumberOfInputPorts(4);
  this->SetNumberOfOutputPorts(1);
}

vtkKSDLImageSliceCompositor::~vtkKSDLImageSliceCompositor() = default;

//----------------------------------------------------------------------------
void vtkKSDLImageSliceCompositor::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Compositing: " << this->Compositing << "\n";
  os << indent << "ForegroundOpacity: " << this->ForegroundOpacity << "\n";
  os << indent << "LabelOpacity: " << this->LabelOpacity << "\n";
  os << indent << "ClipToBackground: " << this->ClipToBackground << "\n";
}

//----------------------------------------------------------------------------
int vtkKSDLImageSliceCompositor::FillInputPortInformation(int port, vtkInformation* info)
{
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(),
    port == BackgroundStencilPort ? "vtkImageStencilData" : "vtkImageData");
  // As no port has to be connected, code that reads a port must first check its information
  // object.
  info->Set(vtkAlgorithm::INPUT_IS_OPTIONAL(), 1);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLImageSliceCompositor::RequestInformation(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  int extent[6];
  std::copy(this->EmptyExtent, this->EmptyExtent + 6, extent);
  double spacing[3] = { 1, 1, 1 }, origin[3] = { 0, 0, 0 };
  // The lowest connected port wins, so a foreground without a background still defines the output.
  // With no layer at all, the values set above stand.
  for (int port = 0; port < 3; ++port)
  {
    vtkInformation* inInfo = inputVector[port]->GetInformationObject(0);
    if (inInfo)
    {
      inInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent);
      inInfo->Get(vtkDataObject::SPACING(), spacing);
      inInfo->Get(vtkDataObject::ORIGIN(), origin);
      break;
    }
  }
  outInfo->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent, 6);
  outInfo->Set(vtkDataObject::SPACING(), spacing, 3);
  outInfo->Set(vtkDataObject::ORIGIN(), origin, 3);
  vtkDataObject::SetPointDataActiveScalarInfo(outInfo, VTK_UNSIGNED_CHAR, 4);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLImageSliceCompositor::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector*)
{
  // Whole inputs: the layers are as large as the view.
  for (int port = 0; port < this->GetNumberOfInputPorts(); ++port)
  {
    vtkInformation* inInfo = inputVector[port]->GetInformationObject(0);
    if (inInfo)
    {
      int whole[6];
      inInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), whole);
      // RequestData fills the whole extent, so a smaller update request from downstream must not
      // be passed on: a partial layer would not match the output's pixel count.
      inInfo->Set(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(), whole, 6);
    }
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLImageSliceCompositor::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  vtkImageData* output = vtkImageData::GetData(outInfo);
  vtkImageData* layers[3] = { nullptr, nullptr, nullptr };
  for (int port = 0; port < 3; ++port)
  {
    if (inputVector[port]->GetInformationObject(0))
    {
      layers[port] = vtkImageData::GetData(inputVector[port]);
    }
  }
  int extent[6];
  outInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent);
  // Computed before the output is allocated: extent 0..511, 0..511, 0..0 gives 262144 pixels. The
  // cast comes first so that the product is formed in vtkIdType.
  const vtkIdType expected =
    static_cast<vtkIdType>(extent[1] - extent[0] + 1) * (extent[3] - extent[2] + 1) * (extent[5] - extent[4] + 1);
  // Opacities, mode and clipping affect only the upper layers, so none of them matters here. The
  // output then shares its scalars with the input and must not be modified in place.
  if (layers[0] && !layers[1] && !layers[2] && LayerPixels(layers[0], expected))
  {
    // The background alone is the result: no copy.
    output->ShallowCopy(layers[0]);
    return 1;
  }
  output->SetExtent(extent);
  output->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  const vtkIdType count = output->GetNumberOfPoints();
  unsigned char* out = static_cast<unsigned char*>(output->GetScalarPointer());
  if (count == 0 || !out)
  {
    return 1;
  }
  memset(out, 0, static_cast<size_t>(count) * 4);

  const unsigned char* bg = LayerPixels(layers[0], count);
  const unsigned char* fg = LayerPixels(layers[1], count);
  const unsigned char* lb = LayerPixels(layers[2], count);
  for (int port = 0; port < 3; ++port)
  {
    if (layers[port] && !LayerPixels(layers[port], count))
    {
      vtkErrorMacro("RequestData: layer " << port << " is not an RGBA image of the output's size; it is left out");
    }
  }
  // Without a usable background there is nothing to clip to, and the upper layers are drawn
  // everywhere.
  const bool clip = this->ClipToBackground && bg;
  // Inside the background volume: from its stencil when given (the stencil's
  // extents are those of the layers), else where its pixel is not transparent.
  std::vector<unsigned char> inside;
  vtkImageStencilData* stencil = clip && inputVector[BackgroundStencilPort]->GetInformationObject(0)
                                   ? vtkImageStencilData::GetData(inputVector[BackgroundStencilPort])
                                   : nullptr;
  if (stencil)
  {
    inside.assign(static_cast<size_t>(count), 0);
    const int rowLength = extent[1] - extent[0] + 1;
    size_t row = 0;
    for (int z = extent[4]; z <= extent[5]; ++z)
    {
      // The row offset advances in the order pixels lie in memory, so inside[i] describes pixel i
      // of the layers.
      for (int y = extent[2]; y <= extent[3]; ++y, row += rowLength)
      {
        int iter = 0;
        int r1 = 0;
        int r2 = 0;
        // Each call yields the next run of the row, with iter holding the position, hence its
        // reset per row. Both run ends are inclusive: with extent[0] 10, the run 12..14 marks
        // offsets 2 to 4, which is why the end iterator has the extra 1.
        while (stencil->GetNextExtent(r1, r2, extent[0], extent[1], y, z, iter))
        {
          std::fill(inside.begin() + row + (r1 - extent[0]), inside.begin() + row + (r2 - extent[0]) + 1, 1);
        }
      }
    }
  }
  const double fgOpacity = this->ForegroundOpacity;
  const double labelOpacity = this->LabelOpacity;

  for (vtkIdType i = 0; i < count; ++i)
  {
    unsigned char* o = out + 4 * i;
    double rgb[3] = { 0, 0, 0 };
    double alpha = 0;
    double bgAlpha = 0;
    if (bg)
    {
      const unsigned char* b = bg + 4 * i;
      bgAlpha = b[3] / 255.0;
      // Colour is weighted by alpha from the start: a value of 200 at bgAlpha 0.5 enters the sum
      // as 100.
      rgb[0] = b[0] * bgAlpha;
      rgb[1] = b[1] * bgAlpha;
      rgb[2] = b[2] * bgAlpha;
      alpha = bgAlpha;
    }
    // One decision serves both the foreground and the labels; a stencil, when present, replaces
    // the alpha test.
    const bool layerAllowed = !clip || (stencil ? inside[i] != 0 : bgAlpha > 0.0);
    if (fg && layerAllowed)
    {
      const unsigned char* f = fg + 4 * i;
      const double fa = f[3] / 255.0;
      const double a = fgOpacity * fa;
      switch (this->Compositing)
      {
        case ReverseAlpha:
        {
          // Background over the foreground.
          const double w = (1.0 - fgOpacity) * bgAlpha;
          for (int c = 0; c < 3; ++c)
          {
            // For opaque layers with foreground 100, background 200 and ForegroundOpacity 0.25, w
            // is 0.75 and the result 100 * 0.25 + 200 * 0.75 = 175. Where the foreground is fully
            // transparent, the base is the background itself, so its colour does not fade towards
            // black.
            const double base = fa > 0.0 ? f[c] * fa : rgb[c];
            rgb[c] = base * (1.0 - w) + (bg ? bg[4 * i + c] : 0.0) * w;
          }
          alpha = std::max(alpha, fa);
          break;
        }
        case Add:
          for (int c = 0; c < 3; ++c)
          {
            // Limited here and not just in ClampByte, because the labels are blended afterwards:
            // 200 + 100 must enter that step as 255, not 300.
            rgb[c] = std::min(255.0, rgb[c] + f[c] * a);
          }
          alpha = std::max(alpha, a);
          break;
        case Subtract:
          for (int c = 0; c < 3; ++c)
          {
            // Held at 0 for the same reason; alpha stays that of the background, as subtracting
            // adds no coverage.
            rgb[c] = std::max(0.0, rgb[c] - f[c] * a);
          }
          break;
        case Alpha:
        // An unknown mode value is blended as Alpha.
        default:
          for (int c = 0; c < 3; ++c)
          {
            rgb[c] = rgb[c] * (1.0 - a) + f[c] * a;
          }
          alpha = std::max(alpha, a);
          break;
      }
    }
    if (lb && layerAllowed)
    {
      const unsigned char* l = lb + 4 * i;
      // Labels come last and ignore the compositing mode, so they lie over the foreground in each
      // mode. A label pixel with alpha 0 gives a = 0 and leaves the colour unchanged.
      const double a = labelOpacity * l[3] / 255.0;
      for (int c = 0; c < 3; ++c)
      {
        rgb[c] = rgb[c] * (1.0 - a) + l[c] * a;
      }
      // Alpha takes the largest coverage instead of accumulating: two layers at 0.5 give 0.5,
      // written as 128.
      alpha = std::max(alpha, a);
    }
    o[0] = ClampByte(rgb[0]);
    o[1] = ClampByte(rgb[1]);
    o[2] = ClampByte(rgb[2]);
    o[3] = ClampByte(alpha * 255.0);
  }
  return 1;
}

/*
 * Thins each labelled region of an image to its in-plane border, one slice at a time.
 * SimpleExecute picks the scalar type and hands both raw buffers to OutlineExecute, which reads
 * only the input and writes each output value once, so an already thinned pixel never affects its
 * neighbours.
 */
#include "vtkKSDLImageLabelOutline.h"

#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

vtkStandardNewMacro(vtkKSDLImageLabelOutline);

namespace
{
template <typename T>
void OutlineExecute(vtkImageData* input, vtkImageData* output, const T* in, T* out, T background)
{
  int dims[3];
  input->GetDimensions(dims);
  const int components = input->GetNumberOfScalarComponents();
  // The steps count scalar values, not pixels: a 4 by 3 image with 2 components has a rowStep of 8
  // and a sliceStep of 24.
  const vtkIdType rowStep = static_cast<vtkIdType>(dims[0]) * components;
  const vtkIdType sliceStep = rowStep * dims[1];
  (void)output;
  for (int z = 0; z < dims[2]; ++z)
  {
    for (int y = 0; y < dims[1]; ++y)
    {
      for (int x = 0; x < dims[0]; ++x)
      {
        for (int c = 0; c < components; ++c)
        {
          const vtkIdType i = z * sliceStep + y * rowStep + static_cast<vtkIdType>(x) * components + c;
          const T value = in[i];
          if (value == background)
          {
            out[i] = background;
            continue;
          }
          // Tested first, since the neighbour reads below would leave the row or the buffer here.
          bool edge = x == 0 || y == 0 || x == dims[0] - 1 || y == dims[1] - 1;
          if (!edge)
          {
            // With background 0 and equal rows above and below, the row 0 5 5 5 0 becomes 0 5 0 5
            // 0. Neighbours along z are not compared.
            edge = in[i - components] != value || in[i + components] != value || in[i - rowStep] != value ||
                   in[i + rowStep] != value;
          }
          out[i] = edge ? value : background;
        }
      }
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLImageLabelOutline::vtkKSDLImageLabelOutline() = default;
vtkKSDLImageLabelOutline::~vtkKSDLImageLabelOutline() = default;

//----------------------------------------------------------------------------
void vtkKSDLImageLabelOutline::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Background: " << this->Background << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLImageLabelOutline::SimpleExecute(vtkImageData* input, vtkImageData* output)
{
  if (!input || !input->GetPointData()->GetScalars())
  {
    return;
  }
  switch (input->GetScalarType())
  {
    vtkTemplateMacro(OutlineExecute<VTK_TT>(input, output, static_cast<const VTK_TT*>(input->GetScalarPointer()),
      static_cast<VTK_TT*>(output->GetScalarPointer()), static_cast<VTK_TT>(this->Background)));
    default: vtkErrorMacro("SimpleExecute: unsupported scalar type");
  }
}

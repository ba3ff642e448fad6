// Fills the voxels of a reference volume's grid whose centres lie inside a
// closed surface model with a label value; every other voxel is 0.

#include "ModelToLabelMapCLP.h"

#include "vtkKSDLLabelMapVolumeNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelStorageNode.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLVolumeArchetypeStorageNode.h"
#include "vtkOrientedImageData.h"

#include <ModuleImageBlock.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageStencil.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkStripper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <iostream>
#include <string>

// Checks run in the order label, model, volume, and the first one that fails decides the message
// on stderr and the EXIT_FAILURE result. The surface is moved into the grid's index space and cut
// there, so the reference voxels themselves are never read.
int ModuleEntryPoint(int argc, char* argv[])
{
  // The macro declares the variables used below: labelValue, surface, InputVolume and
  // OutputVolume.
  PARSE_ARGS;

  // A label map holds 8-bit values: a value outside them would be wrapped.
  if (labelValue < 0 || labelValue > 255)
  {
    std::cerr << "Label value " << labelValue << " is outside the range 0 to 255 of the output label map" << std::endl;
    return EXIT_FAILURE;
  }

  vtkNew<vtkKSDLModelNode> model;
  {
    vtkNew<vtkKSDLModelStorageNode> storage;
    storage->SetFileName(surface.c_str());
    if (!storage->ReadData(model, false))
    {
      std::cerr << "Failed to read input model file " << surface << std::endl;
      return EXIT_FAILURE;
    }
  }
  // The pointer is borrowed from the model node, which must outlive the filters below. The counts
  // are only a floor: a model of one triangle stops here, one of two triangles goes on.
  vtkPolyData* polyData = model->GetPolyData();
  if (!polyData || polyData->GetNumberOfPoints() < 2 || polyData->GetNumberOfCells() < 2)
  {
    std::cerr << "Invalid polydata in model file " << surface << std::endl;
    return EXIT_FAILURE;
  }

  vtkNew<vtkKSDLScalarVolumeNode> referenceNode;
  if (ModuleImageBlockRegistry::IsBlockName(InputVolume))
  {
    // A volume the application hands over in memory: only its grid is
    // needed, given in LPS like a file's.
    std::shared_ptr<ModuleImageBlock> block = ModuleImageBlockRegistry::Find(InputVolume);
    if (!block || !block->HasData())
    {
      std::cerr << "Failed to read input volume " << InputVolume
                << ": it names no volume handed over by the application" << std::endl;
      return EXIT_FAILURE;
    }
    const ModuleImageBlock::Geometry grid = block->GetGeometry();
    // The image gets dimensions but no scalars, which is enough because only its extent is used
    // later. 40 voxels along i give the extent 0 to 39.
    vtkNew<vtkImageData> gridImage;
    gridImage->SetDimensions(static_cast<int>(grid.Dimensions[0]), static_cast<int>(grid.Dimensions[1]),
      static_cast<int>(grid.Dimensions[2]));
    double elements[16];
    grid.GetIJKToRAS(elements);
    vtkNew<vtkMatrix4x4> gridToRAS;
    // DeepCopy reads the 16 elements row by row.
    gridToRAS->DeepCopy(elements);
    referenceNode->SetAndObserveImageData(gridImage);
    referenceNode->SetIJKToRASMatrix(gridToRAS);
  }
  else
  {
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
    storage->SetFileName(InputVolume.c_str());
    if (!storage->ReadData(referenceNode, false))
    {
      std::cerr << "Failed to read input volume file " << InputVolume << std::endl;
      return EXIT_FAILURE;
    }
  }
  vtkImageData* referenceImage = referenceNode->GetImageData();
  if (!referenceImage)
  {
    std::cerr << "Invalid input volume file " << InputVolume << std::endl;
    return EXIT_FAILURE;
  }
  int extent[6];
  referenceImage->GetExtent(extent);
  // An extent includes both ends, so an axis one voxel thick has equal ends and is refused: 256 x
  // 256 x 1 gives 0 to 0 along k, while two slices give 0 to 1 and pass.
  if (!(extent[0] < extent[1] && extent[2] < extent[3] && extent[4] < extent[5]))
  {
    std::cerr << "Empty input volume file " << InputVolume << std::endl;
    return EXIT_FAILURE;
  }

  // The blank label map lies in voxel index space: origin 0, spacing 1.
  vtkNew<vtkOrientedImageData> blank;
  // Taking over the reference's extent keeps voxel indices the same in both images, so the
  // reference's matrix also fits the output.
  blank->SetExtent(extent);
  blank->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  if (!blank->GetPointData()->GetScalars() || !blank->GetScalarPointer(extent[0], extent[2], extent[4]))
  {
    std::cerr << "Failed to allocate memory for output labelmap image" << std::endl;
    return EXIT_FAILURE;
  }
  // AllocateScalars leaves the memory uninitialised; without this fill, voxels outside the surface
  // would hold arbitrary values.
  blank->GetPointData()->GetScalars()->Fill(0);

  vtkNew<vtkMatrix4x4> ijkToRas;
  referenceNode->GetIJKToRASMatrix(ijkToRas);
  vtkNew<vtkTransform> rasToIjk;
  // SetMatrix copies the elements, so inverting the transform leaves ijkToRas as it was for the
  // output volume.
  rasToIjk->SetMatrix(ijkToRas);
  rasToIjk->Inverse();

  // In index space even an oblique grid is axis-aligned, which the stencil filter needs because it
  // is given only a spacing and an origin, no rotation. With 1.5 mm voxels, a point 3 mm along i
  // from the first voxel centre lands at index 2.
  vtkNew<vtkTransformPolyDataFilter> toIndexSpace;
  toIndexSpace->SetInputData(polyData);
  toIndexSpace->SetTransform(rasToIjk);
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(toIndexSpace->GetOutputPort());
  normals->ConsistencyOn();
  vtkNew<vtkTriangleFilter> triangles;
  // The stripper joins triangles only, so larger polygons are split first.
  triangles->SetInputConnection(normals->GetOutputPort());
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(triangles->GetOutputPort());
  vtkNew<vtkPolyDataToImageStencil> toStencil;
  toStencil->SetInputConnection(stripper->GetOutputPort());
  toStencil->SetOutputSpacing(blank->GetSpacing());
  toStencil->SetOutputOrigin(blank->GetOrigin());
  // The stencil must cover the same extent as the blank image, so that each voxel is classed as
  // inside or outside.
  toStencil->SetOutputWholeExtent(extent);

  // The stencil is reversed: voxels inside the surface take the background
  // value (the label), those outside keep the blank image's 0.
  vtkNew<vtkImageStencil> stencil;
  stencil->SetInputData(blank);
  stencil->SetStencilConnection(toStencil->GetOutputPort());
  stencil->ReverseStencilOn();
  stencil->SetBackgroundValue(static_cast<double>(labelValue));
  // Up to here the filters are only connected; this call pulls the surface through the whole
  // chain.
  stencil->Update();

  vtkNew<vtkKSDLLabelMapVolumeNode> labelMap;
  labelMap->SetAndObserveImageData(stencil->GetOutput());
  // The image itself has spacing 1 and origin 0, so the real geometry reaches the file through
  // this matrix alone.
  labelMap->SetIJKToRASMatrix(ijkToRas);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> writer;
  writer->SetFileName(OutputVolume.c_str());
  // This is the first step that touches the output path, so a run refused earlier leaves a file
  // already there unchanged.
  if (!writer->WriteData(labelMap))
  {
    std::cerr << "Failed to write output volume file " << OutputVolume << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

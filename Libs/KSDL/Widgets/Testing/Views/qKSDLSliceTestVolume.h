#ifndef qKSDLSliceTestVolume_h
#define qKSDLSliceTestVolume_h

// A small volume of known voxels for the slice viewer tests: 21 x 21 x 21
// voxels of 1 mm centred on the RAS origin; voxel (i, j, k) holds
// 4i + 2j + k, shown with window 254 / level 127 and no interpolation, so
// that a drawn gray rounds to the voxel's value.

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

inline int voxelValue(int i, int j, int k)
{
  return 4 * i + 2 * j + k;
}

inline vtkKSDLScalarVolumeNode* addVolume(vtkKSDLScene* scene)
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(21, 21, 21);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  for (int k = 0; k < 21; ++k)
    for (int j = 0; j < 21; ++j)
      for (int i = 0; i < 21; ++i)
        *static_cast<unsigned char*>(image->GetScalarPointer(i, j, k)) =
          static_cast<unsigned char>(voxelValue(i, j, k));
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("known voxels");
  scene->AddNode(volume);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  for (int a = 0; a < 3; ++a)
  {
    ijkToRAS->SetElement(a, 3, -10.0);
  }
  volume->SetIJKToRASMatrix(ijkToRAS);
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  if (auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()))
  {
    display->SetAutoWindowLevel(0);
    // gray = value * 255 / 254 (within 0.4 for the values used)
    display->SetWindowLevel(254.0, 127.0);
    display->SetInterpolate(0);
  }
  return volume;
}

#endif

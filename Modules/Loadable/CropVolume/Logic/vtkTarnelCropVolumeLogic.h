#ifndef vtkTarnelCropVolumeLogic_h
#define vtkTarnelCropVolumeLogic_h

#include "vtkTarnelCropVolumeModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>

class vtkKSDLCropVolumeParametersNode;
class vtkKSDLMarkupsROINode;
class vtkKSDLTransformNode;
class vtkKSDLVolumeNode;
class vtkMatrix4x4;

/// \brief Crops a scalar, vector or label volume to the box of an ROI
/// markups node.
///
/// The box lies along the ROI node's axes; a linear parent transform of the
/// ROI moves and turns it. Voxel-based cropping copies the input voxels
/// whose centres lie inside the box (the input grid, limited to the input);
/// the output takes the input's parent transform. Interpolated cropping
/// resamples the input onto a grid along the box's axes that covers the box
/// (its voxel count along an axis is the box's length over the spacing,
/// rounded, and the grid is centred in the box); the output lies in the
/// world. Label maps are always resampled with the nearest neighbour.
///
/// Every operation that fails reports why through the VTK error output and
/// GetLastErrorMessage, and changes nothing in the scene.
class VTKTARNELCROPVOLUMEMODULELOGIC_EXPORT vtkTarnelCropVolumeLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelCropVolumeLogic* New();
  vtkTypeMacro(vtkTarnelCropVolumeLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Crops the parameter node's input into its output volume; a new output
  /// volume (of the input's class, named after the input) is made and set
  /// in the node when it has none. 0 on success, 1 on failure.
  int Apply(vtkKSDLCropVolumeParametersNode* parameters);

  /// Copies the voxels of \a input inside \a roi into \a output. 0 on success.
  static int CropVoxelBased(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, vtkKSDLVolumeNode* output);
  /// Resamples \a input onto the grid of GetInterpolatedCropOutputGeometry
  /// into \a output. \a interpolationMode is one of the parameter node's
  /// modes. 0 on success.
  static int CropInterpolated(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, vtkKSDLVolumeNode* output,
    bool isotropicSpacing, double spacingScale, int interpolationMode, double fillValue);

  /// The index range (first and last per axis) of the input voxels whose
  /// centres lie inside the box; limited to the input's extent when
  /// \a limitToInputExtent. False when there is no such voxel (or the
  /// inputs are missing or under non-linear transforms).
  static bool GetVoxelBasedCropOutputExtent(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, int extent[6],
    bool limitToInputExtent = false);
  /// The grid of an interpolated crop: its extent (from 0) and spacing.
  static bool GetInterpolatedCropOutputGeometry(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
    bool isotropicSpacing, double spacingScale, int extent[6], double spacing[3]);
  /// The IJK-to-world matrix of that grid (null \a matrix is refused).
  static bool GetInterpolatedCropOutputIJKToWorld(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input,
    bool isotropicSpacing, double spacingScale, int extent[6], vtkMatrix4x4* ijkToWorld);

  /// Sets the box to the input volume, turned as the node's FitROIMode says:
  /// along the volume's axes (the ROI is put under a transform that turns it
  /// when the volume's axes are not the world's), along the world's axes
  /// (the ROI is taken out of its transform), or keeping the ROI's axes.
  static bool FitROI(vtkKSDLCropVolumeParametersNode* parameters);
  /// Turns the box along the input's axes and moves its faces out to the
  /// nearest voxel boundaries.
  static bool SnapROIToVoxelGrid(vtkKSDLCropVolumeParametersNode* parameters);
  /// True when each axis of the box is parallel to an axis of the input.
  static bool IsROIAlignedWithInputVolume(vtkKSDLCropVolumeParametersNode* parameters);
  static bool IsROIAlignedWithInputVolume(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input);

  /// The ROI box's node-to-world matrix (axes along the box's, origin at its
  /// centre). False under a non-linear transform.
  static bool GetROIToWorldMatrix(vtkKSDLMarkupsROINode* roi, vtkMatrix4x4* roiToWorld);

  /// The transform that turns the input volume while it is reoriented by
  /// hand (none otherwise).
  vtkKSDLTransformNode* GetReorientTransformNode(vtkKSDLCropVolumeParametersNode* parameters);
  /// Puts the input volume under a new linear transform (centred on the
  /// volume) that the user turns, e.g. in the Transforms module.
  bool ReorientVolumeStart(vtkKSDLCropVolumeParametersNode* parameters);
  /// Ends the reorientation: \a apply turns the volume's geometry by the
  /// transform; either way the volume goes back to its former parent and the
  /// transform is removed.
  bool ReorientVolumeEnd(vtkKSDLCropVolumeParametersNode* parameters, bool apply);

  /// Why the last operation of this logic failed (empty after a success).
  const std::string& GetLastErrorMessage() const { return this->LastErrorMessage; }

protected:
  vtkTarnelCropVolumeLogic();
  ~vtkTarnelCropVolumeLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  /// The crops, saying in \a error why they fail.
  static int CropVoxelBased(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, vtkKSDLVolumeNode* output,
    std::string& error);
  static int CropInterpolated(vtkKSDLMarkupsROINode* roi, vtkKSDLVolumeNode* input, vtkKSDLVolumeNode* output,
    bool isotropicSpacing, double spacingScale, int interpolationMode, double fillValue, std::string& error);
  void Fail(const std::string& operation, const std::string& message);

  std::string LastErrorMessage;

private:
  vtkTarnelCropVolumeLogic(const vtkTarnelCropVolumeLogic&) = delete;
  void operator=(const vtkTarnelCropVolumeLogic&) = delete;
};

#endif

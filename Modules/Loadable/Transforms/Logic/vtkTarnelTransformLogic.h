#ifndef vtkTarnelTransformLogic_h
#define vtkTarnelTransformLogic_h

#include "vtkTarnelTransformsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <vector>

class vtkKSDLMessageCollection;
class vtkKSDLScene;
class vtkKSDLDisplayableNode;
class vtkKSDLTransformNode;
class vtkKSDLTransformableNode;
class vtkKSDLVolumeNode;

/// \brief Logic of the Transforms module: reads transform files into
/// transform nodes of a scene.
class VTKTARNELTRANSFORMSMODULELOGIC_EXPORT vtkTarnelTransformLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelTransformLogic* New();
  vtkTypeMacro(vtkTarnelTransformLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Reads \a fileName (an ITK transform file: .h5, .hdf5, .he5, .tfm,
  /// .txt, .mat; or a displacement field image: .nrrd, .nhdr, .nii,
  /// .nii.gz, .mha, .mhd) into a new transform node of \a scene, named
  /// after the file (made unique) and with a storage node naming the file.
  /// A linear transform gives a linear transform node, a displacement field
  /// image a grid transform node, anything else a general transform node.
  /// Returns the node, or null when the file cannot be read: the scene is
  /// then as it was and the reasons are in \a userMessages (when given).
  vtkKSDLTransformNode* AddTransform(const char* fileName, vtkKSDLScene* scene,
    vtkKSDLMessageCollection* userMessages = nullptr);

  /// Bakes the transform to world of \a node into its data and removes its
  /// parent transform. A volume under a linear transform gets the matrix
  /// in its geometry (voxels untouched); under a non-linear one its voxels
  /// are resampled on its own grid (nearest neighbour for label maps,
  /// linear otherwise). Models, markups and transforms take any transform
  /// through the node itself; a segmentation transforms each of its
  /// representations (label maps as volumes, surfaces point by point).
  /// False (and nothing changed) when the node cannot take the transform.
  static bool hardenTransform(vtkKSDLTransformableNode* node);

  /// Appends to \a transformedNodes the displayable nodes of \a scene (other
  /// than transforms) whose parent transform is \a transformNode; with
  /// \a recursive also those under a transform that is itself under it, at
  /// any depth.
  static void GetTransformedNodes(vtkKSDLScene* scene, vtkKSDLTransformNode* transformNode,
    std::vector<vtkKSDLDisplayableNode*>& transformedNodes, bool recursive = true);

  /// Samples the displacement of \a transformNode (its transform to world
  /// T: the displacement at p is T(p) - p, as the views draw it) on the
  /// voxel grid of \a referenceVolume (its own geometry, not transformed)
  /// into \a outputVolume: a 3-component float image of RAS displacements,
  /// or, with \a magnitude, a float image of their lengths. The output gets
  /// the reference's geometry and display nodes. Returns the output, or
  /// null (output unchanged) when an input is missing or the reference has
  /// no voxels.
  static vtkKSDLVolumeNode* CreateDisplacementVolumeFromTransform(vtkKSDLTransformNode* transformNode,
    vtkKSDLVolumeNode* referenceVolume, bool magnitude, vtkKSDLVolumeNode* outputVolume);

  /// Replaces the transform of \a outputTransformNode by a displacement
  /// field on the voxel grid of \a referenceVolume that does what the whole
  /// transform of \a transformNode does (its transform from world, sampled
  /// as the field from parent; a grid transform node gets it as its
  /// displacement field). The output is taken out of any parent transform,
  /// so that it stands for the input on its own. Returns the output, or
  /// null (output unchanged) when an input is missing, the reference has no
  /// voxels or the output is the input itself.
  static vtkKSDLTransformNode* ConvertToGridTransform(vtkKSDLTransformNode* transformNode,
    vtkKSDLVolumeNode* referenceVolume, vtkKSDLTransformNode* outputTransformNode);

protected:
  vtkTarnelTransformLogic();
  ~vtkTarnelTransformLogic() override;

private:
  vtkTarnelTransformLogic(const vtkTarnelTransformLogic&) = delete;
  void operator=(const vtkTarnelTransformLogic&) = delete;
};

#endif

/*
 * Adds a measurement frame to a scalar volume node and picks the storage and display node classes
 * that suit tensors. The frame starts as the identity.
 */
#ifndef vtkKSDLDiffusionTensorVolumeNode_h
#define vtkKSDLDiffusionTensorVolumeNode_h

#include "vtkKSDLScalarVolumeNode.h"

/// \brief A diffusion-tensor volume: a symmetric 3x3 tensor per voxel (the
/// image's point-data tensors, 9 components), with the measurement frame
/// (measurement coordinates to RAS).
class KSDLCORE_EXPORT vtkKSDLDiffusionTensorVolumeNode : public vtkKSDLScalarVolumeNode
{
public:
  static vtkKSDLDiffusionTensorVolumeNode* New();
  vtkTypeMacro(vtkKSDLDiffusionTensorVolumeNode, vtkKSDLScalarVolumeNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionTensorVolume"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDiffusionTensorVolumeNode);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  // Copies the upper-left 3x3 part; null is ignored and leaves the frame unchanged.
  void SetMeasurementFrameMatrix(vtkMatrix4x4* matrix);
  // Fills the rotation part and sets the rest to identity; null is ignored.
  void GetMeasurementFrameMatrix(vtkMatrix4x4* matrix);

protected:
  vtkKSDLDiffusionTensorVolumeNode();
  ~vtkKSDLDiffusionTensorVolumeNode() override;
  // Returns a new node whose reference belongs to the caller.
  vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() override;

  // Indexed [row][column] and contiguous, which lets it be written and read as nine values in a
  // row.
  double MeasurementFrameMatrix[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };

private:
  vtkKSDLDiffusionTensorVolumeNode(const vtkKSDLDiffusionTensorVolumeNode&) = delete;
  void operator=(const vtkKSDLDiffusionTensorVolumeNode&) = delete;
};

#endif

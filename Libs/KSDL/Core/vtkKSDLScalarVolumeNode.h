/*
 * Declares a volume node whose overrides choose its XML tag, default storage class and default
 * display node, leaving the remaining behaviour to the base class.
 */
#ifndef vtkKSDLScalarVolumeNode_h
#define vtkKSDLScalarVolumeNode_h

#include "vtkKSDLVolumeNode.h"

/// \brief A volume of one scalar per voxel (CT, MR, ...), shown through window/level.
class KSDLCORE_EXPORT vtkKSDLScalarVolumeNode : public vtkKSDLVolumeNode
{
public:
  static vtkKSDLScalarVolumeNode* New();
  vtkTypeMacro(vtkKSDLScalarVolumeNode, vtkKSDLVolumeNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Volume"; }

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLScalarVolumeNode();
  ~vtkKSDLScalarVolumeNode() override;
  // The covariant-free return type is the base display class, so callers work without knowing the
  // scalar one.
  vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() override;

private:
  vtkKSDLScalarVolumeNode(const vtkKSDLScalarVolumeNode&) = delete;
  void operator=(const vtkKSDLScalarVolumeNode&) = delete;
};

#endif

/*
 * Declares a scalar volume subclass that differs from its base in its tag name, its default
 * storage class and its default display node, and adds no data of its own.
 */
#ifndef vtkKSDLVectorVolumeNode_h
#define vtkKSDLVectorVolumeNode_h

#include "vtkKSDLScalarVolumeNode.h"

/// \brief A volume of vectors (several components per voxel: displacement, RGB colour, ...).
class KSDLCORE_EXPORT vtkKSDLVectorVolumeNode : public vtkKSDLScalarVolumeNode
{
public:
  static vtkKSDLVectorVolumeNode* New();
  vtkTypeMacro(vtkKSDLVectorVolumeNode, vtkKSDLScalarVolumeNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VectorVolume"; }

  // The file name may be left out; the implementation gives the same class name for any file.
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLVectorVolumeNode();
  ~vtkKSDLVectorVolumeNode() override;
  vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() override;

private:
  vtkKSDLVectorVolumeNode(const vtkKSDLVectorVolumeNode&) = delete;
  void operator=(const vtkKSDLVectorVolumeNode&) = delete;
};

#endif

/*
 * Declares a scalar volume node that overrides the tag, the default storage class and the default
 * display node of its base and inherits the rest.
 */
#ifndef vtkKSDLLabelMapVolumeNode_h
#define vtkKSDLLabelMapVolumeNode_h

#include "vtkKSDLScalarVolumeNode.h"

/// \brief A volume of integer labels (segmentations), shown through a color table.
class KSDLCORE_EXPORT vtkKSDLLabelMapVolumeNode : public vtkKSDLScalarVolumeNode
{
public:
  static vtkKSDLLabelMapVolumeNode* New();
  vtkTypeMacro(vtkKSDLLabelMapVolumeNode, vtkKSDLScalarVolumeNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "LabelMapVolume"; }

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLLabelMapVolumeNode();
  ~vtkKSDLLabelMapVolumeNode() override;
  vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() override;

private:
  // VTK objects are reference counted and created through New(), so copying by value is ruled out.
  vtkKSDLLabelMapVolumeNode(const vtkKSDLLabelMapVolumeNode&) = delete;
  void operator=(const vtkKSDLLabelMapVolumeNode&) = delete;
};

#endif

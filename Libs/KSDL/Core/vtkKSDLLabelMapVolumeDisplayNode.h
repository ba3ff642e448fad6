#ifndef vtkKSDLLabelMapVolumeDisplayNode_h
#define vtkKSDLLabelMapVolumeDisplayNode_h

#include "vtkKSDLVolumeDisplayNode.h"

class vtkImageMapToColors;
class vtkLookupTable;

/// \brief Display of a label map: each label value gets the colour of that
/// entry of the color node (label 0 transparent with the default table).
class KSDLCORE_EXPORT vtkKSDLLabelMapVolumeDisplayNode : public vtkKSDLVolumeDisplayNode
{
public:
  static vtkKSDLLabelMapVolumeDisplayNode* New();
  vtkTypeMacro(vtkKSDLLabelMapVolumeDisplayNode, vtkKSDLVolumeDisplayNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "LabelMapVolumeDisplay"; }

  const char* GetDefaultColorNodeID() override { return "vtkKSDLColorTableNodeLabels"; }

  vtkAlgorithmOutput* GetOutputImageDataConnection() override;
  void UpdateImageDataPipeline() override;

protected:
  vtkKSDLLabelMapVolumeDisplayNode();
  ~vtkKSDLLabelMapVolumeDisplayNode() override;
  void SetInputToImageDataPipeline(vtkAlgorithmOutput* connection) override;

  vtkSmartPointer<vtkImageMapToColors> MapToColors;
  vtkSmartPointer<vtkLookupTable> FallbackLookup;

private:
  vtkKSDLLabelMapVolumeDisplayNode(const vtkKSDLLabelMapVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLLabelMapVolumeDisplayNode&) = delete;
};

#endif

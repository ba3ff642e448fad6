#ifndef vtkKSDLMultiVolumeDisplayNode_h
#define vtkKSDLMultiVolumeDisplayNode_h

#include "vtkTarnelMultiVolumeExplorerModuleKSDLExport.h"

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkSmartPointer.h>

class vtkImageExtractComponents;

/// \brief Shows one frame of a multi-volume through the scalar volume
/// display: the frame's component is extracted from the volume's image and
/// the rest of the display (window/level, threshold, colours) works on it.
///
/// The frame component is kept as set (a scene may be read before its
/// image); a frame past the image's last one shows the last frame.
class VTKTARNELMULTIVOLUMEEXPLORERMODULEKSDL_EXPORT vtkKSDLMultiVolumeDisplayNode
  : public vtkKSDLScalarVolumeDisplayNode
{
public:
  static vtkKSDLMultiVolumeDisplayNode* New();
  vtkTypeMacro(vtkKSDLMultiVolumeDisplayNode, vtkKSDLScalarVolumeDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MultiVolumeDisplay"; }

  /// Scene attribute "FrameComponent", after those of the scalar display.
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMultiVolumeDisplayNode);

  /// Index of the frame shown (0 first; negative values are taken as 0).
  /// Setting raises the modified event only when the value changes; with
  /// automatic window/level on (and not locked) it is computed again for the
  /// frame shown.
  virtual int GetFrameComponent();
  virtual void SetFrameComponent(int frame);

  vtkAlgorithmOutput* GetInputImageDataConnection() override;
  vtkAlgorithmOutput* GetOutputImageDataConnection() override;
  void UpdateImageDataPipeline() override;
  /// The frame shown, as a one-component image.
  vtkImageData* GetScalarImageData() override;

protected:
  vtkKSDLMultiVolumeDisplayNode();
  ~vtkKSDLMultiVolumeDisplayNode() override;

  void SetInputToImageDataPipeline(vtkAlgorithmOutput* connection) override;
  vtkAlgorithmOutput* GetScalarStagePort() override;

  int FrameComponent = 0;
  vtkSmartPointer<vtkImageExtractComponents> ExtractFrame;

private:
  vtkKSDLMultiVolumeDisplayNode(const vtkKSDLMultiVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLMultiVolumeDisplayNode&) = delete;
};

#endif

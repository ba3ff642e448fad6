#ifndef vtkKSDLVectorVolumeDisplayNode_h
#define vtkKSDLVectorVolumeDisplayNode_h

#include "vtkKSDLScalarVolumeDisplayNode.h"

class vtkImageAlgorithm;

/// \brief Display of a vector volume: the vector magnitude through
/// window/level, or (RGB images of unsigned char) the colours themselves.
///
/// A new node is in RGB mode: an 8-bit image of 3 or 4 components (a colour
/// photograph, a colour DICOM series) shows its colours, and any other
/// vector image its magnitude. Scalar mode shows the magnitude of every image.
///
/// The magnitude is computed as floating-point values (double for double
/// vectors, float otherwise), so it never wraps in the input's type; the
/// window/level, threshold and automatic levels work on those values.
class KSDLCORE_EXPORT vtkKSDLVectorVolumeDisplayNode : public vtkKSDLScalarVolumeDisplayNode
{
public:
  static vtkKSDLVectorVolumeDisplayNode* New();
  vtkTypeMacro(vtkKSDLVectorVolumeDisplayNode, vtkKSDLScalarVolumeDisplayNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VectorVolumeDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLVectorVolumeDisplayNode);

  enum
  {
    VisualizationModeScalar = 0,
    VisualizationModeRGB = 1
  };
  vtkGetMacro(VisualizationMode, int);
  void SetVisualizationMode(int mode);

  vtkAlgorithmOutput* GetOutputImageDataConnection() override;

  /// Whether the input can be shown as colours (unsigned char, 3 or 4 components).
  bool IsInputRGB();
  /// Whether the volume is shown as its colours: RGB mode on an input that
  /// can be shown as colours (else the magnitude is shown through window/level).
  bool GetShowsColors() { return this->VisualizationMode == VisualizationModeRGB && this->IsInputRGB(); }

protected:
  vtkKSDLVectorVolumeDisplayNode();
  ~vtkKSDLVectorVolumeDisplayNode() override;
  void SetInputToImageDataPipeline(vtkAlgorithmOutput* connection) override;
  /// The magnitude (one component already: no component stage).
  vtkAlgorithmOutput* GetScalarStagePort() override;

  int VisualizationMode = VisualizationModeRGB;
  vtkSmartPointer<vtkImageAlgorithm> Magnitude;

private:
  vtkKSDLVectorVolumeDisplayNode(const vtkKSDLVectorVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLVectorVolumeDisplayNode&) = delete;
};

#endif

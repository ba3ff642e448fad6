#ifndef vtkKSDLVolumeDisplayNode_h
#define vtkKSDLVolumeDisplayNode_h

#include "vtkKSDLDisplayNode.h"

class vtkAlgorithm;
class vtkAlgorithmOutput;
class vtkImageData;
class vtkScalarsToColors;
class vtkKSDLVolumeNode;

/// \brief Display properties of a volume, with the image pipeline that
/// turns the volume's image into what the slice views show.
///
/// The volume node hands its image to the display node
/// (SetInputImageDataConnection); UpdateImageDataPipeline builds the stages
/// from the display properties; GetOutputImageDataConnection is the image to
/// show (RGBA for scalar volumes). This class passes the image through;
/// subclasses add their stages.
class KSDLCORE_EXPORT vtkKSDLVolumeDisplayNode : public vtkKSDLDisplayNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLVolumeDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLVolumeDisplayNode);

  /// The volume this node displays.
  vtkKSDLVolumeNode* GetVolumeNode();

  /// The image to display (the volume's image).
  virtual void SetInputImageDataConnection(vtkAlgorithmOutput* connection);
  virtual vtkAlgorithmOutput* GetInputImageDataConnection();
  vtkImageData* GetInputImageData();
  /// The displayed image (after all stages); null without input.
  virtual vtkAlgorithmOutput* GetOutputImageDataConnection();
  vtkImageData* GetOutputImageData();
  /// The scalars the display is computed from (the input, or the chosen
  /// component/invariant for multi-component images).
  virtual vtkAlgorithmOutput* GetScalarImageDataConnection();
  virtual vtkImageData* GetScalarImageData();
  /// Rebuilds the stages from the current properties.
  virtual void UpdateImageDataPipeline();

  /// The lookup object of the color node (null when none).
  vtkScalarsToColors* GetColorLookup();

  /// Default color node for this kind of volume (an ID).
  virtual const char* GetDefaultColorNodeID() { return nullptr; }

  /// Voxel interpolation when resampling for display.
  vtkGetMacro(Interpolate, int);
  vtkSetMacro(Interpolate, int);
  vtkBooleanMacro(Interpolate, int);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLVolumeDisplayNode();
  ~vtkKSDLVolumeDisplayNode() override;

  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node) override;
  void OnNodeReferenceModified(const std::string& role, vtkKSDLNode* node) override;
  virtual void SetInputToImageDataPipeline(vtkAlgorithmOutput* connection);
  /// Whether the input image holds what this node shows: point scalars here
  /// (an image of tensors only has none, and the stages cannot run on it).
  virtual bool IsInputDisplayable();

  vtkSmartPointer<vtkAlgorithmOutput> InputImageDataConnection;
  int Interpolate = 1;

private:
  vtkKSDLVolumeDisplayNode(const vtkKSDLVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLVolumeDisplayNode&) = delete;
};

#endif

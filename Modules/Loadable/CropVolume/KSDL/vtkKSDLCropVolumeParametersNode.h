#ifndef vtkKSDLCropVolumeParametersNode_h
#define vtkKSDLCropVolumeParametersNode_h

#include "vtkTarnelCropVolumeModuleKSDLExport.h"

#include <vtkKSDLNode.h>

class vtkKSDLMarkupsROINode;
class vtkKSDLTransformNode;
class vtkKSDLVolumeNode;

/// \brief Parameters of a volume crop: the input volume, the box (an ROI
/// markups node) and the output volume (node references), and how the
/// voxels are carried over.
///
/// With VoxelBased on, the voxels of the input whose centres lie inside the
/// box are copied as they are. Otherwise the input is resampled onto a new
/// grid that covers the box exactly, with the input's spacing (the smallest
/// one along every axis when IsotropicSpacing is on) times SpacingScaling,
/// interpolated as InterpolationMode says; voxels of the new grid outside
/// the input get FillValue.
class VTKTARNELCROPVOLUMEMODULEKSDL_EXPORT vtkKSDLCropVolumeParametersNode : public vtkKSDLNode
{
public:
  static vtkKSDLCropVolumeParametersNode* New();
  vtkTypeMacro(vtkKSDLCropVolumeParametersNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "CropVolumeParameters"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLCropVolumeParametersNode);

  enum InterpolationModes
  {
    InterpolationNearestNeighbor = 1,
    InterpolationLinear = 2,
    InterpolationWindowedSinc = 3,
    InterpolationBSpline = 4
  };

  /// How "Fit to Volume" orients the box.
  enum FitROIModes
  {
    FitROIAlignToVolume = 0,
    FitROIAlignToWorld = 1,
    FitROIKeepOrientation = 2
  };

  void SetInputVolumeNodeID(const char* id);
  const char* GetInputVolumeNodeID();
  vtkKSDLVolumeNode* GetInputVolumeNode();

  void SetROINodeID(const char* id);
  const char* GetROINodeID();
  vtkKSDLMarkupsROINode* GetROINode();

  void SetOutputVolumeNodeID(const char* id);
  const char* GetOutputVolumeNodeID();
  vtkKSDLVolumeNode* GetOutputVolumeNode();

  /// The linear transform that turns the ROI along the input volume's axes
  /// when the box is fitted to a volume whose axes are not the world's.
  void SetROIAlignmentTransformNodeID(const char* id);
  const char* GetROIAlignmentTransformNodeID();
  vtkKSDLTransformNode* GetROIAlignmentTransformNode();

  vtkGetMacro(VoxelBased, bool);
  vtkSetMacro(VoxelBased, bool);
  vtkBooleanMacro(VoxelBased, bool);

  vtkGetMacro(InterpolationMode, int);
  /// Values outside 1 to 4 are refused.
  void SetInterpolationMode(int mode);

  vtkGetMacro(IsotropicSpacing, bool);
  vtkSetMacro(IsotropicSpacing, bool);
  vtkBooleanMacro(IsotropicSpacing, bool);

  vtkGetMacro(SpacingScaling, double);
  /// Values that are not positive and finite are refused.
  void SetSpacingScaling(double scaling);

  vtkGetMacro(FillValue, double);
  vtkSetMacro(FillValue, double);

  vtkGetMacro(FitROIMode, int);
  /// Values outside 0 to 2 are refused.
  void SetFitROIMode(int mode);

  static const char* InputVolumeReferenceRole() { return "inputVolume"; }
  static const char* ROIReferenceRole() { return "ROI"; }
  static const char* OutputVolumeReferenceRole() { return "outputVolume"; }
  static const char* ROIAlignmentTransformReferenceRole() { return "ROIAlignmentTransform"; }

protected:
  vtkKSDLCropVolumeParametersNode();
  ~vtkKSDLCropVolumeParametersNode() override;

  bool VoxelBased = false;
  int InterpolationMode = InterpolationLinear;
  bool IsotropicSpacing = false;
  double SpacingScaling = 1.0;
  double FillValue = 0.0;
  int FitROIMode = FitROIAlignToVolume;

private:
  vtkKSDLCropVolumeParametersNode(const vtkKSDLCropVolumeParametersNode&) = delete;
  void operator=(const vtkKSDLCropVolumeParametersNode&) = delete;
};

#endif

#ifndef vtkKSDLVolumeRenderingDisplayNode_h
#define vtkKSDLVolumeRenderingDisplayNode_h

#include "vtkTarnelVolumeRenderingModuleKSDLExport.h"

#include <vtkKSDLDisplayNode.h>

class vtkKSDLMarkupsROINode;
class vtkKSDLMessageCollection;
class vtkKSDLShaderPropertyNode;
class vtkKSDLViewNode;
class vtkKSDLVolumeNode;
class vtkKSDLVolumePropertyNode;

/// \brief How a volume is shown as a volume rendering in 3D views.
///
/// Each rendering method has its own subclass; the 3D view draws a node
/// with the method of its class. The node refers to the volume property
/// node that gives colours and opacities (role "volumeProperty"), an
/// optional shader property node ("shaderProperty") and an optional
/// markups region of interest that crops the rendering while cropping is
/// enabled ("roi"); the clip node of the display node base clips it while
/// clipping is on. With FollowVolumeDisplayNode the transfer functions
/// follow the window/level and threshold of the volume's own display node
/// (the volume rendering logic copies them).
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLVolumeRenderingDisplayNode : public vtkKSDLDisplayNode
{
public:
  vtkTypeMacro(vtkKSDLVolumeRenderingDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLVolumeRenderingDisplayNode);

  static const char* GetVolumePropertyNodeReferenceRole() { return "volumeProperty"; }
  static const char* GetShaderPropertyNodeReferenceRole() { return "shaderProperty"; }
  static const char* GetROINodeReferenceRole() { return "roi"; }

  /// The volume shown (the displayable node), when it is a volume.
  vtkKSDLVolumeNode* GetVolumeNode();

  const char* GetVolumePropertyNodeID() const;
  void SetAndObserveVolumePropertyNodeID(const char* volumePropertyNodeID);
  vtkKSDLVolumePropertyNode* GetVolumePropertyNode();

  const char* GetShaderPropertyNodeID() const;
  void SetAndObserveShaderPropertyNodeID(const char* shaderPropertyNodeID);
  vtkKSDLShaderPropertyNode* GetShaderPropertyNode();
  /// The shader property node, made and added to the scene when missing.
  vtkKSDLShaderPropertyNode* GetOrCreateShaderPropertyNode(vtkKSDLScene* scene);

  const char* GetROINodeID() const;
  void SetAndObserveROINodeID(const char* roiNodeID);
  vtkKSDLMarkupsROINode* GetMarkupsROINode();
  /// The ROI as a displayable node (the markups ROI, or null).
  vtkKSDLDisplayableNode* GetROINode();

  /// The first 3D view the node is shown in: the first listed view when
  /// the list is not empty, else the first 3D view of the scene.
  vtkKSDLViewNode* GetFirstViewNode();

  /// Whether the clipping of the clip node can be done by the renderer's
  /// clipping planes (planes and slices, combined as an intersection). When
  /// not, \a messages says why; the volume is then clipped voxel by voxel.
  bool IsFastClippingAvailable(vtkKSDLMessageCollection* messages = nullptr);

  /// Cropping by the ROI.
  vtkGetMacro(CroppingEnabled, bool);
  vtkSetMacro(CroppingEnabled, bool);
  vtkBooleanMacro(CroppingEnabled, bool);

  /// Transfer functions follow the volume's window/level and threshold.
  vtkGetMacro(FollowVolumeDisplayNode, bool);
  vtkSetMacro(FollowVolumeDisplayNode, bool);
  vtkBooleanMacro(FollowVolumeDisplayNode, bool);
  /// When following, the volume's threshold is not used (the opacity ramp
  /// is made from the window/level range).
  vtkGetMacro(IgnoreVolumeDisplayNodeThreshold, bool);
  vtkSetMacro(IgnoreVolumeDisplayNodeThreshold, bool);
  vtkBooleanMacro(IgnoreVolumeDisplayNodeThreshold, bool);

  /// Width of the soft edge of slow (voxel by voxel) clipping, in voxels.
  vtkGetMacro(ClippingSoftEdgeVoxels, double);
  vtkSetClampMacro(ClippingSoftEdgeVoxels, double, 0.0, 100.0);
  /// Value given to voxels clipped away by slow clipping.
  vtkGetMacro(ClippingBlankVoxelValue, double);
  vtkSetMacro(ClippingBlankVoxelValue, double);
  /// When on, the blank value is just below the volume's smallest value.
  vtkGetMacro(AutoClippingBlankVoxelValue, bool);
  vtkSetMacro(AutoClippingBlankVoxelValue, bool);
  vtkBooleanMacro(AutoClippingBlankVoxelValue, bool);

protected:
  vtkKSDLVolumeRenderingDisplayNode();
  ~vtkKSDLVolumeRenderingDisplayNode() override;

  bool CroppingEnabled = false;
  bool FollowVolumeDisplayNode = false;
  bool IgnoreVolumeDisplayNodeThreshold = false;
  double ClippingSoftEdgeVoxels = 0.0;
  double ClippingBlankVoxelValue = -1e10;
  bool AutoClippingBlankVoxelValue = true;

private:
  vtkKSDLVolumeRenderingDisplayNode(const vtkKSDLVolumeRenderingDisplayNode&) = delete;
  void operator=(const vtkKSDLVolumeRenderingDisplayNode&) = delete;
};

#endif

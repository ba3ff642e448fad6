#ifndef vtkKSDLSegmentationNode_h
#define vtkKSDLSegmentationNode_h

#include "vtkKSDLDisplayableNode.h"

#include <string>

class vtkAbstractTransform;
class vtkCallbackCommand;
class vtkKSDLColorTableNode;
class vtkSegmentation;

/// \brief Scene node holding a segmentation (its segments and their
/// representations). The segmentation's events (vtkSegmentation::SegmentAdded,
/// SegmentRemoved, SegmentModified, ...) are raised again by the node, with
/// the same numbers and call data (the segment ID as a character string).
class KSDLCORE_EXPORT vtkKSDLSegmentationNode : public vtkKSDLDisplayableNode
{
public:
  static vtkKSDLSegmentationNode* New();
  vtkTypeMacro(vtkKSDLSegmentationNode, vtkKSDLDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Segmentation"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSegmentationNode);

  /// Never null: the node creates an empty segmentation.
  vtkSegmentation* GetSegmentation() { return this->Segmentation; }
  /// Replaces the segmentation (null makes a new empty one).
  void SetAndObserveSegmentation(vtkSegmentation* segmentation);

  /// Adds a segmentation display node when the node has none (needs a scene).
  void CreateDefaultDisplayNodes() override;
  /// A segmentation storage node (".seg.nrrd" files).
  VTK_NEWINSTANCE vtkKSDLStorageNode* CreateDefaultStorageNode() override;

  /// Whether the segment list shown for this node filters its segments (and
  /// shows its filter bar). Saved with the scene.
  vtkGetMacro(SegmentListFilterEnabled, bool);
  vtkSetMacro(SegmentListFilterEnabled, bool);
  vtkBooleanMacro(SegmentListFilterEnabled, bool);
  /// The segment list's filter in its text form (UTF-8). Saved with the scene.
  std::string GetSegmentListFilterOptions() { return this->SegmentListFilterOptions; }
  void SetSegmentListFilterOptions(const std::string& options);

  /// Box holding the segments, in the segmentation's own coordinates
  /// (GetBounds) and in world coordinates through the parent transform
  /// (GetRASBounds): the union of each segment's voxels, or points, in the
  /// source representation. Uninitialised when no segment has any.
  void GetBounds(double bounds[6]) override;
  void GetRASBounds(double bounds[6]) override;

  /// Segments take non-linear transforms: label maps are resampled on
  /// their own grids (nearest neighbour, background 0), surfaces have their
  /// points moved. Only the source representation is moved; the others are
  /// made from it again.
  bool CanApplyNonLinearTransforms() const override { return true; }
  void ApplyTransformMatrix(vtkMatrix4x4* transformMatrix) override;
  /// A non-linear transform resamples the label maps through its inverse.
  void ApplyTransform(vtkAbstractTransform* transform) override;
  /// Under a non-linear transform the label maps are resampled through the
  /// parent's transform from world.
  bool HardenTransform() override;
  /// Besides the refusals of every node: a singular or projective
  /// transform, which the voxel grid cannot follow.
  std::string GetHardenTransformRefusal() override;

  /// Centre (RAS, through a linear parent transform) of the box holding the
  /// segment's voxels in its binary labelmap, or of its closed surface when
  /// it has no labelmap. Null when the segment is missing or empty; the
  /// values stay valid until the next call.
  double* GetSegmentCenterRAS(const std::string& segmentID) VTK_SIZEHINT(3);

  /// Prepares an empty segmentation for surfaces: the closed surface becomes
  /// its source representation, so that models imported into it keep their
  /// points. A segmentation that holds segments is left as it is.
  void SetSourceRepresentationToClosedSurface();
  /// Makes sure the segmentation has the closed surface that 3D views draw,
  /// converting its segments when it has none. True when it has one
  /// afterwards (or holds no segment).
  bool CreateClosedSurfaceRepresentation();

  /// Colour table whose entry names give the label values when segments are
  /// exported to labelmap files (reference of role
  /// "labelmapConversionColorTableNodeRef"; null when none).
  vtkKSDLColorTableNode* GetLabelmapConversionColorTableNode();
  const char* GetLabelmapConversionColorTableNodeID();
  void SetLabelmapConversionColorTableNodeID(const char* colorTableNodeID);
  static const char* GetLabelmapConversionColorTableNodeReferenceRole()
  {
    return "labelmapConversionColorTableNodeRef";
  }
  /// Role of the node the reference image geometry was taken from.
  static const char* GetReferenceImageGeometryReferenceRole() { return "referenceImageGeometryRef"; }

protected:
  vtkKSDLSegmentationNode();
  ~vtkKSDLSegmentationNode() override;

  /// Moves the source representation of every segment: by \a toWorldMatrix
  /// when given (linear), otherwise surfaces by \a toWorld and label maps
  /// resampled through \a fromWorld. Representations shared between
  /// segments move once.
  void TransformSegments(vtkMatrix4x4* toWorldMatrix, vtkAbstractTransform* toWorld, vtkAbstractTransform* fromWorld);

  static void OnSegmentationEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  vtkSegmentation* Segmentation = nullptr;
  vtkCallbackCommand* SegmentationCallback = nullptr;
  bool SegmentListFilterEnabled = false;
  std::string SegmentListFilterOptions;
  double SegmentCenterRAS[3] = { 0.0, 0.0, 0.0 };

private:
  vtkKSDLSegmentationNode(const vtkKSDLSegmentationNode&) = delete;
  void operator=(const vtkKSDLSegmentationNode&) = delete;
};

#endif

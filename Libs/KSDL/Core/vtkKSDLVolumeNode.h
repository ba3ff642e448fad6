#ifndef vtkKSDLVolumeNode_h
#define vtkKSDLVolumeNode_h

#include "vtkKSDLDisplayableNode.h"

#include <vtkSmartPointer.h>

class vtkAbstractTransform;
class vtkAlgorithmOutput;
class vtkImageData;
class vtkMatrix4x4;
class vtkTrivialProducer;
class vtkKSDLVolumeDisplayNode;
class vtkKSDLTransformNode;

/// \brief A volume: image data on a voxel grid placed in RAS space.
///
/// The image data itself has origin (0, 0, 0) and spacing (1, 1, 1); the
/// geometry is the node's: spacing, RAS origin (centre of voxel (0, 0, 0)) and
/// the unit RAS directions of the I, J and K axes, which together give
/// IJKToRAS = [directions * diag(spacing) | origin].
///
/// Changes of the image raise ImageDataModifiedEvent; changes of the
/// geometry raise NodeModifiedEvent and ImageDataModifiedEvent.
class KSDLCORE_EXPORT vtkKSDLVolumeNode : public vtkKSDLDisplayableNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLVolumeNode, vtkKSDLDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLVolumeNode);

  enum
  {
    ImageDataModifiedEvent = vtkKSDL::ImageDataModifiedEvent
  };

  // ---- Image data -------------------------------------------------------
  vtkImageData* GetImageData();
  /// Sets (and observes) the image. The image's own origin and spacing are
  /// reset to (0, 0, 0) and (1, 1, 1): the geometry stays the node's.
  virtual void SetAndObserveImageData(vtkImageData* imageData);
  /// Output port giving the image (for pipelines); null when there is none.
  vtkAlgorithmOutput* GetImageDataConnection();
  /// Sets the image from a pipeline output (its current data is taken).
  virtual void SetImageDataConnection(vtkAlgorithmOutput* connection);
  /// Takes the image a file reader made (a shallow copy, its extent moved to
  /// start at 0) with the file's IJK-to-RAS geometry, and centres the volume
  /// when \a center, in one batch of modified events. Returns false, and
  /// changes nothing, for an image without voxels (no scalars or tensors).
  bool SetImageDataFromFile(vtkImageData* image, vtkMatrix4x4* ijkToRAS, bool center);

  // ---- Geometry ---------------------------------------------------------
  vtkGetVector3Macro(Spacing, double);
  void SetSpacing(double x, double y, double z);
  void SetSpacing(const double spacing[3]) { this->SetSpacing(spacing[0], spacing[1], spacing[2]); }
  vtkGetVector3Macro(Origin, double);
  void SetOrigin(double x, double y, double z);
  void SetOrigin(const double origin[3]) { this->SetOrigin(origin[0], origin[1], origin[2]); }
  /// Unit RAS directions of the I, J, K axes: directions[row][axis].
  void GetIJKToRASDirections(double directions[3][3]);
  void SetIJKToRASDirections(double directions[3][3]);
  void SetIJKToRASDirections(double ir, double ia, double is, double jr, double ja, double js, double kr, double ka,
    double ks);
  void SetIToRASDirection(double r, double a, double s) { this->SetAxisToRASDirection(0, r, a, s); }
  void SetJToRASDirection(double r, double a, double s) { this->SetAxisToRASDirection(1, r, a, s); }
  void SetKToRASDirection(double r, double a, double s) { this->SetAxisToRASDirection(2, r, a, s); }
  void GetIToRASDirection(double direction[3]) { this->GetAxisToRASDirection(0, direction); }
  void GetJToRASDirection(double direction[3]) { this->GetAxisToRASDirection(1, direction); }
  void GetKToRASDirection(double direction[3]) { this->GetAxisToRASDirection(2, direction); }
  /// Direction of axis 0 (I), 1 (J) or 2 (K).
  void SetAxisToRASDirection(int axis, double r, double a, double s);
  void GetAxisToRASDirection(int axis, double direction[3]);

  void GetIJKToRASMatrix(vtkMatrix4x4* matrix);
  void GetRASToIJKMatrix(vtkMatrix4x4* matrix);
  /// Sets spacing, origin and directions from the matrix (the upper 3x3
  /// part may hold any non-singular matrix; it is split into unit columns
  /// and their lengths). Returns false (nothing changed) for a singular matrix.
  bool SetIJKToRASMatrix(vtkMatrix4x4* matrix);
  bool SetRASToIJKMatrix(vtkMatrix4x4* matrix);
  /// IJK to world: IJKToRAS followed by the parent transforms (linear only).
  bool GetIJKToWorldMatrix(vtkMatrix4x4* matrix);

  /// Bounds of the voxel corners in the node's RAS space / in world space.
  void GetBounds(double bounds[6]) override;
  void GetRASBounds(double bounds[6]) override;
  /// Voxel corners in the image's own frame, through IJKToRAS only.
  void GetSliceBounds(double bounds[6], vtkMatrix4x4* rasToSlice, bool useVoxelCenter = false);

  /// True when the centre of the volume is at RAS (0, 0, 0).
  bool IsCentered();
  /// Moves the origin so that the centre of the volume is at RAS (0, 0, 0).
  void CenterVolume();
  /// Centres the volume without changing its geometry: a new linear
  /// transform node (named after the volume) that moves the volume's centre
  /// to the origin is put between the volume and its previous parent
  /// transform. Returns the transform node; null (and nothing changed)
  /// without a scene or without image data.
  vtkKSDLTransformNode* AddCenteringTransform();
  /// Scan order text ("IS", "SI", "LR", "RL", "PA", "AP") of the K axis.
  static const char* ComputeScanOrderFromIJKToRAS(vtkMatrix4x4* ijkToRAS);
  /// IJKToRAS of an axial/sagittal/coronal grid for a scan order code.
  static bool ComputeIJKToRASFromScanOrder(const char* order, const double* spacing, const int* dims, bool centerImage,
    vtkMatrix4x4* ijkToRAS);

  // ---- Transforms -------------------------------------------------------
  /// A non-linear transform resamples the voxels on the volume's own grid
  /// (nearest neighbour for label maps, linear otherwise; points moved
  /// outside the volume get its background value).
  bool CanApplyNonLinearTransforms() const override { return true; }
  void ApplyTransformMatrix(vtkMatrix4x4* transformMatrix) override;
  /// A linear transform moves the geometry; a non-linear one resamples the
  /// voxels through its inverse.
  void ApplyTransform(vtkAbstractTransform* transform) override;
  /// Under a non-linear transform the voxels are resampled through the
  /// parent's transform from world, the geometry kept. False (nothing
  /// changed) when the image cannot be resampled.
  bool HardenTransform() override;
  /// Besides the refusals of every node: a singular or projective
  /// transform, which the voxel grid cannot follow.
  std::string GetHardenTransformRefusal() override;
  /// The voxels of \a image (geometry \a ijkToRAS) moved by the inverse of
  /// \a fromWorld, sampled on the image's own grid: the value at a grid
  /// point is the input's value where \a fromWorld maps that point. Points
  /// mapped outside the input get \a background. Null when the image has no
  /// voxels.
  static vtkSmartPointer<vtkImageData> ResampleOnOwnGrid(vtkImageData* image, vtkMatrix4x4* ijkToRAS,
    vtkAbstractTransform* fromWorld, bool nearest, double background);

  /// The first display node that is a volume display node.
  vtkKSDLVolumeDisplayNode* GetVolumeDisplayNode();
  /// Adds the class's default display node (with its default color node)
  /// when the node has no display node yet. Needs a scene.
  void CreateDefaultDisplayNodes() override;
  /// Hands the image to every volume display node.
  void UpdateDisplayNodeImageData();

  /// A voxel value (component \a component); 0 outside the image.
  double GetImageBackgroundScalarComponentAsDouble(int component);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  /// Resamples the image through \a fromWorld (see ResampleOnOwnGrid).
  /// True when there are no voxels to move.
  bool ResampleThroughTransformFromWorld(vtkAbstractTransform* fromWorld);

  vtkKSDLVolumeNode();
  ~vtkKSDLVolumeNode() override;

  /// A new display node of the class's default kind (null: none).
  virtual vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() { return nullptr; }
  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node) override;
  void OnNodeReferenceModified(const std::string& role, vtkKSDLNode* node) override;

  static void ImageDataCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  void ImageDataChanged();

  double Spacing[3] = { 1.0, 1.0, 1.0 };
  double Origin[3] = { 0.0, 0.0, 0.0 };
  double IJKToRASDirections[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  vtkSmartPointer<vtkTrivialProducer> ImageDataProducer;
  vtkSmartPointer<vtkImageData> ImageData;
  unsigned long ImageDataObserverTag = 0;

private:
  vtkKSDLVolumeNode(const vtkKSDLVolumeNode&) = delete;
  void operator=(const vtkKSDLVolumeNode&) = delete;
};

#endif

#ifndef vtkKSDLDiffusionTensorVolumeDisplayNode_h
#define vtkKSDLDiffusionTensorVolumeDisplayNode_h

#include "vtkKSDLScalarVolumeDisplayNode.h"

#include <vector>

class vtkDataArray;
class vtkImageData;
class vtkKSDLGlyphableVolumeSliceDisplayNode;
class vtkKSDLVolumeNode;
class vtkTrivialProducer;

/// \brief Display of a diffusion-tensor volume: a scalar invariant of the
/// tensors (trace, fractional anisotropy, ...) through window/level.
class KSDLCORE_EXPORT vtkKSDLDiffusionTensorVolumeDisplayNode : public vtkKSDLScalarVolumeDisplayNode
{
public:
  static vtkKSDLDiffusionTensorVolumeDisplayNode* New();
  vtkTypeMacro(vtkKSDLDiffusionTensorVolumeDisplayNode, vtkKSDLScalarVolumeDisplayNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionTensorVolumeDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDiffusionTensorVolumeDisplayNode);

  enum ScalarInvariant
  {
    Trace = 0,
    FractionalAnisotropy,
    RelativeAnisotropy,
    MaxEigenvalue,
    MidEigenvalue,
    MinEigenvalue,
    MeanDiffusivity,
    LinearMeasure,
    PlanarMeasure,
    SphericalMeasure,
    /// Colour by direction: red, green and blue are |x|, |y| and |z| of the
    /// principal (largest) eigenvector, times the fractional anisotropy.
    ColorOrientation = 10,
    /// The same colouring from the middle eigenvector.
    ColorOrientationMiddleEigenvector = 24,
    /// The same colouring from the smallest eigenvector.
    ColorOrientationMinEigenvector = 25
  };
  vtkGetMacro(ScalarInvariant, int);
  void SetScalarInvariant(int invariant);
  static const char* GetScalarInvariantAsString(int invariant);
  /// The invariants offered to the user, in display order.
  static int GetNumberOfScalarInvariants();
  /// The n-th offered invariant (-1 for an index out of range).
  static int GetNthScalarInvariant(int n);
  /// Whether \a invariant is a value of the ScalarInvariant enumeration.
  static bool IsValidScalarInvariant(int invariant);
  /// Whether \a invariant colours by direction (ColorOrientation and its
  /// middle and smallest eigenvector forms) instead of giving one value.
  static bool IsColorOrientationInvariant(int invariant);
  /// -1 when the name is unknown.
  static int GetScalarInvariantFromString(const char* name);
  /// The invariant of a symmetric 3x3 tensor given row by row (9 values).
  /// For the colour-by-direction invariants this is their weight, the
  /// fractional anisotropy.
  static double ComputeScalarInvariant(const double tensor[9], int invariant);
  /// The colour (red, green, blue in 0..1) of a colour-by-direction
  /// invariant for a tensor given row by row: the absolute x, y and z
  /// components of the invariant's unit eigenvector, times the fractional
  /// anisotropy. False, with black, for any other invariant.
  static bool ComputeColorOrientation(const double tensor[9], int invariant, double rgb[3]);
  /// Eigenvalues (largest first) and unit eigenvectors (the columns of
  /// \a vectors) of the symmetric part of a tensor given row by row.
  static void ComputeEigensystem(const double tensor[9], double values[3], double vectors[3][3]);
  /// The tensors of an image: its point-data tensors of 9 components, else
  /// its scalars of 9 components; null when it has neither.
  static vtkDataArray* GetImageTensors(vtkImageData* image);

  /// In a colour-by-direction invariant the output is the RGBA colour of
  /// every voxel (alpha 255) instead of the windowed scalars.
  vtkAlgorithmOutput* GetOutputImageDataConnection() override;

  /// The glyph display nodes of the slice views for \a volume: its display
  /// nodes of the glyphable slice kind, in the volume's order (red, yellow,
  /// green when made by AddSliceGlyphDisplayNodes). Empty without a volume.
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> GetSliceGlyphDisplayNodes(vtkKSDLVolumeNode* volume);
  /// Makes the glyph display nodes of the red, yellow and green slice views
  /// for \a volume (hidden, each with its own glyph properties node), adds
  /// them to the volume's scene and display nodes, and returns them. Nothing
  /// is made when the volume has them already or belongs to no scene.
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> AddSliceGlyphDisplayNodes(vtkKSDLVolumeNode* volume);

  vtkAlgorithmOutput* GetScalarImageDataConnection() override;
  void UpdateImageDataPipeline() override;

protected:
  vtkKSDLDiffusionTensorVolumeDisplayNode();
  ~vtkKSDLDiffusionTensorVolumeDisplayNode() override;
  void SetInputToImageDataPipeline(vtkAlgorithmOutput* connection) override;
  /// Whether the input holds tensors (point-data tensors or 9 scalar components).
  bool IsInputDisplayable() override;
  /// The invariant's image (one component already: no component stage).
  vtkAlgorithmOutput* GetScalarStagePort() override;

  int ScalarInvariant = FractionalAnisotropy;
  vtkSmartPointer<vtkTrivialProducer> InvariantProducer;
  /// The RGBA colours of a colour-by-direction invariant (empty otherwise).
  vtkSmartPointer<vtkTrivialProducer> ColorProducer;
  /// The input image time and the invariant the images were computed for:
  /// the pass over the tensors runs again only when one of them changes.
  vtkMTimeType InvariantInputTime = 0;
  int InvariantComputed = -1;

private:
  vtkKSDLDiffusionTensorVolumeDisplayNode(const vtkKSDLDiffusionTensorVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLDiffusionTensorVolumeDisplayNode&) = delete;
};

#endif

#ifndef vtkKSDLDiffusionTensorDisplayPropertiesNode_h
#define vtkKSDLDiffusionTensorDisplayPropertiesNode_h

#include "vtkKSDLNode.h"

#include <vtkSmartPointer.h>

class vtkPolyData;

/// \brief How diffusion tensors are turned into scalars and glyphs for
/// display: the scalar invariant shown, and for tensor glyphs the invariant
/// that colours them, their shape, size, spacing and the eigenvector lines
/// and tubes follow. Invariants are values of
/// vtkKSDLDiffusionTensorVolumeDisplayNode's ScalarInvariant enumeration.
class KSDLCORE_EXPORT vtkKSDLDiffusionTensorDisplayPropertiesNode : public vtkKSDLNode
{
public:
  static vtkKSDLDiffusionTensorDisplayPropertiesNode* New();
  vtkTypeMacro(vtkKSDLDiffusionTensorDisplayPropertiesNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionTensorDisplayProperties"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDiffusionTensorDisplayPropertiesNode);

  vtkGetMacro(ScalarInvariant, int);
  /// Values outside the enumeration are refused.
  void SetScalarInvariant(int invariant);

  /// The display name of an invariant ("" for an unknown value).
  static const char* GetScalarEnumAsString(int invariant);

  /// Whether an invariant's values lie in a range known beforehand (the
  /// anisotropy and shape measures lie in 0..1), and that range.
  static bool ScalarInvariantHasKnownScalarRange(int invariant);
  /// The known range of an invariant ({0, 0} when it has none).
  static void ScalarInvariantKnownScalarRange(int invariant, double range[2]);

  // ---- Glyphs -------------------------------------------------------------
  /// The invariant that colours the glyphs (unknown values are refused).
  vtkGetMacro(ColorGlyphBy, int);
  void SetColorGlyphBy(int invariant);

  enum GlyphGeometryType
  {
    Lines = 0,
    Tubes,
    Ellipsoids
  };
  vtkGetMacro(GlyphGeometry, int);
  vtkSetClampMacro(GlyphGeometry, int, Lines, Ellipsoids);
  static const char* GetGlyphGeometryAsString(int geometry);

  /// Size of a glyph per unit of eigenvalue.
  vtkGetMacro(GlyphScaleFactor, double);
  vtkSetMacro(GlyphScaleFactor, double);

  /// One glyph every GlyphSpacing voxels (at least 1).
  vtkGetMacro(GlyphSpacing, int);
  vtkSetClampMacro(GlyphSpacing, int, 1, VTK_INT_MAX);

  enum GlyphEigenvectorType
  {
    Major = 0,
    Middle,
    Minor
  };
  /// The eigenvector that line and tube glyphs follow.
  vtkGetMacro(GlyphEigenvector, int);
  vtkSetClampMacro(GlyphEigenvector, int, Major, Minor);

  /// The shape placed at each glyph position, of unit size along x: a line,
  /// a tube around it, or a sphere that the tensor stretches into an
  /// ellipsoid. Made by UpdateGlyphSource.
  vtkPolyData* GetGlyphSource();
  /// Rebuilds the glyph source for the current glyph geometry.
  void UpdateGlyphSource();

protected:
  vtkKSDLDiffusionTensorDisplayPropertiesNode();
  ~vtkKSDLDiffusionTensorDisplayPropertiesNode() override;

  int ScalarInvariant;
  int ColorGlyphBy;
  int GlyphGeometry = Lines;
  double GlyphScaleFactor = 50.0;
  int GlyphSpacing = 10;
  int GlyphEigenvector = Major;
  vtkSmartPointer<vtkPolyData> GlyphSource;

private:
  vtkKSDLDiffusionTensorDisplayPropertiesNode(const vtkKSDLDiffusionTensorDisplayPropertiesNode&) = delete;
  void operator=(const vtkKSDLDiffusionTensorDisplayPropertiesNode&) = delete;
};

#endif

#ifndef vtkKSDLGlyphableVolumeSliceDisplayNode_h
#define vtkKSDLGlyphableVolumeSliceDisplayNode_h

#include "vtkKSDLDisplayNode.h"

class vtkPolyData;

/// \brief Display of the glyphs one slice view draws for a volume of
/// glyphable voxels (tensors): visibility, opacity, colour table, scalar
/// range (automatic from the glyph scalars, or manual) and colour mode.
///
/// A volume has one such node per slice view, each listing that view in its
/// view node IDs.
class KSDLCORE_EXPORT vtkKSDLGlyphableVolumeSliceDisplayNode : public vtkKSDLDisplayNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLGlyphableVolumeSliceDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLGlyphableVolumeSliceDisplayNode);

  /// When on, the scalar range follows the scalars of the glyph geometry.
  vtkGetMacro(AutoScalarRange, int);
  vtkSetMacro(AutoScalarRange, int);
  vtkBooleanMacro(AutoScalarRange, int);

  enum ColorModeType
  {
    /// One colour (the node's colour) for every glyph.
    ColorModeSolid = 0,
    /// Glyphs coloured by their scalars through the colour table.
    ColorModeScalar = 1
  };
  vtkGetMacro(ColorMode, int);
  vtkSetClampMacro(ColorMode, int, ColorModeSolid, ColorModeScalar);

  /// The glyphs drawn (null when there is nothing to draw).
  virtual vtkPolyData* GetOutputGlyphGeometry() { return nullptr; }

protected:
  vtkKSDLGlyphableVolumeSliceDisplayNode();
  ~vtkKSDLGlyphableVolumeSliceDisplayNode() override;

  int AutoScalarRange = 1;
  int ColorMode = ColorModeScalar;

private:
  vtkKSDLGlyphableVolumeSliceDisplayNode(const vtkKSDLGlyphableVolumeSliceDisplayNode&) = delete;
  void operator=(const vtkKSDLGlyphableVolumeSliceDisplayNode&) = delete;
};

#endif

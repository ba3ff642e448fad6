#ifndef vtkKSDLDiffusionTensorVolumeSliceDisplayNode_h
#define vtkKSDLDiffusionTensorVolumeSliceDisplayNode_h

#include "vtkKSDLGlyphableVolumeSliceDisplayNode.h"

#include <vtkSmartPointer.h>

class vtkKSDLDiffusionTensorDisplayPropertiesNode;

/// \brief The tensor glyphs one slice view draws for a diffusion-tensor
/// volume. Their shape, size, spacing, eigenvector and colouring invariant
/// come from the referenced glyph properties node, which the node observes
/// (a change of it modifies this node).
///
/// The output glyph geometry has one glyph per GlyphSpacing voxels of the
/// volume: a line (for lines and tubes along the chosen eigenvector, for
/// ellipsoids along the major one) centred on the voxel, as long as the
/// eigenvalue times the scale factor, carrying the colouring invariant of
/// the tensor as point scalars (for a colour-by-direction invariant, its
/// RGB colour as three 8-bit components). Voxels whose tensor is zero get no
/// glyph.
class KSDLCORE_EXPORT vtkKSDLDiffusionTensorVolumeSliceDisplayNode : public vtkKSDLGlyphableVolumeSliceDisplayNode
{
public:
  static vtkKSDLDiffusionTensorVolumeSliceDisplayNode* New();
  vtkTypeMacro(vtkKSDLDiffusionTensorVolumeSliceDisplayNode, vtkKSDLGlyphableVolumeSliceDisplayNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionTensorVolumeSliceDisplay"; }

  static const char* GetDiffusionTensorDisplayPropertiesNodeReferenceRole()
  {
    return "diffusionTensorDisplayProperties";
  }
  /// The glyph properties (null when none is referenced).
  vtkKSDLDiffusionTensorDisplayPropertiesNode* GetDiffusionTensorDisplayPropertiesNode();
  const char* GetDiffusionTensorDisplayPropertiesNodeID();
  void SetAndObserveDiffusionTensorDisplayPropertiesNodeID(const char* id);

  vtkPolyData* GetOutputGlyphGeometry() override;

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode();
  ~vtkKSDLDiffusionTensorVolumeSliceDisplayNode() override;

  vtkSmartPointer<vtkPolyData> GlyphGeometry;
  vtkMTimeType GlyphImageTime = 0;
  vtkMTimeType GlyphPropertiesTime = 0;

private:
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode(const vtkKSDLDiffusionTensorVolumeSliceDisplayNode&) = delete;
  void operator=(const vtkKSDLDiffusionTensorVolumeSliceDisplayNode&) = delete;
};

#endif

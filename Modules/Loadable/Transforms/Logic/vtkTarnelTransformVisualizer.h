#ifndef vtkTarnelTransformVisualizer_h
#define vtkTarnelTransformVisualizer_h

#include "vtkTarnelTransformsModuleLogicExport.h"

#include <vtkObject.h>

class vtkAbstractTransform;
class vtkKSDLSliceNode;
class vtkKSDLTransformDisplayNode;
class vtkMatrix4x4;
class vtkPolyData;

/// \brief Computes what a transform display node draws: glyphs, a warped
/// grid or contours of the displacement magnitude, for a 3D view (in the
/// display node's region) or for the plane of a slice view.
///
/// The displacement at a point p is T(p) - p, T the transform to world of
/// the display node's transform node, whatever its kind (linear, grid,
/// B-spline, composite). Every output is in world (RAS) coordinates and
/// carries the point scalars "DisplacementMagnitude" (mm); points of the
/// non-warped grid carry NaN. Sizes in mm are capped so that a small
/// spacing on a large region cannot make millions of samples: the spacing
/// is widened instead.
class VTKTARNELTRANSFORMSMODULELOGIC_EXPORT vtkTarnelTransformVisualizer : public vtkObject
{
public:
  static vtkTarnelTransformVisualizer* New();
  vtkTypeMacro(vtkTarnelTransformVisualizer, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Name of the point scalars of every output.
  static const char* GetDisplacementMagnitudeScalarName() { return "DisplacementMagnitude"; }

  /// What \a displayNode draws in 3D views, into \a output (emptied first).
  /// False (empty output) when the display node has no transform node.
  static bool GetVisualization3D(vtkKSDLTransformDisplayNode* displayNode, vtkPolyData* output);
  /// What \a displayNode draws in the slice view of \a sliceNode: lines in
  /// the slice plane (world coordinates). False (empty output) without
  /// transform node or slice node.
  static bool GetVisualization2D(vtkKSDLTransformDisplayNode* displayNode, vtkKSDLSliceNode* sliceNode,
    vtkPolyData* output);

  /// The box drawn in 3D views: \a boxToWorld maps [0, size[0]] x [0,
  /// size[1]] x [0, size[2]] (mm) to world. From the region node when there
  /// is one, else from the transform's own displacement field, else a 200
  /// mm cube around the origin. False when there is no display node.
  static bool GetRegion(vtkKSDLTransformDisplayNode* displayNode, vtkMatrix4x4* boxToWorld, double size[3]);

  /// The transform whose displacements are drawn (to world of the display
  /// node's transform node), or null.
  static vtkAbstractTransform* NewTransformToWorld(vtkKSDLTransformDisplayNode* displayNode);

protected:
  vtkTarnelTransformVisualizer();
  ~vtkTarnelTransformVisualizer() override;

private:
  vtkTarnelTransformVisualizer(const vtkTarnelTransformVisualizer&) = delete;
  void operator=(const vtkTarnelTransformVisualizer&) = delete;
};

#endif

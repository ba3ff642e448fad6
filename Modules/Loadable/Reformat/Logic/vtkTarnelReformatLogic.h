#ifndef vtkTarnelReformatLogic_h
#define vtkTarnelReformatLogic_h

#include "vtkTarnelReformatModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

class vtkKSDLSliceNode;

/// \brief Moves and turns the plane of a slice view: its origin, its
/// normal, rotations about its own axes, and the bounds of the volume it
/// shows.
///
/// The plane is the slice node's slice-to-RAS matrix: columns 0 and 1 are
/// the slice's horizontal and vertical axes, column 2 its normal, column 3
/// its origin. Every change ends with the node's UpdateMatrices.
class VTKTARNELREFORMATMODULELOGIC_EXPORT vtkTarnelReformatLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelReformatLogic* New();
  vtkTypeMacro(vtkTarnelReformatLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Moves the slice origin to \a position (RAS).
  static bool SetSliceOrigin(vtkKSDLSliceNode* node, double position[3]);
  static bool SetSliceOrigin(vtkKSDLSliceNode* node, double x, double y, double z);
  /// Turns the plane, about its origin, by the smallest rotation that makes
  /// its normal \a normal (made unit length). A zero normal is refused and
  /// changes nothing.
  static bool SetSliceNormal(vtkKSDLSliceNode* node, double normal[3]);
  static bool SetSliceNormal(vtkKSDLSliceNode* node, double x, double y, double z);
  /// Turns the plane about its own axis \a axis (0 horizontal, 1 vertical,
  /// 2 normal) by \a degrees, keeping its origin.
  static bool RotateSlice(vtkKSDLSliceNode* node, int axis, double degrees);
  /// The RAS bounds of the volume the slice view shows (its background,
  /// else its foreground, else its label map); false (and the bounds left
  /// as they are) when it shows none.
  static bool GetVolumeBounds(vtkKSDLSliceNode* node, double bounds[6]);
  static void GetCenterFromBounds(double bounds[6], double center[3]);

protected:
  vtkTarnelReformatLogic();
  ~vtkTarnelReformatLogic() override;

private:
  vtkTarnelReformatLogic(const vtkTarnelReformatLogic&) = delete;
  void operator=(const vtkTarnelReformatLogic&) = delete;
};

#endif

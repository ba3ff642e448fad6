#ifndef vtkKSDLColors_h
#define vtkKSDLColors_h

#include "KSDLCoreExport.h"

#include <vtkColor.h>
#include <vtkObject.h>

/// \brief The standard colors of the views.
///
/// One place for the colors that tell the standard views apart: the Red,
/// Green and Yellow slice views, the Orange compare views, the Gray extra
/// slice views and the Blue 3D views. Colors are given on the 0-255 scale;
/// toUnitRange() converts them to the 0..1 scale of view node layout colors.
class KSDLCORE_EXPORT vtkKSDLColors : public vtkObject
{
public:
  static vtkKSDLColors* New();
  vtkTypeMacro(vtkKSDLColors, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Red slice view: (243, 74, 51).
  static vtkColor3d sliceRed();
  /// Green slice view: (110, 176, 75).
  static vtkColor3d sliceGreen();
  /// Yellow slice view: (237, 213, 76).
  static vtkColor3d sliceYellow();
  /// Compare slice views: (225, 112, 18).
  static vtkColor3d sliceOrange();
  /// Other slice views: (140, 140, 140).
  static vtkColor3d sliceGray();
  /// 3D views: (116, 131, 233).
  static vtkColor3d threeDViewBlue();

  /// \a color (0-255) on the 0..1 scale.
  static vtkColor3d toUnitRange(const vtkColor3d& color);
  static void toUnitRange(const vtkColor3d& color, double rgb[3]);

protected:
  vtkKSDLColors() = default;
  ~vtkKSDLColors() override = default;

private:
  vtkKSDLColors(const vtkKSDLColors&) = delete;
  void operator=(const vtkKSDLColors&) = delete;
};

#endif

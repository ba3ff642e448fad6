/*
 * Supplies fixed view colours from static methods, so callers need no instance; the components are
 * doubles on the 0-255 scale and have to go through toUnitRange before they reach code that
 * expects 0..1.
 */
#include "vtkKSDLColors.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLColors);

//----------------------------------------------------------------------------
void vtkKSDLColors::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::sliceRed()
{
  return vtkColor3d(243.0, 74.0, 51.0); // #F34A33
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::sliceGreen()
{
  return vtkColor3d(110.0, 176.0, 75.0); // #6EB04B
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::sliceYellow()
{
  return vtkColor3d(237.0, 213.0, 76.0); // #EDD54C
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::sliceOrange()
{
  return vtkColor3d(225.0, 112.0, 18.0); // #E17012
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::sliceGray()
{
  return vtkColor3d(140.0, 140.0, 140.0); // #8C8C8C
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::threeDViewBlue()
{
  return vtkColor3d(116.0, 131.0, 233.0); // #7483E9
}

//----------------------------------------------------------------------------
vtkColor3d vtkKSDLColors::toUnitRange(const vtkColor3d& color)
{
  // Dividing by 255 makes a full component exactly 1.0: the red slice colour (243, 74, 51) becomes
  // about (0.953, 0.290, 0.2). Nothing is clamped, so converting an already converted colour makes
  // it nearly black.
  return vtkColor3d(color[0] / 255.0, color[1] / 255.0, color[2] / 255.0);
}

//----------------------------------------------------------------------------
void vtkKSDLColors::toUnitRange(const vtkColor3d& color, double rgb[3])
{
  // Same scaling as the overload above, written into the caller's array, which must have room for
  // three doubles.
  for (int i = 0; i < 3; ++i)
  {
    rgb[i] = color[i] / 255.0;
  }
}

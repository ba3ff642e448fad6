/*
 * Converts the scene library's view colors to QColor on request, passing each one through
 * fromVTKColor and storing nothing.
 */
#include "qKSDLColors.h"

#include "vtkKSDLColors.h"

//-----------------------------------------------------------------------------
QColor qKSDLColors::sliceRed()
{
  return fromVTKColor(vtkKSDLColors::sliceRed());
}

//-----------------------------------------------------------------------------
QColor qKSDLColors::sliceGreen()
{
  return fromVTKColor(vtkKSDLColors::sliceGreen());
}

//-----------------------------------------------------------------------------
QColor qKSDLColors::sliceYellow()
{
  return fromVTKColor(vtkKSDLColors::sliceYellow());
}

//-----------------------------------------------------------------------------
QColor qKSDLColors::sliceOrange()
{
  return fromVTKColor(vtkKSDLColors::sliceOrange());
}

//-----------------------------------------------------------------------------
QColor qKSDLColors::sliceGray()
{
  return fromVTKColor(vtkKSDLColors::sliceGray());
}

//-----------------------------------------------------------------------------
QColor qKSDLColors::threeDViewBlue()
{
  return fromVTKColor(vtkKSDLColors::threeDViewBlue());
}

//-----------------------------------------------------------------------------
QColor qKSDLColors::fromVTKColor(const vtkColor3d& color)
{
  // The casts drop the fraction, so 254.9 becomes 254. Components on a 0..1 scale would be cut to
  // 0 or 1 and look almost black: (1.0, 0.5, 0.0) turns into (1, 0, 0). A component outside 0-255
  // makes QColor invalid.
  return QColor(static_cast<int>(color.GetRed()), static_cast<int>(color.GetGreen()), static_cast<int>(color.GetBlue()),
    255);
}

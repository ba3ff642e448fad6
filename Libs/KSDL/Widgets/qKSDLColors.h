#ifndef qKSDLColors_h
#define qKSDLColors_h

#include "qKSDLWidgetsExport.h"

#include <QColor>

#include <vtkColor.h>

/// \brief The standard view colors as QColor values.
///
/// The values are the scene library's (vtkKSDLColors), whose components lie
/// on the 0-255 scale: each is truncated to an integer, alpha is 255.
class QKSDLWIDGETS_EXPORT qKSDLColors
{
public:
  static QColor sliceRed();
  static QColor sliceGreen();
  static QColor sliceYellow();
  static QColor sliceOrange();
  static QColor sliceGray();
  static QColor threeDViewBlue();
  /// \a color with components on the 0-255 scale (not 0..1), truncated.
  static QColor fromVTKColor(const vtkColor3d& color);
};

#endif

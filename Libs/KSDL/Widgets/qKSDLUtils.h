#ifndef qKSDLUtils_h
#define qKSDLUtils_h

#include "qKSDLWidgetsExport.h"

#include <QColor>
#include <QPixmap>

class QStyle;

/// \brief Small helpers shared by the scene widgets.
class QKSDLWIDGETS_EXPORT qKSDLUtils
{
public:
  /// A square pixmap filled with \a color and outlined by a one-pixel black
  /// line; its side is the style's small icon size minus 4. Null pixmap
  /// when \a style is null.
  static QPixmap createColorPixmap(QStyle* style, const QColor& color);
};

#endif

#ifndef ctkVTKWidgetsUtils_h
#define ctkVTKWidgetsUtils_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <QImage>
#include <QRect>
#include <QSize>

class QWidget;
class vtkImageData;
class vtkScalarsToColors;

namespace ctk
{
/// Draws a lookup object as an image of the given size: the columns run
/// through the object's range from left to right (the first column maps the
/// lowest value, the last column the highest), every row is the same. An
/// empty size draws one pixel per available color (at most 256) and one row.
/// A null object, one without available colors or a negative size gives a
/// null image. Opacity is kept in the alpha channel.
CTKVISUALIZATIONVTKWIDGETS_EXPORT
QImage scalarsToColorsImage(vtkScalarsToColors* scalarsToColors, const QSize& size = QSize());

/// Grabs a widget and its children as an image. The content of every VTK
/// OpenGL widget inside is read from its frame buffer, so rendered views
/// appear in the image (the plain widget grab leaves them undefined on some
/// platforms). An invalid rectangle grabs the whole widget; otherwise the
/// rectangle is in the widget's coordinates. A null widget gives a null image.
CTKVISUALIZATIONVTKWIDGETS_EXPORT
QImage grabVTKWidget(QWidget* widget, QRect rectangle = QRect());

/// Converts a 2D image of unsigned char scalars with 1 (gray), 2 (gray and
/// alpha), 3 (RGB) or 4 (RGBA) components into a QImage, flipping it so that
/// the first VTK row (bottom) becomes the last image row. Other images give a
/// null QImage with a warning.
CTKVISUALIZATIONVTKWIDGETS_EXPORT
QImage vtkImageDataToQImage(vtkImageData* imageData);

/// Fills an RGBA unsigned char VTK image from a QImage (the QImage's top row
/// becomes the last VTK row). Returns false for a null image or null target.
CTKVISUALIZATIONVTKWIDGETS_EXPORT
bool qImageToVTKImageData(const QImage& image, vtkImageData* imageData);
} // namespace ctk

#endif

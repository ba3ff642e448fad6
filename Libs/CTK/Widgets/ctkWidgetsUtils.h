#ifndef ctkWidgetsUtils_h
#define ctkWidgetsUtils_h

#include "ctkWidgetsExport.h"

#include <QImage>
#include <QString>

namespace ctk
{
/// Option of kwIconToQImage: the rows are stored bottom first.
enum IconOption
{
  IconFlipVertical = 0x1,
};

/// Decodes an icon given as pixels: width x height pixels of pixelSize
/// bytes (3: RGB, 4: RGBA), top row first. When bufferLength is smaller
/// than width x height x pixelSize, data is the base64 text of the
/// zlib-compressed pixels. Returns a null image (with a warning) when the
/// data does not decode to the announced size.
CTKWIDGETS_EXPORT QImage kwIconToQImage(const unsigned char* data, int width, int height, int pixelSize,
  unsigned int bufferLength, int options = 0);
/// The image as an HTML image source: "data:image/png;base64," followed by
/// the base64 text of the PNG file (for <img src="..."> in rich text).
CTKWIDGETS_EXPORT QString base64HTMLImageTagSrc(const QImage& image);
} // namespace ctk

#endif

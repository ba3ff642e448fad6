/*
 * Converts between Qt images and VTK data: color lookups drawn as strips, widgets grabbed with
 * their rendered content, and images copied in either direction. The functions are independent and
 * keep no state. Pixels pass through 32-bit ARGB on the Qt side, and rows are flipped in the two
 * image conversions because VTK stores the bottom row first. Unusable input gives a null image or
 * false.
 */
#include "ctkVTKWidgetsUtils.h"

#include <QDebug>
#include <QPainter>
#include <QWidget>

#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkScalarsToColors.h>

#include <algorithm>

//----------------------------------------------------------------------------
QImage ctk::scalarsToColorsImage(vtkScalarsToColors* scalarsToColors, const QSize& size)
{
  if (!scalarsToColors || scalarsToColors->GetNumberOfAvailableColors() <= 0)
  {
    return QImage();
  }
  // The default QSize() is itself invalid, so it is let through here and replaced below; other
  // negative sizes are refused.
  if (!size.isValid() && size != QSize())
  {
    qWarning() << "ctk::scalarsToColorsImage: invalid size" << size;
    return QImage();
  }
  QSize imageSize = size;
  // A size with just one zero side also lands here and gets the default size.
  if (imageSize.isEmpty())
  {
    const vtkIdType colors = scalarsToColors->GetNumberOfAvailableColors();
    imageSize = QSize(static_cast<int>(std::min<vtkIdType>(colors, 256)), 1);
  }

  const double* range = scalarsToColors->GetRange();
  const double low = range[0];
  const double high = range[1];
  const int width = imageSize.width();

  QImage image(imageSize, QImage::Format_ARGB32);
  QRgb* firstRow = reinterpret_cast<QRgb*>(image.scanLine(0));
  for (int x = 0; x < width; ++x)
  {
    // Divides by width - 1 so that the last column hits the top of the range: three columns over
    // 0..10 map 0, 5 and 10. A single column takes the middle value, which avoids dividing by
    // zero.
    const double t = width > 1 ? static_cast<double>(x) / (width - 1) : 0.5;
    const double value = low + t * (high - low);
    const unsigned char* rgba = scalarsToColors->MapValue(value);
    // Copies the four bytes at once, so the returned pointer is not needed after the next MapValue
    // call.
    firstRow[x] = qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  // Rows are identical, so the lookup runs only for the first one.
  for (int y = 1; y < imageSize.height(); ++y)
  {
    std::copy(firstRow, firstRow + width, reinterpret_cast<QRgb*>(image.scanLine(y)));
  }
  return image;
}

//----------------------------------------------------------------------------
QImage ctk::grabVTKWidget(QWidget* widget, QRect rectangle)
{
  if (!widget)
  {
    return QImage();
  }
  if (!rectangle.isValid())
  {
    rectangle = widget->rect();
  }
  QImage image = widget->grab(rectangle).toImage();
  if (image.isNull())
  {
    return image;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Makes the painter below count in real pixels; the grab may carry the screen's scale factor.
  image.setDevicePixelRatio(1.0);

  QList<QVTKOpenGLNativeWidget*> views = widget->findChildren<QVTKOpenGLNativeWidget*>();
  // findChildren does not return the widget itself, so it is added when it is a VTK view.
  if (QVTKOpenGLNativeWidget* self = qobject_cast<QVTKOpenGLNativeWidget*>(widget))
  {
    views.prepend(self);
  }
  const qreal ratio = widget->devicePixelRatioF();
  QPainter painter(&image);
  for (QVTKOpenGLNativeWidget* view : views)
  {
    // Hidden children are left out, but the widget that was asked for is read even when hidden.
    if (!view->isVisible() && view != widget)
    {
      continue;
    }
    const QRect viewRect(view->mapTo(widget, QPoint(0, 0)), view->size());
    // Only the part of the view inside the grabbed rectangle is copied.
    const QRect target = viewRect.intersected(rectangle);
    if (target.isEmpty())
    {
      continue;
    }
    QImage frame = view->grabFramebuffer();
    if (frame.isNull())
    {
      continue;
    }
    frame.setDevicePixelRatio(1.0);
    // The frame buffer is in device pixels, the rectangles in widget pixels.
    const QRect source((target.topLeft() - viewRect.topLeft()) * ratio, target.size() * ratio);
    // At ratio 2, a 200x100 view at (30, 20) and a grab of 100x50 from (10, 10) overlap in 80x40
    // at (30, 20). That reads 160x80 pixels from the frame's corner and draws them at (40, 20).
    const QRect destination((target.topLeft() - rectangle.topLeft()) * ratio, target.size() * ratio);
    painter.drawImage(destination, frame, source);
  }
  painter.end();
  return image;
}

//----------------------------------------------------------------------------
QImage ctk::vtkImageDataToQImage(vtkImageData* imageData)
{
  // Missing data returns quietly; only an unsupported format below warns.
  if (!imageData || !imageData->GetPointData() || !imageData->GetPointData()->GetScalars())
  {
    return QImage();
  }
  int dims[3];
  imageData->GetDimensions(dims);
  const int components = imageData->GetNumberOfScalarComponents();
  if (imageData->GetScalarType() != VTK_UNSIGNED_CHAR || components < 1 || components > 4 || dims[0] <= 0 ||
      dims[1] <= 0)
  {
    qWarning() << "ctk::vtkImageDataToQImage: only unsigned char images with 1 to 4 components"
                  " are supported";
    return QImage();
  }
  const unsigned char* pixels = static_cast<unsigned char*>(imageData->GetScalarPointer());
  QImage image(dims[0], dims[1], QImage::Format_ARGB32);
  for (int y = 0; y < dims[1]; ++y)
  {
    // VTK row 0 goes to the last scan line, so with three rows 0, 1, 2 go to 2, 1, 0.
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(dims[1] - 1 - y));
    // Widened before multiplying so that a large image does not overflow int.
    const unsigned char* source = pixels + static_cast<size_t>(y) * dims[0] * components;
    for (int x = 0; x < dims[0]; ++x, source += components)
    {
      switch (components)
      {
        // Gray is repeated in all three channels, and qRgb makes the pixel opaque.
        case 1: row[x] = qRgb(source[0], source[0], source[0]); break;
        case 2: row[x] = qRgba(source[0], source[0], source[0], source[1]); break;
        case 3: row[x] = qRgb(source[0], source[1], source[2]); break;
        default: row[x] = qRgba(source[0], source[1], source[2], source[3]); break;
      }
    }
  }
  return image;
}

//----------------------------------------------------------------------------
bool ctk::qImageToVTKImageData(const QImage& image, vtkImageData* imageData)
{
  if (image.isNull() || !imageData)
  {
    return false;
  }
  // Gives one known pixel layout for any input format, so the loop can read QRgb values.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  imageData->SetDimensions(argb.width(), argb.height(), 1);
  // Needs the dimensions set above, and must come before the scalar pointer is fetched.
  imageData->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  unsigned char* target = static_cast<unsigned char*>(imageData->GetScalarPointer());
  for (int y = 0; y < argb.height(); ++y)
  {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(argb.height() - 1 - y));
    for (int x = 0; x < argb.width(); ++x)
    {
      *target++ = static_cast<unsigned char>(qRed(row[x]));
      *target++ = static_cast<unsigned char>(qGreen(row[x]));
      *target++ = static_cast<unsigned char>(qBlue(row[x]));
      *target++ = static_cast<unsigned char>(qAlpha(row[x]));
    }
  }
  // Writing through the raw pointer does not tell VTK that the data changed.
  imageData->Modified();
  return true;
}

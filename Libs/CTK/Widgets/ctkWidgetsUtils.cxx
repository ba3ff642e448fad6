/*
 * Turns embedded icon data into a QImage and a QImage into text for HTML. The icon path checks the
 * dimensions, obtains exactly the expected number of bytes, raw or decompressed, and then copies
 * them row by row.
 */
#include "ctkWidgetsUtils.h"

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QtEndian>

#include <cstring>

QImage ctk::kwIconToQImage(const unsigned char* data, int width, int height, int pixelSize, unsigned int bufferLength,
  int options)
{
  if (!data || width <= 0 || height <= 0 || (pixelSize != 3 && pixelSize != 4))
  {
    qWarning() << "ctk::kwIconToQImage: invalid icon (" << width << "x" << height << ", pixel size" << pixelSize << ")";
    return QImage();
  }
  // Widened before multiplying: 50000 x 50000 x 4 would overflow an int. The limit below also
  // keeps the later casts to int in range; 4096 x 4096 RGBA is the largest square that passes.
  const qint64 expected = static_cast<qint64>(width) * height * pixelSize;
  if (expected > 64 * 1024 * 1024)
  {
    qWarning() << "ctk::kwIconToQImage: icon too large:" << width << "x" << height;
    return QImage();
  }
  QByteArray pixels;
  if (bufferLength >= expected)
  {
    pixels = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(expected));
  }
  else
  {
    const QByteArray compressed =
      QByteArray::fromBase64(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(bufferLength)));
    // qUncompress wants the expected size first, as 4 big-endian bytes.
    QByteArray withSize(4, '\0');
    qToBigEndian(static_cast<quint32>(expected), reinterpret_cast<uchar*>(withSize.data()));
    pixels = qUncompress(withSize + compressed);
    // qUncompress returns an empty array on corrupt data, so this catches failures as well as
    // wrong sizes.
    if (pixels.size() != expected)
    {
      qWarning() << "ctk::kwIconToQImage: the icon data does not decode to" << expected << "bytes";
      return QImage();
    }
  }
  QImage image(width, height, pixelSize == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int rowBytes = width * pixelSize;
  for (int y = 0; y < height; ++y)
  {
    const int sourceRow = (options & IconFlipVertical) ? height - 1 - y : y;
    // QImage pads each line to 4 bytes, so one big copy would skew RGB rows: 3 pixels take 9 bytes
    // in pixels but 12 in the image.
    memcpy(image.scanLine(y), pixels.constData() + sourceRow * rowBytes, rowBytes);
  }
  return image;
}

QString ctk::base64HTMLImageTagSrc(const QImage& image)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
  {
    qWarning() << "ctk::base64HTMLImageTagSrc: the image cannot be encoded";
    return QString();
  }
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

#ifndef tarnelNiftiFixture_h
#define tarnelNiftiFixture_h

// NIfTI files made in a test, byte by byte: the same image as a NIfTI-1 file
// (348-byte header, 16-bit sizes, single-precision values) or a NIfTI-2 file
// (540-byte header, 64-bit sizes, double values), a single file (".nii",
// ".nii.gz") or a header with its image (".hdr" and ".img"), in either byte
// order.

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tarnelNiftiFixture
{
/// The fields of the image; the voxels are given as stored values.
struct Image
{
  std::vector<std::int64_t> Dim = { 3, 7, 5, 4 }; // dim[0], then the size of each axis
  int Datatype = 4;                               // NIfTI code (int16)
  double Pixdim[8] = { 1.0, 1.5, 2.0, 2.5, 1.0, 1.0, 1.0, 1.0 };
  double Slope = 0.0; // scl_slope
  double Intercept = 0.0;
  int QformCode = 0;
  int SformCode = 0;
  double Quatern[3] = { 0.0, 0.0, 0.0 }; // b, c, d
  double Qoffset[3] = { 0.0, 0.0, 0.0 };
  double Srow[12] = { 0.0 }; // srow_x, srow_y, srow_z
  int XyztUnits = 2;         // millimetres
  int IntentCode = 0;
  bool BigEndian = false;
  /// AutomaticOffset: right after the header and its four extension bytes
  /// in a single file, 0 in the image file of a pair.
  static constexpr std::int64_t AutomaticOffset = std::numeric_limits<std::int64_t>::min();
  std::int64_t VoxOffset = AutomaticOffset;
  std::vector<double> Values;
};

/// Bytes per stored value of a datatype code (colours: per voxel).
inline int ValueBytes(int datatype)
{
  switch (datatype)
  {
    case 2:
    case 256: return 1;
    case 4:
    case 512: return 2;
    case 128: return 3;
    case 8:
    case 16:
    case 768: return 4;
    case 64:
    case 1024:
    case 1280: return 8;
    default: return 0;
  }
}

/// The stored voxels in the file's byte order (a colour voxel takes three
/// values, one byte each).
inline QByteArray Voxels(const Image& image)
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(image.BigEndian ? QDataStream::BigEndian : QDataStream::LittleEndian);
  out.setFloatingPointPrecision(image.Datatype == 64 ? QDataStream::DoublePrecision : QDataStream::SinglePrecision);
  for (double value : image.Values)
  {
    switch (image.Datatype)
    {
      case 2:
      case 128: out << quint8(value); break;
      case 256: out << qint8(value); break;
      case 4: out << qint16(value); break;
      case 512: out << quint16(value); break;
      case 8: out << qint32(value); break;
      case 768: out << quint32(value); break;
      case 16: out << float(value); break;
      case 64: out << double(value); break;
      case 1024: out << qint64(value); break;
      case 1280: out << quint64(value); break;
      default: break;
    }
  }
  return bytes;
}

/// The header, 348 bytes for \a version 1 and 540 for 2, with the
/// signature of a single file or of a header with its image (\a single).
inline QByteArray Header(const Image& image, int version, bool single)
{
  const bool two = version == 2;
  QByteArray header(two ? 540 : 348, '\0');
  QDataStream out(&header, QIODevice::WriteOnly);
  out.setByteOrder(image.BigEndian ? QDataStream::BigEndian : QDataStream::LittleEndian);
  out.setFloatingPointPrecision(two ? QDataStream::DoublePrecision : QDataStream::SinglePrecision);
  auto at = [&out](int offset) { out.device()->seek(offset); };
  auto real = [&out, two](double value) {
    if (two)
    {
      out << value;
    }
    else
    {
      out << static_cast<float>(value);
    }
  };
  const std::int64_t offset =
    image.VoxOffset != Image::AutomaticOffset ? image.VoxOffset : (single ? (two ? 544 : 352) : 0);
  const int bitpix = 8 * ValueBytes(image.Datatype);
  const std::vector<double> quaternion = { image.Quatern[0], image.Quatern[1], image.Quatern[2], image.Qoffset[0],
    image.Qoffset[1], image.Qoffset[2] };
  if (two)
  {
    out << qint32(540);
    out.writeRawData(single ? "n+2\0\r\n\032\n" : "ni2\0\r\n\032\n", 8);
    out << qint16(image.Datatype) << qint16(bitpix);
    for (int d = 0; d < 8; ++d)
    {
      out << qint64(d < static_cast<int>(image.Dim.size()) ? image.Dim[d] : 1);
    }
    at(104);
    for (double value : image.Pixdim)
    {
      real(value);
    }
    out << qint64(offset);
    real(image.Slope);
    real(image.Intercept);
    at(344);
    out << qint32(image.QformCode) << qint32(image.SformCode);
    for (double value : quaternion)
    {
      real(value);
    }
    for (double value : image.Srow)
    {
      real(value);
    }
    out << qint32(0) << qint32(image.XyztUnits) << qint32(image.IntentCode);
  }
  else
  {
    out << qint32(348);
    at(40);
    for (int d = 0; d < 8; ++d)
    {
      out << qint16(d < static_cast<int>(image.Dim.size()) ? image.Dim[d] : 1);
    }
    at(68);
    out << qint16(image.IntentCode) << qint16(image.Datatype) << qint16(bitpix);
    at(76);
    for (double value : image.Pixdim)
    {
      real(value);
    }
    real(static_cast<double>(offset));
    real(image.Slope);
    real(image.Intercept);
    at(123);
    out << quint8(image.XyztUnits);
    at(252);
    out << qint16(image.QformCode) << qint16(image.SformCode);
    for (double value : quaternion)
    {
      real(value);
    }
    for (double value : image.Srow)
    {
      real(value);
    }
    at(344);
    out.writeRawData(single ? "n+1\0" : "ni1\0", 4);
  }
  return header;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
  if (path.endsWith(".gz"))
  {
    gzFile file = gzopen(path.toUtf8().constData(), "wb");
    if (!file)
    {
      return false;
    }
    const bool written = gzwrite(file, bytes.constData(), static_cast<unsigned>(bytes.size())) == bytes.size();
    return gzclose(file) == Z_OK && written;
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// The whole content of the single file (header, four extension bytes,
/// voxels), or of the header of a pair (header, then its image: \a image).
inline QByteArray SingleFile(const Image& image, int version)
{
  QByteArray content = Header(image, version, true) + QByteArray(4, '\0');
  const std::int64_t offset = image.VoxOffset != Image::AutomaticOffset ? image.VoxOffset : content.size();
  if (offset > content.size())
  {
    content.append(QByteArray(static_cast<int>(offset - content.size()), '\0'));
  }
  return content + Voxels(image);
}

/// Writes the image as \a path: a ".nii" or ".nii.gz" single file, or a
/// ".hdr" with its ".img" (".img.gz" with \a compressedImage) beside it.
inline bool Write(const Image& image, int version, const QString& path, bool compressedImage = false)
{
  if (path.endsWith(".hdr"))
  {
    const QString data = path.left(path.size() - 4) + (compressedImage ? ".img.gz" : ".img");
    QByteArray voxels = Voxels(image);
    if (image.VoxOffset != Image::AutomaticOffset && image.VoxOffset > 0)
    {
      voxels.prepend(QByteArray(static_cast<int>(image.VoxOffset), '\0'));
    }
    return WriteBytes(path, Header(image, version, false)) && WriteBytes(data, voxels);
  }
  return WriteBytes(path, SingleFile(image, version));
}
} // namespace tarnelNiftiFixture

#endif

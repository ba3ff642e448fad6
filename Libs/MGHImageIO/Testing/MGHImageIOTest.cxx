// MGH volumes read through the toolkit: geometry, voxel types, frames as
// components, compressed files, and damaged or truncated files refused.

#include "itkMGHImageIO.h"
#include "itkMGHImageIOFactory.h"

#include <itkImageIOFactory.h>

#include "tarnelGzipZeroTail.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
/// The fields of a test header; the geometry is written when Geometry is set.
struct TestHeader
{
  // The defaults describe a sound file of 4 x 3 x 2 = 24 voxels in one frame; each test changes
  // only the fields it is about.
  std::int32_t Version = 1;
  std::int32_t Dimensions[3] = { 4, 3, 2 };
  std::int32_t Frames = 1;
  // The voxel type: 0 for unsigned bytes, 1 for 32-bit integers, 3 for floats, 4 for 16-bit
  // integers. VoxelBytes writes any other value as 16-bit integers.
  std::int32_t Type = 4;
  bool Geometry = true;
  // Three different spacings, like the three different dimensions, so that swapped axes show up in
  // the comparisons.
  float Spacing[3] = { 2.0f, 3.0f, 4.0f };
  // Axial slices of a left-right mirrored volume: x to L, y to A, z to S.
  float Directions[9] = { -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f };
  float Centre[3] = { 10.0f, -20.0f, 30.0f };
};

// Header fields and voxels are stored with the highest byte first. On a little-endian machine the
// bytes are taken from the last to the first, so the 32-bit value 1 becomes 00 00 00 01 on either
// kind of machine.
void AppendBigEndian(std::string& bytes, const void* value, size_t size)
{
  const unsigned char* from = static_cast<const unsigned char*>(value);
  const std::uint16_t probe = 1;
  const bool little = *reinterpret_cast<const unsigned char*>(&probe) == 1;
  for (size_t i = 0; i < size; ++i)
  {
    bytes.push_back(static_cast<char>(little ? from[size - 1 - i] : from[i]));
  }
}

// The type of the argument fixes how many bytes are written, hence the explicit casts where a
// literal or a computed int is passed: a plain int would take four bytes in a two-byte field and
// shift everything after it.
template <typename T>
void Append(std::string& bytes, T value)
{
  AppendBigEndian(bytes, &value, sizeof(T));
}

// Writes the fields in file order without padding between them: version at byte 0, dimensions at
// 4, frames at 16, type at 20, an unused zero here at 24, the geometry flag at 28, spacing at 30,
// directions at 42 and centre at 78, ending at 90.
std::string HeaderBytes(const TestHeader& header)
{
  std::string bytes;
  Append(bytes, header.Version);
  for (std::int32_t dimension : header.Dimensions)
  {
    Append(bytes, dimension);
  }
  Append(bytes, header.Frames);
  Append(bytes, header.Type);
  Append(bytes, std::int32_t(0));
  Append(bytes, std::int16_t(header.Geometry ? 1 : 0));
  // Spacing, directions and centre are written even when the flag is 0, so
  // headerWithoutGeometryIsCoronal also proves that the reader ignores them then.
  for (float value : header.Spacing)
  {
    Append(bytes, value);
  }
  for (float value : header.Directions)
  {
    Append(bytes, value);
  }
  for (float value : header.Centre)
  {
    Append(bytes, value);
  }
  // Fills up with zeros to the fixed header size, since the voxels start right after it.
  bytes.resize(itk::MGHImageIO::HeaderSize, '\0');
  return bytes;
}

/// Voxel v of frame f holds 100 f + v, as the header's type.
std::string VoxelBytes(const TestHeader& header)
{
  std::string bytes;
  const int voxels = header.Dimensions[0] * header.Dimensions[1] * header.Dimensions[2];
  // Whole frames follow one another in the file, each with all its voxels, unlike the buffer the
  // reader fills.
  for (int f = 0; f < header.Frames; ++f)
  {
    for (int v = 0; v < voxels; ++v)
    {
      const int value = 100 * f + v;
      switch (header.Type)
      {
        case 0: Append(bytes, std::uint8_t(value)); break;
        // Negative values reveal a lost sign or a wrong byte order; the half added to floats below
        // reveals a rounding to integers.
        case 1: Append(bytes, std::int32_t(-value)); break;
        case 3: Append(bytes, float(value) + 0.5f); break;
        default: Append(bytes, std::int16_t(-value)); break;
      }
    }
  }
  return bytes;
}

// Replaces a file of the same name. With compressed set, zlib wraps the bytes in a gzip stream,
// whatever the extension of the path.
bool WriteFile(const QString& path, const std::string& bytes, bool compressed)
{
  if (compressed)
  {
    gzFile file = gzopen(path.toUtf8().constData(), "wb");
    if (!file)
    {
      return false;
    }
    const bool written = gzwrite(file, bytes.data(), static_cast<unsigned int>(bytes.size())) == int(bytes.size());
    // gzclose writes out what is still buffered, so its result counts too. It stands first in the
    // condition so that the file is closed even after a short write.
    return gzclose(file) == Z_OK && written;
  }
  std::ofstream out(path.toUtf8().constData(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bool(out);
}

// Must follow the same rule as VoxelBytes: voxel 5 of frame 2 is 205.5 as a float, and voxel 5 of
// frame 0 is -5 as a 16-bit integer.
double Expected(const TestHeader& header, int voxel, int frame)
{
  const int value = 100 * frame + voxel;
  switch (header.Type)
  {
    case 0: return static_cast<std::uint8_t>(value);
    case 3: return value + 0.5;
    default: return -value;
  }
}

// The index counts components, not bytes, and the values are read in the machine's own byte order,
// which the reader must have restored. Types without a case of their own are read as 16-bit
// integers.
double VoxelValue(const std::vector<char>& buffer, itk::IOComponentEnum type, size_t index)
{
  switch (type)
  {
    case itk::IOComponentEnum::UCHAR: return reinterpret_cast<const std::uint8_t*>(buffer.data())[index];
    case itk::IOComponentEnum::INT: return reinterpret_cast<const std::int32_t*>(buffer.data())[index];
    case itk::IOComponentEnum::FLOAT: return reinterpret_cast<const float*>(buffer.data())[index];
    default: return reinterpret_cast<const std::int16_t*>(buffer.data())[index];
  }
}

/// Reads the header and the voxels; the error message when either fails.
bool ReadAll(itk::MGHImageIO* io, const QString& path, std::vector<char>& buffer, std::string& error)
{
  try
  {
    io->SetFileName(path.toUtf8().constData());
    io->ReadImageInformation();
    // The size is known only once the header is read. When the header is refused the buffer stays
    // empty, which refusesDamagedFiles uses to tell at which step the file was turned down.
    buffer.assign(io->GetImageSizeInBytes(), '\0');
    io->Read(buffer.data());
    return true;
  }
  catch (const std::exception& e)
  {
    error = e.what();
    return false;
  }
}
} // namespace

// The slots share one temporary folder, and some reuse a name such as a.mgh, which is then
// overwritten. Registering the factory changes the whole process and is not undone, so slots after
// registeredFactoryTakesOnlyMGHFiles run with it in place; the others create their reader directly
// and do not depend on it.
class MGHImageIOTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void readsVolume_data();
  void readsVolume();
  void headerWithoutGeometryIsCoronal();
  void refusesDamagedFiles_data();
  void refusesDamagedFiles();
  void refusesDamagedCompressedData_data();
  void refusesDamagedCompressedData();
  void registeredFactoryTakesOnlyMGHFiles();
  void longCompressedTailIsNotReadThrough();

private:
  QTemporaryDir Folder;
};

void MGHImageIOTest::initTestCase()
{
  // A failure here makes Qt Test skip the other slots, which all write into the folder.
  QVERIFY(this->Folder.isValid());
}

void MGHImageIOTest::readsVolume_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("frames");
  QTest::addColumn<bool>("compressed");
  QTest::newRow("mgh, 16-bit") << "a.mgh" << 4 << 1 << false;
  QTest::newRow("mgz, bytes") << "b.mgz" << 0 << 1 << true;
  QTest::newRow("mgh.gz, 32-bit") << "c.mgh.gz" << 1 << 1 << true;
  QTest::newRow("mgh, floats, three frames") << "d.mgh" << 3 << 3 << false;
  // The capitals check that the extension is matched whatever its case.
  QTest::newRow("mgz, 16-bit, two frames") << "e.MGZ" << 4 << 2 << true;
}

void MGHImageIOTest::readsVolume()
{
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(int, frames);
  QFETCH(bool, compressed);
  TestHeader header;
  header.Type = type;
  header.Frames = frames;
  const QString path = this->Folder.filePath(name);
  // Trailing tags after the voxels are left unread.
  QVERIFY(WriteFile(path, HeaderBytes(header) + VoxelBytes(header) + std::string(20, '\7'), compressed));

  itk::MGHImageIO::Pointer io = itk::MGHImageIO::New();
  QVERIFY(io->CanReadFile(path.toUtf8().constData()));
  std::vector<char> buffer;
  std::string error;
  QVERIFY2(ReadAll(io, path, buffer, error), error.c_str());

  QCOMPARE(io->GetNumberOfDimensions(), 3u);
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    QCOMPARE(io->GetDimensions(axis), static_cast<itk::SizeValueType>(header.Dimensions[axis]));
    QCOMPARE(io->GetSpacing(axis), double(header.Spacing[axis]));
  }
  // Frames become the components of one 3D image, not a fourth dimension.
  QCOMPARE(io->GetNumberOfComponents(), static_cast<unsigned int>(frames));
  QCOMPARE(io->GetPixelType(), frames > 1 ? itk::IOPixelEnum::VECTOR : itk::IOPixelEnum::SCALAR);
  // Indexed by the header's voxel type. Type 2 has no row in the data, so its placeholder is never
  // compared.
  const itk::IOComponentEnum types[] = { itk::IOComponentEnum::UCHAR, itk::IOComponentEnum::INT,
    itk::IOComponentEnum::UNKNOWNCOMPONENTTYPE, itk::IOComponentEnum::FLOAT, itk::IOComponentEnum::SHORT };
  QCOMPARE(io->GetComponentType(), types[type]);

  // RAS of voxel 0: centre - directions * spacing * dimensions / 2 =
  // (10 + 2*2, -20 - 3*1.5, 30 - 4*1) = (14, -24.5, 26); LPS flips the first
  // two. The x axis runs to L (LPS +x), y to A (LPS -y), z to S.
  QCOMPARE(io->GetOrigin(0), -14.0);
  QCOMPARE(io->GetOrigin(1), 24.5);
  QCOMPARE(io->GetOrigin(2), 26.0);
  // The header's axes with the first two coordinates negated: x (-1, 0, 0) becomes (1, 0, 0) and y
  // (0, 1, 0) becomes (0, -1, 0).
  const std::vector<std::vector<double>> lpsDirections = { { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } };
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    QCOMPARE(io->GetDirection(axis), lpsDirections[axis]);
  }

  const int voxels = header.Dimensions[0] * header.Dimensions[1] * header.Dimensions[2];
  // For three frames of floats that is 24 * 3 * 4 = 288 bytes.
  QCOMPARE(buffer.size(), size_t(voxels) * frames * io->GetComponentSize());
  for (int v = 0; v < voxels; ++v)
  {
    for (int f = 0; f < frames; ++f)
    {
      // In the buffer the frames of one voxel lie side by side. With three frames, voxel 5 of
      // frame 2 is component 5 * 3 + 2 = 17, while in the file it was value 2 * 24 + 5 = 53, so
      // this fails if the reader does not rearrange the frames.
      QCOMPARE(VoxelValue(buffer, io->GetComponentType(), size_t(v) * frames + f), Expected(header, v, f));
    }
  }
}

void MGHImageIOTest::headerWithoutGeometryIsCoronal()
{
  TestHeader header;
  // Clears only the flag; the unusual spacing and centre of the defaults stay in the header as a
  // trap.
  header.Geometry = false;
  const QString path = this->Folder.filePath("coronal.mgh");
  QVERIFY(WriteFile(path, HeaderBytes(header) + VoxelBytes(header), false));
  itk::MGHImageIO::Pointer io = itk::MGHImageIO::New();
  std::vector<char> buffer;
  std::string error;
  QVERIFY2(ReadAll(io, path, buffer, error), error.c_str());
  // The format's default: 1 mm coronal slices (x to L, y to I, z to A)
  // centred on the origin.
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    QCOMPARE(io->GetSpacing(axis), 1.0);
  }
  // RAS P0 = -(-1*2, 0, 0) - (0, 0, -1*1.5) - (0, 1*1, 0) = (2, -1, 1.5).
  QCOMPARE(io->GetOrigin(0), -2.0);
  // Going to LPS negates the first two coordinates, so (2, -1, 1.5) becomes (-2, 1, 1.5).
  QCOMPARE(io->GetOrigin(1), 1.0);
  QCOMPARE(io->GetOrigin(2), 1.5);
  QCOMPARE(io->GetDirection(0), std::vector<double>({ 1, 0, 0 }));
  QCOMPARE(io->GetDirection(1), std::vector<double>({ 0, 0, -1 }));
  // The z axis to A is (0, 1, 0) in RAS, hence (0, -1, 0) in LPS.
  QCOMPARE(io->GetDirection(2), std::vector<double>({ 0, -1, 0 }));
}

// Each row spoils one thing in a sound file. The last column is a part of the message expected, so
// that a file refused for another reason fails the test.
void MGHImageIOTest::refusesDamagedFiles_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("compressed");
  QTest::addColumn<QString>("error");

  TestHeader good;
  const std::string voxels = VoxelBytes(good);
  const auto make = [](const TestHeader& header, const std::string& data) {
    const std::string bytes = HeaderBytes(header) + data;
    // The length is passed because the header holds zero bytes, at which a plain C string would
    // end.
    return QByteArray(bytes.data(), int(bytes.size()));
  };
  // One byte of the 48 is missing. The size of a plain file shows this when the header is read; in
  // the compressed row below it shows only when the voxels are unpacked, hence the different
  // message.
  QTest::newRow("truncated voxels") << "a.mgh" << make(good, voxels.substr(0, voxels.size() - 1)) << false
                                    << "cannot hold";
  QTest::newRow("truncated voxels, compressed")
    << "b.mgz" << make(good, voxels.substr(0, voxels.size() - 1)) << true << "ends before";
  // 60 bytes end in the middle of the directions.
  QTest::newRow("header only") << "c.mgh" << make(good, "").left(60) << false << "too short";
  TestHeader version = good;
  version.Version = 2;
  QTest::newRow("other version") << "d.mgh" << make(version, voxels) << false << "version 2";
  TestHeader zero = good;
  zero.Dimensions[1] = 0;
  QTest::newRow("empty dimension") << "e.mgh" << make(zero, voxels) << false << "4 x 0 x 2";
  TestHeader huge = good;
  // The product is 8e27, beyond 64 bits, so a size found by plain multiplication would wrap round
  // and might look acceptable.
  huge.Dimensions[0] = huge.Dimensions[1] = huge.Dimensions[2] = 2000000000;
  QTest::newRow("huge volume") << "f.mgz" << make(huge, voxels) << true << "too large";
  TestHeader large = good;
  // 4000 x 4000 x 2 voxels of 2 bytes need 64 MB, while the file packs only 48 bytes of them.
  // Deflate shrinks data by about 1000 to 1 at most, so the file size alone rules the header out
  // before anything is allocated.
  large.Dimensions[0] = 4000;
  large.Dimensions[1] = 4000;
  QTest::newRow("more voxels than a small gzip file holds") << "g.mgz" << make(large, voxels) << true << "cannot hold";
  TestHeader type = good;
  type.Type = 2;
  QTest::newRow("unread voxel type") << "h.mgh" << make(type, voxels) << false << "type 2";
  TestHeader notNumber = good;
  // Every ordered comparison with NaN is false, so a check for "zero or less" alone would let it
  // through.
  notNumber.Spacing[1] = std::nanf("");
  QTest::newRow("spacing not a number") << "i.mgh" << make(notNumber, voxels) << false << "finite";
  TestHeader negative = good;
  negative.Spacing[2] = -1.0f;
  QTest::newRow("negative spacing") << "j.mgh" << make(negative, voxels) << false << "not positive";
  TestHeader flat = good;
  // Copies the x axis over the z axis: both are (-1, 0, 0), and the directions no longer span
  // space.
  std::memcpy(flat.Directions + 6, flat.Directions, 3 * sizeof(float));
  QTest::newRow("dependent axes") << "k.mgh" << make(flat, voxels) << false << "not independent";
  TestHeader zeroAxis = good;
  // Elements 3 to 5 are the y axis, which the message calls axis 1.
  std::fill(zeroAxis.Directions + 3, zeroAxis.Directions + 6, 0.0f);
  QTest::newRow("zero axis") << "l.mgh" << make(zeroAxis, voxels) << false << "axis 1 is zero";
}

void MGHImageIOTest::refusesDamagedFiles()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(bool, compressed);
  QFETCH(QString, error);
  const QString path = this->Folder.filePath(name);
  QVERIFY(WriteFile(path, std::string(bytes.constData(), size_t(bytes.size())), compressed));
  itk::MGHImageIO::Pointer io = itk::MGHImageIO::New();
  std::vector<char> buffer;
  std::string why;
  QVERIFY(!ReadAll(io, path, buffer, why));
  QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
  // Refused before the voxels are allocated (the header read fails) unless
  // only the compressed data shows the damage.
  QCOMPARE(buffer.empty(), !QByteArray(QTest::currentDataTag()).contains("compressed"));
}

void MGHImageIOTest::refusesDamagedCompressedData_data()
{
  // A positive value counts back from the end of the file; a negative one stands for the middle.
  QTest::addColumn<qint64>("offsetFromEnd");
  // The checksum (the first four of the last eight bytes), or the middle
  // of the deflate stream.
  QTest::newRow("checksum") << qint64(8);
  QTest::newRow("deflate stream") << qint64(-1);
}

void MGHImageIOTest::refusesDamagedCompressedData()
{
  QFETCH(qint64, offsetFromEnd);
  TestHeader header;
  const QString path = this->Folder.filePath("checksum.mgz");
  QVERIFY(WriteFile(path, HeaderBytes(header) + VoxelBytes(header), true));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  // A gzip file ends with a 4-byte checksum and a 4-byte length, so 8 from the end is the first
  // byte of the checksum.
  const qint64 at = offsetFromEnd > 0 ? file.size() - offsetFromEnd : file.size() / 2;
  QByteArray bytes = file.readAll();
  for (qint64 i = at; i < at + 4; ++i)
  {
    // An exclusive or with a value other than zero changes the byte whatever it held, so the
    // damage is certain.
    bytes[int(i)] = char(bytes[int(i)] ^ 0x5a);
  }
  // Reading left the position at the end, where writing would append a second copy instead of
  // replacing the first.
  QVERIFY(file.seek(0));
  QVERIFY(file.write(bytes) == bytes.size());
  // Closing writes the changed bytes out before the reader opens the file by name.
  file.close();
  itk::MGHImageIO::Pointer io = itk::MGHImageIO::New();
  std::vector<char> buffer;
  std::string why;
  // Taken by the reader, which says what is wrong.
  QVERIFY(io->CanReadFile(path.toUtf8().constData()));
  QVERIFY(!ReadAll(io, path, buffer, why));
  QVERIFY2(QString::fromStdString(why).contains("damaged"), why.c_str());
}

void MGHImageIOTest::registeredFactoryTakesOnlyMGHFiles()
{
  TestHeader header;
  const QString path = this->Folder.filePath("registered.mgz");
  QVERIFY(WriteFile(path, HeaderBytes(header) + VoxelBytes(header), true));
  const QString otherName = this->Folder.filePath("registered.nii");
  // The same bytes under another extension: if this copy is refused later, it is because of its
  // name.
  QVERIFY(QFile::copy(path, otherName));
  // Must come before the registration, which lasts as long as the process. It shows that the
  // reader found later comes from the factory registered here.
  QVERIFY(
    !itk::ImageIOFactory::CreateImageIO(path.toUtf8().constData(), itk::ImageIOFactory::IOFileModeEnum::ReadMode));
  itk::MGHImageIOFactoryRegister__Private();
  // Called a second time on purpose: the count below must still be 1.
  itk::MGHImageIOFactoryRegister__Private();
  int factories = 0;
  for (itk::ObjectFactoryBase* factory : itk::ObjectFactoryBase::GetRegisteredFactories())
  {
    factories += std::strcmp(factory->GetNameOfClass(), "MGHImageIOFactory") == 0 ? 1 : 0;
  }
  QCOMPARE(factories, 1);
  itk::ImageIOBase::Pointer io =
    itk::ImageIOFactory::CreateImageIO(path.toUtf8().constData(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
  QVERIFY(io);
  QCOMPARE(std::string(io->GetNameOfClass()), std::string("MGHImageIO"));
  QVERIFY(
    !itk::ImageIOFactory::CreateImageIO(otherName.toUtf8().constData(), itk::ImageIOFactory::IOFileModeEnum::ReadMode));
  // The factory offers its reader for reading only, even for a name it accepts.
  QVERIFY(
    !itk::ImageIOFactory::CreateImageIO(path.toUtf8().constData(), itk::ImageIOFactory::IOFileModeEnum::WriteMode));
}

/// A sound volume followed by a compressed stream of 32 GiB of zeros (a
/// file of 32 MB): the voxels are read and the stream after them is not read
/// through (which took minutes).
void MGHImageIOTest::longCompressedTailIsNotReadThrough()
{
  // 8 x 6 x 4 = 192 voxels of 2 bytes, so 384 bytes of voxels precede the tail.
  TestHeader header;
  header.Dimensions[0] = 8;
  header.Dimensions[1] = 6;
  header.Dimensions[2] = 4;
  const std::string sound = HeaderBytes(header) + VoxelBytes(header);
  const std::string file = tarnel::GzipWithZeroTail(sound, 2 * 1024);
  // Makes sure the tail stayed compressed before it is written to disk: the limit is 64 MiB.
  QVERIFY(file.size() < (std::size_t(64) << 20));
  const QString path = this->Folder.filePath("tail.mgz");
  {
    // The inner block ends the stream's life, and so flushes it, before the reader opens the file.
    std::ofstream os(path.toUtf8().constData(), std::ios::binary);
    os.write(file.data(), static_cast<std::streamsize>(file.size()));
    QVERIFY(bool(os));
  }
  // Read through, the tail took about 30 s at 1 GB/s; its first 16 MB take
  // a few milliseconds.
  QElapsedTimer timer;
  // Started after the file is made, so that only the reading is timed.
  timer.start();
  itk::MGHImageIO::Pointer io = itk::MGHImageIO::New();
  std::vector<char> buffer;
  std::string why;
  QVERIFY2(ReadAll(io, path, buffer, why), why.c_str());
  // Ten seconds leave ample room for a slow machine and still lie well below the time of reading
  // the whole tail.
  QVERIFY2(timer.elapsed() < 10000, qPrintable(QString("the read took %1 ms").arg(timer.elapsed())));
  const int voxels = header.Dimensions[0] * header.Dimensions[1] * header.Dimensions[2];
  QCOMPARE(buffer.size(), size_t(voxels) * 2);
  for (int v = 0; v < voxels; ++v)
  {
    // With a single frame the component index is the voxel number.
    QCOMPARE(VoxelValue(buffer, io->GetComponentType(), static_cast<size_t>(v)), Expected(header, v, 0));
  }
}

// The test needs an event-free core application only, so it runs without a display.
QTEST_GUILESS_MAIN(MGHImageIOTest)
#include "MGHImageIOTest.moc"

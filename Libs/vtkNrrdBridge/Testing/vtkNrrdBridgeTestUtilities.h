#ifndef vtkNrrdBridgeTestUtilities_h
#define vtkNrrdBridgeTestUtilities_h

// Helpers shared by the tests of the volume IO bridges: small images with
// known values, an oblique geometry, comparisons and file access.

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QtTest>

#include <cmath>
#include <fstream>
#include <string>

namespace vtkNrrdBridgeTestUtilities
{
/// Small image with distinct, type-representable values.
inline vtkSmartPointer<vtkImageData> MakeImage(int type, int components, int nx, int ny, int nz)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(type, components);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType t = 0; t < scalars->GetNumberOfTuples(); ++t)
  {
    for (int c = 0; c < components; ++c)
    {
      double v = static_cast<double>((t * 7 + c * 31) % 120);
      if (type == VTK_FLOAT || type == VTK_DOUBLE)
      {
        v = v * 0.25 - 10.0;
      }
      else if (type == VTK_SHORT)
      {
        v = v * 200 - 9000;
      }
      scalars->SetComponent(t, c, v);
    }
  }
  return image;
}

inline vtkSmartPointer<vtkMatrix4x4> ObliqueMatrix()
{
  // Rotation of 30 degrees about an oblique axis, anisotropic spacing, origin.
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  double axis[3] = { 1.0, 2.0, 3.0 };
  vtkMath::Normalize(axis);
  const double a = vtkMath::RadiansFromDegrees(30.0);
  const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  const double r[3][3] = { { t * x * x + c, t * x * y - s * z, t * x * z + s * y },
    { t * x * y + s * z, t * y * y + c, t * y * z - s * x }, { t * x * z - s * y, t * y * z + s * x, t * z * z + c } };
  const double spacing[3] = { 0.5, 1.25, 3.0 };
  const double origin[3] = { -12.5, 40.0, 7.75 };
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      m->SetElement(i, j, r[i][j] * spacing[j]);
    }
    m->SetElement(i, 3, origin[i]);
  }
  return m;
}

inline bool MatricesClose(vtkMatrix4x4* a, vtkMatrix4x4* b, double tolerance = 1e-9)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (std::fabs(a->GetElement(i, j) - b->GetElement(i, j)) > tolerance)
      {
        return false;
      }
    }
  }
  return true;
}

inline bool SameValues(vtkDataArray* a, vtkDataArray* b)
{
  if (!a || !b || a->GetNumberOfTuples() != b->GetNumberOfTuples() ||
      a->GetNumberOfComponents() != b->GetNumberOfComponents())
  {
    return false;
  }
  for (vtkIdType t = 0; t < a->GetNumberOfTuples(); ++t)
  {
    for (int c = 0; c < a->GetNumberOfComponents(); ++c)
    {
      if (a->GetComponent(t, c) != b->GetComponent(t, c))
      {
        return false;
      }
    }
  }
  return true;
}

/// Writes \a content to \a path; false when it could not be written whole.
inline bool WriteFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == qint64(content.size());
}

inline QByteArray ReadFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
  {
    return QByteArray();
  }
  return file.readAll();
}

/// Damages a copy of a file for fuzzing: "truncate" cuts it at the fraction
/// \a where of its length, "garbage" overwrites everything from there with
/// bytes of no meaning, "flip" flips bits of three bytes there.
inline QByteArray Damaged(QByteArray content, const QString& damage, double where)
{
  if (content.isEmpty())
  {
    return content;
  }
  const int at = std::min(content.size() - 1, int(where * content.size()));
  if (damage == "truncate")
  {
    content.truncate(at);
  }
  else if (damage == "garbage")
  {
    for (int i = at; i < content.size(); ++i)
    {
      content[i] = char((i * 131 + 7) % 256);
    }
  }
  else
  {
    for (int i = at; i < std::min(content.size(), at + 3); ++i)
    {
      content[i] = char(content[i] ^ (0xa5 >> (i - at)));
    }
  }
  return content;
}

/// Rows of a fuzz table: each fixture truncated and bit-flipped at the offsets.
inline void AddFuzzRows(const QStringList& fixtures, const QList<double>& offsets)
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("damage");
  QTest::addColumn<double>("where"); // fraction of the file length
  for (const QString& fixture : fixtures)
  {
    for (double where : offsets)
    {
      QTest::newRow(qPrintable(QString("%1 truncated at %2").arg(fixture).arg(where)))
        << fixture << "truncate" << where;
      QTest::newRow(qPrintable(QString("%1 flipped at %2").arg(fixture).arg(where))) << fixture << "flip" << where;
    }
  }
}

/// Whether the process has mapped a library whose file name contains \a name.
inline bool LibraryLoaded(const std::string& name)
{
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
  {
    if (line.find(name) != std::string::npos)
    {
      return true;
    }
  }
  return false;
}
} // namespace vtkNrrdBridgeTestUtilities

#endif

/*
 * Converts matrices to and from text, extracts axis directions, fits planes and compares matrices,
 * all without keeping state between calls. Reading splits the text at matches of a delimiter
 * expression, turns the pieces into numbers and fills the matrix only when the count is exact. The
 * 3x3 and 4x4 versions share the same text helpers. Failures are reported through the return
 * value: a failed read leaves the matrix alone, whereas the column and plane functions first reset
 * their outputs to defaults.
 */
#include "vtkExtrasMathUtilities.h"

#include <vtkMath.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtksys/RegularExpression.hxx>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

vtkStandardNewMacro(vtkExtrasMathUtilities);

namespace
{
std::string ElementsToString(const double* elements, int size, const std::string& delimiterColumns,
  const std::string& delimiterRows)
{
  std::ostringstream os;
  // Seventeen significant digits let any finite double read back unchanged; the stream's default
  // of six would turn 1/3 into 0.333333.
  os.precision(std::numeric_limits<double>::max_digits10);
  for (int row = 0; row < size; ++row)
  {
    if (row > 0)
    {
      os << delimiterRows;
    }
    for (int column = 0; column < size; ++column)
    {
      if (column > 0)
      {
        os << delimiterColumns;
      }
      double value = elements[row * size + column];
      // Negative zero compares equal to zero, so this branch catches it and drops the sign.
      if (value == 0.0)
      {
        value = 0.0; // no "-0"
      }
      os << value;
    }
  }
  return os.str();
}

// Appends the number in one piece of text. An empty piece counts as success without adding
// anything, which is what makes runs of delimiters and leading or trailing ones harmless.
bool ParsePiece(const std::string& piece, std::vector<double>& numbers)
{
  if (piece.empty())
  {
    return true;
  }
  const char* begin = piece.c_str();
  char* stop = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  const double value = std::strtod(begin, &stop);
  // The whole piece must be one number: "x" stops at the start, "1mm" stops at the first m,
  // "1e999" overflows, and "inf" parses but is not finite.
  if (stop == begin || *stop != '\0' || errno == ERANGE || !std::isfinite(value))
  {
    return false;
  }
  numbers.push_back(value);
  return true;
}

// The toolkit's own expressions rather than std::regex: a std::regex keeps
// its automaton behind a shared_ptr whose control block's virtual table is
// a weak symbol, and the dynamic linker binds it to the first loaded
// library that exports one. The web engine the application links exports
// its own copy, built without run-time type information, so every matrix
// read from text ran through another library's instantiation.
bool ParseNumbers(const std::string& text, const std::string& delimiterRegex, std::vector<double>& numbers)
{
  numbers.clear();
  vtksys::RegularExpression delimiter;
  if (delimiterRegex.empty() || !delimiter.compile(delimiterRegex))
  {
    return false;
  }
  std::string::size_type pieceStart = 0;
  std::string::size_type searchFrom = 0;
  vtksys::RegularExpressionMatch match;
  // Match offsets count from the pointer passed in, so searchFrom is added back to obtain
  // positions in the full text.
  while (searchFrom < text.size() && delimiter.find(text.c_str() + searchFrom, match))
  {
    const std::string::size_type from = searchFrom + match.start();
    const std::string::size_type to = searchFrom + match.end();
    // Moves the search one character on but keeps pieceStart. With "x*" on "12x0", empty matches
    // at 0 and 1 are passed over, then the match at 2 yields the piece "12".
    if (to == from)
    {
      // An empty match splits nothing.
      searchFrom = from + 1;
      continue;
    }
    if (!ParsePiece(text.substr(pieceStart, from - pieceStart), numbers))
    {
      return false;
    }
    pieceStart = searchFrom = to;
  }
  // The text behind the last delimiter is a piece too; it is empty when the text ends with a
  // delimiter.
  return ParsePiece(text.substr(std::min(pieceStart, text.size())), numbers);
}
} // namespace

//----------------------------------------------------------------------------
void vtkExtrasMathUtilities::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
std::string vtkExtrasMathUtilities::ToString(vtkMatrix4x4* matrix, const std::string& delimiterColumns,
  const std::string& delimiterRows)
{
  if (!matrix)
  {
    return std::string();
  }
  return ElementsToString(matrix->GetData(), 4, delimiterColumns, delimiterRows);
}

//----------------------------------------------------------------------------
std::string vtkExtrasMathUtilities::ToString(vtkMatrix3x3* matrix, const std::string& delimiterColumns,
  const std::string& delimiterRows)
{
  if (!matrix)
  {
    return std::string();
  }
  return ElementsToString(matrix->GetData(), 3, delimiterColumns, delimiterRows);
}

//----------------------------------------------------------------------------
bool vtkExtrasMathUtilities::FromString(const std::string& text, vtkMatrix4x4* matrix,
  const std::string& delimiterRegex)
{
  std::vector<double> numbers;
  // Parsing goes into a local vector, so text that fails halfway or holds 15 or 17 numbers never
  // reaches the matrix.
  if (!matrix || !ParseNumbers(text, delimiterRegex, numbers) || numbers.size() != 16)
  {
    return false;
  }
  matrix->DeepCopy(numbers.data());
  return true;
}

//----------------------------------------------------------------------------
bool vtkExtrasMathUtilities::FromString(const std::string& text, vtkMatrix3x3* matrix,
  const std::string& delimiterRegex)
{
  std::vector<double> numbers;
  if (!matrix || !ParseNumbers(text, delimiterRegex, numbers) || numbers.size() != 9)
  {
    return false;
  }
  matrix->DeepCopy(numbers.data());
  return true;
}

//----------------------------------------------------------------------------
bool vtkExtrasMathUtilities::GetOrientationMatrixColumn(vtkMatrix4x4* matrix, int column, double vector[3])
{
  if (!vector)
  {
    return false;
  }
  vector[0] = vector[1] = vector[2] = 0.0;
  if (!matrix || column < 0 || column > 2)
  {
    return false;
  }
  for (int row = 0; row < 3; ++row)
  {
    vector[row] = matrix->GetElement(row, column);
  }
  // Normalize returns the length before scaling, so 0 means the column has no direction.
  if (vtkMath::Normalize(vector) == 0.0)
  {
    vector[0] = vector[1] = vector[2] = 0.0;
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkExtrasMathUtilities::FitPlaneToPoints(vtkPoints* points, double origin[3], double normal[3])
{
  if (!origin || !normal)
  {
    return false;
  }
  origin[0] = origin[1] = origin[2] = 0.0;
  normal[0] = normal[1] = 0.0;
  normal[2] = 1.0;
  const vtkIdType count = points ? points->GetNumberOfPoints() : 0;
  if (count == 0)
  {
    return false;
  }
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    for (int k = 0; k < 3; ++k)
    {
      origin[k] += p[k];
    }
  }
  for (int k = 0; k < 3; ++k)
  {
    origin[k] /= static_cast<double>(count);
  }
  // The mean is already stored in origin here, so callers get it for one or two points even though
  // the result is false.
  if (count < 3)
  {
    return false;
  }

  // Sums of products of the offsets from the mean. Dividing by the count is unnecessary, since it
  // would change neither the eigenvectors nor the ratio tested below.
  double covariance[3][3] = { { 0.0 } };
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    double d[3] = { p[0] - origin[0], p[1] - origin[1], p[2] - origin[2] };
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 3; ++c)
      {
        covariance[r][c] += d[r] * d[c];
      }
    }
  }
  double* rows[3] = { covariance[0], covariance[1], covariance[2] };
  double eigenvalues[3];
  double eigenvectorData[3][3];
  double* eigenvectors[3] = { eigenvectorData[0], eigenvectorData[1], eigenvectorData[2] };
  if (!vtkMath::Jacobi(rows, eigenvalues, eigenvectors))
  {
    return false;
  }
  // Jacobi sorts the eigenvalues in decreasing order; the eigenvectors are columns.
  const double largest = eigenvalues[0];
  // The negated test also rejects NaN. The second limit is relative and so independent of units;
  // as eigenvalues are squared lengths, 1e-12 means a width of about one millionth of the length.
  if (!(largest > 0.0) || eigenvalues[1] <= largest * 1e-12)
  {
    // All points coincide or lie on one line: the plane is not defined.
    return false;
  }
  for (int k = 0; k < 3; ++k)
  {
    // The third column belongs to the smallest eigenvalue, the direction in which the points
    // spread least. Its sign is arbitrary.
    normal[k] = eigenvectors[k][2];
  }
  vtkMath::Normalize(normal);
  return true;
}

//----------------------------------------------------------------------------
bool vtkExtrasMathUtilities::MatrixAreEqual(const vtkMatrix4x4* m1, const vtkMatrix4x4* m2, double tolerance)
{
  if (!m1 || !m2)
  {
    return m1 == m2;
  }
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      // Written as a negated "<=" so that a NaN difference counts as unequal; "> tolerance" would
      // be false for NaN and let it pass.
      if (!(std::fabs(m1->GetElement(i, j) - m2->GetElement(i, j)) <= tolerance))
      {
        return false;
      }
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkExtrasMathUtilities::MatrixAreEqual(const vtkMatrix3x3* m1, const vtkMatrix3x3* m2, double tolerance)
{
  if (!m1 || !m2)
  {
    // Two null pointers count as equal, one null pointer does not.
    return m1 == m2;
  }
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      if (!(std::fabs(m1->GetElement(i, j) - m2->GetElement(i, j)) <= tolerance))
      {
        return false;
      }
    }
  }
  return true;
}

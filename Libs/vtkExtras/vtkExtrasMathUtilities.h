#ifndef vtkExtrasMathUtilities_h
#define vtkExtrasMathUtilities_h

#include "vtkExtrasExport.h"

#include <vtkObject.h>

#include <string>

class vtkMatrix3x3;
class vtkMatrix4x4;
class vtkPoints;

/// Matrix and geometry helpers used by the scene, the logics and the tools.
///
/// All functions are static. They never throw; failures are reported by the
/// return value.
class VTKEXTRAS_EXPORT vtkExtrasMathUtilities : public vtkObject
{
public:
  static vtkExtrasMathUtilities* New();
  vtkTypeMacro(vtkExtrasMathUtilities, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Writes the 16 elements of the matrix row by row, the elements of a row
  /// separated by \a delimiterColumns and the rows by \a delimiterRows.
  /// Numbers are written with enough digits to read back exactly.
  static std::string ToString(vtkMatrix4x4* matrix, const std::string& delimiterColumns = " ",
    const std::string& delimiterRows = "\n");
  static std::string ToString(vtkMatrix3x3* matrix, const std::string& delimiterColumns = " ",
    const std::string& delimiterRows = "\n");

  /// Parses a matrix written row by row. The text is split at every match of
  /// the regular expression \a delimiterRegex (ECMAScript syntax); empty
  /// pieces are ignored. Exactly 16 numbers (9 for the 3x3 form) must remain
  /// and every piece must be a number; otherwise false is returned and the
  /// matrix is left unchanged. An invalid expression also gives false.
  static bool FromString(const std::string& text, vtkMatrix4x4* matrix,
    const std::string& delimiterRegex = "(\\ |\\,|\\:|\\;|\t|\n|\\[|\\])");
  static bool FromString(const std::string& text, vtkMatrix3x3* matrix,
    const std::string& delimiterRegex = "(\\ |\\,|\\:|\\;|\t|\n|\\[|\\])");

  /// Unit direction of the given column (0, 1 or 2) of the upper 3x3 part of
  /// the matrix. A zero column or a bad index gives (0, 0, 0) and false.
  static bool GetOrientationMatrixColumn(vtkMatrix4x4* matrix, int column, double vector[3]);

  /// Least-squares plane through the points: the origin is the centroid, the
  /// normal the unit eigenvector of the smallest eigenvalue of the covariance.
  /// Needs at least three points that are not all on one line; otherwise
  /// false (origin and normal are still set to the centroid and (0, 0, 1)).
  static bool FitPlaneToPoints(vtkPoints* points, double origin[3], double normal[3]);

  /// True when every element of the two matrices differs by at most \a tolerance.
  /// Null matrices compare equal only to each other.
  static bool MatrixAreEqual(const vtkMatrix4x4* m1, const vtkMatrix4x4* m2, double tolerance = 1e-3);
  static bool MatrixAreEqual(const vtkMatrix3x3* m1, const vtkMatrix3x3* m2, double tolerance = 1e-3);

protected:
  vtkExtrasMathUtilities() = default;
  ~vtkExtrasMathUtilities() override = default;

private:
  vtkExtrasMathUtilities(const vtkExtrasMathUtilities&) = delete;
  void operator=(const vtkExtrasMathUtilities&) = delete;
};

#endif

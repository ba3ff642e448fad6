#ifndef FMG_Maths_h
#define FMG_Maths_h

// Small linear-algebra helpers of the fast-marching geodesics library; the
// arrays are indexed from 1, as the LU routines expect.

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

namespace FMG
{
/// A matrix indexable [rowLow..rowHigh][colLow..colHigh]; free with
/// free_matrix.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT double** matrix(long rowLow, long rowHigh, long colLow, long colHigh);
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT void free_matrix(double** m, long rowLow, long rowHigh, long colLow,
  long colHigh);
/// A vector indexable [low..high]; free with free_fvector.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT double* fvector(long low, long high);
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT void free_fvector(double* v, long low, long high);
/// LU decomposition in place (Crout, partial pivoting, implicit scaling).
/// \a index receives the row permutation, \a sign the parity (+1 / -1).
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT void ludcmp(double** a, int n, int* index, double& sign);

class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_Maths
{
public:
  /// Solves a·x = b, x replacing b (both 1-based, n × n).
  static void SolveLU(double** a, int n, double* b);
  /// Fits c0 + c1·s + c2·t + c3·s·t + c4·s² + c5·t² through six points.
  static void Fit2ndOrderPolynomial2D(const double points[6][2], const double values[6], double coefficients[6]);
};
} // namespace FMG

#endif

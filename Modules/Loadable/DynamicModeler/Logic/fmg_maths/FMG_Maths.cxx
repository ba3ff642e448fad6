/*
 * Fits a second-order polynomial in two variables through six points by solving a 6 × 6 linear
 * system. Fit2ndOrderPolynomial2D fills a 1-based matrix and right-hand side, SolveLU factors the
 * matrix with ludcmp and substitutes forward and back, and the solution comes out in the
 * right-hand side. Both arrays are overwritten on the way, so a matrix has to be filled again
 * before another solve.
 */
#include "FMG_Maths.h"

#include "../fmg_core/FMG_Core.h"

#include <cmath>
#include <new>
#include <vector>

namespace FMG
{
//----------------------------------------------------------------------------
double** matrix(long rowLow, long rowHigh, long colLow, long colHigh)
{
  // Indices from 0 up are allocated, so that no pointer points before its
  // block: the low bounds used here are 0 or 1.
  if (rowLow < 0 || colLow < 0 || rowHigh < rowLow || colHigh < colLow)
  {
    FMG_ASSERT(false);
    return nullptr;
  }
  const long rows = rowHigh + 1;
  const long cols = colHigh + 1;
  // The values live in one zeroed block and m holds pointers to its rows, so a failure of either
  // allocation leaves only m to release.
  double** m = new (std::nothrow) double*[rows];
  double* block = m ? new (std::nothrow) double[rows * cols]() : nullptr;
  if (!m || !block)
  {
    FMG_ASSERT(false);
    delete[] m;
    return nullptr;
  }
  for (long i = 0; i < rows; ++i)
  {
    m[i] = block + i * cols;
  }
  return m;
}

void free_matrix(double** m, long, long, long, long)
{
  if (!m)
  {
    return;
  }
  // Row 0 is allocated whatever the low bound was, so m[0] is the start of the block. It has to go
  // before m, which holds the pointer.
  delete[] m[0];
  delete[] m;
}

double* fvector(long low, long high)
{
  if (low < 0 || high < low)
  {
    FMG_ASSERT(false);
    return nullptr;
  }
  double* v = new (std::nothrow) double[high + 1]();
  if (!v)
  {
    FMG_ASSERT(false);
  }
  return v;
}

void free_fvector(double* v, long, long)
{
  delete[] v;
}

//----------------------------------------------------------------------------
void ludcmp(double** a, int n, int* index, double& sign)
{
  const double tiny = 1e-9;
  std::vector<double> scale(static_cast<std::size_t>(n) + 1, 0.0);
  sign = 1.0;
  for (int i = 1; i <= n; ++i)
  {
    double big = 0.0;
    for (int j = 1; j <= n; ++j)
    {
      // Pivots are compared relative to the largest entry of their row: 2 in a row with 1000
      // counts as 0.002 and loses to 1 in a row of ones.
      big = std::max(big, std::fabs(a[i][j]));
    }
    if (big == 0.0)
    {
      // A singular matrix: the row is left unscaled.
      FMG_ASSERT(false);
      big = 1.0;
    }
    scale[i] = 1.0 / big;
  }
  for (int j = 1; j <= n; ++j)
  {
    for (int i = 1; i < j; ++i)
    {
      double sum = a[i][j];
      for (int k = 1; k < i; ++k)
      {
        sum -= a[i][k] * a[k][j];
      }
      a[i][j] = sum;
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i <= n; ++i)
    {
      double sum = a[i][j];
      for (int k = 1; k < j; ++k)
      {
        sum -= a[i][k] * a[k][j];
      }
      a[i][j] = sum;
      const double figure = scale[i] * std::fabs(sum);
      // On a tie the later row wins.
      if (figure >= big)
      {
        big = figure;
        imax = i;
      }
    }
    if (j != imax)
    {
      for (int k = 1; k <= n; ++k)
      {
        // Values are swapped, not row pointers, so m[0] still leads to the block for free_matrix.
        std::swap(a[imax][k], a[j][k]);
      }
      sign = -sign;
      // Row j's old content now sits in row imax and needs its scale there; scale[j] is not read
      // again.
      scale[imax] = scale[j];
    }
    index[j] = imax;
    if (a[j][j] == 0.0)
    {
      // Keeps the divisions here and in SolveLU finite when the matrix is singular; the solution
      // can then be very large.
      a[j][j] = tiny;
    }
    if (j != n)
    {
      const double factor = 1.0 / a[j][j];
      for (int i = j + 1; i <= n; ++i)
      {
        // The lower factor is stored below the diagonal, its own diagonal of ones being implied.
        a[i][j] *= factor;
      }
    }
  }
}

//----------------------------------------------------------------------------
void FMG_Maths::SolveLU(double** a, int n, double* b)
{
  if (!a || !b || n <= 0)
  {
    FMG_ASSERT(false);
    return;
  }
  std::vector<int> index(static_cast<std::size_t>(n) + 1, 0);
  double sign = 1.0;
  ludcmp(a, n, index.data(), sign);
  int first = 0;
  for (int i = 1; i <= n; ++i)
  {
    // index[i] is the row swapped with row i at step i, so the swaps are replayed in order while
    // substituting: with index[1] = 3, b[1] takes the old b[3] and b[3] the old b[1].
    const int row = index[i];
    double sum = b[row];
    b[row] = b[i];
    if (first)
    {
      for (int j = first; j < i; ++j)
      {
        sum -= a[i][j] * b[j];
      }
    }
    else if (sum != 0.0)
    {
      // Leading zeros of b add nothing to the sums, so summing starts at the first non-zero entry.
      first = i;
    }
    b[i] = sum;
  }
  for (int i = n; i >= 1; --i)
  {
    double sum = b[i];
    for (int j = i + 1; j <= n; ++j)
    {
      sum -= a[i][j] * b[j];
    }
    // Runs upwards from the last row, since each row needs the unknowns after it.
    b[i] = sum / a[i][i];
  }
}

//----------------------------------------------------------------------------
void FMG_Maths::Fit2ndOrderPolynomial2D(const double points[6][2], const double values[6], double coefficients[6])
{
  double** m = matrix(1, 6, 1, 6);
  double* b = fvector(1, 6);
  if (!m || !b)
  {
    free_matrix(m, 1, 6, 1, 6);
    free_fvector(b, 1, 6);
    for (int i = 0; i < 6; ++i)
    {
      coefficients[i] = 0.0;
    }
    return;
  }
  for (int i = 0; i < 6; ++i)
  {
    const double s = points[i][0];
    const double t = points[i][1];
    // One equation per point, in the order of the coefficients: (2, 3) gives the row 1, 2, 3, 6,
    // 4, 9.
    m[i + 1][1] = 1.0;
    m[i + 1][2] = s;
    m[i + 1][3] = t;
    m[i + 1][4] = s * t;
    m[i + 1][5] = s * s;
    m[i + 1][6] = t * t;
    b[i + 1] = values[i];
  }
  SolveLU(m, 6, b);
  for (int i = 0; i < 6; ++i)
  {
    coefficients[i] = b[i + 1];
  }
  free_matrix(m, 1, 6, 1, 6);
  free_fvector(b, 1, 6);
}
} // namespace FMG

/*
 * Carries points and Jacobians between world space and the axis-aligned frame of an oriented grid,
 * and inverts such a warp numerically. A forward call turns the world point into the grid frame,
 * evaluates the axis-aligned warp there and lets OrientedResult put the displacement and its
 * derivative back on the world point. The macro builds the inverse on that: InverseTransformPoint
 * goes to InverseTransformDerivative, which hands InvertWarp a lambda around the class's own
 * ForwardTransformDerivative. The float overloads widen to double and end in the same code.
 * InternalUpdate refreshes the superclass first and the orientation second; the transform calls
 * read both without updating them.
 */
#ifndef vtkExtrasWarp_p_h
#define vtkExtrasWarp_p_h

// Not part of the library's interface: what the oriented warp transforms of
// this library share (the float forms of their calls, the Jacobian of an
// oriented grid, the Newton iteration that inverts them).

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vtkExtras
{
/// The matrix from the (i, j, k) of \a grid, counted from the first point of
/// its extent, to world: the columns are the grid's axis directions (upper
/// 3x3 part of \a direction) times its spacing, the last one its first point.
inline void GridToWorldMatrix(vtkImageData* grid, vtkMatrix4x4* direction, vtkMatrix4x4* gridToWorld)
{
  // VTK counts an image's indices from zero at the origin, not from the start of the extent. The
  // matrix built here takes indices that restart at 0 at the first point, so the lower bounds of
  // the extent have to go into the translation. None of the three pointers is checked; all must be
  // valid.
  double spacing[3];
  double origin[3];
  int extent[6];
  grid->GetSpacing(spacing);
  grid->GetOrigin(origin);
  grid->GetExtent(extent);
  // The loop below fills only the upper three rows. Identity supplies the bottom row (0, 0, 0, 1)
  // and clears whatever the caller's matrix held before.
  gridToWorld->Identity();
  for (int row = 0; row < 3; ++row)
  {
    // The translation is the world position of the first grid point, origin + D * (spacing * lower
    // extent). With an identity direction, origin 10, spacing 2 and an extent starting at 3 along
    // x, t ends as 10 + 2 * 3 = 16; with an extent starting at 0 it stays at the origin.
    double t = origin[row];
    for (int axis = 0; axis < 3; ++axis)
    {
      const double d = direction->GetElement(row, axis);
      // The spacing scales columns, not rows, because it belongs to the grid axes: one index step
      // along an axis moves the world point by that column of the direction times spacing[axis].
      gridToWorld->SetElement(row, axis, d * spacing[axis]);
      t += d * spacing[axis] * extent[2 * axis];
    }
    gridToWorld->SetElement(row, 3, t);
  }
}

/// The rotation of a grid direction matrix (upper 3x3 part) and its
/// inverse; false, with the identity in both, when the matrix is singular.
inline bool GridRotation(vtkMatrix4x4* direction, double rotation[3][3], double inverse[3][3])
{
  // Only the 3x3 part is read, so a translation in the direction matrix has no effect. The columns
  // are taken as they stand, neither normalised nor made orthogonal, so a transpose could not
  // stand in for the inverse computed below.
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      rotation[r][c] = direction->GetElement(r, c);
    }
  }
  // Tested before the inversion, which needs a nonzero determinant. Only a determinant of exactly
  // zero counts as singular.
  const bool regular = vtkMath::Determinant3x3(rotation) != 0.0;
  if (!regular)
  {
    // Overwriting the rotation before the common inversion keeps the two outputs a matching pair,
    // as the inverse then comes out as the identity as well.
    vtkMath::Identity3x3(rotation);
  }
  vtkMath::Invert3x3(rotation, inverse);
  return regular;
}

/// The point of a grid's axis-aligned frame (turned about the grid origin
/// by \a inverseRotation) that corresponds to a world point.
inline void WorldToGridFrame(const double world[3], const double origin[3], const double inverseRotation[3][3],
  double grid[3])
{
  // Computes D^-1 * (world - origin) + origin, so the grid origin maps to itself. The result is
  // still a position in length units, not an index. Example: with origin (10, 0, 0) and a grid
  // turned 90 degrees about z, so that its x axis points along world y, the world point (10, 5, 0)
  // is (0, 5, 0) relative to the origin, turns into (5, 0, 0) and gives (15, 0, 0).
  const double relative[3] = { world[0] - origin[0], world[1] - origin[1], world[2] - origin[2] };
  vtkMath::Multiply3x3(inverseRotation, relative, grid);
  // The origin goes back in because the axis-aligned code that takes this point subtracts the same
  // origin itself when it looks up the grid position.
  for (int k = 0; k < 3; ++k)
  {
    grid[k] += origin[k];
  }
}

/// Calls the double form call(in, out, derivative) for float arguments.
template <class Call>
void WithDoubles(const float in[3], float out[3], float derivative[3][3], Call call)
{
  // Widening float to double loses nothing, so the only rounding this wrapper adds is in the casts
  // at the end. The call works on local arrays, which also lets in and out be the same array.
  const double point[3] = { in[0], in[1], in[2] };
  // These arrays start uninitialised, so the call must set all three components and all nine
  // derivatives on every path, including the one where the point does not move.
  double result[3];
  double d[3][3];
  call(point, result, d);
  for (int r = 0; r < 3; ++r)
  {
    out[r] = static_cast<float>(result[r]);
    for (int c = 0; c < 3; ++c)
    {
      derivative[r][c] = static_cast<float>(d[r][c]);
    }
  }
}

/// The point and Jacobian of p -> p + u(p) from what the axis-aligned grid
/// gave for the grid point: \a moved (grid + u) and its Jacobian, with
/// \a inverseRotation the inverse of the grid's direction.
inline void OrientedResult(const double in[3], const double grid[3], const double moved[3], double gridDerivative[3][3],
  const double inverseRotation[3][3], double out[3], double derivative[3][3])
{
  // The displacement is already in world coordinates; the orientation only decides where the grid
  // is sampled. So moved - grid is added without being turned: for grid (15, 0, 0) and moved (15,
  // 2, 0) the world point gains (0, 2, 0), whatever the direction of the grid.
  for (int k = 0; k < 3; ++k)
  {
    out[k] = in[k] + (moved[k] - grid[k]);
    // The Jacobian arrives as I + du/dgrid, and only the du/dgrid part may be multiplied by the
    // inverse rotation. The 1 is taken off in the caller's array, so gridDerivative no longer
    // holds the Jacobian of moved afterwards.
    gridDerivative[k][k] -= 1.0; // du/dgrid
  }
  // d(out)/d(in) = I + du/dgrid * D^-1
  vtkMath::Multiply3x3(gridDerivative, inverseRotation, derivative);
  // The identity stands for the point's own motion and goes back in after the product. With no
  // displacement the product is zero and the result is exactly I; multiplying the full grid
  // Jacobian would give D^-1 instead.
  for (int k = 0; k < 3; ++k)
  {
    derivative[k][k] += 1.0;
  }
}

/// Finds p with forward(p) = in by Newton's method, started from
/// in - (forward(in) - in); forward(point, out, derivative) gives the
/// transformed point and its Jacobian. \a out is the best point found,
/// \a derivative the inverse's Jacobian there. Returns the remaining distance
/// (below \a tolerance when the iteration converged).
template <class Forward>
double InvertWarp(const double in[3], double out[3], double derivative[3][3], int iterations, double tolerance,
  Forward forward)
{
  // The first guess takes the displacement at in for the one at the solution, which is exact for a
  // pure translation: with a shift of 5 and in = 10 along x, forward gives 15, p becomes 5 and the
  // first pass finds no residual. For forward(x) = 1.1 x and in = 10, the guess is 9, the residual
  // -0.1, the step -0.1 / 1.1 and the next p about 9.0909.
  double f[3];
  double jacobian[3][3];
  forward(in, f, jacobian);
  double p[3];
  for (int k = 0; k < 3; ++k)
  {
    p[k] = in[k] - (f[k] - in[k]);
  }
  // The error below is a squared length, so the tolerance is squared once here instead of taking a
  // root in each pass. A tolerance of 0.001 becomes 0.000001; an error of 0.0000004, a distance of
  // about 0.00063, then ends the loop.
  const double tolerance2 = tolerance * tolerance;
  // The best point starts as the first guess, so out is set even when no pass runs. With 0
  // iterations the returned distance is sqrt(DBL_MAX), which a caller comparing it with an
  // ordinary tolerance sees as not converged.
  double bestError = DBL_MAX;
  double best[3] = { p[0], p[1], p[2] };
  // Each pass tests p before moving it, so the step made in the final pass is not evaluated. With
  // 1 iteration only the first guess is tested, and it is the result.
  for (int i = 0; i < iterations; ++i)
  {
    forward(p, f, jacobian);
    double residual[3] = { f[0] - in[0], f[1] - in[1], f[2] - in[2] };
    const double error = vtkMath::Dot(residual, residual);
    // Newton steps can overshoot where the warp bends strongly, so the error need not shrink from
    // pass to pass. Remembering the best point keeps a diverging iteration from returning
    // something worse than it had already found.
    if (error < bestError)
    {
      bestError = error;
      std::copy(p, p + 3, best);
    }
    // Checked after the best point is stored, so the point that meets the tolerance is the one
    // returned.
    if (error < tolerance2)
    {
      break;
    }
    // Without an invertible Jacobian there is no Newton step. The search ends with the best point
    // so far, and the distance returned tells the caller that the tolerance was not met.
    if (vtkMath::Determinant3x3(jacobian) == 0.0)
    {
      break;
    }
    double step[3];
    // Solves jacobian * step = residual. The residual is forward(p) - in, the amount by which p
    // lands too far, so the step is subtracted from p.
    vtkMath::LinearSolve3x3(jacobian, residual, step);
    for (int k = 0; k < 3; ++k)
    {
      p[k] -= step[k];
    }
  }
  // The input is not read after this line, so in and out may be the same array.
  std::copy(best, best + 3, out);
  // The Jacobian left from the loop belongs to the last point tested, which need not be the best
  // one, so the warp is evaluated once more. The Jacobian of the inverse is the matrix inverse of
  // the forward one at the solution: a forward stretch of 1.1 gives 1 / 1.1, about 0.909.
  forward(best, f, jacobian);
  vtkMath::Invert3x3(jacobian, derivative);
  // bestError and best change together, so this distance belongs to the point in out. The root
  // brings it back to the units of the tolerance.
  return std::sqrt(bestError);
}
} // namespace vtkExtras

/// Defines the members that the oriented grid transforms of this library
/// share, for the class \a thisClass whose grid image \a gridData returns;
/// \a folding names what may fold when the inverse does not converge. The
/// class holds its vtkExtrasGridOrientation in Orientation and defines its
/// own WorldToGrid, ForwardTransformPoint and ForwardTransformDerivative for
/// doubles.
#define vtkExtrasOrientedWarpMembers(thisClass, gridData, folding)                                                \
  void thisClass::PrintSelf(ostream& os, vtkIndent indent)                                                        \
  {                                                                                                               \
    this->Superclass::PrintSelf(os, indent);                                                                      \
    this->Orientation.Print(os, indent);                                                                          \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::SetGridDirectionMatrix(vtkMatrix4x4* matrix)                                                    \
  {                                                                                                               \
    this->Orientation.SetDirectionMatrix(matrix);                                                                 \
    this->Modified();                                                                                             \
  }                                                                                                               \
                                                                                                                  \
  vtkMatrix4x4* thisClass::GetGridDirectionMatrix()                                                               \
  {                                                                                                               \
    return this->Orientation.GetDirectionMatrix();                                                                \
  }                                                                                                               \
                                                                                                                  \
  bool thisClass::GetGridToWorldMatrix(vtkMatrix4x4* gridToWorld)                                                 \
  {                                                                                                               \
    return this->Orientation.GridToWorldMatrix(this->gridData(), gridToWorld);                                    \
  }                                                                                                               \
                                                                                                                  \
  vtkAbstractTransform* thisClass::MakeTransform()                                                                \
  {                                                                                                               \
    return thisClass::New();                                                                                      \
  }                                                                                                               \
                                                                                                                  \
  vtkMTimeType thisClass::GetMTime()                                                                              \
  {                                                                                                               \
    return this->Orientation.MTime(this->Superclass::GetMTime());                                                 \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::InternalDeepCopy(vtkAbstractTransform* transform)                                               \
  {                                                                                                               \
    this->Superclass::InternalDeepCopy(transform);                                                                \
    thisClass* other = thisClass::SafeDownCast(transform);                                                        \
    if (other)                                                                                                    \
    {                                                                                                             \
      this->Orientation.DeepCopy(other->Orientation);                                                             \
    }                                                                                                             \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::InternalUpdate()                                                                                \
  {                                                                                                               \
    this->Superclass::InternalUpdate();                                                                           \
    if (!this->Orientation.Update())                                                                              \
    {                                                                                                             \
      vtkErrorMacro(<< "InternalUpdate: the grid direction matrix is singular, identity used");                   \
    }                                                                                                             \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::ForwardTransformPoint(const float in[3], float out[3])                                          \
  {                                                                                                               \
    const double point[3] = { in[0], in[1], in[2] };                                                              \
    double result[3];                                                                                             \
    this->ForwardTransformPoint(point, result);                                                                   \
    for (int k = 0; k < 3; ++k)                                                                                   \
    {                                                                                                             \
      out[k] = static_cast<float>(result[k]);                                                                     \
    }                                                                                                             \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::ForwardTransformDerivative(const float in[3], float out[3], float derivative[3][3])             \
  {                                                                                                               \
    vtkExtras::WithDoubles(in, out, derivative,                                                                   \
      [this](const double p[3], double q[3], double d[3][3]) { this->ForwardTransformDerivative(p, q, d); });     \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::InverseTransformDerivative(const double in[3], double out[3], double derivative[3][3])          \
  {                                                                                                               \
    if (!this->GridPointer)                                                                                       \
    {                                                                                                             \
      std::copy(in, in + 3, out);                                                                                 \
      vtkMath::Identity3x3(derivative);                                                                           \
      return;                                                                                                     \
    }                                                                                                             \
    const double distance = vtkExtras::InvertWarp(in, out, derivative, this->InverseIterations,                   \
      this->InverseTolerance, [this](const double p[3], double f[3], double jacobian[3][3]) {                     \
        this->ForwardTransformDerivative(p, f, jacobian);                                                         \
      });                                                                                                         \
    if (distance >= this->InverseTolerance)                                                                       \
    {                                                                                                             \
      vtkWarningMacro(<< "InverseTransformPoint: no convergence (" << distance << "), the " folding " may fold"); \
    }                                                                                                             \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::InverseTransformDerivative(const float in[3], float out[3], float derivative[3][3])             \
  {                                                                                                               \
    vtkExtras::WithDoubles(in, out, derivative,                                                                   \
      [this](const double p[3], double q[3], double d[3][3]) { this->InverseTransformDerivative(p, q, d); });     \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::InverseTransformPoint(const double in[3], double out[3])                                        \
  {                                                                                                               \
    double derivative[3][3];                                                                                      \
    this->InverseTransformDerivative(in, out, derivative);                                                        \
  }                                                                                                               \
                                                                                                                  \
  void thisClass::InverseTransformPoint(const float in[3], float out[3])                                          \
  {                                                                                                               \
    float derivative[3][3];                                                                                       \
    this->InverseTransformDerivative(in, out, derivative);                                                        \
  }

#endif

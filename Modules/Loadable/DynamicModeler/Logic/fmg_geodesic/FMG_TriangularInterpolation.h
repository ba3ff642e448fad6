#ifndef FMG_TriangularInterpolation_h
#define FMG_TriangularInterpolation_h

// Interpolation of the marched distance inside one face, for path tracing.
// (x, y) are the barycentric weights of A and B (C gets 1 - x - y); a
// gradient (dx, dy) stands for dx·e1 + dy·e2 with e1, e2 the unit vectors
// from C to A and from C to B.

#include "../fmg_core/FMG_Core.h"

namespace FMG
{
class FMG_GeodesicFace;
class FMG_GeodesicVertex;

class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_TriangularInterpolation_ABC
{
public:
  virtual ~FMG_TriangularInterpolation_ABC() = default;
  virtual void SetUpTriangularInterpolation(FMG_GeodesicFace& face) = 0;
  virtual void ComputeGradient(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b, FMG_GeodesicVertex& c, double x, double y,
    double& dx, double& dy) = 0;
  virtual double ComputeValue(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b, FMG_GeodesicVertex& c, double x,
    double y) = 0;
  virtual int GetType() = 0;
};

/// The distance linear over the face (constant gradient).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_TriangularInterpolation_Linear
  : public FMG_TriangularInterpolation_ABC
{
public:
  void SetUpTriangularInterpolation(FMG_GeodesicFace&) override {}
  void ComputeGradient(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b, FMG_GeodesicVertex& c, double x, double y,
    double& dx, double& dy) override;
  double ComputeValue(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b, FMG_GeodesicVertex& c, double x, double y) override;
  int GetType() override { return 0; }
};

/// A quadratic fitted to the face's three vertices and the three vertices
/// across its edges, unfolded into the face's plane.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_TriangularInterpolation_Quadratic
  : public FMG_TriangularInterpolation_ABC
{
public:
  void SetUpTriangularInterpolation(FMG_GeodesicFace& face) override;
  void ComputeGradient(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b, FMG_GeodesicVertex& c, double x, double y,
    double& dx, double& dy) override;
  double ComputeValue(FMG_GeodesicVertex& a, FMG_GeodesicVertex& b, FMG_GeodesicVertex& c, double x, double y) override;
  int GetType() override { return 1; }

private:
  double Coefficients[6] = { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
  FMG_Vector3D AxisU;
  FMG_Vector3D AxisV;
  FMG_Vector3D Origin;
};
} // namespace FMG

#endif

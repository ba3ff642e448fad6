/*
 * Gives the points of each polyline a tangent, normal and binormal that twist no more than the
 * bends of the line demand. For every line RequestData fills a list of unit tangents, patches gaps
 * at its start, picks a first normal and carries it from point to point. The order matters,
 * because each normal is turned from the one before it. Results are stored by point id, so a point
 * shared by several lines keeps the frame of the last line visited.
 */
#include "vtkParallelTransportFrame.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

vtkStandardNewMacro(vtkParallelTransportFrame);

namespace
{
/// Some unit vector perpendicular to v (v must be a unit vector).
void AnyPerpendicular(const double v[3], double out[3])
{
  // A helper nearly parallel to v would make the cross product vanish, so the y axis takes over
  // when v is near x: v = (1, 0, 0) gives (0, 0, 1).
  double helper[3] = { 1.0, 0.0, 0.0 };
  if (std::fabs(v[0]) > 0.9)
  {
    helper[0] = 0.0;
    helper[1] = 1.0;
  }
  vtkMath::Cross(v, helper, out);
  vtkMath::Normalize(out);
}

/// Rotates v about the unit axis by the angle given by its cosine and sine.
void Rotate(const double v[3], const double axis[3], double c, double s, double out[3])
{
  double cross[3];
  vtkMath::Cross(axis, v, cross);
  const double dot = vtkMath::Dot(axis, v);
  for (int k = 0; k < 3; ++k)
  {
    // Rodrigues' formula, which needs an axis of unit length. Turning (1, 0, 0) about z with c = 0
    // and s = 1 gives (0, 1, 0).
    out[k] = v[k] * c + cross[k] * s + axis[k] * dot * (1.0 - c);
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkParallelTransportFrame::vtkParallelTransportFrame()
  : TangentsArrayName(nullptr)
  , NormalsArrayName(nullptr)
  , BinormalsArrayName(nullptr)
{
  this->PreferredInitialNormalVector[0] = 0.0;
  this->PreferredInitialNormalVector[1] = 0.0;
  this->PreferredInitialNormalVector[2] = 1.0;
  // The string setters free the old value, so the pointers must be null before these first calls.
  this->SetTangentsArrayName("Tangents");
  this->SetNormalsArrayName("Normals");
  this->SetBinormalsArrayName("Binormals");
}

vtkParallelTransportFrame::~vtkParallelTransportFrame()
{
  this->SetTangentsArrayName(nullptr);
  this->SetNormalsArrayName(nullptr);
  this->SetBinormalsArrayName(nullptr);
}

void vtkParallelTransportFrame::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PreferredInitialNormalVector: " << this->PreferredInitialNormalVector[0] << " "
     << this->PreferredInitialNormalVector[1] << " " << this->PreferredInitialNormalVector[2] << "\n";
  os << indent << "TangentsArrayName: " << (this->TangentsArrayName ? this->TangentsArrayName : "") << "\n";
  os << indent << "NormalsArrayName: " << (this->NormalsArrayName ? this->NormalsArrayName : "") << "\n";
  os << indent << "BinormalsArrayName: " << (this->BinormalsArrayName ? this->BinormalsArrayName : "") << "\n";
}

//----------------------------------------------------------------------------
int vtkParallelTransportFrame::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
  vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
  if (!input || !output)
  {
    return 0;
  }
  // Geometry and existing arrays are shared with the input; the new arrays are added to the
  // output's point data alone.
  output->ShallowCopy(input);
  const vtkIdType count = input->GetNumberOfPoints();
  vtkNew<vtkDoubleArray> tangents;
  vtkNew<vtkDoubleArray> normals;
  vtkNew<vtkDoubleArray> binormals;
  vtkDoubleArray* arrays[3] = { tangents, normals, binormals };
  const char* names[3] = { this->TangentsArrayName, this->NormalsArrayName, this->BinormalsArrayName };
  for (int a = 0; a < 3; ++a)
  {
    arrays[a]->SetName(names[a] ? names[a] : "");
    arrays[a]->SetNumberOfComponents(3);
    arrays[a]->SetNumberOfTuples(count);
    arrays[a]->Fill(0.0);
  }

  double preferred[3] = { this->PreferredInitialNormalVector[0], this->PreferredInitialNormalVector[1],
    this->PreferredInitialNormalVector[2] };
  vtkCellArray* lines = input->GetLines();
  if (lines && count > 0)
  {
    vtkNew<vtkIdList> ids;
    for (lines->InitTraversal(); lines->GetNextCell(ids);)
    {
      const vtkIdType n = ids->GetNumberOfIds();
      if (n < 1)
      {
        continue;
      }
      // Unit tangents by central differences; repeated points keep the
      // previous tangent.
      std::vector<std::array<double, 3>> t(static_cast<size_t>(n));
      double last[3] = { 0.0, 0.0, 0.0 };
      for (vtkIdType i = 0; i < n; ++i)
      {
        double before[3];
        double after[3];
        // The index is clamped at both ends, so three points give the pairs 0-1, 0-2 and 1-2. A
        // single point pairs with itself and yields no direction.
        input->GetPoint(ids->GetId(std::max<vtkIdType>(i - 1, 0)), before);
        input->GetPoint(ids->GetId(std::min<vtkIdType>(i + 1, n - 1)), after);
        double d[3] = { after[0] - before[0], after[1] - before[1], after[2] - before[2] };
        if (vtkMath::Normalize(d) == 0.0)
        {
          std::copy(last, last + 3, d);
        }
        std::copy(d, d + 3, t[i].data());
        std::copy(d, d + 3, last);
      }
      // Lines that start with repeated points: take the first real tangent.
      vtkIdType firstValid = 0;
      while (firstValid < n && vtkMath::Norm(t[firstValid].data()) == 0.0)
      {
        ++firstValid;
      }
      if (firstValid == n)
      {
        continue; // all points coincide: no direction
      }
      for (vtkIdType i = 0; i < firstValid; ++i)
      {
        t[i] = t[firstValid];
      }

      double normal[3];
      double* t0 = t[0].data();
      const double along = vtkMath::Dot(preferred, t0);
      for (int k = 0; k < 3; ++k)
      {
        normal[k] = preferred[k] - along * t0[k];
      }
      // What is left of the preferred vector vanishes when it is parallel to the tangent or is
      // itself shorter than 1e-6; any perpendicular then serves.
      if (vtkMath::Normalize(normal) < 1e-6)
      {
        AnyPerpendicular(t0, normal);
      }
      for (vtkIdType i = 0; i < n; ++i)
      {
        double* ti = t[i].data();
        if (i > 0)
        {
          const double* previous = t[i - 1].data();
          double axis[3];
          vtkMath::Cross(previous, ti, axis);
          // For unit tangents the length of the cross product is the sine of the turn, and
          // Normalize returns it while making the axis a unit vector.
          const double s = vtkMath::Normalize(axis);
          const double c = vtkMath::Dot(previous, ti);
          // Parallel tangents leave no usable axis, so the normal is kept. This includes an exact
          // reversal, where the normal still fits but the binormal changes sign.
          if (s > 1e-12)
          {
            double turned[3];
            Rotate(normal, axis, c, s, turned);
            std::copy(turned, turned + 3, normal);
          }
          // Keep the normal exactly perpendicular and of unit length.
          const double dot = vtkMath::Dot(normal, ti);
          for (int k = 0; k < 3; ++k)
          {
            normal[k] -= dot * ti[k];
          }
          // If almost nothing of the normal is left, a fresh perpendicular keeps the frame valid,
          // at the price of a jump in twist.
          if (vtkMath::Normalize(normal) < 1e-6)
          {
            AnyPerpendicular(ti, normal);
          }
        }
        double binormal[3];
        vtkMath::Cross(ti, normal, binormal);
        vtkMath::Normalize(binormal);
        const vtkIdType id = ids->GetId(i);
        tangents->SetTuple(id, ti);
        normals->SetTuple(id, normal);
        binormals->SetTuple(id, binormal);
      }
    }
  }
  for (vtkDoubleArray* array : arrays)
  {
    output->GetPointData()->AddArray(array);
  }
  return 1;
}

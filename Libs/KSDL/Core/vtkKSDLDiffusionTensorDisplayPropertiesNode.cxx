/*
 * Holds the settings for showing diffusion tensors and builds the template shape for their glyphs.
 * The invariant numbers, their names and their validity come from
 * vtkKSDLDiffusionTensorVolumeDisplayNode, which this class asks instead of keeping a list of its
 * own. The glyph shape is derived from the glyph geometry and cached: GetGlyphSource builds it on
 * first use, while reading XML and copying rebuild it explicitly. After a plain SetGlyphGeometry,
 * UpdateGlyphSource has to be called for the cached shape to follow.
 */
#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstring>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorDisplayPropertiesNode);

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorDisplayPropertiesNode::vtkKSDLDiffusionTensorDisplayPropertiesNode()
  : ScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy)
  , ColorGlyphBy(vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy)
{
}

namespace
{
// Indexed by GlyphGeometryType, so the order must match that enumeration. The names are also the
// values written to and read from XML; renaming one makes saved scenes that use it lose their
// geometry setting.
const char* const GeometryNames[] = { "Lines", "Tubes", "Ellipsoids" };
}

vtkKSDLDiffusionTensorDisplayPropertiesNode::~vtkKSDLDiffusionTensorDisplayPropertiesNode() = default;

void vtkKSDLDiffusionTensorDisplayPropertiesNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ScalarInvariant: " << GetScalarEnumAsString(this->ScalarInvariant) << "\n";
  os << indent << "ColorGlyphBy: " << GetScalarEnumAsString(this->ColorGlyphBy) << "\n";
  os << indent << "GlyphGeometry: " << GetGlyphGeometryAsString(this->GlyphGeometry) << "\n";
  os << indent << "GlyphScaleFactor: " << this->GlyphScaleFactor << "\n";
  os << indent << "GlyphSpacing: " << this->GlyphSpacing << "\n";
  os << indent << "GlyphEigenvector: " << this->GlyphEigenvector << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::SetColorGlyphBy(int invariant)
{
  // An unknown value is reported and leaves the node unchanged. The set macros in this class clamp
  // instead, which would make no sense for invariants, as a neighbouring number is an unrelated
  // measure.
  if (!vtkKSDLDiffusionTensorVolumeDisplayNode::IsValidScalarInvariant(invariant))
  {
    vtkErrorMacro("SetColorGlyphBy: unknown invariant " << invariant);
    return;
  }
  // Setting the current value again must not call Modified(), or observers would update for
  // nothing.
  if (invariant == this->ColorGlyphBy)
  {
    return;
  }
  this->ColorGlyphBy = invariant;
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantHasKnownScalarRange(int invariant)
{
  switch (invariant)
  {
    case vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy:
    case vtkKSDLDiffusionTensorVolumeDisplayNode::LinearMeasure:
    case vtkKSDLDiffusionTensorVolumeDisplayNode::PlanarMeasure:
    case vtkKSDLDiffusionTensorVolumeDisplayNode::SphericalMeasure:
    // Coloured by direction, weighted by the fractional anisotropy: each
    // channel lies in 0..1.
    case vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientation:
    case vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMiddleEigenvector:
    case vtkKSDLDiffusionTensorVolumeDisplayNode::ColorOrientationMinEigenvector: return true;
    // The trace, the mean diffusivity and the eigenvalues depend on the scale of the data. The
    // relative anisotropy is listed here too: for eigenvalues (1, 0, 0) it is about 1.414, outside
    // 0..1.
    default: return false;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantKnownScalarRange(int invariant, double range[2])
{
  range[0] = 0.0;
  // The empty range {0, 0} stands for "not known", so a caller should not divide by its width
  // before checking.
  range[1] = ScalarInvariantHasKnownScalarRange(invariant) ? 1.0 : 0.0;
}

//----------------------------------------------------------------------------
const char* vtkKSDLDiffusionTensorDisplayPropertiesNode::GetGlyphGeometryAsString(int geometry)
{
  // The range check comes first because the value is used directly as an array index.
  return (geometry >= Lines && geometry <= Ellipsoids) ? GeometryNames[geometry] : "";
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLDiffusionTensorDisplayPropertiesNode::GetGlyphSource()
{
  // Only a missing shape is built here; an existing one is returned as it is, whatever the
  // geometry is now.
  if (!this->GlyphSource)
  {
    this->UpdateGlyphSource();
  }
  return this->GlyphSource;
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::UpdateGlyphSource()
{
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  // The shape goes into a fresh object, so someone still holding a reference to the previous one
  // does not see it change.
  vtkSmartPointer<vtkPolyData> source = vtkSmartPointer<vtkPolyData>::New();
  if (this->GlyphGeometry == Lines)
  {
    points->InsertNextPoint(-0.5, 0.0, 0.0);
    points->InsertNextPoint(0.5, 0.0, 0.0);
    const vtkIdType line[2] = { 0, 1 };
    cells->InsertNextCell(2, line);
    source->SetPoints(points);
    source->SetLines(cells);
  }
  else if (this->GlyphGeometry == Tubes)
  {
    // An eight-sided tube of radius 0.1 around the unit line along x.
    const int sides = 8;
    for (int end = 0; end < 2; ++end)
    {
      // The ring at x = -0.5 gets points 0 to 7 and the ring at x = 0.5 gets points 8 to 15, so
      // adding the number of sides to an index moves to the same angle at the other end.
      for (int i = 0; i < sides; ++i)
      {
        const double angle = 2.0 * vtkMath::Pi() * i / sides;
        points->InsertNextPoint(end ? 0.5 : -0.5, 0.1 * std::cos(angle), 0.1 * std::sin(angle));
      }
    }
    for (int i = 0; i < sides; ++i)
    {
      // The modulo closes the tube: for i = 7 the quad is 7, 0, 8, 15. The corner order makes the
      // faces point outwards. No cells cover the two ends, so the tube is open.
      const vtkIdType quad[4] = { i, (i + 1) % sides, sides + (i + 1) % sides, sides + i };
      cells->InsertNextCell(4, quad);
    }
    source->SetPoints(points);
    source->SetPolys(cells);
  }
  else
  {
    // A unit-diameter sphere in latitude bands.
    const int bands = 8, segments = 12;
    // Point 0 is the north pole. Seven rings of 12 points follow as points 1 to 84, and the south
    // pole becomes point 85.
    points->InsertNextPoint(0.0, 0.0, 0.5);
    for (int b = 1; b < bands; ++b)
    {
      // The poles (b = 0 and b = 8) are left out, since a ring there would collapse into one
      // point. Band 4 is the equator, with radius 0.5.
      const double polar = vtkMath::Pi() * b / bands;
      for (int s = 0; s < segments; ++s)
      {
        const double azimuth = 2.0 * vtkMath::Pi() * s / segments;
        points->InsertNextPoint(0.5 * std::sin(polar) * std::cos(azimuth), 0.5 * std::sin(polar) * std::sin(azimuth),
          0.5 * std::cos(polar));
      }
    }
    const vtkIdType south = points->InsertNextPoint(0.0, 0.0, -0.5);
    // Maps a ring and segment to a point index; the leading 1 skips the north pole. The modulo
    // lets callers pass s + 1 on the last segment: ring(1, 12) is 1, the same as ring(1, 0). The
    // band must lie in 1..7.
    auto ring = [segments](int band, int s) {
      return static_cast<vtkIdType>(1 + (band - 1) * segments + s % segments);
    };
    for (int s = 0; s < segments; ++s)
    {
      const vtkIdType top[3] = { 0, ring(1, s), ring(1, s + 1) };
      cells->InsertNextCell(3, top);
      // The two ring points are swapped compared with the top triangle, because the cap is seen
      // from below; this keeps its normal pointing outwards.
      const vtkIdType bottom[3] = { south, ring(bands - 1, s + 1), ring(bands - 1, s) };
      cells->InsertNextCell(3, bottom);
      // Seven rings leave six strips between them, so b stops at 6 and ring(b + 1, s) stays on an
      // existing ring.
      for (int b = 1; b < bands - 1; ++b)
      {
        const vtkIdType quad[4] = { ring(b, s), ring(b + 1, s), ring(b + 1, s + 1), ring(b, s + 1) };
        cells->InsertNextCell(4, quad);
      }
    }
    source->SetPoints(points);
    source->SetPolys(cells);
  }
  // Replacing the smart pointer drops this node's reference to the old shape, so a raw pointer
  // obtained earlier from GetGlyphSource may no longer be valid.
  this->GlyphSource = source;
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::SetScalarInvariant(int invariant)
{
  if (!vtkKSDLDiffusionTensorVolumeDisplayNode::IsValidScalarInvariant(invariant))
  {
    vtkErrorMacro("SetScalarInvariant: unknown invariant " << invariant);
    return;
  }
  if (invariant == this->ScalarInvariant)
  {
    return;
  }
  this->ScalarInvariant = invariant;
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLDiffusionTensorDisplayPropertiesNode::GetScalarEnumAsString(int invariant)
{
  return vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantAsString(invariant);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Invariants and geometry are stored by name, so their numbers can change without affecting
  // saved scenes; the eigenvector is stored as its number.
  WriteXMLAttribute(of, "scalarInvariant", GetScalarEnumAsString(this->ScalarInvariant));
  WriteXMLAttribute(of, "colorGlyphBy", GetScalarEnumAsString(this->ColorGlyphBy));
  WriteXMLAttribute(of, "glyphGeometry", GetGlyphGeometryAsString(this->GlyphGeometry));
  WriteXMLAttribute(of, "glyphScaleFactor", DoubleToString(this->GlyphScaleFactor));
  WriteXMLAttribute(of, "glyphSpacing", std::to_string(this->GlyphSpacing));
  WriteXMLAttribute(of, "glyphEigenvector", std::to_string(this->GlyphEigenvector));
}

void vtkKSDLDiffusionTensorDisplayPropertiesNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "scalarInvariant"))
    {
      const int invariant = vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantFromString(a[1]);
      // An unknown name gives -1 and is skipped quietly; passing it on would make the setter
      // report an error.
      if (invariant >= 0)
      {
        this->SetScalarInvariant(invariant);
      }
    }
    else if (!strcmp(a[0], "colorGlyphBy"))
    {
      const int invariant = vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantFromString(a[1]);
      if (invariant >= 0)
      {
        this->SetColorGlyphBy(invariant);
      }
    }
    else if (!strcmp(a[0], "glyphGeometry"))
    {
      for (int g = Lines; g <= Ellipsoids; ++g)
      {
        // A name that matches no entry leaves the geometry as it was.
        if (!strcmp(a[1], GeometryNames[g]))
        {
          this->SetGlyphGeometry(g);
        }
      }
    }
    else if (!strcmp(a[0], "glyphScaleFactor"))
    {
      this->SetGlyphScaleFactor(atof(a[1]));
    }
    else if (!strcmp(a[0], "glyphSpacing"))
    {
      // The setter clamps, so "0" or text that is not a number gives a spacing of 1.
      this->SetGlyphSpacing(atoi(a[1]));
    }
    else if (!strcmp(a[0], "glyphEigenvector"))
    {
      this->SetGlyphEigenvector(atoi(a[1]));
    }
  }
  // Rebuilt after the loop, when the geometry is final, and before EndModify, so observers told of
  // the change find the matching shape.
  this->UpdateGlyphSource();
  this->EndModify(wasModifying);
}

void vtkKSDLDiffusionTensorDisplayPropertiesNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* node = vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(anode);
  if (node)
  {
    const int wasModifying = this->StartModify();
    this->SetScalarInvariant(node->ScalarInvariant);
    this->SetColorGlyphBy(node->ColorGlyphBy);
    this->SetGlyphGeometry(node->GlyphGeometry);
    this->SetGlyphScaleFactor(node->GlyphScaleFactor);
    this->SetGlyphSpacing(node->GlyphSpacing);
    this->SetGlyphEigenvector(node->GlyphEigenvector);
    // The shape is rebuilt from the copied geometry instead of being taken from the other node, so
    // the two nodes do not share a polydata object.
    this->UpdateGlyphSource();
    this->EndModify(wasModifying);
  }
}

/*
 * Turns the tensors of a volume into glyph meshes in RAS, either over the whole volume or for one
 * slice view. Both routes fetch the tensors, take the volume's measurement frame, walk the voxels
 * at the glyph spacing and hand each tensor to a GlyphBuilder, which collects everything in one
 * mesh. The whole-volume mesh is kept and reused while the image and properties times stand still;
 * the slice mesh is built anew on each call and belongs to the caller. A change of the properties
 * node is passed on as a change of this node.
 */
#include "vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h"

#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"
#include "vtkKSDLDiffusionTensorVolumeNode.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorVolumeSliceDisplayNode);

namespace
{
using DisplayNode = vtkKSDLDiffusionTensorVolumeDisplayNode;
using Properties = vtkKSDLDiffusionTensorDisplayPropertiesNode;

/// Builds a glyph mesh: one shape per glyph, all in one poly data, with the
/// colouring value of its tensor on every point.
class GlyphBuilder
{
public:
  /// \a shape is placed at each glyph (null: a line of two points along x,
  /// the whole-volume geometry); \a frame takes tensors into RAS.
  GlyphBuilder(Properties* properties, vtkPolyData* shape, const double frame[3][3])
    : Shape(shape)
  {
    // The settings are read once here, so later changes to the properties do not reach a builder
    // already at work.
    this->Scale = properties->GetGlyphScaleFactor();
    this->Invariant = properties->GetColorGlyphBy();
    // Without a shape the geometry counts as Lines, whatever the properties choose.
    this->Geometry = shape ? properties->GetGlyphGeometry() : int(Properties::Lines);
    this->Eigenvector =
      this->Geometry == Properties::Ellipsoids ? int(Properties::Major) : properties->GetGlyphEigenvector();
    this->Direct = DisplayNode::IsColorOrientationInvariant(this->Invariant);
    if (this->Direct)
    {
      // Three unsigned bytes per point are used by VTK mappers directly as colours by default; the
      // float array of the other branch goes through a lookup table.
      this->Scalars = vtkSmartPointer<vtkUnsignedCharArray>::New();
      this->Scalars->SetNumberOfComponents(3);
    }
    else
    {
      this->Scalars = vtkSmartPointer<vtkFloatArray>::New();
    }
    this->Scalars->SetName(Properties::GetScalarEnumAsString(this->Invariant));
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 3; ++c)
      {
        this->Frame[r][c] = frame[r][c];
      }
    }
  }

  /// Adds the glyph of tensor \a t (row by row, in the tensor's frame) at
  /// \a center (RAS). Zero tensors get none.
  void Add(const double t[9], const double center[3])
  {
    // A zero tensor has zero eigenvalues, so its glyph would shrink to a single point.
    if (std::all_of(t, t + 9, [](double v) { return v == 0.0; }))
    {
      return;
    }
    // The tensor in RAS: F T F^t.
    double ras[9];
    // For example, a frame turning x into y takes the diagonal tensor (3, 2, 1) to (2, 3, 1): the
    // largest diffusion, along x before, now lies along RAS y.
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 3; ++c)
      {
        double sum = 0.0;
        for (int a = 0; a < 3; ++a)
        {
          for (int b = 0; b < 3; ++b)
          {
            sum += this->Frame[r][a] * t[3 * a + b] * this->Frame[c][b];
          }
        }
        ras[3 * r + c] = sum;
      }
    }
    double values[3];
    double vectors[3][3];
    DisplayNode::ComputeEigensystem(ras, values, vectors);
    double value[3] = { 0.0, 0.0, 0.0 };
    if (this->Direct)
    {
      DisplayNode::ComputeColorOrientation(ras, this->Invariant, value);
      for (double& channel : value)
      {
        // Scales 0..1 to whole byte values: 0.5 gives 127.5, which is stored as 128.
        channel = std::round(255.0 * channel);
      }
    }
    else
    {
      // Only the first entry matters here, because the float array has one component and reads
      // just that from the tuple.
      value[0] = DisplayNode::ComputeScalarInvariant(ras, this->Invariant);
    }
    // The shape's frame: its x axis along the glyph's eigenvector (the
    // ellipsoid's along each eigenvector), scaled by the eigenvalues.
    double axes[3][3];
    // Cyclic order puts the chosen eigenvector on the shape's x axis and keeps the handedness of
    // the three: index 1 gives {1, 2, 0}.
    const int order[3] = { this->Eigenvector, (this->Eigenvector + 1) % 3, (this->Eigenvector + 2) % 3 };
    for (int a = 0; a < 3; ++a)
    {
      // Ellipsoids take each axis's own eigenvalue, other glyphs one eigenvalue for all three
      // axes. With scale 10 and eigenvalues 3, 2, 1, an ellipsoid's factors are 30, 20 and 10,
      // while another glyph on eigenvector 1 gets 20 throughout. The absolute value keeps a
      // negative eigenvalue from mirroring the shape.
      const double length =
        this->Scale * std::abs(values[this->Geometry == Properties::Ellipsoids ? order[a] : this->Eigenvector]);
      for (int r = 0; r < 3; ++r)
      {
        // Eigenvectors are columns of vectors, hence the row index first; axes holds them as rows.
        axes[a][r] = length * vectors[r][order[a]];
      }
    }
    vtkPoints* shapePoints = this->Shape ? this->Shape->GetPoints() : nullptr;
    // Must be read before any point is added: it is the offset that AddCells gives to this glyph's
    // point ids.
    const vtkIdType first = this->Points->GetNumberOfPoints();
    const vtkIdType count = shapePoints ? shapePoints->GetNumberOfPoints() : 2;
    for (vtkIdType i = 0; i < count; ++i)
    {
      // The two ends of the default line, half a unit either side of the centre, so its full
      // length is the scale times the absolute eigenvalue.
      double local[3] = { i == 0 ? -0.5 : 0.5, 0.0, 0.0 };
      if (shapePoints)
      {
        shapePoints->GetPoint(i, local);
      }
      double point[3];
      for (int r = 0; r < 3; ++r)
      {
        point[r] = center[r] + local[0] * axes[0][r] + local[1] * axes[1][r] + local[2] * axes[2][r];
      }
      this->Points->InsertNextPoint(point);
      // One tuple per point, added in step with the points, keeps the scalars aligned with the
      // point ids.
      this->Scalars->InsertNextTuple(value);
    }
    this->AddCells(first);
  }

  vtkSmartPointer<vtkPolyData> Result()
  {
    // The mesh shares the builder's arrays by reference count, so it outlives the builder, but a
    // later Add would change it too.
    vtkSmartPointer<vtkPolyData> geometry = vtkSmartPointer<vtkPolyData>::New();
    geometry->SetPoints(this->Points);
    geometry->SetLines(this->Lines);
    geometry->SetPolys(this->Polys);
    geometry->GetPointData()->SetScalars(this->Scalars);
    return geometry;
  }

private:
  void AddCells(vtkIdType first)
  {
    if (!this->Shape)
    {
      // Joins the two points that Add has just inserted.
      const vtkIdType line[2] = { first, first + 1 };
      this->Lines->InsertNextCell(2, line);
      return;
    }
    vtkNew<vtkIdList> ids;
    // Only lines and polygons of the shape are carried over.
    for (vtkCellArray* cells : { this->Shape->GetLines(), this->Shape->GetPolys() })
    {
      vtkCellArray* target = cells == this->Shape->GetLines() ? this->Lines.GetPointer() : this->Polys.GetPointer();
      const vtkIdType cellCount = cells ? cells->GetNumberOfCells() : 0;
      for (vtkIdType c = 0; c < cellCount; ++c)
      {
        cells->GetCellAtId(c, ids);
        for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
        {
          // Shifts shape ids to mesh ids: for a shape of 8 points, id 3 of the second glyph
          // becomes 11. The ids are a copy, so the shape stays unchanged for the next glyph.
          ids->SetId(k, ids->GetId(k) + first);
        }
        target->InsertNextCell(ids);
      }
    }
  }

  // Borrowed without taking a reference: the shape must stay alive for as long as Add is called.
  vtkPolyData* Shape;
  // Measurement coordinates to RAS, as [row][column].
  double Frame[3][3];
  double Scale = 1.0;
  int Invariant = 0;
  int Geometry = 0;
  int Eigenvector = 0;
  // True when the scalars are RGB bytes, false when they are one float value per point.
  bool Direct = false;
  vtkNew<vtkPoints> Points;
  vtkNew<vtkCellArray> Lines;
  vtkNew<vtkCellArray> Polys;
  vtkSmartPointer<vtkDataArray> Scalars;
};

/// The measurement frame of a tensor volume (identity for other volumes).
void MeasurementFrame(vtkKSDLVolumeNode* volume, double frame[3][3])
{
  // A new vtkMatrix4x4 is the identity, which is what remains when the cast below fails.
  vtkNew<vtkMatrix4x4> matrix;
  if (vtkKSDLDiffusionTensorVolumeNode* tensors = vtkKSDLDiffusionTensorVolumeNode::SafeDownCast(volume))
  {
    tensors->GetMeasurementFrameMatrix(matrix);
  }
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      frame[r][c] = matrix->GetElement(r, c);
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeSliceDisplayNode::vtkKSDLDiffusionTensorVolumeSliceDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeSliceDisplayNode::~vtkKSDLDiffusionTensorVolumeSliceDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorDisplayPropertiesNode*
vtkKSDLDiffusionTensorVolumeSliceDisplayNode::GetDiffusionTensorDisplayPropertiesNode()
{
  return vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(
    this->GetNodeReference(GetDiffusionTensorDisplayPropertiesNodeReferenceRole()));
}

//----------------------------------------------------------------------------
const char* vtkKSDLDiffusionTensorVolumeSliceDisplayNode::GetDiffusionTensorDisplayPropertiesNodeID()
{
  return this->GetNodeReferenceID(GetDiffusionTensorDisplayPropertiesNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SetAndObserveDiffusionTensorDisplayPropertiesNodeID(const char* id)
{
  this->SetAndObserveNodeReferenceID(GetDiffusionTensorDisplayPropertiesNodeReferenceRole(), id);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeSliceDisplayNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->GetDiffusionTensorDisplayPropertiesNode();
  // Observers of this node then learn that glyph settings changed without observing the properties
  // node themselves.
  if (properties && caller == properties && event == vtkCommand::ModifiedEvent)
  {
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLDiffusionTensorVolumeSliceDisplayNode::GetOutputGlyphGeometry()
{
  // The node keeps the mesh it returns; the caller gets no reference of its own.
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(this->GetDisplayableNode());
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->GetDiffusionTensorDisplayPropertiesNode();
  vtkDataArray* tensors = DisplayNode::GetImageTensors(image);
  if (!tensors || !properties)
  {
    // Dropping the old mesh forces a rebuild once tensors and properties are back, even if their
    // times match the stored ones.
    this->GlyphGeometry = nullptr;
    return nullptr;
  }
  // A newer image or a newer tensor array counts as a change.
  const vtkMTimeType imageTime = std::max(image->GetMTime(), tensors->GetMTime());
  if (this->GlyphGeometry && imageTime == this->GlyphImageTime && properties->GetMTime() == this->GlyphPropertiesTime)
  {
    return this->GlyphGeometry;
  }
  this->GlyphImageTime = imageTime;
  this->GlyphPropertiesTime = properties->GetMTime();

  // One line per glyph over the whole volume, along the chosen eigenvector
  // (the major one for ellipsoids).
  vtkNew<vtkMatrix4x4> ijkToRas;
  volume->GetIJKToRASMatrix(ijkToRas);
  double frame[3][3];
  MeasurementFrame(volume, frame);
  GlyphBuilder builder(properties, nullptr, frame);
  // A spacing below 1 would keep the loops from advancing. With 10 voxels on an axis and spacing
  // 4, glyphs stand at 0, 4 and 8.
  const int spacing = std::max(1, properties->GetGlyphSpacing());
  int dimensions[3];
  image->GetDimensions(dimensions);
  for (int k = 0; k < dimensions[2]; k += spacing)
  {
    for (int j = 0; j < dimensions[1]; j += spacing)
    {
      for (int i = 0; i < dimensions[0]; i += spacing)
      {
        // Tuples run with i fastest, then j, then k: in a 10 x 20 x n image, voxel (3, 2, 1) is 3
        // + 10 * (2 + 20 * 1) = 223. The casts keep the product from overflowing int in large
        // volumes.
        const vtkIdType id =
          i + static_cast<vtkIdType>(dimensions[0]) * (j + static_cast<vtkIdType>(dimensions[1]) * k);
        double t[9];
        tensors->GetTuple(id, t);
        // The fourth coordinate of 1 makes the matrix apply its translation.
        const double ijk[4] = { double(i), double(j), double(k), 1.0 };
        double ras[4];
        ijkToRas->MultiplyPoint(ijk, ras);
        builder.Add(t, ras);
      }
    }
  }
  this->GlyphGeometry = builder.Result();
  return this->GlyphGeometry;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLDiffusionTensorVolumeSliceDisplayNode::NewSliceGlyphGeometry(vtkMatrix4x4* xyToRAS, int width,
  int height)
{
  // Nothing is cached here, since the result depends on the view's matrix and size.
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(this->GetDisplayableNode());
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->GetDiffusionTensorDisplayPropertiesNode();
  vtkDataArray* tensors = DisplayNode::GetImageTensors(image);
  if (!tensors || !properties || !xyToRAS)
  {
    return nullptr;
  }
  vtkNew<vtkMatrix4x4> ijkToRas;
  volume->GetIJKToRASMatrix(ijkToRas);
  vtkNew<vtkMatrix4x4> rasToXY;
  // Used further down to test whether a glyph centre falls inside the view.
  vtkMatrix4x4::Invert(xyToRAS, rasToXY);
  double frame[3][3];
  MeasurementFrame(volume, frame);
  GlyphBuilder builder(properties, properties->GetGlyphSource(), frame);
  int dimensions[3];
  image->GetDimensions(dimensions);

  // The plane z = 0 of the view in voxel coordinates: a . ijk = d, with a
  // the plane's normal taken into voxel space.
  double normal[3] = { xyToRAS->GetElement(0, 2), xyToRAS->GetElement(1, 2), xyToRAS->GetElement(2, 2) };
  // The fourth column is where the view's point (0, 0, 0) lies in RAS, and so a point of the
  // plane.
  double origin[3] = { xyToRAS->GetElement(0, 3), xyToRAS->GetElement(1, 3), xyToRAS->GetElement(2, 3) };
  // Normalize returns the length before scaling, so 0 means the z column is null and gives no
  // direction.
  if (vtkMath::Normalize(normal) == 0.0)
  {
    // A view without depth: its plane is spanned by its x and y axes.
    const double x[3] = { xyToRAS->GetElement(0, 0), xyToRAS->GetElement(1, 0), xyToRAS->GetElement(2, 0) };
    const double y[3] = { xyToRAS->GetElement(0, 1), xyToRAS->GetElement(1, 1), xyToRAS->GetElement(2, 1) };
    vtkMath::Cross(x, y, normal);
    if (vtkMath::Normalize(normal) == 0.0)
    {
      // Parallel or null x and y axes span no plane. The result is an empty mesh rather than null,
      // owned by the caller like the one returned at the end.
      return vtkPolyData::New();
    }
  }
  double a[3];
  double d = 0.0;
  for (int c = 0; c < 3; ++c)
  {
    // The normal dotted with a column of the matrix: how far one voxel step along axis c moves
    // along the normal.
    a[c] = normal[0] * ijkToRas->GetElement(0, c) + normal[1] * ijkToRas->GetElement(1, c) +
           normal[2] * ijkToRas->GetElement(2, c);
  }
  for (int r = 0; r < 3; ++r)
  {
    // The offset of the plane from voxel (0, 0, 0), measured along the normal.
    d += normal[r] * (origin[r] - ijkToRas->GetElement(r, 3));
  }
  // The voxel axis most across the plane; glyphs step along the others.
  int across = 0;
  for (int c = 1; c < 3; ++c)
  {
    // The largest step gives the best conditioned divisor below. A tie keeps the lower axis.
    if (std::abs(a[c]) > std::abs(a[across]))
    {
      across = c;
    }
  }
  // The two remaining axes in cyclic order: across = 1 gives u = 2 and v = 0.
  const int u = (across + 1) % 3;
  const int v = (across + 2) % 3;
  const int spacing = std::max(1, properties->GetGlyphSpacing());
  for (int q = 0; q < dimensions[v]; q += spacing)
  {
    for (int p = 0; p < dimensions[u]; p += spacing)
    {
      double ijk[4] = { 0.0, 0.0, 0.0, 1.0 };
      ijk[u] = p;
      ijk[v] = q;
      // Solves the plane equation for the remaining index and takes the nearest voxel. With slices
      // 2 apart, the volume's origin at 0 and an axial plane at 25, a is (0, 0, 2) and d is 25, so
      // 12.5 rounds to slice 13.
      const double w = std::round((d - a[u] * p - a[v] * q) / a[across]);
      // The plane misses the volume at this grid position. Testing after rounding allows half a
      // voxel of margin: -0.4 becomes voxel 0 and is kept, -0.6 is dropped.
      if (w < 0 || w >= dimensions[across])
      {
        continue;
      }
      ijk[across] = w;
      double ras[4];
      // The glyph stands at the voxel's own centre, which may lie slightly off the plane because
      // of the rounding.
      ijkToRas->MultiplyPoint(ijk, ras);
      double xy[4];
      rasToXY->MultiplyPoint(ras, xy);
      // Judged by the centre alone: a glyph centred outside the view is left out even if its shape
      // would reach in. Centres exactly on the border are kept.
      if (xy[0] < 0.0 || xy[1] < 0.0 || xy[0] > width || xy[1] > height)
      {
        continue;
      }
      // The same i-fastest index as in the whole-volume loop; the indices are whole numbers held
      // as doubles, so the casts lose nothing.
      const vtkIdType id =
        static_cast<vtkIdType>(ijk[0]) +
        static_cast<vtkIdType>(dimensions[0]) *
          (static_cast<vtkIdType>(ijk[1]) + static_cast<vtkIdType>(dimensions[1]) * static_cast<vtkIdType>(ijk[2]));
      double t[9];
      tensors->GetTuple(id, t);
      builder.Add(t, ras);
    }
  }
  vtkSmartPointer<vtkPolyData> result = builder.Result();
  // Adds a reference for the caller, who must release it with Delete(); without it the mesh would
  // be destroyed when the smart pointer goes out of scope.
  result->Register(nullptr);
  return result;
}

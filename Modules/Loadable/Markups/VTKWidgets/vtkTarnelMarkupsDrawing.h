#ifndef vtkTarnelMarkupsDrawing_h
#define vtkTarnelMarkupsDrawing_h

// Drawing pieces shared by the markups widgets and their interaction
// handles: RGBA colour arrays, 2D and 3D pipelines of polydata with vertex
// colours (made by the widgets the first time they draw something with them),
// the glyph shapes every widget shares, polylines into polydata and picking
// distances. Used inside the widget library only.

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCellArray.h>
#include <vtkGlyph3D.h>
#include <vtkGlyphSource2D.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVector.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace vtkTarnelMarkupsDrawing
{
/// Picking distance of points and lines, in display pixels.
constexpr double PickTolerance = 8.0;

inline unsigned char toByte(double value)
{
  return static_cast<unsigned char>(std::max(0.0, std::min(255.0, std::round(value * 255.0))));
}

inline void insertColor(vtkUnsignedCharArray* colors, const double rgb[3], double opacity)
{
  const unsigned char c[4] = { toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(opacity) };
  colors->InsertNextTypedTuple(c);
}

inline vtkSmartPointer<vtkUnsignedCharArray> newColors()
{
  vtkSmartPointer<vtkUnsignedCharArray> colors = vtkSmartPointer<vtkUnsignedCharArray>::New();
  colors->SetNumberOfComponents(4);
  colors->SetName("Colors");
  return colors;
}

/// Squared distance from \a p to the segment a-b (2D).
inline double segmentDistance2(const vtkVector2d& p, const vtkVector2d& a, const vtkVector2d& b)
{
  const double dx = b[0] - a[0];
  const double dy = b[1] - a[1];
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0.0;
  t = std::max(0.0, std::min(1.0, t));
  const double x = a[0] + t * dx - p[0];
  const double y = a[1] + t * dy - p[1];
  return x * x + y * y;
}

/// The 2D glyph shape of vtkGlyphSource2D type \a shape, filled or not, at
/// unit size: one source of each shape serves every widget of every view.
inline vtkAlgorithmOutput* sharedGlyphShape2D(int shape, bool filled)
{
  static std::map<int, vtkSmartPointer<vtkGlyphSource2D>> sources;
  vtkSmartPointer<vtkGlyphSource2D>& source = sources[2 * shape + (filled ? 1 : 0)];
  if (!source)
  {
    source = vtkSmartPointer<vtkGlyphSource2D>::New();
    source->SetGlyphType(shape);
    source->SetFilled(filled);
  }
  return source->GetOutputPort();
}

/// A 2D glyph pipeline: points (viewport coordinates) with RGBA colours,
/// glyphed by one of the shared 2D glyph shapes, drawn by a 2D actor.
struct GlyphPipeline2D
{
  vtkNew<vtkPolyData> Input;
  vtkNew<vtkGlyph3D> Glypher;
  vtkNew<vtkPolyDataMapper2D> Mapper;
  vtkNew<vtkActor2D> Actor;
  int Shape = -1;
  bool Filled = false;
  GlyphPipeline2D(int shape, bool filled)
  {
    this->Glypher->SetInputData(this->Input);
    this->SetShape(shape, filled);
    this->Glypher->SetScaleModeToDataScalingOff();
    this->Glypher->SetColorModeToColorByScalar();
    this->Glypher->OrientOff();
    this->Mapper->SetInputConnection(this->Glypher->GetOutputPort());
    this->Mapper->SetColorModeToDirectScalars();
    this->Mapper->ScalarVisibilityOn();
    this->Actor->SetMapper(this->Mapper);
    this->Actor->PickableOff();
    this->Actor->VisibilityOff();
  }
  void SetShape(int shape, bool filled)
  {
    if (shape != this->Shape || filled != this->Filled)
    {
      this->Shape = shape;
      this->Filled = filled;
      this->Glypher->SetSourceConnection(sharedGlyphShape2D(shape, filled));
    }
  }
};

/// Lines or surfaces drawn with RGBA vertex colours: by a 2D actor
/// (viewport coordinates) or a 3D actor (world coordinates).
template <typename TMapper, typename TActor>
struct Pipeline
{
  vtkNew<TMapper> Mapper;
  vtkNew<TActor> Actor;
  explicit Pipeline(vtkPolyData* input)
  {
    this->Mapper->SetInputData(input);
    this->Mapper->SetColorModeToDirectScalars();
    this->Mapper->ScalarVisibilityOn();
    this->Actor->SetMapper(this->Mapper);
    this->Actor->PickableOff();
    this->Actor->VisibilityOff();
  }
};
using LinePipeline2D = Pipeline<vtkPolyDataMapper2D, vtkActor2D>;
using Pipeline3D = Pipeline<vtkPolyDataMapper, vtkActor>;

inline void appendPolyline(vtkPoints* points, vtkCellArray* lines, const std::vector<vtkVector3d>& vertices,
  bool closed)
{
  if (vertices.size() < 2)
  {
    return;
  }
  const vtkIdType first = points->GetNumberOfPoints();
  const vtkIdType count = static_cast<vtkIdType>(vertices.size());
  lines->InsertNextCell(count + (closed ? 1 : 0));
  for (vtkIdType i = 0; i < count; ++i)
  {
    points->InsertNextPoint(vertices[i].GetData());
    lines->InsertCellPoint(first + i);
  }
  if (closed)
  {
    lines->InsertCellPoint(first);
  }
}
} // namespace vtkTarnelMarkupsDrawing

#endif

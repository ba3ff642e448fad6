#include "vtkKSDLModelSliceDisplayableManager.h"

#include <vtkKSDLFolderDisplayNode.h>

#include <vtkKSDLColorNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCommand.h>
#include <vtkCutter.h>
#include <vtkFloatArray.h>
#include <vtkGeometryFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkSampleImplicitFunctionFilter.h>
#include <vtkScalarsToColors.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLModelSliceDisplayableManager);

namespace
{
/// What every model's cut in one view goes through in turn: the slice
/// plane, the mapping from RAS to display coordinates and the filters. One
/// set per view, not one per model: a vtkCutter alone costs over 20 kB, and
/// scenes hold thousands of models.
class vtkModelSliceCutTools : public vtkObject
{
public:
  static vtkModelSliceCutTools* New();
  vtkTypeMacro(vtkModelSliceCutTools, vtkObject);

  vtkNew<vtkPlane> Plane;
  vtkNew<vtkTransform> RASToDisplay;
  vtkNew<vtkMatrix4x4> RASToDisplayMatrix;
  vtkNew<vtkTransformFilter> ToWorld;
  vtkNew<vtkCutter> Cutter;
  /// The cutter's point merging, its grid sized for each mesh (see
  /// SizeMergingGrid).
  vtkNew<vtkMergePoints> Merging;
  vtkNew<vtkSampleImplicitFunctionFilter> Distance;
  vtkNew<vtkGeometryFilter> Surface;
  vtkNew<vtkTransformFilter> ToXY;
  /// The lookup table of every mapper not coloured by distance (which would
  /// otherwise each make a default one when drawn).
  vtkNew<vtkLookupTable> Lookup;
  /// Where one model's intersection is cut before it is copied into its record.
  vtkNew<vtkPolyData> Scratch;

protected:
  vtkModelSliceCutTools()
  {
    this->Cutter->SetCutFunction(this->Plane);
    this->Merging->AutomaticOff();
    this->Cutter->SetLocator(this->Merging);
    this->Distance->SetImplicitFunction(this->Plane);
    this->Distance->ComputeGradientsOff();
    this->ToXY->SetTransform(this->RASToDisplay);
  }
  ~vtkModelSliceCutTools() override = default;

public:
  /// Sizes the cutter's merging grid for a mesh of \a cells cells. The
  /// merging finds coincident points exactly whatever its grid; the grid only
  /// sets its speed. The default grid (50 x 50 x 50 buckets, made and
  /// walked at every cut) costs more than cutting a small model; a cut's
  /// points lie on a plane and number about cells^0.75 (the cutter's own
  /// estimate), so about three a bucket in the layer of buckets the plane
  /// crosses, never more than the default grid.
  void SizeMergingGrid(vtkIdType cells)
  {
    const double points = std::pow(static_cast<double>(std::max<vtkIdType>(cells, 1)), 0.75);
    const int divisions = std::max(2, std::min(50, static_cast<int>(std::ceil(std::sqrt(points / 3.0)))));
    this->Merging->SetDivisions(divisions, divisions, divisions);
  }

  /// One model's drawing in display coordinates into \a output: the mesh
  /// (moved to world when it has a transform) cut by the slice plane or, in
  /// the projection modes, its whole surface flattened onto the slice (the
  /// distance-encoded projection with the signed distance to the plane as
  /// scalars). Nothing of the mesh stays in the filters afterwards.
  void Run(vtkPointSet* mesh, vtkTransform* modelToWorld, int mode, vtkPolyData* output)
  {
    // The first filter after the model: the cutter, the distance sampler or
    // the surface extraction, fed with the mesh or its moved copy.
    vtkAlgorithm* first = this->Cutter;
    this->SizeMergingGrid(mesh->GetNumberOfCells());
    if (mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection)
    {
      first = this->Distance;
    }
    else if (mode == vtkKSDLModelDisplayNode::SliceDisplayProjection)
    {
      first = this->Surface;
    }
    if (modelToWorld)
    {
      this->ToWorld->SetTransform(modelToWorld);
      this->ToWorld->SetInputData(mesh);
      first->SetInputConnection(this->ToWorld->GetOutputPort());
    }
    else
    {
      first->SetInputDataObject(mesh);
    }
    if (first == this->Distance)
    {
      this->Surface->SetInputConnection(this->Distance->GetOutputPort());
    }
    this->ToXY->SetInputConnection(
      first == this->Cutter ? this->Cutter->GetOutputPort() : this->Surface->GetOutputPort());
    // The filters look the mesh's cells up one by one, which makes the mesh
    // build a table of its cells (8 bytes a cell, kept with the mesh: about
    // 4 MiB for 500 models of 1,000 triangles). A table the mesh did not
    // have before the cut is let go again: the mesh builds it anew whenever
    // it is asked for.
    vtkPolyData* const meshPolyData = vtkPolyData::SafeDownCast(mesh);
    const bool cellsBuiltBefore = meshPolyData && !meshPolyData->NeedToBuildCells();
    this->ToXY->Update();
    output->ShallowCopy(this->ToXY->GetOutput());
    if (meshPolyData && !cellsBuiltBefore)
    {
      meshPolyData->DeleteCells();
    }
    // Their outputs are emptied while the filters still have their inputs
    // (asking an unfed filter for its output is an error), then unfed.
    vtkAlgorithm* const filters[] = { this->ToWorld.GetPointer(), this->Cutter.GetPointer(),
      this->Distance.GetPointer(), this->Surface.GetPointer(), this->ToXY.GetPointer() };
    for (vtkAlgorithm* algorithm : filters)
    {
      if (algorithm->GetNumberOfInputConnections(0) > 0)
      {
        algorithm->GetOutputDataObject(0)->Initialize();
      }
    }
    for (vtkAlgorithm* algorithm : filters)
    {
      algorithm->RemoveAllInputs();
    }
    this->ToWorld->SetTransform(nullptr);
  }
};
vtkStandardNewMacro(vtkModelSliceCutTools);

/// A display node's projection (plain or distance-encoded) in one view,
/// run through the view's shared filters when its mapper asks for it and
/// the mesh, the transform, the mode or the slice changed since.
class vtkModelSliceCut : public vtkPolyDataAlgorithm
{
public:
  static vtkModelSliceCut* New();
  vtkTypeMacro(vtkModelSliceCut, vtkPolyDataAlgorithm);

  vtkSmartPointer<vtkModelSliceCutTools> Tools;
  vtkSmartPointer<vtkPointSet> Mesh;
  /// Null without a transform: the mesh is cut as it is, without a moved copy.
  vtkSmartPointer<vtkTransform> ModelToWorld;
  int Mode = vtkKSDLModelDisplayNode::SliceDisplayProjection;

  vtkMTimeType GetMTime() override
  {
    vtkMTimeType time = this->Superclass::GetMTime();
    if (this->Mesh)
    {
      time = std::max(time, this->Mesh->GetMTime());
    }
    if (this->ModelToWorld)
    {
      time = std::max(time, this->ModelToWorld->GetMTime());
    }
    if (this->Tools)
    {
      time = std::max(time, std::max(this->Tools->Plane->GetMTime(), this->Tools->RASToDisplay->GetMTime()));
    }
    return time;
  }

protected:
  vtkModelSliceCut() { this->SetNumberOfInputPorts(0); }
  ~vtkModelSliceCut() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* outputVector) override
  {
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (output && this->Mesh && this->Tools)
    {
      this->Tools->Run(this->Mesh, this->ModelToWorld, this->Mode, output);
    }
    return 1;
  }
};
vtkStandardNewMacro(vtkModelSliceCut);

/// The intersection lines of one line width in one view, put together from
/// the records of the display nodes drawn with it when its mapper asks for
/// them after a change (see vtkInternal::FillLines).
class vtkModelSliceLines : public vtkPolyDataAlgorithm
{
public:
  static vtkModelSliceLines* New();
  vtkTypeMacro(vtkModelSliceLines, vtkPolyDataAlgorithm);

  /// Set by the manager, cleared when it goes (the renderer may draw the
  /// actor after that).
  std::function<void(vtkPolyData*)> Fill;

protected:
  vtkModelSliceLines() { this->SetNumberOfInputPorts(0); }
  ~vtkModelSliceLines() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* outputVector) override
  {
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (output && this->Fill)
    {
      this->Fill(output);
    }
    return 1;
  }
};
vtkStandardNewMacro(vtkModelSliceLines);

bool SameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (a->GetElement(i, j) != b->GetElement(i, j))
      {
        return false;
      }
    }
  }
  return true;
}

bool IsIdentity(vtkMatrix4x4* m)
{
  vtkNew<vtkMatrix4x4> identity;
  return SameMatrix(m, identity);
}

unsigned char ToByte(double value)
{
  return static_cast<unsigned char>(std::lround(std::min(1.0, std::max(0.0, value)) * 255.0));
}
} // namespace

class vtkKSDLModelSliceDisplayableManager::vtkInternal
{
public:
  /// A projection's own drawing.
  struct Projection
  {
    vtkSmartPointer<vtkActor2D> Actor;
    vtkSmartPointer<vtkPolyDataMapper2D> Mapper;
    vtkSmartPointer<vtkModelSliceCut> Cut;
  };

  /// What one shown model display node is drawn from in this view. It
  /// lives as long as the display node is shown. An intersection the plane
  /// misses (the model's bounds all on one side) holds no lines; most models
  /// lie away from most slices.
  struct Display
  {
    std::string ModelID;
    /// Drawn in the order the display nodes were first shown.
    unsigned long Order = 0;
    vtkSmartPointer<vtkPointSet> Mesh;
    /// The mesh's modification time when last looked at.
    vtkMTimeType MeshTime = 0;
    /// Null without a transform: the mesh is cut as it is.
    vtkSmartPointer<vtkTransform> ModelToWorld;
    int Mode = vtkKSDLModelDisplayNode::SliceDisplayIntersection;
    unsigned char Color[4] = { 0, 0, 0, 0 };
    int LineWidth = 1;
    /// The line width whose lines hold this intersection, 0 when in none.
    int DrawnWidth = 0;
    /// Whether the lines below are to be cut again before they are drawn.
    bool Stale = true;
    /// The last cut, in display coordinates: x, y, z of each point, and
    /// the vertices, lines and polygons (each its number of points, then
    /// their indices).
    std::vector<float> Points;
    std::vector<std::int32_t> Cells[3];
    std::int32_t NumberOfCells[3] = { 0, 0, 0 };
    std::unique_ptr<Projection> Projected;
  };

  /// The intersections drawn with one line width.
  struct Lines
  {
    vtkSmartPointer<vtkModelSliceLines> Source;
    vtkSmartPointer<vtkPolyDataMapper2D> Mapper;
    vtkSmartPointer<vtkActor2D> Actor;
    /// By their order.
    std::map<unsigned long, Display*> Members;
  };

  ~vtkInternal()
  {
    for (auto& entry : this->LinesByWidth)
    {
      entry.second.Source->Fill = nullptr;
    }
  }

  /// Records by display node ID, and the display node IDs shown of each
  /// model (by model ID), so that one model is updated without the others.
  std::map<std::string, Display> Displays;
  std::map<std::string, std::set<std::string>> ModelDisplays;
  std::map<int, Lines> LinesByWidth;
  vtkNew<vtkModelSliceCutTools> Tools;
  unsigned long NextOrder = 0;
  /// The plane's modification time when the records were last placed, and
  /// the display mapping's when they were last cut.
  vtkMTimeType PlacedPlaneTime = 0;
  vtkMTimeType CutDisplayTime = 0;
  int CutsMade = 0;
  int LinesMade = 0;

  bool PlaneMisses(const Display& display);
  /// Puts the intersection in its line width's lines, or takes it out, as
  /// the slice plane cuts its model's bounds or misses them (intersections
  /// only: the projections draw every model).
  void Place(Display& display, vtkRenderer* renderer);
  void Join(Display& display, vtkRenderer* renderer);
  void Leave(Display& display, vtkRenderer* renderer);
  void SetProjected(Display& display, bool projected, vtkRenderer* renderer);
  /// Marks the intersection to be cut again before it is drawn.
  void Invalidate(Display& display);
  /// Puts the lines of its width together again before they are drawn.
  void Redraw(Display& display);
  void Cut(Display& display);
  void FillLines(int width, vtkPolyData* output);
};

//----------------------------------------------------------------------------
bool vtkKSDLModelSliceDisplayableManager::vtkInternal::PlaneMisses(const Display& display)
{
  if (!display.Mesh)
  {
    return true;
  }
  double bounds[6];
  display.Mesh->GetBounds(bounds);
  if (bounds[0] > bounds[1])
  {
    return true;
  }
  double origin[3];
  double normal[3];
  this->Tools->Plane->GetOrigin(origin);
  this->Tools->Plane->GetNormal(normal);
  int above = 0;
  int below = 0;
  for (int corner = 0; corner < 8; ++corner)
  {
    double point[3] = { bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)] };
    if (display.ModelToWorld)
    {
      display.ModelToWorld->TransformPoint(point, point);
    }
    const double distance =
      (point[0] - origin[0]) * normal[0] + (point[1] - origin[1]) * normal[1] + (point[2] - origin[2]) * normal[2];
    above += distance > 0.0 ? 1 : 0;
    below += distance < 0.0 ? 1 : 0;
  }
  return above == 8 || below == 8;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Place(Display& display, vtkRenderer* renderer)
{
  if (display.Projected || this->PlaneMisses(display))
  {
    this->Leave(display, renderer);
    // The last cut goes too; cut again when the plane comes back.
    display.Points = std::vector<float>();
    for (int kind = 0; kind < 3; ++kind)
    {
      display.Cells[kind] = std::vector<std::int32_t>();
      display.NumberOfCells[kind] = 0;
    }
    display.Stale = true;
    return;
  }
  if (display.DrawnWidth != display.LineWidth)
  {
    this->Leave(display, renderer);
    this->Join(display, renderer);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Join(Display& display, vtkRenderer* renderer)
{
  const int width = display.LineWidth;
  auto found = this->LinesByWidth.find(width);
  if (found == this->LinesByWidth.end())
  {
    Lines lines;
    lines.Source = vtkSmartPointer<vtkModelSliceLines>::New();
    lines.Source->Fill = [this, width](vtkPolyData* output) { this->FillLines(width, output); };
    // The colour and opacity of each model are its points' colours.
    lines.Mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    lines.Mapper->SetInputConnection(lines.Source->GetOutputPort());
    lines.Mapper->ScalarVisibilityOn();
    lines.Mapper->SetScalarModeToUsePointData();
    lines.Mapper->SetColorModeToDirectScalars();
    lines.Mapper->SetLookupTable(this->Tools->Lookup);
    lines.Actor = vtkSmartPointer<vtkActor2D>::New();
    lines.Actor->PickableOff();
    lines.Actor->SetMapper(lines.Mapper);
    lines.Actor->GetProperty()->SetLineWidth(static_cast<float>(width));
    if (renderer)
    {
      renderer->AddViewProp(lines.Actor);
    }
    found = this->LinesByWidth.emplace(width, lines).first;
  }
  found->second.Members[display.Order] = &display;
  found->second.Source->Modified();
  display.DrawnWidth = width;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Leave(Display& display, vtkRenderer* renderer)
{
  auto found = this->LinesByWidth.find(display.DrawnWidth);
  display.DrawnWidth = 0;
  if (found == this->LinesByWidth.end())
  {
    return;
  }
  found->second.Members.erase(display.Order);
  if (!found->second.Members.empty())
  {
    found->second.Source->Modified();
    return;
  }
  // The last intersection of that width gone: so are its lines.
  found->second.Source->Fill = nullptr;
  if (renderer)
  {
    renderer->RemoveViewProp(found->second.Actor);
  }
  this->LinesByWidth.erase(found);
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Invalidate(Display& display)
{
  display.Stale = true;
  this->Redraw(display);
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Redraw(Display& display)
{
  auto found = this->LinesByWidth.find(display.DrawnWidth);
  if (found != this->LinesByWidth.end())
  {
    found->second.Source->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::SetProjected(Display& display, bool projected,
  vtkRenderer* renderer)
{
  if (!projected)
  {
    if (display.Projected)
    {
      if (renderer)
      {
        renderer->RemoveViewProp(display.Projected->Actor);
      }
      display.Projected.reset();
    }
    return;
  }
  if (!display.Projected)
  {
    this->Leave(display, renderer);
    display.Projected = std::make_unique<Projection>();
    Projection& projection = *display.Projected;
    projection.Cut = vtkSmartPointer<vtkModelSliceCut>::New();
    projection.Cut->Tools = this->Tools;
    projection.Mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
    projection.Mapper->SetInputConnection(projection.Cut->GetOutputPort());
    projection.Mapper->ScalarVisibilityOff();
    projection.Mapper->SetLookupTable(this->Tools->Lookup);
    projection.Actor = vtkSmartPointer<vtkActor2D>::New();
    projection.Actor->PickableOff();
    projection.Actor->SetMapper(projection.Mapper);
    if (renderer)
    {
      renderer->AddViewProp(projection.Actor);
    }
  }
  vtkModelSliceCut* cut = display.Projected->Cut;
  if (cut->Mesh != display.Mesh || cut->Mode != display.Mode)
  {
    cut->Mesh = display.Mesh;
    cut->Mode = display.Mode;
    cut->Modified();
  }
  if (cut->ModelToWorld != display.ModelToWorld)
  {
    cut->ModelToWorld = display.ModelToWorld;
    cut->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::Cut(Display& display)
{
  display.Stale = false;
  ++this->CutsMade;
  vtkPolyData* cut = this->Tools->Scratch;
  this->Tools->Run(display.Mesh, display.ModelToWorld, vtkKSDLModelDisplayNode::SliceDisplayIntersection, cut);
  const vtkIdType points = cut->GetNumberOfPoints();
  display.Points.resize(static_cast<size_t>(3 * points));
  for (vtkIdType i = 0; i < points; ++i)
  {
    double point[3];
    cut->GetPoint(i, point);
    for (int c = 0; c < 3; ++c)
    {
      display.Points[static_cast<size_t>(3 * i + c)] = static_cast<float>(point[c]);
    }
  }
  display.Points.shrink_to_fit();
  // A cut holds vertices (of a mesh's lines), lines (of its surfaces) and
  // polygons (of its volume cells), no strips.
  vtkCellArray* const kinds[3] = { cut->GetVerts(), cut->GetLines(), cut->GetPolys() };
  for (int kind = 0; kind < 3; ++kind)
  {
    std::vector<std::int32_t>& cells = display.Cells[kind];
    cells.clear();
    display.NumberOfCells[kind] = 0;
    if (!kinds[kind] || kinds[kind]->GetNumberOfCells() == 0)
    {
      cells.shrink_to_fit();
      continue;
    }
    cells.reserve(static_cast<size_t>(kinds[kind]->GetNumberOfCells() + kinds[kind]->GetNumberOfConnectivityIds()));
    vtkSmartPointer<vtkCellArrayIterator> it = vtk::TakeSmartPointer(kinds[kind]->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell())
    {
      vtkIdType size = 0;
      const vtkIdType* ids = nullptr;
      it->GetCurrentCell(size, ids);
      cells.push_back(static_cast<std::int32_t>(size));
      for (vtkIdType i = 0; i < size; ++i)
      {
        cells.push_back(static_cast<std::int32_t>(ids[i]));
      }
    }
    display.NumberOfCells[kind] = static_cast<std::int32_t>(kinds[kind]->GetNumberOfCells());
    cells.shrink_to_fit();
  }
  cut->Initialize();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::vtkInternal::FillLines(int width, vtkPolyData* output)
{
  auto found = this->LinesByWidth.find(width);
  if (found == this->LinesByWidth.end())
  {
    return;
  }
  ++this->LinesMade;
  // Only the intersections changed since are cut again; then all of this
  // width are put together, in the order they were first shown.
  vtkIdType points = 0;
  vtkIdType cells[3] = { 0, 0, 0 };
  vtkIdType ids[3] = { 0, 0, 0 };
  for (auto& member : found->second.Members)
  {
    Display& display = *member.second;
    if (display.Stale)
    {
      this->Cut(display);
    }
    points += static_cast<vtkIdType>(display.Points.size() / 3);
    for (int kind = 0; kind < 3; ++kind)
    {
      cells[kind] += display.NumberOfCells[kind];
      ids[kind] += static_cast<vtkIdType>(display.Cells[kind].size()) - display.NumberOfCells[kind];
    }
  }
  vtkNew<vtkFloatArray> coordinates;
  coordinates->SetNumberOfComponents(3);
  coordinates->SetNumberOfTuples(points);
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetName("Colors");
  colors->SetNumberOfComponents(4);
  colors->SetNumberOfTuples(points);
  vtkNew<vtkIdTypeArray> offsets[3];
  vtkNew<vtkIdTypeArray> connectivity[3];
  vtkIdType* offset[3];
  vtkIdType* connected[3];
  for (int kind = 0; kind < 3; ++kind)
  {
    offsets[kind]->SetNumberOfValues(cells[kind] + 1);
    connectivity[kind]->SetNumberOfValues(ids[kind]);
    offset[kind] = offsets[kind]->GetPointer(0);
    connected[kind] = connectivity[kind]->GetPointer(0);
    *offset[kind]++ = 0;
  }
  float* coordinate = coordinates->GetPointer(0);
  unsigned char* color = colors->GetPointer(0);
  vtkIdType base = 0;
  vtkIdType done[3] = { 0, 0, 0 };
  for (auto& member : found->second.Members)
  {
    const Display& display = *member.second;
    const vtkIdType count = static_cast<vtkIdType>(display.Points.size() / 3);
    std::copy(display.Points.begin(), display.Points.end(), coordinate);
    coordinate += display.Points.size();
    for (vtkIdType i = 0; i < count; ++i)
    {
      std::copy(display.Color, display.Color + 4, color);
      color += 4;
    }
    for (int kind = 0; kind < 3; ++kind)
    {
      const std::vector<std::int32_t>& legacy = display.Cells[kind];
      for (size_t at = 0; at < legacy.size();)
      {
        const vtkIdType size = legacy[at++];
        for (vtkIdType i = 0; i < size; ++i)
        {
          *connected[kind]++ = base + legacy[at++];
        }
        done[kind] += size;
        *offset[kind]++ = done[kind];
      }
    }
    base += count;
  }
  vtkNew<vtkPoints> outputPoints;
  outputPoints->SetData(coordinates);
  output->Initialize();
  output->SetPoints(outputPoints);
  vtkNew<vtkCellArray> verts;
  vtkNew<vtkCellArray> lines;
  vtkNew<vtkCellArray> polys;
  vtkCellArray* const arrays[3] = { verts, lines, polys };
  for (int kind = 0; kind < 3; ++kind)
  {
    arrays[kind]->SetData(offsets[kind], connectivity[kind]);
  }
  output->SetVerts(verts);
  output->SetLines(lines);
  output->SetPolys(polys);
  output->GetPointData()->SetScalars(colors);
}

//----------------------------------------------------------------------------
vtkKSDLModelSliceDisplayableManager::vtkKSDLModelSliceDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLModelSliceDisplayableManager::~vtkKSDLModelSliceDisplayableManager()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLModelSliceDisplayableManager::GetActorByDisplayNodeID(const char* displayNodeID) const
{
  auto it = this->Internal->Displays.find(displayNodeID ? displayNodeID : "");
  if (it == this->Internal->Displays.end())
  {
    return nullptr;
  }
  if (it->second.Projected)
  {
    return it->second.Projected->Actor;
  }
  auto lines = this->Internal->LinesByWidth.find(it->second.DrawnWidth);
  return lines == this->Internal->LinesByWidth.end() ? nullptr : lines->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLModelSliceDisplayableManager::GetNumberOfDisplayNodes() const
{
  return static_cast<int>(this->Internal->Displays.size());
}

//----------------------------------------------------------------------------
int vtkKSDLModelSliceDisplayableManager::GetNumberOfActors() const
{
  int actors = static_cast<int>(this->Internal->LinesByWidth.size());
  for (const auto& entry : this->Internal->Displays)
  {
    actors += entry.second.Projected ? 1 : 0;
  }
  return actors;
}

//----------------------------------------------------------------------------
int vtkKSDLModelSliceDisplayableManager::GetNumberOfCutsMade() const
{
  return this->Internal->CutsMade;
}

//----------------------------------------------------------------------------
int vtkKSDLModelSliceDisplayableManager::GetNumberOfLinesMade() const
{
  return this->Internal->LinesMade;
}

//----------------------------------------------------------------------------
bool vtkKSDLModelSliceDisplayableManager::GetIntersection(const char* displayNodeID, vtkPolyData* lines) const
{
  auto it = this->Internal->Displays.find(displayNodeID ? displayNodeID : "");
  if (!lines || it == this->Internal->Displays.end() || it->second.DrawnWidth == 0)
  {
    return false;
  }
  const vtkInternal::Display& display = it->second;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  const vtkIdType count = static_cast<vtkIdType>(display.Points.size() / 3);
  points->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i)
  {
    points->SetPoint(i, display.Points[static_cast<size_t>(3 * i)], display.Points[static_cast<size_t>(3 * i + 1)],
      display.Points[static_cast<size_t>(3 * i + 2)]);
  }
  lines->Initialize();
  lines->SetPoints(points);
  for (int kind = 0; kind < 3; ++kind)
  {
    vtkNew<vtkCellArray> cells;
    const std::vector<std::int32_t>& legacy = display.Cells[kind];
    for (size_t at = 0; at < legacy.size();)
    {
      const vtkIdType size = legacy[at++];
      cells->InsertNextCell(static_cast<int>(size));
      for (vtkIdType i = 0; i < size; ++i)
      {
        cells->InsertCellPoint(legacy[at++]);
      }
    }
    if (kind == 0)
    {
      lines->SetVerts(cells);
    }
    else if (kind == 1)
    {
      lines->SetLines(cells);
    }
    else
    {
      lines->SetPolys(cells);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  auto* model = vtkKSDLModelNode::SafeDownCast(node);
  const bool batch = this->GetKSDLScene() && this->GetKSDLScene()->IsBatchProcessing();
  if (batch && (model || vtkKSDLModelDisplayNode::SafeDownCast(node)))
  {
    this->SetUpdateFromKSDLRequested(true);
  }
  else if (model)
  {
    // Only the model added is looked at: rebuilding every model's records
    // for each node added makes creating many models take quadratic time. A
    // display node added is drawn when its model refers to it (the model
    // then tells of its changed display).
    this->UpdateModel(model);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (auto* model = vtkKSDLModelNode::SafeDownCast(node))
  {
    this->RemoveModel(model->GetID());
    this->RequestRender();
  }
  else if (auto* display = vtkKSDLModelDisplayNode::SafeDownCast(node))
  {
    if (this->RemoveDisplay(display->GetID()))
    {
      this->RequestRender();
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  // Slice moved: a new plane and XY mapping; the intersections re-cut when drawn.
  this->UpdateSliceGeometry();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (auto* model = vtkKSDLModelNode::SafeDownCast(caller))
  {
    // Only the records of the model that changed.
    if (this->GetKSDLScene() && this->GetKSDLScene()->IsBatchProcessing())
    {
      this->SetUpdateFromKSDLRequested(true);
      return;
    }
    this->UpdateModel(model);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLModelSliceDisplayableManager::RemoveDisplay(const char* displayNodeID)
{
  auto it = this->Internal->Displays.find(displayNodeID ? displayNodeID : "");
  if (it == this->Internal->Displays.end())
  {
    return false;
  }
  vtkRenderer* renderer = this->GetRenderer();
  this->Internal->Leave(it->second, renderer);
  this->Internal->SetProjected(it->second, false, renderer);
  auto shown = this->Internal->ModelDisplays.find(it->second.ModelID);
  if (shown != this->Internal->ModelDisplays.end())
  {
    shown->second.erase(it->first);
    if (shown->second.empty())
    {
      this->Internal->ModelDisplays.erase(shown);
    }
  }
  this->Internal->Displays.erase(it);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::RemoveModel(const char* modelID)
{
  auto shown = this->Internal->ModelDisplays.find(modelID ? modelID : "");
  if (shown == this->Internal->ModelDisplays.end())
  {
    return;
  }
  const std::set<std::string> displayIDs = shown->second;
  for (const std::string& displayID : displayIDs)
  {
    this->RemoveDisplay(displayID.c_str());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateSliceGeometry()
{
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  if (!sliceNode)
  {
    return;
  }
  // Slice plane in RAS, and RAS to display coordinates (XY plus half a pixel).
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  vtkModelSliceCutTools* tools = this->Internal->Tools;
  tools->Plane->SetOrigin(sliceToRAS->GetElement(0, 3), sliceToRAS->GetElement(1, 3), sliceToRAS->GetElement(2, 3));
  tools->Plane->SetNormal(sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2));
  vtkNew<vtkMatrix4x4> rasToDisplay;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToDisplay);
  for (int i = 0; i < 2; ++i)
  {
    rasToDisplay->SetElement(i, 3, rasToDisplay->GetElement(i, 3) + 0.5);
  }
  if (!SameMatrix(rasToDisplay, tools->RASToDisplayMatrix))
  {
    tools->RASToDisplayMatrix->DeepCopy(rasToDisplay);
    tools->RASToDisplay->SetMatrix(rasToDisplay);
  }
  const bool planeMoved = tools->Plane->GetMTime() != this->Internal->PlacedPlaneTime;
  const bool mappingChanged = tools->RASToDisplay->GetMTime() != this->Internal->CutDisplayTime;
  if (!planeMoved && !mappingChanged)
  {
    return;
  }
  this->Internal->PlacedPlaneTime = tools->Plane->GetMTime();
  this->Internal->CutDisplayTime = tools->RASToDisplay->GetMTime();
  vtkRenderer* renderer = this->GetRenderer();
  for (auto& entry : this->Internal->Displays)
  {
    if (planeMoved)
    {
      this->Internal->Place(entry.second, renderer);
    }
    this->Internal->Invalidate(entry.second);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::set<std::string> models;
  if (this->GetRenderer() && this->GetKSDLSliceNode() && scene)
  {
    this->UpdateSliceGeometry();
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLModelNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      auto* model = vtkKSDLModelNode::SafeDownCast(node);
      if (model && model->GetID())
      {
        this->UpdateModel(model);
        models.insert(model->GetID());
      }
    }
  }
  // What is left was shown and its model is gone: its actors leave the
  // renderer together (one at a time, each removal would search the
  // renderer's list of props).
  std::set<vtkProp*> actors;
  for (auto it = this->Internal->ModelDisplays.begin(); it != this->Internal->ModelDisplays.end();)
  {
    if (models.count(it->first))
    {
      ++it;
      continue;
    }
    for (const std::string& displayID : it->second)
    {
      auto display = this->Internal->Displays.find(displayID);
      if (display != this->Internal->Displays.end())
      {
        auto lines = this->Internal->LinesByWidth.find(display->second.DrawnWidth);
        if (lines != this->Internal->LinesByWidth.end() && lines->second.Members.size() == 1)
        {
          actors.insert(lines->second.Actor);
        }
        this->Internal->Leave(display->second, nullptr);
        if (display->second.Projected)
        {
          actors.insert(display->second.Projected->Actor);
        }
        this->Internal->Displays.erase(display);
      }
    }
    it = this->Internal->ModelDisplays.erase(it);
  }
  if (vtkRenderer* renderer = this->GetRenderer())
  {
    if (!actors.empty())
    {
      std::vector<vtkSmartPointer<vtkProp>> kept;
      vtkPropCollection* props = renderer->GetViewProps();
      vtkCollectionSimpleIterator it;
      props->InitTraversal(it);
      while (vtkProp* prop = props->GetNextProp(it))
      {
        if (!actors.count(prop))
        {
          kept.emplace_back(prop);
        }
      }
      renderer->RemoveAllViewProps();
      for (vtkProp* prop : kept)
      {
        renderer->AddViewProp(prop);
      }
    }
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLModelSliceDisplayableManager::UpdateModel(vtkKSDLModelNode* model)
{
  vtkRenderer* renderer = this->GetRenderer();
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  if (!model || !model->GetID() || !renderer || !sliceNode)
  {
    return;
  }
  const std::string modelID = model->GetID();
  // The display nodes of this model shown before; those not shown again
  // lose their records at the end.
  std::set<std::string> before;
  auto previous = this->Internal->ModelDisplays.find(modelID);
  if (previous != this->Internal->ModelDisplays.end())
  {
    before = previous->second;
  }
  std::set<std::string> shown;
  vtkPointSet* mesh = nullptr;
  if (!model->GetHideFromEditors())
  {
    // Hidden helper models (such as slice planes) have no intersections.
    this->ObserveNode(model,
      { vtkCommand::ModifiedEvent, vtkKSDLModelNode::MeshModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent,
        vtkKSDLTransformableNode::TransformModifiedEvent });
    mesh = model->GetMesh();
  }
  if (mesh && mesh->GetNumberOfPoints() > 0)
  {
    vtkNew<vtkMatrix4x4> modelToWorld;
    if (vtkKSDLTransformNode* transform = model->GetParentTransformNode())
    {
      if (transform->IsTransformToWorldLinear())
      {
        transform->GetMatrixTransformToWorld(modelToWorld);
      }
    }
    for (int i = 0; i < model->GetNumberOfDisplayNodes(); ++i)
    {
      auto* displayNode = vtkKSDLModelDisplayNode::SafeDownCast(model->GetNthDisplayNode(i));
      if (!displayNode || !displayNode->GetID() || shown.count(displayNode->GetID()))
      {
        continue;
      }
      if (!displayNode->GetVisibility() || !displayNode->GetVisibility2D() ||
          !displayNode->IsDisplayableInView(sliceNode->GetID()) ||
          !vtkKSDLFolderDisplayNode::GetHierarchyVisibility(model))
      {
        continue;
      }
      const std::string displayID = displayNode->GetID();
      auto existing = this->Internal->Displays.find(displayID);
      if (existing != this->Internal->Displays.end() && existing->second.ModelID != modelID)
      {
        // The display node moved over from another model.
        this->RemoveDisplay(displayID.c_str());
        existing = this->Internal->Displays.end();
      }
      if (existing == this->Internal->Displays.end())
      {
        existing = this->Internal->Displays.emplace(displayID, vtkInternal::Display()).first;
        existing->second.ModelID = modelID;
        existing->second.Order = this->Internal->NextOrder++;
      }
      vtkInternal::Display& display = existing->second;
      // The distance-encoded projection needs a colour table; without one
      // it is drawn as the plain projection.
      int mode = displayNode->GetSliceDisplayMode();
      auto* distanceColors = vtkKSDLColorNode::SafeDownCast(displayNode->GetDistanceEncodedProjectionColorNode());
      vtkScalarsToColors* distanceTable = distanceColors ? distanceColors->GetScalarsToColors() : nullptr;
      if (mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection && !distanceTable)
      {
        mode = vtkKSDLModelDisplayNode::SliceDisplayProjection;
      }
      // What is cut: a new mesh, mode or transform, or a changed mesh, cuts again.
      bool geometryChanged = display.Mesh != mesh || display.Mode != mode || display.MeshTime != mesh->GetMTime();
      display.Mesh = mesh;
      display.Mode = mode;
      display.MeshTime = mesh->GetMTime();
      if (IsIdentity(modelToWorld))
      {
        geometryChanged = geometryChanged || display.ModelToWorld != nullptr;
        display.ModelToWorld = nullptr;
      }
      else if (!display.ModelToWorld)
      {
        display.ModelToWorld = vtkSmartPointer<vtkTransform>::New();
        display.ModelToWorld->SetMatrix(modelToWorld);
        geometryChanged = true;
      }
      else if (!SameMatrix(display.ModelToWorld->GetMatrix(), modelToWorld))
      {
        display.ModelToWorld->SetMatrix(modelToWorld);
        geometryChanged = true;
      }
      // How it is drawn.
      vtkKSDLFolderDisplayNode* folder = vtkKSDLFolderDisplayNode::GetOverridingHierarchyDisplayNode(model);
      const double* color = folder ? folder->GetColor() : displayNode->GetColor();
      const double opacity =
        displayNode->GetSliceIntersectionOpacity() * vtkKSDLFolderDisplayNode::GetHierarchyOpacity(model);
      const int lineWidth = std::max(1, displayNode->GetSliceIntersectionThickness());
      const unsigned char rgba[4] = { ToByte(color[0]), ToByte(color[1]), ToByte(color[2]), ToByte(opacity) };
      const bool colorChanged = !std::equal(rgba, rgba + 4, display.Color);
      std::copy(rgba, rgba + 4, display.Color);
      display.LineWidth = lineWidth;

      const bool projected = mode != vtkKSDLModelDisplayNode::SliceDisplayIntersection;
      this->Internal->SetProjected(display, projected, renderer);
      if (projected)
      {
        vtkInternal::Projection& projection = *display.Projected;
        const bool byDistance = mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection;
        projection.Mapper->SetScalarVisibility(byDistance ? 1 : 0);
        if (byDistance)
        {
          projection.Mapper->SetLookupTable(distanceTable);
          projection.Mapper->UseLookupTableScalarRangeOn();
          projection.Mapper->SetScalarModeToUsePointData();
        }
        else
        {
          projection.Mapper->SetLookupTable(this->Internal->Tools->Lookup);
        }
        vtkProperty2D* property = projection.Actor->GetProperty();
        property->SetColor(color[0], color[1], color[2]);
        property->SetOpacity(opacity);
        property->SetLineWidth(static_cast<float>(lineWidth));
      }
      if (geometryChanged)
      {
        this->Internal->Invalidate(display);
      }
      else if (colorChanged)
      {
        // Its lines are put together again, nothing is cut.
        this->Internal->Redraw(display);
      }
      // In, out of or over to the lines of its width, as the plane cuts it.
      this->Internal->Place(display, renderer);
      shown.insert(displayID);
      this->Internal->ModelDisplays[modelID].insert(displayID);
    }
  }
  for (const std::string& displayID : before)
  {
    if (!shown.count(displayID))
    {
      this->RemoveDisplay(displayID.c_str());
    }
  }
}

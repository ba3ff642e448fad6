/*
 * Fills a render window with a grid of renderers, each showing one z slice of the same image
 * input. The internal object keeps the grid settings and a list of items, one per cell in
 * row-major order, and the public setters store a value and then pass it to the existing items.
 * Initialize binds the window and creates the items; before that, settings are only stored and are
 * picked up when items are made. Layout changes add or remove items at the end of the list, then
 * recompute viewports and slices. All renderers share one camera, so they move together.
 */
#include "vtkLightBoxRendererManager.h"
#include "vtkQuickFitCornerAnnotation.h"

#include <vtkActor2D.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkCornerAnnotation.h>
#include <vtkImageData.h>
#include <vtkImageMapper.h>
#include <vtkInformation.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <vector>

// Supplies New(), through which VTK objects are created and reference counted.
vtkStandardNewMacro(vtkLightBoxRendererManager);

namespace
{
// What one grid cell owns: its renderer and the props in it. The annotation stays null until it is
// first needed.
struct RenderWindowItem
{
  vtkSmartPointer<vtkRenderer> Renderer;
  vtkSmartPointer<vtkImageMapper> ImageMapper;
  vtkSmartPointer<vtkActor2D> ImageActor;
  vtkSmartPointer<vtkActor2D> HighlightedBoxActor;
  vtkSmartPointer<vtkCornerAnnotation> CornerAnnotation;
  // Mirrors the visibility of HighlightedBoxActor; both are changed together in
  // SetHighlightedById.
  bool Highlighted = false;
};
} // namespace

// Keeps the settings and the items. updateItems gives Items RowCount * ColumnCount entries, where
// an index is row * ColumnCount + column; the list is empty until a window is bound.
class vtkLightBoxRendererManager::vtkInternal
{
public:
  RenderWindowItem* createItem();
  /// The item's corner annotation, made and added to its renderer on first use.
  vtkCornerAnnotation* annotation(RenderWindowItem* item);
  void updateItems();
  void updateViewports();
  void updateImageSlices();

  // Weak, so the manager does not keep the window alive and can tell when it is gone.
  vtkWeakPointer<vtkRenderWindow> RenderWindow;
  // Held by pointer, so an item's address stays the same when the vector grows.
  std::vector<std::unique_ptr<RenderWindowItem>> Items;
  vtkSmartPointer<vtkAlgorithmOutput> ImageDataConnection;
  // One camera for all renderers, including those created later.
  vtkSmartPointer<vtkCamera> ActiveCamera;
  int RowCount = 1;
  int ColumnCount = 1;
  int LayoutType = vtkLightBoxRendererManager::LeftRightTopBottom;
  double HighlightedBoxColor[3] = { 1., 1., 0. };
  double BackgroundColor[3] = { 0., 0., 0. };
  // The default window and level span 127.5 - 255 / 2 = 0 to 127.5 + 255 / 2 = 255, the full range
  // of unsigned char data.
  double ColorWindow = 255.;
  double ColorLevel = 127.5;
  // Kept here so that items created later get the same text.
  std::string CornerAnnotationText;
};

//----------------------------------------------------------------------------
RenderWindowItem* vtkLightBoxRendererManager::vtkInternal::createItem()
{
  // Builds an item from the stored settings, so a cell added later looks like the others. It does
  // not add the renderer to the window or choose a viewport or slice; updateItems does that.
  std::unique_ptr<RenderWindowItem> item(new RenderWindowItem);
  item->Renderer = vtkSmartPointer<vtkRenderer>::New();
  item->Renderer->SetLayer(0);
  item->Renderer->SetBackground(this->BackgroundColor);
  item->Renderer->SetActiveCamera(this->ActiveCamera);

  item->ImageMapper = vtkSmartPointer<vtkImageMapper>::New();
  item->ImageMapper->SetColorWindow(this->ColorWindow);
  item->ImageMapper->SetColorLevel(this->ColorLevel);
  item->ImageActor = vtkSmartPointer<vtkActor2D>::New();
  item->ImageActor->SetMapper(item->ImageMapper);
  // Hidden until updateImageSlices finds a slice for this cell.
  item->ImageActor->SetVisibility(0);
  // Draws the image behind the renderer's other props, so that it does not cover them.
  item->ImageActor->GetProperty()->SetDisplayLocationToBackground();
  item->Renderer->AddActor2D(item->ImageActor);

  // Highlight box: a closed outline one pixel inside the renderer's border.
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0.001, 0.001, 0.);
  points->InsertNextPoint(0.999, 0.001, 0.);
  points->InsertNextPoint(0.999, 0.999, 0.);
  points->InsertNextPoint(0.001, 0.999, 0.);
  vtkNew<vtkCellArray> lines;
  // Point 0 is repeated as the fifth id to close the outline.
  const vtkIdType ids[5] = { 0, 1, 2, 3, 0 };
  lines->InsertNextCell(5, ids);
  vtkNew<vtkPolyData> box;
  box->SetPoints(points);
  box->SetLines(lines);
  vtkNew<vtkCoordinate> coordinate;
  // The points are fractions of the viewport, so the box follows the cell's size without being
  // rebuilt.
  coordinate->SetCoordinateSystemToNormalizedViewport();
  vtkNew<vtkPolyDataMapper2D> boxMapper;
  boxMapper->SetInputData(box);
  boxMapper->SetTransformCoordinate(coordinate);
  item->HighlightedBoxActor = vtkSmartPointer<vtkActor2D>::New();
  item->HighlightedBoxActor->SetMapper(boxMapper);
  item->HighlightedBoxActor->GetProperty()->SetColor(this->HighlightedBoxColor);
  item->HighlightedBoxActor->GetProperty()->SetLineWidth(3.);
  // Matches the initial Highlighted value of false.
  item->HighlightedBoxActor->SetVisibility(0);
  item->Renderer->AddActor2D(item->HighlightedBoxActor);

  // Without text no annotation is made, which spares empty props in the cells.
  if (!this->CornerAnnotationText.empty())
  {
    this->annotation(item.get())->SetText(vtkCornerAnnotation::UpperLeft, this->CornerAnnotationText.c_str());
  }

  // Ownership moves to the list, so the address is read back from there; item is empty after this
  // line.
  this->Items.push_back(std::move(item));
  return this->Items.back().get();
}

//----------------------------------------------------------------------------
vtkCornerAnnotation* vtkLightBoxRendererManager::vtkInternal::annotation(RenderWindowItem* item)
{
  // The one place where annotations are made, shared by item creation, the text setter and the
  // public getter, so a cell has at most one.
  if (!item->CornerAnnotation)
  {
    item->CornerAnnotation = vtkSmartPointer<vtkQuickFitCornerAnnotation>::New();
    item->CornerAnnotation->SetMaximumLineHeight(0.07);
    item->Renderer->AddViewProp(item->CornerAnnotation);
  }
  return item->CornerAnnotation;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::vtkInternal::updateItems()
{
  // Before Initialize the new row and column counts are just stored; Initialize calls this again
  // with the window set.
  if (!this->RenderWindow)
  {
    return;
  }
  const size_t wanted = static_cast<size_t>(this->RowCount * this->ColumnCount);
  // Cells are dropped from the end, so low ids keep their renderer and highlight. When the column
  // count changes, a kept id can move to another cell: going from 2x3 to 2x2, id 3 moves from row
  // 1, column 0 to row 1, column 1.
  while (this->Items.size() > wanted)
  {
    // The window holds its own reference to the renderer, so dropping the item alone would leave
    // the cell on screen.
    this->RenderWindow->RemoveRenderer(this->Items.back()->Renderer);
    this->Items.pop_back();
  }
  while (this->Items.size() < wanted)
  {
    RenderWindowItem* item = this->createItem();
    this->RenderWindow->AddRenderer(item->Renderer);
  }
  // Runs after the list has its final size, because it indexes every cell. All viewports change
  // with the layout, not just those of new cells.
  this->updateViewports();
  this->updateImageSlices();
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::vtkInternal::updateViewports()
{
  // Viewports are fractions of the window, and the divisions rely on counts of at least 1, which
  // SetRenderWindowLayout enforces. Items must already hold an entry for every cell.
  const double width = 1. / this->ColumnCount;
  const double height = 1. / this->RowCount;
  for (int row = 0; row < this->RowCount; ++row)
  {
    for (int column = 0; column < this->ColumnCount; ++column)
    {
      const int id = row * this->ColumnCount + column;
      // Row 0 is the top row in LeftRightTopBottom, the bottom row otherwise.
      const int screenRow =
        this->LayoutType == vtkLightBoxRendererManager::LeftRightTopBottom ? this->RowCount - 1 - row : row;
      // VTK viewports start at the bottom left, hence the flipped row. In a 2x3 top-to-bottom
      // grid, id 0 gets x 0..1/3 and y 0.5..1, while id 4 (row 1, column 1) gets x 1/3..2/3 and y
      // 0..0.5.
      this->Items[id]->Renderer->SetViewport(column * width, screenRow * height, (column + 1) * width,
        (screenRow + 1) * height);
    }
  }
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::vtkInternal::updateImageSlices()
{
  // An empty range: unless a usable extent is found below, no slice passes the test and all images
  // are hidden.
  int zMin = 0, zMax = -1;
  if (this->ImageDataConnection && this->ImageDataConnection->GetProducer())
  {
    vtkAlgorithm* producer = this->ImageDataConnection->GetProducer();
    // Brings the extent up to date without computing the image itself.
    producer->UpdateInformation();
    vtkInformation* info = producer->GetOutputInformation(this->ImageDataConnection->GetIndex());
    if (info && info->Has(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()))
    {
      int extent[6];
      info->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent);
      // An extent that is empty in x or y counts as no slices at all.
      if (extent[0] <= extent[1] && extent[2] <= extent[3])
      {
        zMin = extent[4];
        zMax = extent[5];
      }
    }
  }
  for (size_t id = 0; id < this->Items.size(); ++id)
  {
    RenderWindowItem* item = this->Items[id].get();
    // Slices start at the extent's first z, which need not be 0. With z 5..7 and four cells, ids 0
    // to 2 show 5, 6 and 7, and id 3 would need 8 and is hidden.
    const int slice = zMin + static_cast<int>(id);
    const bool shown = this->ImageDataConnection && slice <= zMax;
    if (shown)
    {
      item->ImageMapper->SetInputConnection(this->ImageDataConnection);
      item->ImageMapper->SetZSlice(slice);
    }
    else
    {
      // Disconnects the cell from its former input instead of only hiding it.
      item->ImageMapper->RemoveAllInputConnections(0);
    }
    item->ImageActor->SetVisibility(shown ? 1 : 0);
  }
}

//----------------------------------------------------------------------------
vtkLightBoxRendererManager::vtkLightBoxRendererManager()
  : Internal(new vtkInternal)
{
  // Created here so that a camera exists before any item asks for one.
  this->Internal->ActiveCamera = vtkSmartPointer<vtkCamera>::New();
  // Without perspective, size on screen does not depend on distance from the camera.
  this->Internal->ActiveCamera->ParallelProjectionOn();
}

//----------------------------------------------------------------------------
vtkLightBoxRendererManager::~vtkLightBoxRendererManager()
{
  // The window may outlive the manager and would go on drawing the cells, so they are taken out;
  // it may also be gone already, which the weak pointer shows.
  if (this->Internal->RenderWindow)
  {
    for (const auto& item : this->Internal->Items)
    {
      this->Internal->RenderWindow->RemoveRenderer(item->Renderer);
    }
  }
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "RenderWindowRowCount: " << this->Internal->RowCount << "\n";
  os << indent << "RenderWindowColumnCount: " << this->Internal->ColumnCount << "\n";
  os << indent << "RenderWindowLayoutType: " << this->Internal->LayoutType << "\n";
  os << indent << "ColorWindow: " << this->Internal->ColorWindow << "\n";
  os << indent << "ColorLevel: " << this->Internal->ColorLevel << "\n";
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::Initialize(vtkRenderWindow* renderWindow)
{
  if (!renderWindow)
  {
    vtkErrorMacro(<< "Initialize: no render window");
    return;
  }
  // A manager serves one window; a second call is refused while the first window exists.
  if (this->Internal->RenderWindow)
  {
    vtkErrorMacro(<< "Initialize: already initialized");
    return;
  }
  this->Internal->RenderWindow = renderWindow;
  // Creates the cells from whatever layout, colors, text, camera and input were set earlier.
  this->Internal->updateItems();
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkLightBoxRendererManager::IsInitialized() const
{
  return this->Internal->RenderWindow != nullptr;
}

//----------------------------------------------------------------------------
vtkRenderWindow* vtkLightBoxRendererManager::GetRenderWindow() const
{
  return this->Internal->RenderWindow;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetImageDataConnection(vtkAlgorithmOutput* input)
{
  if (this->Internal->ImageDataConnection == input)
  {
    return;
  }
  // A null input is accepted and hides the images in all cells.
  this->Internal->ImageDataConnection = input;
  // The slice range is read here and on layout changes, so an extent that changes later in the
  // pipeline is picked up at the next such call.
  this->Internal->updateImageSlices();
  this->Modified();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkLightBoxRendererManager::GetImageDataConnection() const
{
  return this->Internal->ImageDataConnection;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetRenderWindowLayoutType(int layoutType)
{
  if (layoutType != LeftRightTopBottom && layoutType != LeftRightBottomTop)
  {
    vtkErrorMacro(<< "SetRenderWindowLayoutType: unknown layout type " << layoutType);
    return;
  }
  if (this->Internal->LayoutType == layoutType)
  {
    return;
  }
  this->Internal->LayoutType = layoutType;
  // Before Initialize there are no items, and updateViewports would index an empty list.
  if (this->IsInitialized())
  {
    // Only the screen positions change: ids, slices and highlights stay with their items.
    this->Internal->updateViewports();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkLightBoxRendererManager::GetRenderWindowLayoutType() const
{
  return this->Internal->LayoutType;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetRenderWindowLayout(int rowCount, int columnCount)
{
  // Both counts must be at least 1, as they are divisors when the viewports are computed.
  if (rowCount < 1 || columnCount < 1)
  {
    vtkErrorMacro(<< "SetRenderWindowLayout: invalid layout " << rowCount << " x " << columnCount);
    return;
  }
  if (rowCount == this->Internal->RowCount && columnCount == this->Internal->ColumnCount)
  {
    return;
  }
  this->Internal->RowCount = rowCount;
  this->Internal->ColumnCount = columnCount;
  this->Internal->updateItems();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetRenderWindowRowCount(int rowCount)
{
  // Goes through SetRenderWindowLayout, which holds the checks and the update for both counts.
  this->SetRenderWindowLayout(rowCount, this->Internal->ColumnCount);
}

//----------------------------------------------------------------------------
int vtkLightBoxRendererManager::GetRenderWindowRowCount() const
{
  return this->Internal->RowCount;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetRenderWindowColumnCount(int columnCount)
{
  this->SetRenderWindowLayout(this->Internal->RowCount, columnCount);
}

//----------------------------------------------------------------------------
int vtkLightBoxRendererManager::GetRenderWindowColumnCount() const
{
  return this->Internal->ColumnCount;
}

//----------------------------------------------------------------------------
int vtkLightBoxRendererManager::GetNumberOfRenderers() const
{
  // Gives 0 before Initialize, whatever layout has been set.
  return static_cast<int>(this->Internal->Items.size());
}

//----------------------------------------------------------------------------
int vtkLightBoxRendererManager::ComputeRendererId(int rowId, int columnId) const
{
  // Checks the row and the column separately, since a column that is too large would otherwise
  // give the id of a cell in the next row. In a 2x3 grid, (1, 2) gives 5 and (0, 3) gives -1.
  if (rowId < 0 || rowId >= this->Internal->RowCount || columnId < 0 || columnId >= this->Internal->ColumnCount)
  {
    return -1;
  }
  return rowId * this->Internal->ColumnCount + columnId;
}

//----------------------------------------------------------------------------
vtkRenderer* vtkLightBoxRendererManager::GetRenderer(int id) const
{
  // Tests against the items and not the layout, because an id can fit the stored layout before any
  // item exists. It also catches the -1 from ComputeRendererId.
  if (id < 0 || id >= static_cast<int>(this->Internal->Items.size()))
  {
    return nullptr;
  }
  return this->Internal->Items[id]->Renderer;
}

//----------------------------------------------------------------------------
vtkRenderer* vtkLightBoxRendererManager::GetRenderer(int rowId, int columnId) const
{
  return this->GetRenderer(this->ComputeRendererId(rowId, columnId));
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetHighlighted(int rowId, int columnId, bool highlighted)
{
  // A position outside the grid becomes id -1, which SetHighlightedById reports as an error.
  this->SetHighlightedById(this->ComputeRendererId(rowId, columnId), highlighted);
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetHighlightedById(int id, bool highlighted)
{
  if (id < 0 || id >= static_cast<int>(this->Internal->Items.size()))
  {
    vtkErrorMacro(<< "SetHighlightedById: no renderer " << id);
    return;
  }
  RenderWindowItem* item = this->Internal->Items[id].get();
  // An unchanged state returns early, so it does not mark the manager as modified.
  if (item->Highlighted == highlighted)
  {
    return;
  }
  item->Highlighted = highlighted;
  item->HighlightedBoxActor->SetVisibility(highlighted ? 1 : 0);
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkLightBoxRendererManager::GetHighlighted(int rowId, int columnId) const
{
  return this->GetHighlightedById(this->ComputeRendererId(rowId, columnId));
}

//----------------------------------------------------------------------------
bool vtkLightBoxRendererManager::GetHighlightedById(int id) const
{
  // Unlike the setter, an unknown id is answered with false and no error.
  if (id < 0 || id >= static_cast<int>(this->Internal->Items.size()))
  {
    return false;
  }
  return this->Internal->Items[id]->Highlighted;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetHighlightedBoxColor(double newHighlightedBoxColor[3])
{
  // Stored as well as applied, so that createItem can give the same color to cells added later.
  std::copy(newHighlightedBoxColor, newHighlightedBoxColor + 3, this->Internal->HighlightedBoxColor);
  for (const auto& item : this->Internal->Items)
  {
    item->HighlightedBoxActor->GetProperty()->SetColor(this->Internal->HighlightedBoxColor);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
double* vtkLightBoxRendererManager::GetHighlightedBoxColor() const
{
  // Points at the manager's own array. Writing through it would not recolor the boxes already
  // made; SetHighlightedBoxColor does that.
  return this->Internal->HighlightedBoxColor;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetColorWindowAndLevel(double colorWindow, double colorLevel)
{
  if (this->Internal->ColorWindow == colorWindow && this->Internal->ColorLevel == colorLevel)
  {
    return;
  }
  this->Internal->ColorWindow = colorWindow;
  this->Internal->ColorLevel = colorLevel;
  for (const auto& item : this->Internal->Items)
  {
    // Each cell has its own mapper, so the values have to be passed to all of them.
    item->ImageMapper->SetColorWindow(colorWindow);
    item->ImageMapper->SetColorLevel(colorLevel);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
double vtkLightBoxRendererManager::GetColorWindow() const
{
  return this->Internal->ColorWindow;
}

//----------------------------------------------------------------------------
double vtkLightBoxRendererManager::GetColorLevel() const
{
  return this->Internal->ColorLevel;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetBackgroundColor(const double newBackgroundColor[3])
{
  // Reads three values from the caller's array, which must therefore hold at least three.
  std::copy(newBackgroundColor, newBackgroundColor + 3, this->Internal->BackgroundColor);
  for (const auto& item : this->Internal->Items)
  {
    item->Renderer->SetBackground(this->Internal->BackgroundColor);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
double* vtkLightBoxRendererManager::GetBackgroundColor() const
{
  return this->Internal->BackgroundColor;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetCornerAnnotationText(const std::string& text)
{
  if (this->Internal->CornerAnnotationText == text)
  {
    return;
  }
  this->Internal->CornerAnnotationText = text;
  for (const auto& item : this->Internal->Items)
  {
    // An empty text clears the annotations that exist but creates none. As a result, while the
    // stored text is not empty, every cell has an annotation that shows it.
    if (item->CornerAnnotation || !text.empty())
    {
      vtkCornerAnnotation* annotation = this->Internal->annotation(item.get());
      // Clears every corner, including text that a caller put there through GetCornerAnnotation.
      annotation->ClearAllTexts();
      annotation->SetText(vtkCornerAnnotation::UpperLeft, text.c_str());
    }
  }
  this->Modified();
}

//----------------------------------------------------------------------------
const std::string& vtkLightBoxRendererManager::GetCornerAnnotationText() const
{
  return this->Internal->CornerAnnotationText;
}

//----------------------------------------------------------------------------
vtkCornerAnnotation* vtkLightBoxRendererManager::GetCornerAnnotation(int id) const
{
  if (id < 0 || id >= static_cast<int>(this->Internal->Items.size()))
  {
    return nullptr;
  }
  // Creates the annotation if the cell has none, so asking for it can add a prop to the renderer
  // even though the method is const.
  return this->Internal->annotation(this->Internal->Items[id].get());
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::SetActiveCamera(vtkCamera* newActiveCamera)
{
  // Null is ignored, so the renderers keep a shared camera.
  if (!newActiveCamera || newActiveCamera == this->Internal->ActiveCamera)
  {
    return;
  }
  this->Internal->ActiveCamera = newActiveCamera;
  for (const auto& item : this->Internal->Items)
  {
    // Every renderer must get the new camera, or the cells would no longer move together.
    item->Renderer->SetActiveCamera(newActiveCamera);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkCamera* vtkLightBoxRendererManager::GetActiveCamera() const
{
  return this->Internal->ActiveCamera;
}

//----------------------------------------------------------------------------
void vtkLightBoxRendererManager::ResetCamera()
{
  // Before Initialize there is no renderer to fit the camera in.
  if (this->Internal->Items.empty())
  {
    return;
  }
  // The camera is shared: fitting it in the first renderer fits all.
  this->Internal->Items.front()->Renderer->ResetCamera();
}

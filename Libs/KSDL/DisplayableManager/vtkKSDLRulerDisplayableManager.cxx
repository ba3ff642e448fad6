/*
 * Draws a bar with end and middle ticks and a text label along the bottom edge of a view, sized so
 * that it stands for a round distance at the current scale. BuildRuler does the work: it hides
 * both actors, finds the millimetres per pixel from the slice node or the parallel camera, picks
 * the length, then fills the shared polydata and shows the actors again. It is reached from node
 * changes through UpdateFromKSDL, from unit changes through ProcessKSDLNodesEvents, and from the
 * renderer's start event through RendererCallback. Create has to run with a renderer before
 * anything can appear, as it adds the actors and the observer.
 */
#include "vtkKSDLRulerDisplayableManager.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLUnitNode.h>

#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

vtkStandardNewMacro(vtkKSDLRulerDisplayableManager);

// State shared by the update path and the render callback; the manager owns it and deletes it in
// its destructor.
class vtkKSDLRulerDisplayableManager::vtkInternal
{
public:
  // Geometry in viewport pixels, connected to the mapper once in the constructor and refilled by
  // BuildRuler.
  vtkNew<vtkPolyData> Lines;
  vtkNew<vtkActor2D> LineActor;
  vtkNew<vtkTextActor> TextActor;
  vtkNew<vtkCallbackCommand> RendererCommand;
  // Weak, so the manager does not keep the renderer alive and can tell in its destructor whether
  // it still exists.
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  vtkWeakPointer<vtkKSDLSelectionNode> ObservedSelectionNode;
  // Zero means that no observer has been added.
  unsigned long RendererTag = 0;
  // Both lengths stay 0 unless BuildRuler got as far as showing the ruler.
  double LengthMm = 0.0;
  double LengthPixels = 0.0;
  bool Building = false;
};

//----------------------------------------------------------------------------
vtkKSDLRulerDisplayableManager::vtkKSDLRulerDisplayableManager()
  : Internal(new vtkInternal)
{
  vtkNew<vtkPolyDataMapper2D> mapper;
  mapper->SetInputData(this->Internal->Lines);
  this->Internal->LineActor->SetMapper(mapper);
  this->Internal->LineActor->PickableOff();
  this->Internal->LineActor->VisibilityOff();
  this->Internal->TextActor->PickableOff();
  this->Internal->TextActor->VisibilityOff();
  this->Internal->TextActor->GetTextProperty()->SetJustificationToCentered();
  this->Internal->TextActor->GetTextProperty()->SetFontSize(12);
  // The command holds a plain pointer to this manager, which is why the destructor has to clear
  // it.
  this->Internal->RendererCommand->SetClientData(this);
  this->Internal->RendererCommand->SetCallback(&vtkKSDLRulerDisplayableManager::RendererCallback);
}

//----------------------------------------------------------------------------
vtkKSDLRulerDisplayableManager::~vtkKSDLRulerDisplayableManager()
{
  // The renderer may have been destroyed first; the weak pointer is then null and there is no
  // observer left to remove.
  if (this->Internal->ObservedRenderer && this->Internal->RendererTag)
  {
    this->Internal->ObservedRenderer->RemoveObserver(this->Internal->RendererTag);
  }
  // The command is reference counted and can outlive this object; with null client data
  // RendererCallback does nothing.
  this->Internal->RendererCommand->SetClientData(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LengthMm: " << this->Internal->LengthMm << "\n";
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLRulerDisplayableManager::GetLineActor() const
{
  return this->Internal->LineActor;
}

//----------------------------------------------------------------------------
vtkTextActor* vtkKSDLRulerDisplayableManager::GetTextActor() const
{
  return this->Internal->TextActor;
}

//----------------------------------------------------------------------------
double vtkKSDLRulerDisplayableManager::GetRulerLengthMm() const
{
  return this->Internal->LengthMm;
}

//----------------------------------------------------------------------------
double vtkKSDLRulerDisplayableManager::GetRulerLengthPixels() const
{
  return this->Internal->LengthPixels;
}

//----------------------------------------------------------------------------
double vtkKSDLRulerDisplayableManager::GetNiceLength(double value)
{
  // Written as a negated comparison so that NaN is rejected too; infinity needs the separate test.
  if (!(value > 0.0) || !std::isfinite(value))
  {
    return 0.0;
  }
  // Splits the value into a power of ten and a mantissa from 1 up to 10: 60 gives 10 and 6, so the
  // result is 50; 0.3 gives 0.1 and 3, so the result is 0.2.
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  const double mantissa = value / power;
  // Guard against 4.9999.. from the division.
  if (mantissa >= 5.0 - 1e-9)
  {
    return 5.0 * power;
  }
  if (mantissa >= 2.0 - 1e-9)
  {
    return 2.0 * power;
  }
  return power;
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::Create()
{
  vtkRenderer* renderer = this->GetRenderer();
  // A repeated call with the same live renderer must not add the actors or the observer twice.
  if (renderer && !this->Internal->ObservedRenderer)
  {
    renderer->AddViewProp(this->Internal->LineActor);
    renderer->AddViewProp(this->Internal->TextActor);
    this->Internal->ObservedRenderer = renderer;
    // The start event comes before the renderer draws its props, so a ruler rebuilt there is
    // already right in the same frame.
    this->Internal->RendererTag = renderer->AddObserver(vtkCommand::StartEvent, this->Internal->RendererCommand);
  }
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  // The label is in the scene's length unit: follow its changes.
  vtkKSDLSelectionNode* selection = vtkKSDLSelectionNode::GetSelectionNodeInScene(this->GetKSDLScene());
  // The selection node can be replaced or removed, so it is looked up at each update and the
  // observation is moved only when it differs.
  if (selection != this->Internal->ObservedSelectionNode)
  {
    // Null when there was no earlier node or when it has since been deleted.
    if (this->Internal->ObservedSelectionNode)
    {
      this->UnobserveNode(this->Internal->ObservedSelectionNode);
    }
    this->Internal->ObservedSelectionNode = selection;
    if (selection)
    {
      this->ObserveNode(selection, { vtkKSDLSelectionNode::UnitModifiedEvent });
    }
  }
  this->BuildRuler();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // A selection node may arrive after this manager was created; the update then starts observing
  // it.
  if (vtkKSDLSelectionNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  // The null check matters because the observed node can be null as well, and two nulls would
  // compare equal.
  if (caller && caller == this->Internal->ObservedSelectionNode && event == vtkKSDLSelectionNode::UnitModifiedEvent)
  {
    this->BuildRuler();
    this->RequestRender();
    return;
  }
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::BuildRuler()
{
  vtkRenderer* renderer = this->GetRenderer();
  auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode());
  // Start from the hidden state, so that each early return below leaves no stale bar, label or
  // length behind.
  this->Internal->LengthMm = 0.0;
  this->Internal->LengthPixels = 0.0;
  this->Internal->LineActor->VisibilityOff();
  this->Internal->TextActor->VisibilityOff();
  if (!renderer || !viewNode || viewNode->GetRulerType() == vtkKSDLAbstractViewNode::RulerTypeNone)
  {
    return;
  }
  const int* size = renderer->GetSize();
  if (size[0] <= 0 || size[1] <= 0)
  {
    return;
  }
  double mmPerPixel = 0.0;
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode))
  {
    // A field of view 250 mm wide over 500 pixels gives 0.5 mm per pixel.
    const int* dims = sliceNode->GetDimensions();
    mmPerPixel = dims[0] > 0 ? sliceNode->GetFieldOfView()[0] / dims[0] : 0.0;
  }
  else
  {
    vtkCamera* camera = renderer->GetActiveCamera();
    if (!camera->GetParallelProjection())
    {
      // Perspective: no single scale on screen.
      return;
    }
    // The parallel scale is half the view height in world units: a scale of 100 in a view 400
    // pixels high gives 0.5 mm per pixel.
    mmPerPixel = 2.0 * camera->GetParallelScale() / size[1];
  }
  // Also stops NaN; the pixel length below is divided by this value.
  if (!(mmPerPixel > 0.0))
  {
    return;
  }
  // The bar is a round length in the scene's length unit (a distance: the
  // unit's display offset does not apply).
  std::string prefix;
  std::string suffix = "mm";
  double coefficient = 1.0;
  vtkKSDLUnitNode* unit = vtkKSDLSelectionNode::GetUnitNodeInScene(this->GetKSDLScene(), "length");
  // The coefficient is a divisor below, so it must be positive and finite. Otherwise prefix,
  // suffix and coefficient all keep their millimetre defaults and the label still agrees with the
  // bar.
  if (unit && unit->GetDisplayCoefficient() > 0.0 && std::isfinite(unit->GetDisplayCoefficient()))
  {
    prefix = unit->GetPrefix();
    suffix = unit->GetSuffix();
    coefficient = unit->GetDisplayCoefficient();
  }
  // Rounding is done in the displayed unit, then converted back. With 600 pixels, 0.5 mm per pixel
  // and a coefficient of 0.1, a fifth of the width is 60 mm or 6 units; that rounds down to 5
  // units, which is 50 mm or 100 pixels.
  const double displayLength = GetNiceLength(0.2 * size[0] * mmPerPixel * coefficient);
  const double lengthMm = displayLength / coefficient;
  const double lengthPixels = lengthMm / mmPerPixel;
  // Too short to read as a bar. This also stops a length of 0 from GetNiceLength before its
  // logarithm is taken for the label.
  if (lengthPixels < 2.0)
  {
    return;
  }
  // Pixels from the lower left corner of the view. A bar of 100 pixels in a view 600 wide runs
  // from 250 to 350.
  const double y = 12.0;
  const double x0 = 0.5 * (size[0] - lengthPixels);
  const double x1 = x0 + lengthPixels;
  const double tick = viewNode->GetRulerType() == vtkKSDLAbstractViewNode::RulerTypeThick ? 8.0 : 5.0;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  auto addLine = [&](double ax, double ay, double bx, double by) {
    // Elements of a braced list are evaluated left to right, so the first id is the start point.
    vtkIdType ids[2] = { points->InsertNextPoint(ax, ay, 0.0), points->InsertNextPoint(bx, by, 0.0) };
    cells->InsertNextCell(2, ids);
  };
  addLine(x0, y, x1, y);
  addLine(x0, y, x0, y + tick);
  addLine(x1, y, x1, y + tick);
  addLine(0.5 * (x0 + x1), y, 0.5 * (x0 + x1), y + 0.6 * tick);
  this->Internal->Lines->SetPoints(points);
  this->Internal->Lines->SetLines(cells);
  this->Internal->Lines->Modified();

  double color[3] = { 1.0, 1.0, 1.0 };
  if (viewNode->GetRulerColor() == vtkKSDLAbstractViewNode::RulerColorBlack)
  {
    color[0] = color[1] = color[2] = 0.0;
  }
  else if (viewNode->GetRulerColor() == vtkKSDLAbstractViewNode::RulerColorYellow)
  {
    // White without its blue part is yellow; any color type not tested here stays white.
    color[2] = 0.0;
  }
  this->Internal->LineActor->GetProperty()->SetColor(color);
  this->Internal->LineActor->GetProperty()->SetLineWidth(
    viewNode->GetRulerType() == vtkKSDLAbstractViewNode::RulerTypeThick ? 3.0f : 1.0f);
  std::ostringstream label;
  // As many decimals as the round length needs (0.5, 20, 50000).
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(displayLength) + 1e-9)));
  label << prefix << std::fixed << std::setprecision(decimals) << displayLength;
  if (!suffix.empty())
  {
    label << " " << suffix;
  }
  this->Internal->TextActor->SetInput(label.str().c_str());
  this->Internal->TextActor->GetTextProperty()->SetColor(color);
  // The text is centred on this point, so it sits over the middle of the bar, 2 pixels above the
  // end ticks.
  this->Internal->TextActor->SetPosition(0.5 * (x0 + x1), y + tick + 2.0);
  this->Internal->LineActor->VisibilityOn();
  this->Internal->TextActor->VisibilityOn();
  this->Internal->LengthMm = lengthMm;
  this->Internal->LengthPixels = lengthPixels;
}

//----------------------------------------------------------------------------
void vtkKSDLRulerDisplayableManager::RendererCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  // Calls BuildRuler and not UpdateFromKSDL, which requests a render and would make each render
  // ask for another.
  if (auto* self = static_cast<vtkKSDLRulerDisplayableManager*>(clientData))
  {
    // Follow window size and zoom at every render.
    self->BuildRuler();
  }
}

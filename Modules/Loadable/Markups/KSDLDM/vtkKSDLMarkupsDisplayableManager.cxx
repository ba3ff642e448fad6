/*
 * Draws the markups of a scene in one view and turns mouse and key events into edits of them, with
 * one widget for each pair of markups display node and view. Node events mark nodes as pending,
 * and the widgets catch up just before a render, a query or a pick, so a burst of changes costs
 * one update. Input comes in two steps: CanProcessInteractionEvent says whether an event is wanted
 * and handles hovering, then ProcessInteractionEvent acts on it. Both test a running drag first,
 * then place mode, then ordinary picking. Points previewed during placement are recorded once for
 * all views.
 */
#include "vtkKSDLMarkupsDisplayableManager.h"

#include <vtkTarnelMarkupsLogic.h>

#include <vtkTarnelMarkupsAngleWidget.h>
#include <vtkTarnelMarkupsCurveWidget.h>
#include <vtkTarnelMarkupsInteractionWidget.h>
#include <vtkTarnelLineWidget.h>
#include <vtkTarnelMarkupsPlaneWidget.h>
#include <vtkTarnelMarkupsPointListWidget.h>
#include <vtkTarnelMarkupsROIWidget.h>
#include <vtkTarnelMarkupsWidget.h>

#include <vtkKSDLAbstractSliceViewDisplayableManager.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewInteractorStyle.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkCommand.h>
#include <vtkInteractorStyle.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLMarkupsDisplayableManager);

namespace
{
vtkKSDLAbstractDisplayableManager* newMarkupsDisplayableManager()
{
  // The caller receives the one reference that New() creates and has to release it.
  return vtkKSDLMarkupsDisplayableManager::New();
}

/// Enters the manager into the class registry when the library is loaded.
struct RegisterMarkupsDisplayableManager
{
  // The work sits in a constructor because constructors of namespace-scope objects run when the
  // library is loaded, with no explicit call.
  RegisterMarkupsDisplayableManager() { vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct(); }
};
// Nothing reads this constant; it exists so that its constructor runs.
const RegisterMarkupsDisplayableManager registerMarkupsDisplayableManager;

/// Events of markups nodes that change what is drawn.
const std::vector<unsigned long> MarkupsNodeEvents = { vtkCommand::ModifiedEvent,
  vtkKSDLDisplayableNode::DisplayModifiedEvent, vtkKSDLTransformableNode::TransformModifiedEvent,
  vtkKSDLMarkupsNode::PointAddedEvent, vtkKSDLMarkupsNode::PointRemovedEvent, vtkKSDLMarkupsNode::PointModifiedEvent,
  vtkKSDLMarkupsNode::LockModifiedEvent };

/// A display position moved this far (pixels) makes a right press a drag, not a click.
constexpr int ClickTolerance = 3;

/// Points the views show under the mouse while placing and that are not
/// placed yet, by node and point ID: those added for it are removed when
/// place mode ends, undefined points that were shown become undefined again.
/// Shared by all views, which place into the same nodes.
struct PreviewPoints
{
  struct Points
  {
    // Becomes null when the node is deleted, so the clean-up can skip entries whose node is gone.
    vtkWeakPointer<vtkKSDLMarkupsNode> Node;
    // IDs rather than indices, because an index shifts when an earlier point of the list is
    // removed.
    std::set<std::string> IDs;
  };
  // Keyed by address; the weak reference tells a live node from a deleted one.
  std::map<vtkKSDLMarkupsNode*, Points> Added;
  // Points that were already in the list as undefined. They have to stay in the list when
  // placement is given up, so they are kept apart from Added.
  std::map<vtkKSDLMarkupsNode*, Points> Shown;
  // Gives the ID set of a node and creates it on first use. A new node can get the address of a
  // deleted one; the weak reference is then null and differs from the node, so the stale IDs are
  // dropped before they could be applied to the new node's points.
  static std::set<std::string>& Of(std::map<vtkKSDLMarkupsNode*, Points>& points, vtkKSDLMarkupsNode* node)
  {
    Points& entry = points[node];
    if (entry.Node != node)
    {
      entry.Node = node;
      entry.IDs.clear();
    }
    return entry.IDs;
  }
  // To be called once a point is really placed. An ID left in the record would let a later
  // clean-up remove or unset that point if it happened to be undefined or in preview at that time.
  void Forget(vtkKSDLMarkupsNode* node, const std::string& id)
  {
    Of(this->Added, node).erase(id);
    Of(this->Shown, node).erase(id);
  }
  // Drops the record without touching any node; taking the previews back is the job of
  // RemovePreviewPoints.
  void Clear()
  {
    this->Added.clear();
    this->Shown.clear();
  }
};
PreviewPoints& previewPoints()
{
  // A function-local static is built at the first call, so it does not depend on the order in
  // which other static objects are constructed.
  static PreviewPoints points;
  return points;
}

/// The point that a click puts next: the point being previewed, else the
/// first undefined point from the placement start index, else the first
/// undefined point; -1 when a new point is to be appended.
int nextPlacementIndex(vtkKSDLMarkupsNode* node)
{
  // Example: with points defined, undefined, undefined and a start index of 2, the result is 2.
  // With a start index of 3 the first pass finds nothing and the second pass, from 0, returns 1.
  // If one of the points is in preview, its index is returned whatever the start index is, which
  // keeps one preview moving instead of opening a second.
  const int count = node->GetNumberOfControlPoints();
  for (int n = 0; n < count; ++n)
  {
    if (node->GetNthControlPointPositionStatus(n) == vtkKSDLMarkupsNode::PositionPreview)
    {
      return n;
    }
  }
  // Pass 0 begins at the start index, pass 1 at the front, so undefined points before the start
  // index are filled last.
  for (int pass = 0; pass < 2; ++pass)
  {
    for (int n = pass ? 0 : node->GetControlPointPlacementStartIndex(); n < count; ++n)
    {
      if (node->GetNthControlPointPositionStatus(n) == vtkKSDLMarkupsNode::PositionUndefined)
      {
        return n;
      }
    }
  }
  return -1;
}
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct()
{
  // Can be reached from the static object above and from outside calls; the flag keeps a
  // successful registration from being repeated. It stores the result, so a failed attempt is
  // tried again at the next call.
  static bool registered = false;
  if (!registered)
  {
    registered = vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLMarkupsDisplayableManager",
      &newMarkupsDisplayableManager);
  }
}

//----------------------------------------------------------------------------
class vtkKSDLMarkupsDisplayableManager::vtkInternal
{
public:
  vtkInternal(vtkKSDLMarkupsDisplayableManager* external)
    : External(external)
  {
    this->RendererCallback->SetClientData(this);
    this->RendererCallback->SetCallback(&vtkInternal::OnRendererStart);
    // VTK takes the tolerance as a fraction of the window diagonal: 0.005 of a 1000 pixel diagonal
    // is 5 pixels.
    this->Picker->SetTolerance(0.005);
  }

  // The renderer can outlive this object while its callback holds a raw pointer to it as client
  // data, so the observer has to go first.
  ~vtkInternal() { this->SetRenderer(nullptr); }

  // Static because VTK calls back through a plain function pointer; the instance travels as client
  // data. Pending changes are applied before the loop so that widgets created by them also get
  // their view-dependent update in the same frame.
  static void OnRendererStart(vtkObject*, unsigned long, void* clientData, void*)
  {
    // What changed since the last render is drawn now; sizes relative to
    // the view and label positions follow the camera.
    auto* self = static_cast<vtkInternal*>(clientData);
    self->UpdatePending();
    for (auto& entry : self->Widgets)
    {
      entry.second->UpdateViewDependent();
    }
  }

  // Moves the start-of-render observer to another renderer, or just removes it for null. Calling
  // it again with the same renderer changes nothing, so Create and each UpdateFromKSDL can call it
  // freely.
  void SetRenderer(vtkRenderer* renderer)
  {
    if (this->ObservedRenderer == renderer)
    {
      return;
    }
    // The reference is weak: if the old renderer has been deleted, its observers went with it and
    // there is nothing to remove.
    if (this->ObservedRenderer)
    {
      this->ObservedRenderer->RemoveObserver(this->RendererTag);
    }
    this->ObservedRenderer = renderer;
    this->RendererTag = renderer ? renderer->AddObserver(vtkCommand::StartEvent, this->RendererCallback) : 0;
    // The widgets' shared drawing of the view, ready before they first draw.
    this->ViewDrawing = nullptr;
    if (renderer)
    {
      // TakeReference adopts the reference that comes with the new object; a plain assignment
      // would add a second one and leak it.
      this->ViewDrawing.TakeReference(vtkTarnelMarkupsWidget::NewViewDrawing(renderer));
    }
  }

  vtkTarnelMarkupsLogic* MarkupsLogic() const
  {
    vtkKSDLApplicationLogic* appLogic = this->External->GetKSDLApplicationLogic();
    return appLogic ? vtkTarnelMarkupsLogic::SafeDownCast(appLogic->GetModuleLogic("Markups")) : nullptr;
  }

  /// A new widget for \a node: from the prototype the logic registered for
  /// its type (with the type's interaction-handle widget when one was
  /// registered; the default handles otherwise), else from the built-in
  /// widgets.
  vtkSmartPointer<vtkTarnelMarkupsWidget> NewWidget(vtkKSDLMarkupsNode* node) const
  {
    vtkSmartPointer<vtkTarnelMarkupsWidget> widget;
    // When a logic is present its registry decides alone: a type without a registered widget
    // yields null, and the built-in widgets below are not tried. They serve when no logic is
    // available.
    if (vtkTarnelMarkupsLogic* logic = this->MarkupsLogic())
    {
      if (vtkTarnelMarkupsWidget* prototype = logic->GetWidgetByMarkupsType(node->GetMarkupType()))
      {
        // The registered widget is a template shared by all views and nodes, so a fresh instance
        // is made from it. The smart pointer takes over the instance's reference.
        widget.TakeReference(prototype->CreateInstance());
      }
      vtkTarnelMarkupsInteractionWidget* handles = logic->GetInteractionWidgetByMarkupsType(node->GetMarkupType());
      if (widget && handles)
      {
        vtkSmartPointer<vtkTarnelMarkupsInteractionWidget> interactionWidget;
        interactionWidget.TakeReference(handles->CreateInstance());
        widget->SetInteractionWidget(interactionWidget);
      }
      return widget;
    }
    // All six are created for the question, the first that can manage the node is returned, and
    // the others are released on return.
    const vtkSmartPointer<vtkTarnelMarkupsWidget> builtIns[] = {
      vtkSmartPointer<vtkTarnelMarkupsPointListWidget>::New(), vtkSmartPointer<vtkTarnelLineWidget>::New(),
      vtkSmartPointer<vtkTarnelMarkupsAngleWidget>::New(), vtkSmartPointer<vtkTarnelMarkupsCurveWidget>::New(),
      vtkSmartPointer<vtkTarnelMarkupsPlaneWidget>::New(), vtkSmartPointer<vtkTarnelMarkupsROIWidget>::New()
    };
    for (const auto& candidate : builtIns)
    {
      if (candidate->CanManage(node))
      {
        return candidate;
      }
    }
    return widget;
  }

  /// Asks for the widgets of \a node to be brought in step with it before
  /// the next render: a list changed point by point (a script adding
  /// thousands) is drawn again once, not at every point.
  void Defer(vtkKSDLMarkupsNode* node)
  {
    // Keyed by node, so a thousand events of one list before the next render leave a single entry.
    this->Pending[node] = node;
    this->External->RequestRender();
  }
  /// The same for every widget (the slice moved, the length unit changed).
  void DeferAll()
  {
    this->AllPending = true;
    this->External->RequestRender();
  }
  /// Brings the widgets up to date with what changed since the last update:
  /// before a render, and before the widgets are looked at (picking, tests).
  void UpdatePending()
  {
    // Widgets that exist already are refreshed here. Nodes that may need widgets added or removed
    // are handled by the second loop through UpdateWidgets.
    if (this->AllPending)
    {
      this->AllPending = false;
      const double tolerance = this->SliceTolerance();
      for (auto& entry : this->Widgets)
      {
        entry.second->SetSliceTolerance(tolerance);
        entry.second->UpdateFromKSDL();
      }
    }
    std::map<vtkKSDLMarkupsNode*, vtkWeakPointer<vtkKSDLMarkupsNode>> pending;
    // The loop works on a swapped-out copy because UpdateWidgets erases from Pending, which would
    // invalidate the iterator. A node deferred during the loop lands in the emptied map and waits
    // for the next update.
    pending.swap(this->Pending);
    for (auto& entry : pending)
    {
      // Null when the node was deleted after it had been deferred.
      if (entry.second)
      {
        this->UpdateWidgets(entry.second);
      }
    }
  }

  /// Brings the widgets of \a node in step with its display nodes.
  void UpdateWidgets(vtkKSDLMarkupsNode* node)
  {
    // A direct update also settles a deferred one, so the node is not drawn anew twice.
    this->Pending.erase(node);
    std::set<vtkKSDLMarkupsDisplayNode*> shown;
    for (int i = 0; node && i < node->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetNthDisplayNode(i));
      if (!display)
      {
        continue;
      }
      shown.insert(display);
      auto it = this->Widgets.find(display);
      if (it == this->Widgets.end())
      {
        vtkSmartPointer<vtkTarnelMarkupsWidget> widget = this->NewWidget(node);
        if (!widget)
        {
          continue;
        }
        // Nodes, view and slice tolerance are set before the first UpdateFromKSDL, which then
        // finds the widget fully connected.
        widget->SetNodes(node, display);
        widget->SetView(this->External->GetRenderer(),
          vtkKSDLAbstractViewNode::SafeDownCast(this->External->GetKSDLDisplayableNode()));
        widget->SetSliceTolerance(this->SliceTolerance());
        it = this->Widgets.emplace(display, widget).first;
        this->DisplayOwners[display] = node;
      }
      it->second->UpdateFromKSDL();
    }
    // Display nodes the node no longer has.
    for (auto it = this->Widgets.begin(); it != this->Widgets.end();)
    {
      auto owner = this->DisplayOwners.find(it->first);
      // The map holds the widgets of all nodes in this view; without the owner test, updating one
      // list would delete the widgets of the others.
      const bool ofNode = owner != this->DisplayOwners.end() && owner->second == node;
      if (ofNode && !shown.count(it->first))
      {
        // RemoveWidget still needs the widget, so it comes before the erase that gives up this
        // map's reference.
        this->RemoveWidget(it->second);
        this->DisplayOwners.erase(owner);
        it = this->Widgets.erase(it);
      }
      else
      {
        ++it;
      }
    }
  }

  // Detaches a widget from the hover and drag state and from the view. The caller erases the map
  // entries afterwards, as it may be iterating over them.
  void RemoveWidget(vtkTarnelMarkupsWidget* widget)
  {
    if (widget == this->HoverWidget)
    {
      this->HoverWidget = nullptr;
    }
    if (widget == this->DragWidget)
    {
      this->DragWidget = nullptr;
    }
    widget->SetView(nullptr, nullptr);
  }

  // Also sweeps out widgets whose node has been deleted, because their weak owner is null. With a
  // null argument it removes just those.
  void RemoveWidgetsOf(vtkKSDLMarkupsNode* node)
  {
    this->Pending.erase(node);
    for (auto it = this->Widgets.begin(); it != this->Widgets.end();)
    {
      auto owner = this->DisplayOwners.find(it->first);
      if (owner != this->DisplayOwners.end() && (owner->second == node || !owner->second))
      {
        this->RemoveWidget(it->second);
        this->DisplayOwners.erase(owner);
        it = this->Widgets.erase(it);
      }
      else
      {
        ++it;
      }
    }
  }

  // Clears the deferred work too, so nothing asks for widgets again until a new event or a full
  // update arrives.
  void RemoveAllWidgets()
  {
    for (auto& entry : this->Widgets)
    {
      this->RemoveWidget(entry.second);
    }
    this->Widgets.clear();
    this->DisplayOwners.clear();
    this->Pending.clear();
    this->AllPending = false;
  }

  // The first widget found for the node in this view, or null. A pending node is updated first, so
  // a list created moments ago, as by the click that places its first point, can already have its
  // widget here.
  vtkTarnelMarkupsWidget* WidgetOf(vtkKSDLMarkupsNode* node)
  {
    if (this->Pending.count(node))
    {
      this->UpdateWidgets(node);
    }
    for (const auto& entry : this->Widgets)
    {
      if (entry.second->GetMarkupsNode() == node)
      {
        return entry.second;
      }
    }
    return nullptr;
  }

  /// Half the spacing of the slices (the lowest volume's, else 1 mm).
  double SliceTolerance() const
  {
    // A group is not guaranteed, and the view logic of a 3D view is no slice logic; in both cases
    // the default spacing stands.
    vtkKSDLSliceLogic* sliceLogic =
      this->External->GetKSDLDisplayableManagerGroup()
        ? vtkKSDLSliceLogic::SafeDownCast(this->External->GetKSDLDisplayableManagerGroup()->GetViewLogic())
        : nullptr;
    double spacing[3] = { 1.0, 1.0, 1.0 };
    if (sliceLogic)
    {
      sliceLogic->GetLowestVolumeSliceSpacing(spacing);
    }
    // With a slice spacing of 3 mm the result is 1.5, so a point belongs to the slice up to
    // halfway to its neighbour. A spacing of zero or less counts as 1 and gives 0.5.
    return 0.5 * (spacing[2] > 0.0 ? spacing[2] : 1.0);
  }

  vtkKSDLInteractionNode* InteractionNode() const
  {
    vtkKSDLScene* scene = this->External->GetKSDLScene();
    return scene ? vtkKSDLInteractionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLInteractionNodeSingleton"))
                 : nullptr;
  }
  vtkKSDLSelectionNode* SelectionNode() const
  {
    vtkKSDLScene* scene = this->External->GetKSDLScene();
    return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
  }

  /// Whether the mouse is busy with the view itself (window/level, pan,
  /// zoom, rotation of the camera).
  bool StyleBusy() const
  {
    // The slice style keeps its own action value, so it is asked first; other styles are judged by
    // VTK's interaction state. Without an interactor or a style the view counts as idle.
    vtkRenderWindowInteractor* interactor = this->External->GetInteractor();
    vtkInteractorObserver* observer = interactor ? interactor->GetInteractorStyle() : nullptr;
    if (vtkKSDLSliceViewInteractorStyle* slice = vtkKSDLSliceViewInteractorStyle::SafeDownCast(observer))
    {
      return slice->GetAction() != vtkKSDLSliceViewInteractorStyle::NoAction;
    }
    vtkInteractorStyle* style = vtkInteractorStyle::SafeDownCast(observer);
    return style && style->GetState() != VTKIS_NONE;
  }

  void EventPosition(int position[2]) const { this->External->GetInteractorEventPosition(position); }

  /// The visible part of a markup under the mouse, over all widgets.
  vtkTarnelMarkupsWidget* FindComponent(const int position[2], int& type, int& index, double& distance2)
  {
    vtkTarnelMarkupsWidget* best = nullptr;
    type = vtkTarnelMarkupsWidget::ComponentNone;
    index = -1;
    distance2 = std::numeric_limits<double>::max();
    const double p[2] = { static_cast<double>(position[0]), static_cast<double>(position[1]) };
    for (auto& entry : this->Widgets)
    {
      int t = 0;
      int i = -1;
      double d2 = 0.0;
      // Each widget reports its own best part; the ranking below settles between widgets.
      if (entry.second->FindComponent(p, t, i, d2))
      {
        // Points win over handles, handles over lines.
        const auto rank = [](int componentType) {
          return componentType == vtkTarnelMarkupsWidget::ComponentControlPoint ? 0
                 : componentType == vtkTarnelMarkupsWidget::ComponentRotationHandle ||
                     componentType == vtkTarnelMarkupsWidget::ComponentTranslationHandle ||
                     componentType == vtkTarnelMarkupsWidget::ComponentScaleHandle
                   ? 1
                   : 2;
        };
        // Rank goes before distance: a point at squared distance 16 beats a line at 1. Within a
        // rank the smaller distance wins, and on a tie the widget found first stays.
        if (!best || rank(t) < rank(type) || (rank(t) == rank(type) && d2 < distance2))
        {
          best = entry.second;
          type = t;
          index = i;
          distance2 = d2;
        }
      }
    }
    return best;
  }

  /// Highlights \a widget's component (none: no highlight anywhere).
  void SetHover(vtkTarnelMarkupsWidget* widget, int type, int index)
  {
    if (this->HoverWidget && this->HoverWidget != widget)
    {
      this->HoverWidget->SetActiveComponent(vtkTarnelMarkupsWidget::ComponentNone, -1);
      this->External->RequestRender();
    }
    this->HoverWidget = widget;
    if (widget && (widget->GetActiveComponentType() != type || widget->GetActiveComponentIndex() != index))
    {
      widget->SetActiveComponent(type, index);
      this->External->RequestRender();
    }
  }

  /// Takes back the previews that were not placed: points added for them
  /// are removed, undefined points shown under the mouse are undefined again.
  static void RemovePreviewPoints()
  {
    // The record is copied and emptied before any node is touched, since the changes below send
    // events that can lead back into this function.
    PreviewPoints points = previewPoints();
    previewPoints().Clear();
    for (auto& entry : points.Shown)
    {
      vtkKSDLMarkupsNode* node = entry.second.Node;
      for (const std::string& id : entry.second.IDs)
      {
        const int n = node ? node->GetNthControlPointIndexByID(id.c_str()) : -1;
        // A point that has been given a real position in the meantime is no longer in preview and
        // keeps it.
        if (n >= 0 && node->GetNthControlPointPositionStatus(n) == vtkKSDLMarkupsNode::PositionPreview)
        {
          node->UnsetNthControlPointPosition(n);
        }
      }
    }
    for (auto& entry : points.Added)
    {
      vtkKSDLMarkupsNode* node = entry.second.Node;
      if (!node || entry.second.IDs.empty())
      {
        continue;
      }
      int wasModifying = node->StartModify();
      for (const std::string& id : entry.second.IDs)
      {
        const int n = node->GetNthControlPointIndexByID(id.c_str());
        const int status = node->GetNthControlPointPositionStatus(n);
        if (n < 0 || (status != vtkKSDLMarkupsNode::PositionPreview && status != vtkKSDLMarkupsNode::PositionUndefined))
        {
          continue;
        }
        if (n == node->GetNumberOfControlPoints() - 1)
        {
          node->RemoveLastUnplacedControlPoint();
        }
        else
        {
          node->RemoveNthControlPoint(n);
        }
      }
      node->EndModify(wasModifying);
    }
  }

  // Back pointer without ownership; the manager owns this object and deletes it in its destructor.
  vtkKSDLMarkupsDisplayableManager* External;
  // Owns the widgets of this view, keyed by display node. Entries are added and erased together
  // with those of DisplayOwners.
  std::map<vtkKSDLMarkupsDisplayNode*, vtkSmartPointer<vtkTarnelMarkupsWidget>> Widgets;
  // Keyed by address; the weak reference tells a live node from a deleted one.
  std::map<vtkKSDLMarkupsNode*, vtkWeakPointer<vtkKSDLMarkupsNode>> Pending;
  bool AllPending = false;
  // The markups node each widget was made for, kept here because a display node that has been
  // removed from its list can no longer be traced back through that list.
  std::map<vtkKSDLMarkupsDisplayNode*, vtkWeakPointer<vtkKSDLMarkupsNode>> DisplayOwners;
  // Weak, like DragWidget and MenuWidget, so none of them keeps a removed widget alive; Widgets
  // holds the lasting reference.
  vtkWeakPointer<vtkTarnelMarkupsWidget> HoverWidget;
  vtkWeakPointer<vtkTarnelMarkupsWidget> DragWidget;
  vtkWeakPointer<vtkKSDLInteractionNode> ObservedInteractionNode;
  vtkWeakPointer<vtkKSDLSelectionNode> ObservedSelectionNode;
  vtkNew<vtkCallbackCommand> RendererCallback;
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  // Identifies the observer on ObservedRenderer; 0 when there is none.
  unsigned long RendererTag = 0;
  vtkSmartPointer<vtkObject> ViewDrawing;
  vtkNew<vtkCellPicker> Picker;
  // The mode at the last event, kept because the mode event does not tell which mode was left.
  int LastInteractionMode = 0;
  // Right press on a markup: the menu opens at the release, unless dragged.
  vtkWeakPointer<vtkTarnelMarkupsWidget> MenuWidget;
  int MenuType = 0;
  int MenuIndex = -1;
  int MenuPressPosition[2] = { 0, 0 };
  // A left press consumed while placing is followed by its release.
  bool PlacePressed = false;
};

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayableManager::vtkKSDLMarkupsDisplayableManager()
  : Internal(new vtkInternal(this))
{
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayableManager::~vtkKSDLMarkupsDisplayableManager()
{
  // Widgets leave the view while the manager and its renderer can still be reached through
  // External.
  this->Internal->RemoveAllWidgets();
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Widgets: " << this->Internal->Widgets.size() << "\n";
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayableManager::Is2D() const
{
  // False as well while no view node is set, because the cast of null gives null.
  return vtkKSDLSliceNode::SafeDownCast(this->GetKSDLDisplayableNode()) != nullptr;
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget* vtkKSDLMarkupsDisplayableManager::GetWidget(vtkKSDLMarkupsDisplayNode* displayNode) const
{
  // Deferred changes are applied first, so a caller that has just added a list finds its widget
  // without waiting for a render.
  this->Internal->UpdatePending();
  auto it = this->Internal->Widgets.find(displayNode);
  return it == this->Internal->Widgets.end() ? nullptr : it->second.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsDisplayableManager::GetNumberOfWidgets() const
{
  this->Internal->UpdatePending();
  return static_cast<int>(this->Internal->Widgets.size());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::Create()
{
  // The start-of-render observer is in place before the first full update, which asks for a
  // render.
  this->Internal->SetRenderer(this->GetRenderer());
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::UpdateFromKSDL()
{
  vtkInternal* d = this->Internal;
  this->SetUpdateFromKSDLRequested(false);
  d->SetRenderer(this->GetRenderer());
  d->AllPending = false;
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Without a scene, a renderer or a view node there is nothing to draw into, so all widgets go;
  // the full update after these are set builds them again.
  if (!scene || !this->GetRenderer() || !this->GetKSDLDisplayableNode())
  {
    d->RemoveAllWidgets();
    return;
  }
  // The interaction and selection nodes: place mode and the active list.
  vtkKSDLInteractionNode* interaction = d->InteractionNode();
  // A scene can get a new interaction node; the observation moves along with it, and the same
  // happens for the selection node below.
  if (interaction != d->ObservedInteractionNode)
  {
    if (d->ObservedInteractionNode)
    {
      this->UnobserveNode(d->ObservedInteractionNode);
    }
    d->ObservedInteractionNode = interaction;
    if (interaction)
    {
      this->ObserveNode(interaction, { vtkKSDLInteractionNode::InteractionModeChangedEvent });
      // Starts from the node's current mode, so the first mode event is compared with the real
      // previous one. If the scene is already in Place, leaving it is noticed.
      d->LastInteractionMode = interaction->GetCurrentInteractionMode();
    }
  }
  vtkKSDLSelectionNode* selection = d->SelectionNode();
  if (selection != d->ObservedSelectionNode)
  {
    if (d->ObservedSelectionNode)
    {
      this->UnobserveNode(d->ObservedSelectionNode);
    }
    d->ObservedSelectionNode = selection;
    if (selection)
    {
      this->ObserveNode(selection,
        { vtkKSDLSelectionNode::ActivePlaceNodeIDChangedEvent,
          vtkKSDLSelectionNode::ActivePlaceNodeClassNameChangedEvent, vtkKSDLSelectionNode::UnitModifiedEvent });
    }
  }
  // Markups nodes no longer in the scene lose their widgets.
  for (auto it = d->DisplayOwners.begin(); it != d->DisplayOwners.end(); ++it)
  {
    vtkKSDLMarkupsNode* node = it->second;
    if (!node || node->GetScene() != scene)
    {
      d->RemoveWidgetsOf(node);
      it = d->DisplayOwners.begin();
      if (it == d->DisplayOwners.end())
      {
        break;
      }
    }
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLMarkupsNode", nodes);
  for (vtkKSDLNode* n : nodes)
  {
    vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(n);
    if (!markups)
    {
      continue;
    }
    this->ObserveNode(markups, MarkupsNodeEvents);
    d->UpdateWidgets(markups);
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node))
  {
    this->ObserveNode(markups, MarkupsNodeEvents);
    // A list may arrive before its display nodes, and no widget is made without one. Its
    // DisplayModifiedEvent defers the list again, so a display node that comes later is picked up.
    this->Internal->Defer(markups);
  }
  else if (vtkKSDLInteractionNode::SafeDownCast(node) || vtkKSDLSelectionNode::SafeDownCast(node))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // Removal is not deferred: a widget must not be drawn or picked after its node has left the
  // scene.
  if (vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node))
  {
    this->UnobserveNode(markups);
    this->Internal->RemoveWidgetsOf(markups);
    this->RequestRender();
  }
  else if (vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node))
  {
    // The maps are keyed by raw pointers, so the entry has to go now, before the display node can
    // be deleted and its address used again.
    auto it = this->Internal->Widgets.find(display);
    if (it != this->Internal->Widgets.end())
    {
      this->Internal->RemoveWidget(it->second);
      this->Internal->DisplayOwners.erase(display);
      this->Internal->Widgets.erase(it);
      this->RequestRender();
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::OnKSDLSceneEndClose()
{
  // The nodes are leaving with the scene, so the record is simply forgotten and no previews are
  // taken back from them.
  previewPoints().Clear();
  this->Internal->RemoveAllWidgets();
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject*)
{
  // The slice moved or was turned: everything in it is drawn again.
  this->Internal->DeferAll();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  // Markups events and changes of the length unit are only noted here for the next update. Mode
  // and selection changes act at once, because previews must not remain in a list after placement
  // has ended or moved on.
  vtkInternal* d = this->Internal;
  if (vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(caller))
  {
    d->Defer(markups);
    return;
  }
  if (caller == d->ObservedSelectionNode && event == vtkKSDLSelectionNode::UnitModifiedEvent)
  {
    // Measurement labels are written in the scene's length unit.
    d->DeferAll();
    return;
  }
  if (caller == d->ObservedInteractionNode || caller == d->ObservedSelectionNode)
  {
    vtkKSDLInteractionNode* interaction = d->ObservedInteractionNode;
    const int mode = interaction ? interaction->GetCurrentInteractionMode() : 0;
    const bool leftPlaceMode =
      d->LastInteractionMode == vtkKSDLInteractionNode::Place && mode != vtkKSDLInteractionNode::Place;
    d->LastInteractionMode = mode;
    // Leaving Place ends the previews. So does a new active list or class, since the previews sit
    // in the list that was active before.
    if (leftPlaceMode || caller == d->ObservedSelectionNode)
    {
      vtkInternal::RemovePreviewPoints();
    }
    return;
  }
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayableManager::IsPlacing()
{
  vtkInternal* d = this->Internal;
  vtkKSDLInteractionNode* interaction = d->InteractionNode();
  vtkKSDLSelectionNode* selection = d->SelectionNode();
  if (!interaction || !selection || interaction->GetCurrentInteractionMode() != vtkKSDLInteractionNode::Place)
  {
    return false;
  }
  const char* className = selection->GetActivePlaceNodeClassName();
  if (!className || !*className)
  {
    return false;
  }
  // With a logic the class must belong to a registered type. Without one the name's first 14
  // characters, the length of "vtkKSDLMarkups", decide.
  if (vtkTarnelMarkupsLogic* logic = d->MarkupsLogic())
  {
    for (const std::string& type : logic->GetRegisteredMarkupsTypes())
    {
      if (logic->GetClassNameByMarkupsType(type.c_str()) == className)
      {
        return true;
      }
    }
    return false;
  }
  return std::strncmp(className, "vtkKSDLMarkups", 14) == 0;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsNode* vtkKSDLMarkupsDisplayableManager::GetPlaceNode(bool create)
{
  vtkInternal* d = this->Internal;
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLSelectionNode* selection = d->SelectionNode();
  vtkKSDLInteractionNode* interaction = d->InteractionNode();
  if (!scene || !selection || !this->IsPlacing())
  {
    return nullptr;
  }
  const std::string className = selection->GetActivePlaceNodeClassName();
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(
    selection->GetActivePlaceNodeID() ? scene->GetNodeByID(selection->GetActivePlaceNodeID()) : nullptr);
  // An active list of another class is ignored as if there were none, so a press starts a new list
  // of the wanted class.
  if (node && !node->IsA(className.c_str()))
  {
    node = nullptr;
  }
  auto takesPoint = [](vtkKSDLMarkupsNode* markups) {
    for (int n = markups->GetControlPointPlacementStartIndex(); n < markups->GetNumberOfControlPoints(); ++n)
    {
      const int status = markups->GetNthControlPointPositionStatus(n);
      if (status == vtkKSDLMarkupsNode::PositionUndefined || status == vtkKSDLMarkupsNode::PositionPreview)
      {
        return true;
      }
    }
    for (int n = 0; n < markups->GetNumberOfControlPoints(); ++n)
    {
      const int status = markups->GetNthControlPointPositionStatus(n);
      if (status == vtkKSDLMarkupsNode::PositionUndefined || status == vtkKSDLMarkupsNode::PositionPreview)
      {
        return true;
      }
    }
    // A negative maximum means no limit. With a maximum of 3, a list of 2 points takes another and
    // a list of 3 does not. A list with a fixed number takes points just in its undefined or
    // preview places.
    const int maximum = markups->GetMaximumNumberOfControlPoints();
    return !markups->GetFixedNumberOfControlPoints() && (maximum < 0 || markups->GetNumberOfControlPoints() < maximum);
  };
  if (node && !node->GetLocked() && takesPoint(node))
  {
    return node;
  }
  // A locked list takes no points; a full one gives way to a new list only
  // while placing is persistent (or when there is no list yet).
  if (!create || (node && node->GetLocked()))
  {
    return nullptr;
  }
  if (node && interaction && !interaction->GetPlaceModePersistence())
  {
    return nullptr;
  }
  vtkKSDLMarkupsNode* created = nullptr;
  if (vtkTarnelMarkupsLogic* logic = d->MarkupsLogic())
  {
    created = logic->AddNewMarkupsNode(className, std::string(), scene);
  }
  else
  {
    // Without a logic, the display nodes and the selection of the new list as active are done
    // here. Without the latter the next click would not find this list and would start another.
    created = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass(className));
    if (created)
    {
      created->CreateDefaultDisplayNodes();
      selection->SetActivePlaceNodeID(created->GetID());
    }
  }
  return created;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayableManager::GetPlacePosition(const int position[2], double world[3])
{
  vtkRenderer* renderer = this->GetRenderer();
  if (!renderer)
  {
    return false;
  }
  // Results are in world coordinates. world is written only when true is returned, so callers must
  // test the result before using it.
  const double p[2] = { static_cast<double>(position[0]), static_cast<double>(position[1]) };
  if (this->Is2D())
  {
    vtkKSDLSliceNode* slice = vtkKSDLSliceNode::SafeDownCast(this->GetKSDLDisplayableNode());
    double xyz[3];
    vtkKSDLAbstractSliceViewDisplayableManager::ConvertDeviceToXYZ(renderer, slice, p[0], p[1], xyz);
    double in[4] = { xyz[0], xyz[1], 0.0, 1.0 };
    double out[4];
    slice->GetXYToRAS()->MultiplyPoint(in, out);
    std::copy(out, out + 3, world);
    return true;
  }
  // 3D: the visible surface under the mouse (models, slices, volumes), else
  // the plane through the focal point facing the camera.
  vtkKSDLSelectionNode* selection = this->Internal->SelectionNode();
  vtkKSDLMarkupsNode* node = nullptr;
  if (selection && selection->GetActivePlaceNodeID() && this->GetKSDLScene())
  {
    node = vtkKSDLMarkupsNode::SafeDownCast(this->GetKSDLScene()->GetNodeByID(selection->GetActivePlaceNodeID()));
  }
  vtkKSDLMarkupsDisplayNode* display = node ? node->GetMarkupsDisplayNode() : nullptr;
  // With no active list yet there is no snap mode to read, and placement goes onto the visible
  // surface.
  const bool snap = !display || display->GetSnapMode() == vtkKSDLMarkupsDisplayNode::SnapModeToVisibleSurface;
  // A pick that hits nothing falls through to the camera plane, so clicking into empty space still
  // places a point.
  if (snap && this->Internal->Picker->Pick(p[0], p[1], 0.0, renderer))
  {
    this->Internal->Picker->GetPickPosition(world);
    return true;
  }
  vtkCamera* camera = renderer->GetActiveCamera();
  if (!camera)
  {
    return false;
  }
  double focal[3];
  camera->GetFocalPoint(focal);
  renderer->SetWorldPoint(focal[0], focal[1], focal[2], 1.0);
  renderer->WorldToDisplay();
  // Points with the same display depth lie on a plane parallel to the view plane. Taking the focal
  // point's depth and the mouse's x and y therefore gives a point level with the focal point. The
  // depth is copied out because SetDisplayPoint overwrites it.
  const double depth = renderer->GetDisplayPoint()[2];
  renderer->SetDisplayPoint(p[0], p[1], depth);
  renderer->DisplayToWorld();
  const double* h = renderer->GetWorldPoint();
  // The result is homogeneous: (2, 4, 6, 2) stands for the point (1, 2, 3). A zero w is replaced
  // by 1 to avoid dividing by zero.
  const double w = h[3] != 0.0 ? h[3] : 1.0;
  for (int i = 0; i < 3; ++i)
  {
    world[i] = h[i] / w;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayableManager::CanProcessInteractionEvent(unsigned long eventId, double& closestDistance2)
{
  vtkInternal* d = this->Internal;
  // Picking looks at what is drawn: the changes not yet drawn first.
  d->UpdatePending();
  closestDistance2 = std::numeric_limits<double>::max();
  // A drag in progress keeps the mouse.
  if (d->DragWidget && d->DragWidget->IsInteracting())
  {
    if (eventId == vtkCommand::MouseMoveEvent || eventId == vtkCommand::LeftButtonReleaseEvent)
    {
      closestDistance2 = 0.0;
      return true;
    }
  }
  if (this->IsPlacing())
  {
    switch (eventId)
    {
      case vtkCommand::MouseMoveEvent:
        // The view's own drags (pan, zoom) go on while placing.
        if (d->StyleBusy())
        {
          return false;
        }
        closestDistance2 = 0.0;
        return true;
      case vtkCommand::LeftButtonPressEvent: closestDistance2 = 0.0; return true;
      case vtkCommand::LeftButtonReleaseEvent:
        // A release that no placing press came before stays with the view, which may be waiting
        // for it to end a drag of its own.
        if (d->PlacePressed)
        {
          closestDistance2 = 0.0;
          return true;
        }
        return false;
      case vtkCommand::KeyPressEvent:
      {
        vtkRenderWindowInteractor* interactor = this->GetInteractor();
        const char* key = interactor ? interactor->GetKeySym() : nullptr;
        // Escape is the one key claimed while placing; ProcessInteractionEvent relies on this and
        // does not look at the key again.
        if (key && !std::strcmp(key, "Escape"))
        {
          closestDistance2 = 0.0;
          return true;
        }
        return false;
      }
      default: return false;
    }
  }
  int position[2];
  d->EventPosition(position);
  switch (eventId)
  {
    case vtkCommand::MouseMoveEvent:
    {
      // Hovering highlights the part under the mouse; the event stays with
      // the view (its drags and the other managers go on).
      if (d->StyleBusy() || (d->MenuWidget))
      {
        return false;
      }
      int type = 0;
      int index = -1;
      double distance2 = 0.0;
      vtkTarnelMarkupsWidget* widget = d->FindComponent(position, type, index, distance2);
      // A widget that cannot be edited shows no highlight, and an earlier one is switched off by
      // the call below.
      if (widget && !widget->IsInteractive())
      {
        widget = nullptr;
      }
      d->SetHover(widget, widget ? type : 0, widget ? index : -1);
      return false;
    }
    case vtkCommand::LeftButtonPressEvent:
    case vtkCommand::RightButtonPressEvent:
    case vtkCommand::KeyPressEvent:
    {
      int type = 0;
      int index = -1;
      double distance2 = 0.0;
      vtkTarnelMarkupsWidget* widget = d->FindComponent(position, type, index, distance2);
      if (!widget)
      {
        return false;
      }
      // A left press on such a widget goes to the view. A right press is still accepted, so its
      // menu can be opened.
      if (eventId == vtkCommand::LeftButtonPressEvent && !widget->IsInteractive())
      {
        return false;
      }
      if (eventId == vtkCommand::KeyPressEvent)
      {
        vtkRenderWindowInteractor* interactor = this->GetInteractor();
        const char* key = interactor ? interactor->GetKeySym() : nullptr;
        // strcmp gives 0 for equal strings, so this refuses keys that are neither Delete nor
        // BackSpace, and parts that are not control points.
        if (!key || (std::strcmp(key, "Delete") && std::strcmp(key, "BackSpace")) ||
            type != vtkTarnelMarkupsWidget::ComponentControlPoint || !widget->IsInteractive())
        {
          return false;
        }
      }
      // The true distance is reported here, not zero, since the claim depends on how near the
      // markup is.
      closestDistance2 = distance2;
      return true;
    }
    case vtkCommand::RightButtonReleaseEvent:
      if (d->MenuWidget)
      {
        closestDistance2 = 0.0;
        return true;
      }
      return false;
    case vtkCommand::LeaveEvent:
      if (d->HoverWidget)
      {
        // The mouse has left the view, so no move event will come to switch the highlight off.
        d->SetHover(nullptr, 0, -1);
      }
      return false;
    default: return false;
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayableManager::ProcessInteractionEvent(unsigned long eventId)
{
  vtkInternal* d = this->Internal;
  // Widgets are brought up to date before picking, as in CanProcessInteractionEvent, since nodes
  // may have changed between the two calls.
  d->UpdatePending();
  int position[2];
  d->EventPosition(position);
  const double displayPosition[2] = { static_cast<double>(position[0]), static_cast<double>(position[1]) };

  // Dragging.
  if (d->DragWidget && d->DragWidget->IsInteracting())
  {
    if (eventId == vtkCommand::MouseMoveEvent)
    {
      vtkTarnelMarkupsWidget* widget = d->DragWidget;
      double snapped[3];
      const double* snap = nullptr;
      vtkKSDLMarkupsDisplayNode* display = widget->GetMarkupsDisplayNode();
      // Snapping applies to control points in 3D views whose display asks for it. The pick comes
      // last, so it is not run when one of the cheaper tests fails. On a miss snap stays null and
      // the widget gets the display position alone.
      if (!this->Is2D() && display && display->GetSnapMode() == vtkKSDLMarkupsDisplayNode::SnapModeToVisibleSurface &&
          widget->GetActiveComponentType() == vtkTarnelMarkupsWidget::ComponentControlPoint &&
          d->Picker->Pick(displayPosition[0], displayPosition[1], 0.0, this->GetRenderer()))
      {
        d->Picker->GetPickPosition(snapped);
        snap = snapped;
      }
      widget->ContinueInteraction(displayPosition, snap);
      this->RequestRender();
      return true;
    }
    if (eventId == vtkCommand::LeftButtonReleaseEvent)
    {
      // The widget ends its interaction while DragWidget still refers to it; after that, picking
      // and hovering work normally again.
      d->DragWidget->EndInteraction();
      d->DragWidget = nullptr;
      this->RequestRender();
      return true;
    }
  }

  if (this->IsPlacing())
  {
    vtkKSDLInteractionNode* interaction = d->InteractionNode();
    switch (eventId)
    {
      case vtkCommand::MouseMoveEvent:
      {
        // The next point follows the mouse.
        vtkKSDLMarkupsNode* node = this->GetPlaceNode(false);
        double world[3];
        if (!node || !this->GetPlacePosition(position, world))
        {
          return false;
        }
        // Example with two defined points: the first move appends point 2 and makes it a preview;
        // the next moves find that preview and shift it. A click defines point 2, and the move
        // after it appends point 3.
        int n = nextPlacementIndex(node);
        if (n < 0)
        {
          n = node->AddControlPointUndefined();
          if (n < 0)
          {
            // The list refused another point, but the move is still consumed.
            return true;
          }
          // Recorded as added, so giving up the placement removes the point altogether. An
          // undefined point that existed before is recorded as shown and merely loses its position
          // again.
          PreviewPoints::Of(previewPoints().Added, node).insert(node->GetNthControlPointID(n));
        }
        else if (node->GetNthControlPointPositionStatus(n) == vtkKSDLMarkupsNode::PositionUndefined)
        {
          PreviewPoints::Of(previewPoints().Shown, node).insert(node->GetNthControlPointID(n));
        }
        node->SetNthControlPointPositionWorld(n, world, vtkKSDLMarkupsNode::PositionPreview);
        this->RequestRender();
        return true;
      }
      case vtkCommand::LeftButtonPressEvent:
      {
        // Set before any early return, so the release after this press is claimed while placing
        // goes on, even when no point could be put.
        d->PlacePressed = true;
        double world[3];
        vtkKSDLMarkupsNode* node = this->GetPlaceNode(true);
        if (!node || !this->GetPlacePosition(position, world))
        {
          // The press is consumed although nothing was placed; otherwise the view would start a
          // drag in the middle of placing.
          return true;
        }
        // The point being placed: the preview, the first undefined point
        // from the placement start index, or a new one.
        int n = nextPlacementIndex(node);
        // The position, the widget's own adjustment and the new start index form one modification
        // of the node. The returned value goes back to EndModify, so that a modification already
        // open around this one stays open.
        int wasModifying = node->StartModify();
        if (n < 0)
        {
          n = node->AddControlPointWorld(world);
        }
        else
        {
          // Turning the preview into a defined point keeps its index and ID, so no extra point
          // appears at the click.
          node->SetNthControlPointPositionWorld(n, world, vtkKSDLMarkupsNode::PositionDefined);
        }
        if (n >= 0)
        {
          // Has to follow the placement, since an appended point has no ID before that. From here
          // on the end of place mode leaves this point alone.
          previewPoints().Forget(node, node->GetNthControlPointID(n));
          if (vtkTarnelMarkupsWidget* widget = d->WidgetOf(node))
          {
            widget->OnControlPointPlaced(n);
          }
          // The next placement starts after this point.
          node->SetControlPointPlacementStartIndex(n + 1);
        }
        node->EndModify(wasModifying);
        // A complete list, or a point list's one point when placing is not
        // persistent, ends the placement; a curve takes points until the user
        // stops placing (Escape).
        bool waiting = false;
        // All points are checked, not just those after the new one, because undefined points may
        // lie before the start index.
        for (int i = 0; i < node->GetNumberOfControlPoints(); ++i)
        {
          const int status = node->GetNthControlPointPositionStatus(i);
          waiting =
            waiting || status == vtkKSDLMarkupsNode::PositionUndefined || status == vtkKSDLMarkupsNode::PositionPreview;
        }
        const bool persistent = interaction && interaction->GetPlaceModePersistence();
        const int maximum = node->GetMaximumNumberOfControlPoints();
        // Example: with a maximum of 2, the second click gives 2 >= 2 with nothing waiting and
        // ends the placement. A list without a limit has a negative maximum and is never complete
        // in this sense.
        const bool complete = !waiting && maximum >= 0 && node->GetNumberOfControlPoints() >= maximum;
        const bool pointList = node->IsA("vtkKSDLMarkupsFiducialNode") != 0;
        if (interaction && (complete || (pointList && !persistent && !waiting)))
        {
          interaction->EndPlacement();
        }
        this->RequestRender();
        return true;
      }
      case vtkCommand::LeftButtonReleaseEvent: d->PlacePressed = false; return true;
      case vtkCommand::KeyPressEvent:
        if (interaction)
        {
          // Leaving Place sends a mode event that may already take the previews back; the call
          // below then finds the record empty and does nothing.
          interaction->SwitchToViewTransformMode();
        }
        vtkInternal::RemovePreviewPoints();
        return true;
      default: return false;
    }
  }

  int type = 0;
  int index = -1;
  double distance2 = 0.0;
  switch (eventId)
  {
    case vtkCommand::LeftButtonPressEvent:
    {
      vtkTarnelMarkupsWidget* widget = d->FindComponent(position, type, index, distance2);
      if (!widget || !widget->StartInteraction(type, index, displayPosition))
      {
        // A locked point under the mouse: nothing moves, and the view does
        // not take the drag either.
        return widget != nullptr;
      }
      // Sets the active component, which the drag code reads to decide on snapping, so it has to
      // be set before the first move arrives.
      d->SetHover(widget, type, index);
      d->DragWidget = widget;
      return true;
    }
    case vtkCommand::RightButtonPressEvent:
    {
      vtkTarnelMarkupsWidget* widget = d->FindComponent(position, type, index, distance2);
      if (!widget)
      {
        return false;
      }
      // The press just remembers what was hit. The part is not picked again at the release, so the
      // menu belongs to the part under the press.
      d->MenuWidget = widget;
      d->MenuType = type;
      d->MenuIndex = index;
      d->MenuPressPosition[0] = position[0];
      d->MenuPressPosition[1] = position[1];
      return true;
    }
    case vtkCommand::RightButtonReleaseEvent:
    {
      vtkTarnelMarkupsWidget* widget = d->MenuWidget;
      // Cleared before any return, because hovering is suspended for as long as it is set.
      d->MenuWidget = nullptr;
      // Each axis is compared by itself and must exceed 3 pixels: an offset of (3, 3) still opens
      // the menu, (4, 0) does not. Just the press and release positions count, so a path that
      // returns to its start is a click. The release is consumed either way if the press was.
      if (!widget || std::abs(position[0] - d->MenuPressPosition[0]) > ClickTolerance ||
          std::abs(position[1] - d->MenuPressPosition[1]) > ClickTolerance)
      {
        return widget != nullptr;
      }
      vtkKSDLMarkupsDisplayNode* display = widget->GetMarkupsDisplayNode();
      vtkKSDLMarkupsNode* node = widget->GetMarkupsNode();
      if (!display || !node)
      {
        return true;
      }
      vtkNew<vtkKSDLInteractionEventData> eventData;
      eventData->SetComponentType(d->MenuType);
      eventData->SetComponentIndex(d->MenuIndex);
      eventData->SetViewNode(vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode()));
      eventData->SetDisplayPosition(position);
      double world[3];
      // For a control point the event carries the point's own position rather than that of the
      // mouse. The point may have been removed while the button was down, so its existence is
      // tested first.
      if (d->MenuType == vtkTarnelMarkupsWidget::ComponentControlPoint && node->ControlPointExists(d->MenuIndex))
      {
        node->GetNthControlPointPositionWorld(d->MenuIndex, world);
      }
      else
      {
        double center[3];
        widget->DisplayToWorld(displayPosition, nullptr, center);
        std::copy(center, center + 3, world);
      }
      eventData->SetWorldPosition(world);
      // No menu is built here; whoever observes the display node receives the part, the view and
      // both positions and reacts to them.
      display->InvokeEvent(vtkKSDLDisplayNode::MenuEvent, eventData);
      return true;
    }
    case vtkCommand::KeyPressEvent:
    {
      vtkTarnelMarkupsWidget* widget = d->FindComponent(position, type, index, distance2);
      vtkKSDLMarkupsNode* node = widget ? widget->GetMarkupsNode() : nullptr;
      // CanProcessInteractionEvent has already checked the key and the widget; the lock of the
      // single point is checked here.
      if (!node || type != vtkTarnelMarkupsWidget::ComponentControlPoint || node->GetNthControlPointLocked(index))
      {
        return false;
      }
      // The highlight refers to the point by index. Removing the point shifts the later ones down,
      // and the highlight would pass to a neighbour.
      d->SetHover(nullptr, 0, -1);
      if (node->GetFixedNumberOfControlPoints())
      {
        // A list with a fixed number of points must keep its count, so the point becomes undefined
        // and can be placed again later.
        node->UnsetNthControlPointPosition(index);
      }
      else
      {
        node->RemoveNthControlPoint(index);
      }
      this->RequestRender();
      return true;
    }
    default: return false;
  }
}

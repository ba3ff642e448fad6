#include "vtkKSDLColorLegendDisplayableManager.h"

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>

#include <vtkCommand.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarsToColors.h>
#include <vtkSmartPointer.h>
#include <vtkTextProperty.h>
#include <vtkVariant.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

vtkStandardNewMacro(vtkKSDLColorLegendDisplayableManager);

namespace
{
vtkKSDLAbstractDisplayableManager* newColorLegendDisplayableManager()
{
  return vtkKSDLColorLegendDisplayableManager::New();
}

/// Enters the manager into the class registry when the library is loaded.
struct RegisterColorLegendDisplayableManager
{
  RegisterColorLegendDisplayableManager()
  {
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLColorLegendDisplayableManager",
      &newColorLegendDisplayableManager);
  }
};
const RegisterColorLegendDisplayableManager registerColorLegendDisplayableManager;

/// The range of values the legend spans: the window of a scalar volume,
/// else the display node's scalar range, else the colour table's entries.
void legendRange(vtkKSDLDisplayNode* display, vtkKSDLColorNode* colorNode, double range[2])
{
  if (auto* volumeDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(display))
  {
    range[0] = volumeDisplay->GetWindowLevelMin();
    range[1] = volumeDisplay->GetWindowLevelMax();
  }
  else
  {
    display->GetDisplayScalarRange(range);
  }
  if (!(range[1] > range[0]))
  {
    range[0] = 0.0;
    range[1] = std::max(1, colorNode->GetNumberOfColors() - 1);
  }
}
/// Whether \a format prints one floating-point value and nothing else:
/// text, "%%", and exactly one conversion of e, E, f, F, g or G with
/// flags, width and precision. The bar prints its labels with the format,
/// so any other conversion (a "%s" or "%n" of a user's format) would read
/// or write memory that is not there.
bool isValueFormat(const std::string& format)
{
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i)
  {
    if (format[i] != '%')
    {
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%')
    {
      continue;
    }
    while (i < format.size() && strchr("-+ #0", format[i]))
    {
      ++i;
    }
    for (int part = 0; part < 2; ++part)
    {
      size_t digits = 0;
      while (i < format.size() && isdigit(static_cast<unsigned char>(format[i])) && digits < 3)
      {
        ++i;
        ++digits;
      }
      if (part == 0 && i < format.size() && format[i] == '.')
      {
        ++i;
      }
      else
      {
        break;
      }
    }
    if (i >= format.size() || !strchr("eEfFgG", format[i]))
    {
      return false;
    }
    ++conversions;
  }
  return conversions == 1;
}
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelColorsModuleKSDLDisplayableManager_AutoInit()
{
  // Loading the library ran the registration; the call only keeps the link.
  (void)registerColorLegendDisplayableManager;
}

//----------------------------------------------------------------------------
class vtkKSDLColorLegendDisplayableManager::vtkInternal
{
public:
  struct Legend
  {
    vtkNew<vtkScalarBarActor> Actor;
    vtkSmartPointer<vtkScalarsToColors> Colors;
  };
  std::map<vtkKSDLColorLegendDisplayNode*, std::unique_ptr<Legend>> Legends;
  vtkRenderer* Renderer = nullptr;

  void removeAll()
  {
    for (auto& item : this->Legends)
    {
      if (this->Renderer)
      {
        this->Renderer->RemoveViewProp(item.second->Actor);
      }
    }
    this->Legends.clear();
  }
};

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayableManager::vtkKSDLColorLegendDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayableManager::~vtkKSDLColorLegendDisplayableManager()
{
  this->Internal->removeAll();
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfVisibleColorLegends: " << this->GetNumberOfVisibleColorLegends() << "\n";
}

//----------------------------------------------------------------------------
vtkScalarBarActor* vtkKSDLColorLegendDisplayableManager::GetColorLegendActor(
  vtkKSDLColorLegendDisplayNode* legend) const
{
  auto it = this->Internal->Legends.find(legend);
  return it == this->Internal->Legends.end() ? nullptr : it->second->Actor.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLColorLegendDisplayableManager::GetNumberOfVisibleColorLegends() const
{
  return static_cast<int>(this->Internal->Legends.size());
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (vtkKSDLColorLegendDisplayNode::SafeDownCast(node))
  {
    // A legend joins the scene before its volume (or model) takes it as a
    // display node (that needs the legend's identifier and does not modify
    // the legend): it is drawn at the view's next render, attached by then.
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  if (vtkKSDLColorLegendDisplayNode::SafeDownCast(node) || vtkKSDLDisplayNode::SafeDownCast(node) ||
      vtkKSDLColorNode::SafeDownCast(node))
  {
    // The legend of a removed node goes at once: its actor must not outlive it.
    auto it = this->Internal->Legends.find(vtkKSDLColorLegendDisplayNode::SafeDownCast(node));
    if (it != this->Internal->Legends.end())
    {
      if (this->Internal->Renderer)
      {
        this->Internal->Renderer->RemoveViewProp(it->second->Actor);
      }
      this->Internal->Legends.erase(it);
    }
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  this->RequestUpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  vtkRenderer* renderer = this->GetRenderer();
  if (renderer != this->Internal->Renderer)
  {
    this->Internal->removeAll();
    this->Internal->Renderer = renderer;
  }
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLNode* viewNode = this->GetKSDLDisplayableNode();
  if (!renderer || !scene || !viewNode)
  {
    this->Internal->removeAll();
    this->RequestRender();
    return;
  }

  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLColorLegendDisplayNode", nodes);
  std::map<vtkKSDLColorLegendDisplayNode*, bool> shown;
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLColorLegendDisplayNode* legend = vtkKSDLColorLegendDisplayNode::SafeDownCast(node);
    this->ObserveNode(legend);
    vtkKSDLDisplayNode* display = legend->GetPrimaryDisplayNode();
    vtkKSDLColorNode* colorNode = display ? vtkKSDLColorNode::SafeDownCast(display->GetColorNode()) : nullptr;
    if (display)
    {
      this->ObserveNode(display);
    }
    if (colorNode)
    {
      this->ObserveNode(colorNode);
    }
    if (!legend->GetVisibility() || !legend->IsDisplayableInView(viewNode->GetID()) || !colorNode ||
        !colorNode->GetScalarsToColors() || colorNode->GetNumberOfColors() < 1)
    {
      continue;
    }
    shown[legend] = true;
    std::unique_ptr<vtkInternal::Legend>& entry = this->Internal->Legends[legend];
    if (!entry)
    {
      entry.reset(new vtkInternal::Legend);
      entry->Actor->PickableOff();
      renderer->AddViewProp(entry->Actor);
    }
    vtkScalarBarActor* actor = entry->Actor;

    // A copy of the colours, so that the colour node's own range stays.
    vtkScalarsToColors* source = colorNode->GetScalarsToColors();
    vtkSmartPointer<vtkScalarsToColors> colors;
    colors.TakeReference(source->NewInstance());
    colors->DeepCopy(source);
    if (legend->GetUseColorNamesForLabels())
    {
      // One swatch per defined entry, labelled with its name.
      vtkLookupTable* table = vtkLookupTable::SafeDownCast(colors);
      if (table)
      {
        table->SetRange(0.0, std::max(1, colorNode->GetNumberOfColors() - 1));
      }
      colors->ResetAnnotations();
      for (int i = 0; i < colorNode->GetNumberOfColors(); ++i)
      {
        const char* name = colorNode->GetColorName(i);
        if (colorNode->GetColorDefined(i) && name && *name)
        {
          colors->SetAnnotation(vtkVariant(i), name);
        }
      }
      colors->SetIndexedLookup(true);
      actor->SetDrawAnnotations(true);
      actor->SetNumberOfLabels(0);
      actor->SetMaximumNumberOfColors(std::max(2, colorNode->GetNumberOfColors()));
    }
    else
    {
      double range[2];
      legendRange(display, colorNode, range);
      colors->SetIndexedLookup(false);
      colors->SetRange(range);
      colors->ResetAnnotations();
      actor->SetDrawAnnotations(false);
      actor->SetNumberOfLabels(legend->GetNumberOfLabels());
      actor->SetMaximumNumberOfColors(legend->GetMaxNumberOfColors());
      // A format that does not print one number falls back to the default.
      const std::string format = legend->GetLabelFormat();
      actor->SetLabelFormat(
        isValueFormat(format) ? format.c_str() : vtkKSDLColorLegendDisplayNode::GetDefaultLabelFormat());
    }
    entry->Colors = colors;
    actor->SetLookupTable(colors);
    actor->SetTitle(legend->GetTitleText().c_str());
    actor->GetTitleTextProperty()->ShallowCopy(legend->GetTitleTextProperty());
    actor->GetLabelTextProperty()->ShallowCopy(legend->GetLabelTextProperty());
    actor->GetAnnotationTextProperty()->ShallowCopy(legend->GetLabelTextProperty());

    // The position places the bar inside the view: 0 at the left (bottom)
    // edge, 1 at the right (top) edge.
    const bool vertical = legend->GetOrientation() == vtkKSDLColorLegendDisplayNode::Vertical;
    const double shortSide = std::max(0.01, std::min(1.0, legend->GetSize()[0]));
    const double longSide = std::max(0.01, std::min(1.0, legend->GetSize()[1]));
    const double width = vertical ? shortSide : longSide;
    const double height = vertical ? longSide : shortSide;
    const double* position = legend->GetPosition();
    const double x = std::max(0.0, std::min(1.0, position[0])) * (1.0 - width);
    const double y = std::max(0.0, std::min(1.0, position[1])) * (1.0 - height);
    if (vertical)
    {
      actor->SetOrientationToVertical();
    }
    else
    {
      actor->SetOrientationToHorizontal();
    }
    actor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
    actor->GetPositionCoordinate()->SetValue(x, y);
    actor->SetWidth(width);
    actor->SetHeight(height);
    actor->VisibilityOn();
  }
  // Legends no longer shown here.
  for (auto it = this->Internal->Legends.begin(); it != this->Internal->Legends.end();)
  {
    if (shown.count(it->first))
    {
      ++it;
      continue;
    }
    renderer->RemoveViewProp(it->second->Actor);
    it = this->Internal->Legends.erase(it);
  }
  this->RequestRender();
}

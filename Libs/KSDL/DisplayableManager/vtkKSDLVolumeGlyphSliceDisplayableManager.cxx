/*
 * Keeps one 2D actor per drawn glyph display node of the scene's volumes and rebuilds the whole
 * set whenever something it depends on changes. Actors are made in one place, UpdateFromKSDL: it
 * drops the old ones, walks the volumes, has each display node make its glyphs for the current
 * slice plane, moves them into view pixels and picks their colouring. The scene and node handlers
 * only decide whether to run it at once or to request it. The getters read the map in vtkInternal,
 * so a pointer they return may be released by the next rebuild unless the caller takes a
 * reference.
 */
#include "vtkKSDLVolumeGlyphSliceDisplayableManager.h"

#include <vtkKSDLColorNode.h>
#include <vtkKSDLDiffusionTensorDisplayPropertiesNode.h>
#include <vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkActor2D.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkScalarsToColors.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>

#include <map>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLVolumeGlyphSliceDisplayableManager);

// An entry is stored only after its actor was added to the renderer, so a failed lookup means that
// nothing is drawn for that display node.
class vtkKSDLVolumeGlyphSliceDisplayableManager::vtkInternal
{
public:
  struct Pipeline
  {
    vtkSmartPointer<vtkActor2D> Actor;
    // Already in view pixels; the actor's mapper reads this same object.
    vtkSmartPointer<vtkPolyData> Glyphs;
  };
  std::map<std::string, Pipeline> Pipelines;
};

namespace
{
/// The colours of a glyph display node: a copy of its colour table (so that
/// the range set here does not change the table others use), a rainbow
/// when it has none.
vtkSmartPointer<vtkScalarsToColors> GlyphColors(vtkKSDLDisplayNode* display)
{
  vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(display->GetColorNode());
  vtkScalarsToColors* table = colorNode ? colorNode->GetScalarsToColors() : nullptr;
  if (table)
  {
    // NewInstance keeps the concrete class of the table, and Take adopts the reference it returns,
    // so the copy is freed with its last user.
    vtkSmartPointer<vtkScalarsToColors> copy = vtkSmartPointer<vtkScalarsToColors>::Take(table->NewInstance());
    copy->DeepCopy(table);
    return copy;
  }
  vtkSmartPointer<vtkLookupTable> rainbow = vtkSmartPointer<vtkLookupTable>::New();
  // Hue 0.667 is blue and 0 is red, so low values are blue and high ones red.
  rainbow->SetHueRange(0.667, 0.0);
  rainbow->Build();
  return rainbow;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLVolumeGlyphSliceDisplayableManager::vtkKSDLVolumeGlyphSliceDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLVolumeGlyphSliceDisplayableManager::~vtkKSDLVolumeGlyphSliceDisplayableManager()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Actors: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLVolumeGlyphSliceDisplayableManager::GetActorByDisplayNodeID(const char* displayNodeID) const
{
  // A std::string key cannot be made from a null pointer, so a null ID is replaced before the
  // lookup.
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLVolumeGlyphSliceDisplayableManager::GetGlyphsByDisplayNodeID(const char* displayNodeID) const
{
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Glyphs.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLVolumeGlyphSliceDisplayableManager::GetNumberOfActors() const
{
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::Create()
{
  // Builds at once, so that glyph volumes already in the scene show without waiting for an event.
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // Only a volume with a glyph display node changes what is drawn: the
  // others are not looked at again (a rebuild scans every volume).
  bool glyphs = vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(node) ||
                vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(node);
  if (auto* volume = vtkKSDLVolumeNode::SafeDownCast(node))
  {
    // Stops at the first glyph display node found. A volume that gets its glyph node later is
    // covered by the casts above, when that node is itself added to the scene.
    for (int i = 0; !glyphs && i < volume->GetNumberOfDisplayNodes(); ++i)
    {
      glyphs = vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(volume->GetNthDisplayNode(i)) != nullptr;
    }
  }
  if (glyphs)
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // A removed volume no longer lists its display nodes: any volume removed
  // while glyphs are drawn rebuilds.
  if (vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(node) ||
      vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(node) ||
      (vtkKSDLVolumeNode::SafeDownCast(node) && !this->Internal->Pipelines.empty()))
  {
    this->RequestUpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  // The slice moved or the view changed size: other voxels, other pixels.
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  // Changes of the view's own node have their hook, OnKSDLDisplayableNodeModifiedEvent, which
  // rebuilds. The volumes, display nodes and property nodes observed by UpdateFromKSDL are dealt
  // with here.
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (caller != this->GetKSDLDisplayableNode())
  {
    this->UpdateFromKSDL();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeGlyphSliceDisplayableManager::UpdateFromKSDL()
{
  // Cleared before the work starts, so that a request made during the rebuild is not wiped at its
  // end.
  this->SetUpdateFromKSDLRequested(false);
  vtkRenderer* renderer = this->GetRenderer();
  for (auto& entry : this->Internal->Pipelines)
  {
    if (renderer)
    {
      // The renderer holds its own reference to the actor: clearing the map alone would leave the
      // old glyphs on screen.
      renderer->RemoveViewProp(entry.second.Actor);
    }
  }
  this->Internal->Pipelines.clear();
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!renderer || !sliceNode || !scene || !sliceNode->GetID())
  {
    // Needed even with nothing to draw, since the old actors may just have been removed.
    this->RequestRender();
    return;
  }
  int dimensions[3];
  sliceNode->GetDimensions(dimensions);

  std::vector<vtkKSDLNode*> volumes;
  scene->GetNodesByClass("vtkKSDLVolumeNode", volumes);
  for (vtkKSDLNode* node : volumes)
  {
    vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(node);
    if (!volume)
    {
      continue;
    }
    // A volume without glyph display nodes is left before ObserveNode, so that this pass does not
    // tie its changes to a rebuild.
    bool hasGlyphs = false;
    for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
    {
      hasGlyphs = hasGlyphs || vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(volume->GetNthDisplayNode(i));
    }
    if (!hasGlyphs)
    {
      continue;
    }
    this->ObserveNode(volume,
      { vtkCommand::ModifiedEvent, vtkKSDLVolumeNode::ImageDataModifiedEvent,
        vtkKSDLDisplayableNode::DisplayModifiedEvent, vtkKSDLTransformableNode::TransformModifiedEvent });
    // Glyphs are made in the volume's own space and moved by its linear
    // transform (a non-linear one is not followed).
    vtkNew<vtkMatrix4x4> volumeToWorld;
    // A new vtkMatrix4x4 is the identity, so volumeToWorld stays the identity without a transform
    // or with a non-linear one.
    if (vtkKSDLTransformNode* transform = volume->GetParentTransformNode())
    {
      if (transform->IsTransformToWorldLinear())
      {
        transform->GetMatrixTransformToWorld(volumeToWorld);
      }
    }
    vtkNew<vtkMatrix4x4> worldToVolume;
    vtkMatrix4x4::Invert(volumeToWorld, worldToVolume);
    vtkNew<vtkMatrix4x4> xyToVolume;
    // Multiply4x4 puts the product of its first two arguments in the third: a view position goes
    // from XY to RAS first, then into the volume's space, where the glyphs are made.
    vtkMatrix4x4::Multiply4x4(worldToVolume, sliceNode->GetXYToRAS(), xyToVolume);
    vtkNew<vtkMatrix4x4> rasToXY;
    vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXY);
    vtkNew<vtkTransform> volumeToDisplay;
    // With PostMultiply each call below acts after the ones before it: volume to world, world to
    // XY, then the shift. The default order would apply them in reverse.
    volumeToDisplay->PostMultiply();
    volumeToDisplay->Concatenate(volumeToWorld);
    volumeToDisplay->Concatenate(rasToXY);
    // XY has its pixel centres at whole numbers, while pixels counted from their lower left corner
    // have them at halves: XY (10, 20) becomes (10.5, 20.5).
    volumeToDisplay->Translate(0.5, 0.5, 0.0);

    for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLDiffusionTensorVolumeSliceDisplayNode* display =
        vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(volume->GetNthDisplayNode(i));
      if (!display || !display->GetID())
      {
        continue;
      }
      // Observed before the visibility test, because a hidden node must still be heard when it is
      // shown again.
      this->ObserveNode(display, { vtkCommand::ModifiedEvent });
      if (vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = display->GetDiffusionTensorDisplayPropertiesNode())
      {
        // The glyph properties are a node of their own, so an edit there needs its own
        // observation.
        this->ObserveNode(properties, { vtkCommand::ModifiedEvent });
      }
      if (!display->GetVisibility() || !display->IsDisplayableInView(sliceNode->GetID()))
      {
        continue;
      }
      // Take adopts the reference handed over by NewSliceGlyphGeometry; a null result is caught by
      // the next test.
      vtkSmartPointer<vtkPolyData> glyphs =
        vtkSmartPointer<vtkPolyData>::Take(display->NewSliceGlyphGeometry(xyToVolume, dimensions[0], dimensions[1]));
      if (!glyphs || glyphs->GetNumberOfPoints() == 0)
      {
        continue;
      }
      vtkNew<vtkTransformFilter> toDisplay;
      toDisplay->SetInputData(glyphs);
      toDisplay->SetTransform(volumeToDisplay);
      toDisplay->Update();
      vtkInternal::Pipeline pipeline;
      // The smart pointer keeps the output alive after the filter is destroyed at the end of this
      // loop pass.
      pipeline.Glyphs = vtkPolyData::SafeDownCast(toDisplay->GetOutput());
      vtkNew<vtkPolyDataMapper2D> mapper;
      mapper->SetInputData(pipeline.Glyphs);
      vtkDataArray* scalars = pipeline.Glyphs->GetPointData()->GetScalars();
      // Glyphs without scalars fall through to the node's plain colour, even in scalar mode.
      const bool byScalar =
        display->GetColorMode() == vtkKSDLGlyphableVolumeSliceDisplayNode::ColorModeScalar && scalars;
      pipeline.Actor = vtkSmartPointer<vtkActor2D>::New();
      if (byScalar && scalars->GetNumberOfComponents() == 3)
      {
        // Colour by direction: the glyphs carry their colours.
        mapper->ScalarVisibilityOn();
        // The three components are used directly as colours, so neither the colour table nor the
        // scalar range plays a part in this branch.
        mapper->SetColorModeToDirectScalars();
      }
      else if (byScalar)
      {
        double range[2];
        if (display->GetAutoScalarRange())
        {
          // This is the range of the glyphs on the current slice only, so in automatic mode the
          // same value can change colour as the slice moves.
          scalars->GetRange(range);
        }
        else
        {
          display->GetScalarRange(range);
        }
        mapper->ScalarVisibilityOn();
        mapper->SetColorModeToMapScalars();
        mapper->SetLookupTable(GlyphColors(display));
        // Taken for equal bounds and for reversed ones. A range of 5 to 5 becomes 4.5 to 5.5, with
        // 5 in the middle; 8 to 2 becomes 7.5 to 8.5.
        if (!(range[1] > range[0]))
        {
          // One value only: the middle of the table, seen on any background.
          range[0] -= 0.5;
          range[1] = range[0] + 1.0;
        }
        // The mapper writes this range into its lookup table when it maps the scalars, which is
        // why GlyphColors must not return the shared table.
        mapper->SetScalarRange(range[0], range[1]);
      }
      else
      {
        // With scalar visibility on, any scalars present would override the colour set on the
        // actor.
        mapper->ScalarVisibilityOff();
        pipeline.Actor->GetProperty()->SetColor(display->GetColor());
      }
      pipeline.Actor->SetMapper(mapper);
      // Keeps the glyphs from being returned by prop picking.
      pipeline.Actor->PickableOff();
      pipeline.Actor->GetProperty()->SetOpacity(display->GetOpacity());
      pipeline.Actor->GetProperty()->SetLineWidth(1.0f);
      renderer->AddViewProp(pipeline.Actor);
      this->Internal->Pipelines[display->GetID()] = pipeline;
    }
  }
  this->RequestRender();
}

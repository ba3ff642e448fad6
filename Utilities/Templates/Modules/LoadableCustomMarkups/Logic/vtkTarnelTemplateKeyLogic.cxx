#include "vtkTarnelTemplateKeyLogic.h"

#include <vtkKSDLMarkupsTestLineNode.h>
#include <vtkTarnelTestLineWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLScene.h>

#include <vtkNew.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelTemplateKeyLogic);

//----------------------------------------------------------------------------
vtkTarnelTemplateKeyLogic::vtkTarnelTemplateKeyLogic() = default;
vtkTarnelTemplateKeyLogic::~vtkTarnelTemplateKeyLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelTemplateKeyLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelTemplateKeyLogic::RegisterNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("RegisterNodes failed: invalid scene");
    return;
  }
  vtkKSDLApplicationLogic* appLogic = this->GetKSDLApplicationLogic();
  vtkTarnelMarkupsLogic* markupsLogic =
    appLogic ? vtkTarnelMarkupsLogic::SafeDownCast(appLogic->GetModuleLogic("Markups")) : nullptr;
  if (!markupsLogic || markupsLogic == this)
  {
    vtkErrorMacro("RegisterNodes failed: invalid markups module logic");
    return;
  }
  vtkNew<vtkKSDLMarkupsTestLineNode> node;
  // The scene makes nodes of the type (new markups, scene files).
  if (!scene->IsNodeClassRegistered(node->GetClassName()))
  {
    scene->RegisterNodeClass(node);
  }
  // The type with its widget (the views make theirs from it), a create
  // button and no interaction-handle widget of its own (the markups widgets
  // keep the default handles); the markups logic keeps its own references.
  vtkNew<vtkTarnelTestLineWidget> widget;
  markupsLogic->RegisterMarkupsNode(node, widget, true, nullptr);
}

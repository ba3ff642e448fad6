#include "vtkKSDLColorLogic.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLScene.h>

#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cstring>
#include <string>

vtkStandardNewMacro(vtkKSDLColorLogic);

namespace
{
const char* const GreyName = "Grey";
const char* const LabelsName = "Labels";
const int DefaultTableSize = 256;
}

//----------------------------------------------------------------------------
vtkKSDLColorLogic::vtkKSDLColorLogic() = default;

//----------------------------------------------------------------------------
vtkKSDLColorLogic::~vtkKSDLColorLogic() = default;

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DefaultVolumeColorNodeID: " << GetDefaultVolumeColorNodeID() << "\n";
  os << indent << "DefaultLabelMapColorNodeID: " << GetDefaultLabelMapColorNodeID() << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()
{
  return "vtkKSDLColorTableNodeGrey";
}

//----------------------------------------------------------------------------
const char* vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()
{
  return "vtkKSDLColorTableNodeLabels";
}

//----------------------------------------------------------------------------
vtkKSDLColorTableNode* vtkKSDLColorLogic::CreateDefaultColorTable(const char* name)
{
  if (!name || (strcmp(name, GreyName) != 0 && strcmp(name, LabelsName) != 0))
  {
    return nullptr;
  }
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::New();
  table->SetName(name);
  table->SetSingletonTag(name);
  table->SetNumberOfColors(DefaultTableSize);
  const bool grey = strcmp(name, GreyName) == 0;
  for (int i = 0; i < DefaultTableSize; ++i)
  {
    if (grey)
    {
      const double value = i / double(DefaultTableSize - 1);
      table->SetColor(i, std::to_string(i), value, value, value, 1.0);
      continue;
    }
    double hue = i * 0.618033988749895;
    hue -= static_cast<int>(hue);
    double rgb[3];
    vtkMath::HSVToRGB(hue, 0.7, 0.9, rgb, rgb + 1, rgb + 2);
    table->SetColor(i, i == 0 ? std::string("Background") : "Label " + std::to_string(i), rgb[0], rgb[1], rgb[2],
      i == 0 ? 0.0 : 1.0);
  }
  return table;
}

//----------------------------------------------------------------------------
int vtkKSDLColorLogic::AddDefaultColorNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return 0;
  }
  int added = 0;
  for (const char* name : { GreyName, LabelsName })
  {
    vtkSmartPointer<vtkKSDLColorTableNode> table = vtkSmartPointer<vtkKSDLColorTableNode>::Take(CreateDefaultColorTable(name));
    if (auto* existing = vtkKSDLColorTableNode::SafeDownCast(scene->GetSingletonNode(name, "vtkKSDLColorTableNode")))
    {
      // Closing the scene resets the singletons it keeps: fill the table again.
      if (existing->GetNumberOfColors() != DefaultTableSize)
      {
        existing->Copy(table);
      }
      continue;
    }
    if (scene->AddNode(table))
    {
      ++added;
    }
    else
    {
      vtkErrorMacro("AddDefaultColorNodes failed: the scene refused the color table " << name);
    }
  }
  return added;
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::OnKSDLSceneChanged()
{
  this->AddDefaultColorNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::OnKSDLSceneEndClose()
{
  this->AddDefaultColorNodes();
}

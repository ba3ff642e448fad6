/*
 * Gives a scene one unit of measure for each of five quantities, records the choice in the scene's
 * selection node, and keeps a separate scene of ready-made alternatives. That preset scene is
 * filled once, in the constructor, and isn't touched by changes of the application scene. Setting
 * a scene, and the end of each close, import or restore, all lead to AddDefaultUnits(), which adds
 * the units that are missing and repairs assignments that no longer resolve. Lookups go from a
 * quantity through the selection node to a node ID, and from there to the unit node in the scene.
 */
#include "vtkTarnelUnitsLogic.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>

#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cctype>

vtkStandardNewMacro(vtkTarnelUnitsLogic);

namespace
{
/// One unit: name, quantity, prefix, suffix, precision, range, coefficient, offset.
struct UnitDescription
{
  const char* Name;
  // Key of the unit's entry in the selection node; for application units the singleton tag is
  // built from it too.
  const char* Quantity;
  const char* Prefix;
  // UTF-8 text, with signs such as the micro sign written as escaped bytes.
  const char* Suffix;
  int Precision;
  double Minimum;
  double Maximum;
  // Factor from the base unit to the shown one: 90 s times 1/60 is 1.5 min.
  double Coefficient;
  double Offset;
};

// The values of the data are in millimetres, seconds, hertz, metres per
// second and watts per square metre: the coefficients turn them into the
// unit shown.
const UnitDescription ApplicationUnits[] = {
  { "Length", "length", "", "mm", 3, -10000., 10000., 1., 0. },
  { "Time", "time", "", "s", 3, -10000., 10000., 1., 0. },
  { "Frequency", "frequency", "", "Hz", 3, -10000., 10000., 1., 0. },
  { "Velocity", "velocity", "", "m/s", 3, -10000., 10000., 1., 0. },
  { "Intensity", "intensity", "", "W/m\xC2\xB2", 3, -10000., 10000., 1., 0. },
};

// Several units may share a quantity here, and the precision follows the size of the unit: a
// length of 25.4 mm reads 0.0254 in metres, which needs more decimals than 25400 in micrometres.
// For intensity, 1 W/m² is 1000 mW over 10000 cm², hence the factor 0.1.
const UnitDescription PresetUnits[] = {
  { "Metre", "length", "", "m", 6, -10000., 10000., 0.001, 0. },
  { "Centimetre", "length", "", "cm", 4, -10000., 10000., 0.1, 0. },
  { "Millimetre", "length", "", "mm", 3, -10000., 10000., 1., 0. },
  { "Micrometre", "length", "", "\xC2\xB5m", 1, -10000., 10000., 1000., 0. },
  { "Nanometre", "length", "", "nm", 0, -10000., 10000., 1000000., 0. },
  { "Minute", "time", "", "min", 4, -10000., 10000., 1. / 60., 0. },
  { "Second", "time", "", "s", 3, -10000., 10000., 1., 0. },
  { "Millisecond", "time", "", "ms", 1, -10000., 10000., 1000., 0. },
  { "Microsecond", "time", "", "\xC2\xB5s", 0, -10000., 10000., 1000000., 0. },
  { "Hertz", "frequency", "", "Hz", 3, -10000., 10000., 1., 0. },
  { "Kilohertz", "frequency", "", "kHz", 6, -10000., 10000., 0.001, 0. },
  { "Megahertz", "frequency", "", "MHz", 9, -10000., 10000., 0.000001, 0. },
  { "Metre per second", "velocity", "", "m/s", 3, -10000., 10000., 1., 0. },
  { "Centimetre per second", "velocity", "", "cm/s", 1, -10000., 10000., 100., 0. },
  { "Millimetre per second", "velocity", "", "mm/s", 0, -10000., 10000., 1000., 0. },
  { "Watt per square metre", "intensity", "", "W/m\xC2\xB2", 3, -10000., 10000., 1., 0. },
  { "Milliwatt per square centimetre", "intensity", "", "mW/cm\xC2\xB2", 4, -10000., 10000., 0.1, 0. },
};

// Accepts a null scene and returns null for it, as it does when the scene has no selection node,
// so callers need a single check.
vtkKSDLSelectionNode* SelectionNodeOf(vtkKSDLScene* scene)
{
  return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelUnitsLogic::vtkTarnelUnitsLogic()
{
  // The scene must exist before the presets are added: AddUnitNodeToScene() answers a null scene
  // with null, and the presets would be lost without a message.
  this->UnitsScene = vtkSmartPointer<vtkKSDLScene>::New();
  this->AddPresetUnits();
}

//----------------------------------------------------------------------------
vtkTarnelUnitsLogic::~vtkTarnelUnitsLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "UnitsScene: " << this->UnitsScene.GetPointer() << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLScene* vtkTarnelUnitsLogic::GetUnitsScene() const
{
  // The logic keeps ownership; the caller gets a plain pointer with no reference added.
  return this->UnitsScene;
}

//----------------------------------------------------------------------------
std::string vtkTarnelUnitsLogic::GetApplicationUnitTag(const char* quantity)
{
  // A null quantity is treated as empty and gives the bare tag "Application".
  std::string name = quantity ? quantity : "";
  if (!name.empty())
  {
    // Only the first letter changes: "length" becomes "Length". The cast to unsigned char is
    // needed because toupper() is undefined for negative values other than EOF, which a plain char
    // can hold.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  }
  return "Application" + name;
}

//----------------------------------------------------------------------------
vtkKSDLUnitNode* vtkTarnelUnitsLogic::AddUnitNodeToScene(vtkKSDLScene* scene, const char* name, const char* quantity,
  const char* prefix, const char* suffix, int precision, double minimum, double maximum, double coefficient,
  double offset, const char* tag)
{
  // Each pointer is tested before its first character is read. The prefix and suffix aren't
  // checked and go to the node as given.
  if (!scene || !name || !*name || !quantity || !*quantity)
  {
    return nullptr;
  }
  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetName(name);
  unit->SetQuantity(quantity);
  unit->SetPrefix(prefix);
  unit->SetSuffix(suffix);
  unit->SetPrecision(precision);
  unit->SetMinimumValue(minimum);
  unit->SetMaximumValue(maximum);
  unit->SetDisplayCoefficient(coefficient);
  unit->SetDisplayOffset(offset);
  if (tag)
  {
    // The tag has to be set before AddNode(), so that the node enters the scene as a singleton and
    // GetSingletonNode() can find it later.
    unit->SetSingletonTag(tag);
    // The application's units are settings of the user, not data of a scene.
    unit->SetSaveWithScene(0);
  }
  // Returns the node AddNode() reports, not the local one, whose own reference ends with this
  // function; from then on the scene keeps the node alive.
  return vtkKSDLUnitNode::SafeDownCast(scene->AddNode(unit));
}

//----------------------------------------------------------------------------
vtkKSDLUnitNode* vtkTarnelUnitsLogic::AddUnitNode(const char* name, const char* quantity, const char* prefix,
  const char* suffix, int precision, double minimum, double maximum, double coefficient, double offset)
{
  // Only a missing scene is logged; an empty name or quantity just yields null.
  if (!this->GetKSDLScene())
  {
    vtkErrorMacro("AddUnitNode: no scene");
    return nullptr;
  }
  return AddUnitNodeToScene(this->GetKSDLScene(), name, quantity, prefix, suffix, precision, minimum, maximum,
    coefficient, offset);
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::SetDefaultUnit(const char* quantity, const char* unitNodeID)
{
  // The ID is stored without checking that it names a unit node. GetUnitNode() returns null for
  // one that doesn't resolve, and for the five application quantities AddDefaultUnits() replaces
  // it the next time it runs.
  vtkKSDLSelectionNode* selectionNode = SelectionNodeOf(this->GetKSDLScene());
  if (!selectionNode || !quantity || !*quantity)
  {
    return;
  }
  selectionNode->SetUnitNodeID(quantity, unitNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLUnitNode* vtkTarnelUnitsLogic::GetUnitNode(const char* quantity)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLSelectionNode* selectionNode = SelectionNodeOf(scene);
  const char* id = selectionNode ? selectionNode->GetUnitNodeID(quantity) : nullptr;
  // A non-null ID implies a selection node, and that implies a scene, so the scene can be used
  // here without another check.
  return id ? vtkKSDLUnitNode::SafeDownCast(scene->GetNodeByID(id)) : nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::AddPresetUnits()
{
  // Nothing here looks for presets already present, so this is meant to run once for each logic.
  for (const UnitDescription& unit : PresetUnits)
  {
    AddUnitNodeToScene(this->UnitsScene, unit.Name, unit.Quantity, unit.Prefix, unit.Suffix, unit.Precision,
      unit.Minimum, unit.Maximum, unit.Coefficient, unit.Offset);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::AddDefaultUnits()
{
  // Can be run repeatedly: units found by tag are reused with the user's changes, and assignments
  // that still resolve are left alone.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  vtkKSDLSelectionNode* selectionNode = SelectionNodeOf(scene);
  // One modified event for all quantities: every unit-aware widget observes
  // the selection node and lays itself out again at each of its events.
  KSDLNodeModifyBlocker blocker(selectionNode);
  for (const UnitDescription& unit : ApplicationUnits)
  {
    const std::string tag = GetApplicationUnitTag(unit.Quantity);
    vtkKSDLUnitNode* node = vtkKSDLUnitNode::SafeDownCast(scene->GetSingletonNode(tag.c_str(), "vtkKSDLUnitNode"));
    if (!node)
    {
      node = AddUnitNodeToScene(scene, unit.Name, unit.Quantity, unit.Prefix, unit.Suffix, unit.Precision, unit.Minimum,
        unit.Maximum, unit.Coefficient, unit.Offset, tag.c_str());
    }
    // Without a selection node the units are still added to the scene; only the assignment is
    // skipped.
    if (!node || !selectionNode)
    {
      continue;
    }
    // A quantity whose unit is missing (a closed scene, or a scene file naming
    // a unit node it does not hold) gets the application's unit.
    const char* currentID = selectionNode->GetUnitNodeID(unit.Quantity);
    // Both cases matter: the ID is null when the assignment was cleared, and non-null but useless
    // when it names, say, "vtkKSDLUnitNode7" and the scene has no such unit node.
    if (!currentID || !vtkKSDLUnitNode::SafeDownCast(scene->GetNodeByID(currentID)))
    {
      selectionNode->SetUnitNodeID(unit.Quantity, node->GetID());
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndRestoreEvent);
  // The scene must be in place before AddDefaultUnits(), which reads it back through
  // GetKSDLScene(). With a null scene that call returns at once and only the modified event
  // remains.
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  this->AddDefaultUnits();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::OnKSDLSceneEndClose()
{
  // Runs at the end of the close, after the selection node has lost its references; an earlier
  // assignment would be wiped with them.
  this->AddDefaultUnits();
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::OnKSDLSceneEndImport()
{
  // Waits until all nodes are in, since an assignment can be judged dangling only once the unit it
  // names has had its chance to load.
  this->AddDefaultUnits();
}

//----------------------------------------------------------------------------
void vtkTarnelUnitsLogic::OnKSDLSceneEndRestore()
{
  // A restored state may hold other assignments than the current ones, so they are checked again.
  this->AddDefaultUnits();
}

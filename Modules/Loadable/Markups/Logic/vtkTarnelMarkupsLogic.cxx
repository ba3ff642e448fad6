/*
 * Keeps a registry of markup types and uses it to create, load, edit and navigate markups nodes in
 * a scene. The constructor fills the registry; scene events then lead to UpdatePlaceNodeClasses
 * and selection node events to UpdatePlacementValid, which keep the selection node in step with
 * it. Creating and loading follow one order: the node is named, added to the scene and then given
 * a display node with the shared defaults. The loaders read and check a file before they add a
 * node, so a failed load leaves the scene as it was. They return text held in one member string,
 * which the next successful load replaces.
 */
#include "vtkTarnelMarkupsLogic.h"

#include <vtkKSDLMarkupsJsonStorageNode.h>

#include <vtkTarnelMarkupsAngleWidget.h>
#include <vtkTarnelMarkupsCurveWidget.h>
#include <vtkTarnelMarkupsInteractionWidget.h>
#include <vtkTarnelLineWidget.h>
#include <vtkTarnelMarkupsPlaneWidget.h>
#include <vtkTarnelMarkupsPointListWidget.h>
#include <vtkTarnelMarkupsROIWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableNode.h>

#include <vtkCallbackCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

vtkStandardNewMacro(vtkTarnelMarkupsLogic);

namespace
{
/// The text as a finite number; false when it is not one (whole text).
bool parseNumber(const std::string& text, double& value)
{
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t')
  {
    ++begin;
  }
  // Without this test, empty text would pass as the number 0: strtod converts nothing, leaves end
  // at the terminator and returns 0.
  if (!*begin)
  {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  value = std::strtod(begin, &end);
  // Blanks and a carriage return may follow the number, anything else makes the text no number:
  // "12.5\r" gives 12.5, "12.5mm" stops at the m and is refused.
  while (end && (*end == ' ' || *end == '\t' || *end == '\r'))
  {
    ++end;
  }
  // errno was cleared before strtod, so a value out of range such as "1e999" is refused here, and
  // isfinite refuses the words "inf" and "nan", which strtod accepts. The value may have been
  // written even when the result is false.
  return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

std::string trim(const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
  {
    return std::string();
  }
  // For " ab " the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// A flag of a table cell or file field: "1", "true" (any case) are true.
bool parseFlag(const std::string& text, bool fallback)
{
  std::string lower = vtksys::SystemTools::LowerCase(trim(text));
  if (lower == "1" || lower == "true" || lower == "yes")
  {
    return true;
  }
  if (lower == "0" || lower == "false" || lower == "no")
  {
    return false;
  }
  // Empty cells and unknown words end up here, so the caller decides what a missing flag means.
  return fallback;
}

/// Calls \a change for every point of \a node (null: nothing), the node
/// announcing one modification.
template <typename Change>
void forEachPoint(vtkKSDLMarkupsNode* node, Change change)
{
  if (!node)
  {
    return;
  }
  // The previous state goes back into EndModify, so a caller that has already started a
  // modification keeps it open and still announces one change in the end.
  int wasModifying = node->StartModify();
  for (int n = 0; n < node->GetNumberOfControlPoints(); ++n)
  {
    change(node, n);
  }
  // Has to be reached after StartModify on every path; a change function therefore must not throw.
  node->EndModify(wasModifying);
}

/// Largest annotation file read (bytes).
constexpr std::streamoff MaximumAnnotationFileSize = 64LL * 1024 * 1024;

/// The name a node loaded from \a fileName gets when none is asked for: the
/// file name up to its first dot ("points.mrk.json" -> "points").
std::string LoadedNodeBaseName(const char* fileName)
{
  // A name that starts with a dot, such as ".json", gives empty text. AddLoadedNode then falls
  // back on the node's default name prefix.
  const std::string name =
    vtksys::SystemTools::GetFilenameWithoutExtension(vtksys::SystemTools::GetFilenameName(fileName));
  return name.substr(0, name.find('.'));
}

} // namespace

//----------------------------------------------------------------------------
vtkTarnelMarkupsLogic::vtkTarnelMarkupsLogic()
{
  // One display node outside the scene holds the defaults; SetDisplayDefaultsFromNode writes it
  // and SetDisplayNodeToDefaults reads it.
  this->DefaultMarkupsDisplayNode = vtkSmartPointer<vtkKSDLMarkupsDisplayNode>::New();
  // These local references end with the constructor. The registry entries keep the prototypes
  // alive.
  vtkNew<vtkKSDLMarkupsFiducialNode> pointList;
  vtkNew<vtkKSDLMarkupsLineNode> line;
  vtkNew<vtkKSDLMarkupsAngleNode> angle;
  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  vtkNew<vtkKSDLMarkupsClosedCurveNode> closedCurve;
  vtkNew<vtkKSDLMarkupsPlaneNode> plane;
  vtkNew<vtkKSDLMarkupsROINode> roi;
  // The built-in types' widget prototypes are made when a view first asks
  // for them (GetWidgetByMarkupsType).
  const std::pair<vtkKSDLMarkupsNode*, WidgetMaker> types[] = {
    { pointList, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelMarkupsPointListWidget::New(); } },
    { line, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelLineWidget::New(); } },
    { angle, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelMarkupsAngleWidget::New(); } },
    { curve, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelMarkupsCurveWidget::New(); } },
    { closedCurve, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelMarkupsCurveWidget::New(); } },
    { plane, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelMarkupsPlaneWidget::New(); } },
    { roi, []() -> vtkTarnelMarkupsWidget* { return vtkTarnelMarkupsROIWidget::New(); } }
  };
  // The array's order becomes the registry's order, and with it the order in which missing classes
  // are added to the selection node's place list.
  for (const auto& type : types)
  {
    this->RegisterMarkupsNodeWithWidgetMaker(type.first, type.second);
  }
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsLogic::~vtkTarnelMarkupsLogic()
{
  // The callback carries this object as a bare pointer. If it stayed on a selection node that
  // outlives the logic, the next event would call into a destroyed object.
  if (this->ObservedSelectionNode && this->SelectionNodeCallback)
  {
    this->ObservedSelectionNode->RemoveObserver(this->SelectionNodeCallback);
  }
  // Takes this logic out of the application logic's module table as well, when it is the one
  // entered there.
  this->SetKSDLApplicationLogic(nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "RegisteredTypes:";
  for (const RegisteredType& type : this->RegisteredTypes)
  {
    os << " " << type.Type;
  }
  os << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic)
{
  vtkKSDLApplicationLogic* previous = this->GetKSDLApplicationLogic();
  if (logic == previous)
  {
    return;
  }
  // Runs while the old application logic is still the current one. The comparison with this keeps
  // the entry of another logic that holds the module name.
  if (previous && previous->GetModuleLogic(GetModuleName()) == this)
  {
    previous->SetModuleLogic(GetModuleName(), nullptr);
  }
  this->Superclass::SetKSDLApplicationLogic(logic);
  // A logic of another module built on this class (a subclass) is found
  // under that module's name, never as the markups logic.
  if (logic && !logic->GetModuleLogic(GetModuleName()) &&
      std::strcmp(this->GetClassName(), "vtkTarnelMarkupsLogic") == 0)
  {
    logic->SetModuleLogic(GetModuleName(), this);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndRestoreEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  // The scene is set here, before RegisterNodes and UpdatePlaceNodeClasses, since both of them ask
  // for the current scene.
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  if (newScene)
  {
    this->RegisterNodes();
  }
  // Also runs for a null scene, so that the observers can be taken off the selection node that was
  // watched until now.
  this->UpdatePlaceNodeClasses();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::RegisterNodes()
{
  // Markups are saved as JSON markups files, and scenes naming that storage
  // node restore it.
  vtkKSDLScene* scene = this->GetKSDLScene();
  // The test makes repeated calls harmless, as when the same scene is set again.
  if (scene && !scene->IsNodeClassRegistered("vtkKSDLMarkupsJsonStorageNode"))
  {
    vtkNew<vtkKSDLMarkupsJsonStorageNode> prototype;
    scene->RegisterNodeClass(prototype);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::OnKSDLSceneEndClose()
{
  // The scene may hold another selection node or another place list after a close, an import or a
  // restore. Repeating the update is cheap in effect: classes already listed are not added twice,
  // and an unchanged selection node is not observed again.
  this->UpdatePlaceNodeClasses();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::OnKSDLSceneEndImport()
{
  this->UpdatePlaceNodeClasses();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::OnKSDLSceneEndRestore()
{
  this->UpdatePlaceNodeClasses();
}

//----------------------------------------------------------------------------
vtkKSDLSelectionNode* vtkTarnelMarkupsLogic::GetSelectionNode()
{
  vtkKSDLApplicationLogic* appLogic = this->GetKSDLApplicationLogic();
  // The application logic's selection node counts only when it lives in this logic's scene.
  // Otherwise the first one of the scene is taken, so a logic working on a separate scene does not
  // change the selection of the application's scene. Null when there is no scene or it has no
  // selection node.
  if (appLogic && appLogic->GetSelectionNode() && appLogic->GetSelectionNode()->GetScene() == this->GetKSDLScene())
  {
    return appLogic->GetSelectionNode();
  }
  vtkKSDLScene* scene = this->GetKSDLScene();
  return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLSelectionNode")) : nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // The removed node may have been the active one. Its ID can still be set in the selection node,
  // so the lookup is repeated to find out whether it leads anywhere.
  if (vtkKSDLMarkupsNode::SafeDownCast(node))
  {
    this->UpdatePlacementValid();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::OnSelectionNodeEvent(vtkObject*, unsigned long, void* clientData, void*)
{
  // A VTK callback is a plain function; the client data set in UpdatePlaceNodeClasses brings back
  // the object.
  static_cast<vtkTarnelMarkupsLogic*>(clientData)->UpdatePlacementValid();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::UpdatePlacementValid()
{
  vtkKSDLSelectionNode* selection = this->GetSelectionNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!selection || !scene)
  {
    return;
  }
  const char* id = selection->GetActivePlaceNodeID();
  // An ID that is null, empty, no longer in the scene or that of another kind of node gives null,
  // and so an invalid placement.
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(id && *id ? scene->GetNodeByID(id) : nullptr);
  const char* className = selection->GetActivePlaceNodeClassName();
  // The active node must also fit the active class. With a line node's ID and the class name
  // vtkKSDLMarkupsFiducialNode, placement is invalid until one of the two changes. IsA accepts
  // subclasses, and an empty class name accepts any markups node.
  if (node && className && *className && !node->IsA(className))
  {
    node = nullptr;
  }
  selection->SetActivePlaceNodePlacementValid(node != nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::UpdatePlaceNodeClasses()
{
  vtkKSDLSelectionNode* selection = this->GetSelectionNode();
  // Observers move only when the selection node has changed; adding them on every call would make
  // each event arrive several times.
  if (selection != this->ObservedSelectionNode)
  {
    // Made once and reused, so that the same command object can later be used to remove the
    // observers.
    if (!this->SelectionNodeCallback)
    {
      this->SelectionNodeCallback = vtkSmartPointer<vtkCallbackCommand>::New();
      this->SelectionNodeCallback->SetClientData(this);
      this->SelectionNodeCallback->SetCallback(&vtkTarnelMarkupsLogic::OnSelectionNodeEvent);
    }
    if (this->ObservedSelectionNode)
    {
      // Removing by command drops both events added below in one call, because they share the
      // callback.
      this->ObservedSelectionNode->RemoveObserver(this->SelectionNodeCallback);
    }
    this->ObservedSelectionNode = selection;
    if (selection)
    {
      selection->AddObserver(vtkKSDLSelectionNode::ActivePlaceNodeIDChangedEvent, this->SelectionNodeCallback);
      selection->AddObserver(vtkKSDLSelectionNode::ActivePlaceNodeClassNameChangedEvent, this->SelectionNodeCallback);
    }
  }
  if (!selection)
  {
    return;
  }
  // A newly found selection node may already hold an active ID, for which no event will come, so
  // the state is worked out here too.
  this->UpdatePlacementValid();
  for (const RegisteredType& type : this->RegisteredTypes)
  {
    // Compared by class name, not by markup type: two registered types that share a node class
    // give one entry in the list.
    bool listed = false;
    for (int i = 0; i < selection->GetNumberOfPlaceNodeClassNamesInList() && !listed; ++i)
    {
      listed = selection->GetPlaceNodeClassNameByIndex(i) == type.Prototype->GetClassName();
    }
    if (!listed)
    {
      selection->AddNewPlaceNodeClassNameToList(type.Prototype->GetClassName(), type.Prototype->GetPlaceAddIcon(),
        type.Prototype->GetTypeDisplayName().c_str());
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::RegisterMarkupsNode(vtkKSDLMarkupsNode* prototype, bool createPushButton)
{
  this->RegisterMarkupsNode(prototype, nullptr, createPushButton, nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::RegisterMarkupsNode(vtkKSDLMarkupsNode* prototype, vtkTarnelMarkupsWidget* widget,
  bool createPushButton, vtkTarnelMarkupsInteractionWidget* interactionWidget)
{
  // A ready-made widget goes in without a maker. When widget is null the type is registered
  // without one, and GetWidgetByMarkupsType returns null for it.
  this->RegisterType(prototype, widget, nullptr, createPushButton, interactionWidget);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::RegisterMarkupsNodeWithWidgetMaker(vtkKSDLMarkupsNode* prototype, WidgetMaker newWidget,
  bool createPushButton)
{
  this->RegisterType(prototype, nullptr, newWidget, createPushButton, nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::RegisterType(vtkKSDLMarkupsNode* prototype, vtkTarnelMarkupsWidget* widget,
  vtkTarnelMarkupsWidget* (*newWidget)(), bool createPushButton, vtkTarnelMarkupsInteractionWidget* interactionWidget)
{
  // The markup type is the registry's key, so a prototype without one cannot be entered.
  if (!prototype || !prototype->GetMarkupType() || !*prototype->GetMarkupType())
  {
    vtkErrorMacro("RegisterMarkupsNode: a markups node with a markup type is needed");
    return;
  }
  const std::string type = prototype->GetMarkupType();
  RegisteredType entry;
  entry.Type = type;
  entry.Prototype = prototype;
  entry.Widget = widget;
  // A given widget wins over a maker, so an entry never holds both at registration.
  entry.NewWidget = widget ? nullptr : newWidget;
  entry.InteractionWidget = interactionWidget;
  entry.CreatePushButton = createPushButton;
  // Registering a type again replaces its entry as a whole and in place: the position stays, while
  // the old prototype, widgets and button flag go. This is how another module can put its own
  // widget on a built-in type.
  auto existing = std::find_if(this->RegisteredTypes.begin(), this->RegisteredTypes.end(),
    [&type](const RegisteredType& t) { return t.Type == type; });
  if (existing != this->RegisteredTypes.end())
  {
    *existing = entry;
  }
  else
  {
    this->RegisteredTypes.push_back(entry);
  }
  // The registry and the place list are both up to date before the event goes out, so its
  // observers can look the type up at once.
  this->UpdatePlaceNodeClasses();
  // The event's call data is the text of the type. It belongs to this call, so an observer that
  // needs it later has to copy it.
  this->InvokeEvent(MarkupRegistered, const_cast<char*>(type.c_str()));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::UnregisterMarkupsNode(vtkKSDLMarkupsNode* prototype)
{
  if (!prototype || !prototype->GetMarkupType())
  {
    return;
  }
  // Copied because the prototype passed in may be the registry's own, which the erase below could
  // release, while the event still needs the text.
  const std::string type = prototype->GetMarkupType();
  auto existing = std::find_if(this->RegisteredTypes.begin(), this->RegisteredTypes.end(),
    [&type](const RegisteredType& t) { return t.Type == type; });
  if (existing == this->RegisteredTypes.end())
  {
    return;
  }
  // Taken from the entry, not from the argument: the two match by markup type and might differ in
  // class. The place list has to lose the class that was put into it.
  const std::string className = existing->Prototype->GetClassName();
  this->RegisteredTypes.erase(existing);
  if (vtkKSDLSelectionNode* selection = this->GetSelectionNode())
  {
    selection->RemovePlaceNodeClassNameFromList(className.c_str());
  }
  this->InvokeEvent(MarkupUnregistered, const_cast<char*>(type.c_str()));
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkTarnelMarkupsLogic::GetRegisteredMarkupsTypes() const
{
  std::vector<std::string> types;
  for (const RegisteredType& type : this->RegisteredTypes)
  {
    types.push_back(type.Type);
  }
  return types;
}

//----------------------------------------------------------------------------
const vtkTarnelMarkupsLogic::RegisteredType* vtkTarnelMarkupsLogic::FindRegisteredType(const char* markupsType) const
{
  // The returned pointer leads into the registry's vector, so it must not be kept across a
  // registration or an unregistration. A null type matches nothing.
  for (const RegisteredType& type : this->RegisteredTypes)
  {
    if (markupsType && type.Type == markupsType)
    {
      return &type;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsNode* vtkTarnelMarkupsLogic::GetNodeByMarkupsType(const char* markupsType) const
{
  const RegisteredType* type = this->FindRegisteredType(markupsType);
  return type ? type->Prototype.GetPointer() : nullptr;
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget* vtkTarnelMarkupsLogic::GetWidgetByMarkupsType(const char* markupsType) const
{
  const RegisteredType* type = this->FindRegisteredType(markupsType);
  if (!type)
  {
    return nullptr;
  }
  // Makes the widget on the first request and stores it in the entry, so later requests return the
  // same object. The maker stays in the entry but is not called again while the widget is set.
  if (!type->Widget && type->NewWidget)
  {
    // New returns an object with one reference; Take adopts it. A plain assignment would add a
    // second reference and the widget would never be freed.
    type->Widget = vtkSmartPointer<vtkTarnelMarkupsWidget>::Take(type->NewWidget());
  }
  return type->Widget;
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsInteractionWidget* vtkTarnelMarkupsLogic::GetInteractionWidgetByMarkupsType(
  const char* markupsType) const
{
  const RegisteredType* type = this->FindRegisteredType(markupsType);
  return type ? type->InteractionWidget.GetPointer() : nullptr;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::GetCreateMarkupsPushButton(const char* markupsType) const
{
  const RegisteredType* type = this->FindRegisteredType(markupsType);
  // An unknown type gives false, the same answer as a registered type that wants no button.
  return type && type->CreatePushButton;
}

//----------------------------------------------------------------------------
std::string vtkTarnelMarkupsLogic::GetClassNameByMarkupsType(const char* markupsType) const
{
  vtkKSDLMarkupsNode* prototype = this->GetNodeByMarkupsType(markupsType);
  // Empty text means an unregistered type; LoadMarkups relies on this to refuse files with types
  // it does not know.
  return prototype ? prototype->GetClassName() : std::string();
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsNode* vtkTarnelMarkupsLogic::AddNewMarkupsNode(const std::string& className, const std::string& nodeName,
  vtkKSDLScene* scene)
{
  if (!scene)
  {
    scene = this->GetKSDLScene();
  }
  if (!scene)
  {
    vtkErrorMacro("AddNewMarkupsNode: no scene");
    return nullptr;
  }
  // The created node comes with a reference of its own, which Take adopts. If the class turns out
  // to be no markups class, the object is freed on return.
  vtkSmartPointer<vtkKSDLNode> created =
    vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(className.c_str()));
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(created);
  if (!markups)
  {
    vtkErrorMacro("AddNewMarkupsNode: " << className << " is no markups node class");
    return nullptr;
  }
  // A given name is used as it stands, even if another node has it; only a generated name is made
  // unique.
  const std::string name = nodeName.empty() ? scene->GenerateUniqueName(markups->GetDefaultNodeNamePrefix()) : nodeName;
  markups->SetName(name.c_str());
  scene->AddNode(markups);
  // Has to follow AddNode, since a display node is refused for a markups node outside a scene.
  this->AddNewDisplayNodeForMarkupsNode(markups);
  // The selection node belongs to the logic's own scene. A node made in another scene has an ID
  // that means nothing there, so it does not become the active one.
  if (scene == this->GetKSDLScene())
  {
    this->SetActiveList(markups);
  }
  // The smart pointer above ends here; from now on the scene's reference keeps the node alive.
  return markups;
}

//----------------------------------------------------------------------------
std::string vtkTarnelMarkupsLogic::AddNewFiducialNode(const char* name, vtkKSDLScene* scene)
{
  // A null name becomes empty text, which asks AddNewMarkupsNode for a generated one.
  vtkKSDLMarkupsNode* node = this->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", name ? name : "", scene);
  return node && node->GetID() ? node->GetID() : std::string();
}

//----------------------------------------------------------------------------
std::string vtkTarnelMarkupsLogic::AddNewDisplayNodeForMarkupsNode(vtkKSDLNode* node)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node);
  if (!markups || !markups->GetScene())
  {
    vtkErrorMacro("AddNewDisplayNodeForMarkupsNode: a markups node in a scene is needed");
    return std::string();
  }
  // A display node that is already there is returned untouched, so a second call does not reset
  // its settings to the defaults.
  if (vtkKSDLMarkupsDisplayNode* existing = markups->GetMarkupsDisplayNode())
  {
    return existing->GetID() ? existing->GetID() : std::string();
  }
  markups->CreateDefaultDisplayNodes();
  vtkKSDLMarkupsDisplayNode* displayNode = markups->GetMarkupsDisplayNode();
  if (!displayNode)
  {
    return std::string();
  }
  // The defaults, but the interaction handles and the fill that a display
  // class of its own gives its type (ROIs are resized by their handles).
  const bool handles = displayNode->GetHandlesInteractive();
  // Both values are read before the defaults are copied over the display node, since the copy
  // replaces them.
  const double fillOpacity = displayNode->GetFillOpacity();
  this->SetDisplayNodeToDefaults(displayNode);
  // The exact class name is compared, so subclasses get their two values back, while a plain
  // display node keeps the defaults whole. For example, handles switched on by a subclass stay on
  // although the defaults have them off.
  if (strcmp(displayNode->GetClassName(), "vtkKSDLMarkupsDisplayNode") != 0)
  {
    int wasModifying = displayNode->StartModify();
    displayNode->SetHandlesInteractive(handles);
    displayNode->SetFillOpacity(fillOpacity);
    displayNode->EndModify(wasModifying);
  }
  return displayNode->GetID() ? displayNode->GetID() : std::string();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetActiveList(vtkKSDLMarkupsNode* node)
{
  vtkKSDLSelectionNode* selection = this->GetSelectionNode();
  if (!selection)
  {
    vtkErrorMacro("SetActiveList: the scene has no selection node");
    return;
  }
  if (!node)
  {
    // Clears the ID alone; the active class stays, so the next placement can still be of the same
    // type.
    selection->SetActivePlaceNodeID(nullptr);
    return;
  }
  // The class first: observers of the ID change find the matching class.
  selection->SetReferenceActivePlaceNodeClassName(node->GetClassName());
  selection->SetActivePlaceNodeID(node->GetID());
}

//----------------------------------------------------------------------------
std::string vtkTarnelMarkupsLogic::GetActiveListID()
{
  vtkKSDLSelectionNode* selection = this->GetSelectionNode();
  if (!selection || !selection->GetActivePlaceNodeID() || !this->GetKSDLScene())
  {
    return std::string();
  }
  vtkKSDLNode* node = this->GetKSDLScene()->GetNodeByID(selection->GetActivePlaceNodeID());
  // The ID is returned only if it leads to a markups node of this scene; a leftover ID or one of
  // another kind of node gives empty text.
  return vtkKSDLMarkupsNode::SafeDownCast(node) ? node->GetID() : std::string();
}

//----------------------------------------------------------------------------
std::string vtkTarnelMarkupsLogic::GetSelectionNodeID()
{
  vtkKSDLSelectionNode* selection = this->GetSelectionNode();
  return selection && selection->GetID() ? selection->GetID() : std::string();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetAllControlPointsVisibility(vtkKSDLMarkupsNode* node, bool flag)
{
  forEachPoint(node, [flag](vtkKSDLMarkupsNode* markups, int n) { markups->SetNthControlPointVisibility(n, flag); });
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::ToggleAllControlPointsVisibility(vtkKSDLMarkupsNode* node)
{
  // Each point is flipped on its own, so a mixed list stays mixed: shown, hidden, shown becomes
  // hidden, shown, hidden. Use SetAllControlPointsVisibility to bring all points to one state. The
  // other two toggles work the same way.
  forEachPoint(node, [](vtkKSDLMarkupsNode* markups, int n) {
    markups->SetNthControlPointVisibility(n, !markups->GetNthControlPointVisibility(n));
  });
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetAllControlPointsLocked(vtkKSDLMarkupsNode* node, bool flag)
{
  forEachPoint(node, [flag](vtkKSDLMarkupsNode* markups, int n) { markups->SetNthControlPointLocked(n, flag); });
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::ToggleAllControlPointsLocked(vtkKSDLMarkupsNode* node)
{
  forEachPoint(node, [](vtkKSDLMarkupsNode* markups, int n) {
    markups->SetNthControlPointLocked(n, !markups->GetNthControlPointLocked(n));
  });
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetAllControlPointsSelected(vtkKSDLMarkupsNode* node, bool flag)
{
  forEachPoint(node, [flag](vtkKSDLMarkupsNode* markups, int n) { markups->SetNthControlPointSelected(n, flag); });
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::ToggleAllControlPointsSelected(vtkKSDLMarkupsNode* node)
{
  forEachPoint(node, [](vtkKSDLMarkupsNode* markups, int n) {
    markups->SetNthControlPointSelected(n, !markups->GetNthControlPointSelected(n));
  });
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::RenameAllControlPointsFromCurrentFormat(vtkKSDLMarkupsNode* node)
{
  // Every label is replaced, also those typed in by hand. Labels count from 1 and points from 0,
  // so the point at index 0 gets number 1.
  forEachPoint(node, [](vtkKSDLMarkupsNode* markups, int n) {
    markups->SetNthControlPointLabel(n, markups->GenerateControlPointLabel(n + 1));
  });
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::GetNthPointWorld(const char* nodeID, int n, double position[3])
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLMarkupsNode* node = scene && nodeID ? vtkKSDLMarkupsNode::SafeDownCast(scene->GetNodeByID(nodeID)) : nullptr;
  // The index may come straight from a caller, so a negative one or one past the end has to end
  // here, before the node is asked for that point.
  if (!node || !node->ControlPointExists(n))
  {
    return false;
  }
  const int status = node->GetNthControlPointPositionStatus(n);
  // A point being previewed has a position as good as a placed one. Points with any other status
  // are refused, so that views do not jump to a place that was never set.
  if (status != vtkKSDLMarkupsNode::PositionDefined && status != vtkKSDLMarkupsNode::PositionPreview)
  {
    return false;
  }
  return node->GetNthControlPointPositionWorld(n, position);
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::JumpSlicesToNthPointInMarkup(const char* nodeID, int n, bool centered, int viewGroup,
  vtkKSDLSliceNode* exclude)
{
  // Not initialised on purpose of speed or order: it may be read only after GetNthPointWorld has
  // returned true.
  double position[3];
  if (!this->GetNthPointWorld(nodeID, n, position))
  {
    return false;
  }
  this->JumpSlicesToLocation(position[0], position[1], position[2], centered, viewGroup, exclude);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::JumpSlicesToLocation(double x, double y, double z, bool centered, int viewGroup,
  vtkKSDLSliceNode* exclude)
{
  if (!this->GetKSDLScene())
  {
    return;
  }
  // A centered jump puts the location in the middle of the slice view, an offset jump only moves
  // the slice along its normal to reach it. The view group and the excluded slice node are handed
  // on unchanged.
  vtkKSDLSliceNode::JumpAllSlices(this->GetKSDLScene(), x, y, z,
    centered ? vtkKSDLSliceNode::CenteredJumpSlice : vtkKSDLSliceNode::OffsetJumpSlice, viewGroup, exclude);
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::FocusCamerasOnNthPointInMarkup(const char* nodeID, int n)
{
  // A null view means all cameras of the scene.
  return this->FocusCameraOnNthPointInMarkup(nullptr, nodeID, n);
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::FocusCameraOnNthPointInMarkup(const char* viewNodeID, const char* nodeID, int n)
{
  double position[3];
  // Success here also proves that there is a scene, which the code below uses without testing it
  // again.
  if (!this->GetNthPointWorld(nodeID, n, position))
  {
    return false;
  }
  std::vector<vtkKSDLNode*> cameras;
  this->GetKSDLScene()->GetNodesByClass("vtkKSDLCameraNode", cameras);
  for (vtkKSDLNode* node : cameras)
  {
    vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
    // With a view given, a camera is moved if its layout name equals the view node's singleton
    // tag; a view without a tag is compared as empty text. A view ID that is not in the scene
    // matches no camera.
    if (!camera || (viewNodeID && (!camera->GetLayoutName() || !this->GetKSDLScene()->GetNodeByID(viewNodeID) ||
                                    strcmp(camera->GetLayoutName(),
                                      this->GetKSDLScene()->GetNodeByID(viewNodeID)->GetSingletonTag()
                                        ? this->GetKSDLScene()->GetNodeByID(viewNodeID)->GetSingletonTag()
                                        : "") != 0)))
    {
      continue;
    }
    // The camera moves with its focal point: the view keeps its direction and distance.
    double focal[3], eye[3];
    // The old focal point is copied before SetFocalPoint replaces it, since the shift of the
    // camera is worked out from it.
    std::copy(camera->GetFocalPoint(), camera->GetFocalPoint() + 3, focal);
    camera->GetPosition(eye);
    int wasModifying = camera->StartModify();
    camera->SetFocalPoint(position);
    // The eye moves by position minus focal. With the eye at (0, 500, 0), the focal point at (0,
    // 0, 0) and the point at (10, 20, 30), the eye goes to (10, 520, 30) and is still 500 away.
    camera->SetPosition(eye[0] + position[0] - focal[0], eye[1] + position[1] - focal[1],
      eye[2] + position[2] - focal[2]);
    // The near and far planes were set for the old place and could cut off what is around the new
    // one.
    camera->ResetClippingRange();
    camera->EndModify(wasModifying);
  }
  // True tells that the point was found and has a position, not that a camera was moved.
  return true;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* vtkTarnelMarkupsLogic::GetDefaultMarkupsDisplayNode()
{
  return this->DefaultMarkupsDisplayNode;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetDisplayDefaultsFromNode(vtkKSDLMarkupsDisplayNode* displayNode)
{
  if (!displayNode)
  {
    vtkErrorMacro("SetDisplayDefaultsFromNode: no display node");
    return;
  }
  // Display nodes that exist already are not touched; the new defaults reach a node when
  // SetDisplayNodeToDefaults is next called for it.
  this->DefaultMarkupsDisplayNode->CopyContent(displayNode);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsLogic::SetDisplayNodeToDefaults(vtkKSDLMarkupsDisplayNode* displayNode)
{
  if (!displayNode)
  {
    vtkErrorMacro("SetDisplayNodeToDefaults: no display node");
    return;
  }
  displayNode->CopyContent(this->DefaultMarkupsDisplayNode);
}

//----------------------------------------------------------------------------
const char* vtkTarnelMarkupsLogic::AddLoadedNode(vtkKSDLMarkupsNode* node, const char* nodeName, const char* fileName,
  vtkKSDLNode* storageNode)
{
  // The callers have made sure that there is a scene and that the node and its storage node have
  // been read; nothing here tests them again.
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::string name = nodeName && *nodeName ? nodeName : "";
  if (name.empty())
  {
    name = LoadedNodeBaseName(fileName);
    // A name taken from the file is made unique, so loading "points.mrk.json" twice gives two
    // different names. A name asked for by the caller is kept as it is.
    name = scene->GetUniqueNameByString(name.empty() ? node->GetDefaultNodeNamePrefix().c_str() : name.c_str());
  }
  int wasModifying = node->StartModify();
  node->SetName(name.c_str());
  // The storage node goes in first because it gets its ID by being added, and the markups node
  // refers to it by that ID.
  scene->AddNode(storageNode);
  scene->AddNode(node);
  node->SetAndObserveStorageNodeID(storageNode->GetID());
  // Needs the node to be in the scene. Its events are held back until EndModify, so observers of
  // the node see it with its storage and display nodes in place.
  this->AddNewDisplayNodeForMarkupsNode(node);
  node->EndModify(wasModifying);
  this->LastLoadedIDs = node->GetID();
  // Points into the member string, so the caller has to copy the text before the next load.
  return this->LastLoadedIDs.c_str();
}

//----------------------------------------------------------------------------
const char* vtkTarnelMarkupsLogic::LoadMarkups(const char* fileName, const char* nodeName,
  vtkKSDLMessageCollection* userMessages)
{
  if (!fileName || !*fileName || !this->GetKSDLScene())
  {
    if (userMessages)
    {
      userMessages->AddError(!this->GetKSDLScene() ? "No scene to load markups into" : "No markups file given");
    }
    return nullptr;
  }
  const std::string path = vtksys::SystemTools::CollapseFullPath(fileName);
  const std::string lower = vtksys::SystemTools::LowerCase(path);
  // Works on the path in lower case, so "Points.FCSV" is recognised too. The size test comes
  // first, as the subtraction would wrap around for a path shorter than the suffix.
  auto endsWith = [&lower](const std::string& suffix) {
    return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (endsWith(".fcsv"))
  {
    return this->LoadMarkupsFiducials(path.c_str(), nodeName, userMessages);
  }
  // ".mrk.json" needs no test of its own, as it ends in ".json".
  if (!endsWith(".json"))
  {
    if (userMessages)
    {
      userMessages->AddError("Not a markups file (.mrk.json, .json or .fcsv): " + path);
    }
    return nullptr;
  }
  // One node per markup of the file, its class the markup's type.
  // The file is read once for all its markups.
  std::vector<std::string> types;
  // Empty text stands for success all the way down: each step runs or counts only while no problem
  // has been noted, and the first one found is reported.
  std::string problem;
  std::shared_ptr<const vtkKSDLMarkupsJsonStorageNode::FileText> file =
    vtkKSDLMarkupsJsonStorageNode::ReadFileText(path.c_str(), problem);
  if (file)
  {
    problem = vtkKSDLMarkupsJsonStorageNode::GetMarkupsTypes(*file, types);
  }
  if (problem.empty() && types.empty())
  {
    problem = "no markups in the file";
  }
  std::vector<std::string> classNames;
  // All types are looked up before a node is made. A file with a line and one unregistered type is
  // refused as a whole instead of loading the line alone.
  for (size_t k = 0; problem.empty() && k < types.size(); ++k)
  {
    classNames.push_back(this->GetClassNameByMarkupsType(types[k].c_str()));
    if (classNames.back().empty())
    {
      problem = "unknown markup type " + types[k];
    }
  }
  if (!problem.empty())
  {
    if (userMessages)
    {
      userMessages->AddError("Cannot read markups file " + path + ": " + problem);
    }
    return nullptr;
  }
  // Every markup is read before one is added: a file with a damaged markup
  // adds none.
  struct ReadMarkup
  {
    vtkSmartPointer<vtkKSDLMarkupsNode> Node;
    vtkSmartPointer<vtkKSDLMarkupsJsonStorageNode> Storage;
  };
  std::vector<ReadMarkup> read;
  for (size_t k = 0; k < classNames.size(); ++k)
  {
    ReadMarkup markup;
    markup.Node = vtkSmartPointer<vtkKSDLMarkupsNode>::Take(
      vtkKSDLMarkupsNode::SafeDownCast(this->GetKSDLScene()->CreateNodeByClass(classNames[k].c_str())));
    markup.Storage = vtkSmartPointer<vtkKSDLMarkupsJsonStorageNode>::New();
    markup.Storage->SetFileName(path.c_str());
    // The storage nodes all name the same file; the index tells each which of its markups is its
    // own.
    markup.Storage->SetMarkupIndex(static_cast<int>(k));
    markup.Storage->SetFileText(file);
    // The labels made up for points the file gives none name the node (the
    // label format "%N-%d"): it has its name before it reads them.
    if (markup.Node)
    {
      markup.Node->SetName(nodeName && *nodeName ? nodeName : LoadedNodeBaseName(path.c_str()).c_str());
    }
    const bool markupRead = markup.Node && markup.Storage->ReadData(markup.Node);
    // The shared text has done its work. Without this, the storage node would keep the whole file
    // in memory for as long as it stays in the scene.
    markup.Storage->SetFileText(nullptr);
    if (!markupRead)
    {
      if (userMessages)
      {
        userMessages->AddMessages(markup.Storage->GetUserMessages());
        // A reader that failed without saying why still has to leave the user with a message.
        if (markup.Storage->GetUserMessages()->GetNumberOfMessages() == 0)
        {
          userMessages->AddError("Cannot read markups file " + path);
        }
      }
      return nullptr;
    }
    if (userMessages)
    {
      // Warnings of a file read whole reach the user as well.
      userMessages->AddMessages(markup.Storage->GetUserMessages());
    }
    read.push_back(markup);
  }
  std::string ids;
  for (size_t k = 0; k < read.size(); ++k)
  {
    // The name asked for is the first node's; the others get names made
    // unique from it.
    const std::string name = k == 0 || !nodeName || !*nodeName ? std::string(nodeName ? nodeName : "")
                                                               : this->GetKSDLScene()->GetUniqueNameByString(nodeName);
    // Copied into a string of its own, because the returned pointer leads to LastLoadedIDs, which
    // the next pass overwrites.
    const std::string id = this->AddLoadedNode(read[k].Node, name.c_str(), path.c_str(), read[k].Storage);
    // The file's display properties over the defaults the new node got.
    read[k].Storage->ApplyDisplayPropertiesRead(read[k].Node->GetMarkupsDisplayNode());
    ids += (k ? "," : "") + id;
  }
  // AddLoadedNode left just the last node's ID here. A file with three markups has to give all
  // three, in file order and separated by commas.
  this->LastLoadedIDs = ids;
  return this->LastLoadedIDs.c_str();
}

//----------------------------------------------------------------------------
const char* vtkTarnelMarkupsLogic::LoadMarkupsFiducials(const char* fileName, const char* nodeName,
  vtkKSDLMessageCollection* userMessages)
{
  if (!fileName || !*fileName || !this->GetKSDLScene())
  {
    return nullptr;
  }
  const std::string path = vtksys::SystemTools::CollapseFullPath(fileName);
  vtkNew<vtkKSDLMarkupsFiducialNode> node;
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
  storage->SetFileName(path.c_str());
  // The node is filled before it enters the scene, so a file that cannot be read leaves nothing to
  // take out again.
  if (!storage->ReadData(node))
  {
    if (userMessages)
    {
      userMessages->AddMessages(storage->GetUserMessages());
      if (storage->GetUserMessages()->GetNumberOfMessages() == 0)
      {
        userMessages->AddError("Cannot read point list file " + path);
      }
    }
    return nullptr;
  }
  if (userMessages)
  {
    // Warnings of a file read whole (a last line without its line end)
    // reach the user as well.
    userMessages->AddMessages(storage->GetUserMessages());
  }
  // The scene's references take over from the local ones, which end with this method.
  return this->AddLoadedNode(node, nodeName, path.c_str(), storage);
}

//----------------------------------------------------------------------------
const char* vtkTarnelMarkupsLogic::LoadAnnotation(const char* fileName, const char* name, int kind,
  vtkKSDLMessageCollection* userMessages)
{
  // The reason goes to the log and to the user.
  auto refuse = [this, userMessages](const std::string& why) -> const char* {
    // Returns null for the caller to pass on, so each check can report and leave in one statement.
    vtkErrorMacro("LoadAnnotation: " << why);
    if (userMessages)
    {
      userMessages->AddError("Cannot load the annotation file: " + why + ".");
    }
    return nullptr;
  };
  if (!fileName || !*fileName || !this->GetKSDLScene())
  {
    return refuse("no file name or no scene");
  }
  // Settled before the file is opened, since the kind decides how many points are needed and what
  // they mean.
  if (kind != AnnotationFiducial && kind != AnnotationRuler && kind != AnnotationROI)
  {
    return refuse(std::string("no annotation kind (fiducial, ruler or ROI) chosen for ") + fileName);
  }
  // Opened at its end, so that tellg gives the size in bytes. The seekg below goes back to the
  // start before reading; without it the first getline would find nothing.
  std::ifstream stream(fileName, std::ios::binary | std::ios::ate);
  if (!stream)
  {
    return refuse(std::string("cannot open ") + fileName);
  }
  if (stream.tellg() > MaximumAnnotationFileSize)
  {
    return refuse(std::string(fileName) + " is too large for an annotation file");
  }
  stream.seekg(0);
  // Everything is read and checked before the scene changes.
  struct Point
  {
    double Position[3];
    bool Selected = true;
    bool Visible = true;
  };
  std::vector<Point> points;
  std::string line;
  int lineNumber = 0;
  while (std::getline(stream, line))
  {
    ++lineNumber;
    line = trim(line);
    // Blank and comment lines are skipped but still counted, so the number in an error message is
    // the one an editor shows.
    if (line.empty() || line[0] == '#')
    {
      continue;
    }
    // Commas and bars both separate fields. "point|1|2|3|1|0" and "1,2,3,1,0" both give the
    // position (1, 2, 3), selected and not visible, once the leading word has been dropped.
    std::replace(line.begin(), line.end(), ',', '|');
    std::vector<std::string> fields;
    std::stringstream splitter(line);
    std::string field;
    while (std::getline(splitter, field, '|'))
    {
      fields.push_back(trim(field));
    }
    if (!fields.empty() && vtksys::SystemTools::LowerCase(fields[0]) == "point")
    {
      fields.erase(fields.begin());
    }
    Point point;
    // One bad line refuses the file, so a damaged file does not load as a shorter list.
    if (fields.size() < 3 || !parseNumber(fields[0], point.Position[0]) || !parseNumber(fields[1], point.Position[1]) ||
        !parseNumber(fields[2], point.Position[2]))
    {
      return refuse("line " + std::to_string(lineNumber) + " of " + fileName + " holds no point");
    }
    // The fourth and fifth fields are optional; missing or unreadable flags count as true.
    point.Selected = fields.size() > 3 ? parseFlag(fields[3], true) : true;
    point.Visible = fields.size() > 4 ? parseFlag(fields[4], true) : true;
    points.push_back(point);
  }
  // The loop ends in the same way at the end of the file and on a read error. Only bad tells them
  // apart, and without the test a file read halfway would look complete.
  if (stream.bad())
  {
    return refuse(std::string("cannot read ") + fileName);
  }
  // Zero stands for any number from one up. A ruler needs its two ends, a ROI its center and its
  // radii.
  const size_t needed = kind == AnnotationFiducial ? 0 : 2;
  if ((needed && points.size() != needed) || points.empty())
  {
    return refuse(std::string(fileName) + " holds " + std::to_string(points.size()) + " points, " +
                  (needed ? "2 are needed" : "at least one is needed"));
  }

  vtkSmartPointer<vtkKSDLMarkupsNode> node;
  if (kind == AnnotationROI)
  {
    vtkNew<vtkKSDLMarkupsROINode> roi;
    // The second point is not a position but the radii along the three axes: (10, 20, 30) and (5,
    // 5, 5) give a box centered on (10, 20, 30) with a radius of 5 each way. The two points' flags
    // are not used.
    roi->SetCenter(points[0].Position);
    roi->SetRadiusXYZ(points[1].Position);
    node = roi;
  }
  else
  {
    // Both branches are wrapped in the base class pointer because the conditional operator needs
    // one common type.
    node = kind == AnnotationRuler
             ? vtkSmartPointer<vtkKSDLMarkupsNode>(vtkSmartPointer<vtkKSDLMarkupsLineNode>::New())
             : vtkSmartPointer<vtkKSDLMarkupsNode>(vtkSmartPointer<vtkKSDLMarkupsFiducialNode>::New());
    for (const Point& point : points)
    {
      // The flags are set through the index that the adding returned.
      const int n = node->AddControlPoint(point.Position);
      node->SetNthControlPointSelected(n, point.Selected);
      node->SetNthControlPointVisibility(n, point.Visible);
    }
  }
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::string nodeName = name && *name ? name : "";
  if (nodeName.empty())
  {
    nodeName = vtksys::SystemTools::GetFilenameName(fileName);
    nodeName = nodeName.substr(0, nodeName.find('.'));
  }
  node->SetName(
    scene->GetUniqueNameByString(nodeName.empty() ? node->GetDefaultNodeNamePrefix().c_str() : nodeName.c_str())
      .c_str());
  // Relabel from the list's name.
  for (int n = 0; n < node->GetNumberOfControlPoints() && kind != AnnotationROI; ++n)
  {
    node->SetNthControlPointLabel(n, node->GenerateControlPointLabel(n + 1));
  }
  // The first step that changes the scene; every refusal lies above it.
  scene->AddNode(node);
  this->AddNewDisplayNodeForMarkupsNode(node);
  this->LastLoadedIDs = node->GetID();
  return this->LastLoadedIDs.c_str();
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::ExportControlPointsToTable(vtkKSDLMarkupsNode* markupsNode, vtkKSDLTableNode* tableNode,
  int coordinateSystem)
{
  if (!markupsNode || !tableNode)
  {
    vtkGenericWarningMacro("ExportControlPointsToTable: a markups node and a table node are needed");
    return false;
  }
  // 1 asks for LPS, any other value gives RAS.
  const bool lps = coordinateSystem == 1;
  vtkNew<vtkTable> table;
  // The order of the names fixes the column indexes used below: 0 label, 1 to 3 coordinates, 4
  // defined, 5 selected, 6 visible, 7 locked, 8 description. ImportControlPointsFromTable finds
  // the columns by these names.
  const char* names[] = { "label", lps ? "l" : "r", lps ? "p" : "a", "s", "defined", "selected", "visible", "locked",
    "description" };
  std::vector<vtkSmartPointer<vtkStringArray>> columns;
  for (const char* columnName : names)
  {
    vtkNew<vtkStringArray> column;
    column->SetName(columnName);
    // Sized beforehand, as SetValue writes to an existing place and does not make the array grow.
    column->SetNumberOfValues(markupsNode->GetNumberOfControlPoints());
    table->AddColumn(column);
    columns.emplace_back(column.GetPointer());
  }
  auto number = [](double value) {
    std::ostringstream text;
    // 17 significant digits are enough to get the same double back when the text is read again;
    // the default of 6 would round coordinates.
    text.precision(17);
    text << value;
    return text.str();
  };
  for (int n = 0; n < markupsNode->GetNumberOfControlPoints(); ++n)
  {
    const int status = markupsNode->GetNthControlPointPositionStatus(n);
    const bool defined = status == vtkKSDLMarkupsNode::PositionDefined || status == vtkKSDLMarkupsNode::PositionPreview;
    double position[3] = { 0.0, 0.0, 0.0 };
    if (defined)
    {
      markupsNode->GetNthControlPointPositionWorld(n, position);
    }
    if (lps)
    {
      // RAS and LPS differ in the sign of the first two axes: (10, -20, 5) is written as l -10, p
      // 20, s 5.
      position[0] = -position[0];
      position[1] = -position[1];
    }
    columns[0]->SetValue(n, markupsNode->GetNthControlPointLabel(n));
    for (int axis = 0; axis < 3; ++axis)
    {
      // A point without a position gets empty cells rather than zeros, which would look like a
      // real place at the origin.
      columns[1 + axis]->SetValue(n, defined ? number(position[axis]) : std::string());
    }
    columns[4]->SetValue(n, defined ? "1" : "0");
    columns[5]->SetValue(n, markupsNode->GetNthControlPointSelected(n) ? "1" : "0");
    columns[6]->SetValue(n, markupsNode->GetNthControlPointVisibility(n) ? "1" : "0");
    columns[7]->SetValue(n, markupsNode->GetNthControlPointLocked(n) ? "1" : "0");
    columns[8]->SetValue(n, markupsNode->GetNthControlPointDescription(n));
  }
  // Replaces the table that the node had; its earlier rows and columns are not merged in.
  tableNode->SetAndObserveTable(table);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsLogic::ImportControlPointsFromTable(vtkKSDLMarkupsNode* markupsNode, vtkKSDLTableNode* tableNode,
  int firstRow, int rowCount)
{
  if (!markupsNode || !tableNode)
  {
    vtkGenericWarningMacro("ImportControlPointsFromTable: a markups node and a table node are needed");
    return false;
  }
  const int rows = tableNode->GetNumberOfRows();
  // A negative count means all rows from firstRow on: with 5 rows and firstRow 2 it becomes 3. If
  // firstRow lies past the end the result is still negative, and the next test refuses it.
  if (rowCount < 0)
  {
    rowCount = rows - firstRow;
  }
  if (firstRow < 0 || rowCount < 0 || firstRow + rowCount > rows)
  {
    vtkGenericWarningMacro("ImportControlPointsFromTable: rows " << firstRow << " to " << firstRow + rowCount - 1
                                                                 << " are not all in the table of " << rows);
    return false;
  }
  auto column = [tableNode](const char* name) { return tableNode->GetColumnIndex(name); };
  bool lps = false;
  int axes[3] = { column("r"), column("a"), column("s") };
  // The r and a columns are preferred and are needed together. If one is missing, l and p are
  // looked for instead; s is the same in both systems.
  if (axes[0] < 0 || axes[1] < 0)
  {
    axes[0] = column("l");
    axes[1] = column("p");
    lps = true;
  }
  if (axes[0] < 0 || axes[1] < 0 || axes[2] < 0)
  {
    vtkGenericWarningMacro("ImportControlPointsFromTable: the table has no r, a, s (or l, p, s) columns");
    return false;
  }
  // These columns are optional. A negative index means that the column is missing, and each point
  // then takes the default written where the cell is read.
  const int labelColumn = column("label");
  const int definedColumn = column("defined");
  const int selectedColumn = column("selected");
  const int visibleColumn = column("visible");
  const int lockedColumn = column("locked");
  const int descriptionColumn = column("description");
  struct Point
  {
    double Position[3] = { 0.0, 0.0, 0.0 };
    bool Defined = true;
    std::string Label, Description;
    bool Selected = true, Visible = true, Locked = false;
  };
  std::vector<Point> points;
  for (int row = firstRow; row < firstRow + rowCount; ++row)
  {
    Point point;
    if (definedColumn >= 0)
    {
      point.Defined = parseFlag(tableNode->GetCellText(row, definedColumn), true);
    }
    // An undefined point's cells are not parsed; they are empty in an exported table and would
    // otherwise make the import fail.
    for (int axis = 0; axis < 3 && point.Defined; ++axis)
    {
      if (!parseNumber(tableNode->GetCellText(row, axes[axis]), point.Position[axis]))
      {
        vtkGenericWarningMacro("ImportControlPointsFromTable: row " << row << " holds no coordinate in column "
                                                                    << tableNode->GetColumnName(axes[axis]));
        return false;
      }
    }
    // Back to RAS, the reverse of the export: l -10, p 20 becomes r 10, a -20.
    if (lps)
    {
      point.Position[0] = -point.Position[0];
      point.Position[1] = -point.Position[1];
    }
    point.Label = labelColumn >= 0 ? tableNode->GetCellText(row, labelColumn) : std::string();
    point.Description = descriptionColumn >= 0 ? tableNode->GetCellText(row, descriptionColumn) : std::string();
    point.Selected = selectedColumn >= 0 ? parseFlag(tableNode->GetCellText(row, selectedColumn), true) : true;
    point.Visible = visibleColumn >= 0 ? parseFlag(tableNode->GetCellText(row, visibleColumn), true) : true;
    // Locked is the one flag that defaults to false, so points from a table without that column
    // can be edited.
    point.Locked = lockedColumn >= 0 ? parseFlag(tableNode->GetCellText(row, lockedColumn), false) : false;
    points.push_back(point);
  }
  const int maximum = markupsNode->GetMaximumNumberOfControlPoints();
  // A negative maximum means no limit. Tested before the old points are removed, so a table with
  // too many rows leaves the markup as it was.
  if (maximum >= 0 && static_cast<int>(points.size()) > maximum)
  {
    vtkGenericWarningMacro(
      "ImportControlPointsFromTable: " << points.size() << " points, the markup takes at most " << maximum);
    return false;
  }
  // From here on the old points are replaced. All rows have been read and checked, and observers
  // are told once, after the last point is in. An empty range of rows leaves the markup without
  // points.
  int wasModifying = markupsNode->StartModify();
  markupsNode->RemoveAllControlPoints();
  for (const Point& point : points)
  {
    // An undefined point is added as such and keeps its place in the list, so the points after it
    // keep their order.
    const int n = point.Defined ? markupsNode->AddControlPointWorld(point.Position, point.Label)
                                : markupsNode->AddControlPointUndefined(point.Label);
    // A negative index means that the node took no point, so there is nothing to set the
    // properties on.
    if (n < 0)
    {
      continue;
    }
    markupsNode->SetNthControlPointLabel(n, point.Label);
    markupsNode->SetNthControlPointDescription(n, point.Description);
    markupsNode->SetNthControlPointSelected(n, point.Selected);
    markupsNode->SetNthControlPointVisibility(n, point.Visible);
    markupsNode->SetNthControlPointLocked(n, point.Locked);
  }
  markupsNode->EndModify(wasModifying);
  return true;
}

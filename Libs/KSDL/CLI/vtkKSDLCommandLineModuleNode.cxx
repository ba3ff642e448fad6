/*
 * Keeps the settings and the run state of a command-line module in a scene node, and raises
 * AutoRunEvent when a change calls for a new run. The typed setters turn their value into text and
 * go through SetParameterAsString, which checks the name, stores the value over the default of the
 * description and hands a real change to ParameterChanged. Node parameters hold node IDs;
 * UpdateInputObservations finds those nodes in the scene and observes them, so it has to run again
 * when the scene, the description, a node parameter or an auto-run setting changes. Descriptions
 * registered by title are shared by the whole process, which lets a scene file name its module by
 * title alone.
 */
#include "vtkKSDLCommandLineModuleNode.h"

#include <ModuleDescription.h>

#include <vtkCallbackCommand.h>
#include <vtkKSDLScene.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>
#include <vtkWeakPointer.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLCommandLineModuleNode);

namespace
{
// Shared by WriteXML and ReadXMLAttributes: the parameter "type" is saved as "parameter_type".
// Another prefix would leave the values in existing scene files unread.
const char* const ParameterPrefix = "parameter_";
const char* const ModuleAttributeName = "CommandLineModule";

// Parameter names become XML attribute names: keep them to name characters.
bool isValidParameterName(const std::string& name)
{
  if (name.empty())
  {
    return false;
  }
  for (char c : name)
  {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have. A digit may come first, since the prefix in front of it keeps the XML name valid.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
    {
      return false;
    }
  }
  return true;
}

// A static inside a function is created at the first call, so descriptions can be registered even
// while other static objects are still being set up.
std::mutex& registryMutex()
{
  static std::mutex mutex;
  return mutex;
}

// Returns the table without locking it: hold registryMutex for as long as the reference or an
// iterator into it is in use.
std::map<std::string, ModuleDescription>& registry()
{
  static std::map<std::string, ModuleDescription> descriptions;
  return descriptions;
}
} // namespace

struct vtkKSDLCommandLineModuleNode::vtkInternal
{
  ModuleDescription Description;
  vtkNew<vtkCallbackCommand> InputCallback;
  // The observed nodes with the tags of their observers. The weak pointers do not keep an input
  // alive and turn null when it is deleted, so removal can skip it.
  std::vector<std::pair<vtkWeakPointer<vtkObject>, unsigned long>> InputObservations;

  void RemoveInputObservations()
  {
    for (auto& observation : this->InputObservations)
    {
      if (observation.first)
      {
        observation.first->RemoveObserver(observation.second);
      }
    }
    this->InputObservations.clear();
  }
};

vtkKSDLCommandLineModuleNode::vtkKSDLCommandLineModuleNode()
  : Internal(new vtkInternal)
{
  this->HideFromEditors = 1;
  // The callback gets a plain pointer that does not keep this node alive; the destructor therefore
  // has to remove the observers.
  this->Internal->InputCallback->SetClientData(this);
  this->Internal->InputCallback->SetCallback(&vtkKSDLCommandLineModuleNode::InputNodeCallback);
}

// An input node may live longer than this one and would otherwise call InputNodeCallback with a
// pointer to a destroyed node.
vtkKSDLCommandLineModuleNode::~vtkKSDLCommandLineModuleNode()
{
  this->Internal->RemoveInputObservations();
}

void vtkKSDLCommandLineModuleNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModuleName: " << this->ModuleName << "\n";
  os << indent << "ModuleTitle: " << this->ModuleTitle << "\n";
  os << indent << "Status: " << this->GetStatusString() << "\n";
  os << indent << "Progress: " << this->Progress << "\n";
  os << indent << "AutoRun: " << this->AutoRun << " (mode " << this->AutoRunMode << ")\n";
  // Lists the values set on the node; defaults of the description do not appear.
  for (const auto& parameter : this->Parameters)
  {
    os << indent << "  " << parameter.first << " = " << parameter.second << "\n";
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCommandLineModuleNode::RegisterModuleDescription(const ModuleDescription& description)
{
  // The mutex is not recursive, so code that holds it must not call another of the three registry
  // methods.
  std::lock_guard<std::mutex> lock(registryMutex());
  // A second description with the same title replaces the first. Nodes that already took the first
  // keep their own copy.
  registry()[description.GetTitle()] = description;
}

bool vtkKSDLCommandLineModuleNode::HasRegisteredModuleDescription(const std::string& title)
{
  std::lock_guard<std::mutex> lock(registryMutex());
  return registry().count(title) != 0;
}

// Returns a copy, since a reference into the table would be used after the lock is released. An
// unknown title gives an empty description.
ModuleDescription vtkKSDLCommandLineModuleNode::GetRegisteredModuleDescription(const std::string& title)
{
  std::lock_guard<std::mutex> lock(registryMutex());
  auto it = registry().find(title);
  return it == registry().end() ? ModuleDescription() : it->second;
}

// Takes over a description and drops the values set before, so that parameters read as the new
// defaults. Status, progress and texts stay as they are.
void vtkKSDLCommandLineModuleNode::SetModuleDescription(const ModuleDescription& description)
{
  const int wasModifying = this->StartModify();
  this->Internal->Description = description;
  this->ModuleName = description.GetTitle();
  this->ModuleTitle = description.GetTitle();
  this->Parameters.clear();
  this->SetAttribute(ModuleAttributeName, description.GetTitle().c_str());
  this->Modified();
  // Comes after the new description and the cleared values, because both decide which nodes are
  // observed.
  this->UpdateInputObservations();
  this->EndModify(wasModifying);
}

// Changes made through this reference raise no ModifiedEvent and do not renew the input
// observations.
ModuleDescription& vtkKSDLCommandLineModuleNode::GetModuleDescription()
{
  return this->Internal->Description;
}

const ModuleDescription& vtkKSDLCommandLineModuleNode::GetModuleDescription() const
{
  return this->Internal->Description;
}

//----------------------------------------------------------------------------
void vtkKSDLCommandLineModuleNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  const size_t prefixLength = std::strlen(ParameterPrefix);
  std::map<std::string, std::string> values;
  // The list alternates names and values and ends with a null pointer; a null list is skipped as
  // well.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const std::string name = a[0];
    const char* value = a[1];
    if (name == "moduleName")
    {
      this->SetModuleName(value);
    }
    else if (name == "moduleTitle")
    {
      this->SetModuleDescription(value);
    }
    else if (name == "status")
    {
      this->SetStatus(std::atoi(value));
    }
    else if (name == "autoRun")
    {
      // Only the exact text "true" switches it on, which is what WriteXML writes.
      this->SetAutoRun(std::strcmp(value, "true") == 0);
    }
    else if (name == "autoRunMode")
    {
      this->SetAutoRunMode(std::atoi(value));
    }
    else if (name.compare(0, prefixLength, ParameterPrefix) == 0)
    {
      values[name.substr(prefixLength)] = value;
    }
  }
  // The module title may bring the registered description, which resets the
  // values: set them afterwards. A value of a parameter the module no longer
  // has is left out.
  for (const auto& value : values)
  {
    // Without a description there is nothing to check against, so the values are kept and can be
    // saved again. With one, an outdated name gives a warning here and not the error of
    // SetParameterAsString.
    if (!this->Internal->Description.GetParameters().empty() && !this->IsModuleParameter(value.first))
    {
      vtkWarningMacro("ReadXMLAttributes: the module \"" << this->Internal->Description.GetTitle()
                                                         << "\" has no parameter \"" << value.first
                                                         << "\"; its value is left out");
      continue;
    }
    this->SetParameterAsString(value.first, value.second);
  }
  this->EndModify(wasModifying);
}

void vtkKSDLCommandLineModuleNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "moduleName", this->ModuleName);
  if (!this->ModuleTitle.empty())
  {
    WriteXMLAttribute(of, "moduleTitle", this->ModuleTitle);
  }
  WriteXMLAttribute(of, "status", std::to_string(this->Status));
  WriteXMLAttribute(of, "autoRun", this->AutoRun ? "true" : "false");
  WriteXMLAttribute(of, "autoRunMode", std::to_string(this->AutoRunMode));
  // Only values set on the node are written. A parameter left at its default follows the
  // description found at loading time.
  for (const auto& parameter : this->Parameters)
  {
    WriteXMLAttribute(of, (std::string(ParameterPrefix) + parameter.first).c_str(), parameter.second);
  }
}

void vtkKSDLCommandLineModuleNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::SafeDownCast(anode);
  // A node of another class has passed on what the superclass copies; the rest exists only in this
  // class.
  if (!node)
  {
    return;
  }
  const int wasModifying = this->StartModify();
  this->Internal->Description = node->Internal->Description;
  this->ModuleTitle = node->ModuleTitle;
  this->SetModuleName(node->ModuleName);
  // Assigning the whole map bypasses SetParameterAsString, so no names are checked and no run is
  // asked for. The comparison avoids a ModifiedEvent for equal values.
  if (this->Parameters != node->Parameters)
  {
    this->Parameters = node->Parameters;
    this->Modified();
  }
  this->SetStatus(node->Status);
  this->SetProgress(node->Progress);
  this->SetOutputText(node->OutputText);
  this->SetErrorText(node->ErrorText);
  // The auto-run settings come last, since a change in them renews the observations from the
  // description and values copied above.
  this->SetAutoRun(node->AutoRun);
  this->SetAutoRunMode(node->AutoRunMode);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCommandLineModuleNode::SetModuleName(const std::string& name)
{
  if (name == this->ModuleName)
  {
    return;
  }
  this->ModuleName = name;
  this->Modified();
}

// Selects a module by title. A registered title brings its description and resets the values,
// unless the node already holds a description of that title. An unregistered title is only
// remembered, so that WriteXML can save it.
void vtkKSDLCommandLineModuleNode::SetModuleDescription(const std::string& title)
{
  if (title == this->ModuleTitle)
  {
    return;
  }
  if (this->Internal->Description.GetTitle() != title && HasRegisteredModuleDescription(title))
  {
    this->SetModuleDescription(GetRegisteredModuleDescription(title));
    return;
  }
  this->ModuleTitle = title;
  this->Modified();
}

// A value set on the node hides the default, even when it is empty. With the default "5", the
// result is "5" until "8" is set, "8" after that, and "5" again after ClearParameter.
std::string vtkKSDLCommandLineModuleNode::GetParameterAsString(const std::string& name) const
{
  auto it = this->Parameters.find(name);
  if (it != this->Parameters.end())
  {
    return it->second;
  }
  return this->Internal->Description.GetParameterValue(name);
}

// Returns true only when the stored value changed. False means a refused name, which is also
// reported as an error, or a value that was already there.
bool vtkKSDLCommandLineModuleNode::SetParameterAsString(const std::string& name, const std::string& value)
{
  if (!isValidParameterName(name))
  {
    vtkErrorMacro("SetParameterAsString failed: invalid parameter name '" << name << "'");
    return false;
  }
  // A node without a description accepts every valid name; one with a description accepts only the
  // parameters listed in it.
  if (!this->Internal->Description.HasParameter(name) && !this->Internal->Description.GetParameters().empty())
  {
    std::string known;
    for (const ModuleParameter& parameter : this->Internal->Description.GetParameters())
    {
      // The separator goes in front of each name but the first, giving for example "count, input".
      known += (known.empty() ? "" : ", ") + parameter.GetName();
    }
    vtkErrorMacro("SetParameterAsString failed: the module \"" << this->Internal->Description.GetTitle()
                                                               << "\" has no parameter \"" << name
                                                               << "\"; its parameters are " << known);
    return false;
  }
  auto it = this->Parameters.find(name);
  // Only stored values are compared. Setting a value equal to the default still stores it and
  // counts as a change.
  if (it != this->Parameters.end() && it->second == value)
  {
    return false;
  }
  // The value has to be in place before the two calls below, as observers and
  // UpdateInputObservations read it back.
  this->Parameters[name] = value;
  this->Modified();
  this->ParameterChanged(name);
  return true;
}

// Gives the names in the description, whether or not a value is set, and replaces what the array
// held. Without a description the array ends up empty.
void vtkKSDLCommandLineModuleNode::GetParameterNames(vtkStringArray* names) const
{
  if (!names)
  {
    return;
  }
  names->Reset();
  for (const ModuleParameter& parameter : this->Internal->Description.GetParameters())
  {
    names->InsertNextValue(parameter.GetName());
  }
}

// An unknown name gives an empty text, as in the two getters that follow.
std::string vtkKSDLCommandLineModuleNode::GetParameterTag(const std::string& name) const
{
  const ModuleParameter* parameter = this->Internal->Description.GetParameter(name);
  return parameter ? parameter->GetTag() : std::string();
}

std::string vtkKSDLCommandLineModuleNode::GetParameterChannel(const std::string& name) const
{
  const ModuleParameter* parameter = this->Internal->Description.GetParameter(name);
  return parameter ? parameter->GetChannel() : std::string();
}

std::string vtkKSDLCommandLineModuleNode::GetParameterLabel(const std::string& name) const
{
  const ModuleParameter* parameter = this->Internal->Description.GetParameter(name);
  return parameter ? parameter->GetLabel() : std::string();
}

// Asks the description, whereas HasParameter asks for a value set on this node.
bool vtkKSDLCommandLineModuleNode::IsModuleParameter(const std::string& name) const
{
  return this->Internal->Description.HasParameter(name);
}

bool vtkKSDLCommandLineModuleNode::SetParameterAsBool(const std::string& name, bool value)
{
  return this->SetParameterAsString(name, value ? "true" : "false");
}

bool vtkKSDLCommandLineModuleNode::SetParameterAsInt(const std::string& name, int value)
{
  return this->SetParameterAsString(name, std::to_string(value));
}

bool vtkKSDLCommandLineModuleNode::SetParameterAsDouble(const std::string& name, double value)
{
  return this->SetParameterAsString(name, DoubleToString(value));
}

// Stores the ID and keeps no reference to the node. A null node or one without an ID is stored as
// an empty text, which also keeps a null pointer out of the std::string.
bool vtkKSDLCommandLineModuleNode::SetParameterAsNode(const std::string& name, vtkKSDLNode* node)
{
  return this->SetParameterAsString(name, node && node->GetID() ? node->GetID() : "");
}

// Tries 6 to 17 significant digits and stops at the first text that reads back as the same value:
// 0.1 gives "0.1" at once, a third needs 16 digits. Seventeen are enough for any finite double.
// NaN equals nothing, so it runs through to the last try.
std::string vtkKSDLCommandLineModuleNode::DoubleToString(double value)
{
  char text[64];
  for (int precision = 6; precision <= 17; ++precision)
  {
    std::snprintf(text, sizeof(text), "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value)
    {
      break;
    }
  }
  return text;
}

bool vtkKSDLCommandLineModuleNode::HasParameter(const std::string& name) const
{
  return this->Parameters.count(name) != 0;
}

void vtkKSDLCommandLineModuleNode::ClearParameter(const std::string& name)
{
  // Clearing a parameter that has no value of its own changes nothing and raises no event.
  if (this->Parameters.erase(name))
  {
    this->Modified();
    this->ParameterChanged(name);
  }
}

// Called after a value was set or cleared. The observations are renewed before the event goes out,
// so its receivers find the node already following the new input.
void vtkKSDLCommandLineModuleNode::ParameterChanged(const std::string& name)
{
  const ModuleParameter* parameter = this->Internal->Description.GetParameter(name);
  if (parameter && parameter->IsNodeKind())
  {
    this->UpdateInputObservations();
  }
  // The mode is a set of bits, so this reason for a run can be combined with the input ones.
  if (this->AutoRun && (this->AutoRunMode & AutoRunOnChangedParameter))
  {
    this->InvokeEvent(AutoRunEvent);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCommandLineModuleNode::SetStatus(int status, bool modify)
{
  if (status == this->Status)
  {
    return;
  }
  this->Status = status;
  // Without modify the new status is stored silently.
  if (modify)
  {
    this->Modified();
  }
}

std::string vtkKSDLCommandLineModuleNode::GetStatusString() const
{
  switch (this->Status)
  {
    case Idle: return "Idle";
    case Scheduled: return "Scheduled";
    case Running: return "Running";
    case Cancelling: return "Cancelling";
    case Cancelled: return "Cancelled";
    case Completing: return "Completing";
    case Completed: return "Completed";
    case CompletedWithErrors: return "CompletedWithErrors";
    // Reached by a number outside the enumeration, which a scene file can bring in.
    default: return "Unknown";
  }
}

std::string vtkKSDLCommandLineModuleNode::GetDisplayableStatusString() const
{
  return this->Status == CompletedWithErrors ? "Completed with errors" : this->GetStatusString();
}

// Only marks the request; nothing here stops a run. The status stays Cancelling until another one
// is set.
void vtkKSDLCommandLineModuleNode::Cancel()
{
  if (this->IsBusy() && this->Status != Cancelling)
  {
    this->SetStatus(Cancelling);
  }
}

void vtkKSDLCommandLineModuleNode::SetProgress(double progress)
{
  // Clamps before comparing, so 2.0 after 1.0 is no change and raises no event.
  progress = progress < 0.0 ? 0.0 : (progress > 1.0 ? 1.0 : progress);
  if (progress == this->Progress)
  {
    return;
  }
  this->Progress = progress;
  this->Modified();
}

void vtkKSDLCommandLineModuleNode::SetOutputText(const std::string& text, bool modify)
{
  if (text == this->OutputText)
  {
    return;
  }
  this->OutputText = text;
  if (modify)
  {
    this->Modified();
  }
}

void vtkKSDLCommandLineModuleNode::SetErrorText(const std::string& text, bool modify)
{
  if (text == this->ErrorText)
  {
    return;
  }
  this->ErrorText = text;
  if (modify)
  {
    this->Modified();
  }
}

// Starts and ends may be nested: the count says how many starts are still open.
void vtkKSDLCommandLineModuleNode::StartContinuousOutputUpdate()
{
  ++this->ContinuousOutputUpdateCount;
}

void vtkKSDLCommandLineModuleNode::EndContinuousOutputUpdate()
{
  if (this->ContinuousOutputUpdateCount > 0)
  {
    --this->ContinuousOutputUpdateCount;
  }
}

void vtkKSDLCommandLineModuleNode::SetAutoRun(bool autoRun)
{
  if (autoRun == this->AutoRun)
  {
    return;
  }
  this->AutoRun = autoRun;
  this->Modified();
  this->UpdateInputObservations();
}

void vtkKSDLCommandLineModuleNode::SetAutoRunMode(int mode)
{
  if (mode == this->AutoRunMode)
  {
    return;
  }
  this->AutoRunMode = mode;
  this->Modified();
  this->UpdateInputObservations();
}

//----------------------------------------------------------------------------
void vtkKSDLCommandLineModuleNode::SetScene(vtkKSDLScene* scene)
{
  // The superclass goes first, because the observations are looked up through GetScene.
  this->Superclass::SetScene(scene);
  this->UpdateInputObservations();
}

// Rebuilds the observations from scratch, so it can be called at any time and as often as needed.
void vtkKSDLCommandLineModuleNode::UpdateInputObservations()
{
  // Removing comes before the early return, so that switching auto-run off or leaving the scene
  // also ends the observing. Without it, repeated calls would add a second observer to the same
  // input.
  this->Internal->RemoveInputObservations();
  vtkKSDLScene* scene = this->GetScene();
  if (!scene || !this->AutoRun || !(this->AutoRunMode & AutoRunOnAnyInputEvent))
  {
    return;
  }
  for (const ModuleParameter& parameter : this->Internal->Description.GetParameters())
  {
    // Output nodes are left out, so a run that writes its result does not ask for the next run
    // that way.
    if (!parameter.IsNodeKind() || parameter.GetChannel() != "input")
    {
      continue;
    }
    const std::string id = this->GetParameterAsString(parameter.GetName());
    vtkKSDLNode* input = id.empty() ? nullptr : scene->GetNodeByID(id);
    // An ID the scene does not know is skipped. Observing itself would make the node receive its
    // own AutoRunEvent as an input event and raise it again without end.
    if (!input || input == this)
    {
      continue;
    }
    // Observes every event with one callback; InputNodeCallback sorts them by the current mode.
    const unsigned long tag = input->AddObserver(vtkCommand::AnyEvent, this->Internal->InputCallback);
    this->Internal->InputObservations.emplace_back(input, tag);
  }
}

void vtkKSDLCommandLineModuleNode::InputNodeCallback(vtkObject*, unsigned long eid, void* clientData, void*)
{
  vtkKSDLCommandLineModuleNode* self = static_cast<vtkKSDLCommandLineModuleNode*>(clientData);
  // The observer for any event also hears an input being deleted, which must not count as one of
  // the other input events.
  if (!self || !self->AutoRun || eid == vtkCommand::DeleteEvent)
  {
    return;
  }
  // A ModifiedEvent needs the modified-input bit and everything else the other-events bit, so an
  // event never matches through the wrong one.
  const int wanted = eid == vtkCommand::ModifiedEvent ? AutoRunOnModifiedInput : AutoRunOnOtherInputEvents;
  if (self->AutoRunMode & wanted)
  {
    self->InvokeEvent(AutoRunEvent);
  }
}

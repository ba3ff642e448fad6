/*
 * Keeps an ordered list of messages, each stamped with a type and a group number, and turns the
 * list into display text. Messages arrive by direct calls, by copying from another collection, or
 * from the error and warning events of one observed object, whose text is stripped of its VTK
 * preamble first. NextGroup ties the grouping together: it equals the last message's group while
 * that group is open and is one higher once a separator has closed it. Group numbers therefore
 * start at 0 and rise without gaps, which the group count and the copying code rely on.
 */
#include "vtkKSDLMessageCollection.h"

#include "vtkKSDLI18N.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLMessageCollection);

//----------------------------------------------------------------------------
vtkKSDLMessageCollection::vtkKSDLMessageCollection()
{
  this->ObserverCallback = vtkCallbackCommand::New();
  // A plain pointer without a reference: the callback does not keep the collection alive, so the
  // destructor has to detach it.
  this->ObserverCallback->SetClientData(this);
  this->ObserverCallback->SetCallback(&vtkKSDLMessageCollection::ObservedObjectCallback);
}

//----------------------------------------------------------------------------
vtkKSDLMessageCollection::~vtkKSDLMessageCollection()
{
  // The observed object may outlive this collection and hold its own reference to the callback.
  // Removing the observers and clearing the client data keeps a later event from reaching a
  // destroyed collection.
  this->RemoveObservations();
  this->ObserverCallback->SetClientData(nullptr);
  this->ObserverCallback->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfMessages: " << this->Messages.size() << "\n";
  for (const Message& message : this->Messages)
  {
    os << indent.GetNextIndent() << "[" << message.Group << "] " << message.Type << ": " << message.Text << "\n";
  }
  os << indent << "ObservedObject: " << this->ObservedObject.GetPointer() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::AddMessage(unsigned long messageType, const std::string& text)
{
  Message message;
  message.Type = messageType;
  message.Text = text;
  // The message joins the open group, or starts a new one if a separator has raised NextGroup
  // since the last message.
  message.Group = this->NextGroup;
  this->Messages.push_back(message);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::AddError(const std::string& text)
{
  this->AddMessage(vtkCommand::ErrorEvent, text);
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::AddWarning(const std::string& text)
{
  this->AddMessage(vtkCommand::WarningEvent, text);
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::AddInformation(const std::string& text)
{
  this->AddMessage(vtkCommand::MessageEvent, text);
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::AddSeparator()
{
  // Only a separator that follows a message of the current group matters:
  // leading and repeated separators would give empty groups.
  if (!this->Messages.empty() && this->Messages.back().Group == this->NextGroup)
  {
    // With groups 0, 0 and NextGroup 0 this gives 1; a second call then finds 0 != 1 and changes
    // nothing. The modification time stays as it is, since no message changed.
    ++this->NextGroup;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::AddMessages(vtkKSDLMessageCollection* source, const std::string& prefix)
{
  // Past this check front() and back() are valid on the copied list.
  if (!source || source->Messages.empty())
  {
    return;
  }
  // Copy first: the source may be this collection.
  const std::vector<Message> messages = source->Messages;
  // Must be read before the loop: when the source is this collection, the separators added below
  // change the same NextGroup.
  const bool sourceEndsWithSeparator = source->NextGroup != messages.back().Group;
  int previousSourceGroup = messages.front().Group;
  for (const Message& message : messages)
  {
    // Source group numbers serve only to detect boundaries; the copies are renumbered from this
    // collection's NextGroup. Source groups 0, 0, 1 appended while NextGroup is 3 become 3, 3, 4,
    // so the first copies join group 3 if it is still open.
    if (message.Group != previousSourceGroup)
    {
      this->AddSeparator();
      previousSourceGroup = message.Group;
    }
    Message copy = message;
    copy.Text = prefix + message.Text;
    copy.Group = this->NextGroup;
    this->Messages.push_back(copy);
  }
  // Carries over a closed last group, so that a message added afterwards does not slip into the
  // source's last group.
  if (sourceEndsWithSeparator)
  {
    this->AddSeparator();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkKSDLMessageCollection::GetNumberOfMessages() const
{
  return static_cast<int>(this->Messages.size());
}

//----------------------------------------------------------------------------
int vtkKSDLMessageCollection::GetNumberOfMessagesOfType(unsigned long messageType) const
{
  int count = 0;
  for (const Message& message : this->Messages)
  {
    if (message.Type == messageType)
    {
      ++count;
    }
  }
  return count;
}

//----------------------------------------------------------------------------
unsigned long vtkKSDLMessageCollection::GetNthMessageType(int index) const
{
  if (index < 0 || index >= this->GetNumberOfMessages())
  {
    vtkErrorMacro("GetNthMessageType failed: index " << index << " out of range");
    return vtkCommand::NoEvent;
  }
  return this->Messages[index].Type;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMessageCollection::GetNthMessageText(int index) const
{
  if (index < 0 || index >= this->GetNumberOfMessages())
  {
    vtkErrorMacro("GetNthMessageText failed: index " << index << " out of range");
    return std::string();
  }
  return this->Messages[index].Text;
}

//----------------------------------------------------------------------------
int vtkKSDLMessageCollection::GetNthMessageGroup(int index) const
{
  // Unlike the type and text getters, an index out of range is answered here without raising a VTK
  // error.
  if (index < 0 || index >= this->GetNumberOfMessages())
  {
    return -1;
  }
  return this->Messages[index].Group;
}

//----------------------------------------------------------------------------
int vtkKSDLMessageCollection::GetNumberOfGroups() const
{
  // Works because groups are numbered without gaps: groups 0, 0, 1 give 2. NextGroup would not do,
  // as it is already 2 after a trailing separator but still 1 before it.
  return this->Messages.empty() ? 0 : this->Messages.back().Group + 1;
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::ClearMessages()
{
  // Clearing an already empty collection leaves the modification time untouched.
  if (this->Messages.empty() && this->NextGroup == 0)
  {
    return;
  }
  this->Messages.clear();
  this->NextGroup = 0;
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLMessageCollection::GetAllMessagesAsString(bool* errorFound, bool* warningFound) const
{
  // Both flags are reset up front, so they are set to false even when there are no messages.
  if (errorFound)
  {
    *errorFound = false;
  }
  if (warningFound)
  {
    *warningFound = false;
  }
  const std::string errorPrefix = vtkKSDLTr("vtkKSDLMessageCollection", "Error: ");
  const std::string warningPrefix = vtkKSDLTr("vtkKSDLMessageCollection", "Warning: ");
  std::string text;
  // -1 means no message has been written yet, which keeps a line break from preceding the first
  // one.
  int group = -1;
  for (const Message& message : this->Messages)
  {
    if (group >= 0)
    {
      // Breaks go between messages, never after the last. An error "a" in group 0 and a warning
      // "b" in group 1 give, untranslated, "Error: a\n\nWarning: b".
      text += (message.Group != group) ? "\n\n" : "\n";
    }
    group = message.Group;
    if (message.Type == vtkCommand::ErrorEvent)
    {
      text += errorPrefix;
      if (errorFound)
      {
        *errorFound = true;
      }
    }
    else if (message.Type == vtkCommand::WarningEvent)
    {
      text += warningPrefix;
      if (warningFound)
      {
        *warningFound = true;
      }
    }
    text += message.Text;
  }
  return text;
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::DeepCopy(vtkKSDLMessageCollection* source)
{
  // A null source leaves the current content in place; it does not clear it.
  if (!source || source == this)
  {
    return;
  }
  this->Messages = source->Messages;
  // Copied along with the messages so that a group closed in the source is closed here too. The
  // observed object is not copied.
  this->NextGroup = source->NextGroup;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::SetObservedObject(vtkObject* object)
{
  // Setting the same object again must not register a second set of observers, or each error would
  // be recorded twice.
  if (this->ObservedObject == object)
  {
    return;
  }
  // The stored tags are valid only for the old object, so they have to be used up before the
  // pointer changes.
  this->RemoveObservations();
  this->ObservedObject = object;
  if (object)
  {
    this->ObserverTags.push_back(object->AddObserver(vtkCommand::ErrorEvent, this->ObserverCallback));
    this->ObserverTags.push_back(object->AddObserver(vtkCommand::WarningEvent, this->ObserverCallback));
    this->ObserverTags.push_back(object->AddObserver(vtkCommand::DeleteEvent, this->ObserverCallback));
  }
  this->Modified();
}

//----------------------------------------------------------------------------
vtkObject* vtkKSDLMessageCollection::GetObservedObject() const
{
  return this->ObservedObject;
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::RemoveObservations()
{
  // The weak pointer turns null once the object is gone; its observers went with it, so the tags
  // are simply dropped.
  if (this->ObservedObject)
  {
    for (unsigned long tag : this->ObserverTags)
    {
      this->ObservedObject->RemoveObserver(tag);
    }
  }
  this->ObserverTags.clear();
  this->ObservedObject = nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLMessageCollection::ObservedObjectCallback(vtkObject* vtkNotUsed(caller), unsigned long eventId,
  void* clientData, void* callData)
{
  vtkKSDLMessageCollection* self = static_cast<vtkKSDLMessageCollection*>(clientData);
  if (!self)
  {
    return;
  }
  // Handled before callData is read, because only the error and warning events carry a text.
  if (eventId == vtkCommand::DeleteEvent)
  {
    self->RemoveObservations();
    return;
  }
  const char* text = static_cast<const char*>(callData);
  self->AddMessage(eventId, vtkKSDLMessageCollection::CleanVTKMessage(text ? text : ""));
}

//----------------------------------------------------------------------------
std::string vtkKSDLMessageCollection::CleanVTKMessage(const std::string& text)
{
  // VTK's output reads "ERROR: In <file>, line <n>\n<class> (<address>): <message>\n\n";
  // the user needs only the message.
  std::string message = text;
  // rfind with position 0 tests for a prefix. Without a line break there is nothing after the
  // preamble, so such a text is kept whole.
  if ((message.rfind("ERROR: In ", 0) == 0 || message.rfind("Warning: In ", 0) == 0 ||
        message.rfind("Generic Warning: In ", 0) == 0) &&
      message.find('\n') != std::string::npos)
  {
    message = message.substr(message.find('\n') + 1);
  }
  const std::string::size_type open = message.find(" (0x");
  const std::string::size_type close = message.find("): ");
  // The address must follow the very first word, as in "vtkFoo (0x12): bad", which becomes "bad".
  // In "Cell at (0x12): bad" the first space comes earlier, so the text is left alone.
  if (open != std::string::npos && close != std::string::npos && open < close && message.find(' ') == open)
  {
    message = message.substr(close + 3);
  }
  // Only trailing line breaks go; those inside a message of several lines stay.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
  {
    message.pop_back();
  }
  return message;
}

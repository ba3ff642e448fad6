#ifndef vtkKSDLMessageCollection_h
#define vtkKSDLMessageCollection_h

#include "KSDLCoreExport.h"

#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

class vtkCallbackCommand;

/// \brief Ordered list of user messages (errors, warnings, information).
///
/// IO operations fill a collection and callers show it to the user. The
/// message type is a VTK event id: vtkCommand::ErrorEvent (39) for errors,
/// vtkCommand::WarningEvent (40) for warnings, vtkCommand::MessageEvent for
/// information; any other id is kept as given.
///
/// Messages can be grouped: AddSeparator() closes the current group (for
/// example the messages of one file) so that the next message starts a new
/// one. A separator is not a message: it is not counted and cannot be read by
/// index; separators with no message before or after them have no effect.
///
/// The collection can also collect the VTK error and warning output of one
/// object (SetObservedObject): while it observes the object, every
/// vtkErrorMacro/vtkWarningMacro of that object becomes a message here
/// instead of going to the output window.
class KSDLCORE_EXPORT vtkKSDLMessageCollection : public vtkObject
{
public:
  static vtkKSDLMessageCollection* New();
  vtkTypeMacro(vtkKSDLMessageCollection, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Appends a message of the given type (a VTK event id).
  virtual void AddMessage(unsigned long messageType, const std::string& text);
  /// Appends an error (vtkCommand::ErrorEvent).
  void AddError(const std::string& text);
  /// Appends a warning (vtkCommand::WarningEvent).
  void AddWarning(const std::string& text);
  /// Appends an information message (vtkCommand::MessageEvent).
  void AddInformation(const std::string& text);
  /// Ends the current group of messages; the next message starts a new group.
  void AddSeparator();

  /// Appends every message (and group boundary) of \a source, each text
  /// preceded by \a prefix. A null source or the collection itself as source
  /// is handled (the latter duplicates the current messages once).
  void AddMessages(vtkKSDLMessageCollection* source, const std::string& prefix = std::string());

  /// Number of messages (separators are not counted).
  int GetNumberOfMessages() const;
  /// Number of messages whose type is \a messageType.
  int GetNumberOfMessagesOfType(unsigned long messageType) const;
  /// Type of the message at \a index; vtkCommand::NoEvent when out of range.
  unsigned long GetNthMessageType(int index) const;
  /// Text of the message at \a index; empty when out of range.
  std::string GetNthMessageText(int index) const;
  /// Group of the message at \a index (0 for the first group); -1 when out of range.
  int GetNthMessageGroup(int index) const;
  /// Number of groups that hold at least one message.
  int GetNumberOfGroups() const;

  /// Removes every message.
  void ClearMessages();

  /// All messages as one text for display: one message per line, errors
  /// preceded by "Error: " and warnings by "Warning: " (translated), groups
  /// separated by an empty line. The flags (when given) tell whether an error
  /// or a warning is present.
  std::string GetAllMessagesAsString(bool* errorFound = nullptr, bool* warningFound = nullptr) const;

  /// Replaces the content with a copy of \a source's messages.
  void DeepCopy(vtkKSDLMessageCollection* source);

  /// Collects the error and warning events of \a object (null stops).
  /// The object is not kept alive; observation ends when it is deleted.
  void SetObservedObject(vtkObject* object);
  vtkObject* GetObservedObject() const;

protected:
  vtkKSDLMessageCollection();
  ~vtkKSDLMessageCollection() override;

  struct Message
  {
    unsigned long Type = vtkCommand::NoEvent;
    std::string Text;
    int Group = 0;
  };

  static void ObservedObjectCallback(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);
  void RemoveObservations();
  /// The message of a VTK error or warning text without file, line and object address.
  static std::string CleanVTKMessage(const std::string& text);

  std::vector<Message> Messages;
  /// Group of the next message added.
  int NextGroup = 0;

  vtkWeakPointer<vtkObject> ObservedObject;
  vtkCallbackCommand* ObserverCallback = nullptr;
  std::vector<unsigned long> ObserverTags;

private:
  vtkKSDLMessageCollection(const vtkKSDLMessageCollection&) = delete;
  void operator=(const vtkKSDLMessageCollection&) = delete;
};

#endif

#ifndef vtkKSDLApplicationLogic_h
#define vtkKSDLApplicationLogic_h

#include "KSDLLogicExport.h"
#include "vtkKSDLAbstractLogic.h"

#include <vtkKSDLEventIds.h>

#include <map>
#include <string>

class vtkKSDLNode;

/// \brief Base of the application logic: module logics by name and the
/// requests that the GUI answers (render pause and resume, node editing).
///
/// Requests are raised as events of the logic (numbers in vtkKSDLEventIds.h):
/// RequestInvokeEvent (1001) carries an InvokeEventRequest record,
/// RequestModifiedEvent, RequestReadDataEvent and RequestWriteDataEvent
/// (1002-1004) a ProcessingRequest record, PauseRenderEvent (1101),
/// ResumeRenderEvent (1102) none, EditNodeEvent (1103) the node.
class KSDLLOGIC_EXPORT vtkKSDLApplicationLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLApplicationLogic* New();
  vtkTypeMacro(vtkKSDLApplicationLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum RequestEvents
  {
    RequestInvokeEvent = vtkKSDL::ApplicationLogicRequestInvokeEvent,
    RequestModifiedEvent = vtkKSDL::ApplicationLogicRequestModifiedEvent,
    RequestReadDataEvent = vtkKSDL::ApplicationLogicRequestReadDataEvent,
    RequestWriteDataEvent = vtkKSDL::ApplicationLogicRequestWriteDataEvent,
    PauseRenderEvent = vtkKSDL::ApplicationLogicPauseRenderEvent,
    ResumeRenderEvent = vtkKSDL::ApplicationLogicResumeRenderEvent,
    EditNodeEvent = vtkKSDL::ApplicationLogicEditNodeEvent
  };

  /// Call data of RequestInvokeEvent: invoke \a EventID with \a CallData on
  /// \a Caller after \a Delay milliseconds, on the GUI thread.
  struct InvokeEventRequest
  {
    unsigned int Delay;
    vtkObject* Caller;
    unsigned long EventID;
    void* CallData;
  };

  /// Call data of the processing requests: answer after \a Delay milliseconds.
  struct ProcessingRequest
  {
    unsigned int Delay;
  };

  /// Registers \a logic under \a moduleName; null removes the entry. The
  /// logic is held weakly (its module owns it).
  void SetModuleLogic(const char* moduleName, vtkKSDLAbstractLogic* logic);
  /// Logic of that module, or null.
  vtkKSDLAbstractLogic* GetModuleLogic(const char* moduleName) const;
  /// Number of registered module logics that are still alive.
  int GetNumberOfModuleLogics() const;

  /// Asks the GUI to pause or resume rendering (events 1101/1102).
  virtual void PauseRender();
  virtual void ResumeRender();
  /// Asks the GUI to open \a node for editing (event 1103, call data the node).
  virtual void EditNode(vtkKSDLNode* node);

protected:
  vtkKSDLApplicationLogic();
  ~vtkKSDLApplicationLogic() override;

  std::map<std::string, vtkWeakPointer<vtkKSDLAbstractLogic>> ModuleLogics;

private:
  vtkKSDLApplicationLogic(const vtkKSDLApplicationLogic&) = delete;
  void operator=(const vtkKSDLApplicationLogic&) = delete;
};

#endif

#ifndef vtkKSDLErrorCollector_p_h
#define vtkKSDLErrorCollector_p_h

//  This file is not part of the public interface of the library.

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <string>

/// \brief Collects the error messages a VTK object raises while the
/// collector lives (the first one is kept, without its trailing line end),
/// so that readers and writers can tell a failed run from a good one.
class vtkKSDLErrorCollector
{
public:
  explicit vtkKSDLErrorCollector(vtkObject* object)
    : Object(object)
  {
    this->Callback->SetCallback(&vtkKSDLErrorCollector::OnError);
    this->Callback->SetClientData(this);
    if (this->Object)
    {
      this->ErrorTag = this->Object->AddObserver(vtkCommand::ErrorEvent, this->Callback);
    }
  }
  ~vtkKSDLErrorCollector()
  {
    if (this->Object)
    {
      this->Object->RemoveObserver(this->ErrorTag);
    }
  }
  vtkKSDLErrorCollector(const vtkKSDLErrorCollector&) = delete;
  vtkKSDLErrorCollector& operator=(const vtkKSDLErrorCollector&) = delete;

  std::string Message;
  bool Failed = false;

private:
  static void OnError(vtkObject*, unsigned long, void* clientData, void* callData)
  {
    vtkKSDLErrorCollector* self = static_cast<vtkKSDLErrorCollector*>(clientData);
    self->Failed = true;
    if (callData && self->Message.empty())
    {
      self->Message = static_cast<const char*>(callData);
      while (!self->Message.empty() && (self->Message.back() == '\n' || self->Message.back() == ' '))
      {
        self->Message.pop_back();
      }
    }
  }
  vtkObject* Object;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long ErrorTag = 0;
};

#endif

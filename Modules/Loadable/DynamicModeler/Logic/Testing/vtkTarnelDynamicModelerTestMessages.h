#ifndef vtkTarnelDynamicModelerTestMessages_h
#define vtkTarnelDynamicModelerTestMessages_h

// The VTK error and warning texts reported while a test step runs.

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>

#include <string>
#include <vector>

namespace
{
/// Collects the texts of VTK errors and warnings.
class MessageCollector : public vtkOutputWindow
{
public:
  static MessageCollector* New();
  vtkTypeMacro(MessageCollector, vtkOutputWindow);
  void DisplayErrorText(const char* text) override { this->Messages.emplace_back(text ? text : ""); }
  void DisplayWarningText(const char* text) override { this->Messages.emplace_back(text ? text : ""); }
  void DisplayGenericWarningText(const char* text) override { this->Messages.emplace_back(text ? text : ""); }
  void DisplayText(const char*) override {}
  bool Has(const std::string& part) const
  {
    for (const std::string& message : this->Messages)
    {
      if (message.find(part) != std::string::npos)
      {
        return true;
      }
    }
    return false;
  }
  std::vector<std::string> Messages;
};
vtkStandardNewMacro(MessageCollector);

/// Installs a collector for the lifetime of the object.
struct CollectMessages
{
  CollectMessages()
  {
    this->Previous = vtkOutputWindow::GetInstance();
    this->Previous->Register(nullptr);
    vtkOutputWindow::SetInstance(this->Collector);
  }
  ~CollectMessages()
  {
    vtkOutputWindow::SetInstance(this->Previous);
    this->Previous->UnRegister(nullptr);
  }
  vtkNew<MessageCollector> Collector;
  vtkOutputWindow* Previous = nullptr;
};
} // namespace

#endif

#ifndef itkPluginFilterWatcher_h
#define itkPluginFilterWatcher_h

#include "itkPluginUtilities.h"

#include <itkSimpleFilterWatcher.h>

struct ModuleProcessInformation;

namespace tarnel_itk
{
/// Reports the start, progress and end of one pipeline step of a tool:
/// into the host's progress block when the tool runs in-process with one,
/// otherwise as XML-like tags on standard output.
class TARNEL_CLI_HELPER_EXPORT PluginFilterWatcher : public itk::SimpleFilterWatcher
{
public:
  PluginFilterWatcher(itk::ProcessObject* filter, const char* comment, ModuleProcessInformation* information,
    double fraction = 1.0, double start = 0.0);
  ~PluginFilterWatcher() override;

protected:
  void ShowProgress() override;
  void StartFilter() override;
  void EndFilter() override;

private:
  void CopyComment();
  void CallProgressCallback();

  ModuleProcessInformation* m_ProcessInformation;
  double m_Fraction;
  double m_Start;
};
} // namespace tarnel_itk

#endif

#ifndef vtkSystemInformation_h
#define vtkSystemInformation_h

#include "TarnelBaseLogicExport.h"

#include <vtkObject.h>

#include <memory>
#include <string>

/// \brief Facts about the machine the application runs on: operating
/// system, memory and processors.
///
/// The checks (RunCPUCheck, RunOSCheck, RunMemoryCheck) gather the facts;
/// the getters answer what the last check found (empty texts and zeros
/// before, or when the system does not tell).
class TARNELBASELOGIC_EXPORT vtkSystemInformation : public vtkObject
{
public:
  static vtkSystemInformation* New();
  vtkTypeMacro(vtkSystemInformation, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void RunCPUCheck();
  void RunOSCheck();
  void RunMemoryCheck();

  std::string GetOSName();
  std::string GetOSRelease();
  std::string GetOSVersion();
  std::string GetOSPlatform();
  bool Is64Bits();

  /// Megabytes.
  size_t GetTotalPhysicalMemory();
  size_t GetAvailablePhysicalMemory();
  size_t GetTotalVirtualMemory();
  size_t GetAvailableVirtualMemory();

  std::string GetVendorString();
  std::string GetModelName();
  unsigned int GetNumberOfPhysicalCPU();
  unsigned int GetNumberOfLogicalCPU();

  /// Name of VTK's multi-threading back end ("TBB", "STDThread",
  /// "Sequential", ...).
  static std::string GetThreadingBackend();

protected:
  vtkSystemInformation();
  ~vtkSystemInformation() override;

private:
  struct Internals;
  std::unique_ptr<Internals> Internal;

  vtkSystemInformation(const vtkSystemInformation&) = delete;
  void operator=(const vtkSystemInformation&) = delete;
};

#endif

#ifndef vtkSystemInformation_h
#define vtkSystemInformation_h

#include "TarnelBaseLogicExport.h"

#include <vtkObject.h>

#include <memory>
#include <string>

/// \brief Facts about the machine the application runs on: operating
/// system, memory, processors and graphics.
///
/// The checks (RunCPUCheck, RunOSCheck, RunMemoryCheck, RunRenderingCheck)
/// gather the facts; the getters answer what the last check found (empty
/// texts and zeros before, or when the system does not tell).
///
/// New() goes through VTK's object factories, so a registered factory may
/// hand out a subclass (tests use one to play weak graphics).
class TARNELBASELOGIC_EXPORT vtkSystemInformation : public vtkObject
{
public:
  static vtkSystemInformation* New();
  vtkTypeMacro(vtkSystemInformation, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void RunCPUCheck();
  void RunOSCheck();
  void RunMemoryCheck();
  /// Tries an off-screen OpenGL context: whether a display is there, whether
  /// a context can be made and whether it offers OpenGL 3.2 or newer (what
  /// the views need); the context's description goes into the details.
  virtual void RunRenderingCheck();

  /// Bits of GetRenderingCapabilities().
  enum RenderingCapabilities
  {
    NO_RENDERING = 0,
    /// A display (window system) is there.
    DISPLAY = 0x01,
    /// An OpenGL context could be made.
    OPENGL = 0x02,
    /// OpenGL 3.2 or newer: the views can render.
    OPENGL_SUFFICIENT = 0x10
  };
  /// What the last RunRenderingCheck found (0 before).
  virtual int GetRenderingCapabilities();
  /// The OpenGL vendor, renderer and version of the last RunRenderingCheck,
  /// or why none could be had.
  virtual std::string GetRenderingCapabilitiesDetails();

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

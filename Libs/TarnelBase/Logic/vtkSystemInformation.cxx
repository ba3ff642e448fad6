/*
 * Gathers facts about the machine on request and keeps them for the getters. Each Run...Check
 * fills the shared Internals, and the getters for system, memory and processor read from it only
 * once the matching flag is set. The rendering check instead stores its own bits and text,
 * replaced on each run. No getter starts a check, so callers run the checks they need first.
 */
#include "vtkSystemInformation.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkOutputWindow.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSMPTools.h>
#include <vtksys/SystemInformation.hxx>

#include <cstdlib>
#include <sstream>

vtkObjectFactoryNewMacro(vtkSystemInformation);

namespace
{
// The two overloads let a getter pass on a C string, where null becomes empty, or a std::string
// alike.
std::string text(const char* value)
{
  return value ? std::string(value) : std::string();
}
std::string text(const std::string& value)
{
  return value;
}
} // namespace

// The flags separate "not checked yet" from a real answer. Rendering needs no flag, as 0 and an
// empty text already stand for the state before a check.
struct vtkSystemInformation::Internals
{
  vtksys::SystemInformation Information;
  bool CPUChecked = false;
  bool OSChecked = false;
  bool MemoryChecked = false;
  int RenderingCapabilities = 0;
  std::string RenderingDetails;
};

vtkSystemInformation::vtkSystemInformation()
  : Internal(new Internals)
{
}

vtkSystemInformation::~vtkSystemInformation() = default;

// Prints an empty name and 0 unless RunOSCheck and RunCPUCheck were called before.
void vtkSystemInformation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "OSName: " << this->GetOSName() << "\n";
  os << indent << "NumberOfLogicalCPU: " << this->GetNumberOfLogicalCPU() << "\n";
}

void vtkSystemInformation::RunCPUCheck()
{
  this->Internal->Information.RunCPUCheck();
  this->Internal->CPUChecked = true;
}

void vtkSystemInformation::RunOSCheck()
{
  this->Internal->Information.RunOSCheck();
  this->Internal->OSChecked = true;
}

void vtkSystemInformation::RunMemoryCheck()
{
  this->Internal->Information.RunMemoryCheck();
  this->Internal->MemoryChecked = true;
}

std::string vtkSystemInformation::GetOSName()
{
  return this->Internal->OSChecked ? text(this->Internal->Information.GetOSName()) : std::string();
}

std::string vtkSystemInformation::GetOSRelease()
{
  return this->Internal->OSChecked ? text(this->Internal->Information.GetOSRelease()) : std::string();
}

std::string vtkSystemInformation::GetOSVersion()
{
  return this->Internal->OSChecked ? text(this->Internal->Information.GetOSVersion()) : std::string();
}

std::string vtkSystemInformation::GetOSPlatform()
{
  return this->Internal->OSChecked ? text(this->Internal->Information.GetOSPlatform()) : std::string();
}

// Goes by the pointer size of the running program, so it needs no check beforehand.
bool vtkSystemInformation::Is64Bits()
{
  return sizeof(void*) == 8;
}

size_t vtkSystemInformation::GetTotalPhysicalMemory()
{
  return this->Internal->MemoryChecked ? this->Internal->Information.GetTotalPhysicalMemory() : 0;
}

size_t vtkSystemInformation::GetAvailablePhysicalMemory()
{
  return this->Internal->MemoryChecked ? this->Internal->Information.GetAvailablePhysicalMemory() : 0;
}

size_t vtkSystemInformation::GetTotalVirtualMemory()
{
  return this->Internal->MemoryChecked ? this->Internal->Information.GetTotalVirtualMemory() : 0;
}

size_t vtkSystemInformation::GetAvailableVirtualMemory()
{
  return this->Internal->MemoryChecked ? this->Internal->Information.GetAvailableVirtualMemory() : 0;
}

std::string vtkSystemInformation::GetVendorString()
{
  return this->Internal->CPUChecked ? text(this->Internal->Information.GetVendorString()) : std::string();
}

std::string vtkSystemInformation::GetModelName()
{
  return this->Internal->CPUChecked ? text(this->Internal->Information.GetModelName()) : std::string();
}

unsigned int vtkSystemInformation::GetNumberOfPhysicalCPU()
{
  return this->Internal->CPUChecked ? this->Internal->Information.GetNumberOfPhysicalCPU() : 0;
}

unsigned int vtkSystemInformation::GetNumberOfLogicalCPU()
{
  return this->Internal->CPUChecked ? this->Internal->Information.GetNumberOfLogicalCPU() : 0;
}

std::string vtkSystemInformation::GetThreadingBackend()
{
  return text(vtkSMPTools::GetBackend());
}

//----------------------------------------------------------------------------
namespace
{
/// Keeps VTK's messages of a failed context out of the log while the check
/// runs: a weak or missing OpenGL is a finding here, not an error.
class QuietOutputWindow
{
public:
  QuietOutputWindow()
    : Previous(vtkOutputWindow::GetInstance())
  {
    // SetInstance drops VTK's own reference to the former window. This extra one keeps it alive
    // until the destructor puts it back.
    this->Previous->Register(nullptr);
    vtkNew<vtkOutputWindow> quiet;
    quiet->SetDisplayModeToNever();
    // The instance now holds its own reference, so the quiet window outlives the local vtkNew.
    vtkOutputWindow::SetInstance(quiet);
  }
  ~QuietOutputWindow()
  {
    // Restore first, release second: SetInstance takes a new reference before ours is given up.
    vtkOutputWindow::SetInstance(this->Previous);
    this->Previous->UnRegister(nullptr);
  }

private:
  vtkOutputWindow* Previous;
};
} // namespace

void vtkSystemInformation::RunRenderingCheck()
{
  Internals& internal = *this->Internal;
  // Results are reset before anything can return early, so a failed run never shows the bits or
  // text of an earlier one.
  internal.RenderingCapabilities = NO_RENDERING;
  internal.RenderingDetails.clear();
#if defined(__unix__) && !defined(__APPLE__)
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either an X11 or a Wayland display is enough, and a variable that is set but empty counts as
  // missing. Stopping here avoids trying to open a window with no display.
  if ((!display || !*display) && (!wayland || !*wayland))
  {
    internal.RenderingDetails = "No display: the DISPLAY environment variable is not set.\n";
    return;
  }
#endif
  internal.RenderingCapabilities |= DISPLAY;
  // Declared before the window and so destroyed after it, which also mutes messages raised while
  // the window is torn down.
  QuietOutputWindow quiet;
  vtkNew<vtkRenderWindow> window;
  vtkOpenGLRenderWindow* openGLWindow = vtkOpenGLRenderWindow::SafeDownCast(window);
  if (!openGLWindow)
  {
    internal.RenderingDetails =
      std::string("The render window is not an OpenGL window (") + window->GetClassName() + ").\n";
    return;
  }
  if (!openGLWindow->SupportsOpenGL())
  {
    internal.RenderingDetails = "No OpenGL 3.2 or newer context could be made.\n";
    return;
  }
  // Both bits are set together, as SupportsOpenGL has covered the context and its version. With
  // DISPLAY the result is 0x01 | 0x02 | 0x10 = 0x13.
  internal.RenderingCapabilities |= OPENGL | OPENGL_SUFFICIENT;
  window->SetOffScreenRendering(1);
  window->SetSize(8, 8);
  vtkNew<vtkRenderer> renderer;
  window->AddRenderer(renderer);
  // A tiny off-screen image is enough: rendering sets up the context that ReportCapabilities then
  // describes.
  window->Render();
  std::ostringstream details;
  details << openGLWindow->ReportCapabilities();
  internal.RenderingDetails = details.str();
  window->Finalize();
}

int vtkSystemInformation::GetRenderingCapabilities()
{
  return this->Internal->RenderingCapabilities;
}

std::string vtkSystemInformation::GetRenderingCapabilitiesDetails()
{
  return this->Internal->RenderingDetails;
}

#include "vtkSystemInformation.h"

#include <vtkObjectFactory.h>
#include <vtkSMPTools.h>
#include <vtksys/SystemInformation.hxx>

vtkStandardNewMacro(vtkSystemInformation);

namespace
{
std::string text(const char* value)
{
  return value ? std::string(value) : std::string();
}
std::string text(const std::string& value)
{
  return value;
}
} // namespace

struct vtkSystemInformation::Internals
{
  vtksys::SystemInformation Information;
  bool CPUChecked = false;
  bool OSChecked = false;
  bool MemoryChecked = false;
};

vtkSystemInformation::vtkSystemInformation()
  : Internal(new Internals)
{
}

vtkSystemInformation::~vtkSystemInformation() = default;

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

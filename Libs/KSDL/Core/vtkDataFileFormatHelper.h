#ifndef vtkDataFileFormatHelper_h
#define vtkDataFileFormatHelper_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <string>

/// \brief Helpers for file-type texts of the form "Description (.ext)".
class KSDLCORE_EXPORT vtkDataFileFormatHelper : public vtkObject
{
public:
  static vtkDataFileFormatHelper* New();
  vtkTypeMacro(vtkDataFileFormatHelper, vtkObject);

  /// The extension in a format text: "Volume (.nrrd)" gives ".nrrd",
  /// "Volume (*.nii.gz)" gives ".nii.gz", "Any file (*)" gives "*"; with
  /// several extensions in the parentheses, the first. Empty when none.
  static std::string GetFileExtensionFromFormatString(const char* fileFormat);

protected:
  vtkDataFileFormatHelper() = default;
  ~vtkDataFileFormatHelper() override = default;

private:
  vtkDataFileFormatHelper(const vtkDataFileFormatHelper&) = delete;
  void operator=(const vtkDataFileFormatHelper&) = delete;
};

#endif

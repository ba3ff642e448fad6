#ifndef vtkTarnelDICOMExportable_h
#define vtkTarnelDICOMExportable_h

#include "vtkTarnelDICOMLibModuleLogicExport.h"

#include <vtkObject.h>

#include <map>
#include <string>

/// \brief Something a DICOM plug-in offers to export: one subject hierarchy
/// item, the plug-in class that exports it, the output folder, a confidence
/// and the DICOM tag values to write, as VTK-side code and scripts see it.
class VTKTARNELDICOMLIBMODULELOGIC_EXPORT vtkTarnelDICOMExportable : public vtkObject
{
public:
  static vtkTarnelDICOMExportable* New();
  vtkTypeMacro(vtkTarnelDICOMExportable, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Name of the export type shown to the user ("Unknown exporter").
  vtkGetStringMacro(Name);
  vtkSetStringMacro(Name);
  /// Longer description ("Creates a DICOM file from the selected data").
  vtkGetStringMacro(Tooltip);
  vtkSetStringMacro(Tooltip);
  /// The subject hierarchy item to export (0: none).
  vtkGetMacro(SubjectHierarchyItemID, vtkIdType);
  vtkSetMacro(SubjectHierarchyItemID, vtkIdType);
  /// Class name of the DICOM plug-in that offered and exports it.
  vtkGetStringMacro(PluginClass);
  vtkSetStringMacro(PluginClass);
  /// Output folder of the exported files.
  vtkGetStringMacro(Directory);
  vtkSetStringMacro(Directory);
  /// The plug-in's confidence, a fraction.
  vtkGetMacro(Confidence, double);
  vtkSetMacro(Confidence, double);

  /// The value of a tag, owned by the record and valid until the tag is set
  /// again; a tag not held yet is added with an empty value.
  const char* GetTag(std::string tagName);
  /// Adds or replaces a tag (no modification event).
  void SetTag(std::string tagName, std::string tagValue);
  /// The tags, ordered by name.
  const std::map<std::string, std::string>& GetTags() const { return this->Tags; }

protected:
  vtkTarnelDICOMExportable();
  ~vtkTarnelDICOMExportable() override;

  char* Name = nullptr;
  char* Tooltip = nullptr;
  vtkIdType SubjectHierarchyItemID = 0;
  char* PluginClass = nullptr;
  char* Directory = nullptr;
  double Confidence = 0.0;
  std::map<std::string, std::string> Tags;

private:
  vtkTarnelDICOMExportable(const vtkTarnelDICOMExportable&) = delete;
  void operator=(const vtkTarnelDICOMExportable&) = delete;
};

#endif

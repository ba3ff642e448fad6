#ifndef vtkTarnelDICOMLoadable_h
#define vtkTarnelDICOMLoadable_h

#include "vtkTarnelDICOMLibModuleLogicExport.h"

#include <vtkObject.h>

class vtkStringArray;

/// \brief Something a DICOM plug-in offers to load: a named set of DICOM
/// files with the plug-in's confidence, as VTK-side code and scripts see it.
///
/// The record owns its strings (the setters copy) and holds its two arrays
/// by one reference each.
class VTKTARNELDICOMLIBMODULELOGIC_EXPORT vtkTarnelDICOMLoadable : public vtkObject
{
public:
  static vtkTarnelDICOMLoadable* New();
  vtkTypeMacro(vtkTarnelDICOMLoadable, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Name shown to the user ("Unknown" by default).
  vtkGetStringMacro(Name);
  vtkSetStringMacro(Name);
  /// Longer description ("No further information available" by default).
  vtkGetStringMacro(Tooltip);
  vtkSetStringMacro(Tooltip);
  /// Warning for the user (null by default).
  vtkGetStringMacro(Warning);
  vtkSetStringMacro(Warning);
  /// Paths of the DICOM files that make up the loadable (the held array).
  vtkGetObjectMacro(Files, vtkStringArray);
  /// Whether the loadable is chosen for loading.
  vtkGetMacro(Selected, bool);
  vtkSetMacro(Selected, bool);
  vtkBooleanMacro(Selected, bool);
  /// Whether loading succeeded.
  vtkGetMacro(LoadSuccess, bool);
  vtkSetMacro(LoadSuccess, bool);
  vtkBooleanMacro(LoadSuccess, bool);
  /// The offering plug-in's confidence (0.5 by default).
  vtkGetMacro(Confidence, double);
  vtkSetMacro(Confidence, double);
  /// Instance UIDs that the loadable references (the held array).
  vtkGetObjectMacro(ReferencedInstanceUIDs, vtkStringArray);

  /// Replace the held array (registering the new one).
  virtual void SetFiles(vtkStringArray* files);
  virtual void SetReferencedInstanceUIDs(vtkStringArray* uids);

  /// Append one value to the held array; nothing without an array.
  void AddFile(const char* file);
  void AddReferencedInstanceUID(const char* referencedInstanceUID);

protected:
  vtkTarnelDICOMLoadable();
  ~vtkTarnelDICOMLoadable() override;

  char* Name = nullptr;
  char* Tooltip = nullptr;
  char* Warning = nullptr;
  vtkStringArray* Files = nullptr;
  bool Selected = false;
  double Confidence = 0.5;
  bool LoadSuccess = false;
  vtkStringArray* ReferencedInstanceUIDs = nullptr;

private:
  vtkTarnelDICOMLoadable(const vtkTarnelDICOMLoadable&) = delete;
  void operator=(const vtkTarnelDICOMLoadable&) = delete;
};

#endif

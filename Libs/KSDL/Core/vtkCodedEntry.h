#ifndef vtkCodedEntry_h
#define vtkCodedEntry_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <string>

/// \brief A coded concept: code value, coding scheme and the human-readable
/// code meaning (terminology entries of color tables).
class KSDLCORE_EXPORT vtkCodedEntry : public vtkObject
{
public:
  static vtkCodedEntry* New();
  vtkTypeMacro(vtkCodedEntry, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void SetValueSchemeMeaning(const std::string& value, const std::string& scheme, const std::string& meaning);
  const char* GetCodeValue() const { return this->CodeValue.c_str(); }
  const char* GetCodingSchemeDesignator() const { return this->CodingSchemeDesignator.c_str(); }
  /// Null when the entry has no meaning.
  const char* GetCodeMeaning() const { return this->CodeMeaning.empty() ? nullptr : this->CodeMeaning.c_str(); }
  bool IsEmpty() const
  {
    return this->CodeValue.empty() && this->CodingSchemeDesignator.empty() && this->CodeMeaning.empty();
  }
  void Copy(vtkCodedEntry* other);
  void Initialize();

  /// "value:scheme:meaning" with each part list-encoded; FromString reads it back.
  std::string ToString() const;
  bool FromString(const std::string& text);

protected:
  vtkCodedEntry() = default;
  ~vtkCodedEntry() override = default;

  std::string CodeValue;
  std::string CodingSchemeDesignator;
  std::string CodeMeaning;

private:
  vtkCodedEntry(const vtkCodedEntry&) = delete;
  void operator=(const vtkCodedEntry&) = delete;
};

#endif

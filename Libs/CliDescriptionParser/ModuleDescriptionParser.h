#ifndef ModuleDescriptionParser_h
#define ModuleDescriptionParser_h

#include "CliDescriptionParserExport.h"

#include <string>

class ModuleDescription;

/// Reads the XML self-description of a command-line module (root element
/// "executable") into a ModuleDescription.
class CLIDESCRIPTIONPARSER_EXPORT ModuleDescriptionParser
{
public:
  /// Returns 0 on success. On failure returns 1, leaves the reason in
  /// GetErrorMessage() and the description in an unspecified but valid state.
  int Parse(const std::string& xml, ModuleDescription& description);
  const std::string& GetErrorMessage() const { return this->ErrorMessage; }

private:
  std::string ErrorMessage;
};

#endif

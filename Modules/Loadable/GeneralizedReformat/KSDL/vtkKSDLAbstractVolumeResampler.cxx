/*
 * Stores and reads resampling parameters as text in a name-to-value map. The numeric getters fetch
 * their text through GetParameterValue and parse it, so a missing name and unreadable text both
 * come back as zero; the setters convert to text and overwrite any earlier value. No state is kept
 * here between calls: the map belongs to the caller and is passed in each time.
 */
#include "vtkKSDLAbstractVolumeResampler.h"

#include <cstdlib>
#include <sstream>

//----------------------------------------------------------------------------
vtkKSDLAbstractVolumeResampler::vtkKSDLAbstractVolumeResampler() = default;

//----------------------------------------------------------------------------
vtkKSDLAbstractVolumeResampler::~vtkKSDLAbstractVolumeResampler() = default;

//----------------------------------------------------------------------------
void vtkKSDLAbstractVolumeResampler::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
std::string vtkKSDLAbstractVolumeResampler::GetParameterValue(const ResamplingParameters& parameters,
  const std::string& name)
{
  const auto found = parameters.find(name);
  // An absent name and a stored empty text look the same to the caller.
  return found == parameters.end() ? std::string() : found->second;
}

//----------------------------------------------------------------------------
double vtkKSDLAbstractVolumeResampler::GetParameterValueAsDouble(const ResamplingParameters& parameters,
  const std::string& name)
{
  const std::string text = GetParameterValue(parameters, name);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod leaves end at the start when it finds no number, as for "abc". Text after a leading
  // number is ignored, so "2.5mm" reads as 2.5.
  return end == text.c_str() ? 0.0 : value;
}

//----------------------------------------------------------------------------
int vtkKSDLAbstractVolumeResampler::GetParameterValueAsInt(const ResamplingParameters& parameters,
  const std::string& name)
{
  const std::string text = GetParameterValue(parameters, name);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Parsing stops at the first character that is not a decimal digit, so "2.9" reads as 2 and
  // "1e3" as 1.
  return end == text.c_str() ? 0 : static_cast<int>(value);
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractVolumeResampler::SetParameterValue(ResamplingParameters& parameters, const std::string& name,
  const std::string& value)
{
  parameters[name] = value;
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractVolumeResampler::SetParameterValueAsDouble(ResamplingParameters& parameters,
  const std::string& name, double value)
{
  std::ostringstream text;
  // The classic locale keeps the decimal point a "." and leaves out digit grouping, whatever
  // global C++ locale the application has set.
  text.imbue(std::locale::classic());
  text << value; // at most 6 significant digits, as "%g" writes them
  parameters[name] = text.str();
}

//----------------------------------------------------------------------------
void vtkKSDLAbstractVolumeResampler::SetParameterValueAsInt(ResamplingParameters& parameters, const std::string& name,
  int value)
{
  parameters[name] = std::to_string(value);
}

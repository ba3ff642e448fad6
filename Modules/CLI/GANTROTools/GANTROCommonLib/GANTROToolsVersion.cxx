/*
 * Holds the suite's version numbers and texts, plus two start-up hooks that load nothing. The
 * extended text is composed once at load time from the other two texts.
 */
#include "GANTROToolsVersion.h"

#include <iostream>
#include <sstream>

namespace GANTROTools
{
namespace Version
{
int MajorVersion()
{
  return 5;
}

int MinorVersion()
{
  return 8;
}

int PatchVersion()
{
  return 0;
}

int TweakVersion()
{
  return 0;
}

const std::string& VersionString()
{
  // A literal, not composed from the numbers above, so a new version means editing both. The
  // function-local static is built on demand, which the load-time call from ComposeExtendedVersion
  // relies on.
  static const std::string version = "5.8.0..postPOSTTAG-gDIST";
  return version;
}

const std::string& BuildDate()
{
  static const std::string date = __DATE__;
  return date;
}

namespace
{
std::string ComposeExtendedVersion()
{
  std::ostringstream text;
  text << "GANTROTools Version: " << VersionString() << "\n"
       << "Compiled: " << BuildDate() << "\n";
  return text.str();
}
// Built when the library is loaded.
const std::string extendedVersion = ComposeExtendedVersion();
} // namespace

const std::string& ExtendedVersionString()
{
  return extendedVersion;
}
} // namespace Version
} // namespace GANTROTools

void GANTRORegisterAlternateIO() {}

void FFTWInit(const std::string& /*path_for_wisdom*/)
{
  std::cout << "ITK was not built with ITK_USE_FFTWF:BOOL=ON && ITK_USE_FFTWD:BOOL=ON,"
            << "so performance of tools that depend on fft's (like this one) will be substantially slower" << std::endl;
}

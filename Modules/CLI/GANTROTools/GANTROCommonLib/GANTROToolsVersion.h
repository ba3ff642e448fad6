#ifndef GANTROToolsVersion_h
#define GANTROToolsVersion_h

#include <string>

namespace GANTROTools
{
namespace Version
{
int MajorVersion();
int MinorVersion();
int PatchVersion();
int TweakVersion();
/// "5.8.0..postPOSTTAG-gDIST", built on first use.
const std::string& VersionString();
/// The date of the build, built on first use.
const std::string& BuildDate();
/// "GANTROTools Version: <version>\nCompiled: <build date>\n", built when the
/// library is loaded.
const std::string& ExtendedVersionString();
} // namespace Version
} // namespace GANTROTools

/// The start-up hook the suite's tools call once before reading images. It
/// registers nothing: the tool libraries register the file formats when they
/// are loaded.
void GANTRORegisterAlternateIO();

/// Prints the notice that this toolkit build has no FFTW plans to load.
void FFTWInit(const std::string& path_for_wisdom);

#endif

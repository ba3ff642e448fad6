// A command-line tool library reduced to its exported symbols, for the tests
// of how the shared-library factory reads them. The logo symbols it exports
// depend on FIXTURE_WITH_GET_LOGO and FIXTURE_WITH_LOGO_LENGTH.
#include <cstdint>

#define FIXTURE_EXPORT __attribute__((visibility("default")))

extern "C"
{
  FIXTURE_EXPORT extern const char XMLModuleDescription[];
  const char XMLModuleDescription[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                      "<executable><category>Testing</category><title>" FIXTURE_TITLE "</title>"
                                      "<description>Logo fixture</description><parameters><label>P</label>"
                                      "<integer><name>value</name><label>Value</label><longflag>value</longflag>"
                                      "<default>3</default></integer></parameters></executable>\n";

  FIXTURE_EXPORT int ModuleEntryPoint(int, char**)
  {
    return 0;
  }

  // 2 x 1 pixels of 3 bytes: red, green.
  FIXTURE_EXPORT extern const char ModuleLogoImage[];
  const char ModuleLogoImage[] = "eJz7z8DA8J8BAAf+Af8=";
  FIXTURE_EXPORT extern const int32_t ModuleLogoWidth;
  const int32_t ModuleLogoWidth = 2;
  FIXTURE_EXPORT extern const int32_t ModuleLogoHeight;
  const int32_t ModuleLogoHeight = 1;
  FIXTURE_EXPORT extern const int32_t ModuleLogoPixelSize;
  const int32_t ModuleLogoPixelSize = 3;
#ifdef FIXTURE_WITH_LOGO_LENGTH
  FIXTURE_EXPORT extern const uint64_t ModuleLogoLength;
  const uint64_t ModuleLogoLength = sizeof(ModuleLogoImage) - 1;
#endif

#ifdef FIXTURE_WITH_GET_LOGO
  // 2 x 2 pixels of 3 bytes, all blue.
  FIXTURE_EXPORT const char* GetModuleLogo(int* width, int* height, int* pixelSize, unsigned long* bufferLength)
  {
    static const char logo[] = "eJxjYPjPAEMAFfYD/Q==";
    *width = 2;
    *height = 2;
    *pixelSize = 3;
    *bufferLength = sizeof(logo) - 1;
    return logo;
  }
#endif
}

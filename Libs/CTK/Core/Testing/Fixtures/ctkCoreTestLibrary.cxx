// A plain library with C symbols for the library factory tests. It records
// the current directory at load time.
#include <unistd.h>

#define FIXTURE_EXPORT __attribute__((visibility("default")))

extern "C"
{
  FIXTURE_EXPORT extern const char ctkCoreTestDescription[];
  const char ctkCoreTestDescription[] = "Library fixture";
  FIXTURE_EXPORT char ctkCoreTestLoadDirectory[4096] = { 0 };

#ifndef CTKCORE_TEST_WITHOUT_ENTRY_POINT
  FIXTURE_EXPORT int ctkCoreTestEntryPoint(int argc, char** argv)
  {
    (void)argv;
    return argc * 2;
  }
#endif
}

namespace
{
struct RecordLoadDirectory
{
  RecordLoadDirectory()
  {
    if (!getcwd(ctkCoreTestLoadDirectory, sizeof(ctkCoreTestLoadDirectory)))
    {
      ctkCoreTestLoadDirectory[0] = '\0';
    }
  }
} recordLoadDirectory;
} // namespace

/*
 * Keeps at most one debug folder per process and quotes text for shell commands. DebugFilePath
 * goes through DebugFolder, which makes the folder under a mutex and stores its path in
 * folderPath; a non-empty folderPath means that the folder has been made.
 */
#include "GANTRODebugFolder.h"

#include <itkMacro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <vector>

#include <stdlib.h>

namespace GANTROUtils
{
namespace
{
std::mutex folderMutex;
std::string folderPath;
} // namespace

std::string DebugFolder()
{
  std::lock_guard<std::mutex> lock(folderMutex);
  if (folderPath.empty())
  {
    const char* temporary = std::getenv("TMPDIR");
    std::string base = (temporary != nullptr && temporary[0] != '\0') ? temporary : "/tmp";
    // "/tmp//" becomes "/tmp", while a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/')
    {
      base.pop_back();
    }
    const std::string pattern = base + "/GANTRODebug-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(name.data()) == nullptr)
    {
      itkGenericExceptionMacro(<< "Cannot make a private folder for debug files under " << base << ": "
                               << std::strerror(errno));
    }
    // Set only on success, so after a failure the next call tries again.
    folderPath = name.data();
    std::cout << "Debug files are written to " << folderPath << std::endl;
  }
  return folderPath;
}

std::string DebugFilePath(const std::string& fileName)
{
  return DebugFolder() + "/" + fileName;
}

std::string ShellQuoted(const std::string& text)
{
  // An empty text must become '' or the shell would drop the argument.
  bool plain = !text.empty();
  for (const char c : text)
  {
    // strchr also finds the terminator, hence the separate test for '\0'.
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      (c != '\0' && std::strchr("_-.,/:=+@%", c) != nullptr);
    if (!safe)
    {
      plain = false;
      break;
    }
  }
  if (plain)
  {
    return text;
  }
  std::string quoted = "'";
  for (const char c : text)
  {
    if (c == '\'')
    {
      quoted += "'\\''";
    }
    else
    {
      quoted += c;
    }
  }
  return quoted + "'";
}
} // namespace GANTROUtils

#include "tarnelImageDataFile.h"

#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <cstring>
#include <fstream>

namespace tarnel
{
std::string ImageHeaderNamingDataFile(const std::string& folder, const std::string& dataFile, const std::string& own)
{
  auto trim = [](const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  };
  const std::string wanted = vtksys::SystemTools::CollapseFullPath(dataFile);
  const std::string ownPath = vtksys::SystemTools::CollapseFullPath(own);
  vtksys::Directory directory;
  if (!directory.Load(folder.empty() ? std::string(".") : folder))
  {
    return std::string();
  }
  for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
  {
    const std::string entry = directory.GetFile(i);
    const std::string lower = vtksys::SystemTools::LowerCase(entry);
    bool header = false;
    for (const char* extension : { ".nhdr", ".nrrd", ".mhd", ".mha" })
    {
      const size_t n = strlen(extension);
      header = header || (lower.size() > n && lower.compare(lower.size() - n, n, extension) == 0);
    }
    const std::string path = vtksys::SystemTools::CollapseFullPath(entry, folder.empty() ? "." : folder);
    if (!header || path == ownPath || !vtksys::SystemTools::FileExists(path, true))
    {
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    size_t read = 0;
    while (read < (64u << 10) && std::getline(in, line))
    {
      read += line.size() + 1;
      if (!line.empty() && line.back() == '\r')
      {
        line.pop_back();
      }
      std::string value;
      const size_t colon = line.find(':');
      const size_t equal = line.find('=');
      if (colon != std::string::npos &&
          (line.compare(0, colon, "data file") == 0 || line.compare(0, colon, "datafile") == 0))
      {
        value = line.substr(colon + 1);
      }
      else if (equal != std::string::npos && trim(line.substr(0, equal)) == "ElementDataFile")
      {
        value = line.substr(equal + 1);
      }
      else
      {
        continue;
      }
      value = trim(value);
      if (!value.empty() && value != "LOCAL" && value.find(' ') == std::string::npos &&
          vtksys::SystemTools::CollapseFullPath(value, vtksys::SystemTools::GetFilenamePath(path)) == wanted)
      {
        return entry;
      }
      break; // one data file line per header
    }
  }
  return std::string();
}
} // namespace tarnel

#include "tarnelImageDataFile.h"

#include "tarnelNrrdFileName.h"
#include "tarnelNrrdHeaderText.h"

#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace tarnel
{
std::string DataFileNamedBy(const std::string& header)
{
  auto trim = [](const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  };
  const std::string lower = vtksys::SystemTools::LowerCase(header);
  bool known = false;
  for (const char* extension : { ".nhdr", ".nrrd", ".mhd", ".mha" })
  {
    const size_t n = strlen(extension);
    known = known || (lower.size() > n && lower.compare(lower.size() - n, n, extension) == 0);
  }
  struct stat state;
  if (!known || ::stat(header.c_str(), &state) != 0 || !S_ISREG(state.st_mode))
  {
    return std::string();
  }
  // A NRRD header's lines are those of the header text every reader of the
  // file shares during a load (read from disk once); they end with its blank
  // line, after which a detached header holds data, not fields.
  std::istringstream nrrdLines;
  std::ifstream metaLines;
  std::istream* in = &metaLines;
  if (tarnel::IsNrrdFileName(header))
  {
    const std::shared_ptr<const NrrdHeaderText> text = ReadNrrdHeaderText(header);
    if (!text)
    {
      return std::string();
    }
    nrrdLines.str(text->Bytes);
    in = &nrrdLines;
  }
  else
  {
    metaLines.open(header, std::ios::binary);
  }
  std::string line;
  size_t read = 0;
  while (read < (64u << 10) && std::getline(*in, line))
  {
    read += line.size() + 1;
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    if (line.empty() && lower.compare(lower.size() - 5, 5, ".nrrd") == 0)
    {
      break; // the end of an attached header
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
    if (value.empty() || value == "LOCAL" || value == "Local" || value == "local" ||
        value.find(' ') != std::string::npos)
    {
      return std::string(); // attached data, or a list or pattern of files
    }
    return vtksys::SystemTools::CollapseFullPath(value, vtksys::SystemTools::GetFilenamePath(header));
  }
  return std::string();
}

std::string ImageHeaderNamingDataFile(const std::string& folder, const std::string& dataFile, const std::string& own)
{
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
    const std::string path = vtksys::SystemTools::CollapseFullPath(entry, folder.empty() ? "." : folder);
    if (path != ownPath && DataFileNamedBy(path) == wanted)
    {
      return entry;
    }
  }
  return std::string();
}

namespace
{
/// The path with links resolved (the path itself, made full, when it cannot
/// be resolved).
std::string RealPath(const std::string& path)
{
  return vtksys::SystemTools::GetRealPath(vtksys::SystemTools::CollapseFullPath(path));
}

/// True when \a path is \a folder or lies below it.
bool IsInside(const std::string& path, const std::string& folder)
{
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
  {
    return false;
  }
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}
} // namespace

bool CheckDetachedDataFile(const std::string& header, const std::string& dataFile, std::string& why,
  std::string& warning)
{
  why.clear();
  warning.clear();
  const std::string real = RealPath(dataFile);
  for (const char* system : { "/etc", "/proc", "/sys" })
  {
    if (IsInside(real, system))
    {
      why = "its data file " + dataFile + " is a system file under " + system + ", not image data";
      return false;
    }
  }
  struct stat state;
  if (::stat(real.c_str(), &state) != 0)
  {
    return true; // missing: each reader says so in its own words
  }
  if (!S_ISREG(state.st_mode))
  {
    why = "the data file is not a regular file: " + dataFile;
    return false;
  }
  const std::string headerFolder = vtksys::SystemTools::GetFilenamePath(RealPath(header));
  if (!IsInside(real, headerFolder))
  {
    warning = "the data file " + real + " of " + header + " is outside the header's folder";
  }
  return true;
}
} // namespace tarnel

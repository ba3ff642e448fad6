#ifndef GANTROToolTestSupport_h
#define GANTROToolTestSupport_h

// What the tests of the registration suite's tools share on top of the
// tool test support: the suite's logo and volumes of a few shapes.

#include "CLIToolTestSupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace GANTROToolTest
{
using namespace CLIToolTest;

/// "--logo" prints the suite's 40 x 40 logo of 4 bytes per pixel, whose
/// text is 2572 characters long. Returns an empty text when it does.
inline std::string CheckLogo(TarnelCLIToolHost& host)
{
  if (RunTool(host, { "--logo" }) != 0)
    return "--logo did not return 0";
  const QStringList lines = QString::fromStdString(host.GetStandardOutput()).split('\n');
  if (lines.size() != 7 || lines[0] != "LOGO" || lines[1] != "40" || lines[2] != "40" || lines[3] != "4" ||
      lines[4] != "2572" || lines[5].size() != 2572)
    return "unexpected logo output: " + host.GetStandardOutput().substr(0, 40);
  return std::string();
}

/// A volume of the given size whose voxel (x, y, z) holds value(x, y, z).
inline Volume ShapedVolume(Component type, unsigned long sx, unsigned long sy, unsigned long sz,
  const std::function<double(unsigned long, unsigned long, unsigned long)>& value)
{
  Volume volume = MakeVolume(type, sx, sy, sz, { 0 });
  volume.Values.assign(sx * sy * sz, 0.0);
  for (unsigned long z = 0; z < sz; ++z)
    for (unsigned long y = 0; y < sy; ++y)
      for (unsigned long x = 0; x < sx; ++x)
        volume.Values[x + sx * (y + sy * z)] = value(x, y, z);
  return volume;
}

inline double At(const Volume& volume, unsigned long x, unsigned long y, unsigned long z)
{
  return volume.Values[x + volume.Size[0] * (y + volume.Size[1] * z)];
}

inline bool Contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}
} // namespace GANTROToolTest

#endif

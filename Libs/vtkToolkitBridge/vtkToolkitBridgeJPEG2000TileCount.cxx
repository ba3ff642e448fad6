#include "vtkToolkitBridgeJPEG2000TileCount.h"

#include <cstring>
#include <vector>

namespace
{

uint32_t BigEndian32(const unsigned char* p)
{
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint16_t BigEndian16(const unsigned char* p)
{
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

/// Where the codestream of a JP2 file starts (its "jp2c" box) and how long
/// it is; false when there is none.
bool FindCodestream(const unsigned char* data, size_t size, size_t& start, size_t& length)
{
  size_t offset = 0;
  while (offset + 8 <= size)
  {
    uint64_t box = BigEndian32(data + offset);
    size_t header = 8;
    if (box == 1)
    {
      if (offset + 16 > size)
      {
        return false;
      }
      box = (static_cast<uint64_t>(BigEndian32(data + offset + 8)) << 32) | BigEndian32(data + offset + 12);
      header = 16;
    }
    else if (box == 0)
    {
      box = size - offset;
    }
    if (box < header || box > size - offset)
    {
      return false;
    }
    if (std::memcmp(data + offset + 4, "jp2c", 4) == 0)
    {
      start = offset + header;
      length = static_cast<size_t>(box) - header;
      return true;
    }
    offset += static_cast<size_t>(box);
  }
  return false;
}

} // namespace

bool vtkToolkitBridgeCountJPEG2000Tiles(const unsigned char* data, size_t size, uint64_t& expected, uint64_t& present)
{
  expected = present = 0;
  if (!data || size < 2)
  {
    return false;
  }
  size_t start = 0;
  size_t length = size;
  if (BigEndian16(data) != 0xFF4F && !FindCodestream(data, size, start, length))
  {
    return false;
  }
  const unsigned char* cs = data + start;
  // SOC, then SIZ: Lsiz Rsiz Xsiz Ysiz XOsiz YOsiz XTsiz YTsiz XTOsiz YTOsiz.
  if (length < 42 || BigEndian16(cs) != 0xFF4F || BigEndian16(cs + 2) != 0xFF51)
  {
    return false;
  }
  const uint64_t xsiz = BigEndian32(cs + 8);
  const uint64_t ysiz = BigEndian32(cs + 12);
  const uint64_t xtsiz = BigEndian32(cs + 24);
  const uint64_t ytsiz = BigEndian32(cs + 28);
  const uint64_t xtosiz = BigEndian32(cs + 32);
  const uint64_t ytosiz = BigEndian32(cs + 36);
  if (xtsiz == 0 || ytsiz == 0 || xsiz <= xtosiz || ysiz <= ytosiz)
  {
    return false;
  }
  expected = ((xsiz - xtosiz + xtsiz - 1) / xtsiz) * ((ysiz - ytosiz + ytsiz - 1) / ytsiz);
  // Main header segments up to the first tile-part (SOT).
  size_t offset = 2;
  while (offset + 4 <= length && BigEndian16(cs + offset) != 0xFF90)
  {
    const uint16_t marker = BigEndian16(cs + offset);
    if ((marker & 0xFF00) != 0xFF00)
    {
      return false;
    }
    offset += 2 + BigEndian16(cs + offset + 2);
  }
  // Tile-parts: SOT Lsot Isot Psot TPsot TNsot, Psot counting from the SOT.
  // A tile index has 16 bits: the marks never outgrow 65536 entries.
  std::vector<bool> seen;
  while (offset + 12 <= length && BigEndian16(cs + offset) == 0xFF90)
  {
    const uint16_t tile = BigEndian16(cs + offset + 4);
    const uint32_t partLength = BigEndian32(cs + offset + 6);
    if (tile < expected)
    {
      if (seen.size() <= tile)
      {
        seen.resize(static_cast<size_t>(tile) + 1, false);
      }
      present += seen[tile] ? 0 : 1;
      seen[tile] = true;
    }
    if (partLength == 0)
    {
      break; // the last tile-part runs to the end of the codestream
    }
    if (partLength < 12 || partLength > length - offset)
    {
      return false;
    }
    offset += partLength;
  }
  return true;
}

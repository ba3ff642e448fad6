/*
 * Keeps a logo as text and turns it into pixels on request. SetLogo only copies its arguments;
 * GetPixels does all the checking and fills the caller's vector only once the text has decoded and
 * inflated to the exact picture size.
 */
#include "ModuleLogo.h"

#include <zlib.h>

#include <cstring>

namespace
{
int base64Value(unsigned char c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

bool decodeBase64(const std::string& text, std::vector<unsigned char>& bytes)
{
  // Each character adds 6 bits, and a byte leaves when 8 are waiting: "TWFu" yields 77, 97 and
  // 110. Leftover bits at the end are dropped.
  unsigned int accumulator = 0;
  int bits = 0;
  bool padding = false;
  for (unsigned char c : text)
  {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t')
      continue;
    if (c == '=')
    {
      padding = true;
      continue;
    }
    const int value = base64Value(c);
    // Once a '=' was seen, only more '=' or white space may follow.
    if (value < 0 || padding)
      return false;
    accumulator = (accumulator << 6) | static_cast<unsigned int>(value);
    bits += 6;
    if (bits >= 8)
    {
      bits -= 8;
      bytes.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
    }
  }
  return true;
}
} // namespace

void ModuleLogo::SetLogo(const char* logo, int width, int height, int pixelSize, unsigned long bufferLength,
  int options)
{
  this->Logo.assign(logo ? logo : "", logo ? strnlen(logo, bufferLength) : 0);
  this->Width = width;
  this->Height = height;
  this->PixelSize = pixelSize;
  this->Options = options;
}

bool ModuleLogo::GetPixels(std::vector<unsigned char>& pixels) const
{
  pixels.clear();
  if (this->Width <= 0 || this->Height <= 0 || this->PixelSize <= 0)
    return false;
  std::vector<unsigned char> compressed;
  if (!decodeBase64(this->Logo, compressed) || compressed.empty())
    return false;
  const uLongf expected = static_cast<uLongf>(this->Width) * this->Height * this->PixelSize;
  // The spare byte lets a stream that is one byte too long show up in outLength; a longer one
  // makes uncompress fail.
  std::vector<unsigned char> out(expected + 1);
  uLongf outLength = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &outLength, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
      outLength != expected)
    return false;
  out.resize(outLength);
  pixels.swap(out);
  return true;
}

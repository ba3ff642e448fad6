#ifndef ModuleLogo_h
#define ModuleLogo_h

#include "CliDescriptionParserExport.h"

#include <string>
#include <vector>

/// The logo of a command-line module: the base64 text of its zlib-compressed
/// pixels, as a tool library exports it, with the picture's size.
class CLIDESCRIPTIONPARSER_EXPORT ModuleLogo
{
public:
  /// Keeps a copy of the first bufferLength characters of the logo text.
  void SetLogo(const char* logo, int width, int height, int pixelSize, unsigned long bufferLength, int options = 0);
  const char* GetLogo() const { return this->Logo.c_str(); }
  int GetWidth() const { return this->Width; }
  int GetHeight() const { return this->Height; }
  int GetPixelSize() const { return this->PixelSize; }
  unsigned long GetBufferLength() const { return static_cast<unsigned long>(this->Logo.size()); }
  int GetOptions() const { return this->Options; }
  bool IsEmpty() const { return this->Logo.empty(); }

  /// Decodes the base64 text and inflates it. Returns false (and leaves
  /// pixels empty) when the text is not valid base64 of a zlib stream or
  /// does not hold width x height x pixelSize bytes.
  bool GetPixels(std::vector<unsigned char>& pixels) const;

private:
  std::string Logo;
  int Width = 0;
  int Height = 0;
  int PixelSize = 0;
  int Options = 0;
};

#endif

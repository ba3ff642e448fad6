/*
 * Hands the source text back with its plural count filled in; Translate only guards against null
 * and leaves the work to the static ReplacePluralCount, which uses no object state.
 */
#include "vtkKSDLTranslator.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLTranslator);

//----------------------------------------------------------------------------
void vtkKSDLTranslator::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTranslator::Translate(const char* vtkNotUsed(context), const char* sourceText,
  const char* vtkNotUsed(disambiguation), int n)
{
  return vtkKSDLTranslator::ReplacePluralCount(sourceText ? sourceText : "", n);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTranslator::ReplacePluralCount(const std::string& text, int n)
{
  if (n < 0)
  {
    return text;
  }
  const std::string count = std::to_string(n);
  std::string result;
  result.reserve(text.size());
  for (std::string::size_type i = 0; i < text.size(); ++i)
  {
    // The bounds test keeps a trailing '%' as plain text: with n = 3, "%n of 100%" becomes "3 of
    // 100%".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'n')
    {
      result += count;
      // Skips the 'n' as well, so it is not copied after the count.
      ++i;
    }
    else
    {
      result += text[i];
    }
  }
  return result;
}

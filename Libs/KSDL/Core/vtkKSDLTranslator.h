#ifndef vtkKSDLTranslator_h
#define vtkKSDLTranslator_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <string>

/// \brief Translates the user-visible texts of the scene library.
///
/// The base class translates nothing: it returns the source text, with "%n"
/// replaced by \a n when \a n is not negative. An application derives from it
/// (for example to forward to its own translation files) and installs its
/// translator with vtkKSDLI18N::GetInstance()->SetTranslator().
///
/// Translate may be called from any thread; an override must be thread-safe.
class KSDLCORE_EXPORT vtkKSDLTranslator : public vtkObject
{
public:
  static vtkKSDLTranslator* New();
  vtkTypeMacro(vtkKSDLTranslator, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Returns the translation of \a sourceText in \a context (UTF-8).
  /// \a disambiguation tells apart identical source texts of one context;
  /// \a n selects a plural form (-1: none).
  virtual std::string Translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
    int n = -1);

  /// Replaces every "%n" of \a text by \a n (nothing when \a n is negative).
  static std::string ReplacePluralCount(const std::string& text, int n);

protected:
  vtkKSDLTranslator() = default;
  ~vtkKSDLTranslator() override = default;

private:
  vtkKSDLTranslator(const vtkKSDLTranslator&) = delete;
  void operator=(const vtkKSDLTranslator&) = delete;
};

#endif

#ifndef vtkKSDLI18N_h
#define vtkKSDLI18N_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>

#include <string>
#include <vector>

class vtkKSDLTranslator;

/// \brief Translation hook of the scene library (process-wide singleton).
///
/// Every user-visible text of the library goes through Translate(); without
/// an installed translator the source text is returned (with "%n" replaced by
/// the count when one is given). The application installs its translator with
/// SetTranslator(); SetTranslator(nullptr) removes it.
///
/// Thread safety: Translate may be called from any thread (command-line tools
/// run on worker threads) while the GUI thread installs or removes the
/// translator; the translator in use stays alive until the call returns.
class KSDLCORE_EXPORT vtkKSDLI18N : public vtkObject
{
public:
  vtkTypeMacro(vtkKSDLI18N, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The singleton (created at first use, destroyed at exit).
  static vtkKSDLI18N* GetInstance();
  /// Same as GetInstance() with an extra reference, for wrappers.
  static vtkKSDLI18N* New();

  /// Installs the translator (reference counted; null removes it).
  void SetTranslator(vtkKSDLTranslator* translator);
  vtkKSDLTranslator* GetTranslator();

  /// Translates \a sourceText of \a context with the installed translator.
  static std::string Translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
    int n = -1);

  /// Replaces the place markers %1 ... %9 of \a text by \a arguments in order
  /// ("%1" the first argument). Markers without an argument stay as they are;
  /// arguments are not scanned again, so a "%2" inside an argument stays.
  static std::string Format(const std::string& text, const std::vector<std::string>& arguments);

protected:
  vtkKSDLI18N();
  ~vtkKSDLI18N() override;

  /// Guards the translator pointer.
  struct Internals;
  Internals* Internal;

private:
  friend class vtkKSDLI18NInitialize;
  static void ClassFinalize();

  vtkKSDLI18N(const vtkKSDLI18N&) = delete;
  void operator=(const vtkKSDLI18N&) = delete;
};

/// Keeps the singleton until the last translation unit that includes this
/// header has been finalized (static destruction order).
class KSDLCORE_EXPORT vtkKSDLI18NInitialize
{
public:
  vtkKSDLI18NInitialize();
  ~vtkKSDLI18NInitialize();

private:
  vtkKSDLI18NInitialize(const vtkKSDLI18NInitialize&) = delete;
  void operator=(const vtkKSDLI18NInitialize&) = delete;
};
static vtkKSDLI18NInitialize vtkKSDLI18NInitializer;

/// Translates a text of the library: vtkKSDLTr("vtkKSDLScene", "Unknown node class").
#define vtkKSDLTr(context, sourceText) vtkKSDLI18N::Translate(context, sourceText)

/// Translates a text with a plural count: "%n" becomes the count.
#define vtkKSDLTrN(context, sourceText, n) vtkKSDLI18N::Translate(context, sourceText, nullptr, n)

#endif

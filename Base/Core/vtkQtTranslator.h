#ifndef vtkQtTranslator_h
#define vtkQtTranslator_h

#include "qTarnelBaseQTCoreExport.h"

#include <vtkKSDLTranslator.h>

/// \brief Translator of the scene library that forwards to Qt's translation
/// machinery, so that texts of the VTK-side libraries use the same files.
class QTARNELBASEQTCORE_EXPORT vtkQtTranslator : public vtkKSDLTranslator
{
public:
  static vtkQtTranslator* New();
  vtkTypeMacro(vtkQtTranslator, vtkKSDLTranslator);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// QCoreApplication::translate() of the arguments, in UTF-8.
  std::string Translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
    int n = -1) override;

protected:
  vtkQtTranslator() = default;
  ~vtkQtTranslator() override = default;

private:
  vtkQtTranslator(const vtkQtTranslator&) = delete;
  void operator=(const vtkQtTranslator&) = delete;
};

#endif

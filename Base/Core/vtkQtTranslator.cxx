/*
 * Hands each lookup's arguments unchanged to QCoreApplication::translate(), so a text without a
 * translation comes back as the source text, in UTF-8.
 */
#include "vtkQtTranslator.h"

#include <vtkObjectFactory.h>

#include <QCoreApplication>

vtkStandardNewMacro(vtkQtTranslator);

void vtkQtTranslator::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

std::string vtkQtTranslator::Translate(const char* context, const char* sourceText, const char* disambiguation, int n)
{
  return QCoreApplication::translate(context, sourceText, disambiguation, n).toStdString();
}

#include "ctkPythonConsole.h"

ctkPythonConsole::ctkPythonConsole(QWidget* parent)
  : Superclass(parent)
{
}

ctkPythonConsole::~ctkPythonConsole() = default;

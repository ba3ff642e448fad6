#ifndef ctkPythonConsole_h
#define ctkPythonConsole_h

#include <QWidget>

/// \brief Interactive console of the embedded interpreter.
///
/// The core application only keeps a weak pointer to the console that the
/// GUI application creates; the console's own interface is grown by the
/// scripting widgets.
class ctkPythonConsole : public QWidget
{
  Q_OBJECT
public:
  typedef QWidget Superclass;
  explicit ctkPythonConsole(QWidget* parent = nullptr);
  ~ctkPythonConsole() override;
};

#endif

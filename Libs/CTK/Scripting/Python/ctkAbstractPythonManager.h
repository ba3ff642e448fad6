#ifndef ctkAbstractPythonManager_h
#define ctkAbstractPythonManager_h

#include "PythonQtObjectPtr.h"

#include "CTKScriptingPythonCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>
#include <QVariant>

class PythonQtForeignWrapperFactory;
class ctkAbstractPythonManagerPrivate;

/// Runs Python code in the embedded interpreter's main module.
///
/// The manager initialises itself on first use (mainContext(), executing
/// code, publishing objects) or when initialize() is called: it starts the
/// Python bridge with initializationFlags(), appends each entry of
/// pythonPaths() to the module search path, runs preInitialization() (then
/// emits pythonPreInitialized()) and executeInitializationScripts() (then
/// emits pythonInitialized()).
///
/// A Python error raised by code run through the manager is reported (its
/// traceback printed) and cleared; pythonErrorOccured() stays true until
/// clearError(). With the system-exit handler enabled, a SystemExit raised by
/// the code emits systemExitExceptionRaised() with its exit code instead.
class CTKSCRIPTINGPYTHONCORE_EXPORT ctkAbstractPythonManager : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "toPythonStringLiteral")

public:
  typedef QObject Superclass;

  /// How executeString() reads its code.
  enum ExecuteStringMode
  {
    EvalInput = 0,  ///< one expression; its value is returned
    FileInput = 1,  ///< a sequence of statements
    SingleInput = 2 ///< one interactive statement (expression values are printed)
  };
  Q_ENUM(ExecuteStringMode)

  explicit ctkAbstractPythonManager(QObject* parent = nullptr);
  ~ctkAbstractPythonManager() override;

  /// Starts the interpreter and the bridge if needed; returns whether the
  /// interpreter is initialised.
  bool initialize();
  bool isPythonInitialized() const;

  /// The main module, initialising the manager first when needed.
  PythonQtObjectPtr mainContext();

  /// Publishes \a object in the main module under \a name.
  void addObjectToPythonMain(const QString& name, QObject* object);
  /// Registers a converter for non-Qt pointer types (not owned).
  void addWrapperFactory(PythonQtForeignWrapperFactory* factory);

  /// Flags of PythonQt::init(); only used before initialisation.
  void setInitializationFlags(int flags);
  int initializationFlags() const;

  bool pythonErrorOccured() const;
  void clearError();

  void setSystemExitExceptionHandlerEnabled(bool enabled);
  bool systemExitExceptionHandlerEnabled() const;

  /// \a text as a Python string literal in single quotes: backslashes and
  /// single quotes are escaped, line breaks, NUL and other control characters
  /// become escape sequences, other characters are kept. Any text is safe to
  /// embed in code this way.
  Q_INVOKABLE static QString toPythonStringLiteral(QString text);

  /// Appends the absolute form of \a path to sys.path unless it is already
  /// there (relative paths are made absolute by the interpreter).
  Q_INVOKABLE void appendPythonPath(const QString& path);
  Q_INVOKABLE void appendPythonPaths(const QStringList& paths);

  /// Attribute names of the object reached by the dotted name
  /// \a pythonVariableName from \a module (the module itself when the name
  /// is empty), for completion. Callables get "()" when \a appendParenthesis.
  /// Nothing is evaluated beyond attribute lookups; an unknown name gives an
  /// empty list.
  QStringList pythonAttributes(const QString& pythonVariableName, const QString& module = QLatin1String("__main__"),
    bool appendParenthesis = false) const;

  /// Splits "a.b(c.d).e" at the dots outside parentheses and brackets:
  /// ("a", "b(c.d)", "e").
  static QStringList splitByDotOutsideParenthesis(const QString& pythonVariableName);

  /// Search-path entries added at initialisation; none by default.
  virtual QStringList pythonPaths();

public Q_SLOTS:
  /// Runs \a code in the main module and returns the result converted to a
  /// variant (the expression's value in EvalInput mode, otherwise invalid).
  QVariant executeString(const QString& code, ctkAbstractPythonManager::ExecuteStringMode mode = FileInput);
  /// Runs a Python source file in the main module (with __file__ set).
  void executeFile(const QString& filename);

Q_SIGNALS:
  void pythonPreInitialized();
  void pythonInitialized();
  void systemExitExceptionRaised(int returnCode);

protected:
  /// Called during initialisation once the bridge is up, before
  /// executeInitializationScripts().
  virtual void preInitialization();
  virtual void executeInitializationScripts();

  QScopedPointer<ctkAbstractPythonManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkAbstractPythonManager);
  Q_DISABLE_COPY(ctkAbstractPythonManager);
};

#endif

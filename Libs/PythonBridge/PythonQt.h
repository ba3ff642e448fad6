#ifndef PythonQt_h
#define PythonQt_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"
#include "PythonQtObjectPtr.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QVariant>

class PythonQtForeignWrapperFactory;
class PythonQtPrivate;

/// The bridge between the embedded CPython interpreter and Qt objects.
///
/// init() starts the interpreter when nobody has done it yet (unless
/// PythonAlreadyInitialized is given) and installs the bridge: the Python
/// module "PythonQt" with the wrapper types, optional redirection of
/// sys.stdout and sys.stderr to the pythonStdOut()/pythonStdErr() signals,
/// and error handling. One instance per process, reached through self().
///
/// Errors: functions that run Python code report a raised exception with
/// handleError(): the traceback goes to sys.stderr (and so to pythonStdErr()
/// when redirected), the text is kept in lastError() and hadError() becomes
/// true until clearError(). A SystemExit, when the system-exit handler is
/// enabled, is not an error: systemExitExceptionRaised() is emitted with its
/// exit code instead. The process is never ended by Python.
///
/// Only the thread that initialised the interpreter may use the bridge.
class PYTHONBRIDGE_EXPORT PythonQt : public QObject
{
  Q_OBJECT

public:
  enum InitFlags
  {
    IgnoreSiteModule = 1,
    RedirectStdOut = 2,
    ExternalHelp = 4,
    PythonAlreadyInitialized = 8
  };

  /// Starts the bridge; a second call does nothing. \a pythonQtModuleName is
  /// the name of the bridge's Python module ("PythonQt" when empty).
  static void init(int flags = IgnoreSiteModule | RedirectStdOut, const QByteArray& pythonQtModuleName = QByteArray());
  /// Guards an interpreter configuration against a PYTHONHOME that does not
  /// hold this interpreter's standard library (one meant for another Python
  /// on the machine): the home is then set to the system interpreter's own
  /// prefix, with a warning. Call it before Py_InitializeFromConfig().
  static void configureInterpreterHome(PyConfig* config);

  /// Flushes Python's output streams and drops the bridge (the interpreter
  /// keeps running).
  static void cleanup();
  /// The bridge, or null before init() or after a failed one.
  static PythonQt* self();

  PythonQtObjectPtr getMainModule();

  /// Runs \a script with the namespace of \a object (a module, a dictionary
  /// or any object with a __dict__) as globals and locals, and returns the
  /// converted result (the expression's value for Py_eval_input).
  QVariant evalScript(PyObject* object, const QString& script, int start = Py_file_input);
  /// Runs \a script with the given dictionaries. Returns the raw result, or
  /// null with the Python error left pending for the caller.
  PythonQtObjectPtr runString(const QString& script, PyObject* globals, PyObject* locals, int start = Py_file_input);
  /// Runs a Python source file in the namespace of \a object; __file__ is
  /// set during the run and the file's folder is first on sys.path.
  /// Returns false when the file cannot be read or its code raised.
  bool evalFile(PyObject* object, const QString& fileName);

  void addObject(PyObject* object, const QString& name, QObject* qObject);
  void addVariable(PyObject* object, const QString& name, const QVariant& value);
  void removeVariable(PyObject* object, const QString& name);
  /// The converted attribute (or dictionary item); invalid when missing.
  QVariant getVariable(PyObject* object, const QString& name);
  /// Resolves a dotted name ("os.path.join") from \a module; null if absent.
  PythonQtObjectPtr lookupObject(PyObject* module, const QString& dottedName);

  /// Calls \a callable with converted arguments and converts the result.
  QVariant call(PyObject* callable, const QVariantList& args = QVariantList());
  PythonQtObjectPtr callAndReturnPyObject(PyObject* callable, const QVariantList& args = QVariantList());

  /// New reference to the wrapper of \a object (None for null).
  PyObject* wrapQObject(QObject* object);
  /// New reference to the PyQt5 object for \a object (most derived PyQt5
  /// class, or \a pyQtClassName); null with the error set when PyQt5 is
  /// missing.
  PyObject* wrapQObjectAsPyQt(QObject* object, const char* pyQtClassName = nullptr);

  /// Makes a Qt class reachable and constructible from Python: its class is
  /// added under its Qt name to the module \a moduleName (the bridge's own
  /// module when empty; created when it does not exist) and calling it runs
  /// the class's Q_INVOKABLE constructors. An object created without a parent
  /// is deleted with its last Python reference. Returns false with the
  /// error reported.
  bool registerClass(const QMetaObject* metaObject, const QString& moduleName = QString());
  /// The same into the module object \a module. A class without invokable
  /// constructors becomes constructible through \a creator, which makes an
  /// object given its parent (see PythonQtInstanceWrapper::setCreator).
  bool registerClass(const QMetaObject* metaObject, PyObject* module, QObject* (*creator)(QObject* parent));

  /// Factories are asked in order of registration; not owned.
  void addWrapperFactory(PythonQtForeignWrapperFactory* factory);
  void removeWrapperFactory(PythonQtForeignWrapperFactory* factory);
  QList<PythonQtForeignWrapperFactory*> foreignWrapperFactories() const;

  /// Reports a pending Python error (see the class comment); returns
  /// whether one was pending.
  bool handleError();
  bool hadError() const;
  void clearError();
  /// Text of the last reported error (type, message and traceback).
  QString lastError() const;

  void setSystemExitExceptionHandlerEnabled(bool enabled);
  bool systemExitExceptionHandlerEnabled() const;

  /// Number of live connections from signals to Python callables.
  int pythonConnectionCount() const;

Q_SIGNALS:
  void pythonStdOut(const QString& text);
  void pythonStdErr(const QString& text);
  void systemExitExceptionRaised(int exitCode);

protected:
  PythonQt(int flags, const QByteArray& moduleName);
  ~PythonQt() override;
  QScopedPointer<PythonQtPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(PythonQt);
  Q_DISABLE_COPY(PythonQt);
  friend class PythonQtPrivate;
};

#endif

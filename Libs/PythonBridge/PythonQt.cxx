/*
 * Starts an embedded CPython interpreter when needed, installs an extension module in it, and lets
 * Qt code run scripts, exchange variables and report Python exceptions. Everything hangs on one
 * process-wide instance: init() creates it before setting up the module, and cleanup() deletes it
 * while the interpreter keeps running. Values cross the border through PythonQtConv and QObjects
 * through PythonQtInstanceWrapper, while the code here handles namespaces, reference counts and
 * the error indicator. Most failures end in handleError(), which takes the pending exception,
 * stores its text and writes it to sys.stderr; with redirection on, that text comes back through
 * the module's _stderr function as the pythonStdErr() signal. runString() instead leaves the error
 * pending, and lookups of missing names report nothing.
 */
#include "PythonQt.h"
#include "PythonQtGILGuard.h"

#include "PythonQtConv.h"
#include "PythonQtForeignWrapperFactory.h"
#include "PythonQtInstanceWrapper.h"
#include "PythonQtSignalReceiver.h"
#include "PythonQtSlotFunction.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaMethod>

#include <cstdio>

#ifndef TARNEL_PYTHON_EXECUTABLE
// The build may define this and the two values below. They must be narrow string literals, because
// the code joins them to neighbouring literals at compile time, and they must describe one
// installation: the home check combines a prefix with the version.
#define TARNEL_PYTHON_EXECUTABLE "/usr/bin/python3.11"
#endif
#ifndef TARNEL_PYTHON_PREFIX
#define TARNEL_PYTHON_PREFIX "/usr"
#endif
#ifndef TARNEL_PYTHON_VERSION
#define TARNEL_PYTHON_VERSION "3.11"
#endif

namespace
{
// Assigned in init() before setup() runs, and reset to null by cleanup() or after a failed setup.
// The output functions test it, since the Python stream objects can outlive the instance.
PythonQt* pythonQtInstance = nullptr;

// Python side of the output redirection: file-like objects that hand the text
// to the bridge's module functions.
const char* redirectionCode = R"PY(
import io as _io
import sys as _sys

class _OutputRedirect:
    def __init__(self, write, name):
        self._write = write
        self.name = name
        self.closed = False
    def write(self, text):
        text = str(text)
        self._write(text)
        return len(text)
    def writelines(self, lines):
        for line in lines:
            self.write(line)
    def flush(self):
        pass
    def isatty(self):
        return False
    def fileno(self):
        raise _io.UnsupportedOperation('redirected stream has no file descriptor')
    def readable(self):
        return False
    def writable(self):
        return True
    def seekable(self):
        return False
    encoding = 'utf-8'
    errors = 'strict'

for _stream in (_sys.stdout, _sys.stderr):
    try:
        _stream.flush()
    except Exception:
        pass
_sys.stdout = _OutputRedirect(_stdout, '<stdout>')
_sys.stderr = _OutputRedirect(_stderr, '<stderr>')
del _stream
)PY";

// Declared ahead because the method table needs their addresses, while their bodies need the
// complete PythonQtPrivate class further down.
PyObject* moduleStdOut(PyObject*, PyObject* arg);
PyObject* moduleStdErr(PyObject*, PyObject* arg);

PyObject* moduleToPyQt(PyObject*, PyObject* args)
{
  PyObject* object = nullptr;
  // Stays null when Python passes no second argument, which leaves the choice of class to
  // QObjectToPyQt().
  const char* className = nullptr;
  if (!PyArg_ParseTuple(args, "O|s:toPyQt", &object, &className))
  {
    return nullptr;
  }
  if (object == Py_None)
  {
    Py_RETURN_NONE;
  }
  QObject* qobject = PythonQtInstanceWrapper::object(object);
  if (!qobject)
  {
    // A null QObject has two causes that deserve different messages: the argument is a wrapper
    // whose object is gone, or it is no wrapper at all.
    if (PythonQtInstanceWrapper::check(object))
    {
      PythonQtInstanceWrapper::setDeletedError(object);
    }
    else
    {
      PyErr_SetString(PyExc_TypeError, "toPyQt() expects a wrapped Qt object");
    }
    return nullptr;
  }
  return PythonQtConv::QObjectToPyQt(qobject, className);
}

PyObject* moduleFromPyQt(PyObject*, PyObject* object)
{
  if (object == Py_None)
  {
    Py_RETURN_NONE;
  }
  QObject* qobject = PythonQtConv::PyQtToQObject(object);
  if (!qobject)
  {
    PyErr_SetString(PyExc_TypeError, "fromPyQt() expects a PyQt5 QObject");
    return nullptr;
  }
  return PythonQtInstanceWrapper::wrap(qobject);
}

PyObject* moduleInterfaceTypes(PyObject*, PyObject*)
{
  const QList<QByteArray> names = PythonQtConv::interfaceTypeNames();
  // The list starts with null slots, and PyList_SET_ITEM hands over the reference to each name, so
  // the names are not released here.
  PyObject* result = PyList_New(names.size());
  for (int i = 0; result && i < names.size(); ++i)
  {
    PyObject* name = PyUnicode_FromString(names.at(i).constData());
    if (!name)
    {
      // Releases the list with the names stored so far; list deallocation tolerates the slots
      // still null. The null result then goes back to Python with the string error pending.
      Py_CLEAR(result);
      break;
    }
    PyList_SET_ITEM(result, i, name);
  }
  return result;
}

PyObject* moduleConvertBothWays(PyObject*, PyObject* args)
{
  const char* typeName = nullptr;
  PyObject* object = nullptr;
  if (!PyArg_ParseTuple(args, "sO:_convertBothWays", &typeName, &object))
  {
    return nullptr;
  }
  return PythonQtConv::convertBothWays(QByteArray(typeName), object);
}

// The names _stdout and _stderr must match those used in redirectionCode, which finds them as
// globals. METH_O passes the single argument as it is, so the text arrives as a borrowed
// reference.
PyMethodDef moduleMethods[] = { { "_stdout", moduleStdOut, METH_O, nullptr },
  { "_interfaceTypes", moduleInterfaceTypes, METH_NOARGS,
    "_interfaceTypes(): the type names of the meta-object interface of every class known to the bridge." },
  { "_convertBothWays", moduleConvertBothWays, METH_VARARGS,
    "_convertBothWays(typeName, value): value converted to the C++ type and back, as calls convert it." },
  { "_stderr", moduleStdErr, METH_O, nullptr },
  { "toPyQt", moduleToPyQt, METH_VARARGS, "toPyQt(obj[, className]): the PyQt5 object for a wrapped Qt object." },
  { "fromPyQt", moduleFromPyQt, METH_O, "fromPyQt(obj): the bridge's wrapper for a PyQt5 QObject." },
  { nullptr, nullptr, 0, nullptr } };

// The size -1 tells Python that the module keeps its state in globals and cannot be set up
// separately for sub-interpreters. The name given here is replaced in setup() before the module is
// created.
PyModuleDef moduleDefinition = { PyModuleDef_HEAD_INIT, "PythonQt", "Qt objects seen from Python.", -1, moduleMethods,
  nullptr, nullptr, nullptr, nullptr };
} // namespace

//-----------------------------------------------------------------------------
class PythonQtPrivate
{
  Q_DECLARE_PUBLIC(PythonQt);

public:
  PythonQtPrivate(PythonQt& object)
    : q_ptr(&object)
  {
  }
  // Plain back pointer for the Q_Q macro; the PythonQt object owns this one through d_ptr, so it
  // stays valid for the whole life of the private object.
  PythonQt* q_ptr;

  bool setup();
  void writeOutput(PyObject* text, bool error);
  static void writeInstanceOutput(PyObject* text, bool error)
  {
    // Without an instance the text is dropped, so a print() after cleanup() does not reach a
    // deleted object.
    if (pythonQtInstance)
    {
      pythonQtInstance->d_func()->writeOutput(text, error);
    }
  }
  void writeToStderr(const QString& text);
  // Returns a new reference that the caller must release, or null with a Python error set.
  static PyObject* namespaceDict(PyObject* object);
  // Returns 0, or -1 with a Python error set. The reference to value stays with the caller.
  static int setVariable(PyObject* object, const QString& name, PyObject* value);
  QString formatException(PyObject* type, PyObject* value, PyObject* traceback);
  int systemExitCode(PyObject* value);

  int Flags = 0;
  QByteArray ModuleName;
  PythonQtObjectPtr Module;
  // Raw pointers in order of registration. Nothing here deletes them, so a factory has to be
  // removed before it is destroyed.
  QList<PythonQtForeignWrapperFactory*> Factories;
  // Set by handleError() and reset by clearError(); a SystemExit taken by the handler does not
  // touch it.
  bool ErrorOccurred = false;
  QString LastError;
  bool SystemExitHandlerEnabled = false;
};

//-----------------------------------------------------------------------------
bool PythonQtPrivate::setup()
{
  // The wrapper and slot function types must be ready before the module can expose the base type.
  // Every false return from setup() makes init() report the error and delete the instance.
  if (!PythonQtInstanceWrapper::ready() || !PythonQtSlotFunction::ready())
  {
    return false;
  }
  // PyModule_Create() reads the name from the definition, so the configured name has to be in
  // place first.
  moduleDefinition.m_name = this->ModuleName.constData();
  PyObject* module = PyModule_Create(&moduleDefinition);
  if (!module)
  {
    return false;
  }
  this->Module.setNewRef(module);
  PyObject* baseType = reinterpret_cast<PyObject*>(PythonQtInstanceWrapper::baseType());
  // PyModule_AddObject() takes over a reference only when it succeeds. The extra one made here is
  // for the module, and the failure branch has to give it back.
  Py_INCREF(baseType);
  if (PyModule_AddObject(module, "QtObjectWrapper", baseType) < 0)
  {
    Py_DECREF(baseType);
    return false;
  }
  PyObject* modules = PyImport_GetModuleDict();
  // PyModule_Create() does not register the module; this entry in sys.modules is what makes an
  // import statement find it.
  if (PyDict_SetItemString(modules, this->ModuleName.constData(), module) < 0)
  {
    return false;
  }
  if (this->Flags & PythonQt::RedirectStdOut)
  {
    // Running the code in the module's own dictionary lets it see _stdout and _stderr as globals,
    // and keeps its helper class out of __main__.
    PyObject* dict = PyModule_GetDict(module);
    PyObject* result = PyRun_String(redirectionCode, Py_file_input, dict, dict);
    if (!result)
    {
      return false;
    }
    Py_DECREF(result);
  }
  return true;
}

//-----------------------------------------------------------------------------
void PythonQtPrivate::writeOutput(PyObject* text, bool error)
{
  Q_Q(PythonQt);
  bool ok = false;
  QString message = PythonQtConv::PyObjGetString(text, false, ok);
  if (!ok)
  {
    // The failed conversion may have left an error pending, and PyObject_Str() must not be called
    // with one set. If str() fails as well, the message is empty and the write still succeeds for
    // the script.
    PyErr_Clear();
    PyObject* str = PyObject_Str(text);
    message = str ? QString::fromUtf8(PyUnicode_AsUTF8(str)) : QString();
    Py_XDECREF(str);
    PyErr_Clear();
  }
  // Nobody listening: the text still reaches the process's own streams.
  if (error)
  {
    // receivers() compares signatures as text, so the argument is written in Qt's normalized form,
    // QString, although the signal is declared with const QString&.
    if (q->receivers(SIGNAL(pythonStdErr(QString))) > 0)
    {
      emit q->pythonStdErr(message);
    }
    else
    {
      // Writes to the C stream, not to sys.stderr: with redirection on, sys.stderr would lead
      // straight back into this function.
      std::fputs(message.toUtf8().constData(), stderr);
      std::fflush(stderr);
    }
  }
  else
  {
    if (q->receivers(SIGNAL(pythonStdOut(QString))) > 0)
    {
      emit q->pythonStdOut(message);
    }
    else
    {
      std::fputs(message.toUtf8().constData(), stdout);
      std::fflush(stdout);
    }
  }
}

//-----------------------------------------------------------------------------
void PythonQtPrivate::writeToStderr(const QString& text)
{
  // Borrowed reference, so it is not released. Going through sys.stderr honours whatever stream a
  // script has put there; with the redirection installed, the text travels through _stderr to
  // writeOutput().
  PyObject* stream = PySys_GetObject("stderr");
  if (stream && stream != Py_None)
  {
    PyObject* pyText = PythonQtConv::QStringToPyObject(text);
    if (pyText && PyFile_WriteObject(pyText, stream, Py_PRINT_RAW) == 0)
    {
      Py_DECREF(pyText);
      // A failed flush is ignored, because the text has already been handed over and writing it
      // again below would print it twice.
      PyObject* result = PyObject_CallMethod(stream, "flush", nullptr);
      Py_XDECREF(result);
      PyErr_Clear();
      return;
    }
    Py_XDECREF(pyText);
    PyErr_Clear();
  }
  // Reached when sys.stderr is missing, None, or refuses the text, so an error report is not lost
  // with a broken stream.
  std::fputs(text.toUtf8().constData(), stderr);
  std::fflush(stderr);
}

//-----------------------------------------------------------------------------
QString PythonQtPrivate::formatException(PyObject* type, PyObject* value, PyObject* traceback)
{
  QString text;
  // Importing and calling Python code needs a clear error indicator, so the exception has to be
  // fetched by the caller and passed in as three objects. They stay owned by the caller.
  PyObject* module = PyImport_ImportModule("traceback");
  PyObject* lines = module ? PyObject_CallMethod(module, "format_exception", "OOO", type ? type : Py_None,
                               value ? value : Py_None, traceback ? traceback : Py_None)
                           : nullptr;
  if (lines)
  {
    // format_exception() returns a list of strings that carry their own line ends, so they are
    // joined with nothing between them.
    PyObject* empty = PyUnicode_FromString("");
    PyObject* joined = empty ? PyUnicode_Join(empty, lines) : nullptr;
    if (joined)
    {
      bool ok = false;
      text = PythonQtConv::PyObjGetString(joined, true, ok);
    }
    Py_XDECREF(joined);
    Py_XDECREF(empty);
  }
  Py_XDECREF(lines);
  Py_XDECREF(module);
  // Plain fallback when the traceback module cannot be imported or used. For ValueError('bad') it
  // gives "ValueError: bad" and a line end, without the call stack.
  if (text.isEmpty())
  {
    PyErr_Clear();
    PyObject* str = value ? PyObject_Str(value) : nullptr;
    text = QString("%1: %2\n")
             .arg(type ? QString::fromUtf8(reinterpret_cast<PyTypeObject*>(type)->tp_name) : QString("Error"))
             .arg(str ? QString::fromUtf8(PyUnicode_AsUTF8(str)) : QString());
    Py_XDECREF(str);
  }
  PyErr_Clear();
  return text;
}

//-----------------------------------------------------------------------------
int PythonQtPrivate::systemExitCode(PyObject* value)
{
  // Expects a normalized exception, since only an instance carries the code attribute;
  // handleError() normalizes before calling. A missing attribute counts as exit code 0.
  PyObject* code = value ? PyObject_GetAttrString(value, "code") : nullptr;
  PyErr_Clear();
  int exitCode = 0;
  if (!code || code == Py_None)
  {
    // sys.exit() without an argument stores None, which means success.
    exitCode = 0;
  }
  else if (PyLong_Check(code))
  {
    int overflow = 0;
    // An integer too large for a C long sets overflow without raising. On a platform with 64-bit
    // long, 2**40 fits the long but exceeds INT_MAX, and 2**70 overflows; both give 1, while
    // sys.exit(3) gives 3.
    long number = PyLong_AsLongAndOverflow(code, &overflow);
    exitCode = (overflow || number < INT_MIN || number > INT_MAX) ? 1 : static_cast<int>(number);
    PyErr_Clear();
  }
  else
  {
    // Like the interpreter: a message is printed and the code is 1.
    PyObject* str = PyObject_Str(code);
    // For sys.exit('bad') this prints "bad" on its own line, by way of sys.stderr and so of the
    // redirection.
    if (str)
    {
      this->writeToStderr(QString::fromUtf8(PyUnicode_AsUTF8(str)) + "\n");
    }
    Py_XDECREF(str);
    PyErr_Clear();
    exitCode = 1;
  }
  Py_XDECREF(code);
  return exitCode;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtPrivate::namespaceDict(PyObject* object)
{
  if (!object)
  {
    // A null object stands for __main__ throughout the class. PyImport_AddModule() creates that
    // module if needed and returns a borrowed reference.
    object = PyImport_AddModule("__main__");
    if (!object)
    {
      return nullptr;
    }
  }
  if (PyDict_Check(object))
  {
    // Dictionaries and module dictionaries are borrowed here, while the attribute lookup below
    // yields a new reference. Adding one makes all paths alike, so callers release the result in
    // the same way.
    Py_INCREF(object);
    return object;
  }
  if (PyModule_Check(object))
  {
    PyObject* dict = PyModule_GetDict(object);
    Py_XINCREF(dict);
    return dict;
  }
  PyObject* dict = PyObject_GetAttrString(object, "__dict__");
  // A class is one example: its __dict__ is a read-only proxy and not a dictionary, so it is
  // refused with a TypeError.
  if (dict && !PyDict_Check(dict))
  {
    Py_DECREF(dict);
    PyErr_SetString(PyExc_TypeError, "the namespace has no dictionary");
    return nullptr;
  }
  return dict;
}

//-----------------------------------------------------------------------------
int PythonQtPrivate::setVariable(PyObject* object, const QString& name, PyObject* value)
{
  QByteArray key = name.toUtf8();
  if (!object)
  {
    object = PyImport_AddModule("__main__");
  }
  if (PyDict_Check(object))
  {
    return PyDict_SetItemString(object, key.constData(), value);
  }
  // Other objects are set by attribute and not through their __dict__, so properties and custom
  // __setattr__ methods take part.
  return PyObject_SetAttrString(object, key.constData(), value);
}

namespace
{
PyObject* moduleStdOut(PyObject*, PyObject* arg)
{
  PythonQtPrivate::writeInstanceOutput(arg, false);
  Py_RETURN_NONE;
}

PyObject* moduleStdErr(PyObject*, PyObject* arg)
{
  PythonQtPrivate::writeInstanceOutput(arg, true);
  Py_RETURN_NONE;
}
} // namespace

//-----------------------------------------------------------------------------
PythonQt::PythonQt(int flags, const QByteArray& moduleName)
  : d_ptr(new PythonQtPrivate(*this))
{
  Q_D(PythonQt);
  // Only stores the settings. The Python work waits for setup(), which can fail and needs the
  // global instance pointer to be set already.
  d->Flags = flags;
  d->ModuleName = moduleName;
}

//-----------------------------------------------------------------------------
PythonQt::~PythonQt() = default;

//-----------------------------------------------------------------------------
void PythonQt::init(int flags, const QByteArray& pythonQtModuleName)
{
  PythonQtGILGuard gil;
  if (pythonQtInstance)
  {
    return;
  }
  if (!Py_IsInitialized())
  {
    // The flag is a promise by the caller that an interpreter exists, so none is started when the
    // promise does not hold; self() then stays null. Without the flag, a running interpreter is
    // simply used.
    if (flags & PythonAlreadyInitialized)
    {
      qCritical() << "PythonQt::init - the interpreter was said to be running, but it is not";
      return;
    }
    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    // The host's command line is not parsed as Python options, and with the next setting Python
    // leaves signals such as Ctrl+C to the host application.
    config.parse_argv = 0;
    config.install_signal_handlers = 0;
    if (flags & IgnoreSiteModule)
    {
      // Without the site module, Python does not add the site-packages folders to sys.path at
      // startup.
      config.site_import = 0;
    }
    // The program's location decides where the standard library is looked
    // for: name the system interpreter so that its own library is used.
    PyStatus status = PyConfig_SetString(&config, &config.program_name, L"" TARNEL_PYTHON_EXECUTABLE);
    // Has to come before Py_InitializeFromConfig(), which would otherwise take the home from the
    // environment.
    PythonQt::configureInterpreterHome(&config);
    if (!PyStatus_Exception(status))
    {
      status = Py_InitializeFromConfig(&config);
    }
    // Needed after success and failure alike, since the configuration owns copies of its strings.
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status))
    {
      qCritical() << "PythonQt::init - failed to start the interpreter:"
                  << (status.err_msg ? status.err_msg : "unknown error");
      return;
    }
  }
  qRegisterMetaType<PythonQtObjectPtr>("PythonQtObjectPtr");
  // The pointer is set before setup() because output printed during the setup finds the bridge
  // through it.
  pythonQtInstance = new PythonQt(flags, pythonQtModuleName.isEmpty() ? QByteArray("PythonQt") : pythonQtModuleName);
  if (!pythonQtInstance->d_func()->setup())
  {
    qCritical() << "PythonQt::init - failed to set up the bridge module";
    // Reports the pending Python error while the instance still exists; only then is it deleted,
    // which leaves self() null and allows another init().
    pythonQtInstance->handleError();
    delete pythonQtInstance;
    pythonQtInstance = nullptr;
  }
}

//-----------------------------------------------------------------------------
void PythonQt::configureInterpreterHome(PyConfig* config)
{
  PythonQtGILGuard gil;
  QString home = QString::fromLocal8Bit(qgetenv("PYTHONHOME"));
  // A home already present in the configuration is the caller's choice and wins over the
  // environment.
  if (!config || home.isEmpty() || config->home)
  {
    return;
  }
  // PYTHONHOME may be "prefix" or "prefix:exec_prefix".
  QString prefix = home.section(QLatin1Char(':'), 0, 0);
  // os.py serves as the mark of a matching standard library. With PYTHONHOME "/opt/a:/opt/b" and
  // version 3.11, the prefix is "/opt/a" and the file looked for is "/opt/a/lib/python3.11/os.py";
  // if it exists, the variable is left to take effect.
  if (QFileInfo::exists(prefix + "/lib/python" TARNEL_PYTHON_VERSION "/os.py"))
  {
    return;
  }
  qWarning() << "PythonQt - PYTHONHOME" << home << "does not hold Python " TARNEL_PYTHON_VERSION "; using"
             << TARNEL_PYTHON_PREFIX;
  // An explicit home in the configuration takes precedence over PYTHONHOME, so the environment
  // itself need not be changed.
  PyStatus status = PyConfig_SetString(config, &config->home, L"" TARNEL_PYTHON_PREFIX);
  if (PyStatus_Exception(status))
  {
    qWarning() << "PythonQt - could not set the Python home";
  }
}

//-----------------------------------------------------------------------------
void PythonQt::cleanup()
{
  PythonQtGILGuard gil;
  if (!pythonQtInstance)
  {
    return;
  }
  if (Py_IsInitialized())
  {
    // Receivers and streams are dealt with while the instance still exists, so text written during
    // the flush can still reach its signals. With no running interpreter these Python calls are
    // skipped.
    PythonQtSignalReceiver::cleanup();
    for (const char* name : { "stdout", "stderr" })
    {
      PyObject* stream = PySys_GetObject(name);
      if (stream && stream != Py_None)
      {
        PyObject* result = PyObject_CallMethod(stream, "flush", nullptr);
        Py_XDECREF(result);
      }
    }
    PyErr_Clear();
  }
  delete pythonQtInstance;
  pythonQtInstance = nullptr;
}

//-----------------------------------------------------------------------------
PythonQt* PythonQt::self()
{
  return pythonQtInstance;
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr PythonQt::getMainModule()
{
  PythonQtGILGuard gil;
  return PythonQtObjectPtr(PyImport_AddModule("__main__"));
}

//-----------------------------------------------------------------------------
QVariant PythonQt::evalScript(PyObject* object, const QString& script, int start)
{
  PythonQtGILGuard gil;
  PyObject* dict = PythonQtPrivate::namespaceDict(object);
  if (!dict)
  {
    this->handleError();
    return QVariant();
  }
  // The same dictionary serves as globals and locals, so top-level assignments persist in the
  // namespace and functions defined by the script see them. With Py_file_input the result is None;
  // with Py_eval_input it is the expression's value.
  PyObject* result = PyRun_String(script.toUtf8().constData(), start, dict, dict);
  Py_DECREF(dict);
  if (!result)
  {
    this->handleError();
    return QVariant();
  }
  bool ok = false;
  QVariant value = PythonQtConv::PyObjToQVariant(result, -1, &ok);
  Py_DECREF(result);
  // The script itself has succeeded by now; an error here concerns only the conversion of its
  // result.
  if (!ok)
  {
    this->handleError();
  }
  return value;
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr PythonQt::runString(const QString& script, PyObject* globals, PyObject* locals, int start)
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr result;
  PyObject* dict = globals;
  if (!dict)
  {
    dict = PyModule_GetDict(PyImport_AddModule("__main__"));
  }
  // Globals must be a real dictionary for the interpreter, while locals may be any mapping. Null
  // locals fall back to the globals, as for module-level code.
  if (!PyDict_Check(dict) || (locals && !PyMapping_Check(locals)))
  {
    PyErr_SetString(PyExc_TypeError, "runString() needs a globals dictionary and a locals mapping");
    return result;
  }
  // A failed run yields a null pointer with the exception still pending; the caller has to handle
  // or clear it before running more Python code.
  result.setNewRef(PyRun_String(script.toUtf8().constData(), start, dict, locals ? locals : dict));
  return result;
}

//-----------------------------------------------------------------------------
bool PythonQt::evalFile(PyObject* object, const QString& fileName)
{
  PythonQtGILGuard gil;
  Q_D(PythonQt);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
  {
    // The file failure is turned into a Python exception so that it takes the same way as script
    // errors, into lastError(), hadError() and sys.stderr.
    PyErr_Format(PyExc_FileNotFoundError, "cannot read the Python file '%s': %s", fileName.toUtf8().constData(),
      file.errorString().toUtf8().constData());
    this->handleError();
    return false;
  }
  QByteArray source = file.readAll();
  file.close();
  PyObject* dict = PythonQtPrivate::namespaceDict(object);
  if (!dict)
  {
    this->handleError();
    return false;
  }
  QFileInfo info(fileName);
  QString absolutePath = info.absoluteFilePath();

  // __file__ for the run, restored afterwards.
  PyObject* previousFile = PyDict_GetItemString(dict, "__file__");
  // The dictionary lookup gives a borrowed reference, and replacing __file__ below could free the
  // old value before it is restored.
  Py_XINCREF(previousFile);
  PyObject* fileValue = PythonQtConv::QStringToPyObject(absolutePath);
  PyDict_SetItemString(dict, "__file__", fileValue);
  Py_XDECREF(fileValue);

  // The script's folder first on the search path, as for a script run by
  // the interpreter itself.
  PyObject* path = PySys_GetObject("path");
  // This reference is kept until the path entry has been removed, because the removal recognises
  // the entry by its address.
  PyObject* folder = PythonQtConv::QStringToPyObject(QDir::toNativeSeparators(info.absolutePath()));
  bool folderInserted = path && PyList_Check(path) && folder && PyList_Insert(path, 0, folder) == 0;

  // The absolute path given here becomes the file name shown in tracebacks. The value -1 keeps the
  // interpreter's own optimization level.
  PyObject* code = Py_CompileStringExFlags(source.constData(), QFile::encodeName(absolutePath).constData(),
    Py_file_input, nullptr, -1);
  PyObject* result = code ? PyEval_EvalCode(code, dict, dict) : nullptr;
  Py_XDECREF(code);
  bool success = result != nullptr;
  Py_XDECREF(result);

  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  // Sets the script's exception aside, because the cleanup below makes Python calls that must not
  // run with an error pending or overwrite it. After success all three pointers are null.
  PyErr_Fetch(&type, &value, &traceback);
  if (folderInserted)
  {
    Py_ssize_t size = PyList_Size(path);
    // The script may have changed sys.path, so the entry need not be at index 0 any more.
    // Comparing addresses removes the very object inserted above, not an equal string that was
    // there before. Imports that run after this point no longer find the script's folder through
    // that entry.
    for (Py_ssize_t i = 0; i < size; ++i)
    {
      if (PyList_GET_ITEM(path, i) == folder)
      {
        PySequence_DelItem(path, i);
        break;
      }
    }
  }
  Py_XDECREF(folder);
  if (previousFile)
  {
    PyDict_SetItemString(dict, "__file__", previousFile);
    Py_DECREF(previousFile);
  }
  else if (PyDict_GetItemString(dict, "__file__"))
  {
    PyDict_DelItemString(dict, "__file__");
  }
  Py_DECREF(dict);
  // Discards errors raised by the cleanup itself, so that handleError() sees the script's
  // exception and nothing else.
  PyErr_Clear();
  PyErr_Restore(type, value, traceback);
  if (!success)
  {
    this->handleError();
  }
  Q_UNUSED(d);
  return success;
}

//-----------------------------------------------------------------------------
void PythonQt::addObject(PyObject* object, const QString& name, QObject* qObject)
{
  PythonQtGILGuard gil;
  PyObject* wrapper = PythonQtInstanceWrapper::wrap(qObject);
  // The namespace holds its own reference after a successful set, so the one from wrap() is
  // released below in both cases.
  if (!wrapper || PythonQtPrivate::setVariable(object, name, wrapper) < 0)
  {
    this->handleError();
  }
  Py_XDECREF(wrapper);
}

//-----------------------------------------------------------------------------
void PythonQt::addVariable(PyObject* object, const QString& name, const QVariant& value)
{
  PythonQtGILGuard gil;
  PyObject* pyValue = PythonQtConv::QVariantToPyObject(value);
  if (!pyValue || PythonQtPrivate::setVariable(object, name, pyValue) < 0)
  {
    this->handleError();
  }
  Py_XDECREF(pyValue);
}

//-----------------------------------------------------------------------------
void PythonQt::removeVariable(PyObject* object, const QString& name)
{
  PythonQtGILGuard gil;
  QByteArray key = name.toUtf8();
  if (!object)
  {
    object = PyImport_AddModule("__main__");
  }
  if (PyDict_Check(object))
  {
    // Testing first makes the removal of an absent name a quiet no-op. Errors from a deletion that
    // fails are cleared at the end and not reported.
    if (PyDict_GetItemString(object, key.constData()))
    {
      PyDict_DelItemString(object, key.constData());
    }
  }
  else if (PyObject_HasAttrString(object, key.constData()))
  {
    PyObject_DelAttrString(object, key.constData());
  }
  PyErr_Clear();
}

//-----------------------------------------------------------------------------
QVariant PythonQt::getVariable(PyObject* object, const QString& name)
{
  PythonQtGILGuard gil;
  QByteArray key = name.toUtf8();
  if (!object)
  {
    object = PyImport_AddModule("__main__");
  }
  PyObject* value = nullptr;
  if (PyDict_Check(object))
  {
    value = PyDict_GetItemString(object, key.constData());
    // Evens out the two lookups: the dictionary returns a borrowed reference and the attribute
    // call a new one, so a single release below fits both.
    Py_XINCREF(value);
  }
  else
  {
    value = PyObject_GetAttrString(object, key.constData());
  }
  if (!value)
  {
    // A missing name is an ordinary answer here: the invalid QVariant is returned without setting
    // hadError(). A value that exists but cannot be converted is reported.
    PyErr_Clear();
    return QVariant();
  }
  bool ok = false;
  QVariant result = PythonQtConv::PyObjToQVariant(value, -1, &ok);
  Py_DECREF(value);
  if (!ok)
  {
    this->handleError();
  }
  return result;
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr PythonQt::lookupObject(PyObject* module, const QString& dottedName)
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr current(module ? module : PyImport_AddModule("__main__"));
  // Empty parts are skipped, so "a..b" resolves like "a.b", and an empty name returns the starting
  // object itself.
  const QStringList parts = dottedName.split('.', Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size() && !current.isNull(); ++i)
  {
    QByteArray part = parts.at(i).toUtf8();
    PyObject* next = nullptr;
    if (PyDict_Check(current.object()))
    {
      next = PyDict_GetItemString(current.object(), part.constData());
      Py_XINCREF(next);
    }
    else
    {
      next = PyObject_GetAttrString(current.object(), part.constData());
    }
    // Only the first part may be imported. For "os.path.join" with no os in the starting module,
    // os is imported, then path and join are read as attributes. A submodule that its package has
    // not loaded yet is therefore not found.
    if (!next && i == 0)
    {
      PyErr_Clear();
      next = PyImport_ImportModule(part.constData());
    }
    // Failed lookups and imports leave no error behind; the null stored next ends the loop and
    // becomes the result.
    PyErr_Clear();
    current.setNewRef(next);
  }
  return current;
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr PythonQt::callAndReturnPyObject(PyObject* callable, const QVariantList& args)
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr result;
  if (!callable || !PyCallable_Check(callable))
  {
    // Setting an exception first lets a bad callable be reported through handleError() like any
    // error raised by a call.
    PyErr_SetString(PyExc_TypeError, "the object is not callable");
    this->handleError();
    return result;
  }
  PyObject* tuple = PyTuple_New(args.size());
  for (int i = 0; tuple && i < args.size(); ++i)
  {
    PyObject* item = PythonQtConv::QVariantToPyObject(args.at(i));
    if (!item)
    {
      // Drops the arguments converted so far; the null tuple skips the call and leads to the error
      // report below.
      Py_CLEAR(tuple);
      break;
    }
    // The tuple takes over the reference, so the items are released together with it.
    PyTuple_SET_ITEM(tuple, i, item);
  }
  if (tuple)
  {
    result.setNewRef(PyObject_Call(callable, tuple, nullptr));
    Py_DECREF(tuple);
  }
  if (result.isNull())
  {
    this->handleError();
  }
  return result;
}

//-----------------------------------------------------------------------------
QVariant PythonQt::call(PyObject* callable, const QVariantList& args)
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr result = this->callAndReturnPyObject(callable, args);
  // Null means that the error has already been reported, so it is not reported again. A Python
  // function that returns None gives a non-null result and goes on to the conversion.
  if (result.isNull())
  {
    return QVariant();
  }
  bool ok = false;
  QVariant value = PythonQtConv::PyObjToQVariant(result, -1, &ok);
  if (!ok)
  {
    this->handleError();
  }
  return value;
}

//-----------------------------------------------------------------------------
PyObject* PythonQt::wrapQObject(QObject* object)
{
  PythonQtGILGuard gil;
  return PythonQtInstanceWrapper::wrap(object);
}

//-----------------------------------------------------------------------------
PyObject* PythonQt::wrapQObjectAsPyQt(QObject* object, const char* pyQtClassName)
{
  PythonQtGILGuard gil;
  return PythonQtConv::QObjectToPyQt(object, pyQtClassName);
}

//-----------------------------------------------------------------------------
bool PythonQt::registerClass(const QMetaObject* metaObject, const QString& moduleName)
{
  PythonQtGILGuard gil;
  Q_D(PythonQt);
  if (!metaObject)
  {
    return false;
  }
  // PyImport_AddModule() does not import: it returns the entry in sys.modules or creates an empty
  // module under that name. Both choices give borrowed references, so nothing is released.
  PyObject* module = moduleName.isEmpty() ? d->Module.object() : PyImport_AddModule(moduleName.toUtf8().constData());
  if (!module)
  {
    this->handleError();
    return false;
  }
  return this->registerClass(metaObject, module, nullptr);
}

//-----------------------------------------------------------------------------
bool PythonQt::registerClass(const QMetaObject* metaObject, PyObject* module, QObject* (*creator)(QObject* parent))
{
  PythonQtGILGuard gil;
  if (!metaObject || !module)
  {
    return false;
  }
  PyTypeObject* type = PythonQtInstanceWrapper::classType(metaObject);
  // The attribute name is the full Qt class name as the meta-object gives it, and registering
  // again replaces the attribute.
  if (!type || PyObject_SetAttrString(module, metaObject->className(), reinterpret_cast<PyObject*>(type)) < 0)
  {
    this->handleError();
    return false;
  }
  if (creator)
  {
    PythonQtInstanceWrapper::setCreator(metaObject, creator);
  }
  // The keys of the class's own enumerations are attributes of the class
  // (Class.Key), as they are of its objects.
  for (int e = metaObject->enumeratorOffset(); e < metaObject->enumeratorCount(); ++e)
  {
    const QMetaEnum metaEnum = metaObject->enumerator(e);
    for (int k = 0; k < metaEnum.keyCount(); ++k)
    {
      PyObject* value = PyLong_FromLong(metaEnum.value(k));
      // Setting an attribute adds a reference of its own, so the number is released right after.
      // The keys become plain Python integers.
      const int failed = value ? PyObject_SetAttrString(reinterpret_cast<PyObject*>(type), metaEnum.key(k), value) : -1;
      Py_XDECREF(value);
      if (failed < 0)
      {
        this->handleError();
        return false;
      }
    }
  }
  return true;
}

//-----------------------------------------------------------------------------
void PythonQt::addWrapperFactory(PythonQtForeignWrapperFactory* factory)
{
  Q_D(PythonQt);
  // Null is ignored, and a factory added twice keeps its first position.
  if (factory && !d->Factories.contains(factory))
  {
    d->Factories.append(factory);
  }
}

//-----------------------------------------------------------------------------
void PythonQt::removeWrapperFactory(PythonQtForeignWrapperFactory* factory)
{
  Q_D(PythonQt);
  d->Factories.removeAll(factory);
}

//-----------------------------------------------------------------------------
QList<PythonQtForeignWrapperFactory*> PythonQt::foreignWrapperFactories() const
{
  Q_D(const PythonQt);
  // Returns a copy of the list, so a caller may go through it while factories are added or
  // removed.
  return d->Factories;
}

//-----------------------------------------------------------------------------
bool PythonQt::handleError()
{
  PythonQtGILGuard gil;
  Q_D(PythonQt);
  if (!PyErr_Occurred())
  {
    return false;
  }
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  // Fetching clears the indicator and passes ownership of the three objects to this function, so
  // each way out has to release them.
  PyErr_Fetch(&type, &value, &traceback);
  // The value may still be raw constructor arguments or null; normalizing makes it an exception
  // instance, which the exit code and the formatting rely on.
  PyErr_NormalizeException(&type, &value, &traceback);
  if (traceback && value)
  {
    PyException_SetTraceback(value, traceback);
  }
  // With the handler disabled, SystemExit is formatted and stored like any other exception.
  // PyErr_Print() is not used because it would end the process on a SystemExit.
  if (d->SystemExitHandlerEnabled && type && PyErr_GivenExceptionMatches(type, PyExc_SystemExit))
  {
    int exitCode = d->systemExitCode(value);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    // Emitted after the references are released, so connected slots run with no exception pending
    // and none held here.
    emit this->systemExitExceptionRaised(exitCode);
    return true;
  }
  QString text = d->formatException(type, value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  // The state is stored before the text is written, so a slot on pythonStdErr() that asks
  // hadError() or lastError() already sees this error.
  d->ErrorOccurred = true;
  d->LastError = text;
  d->writeToStderr(text);
  return true;
}

//-----------------------------------------------------------------------------
bool PythonQt::hadError() const
{
  Q_D(const PythonQt);
  return d->ErrorOccurred;
}

//-----------------------------------------------------------------------------
void PythonQt::clearError()
{
  Q_D(PythonQt);
  // Resets the flag only; lastError() keeps its text until the next reported error replaces it.
  d->ErrorOccurred = false;
}

//-----------------------------------------------------------------------------
QString PythonQt::lastError() const
{
  Q_D(const PythonQt);
  return d->LastError;
}

//-----------------------------------------------------------------------------
void PythonQt::setSystemExitExceptionHandlerEnabled(bool enabled)
{
  Q_D(PythonQt);
  // Takes effect at the next handleError() call, since the flag is read there.
  d->SystemExitHandlerEnabled = enabled;
}

//-----------------------------------------------------------------------------
bool PythonQt::systemExitExceptionHandlerEnabled() const
{
  Q_D(const PythonQt);
  return d->SystemExitHandlerEnabled;
}

//-----------------------------------------------------------------------------
int PythonQt::pythonConnectionCount() const
{
  return PythonQtSignalReceiver::instance()->connectionCount();
}

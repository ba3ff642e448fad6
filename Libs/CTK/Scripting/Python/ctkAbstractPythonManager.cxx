/*
 * Starts the embedded Python interpreter on demand through the PythonQt bridge and runs code in
 * its main module. The calls that run code or publish objects go through mainContext(), which
 * calls initialize() first, so callers need no explicit start. Flags, wrapper factories and the
 * system-exit setting given beforehand wait in the private object and are applied when the bridge
 * comes up. The completion support walks attributes with the plain Python C API, so references and
 * pending errors are handled by hand there.
 */
#include "PythonQtPythonInclude.h"

#include "ctkAbstractPythonManager.h"

#include "PythonQt.h"
#include "PythonQtConv.h"

#include <QDebug>
#include <QFileInfo>

//-----------------------------------------------------------------------------
class ctkAbstractPythonManagerPrivate
{
  Q_DECLARE_PUBLIC(ctkAbstractPythonManager);

public:
  ctkAbstractPythonManagerPrivate(ctkAbstractPythonManager& object)
    : q_ptr(&object)
  {
  }
  ctkAbstractPythonManager* q_ptr;

  int InitFlags = PythonQt::RedirectStdOut;
  bool Initialized = false;
  // Set while PythonQt::init() runs, so that a nested initialize() returns false instead of
  // starting the bridge twice.
  bool Initializing = false;
  bool SystemExitHandlerEnabled = false;
  // Holds factories registered before and after the start alike: the list also prevents duplicates
  // and tells the destructor what to remove. The pointers are not owned.
  QList<PythonQtForeignWrapperFactory*> PendingFactories;
};

//-----------------------------------------------------------------------------
ctkAbstractPythonManager::ctkAbstractPythonManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkAbstractPythonManagerPrivate(*this))
{
}

//-----------------------------------------------------------------------------
ctkAbstractPythonManager::~ctkAbstractPythonManager()
{
  Q_D(ctkAbstractPythonManager);
  if (d->Initialized && PythonQt::self())
  {
    // Nothing here destroys the bridge, so it must not keep pointers registered through this
    // manager.
    for (PythonQtForeignWrapperFactory* factory : d->PendingFactories)
    {
      PythonQt::self()->removeWrapperFactory(factory);
    }
    // The interpreter is not finalised: make sure buffered output is out.
    if (Py_IsInitialized())
    {
      for (const char* name : { "stdout", "stderr" })
      {
        PyObject* stream = PySys_GetObject(name);
        // PySys_GetObject() lends its reference, so the stream is not released, while the result
        // of the call is a new reference. The stream may be missing or None, as in an application
        // without a terminal.
        PyObject* result = (stream && stream != Py_None) ? PyObject_CallMethod(stream, "flush", nullptr) : nullptr;
        Py_XDECREF(result);
      }
      // A failed flush, for example on a closed stream, leaves an exception set; it is dropped so
      // that later Python calls do not find it.
      PyErr_Clear();
    }
  }
}

//-----------------------------------------------------------------------------
bool ctkAbstractPythonManager::initialize()
{
  Q_D(ctkAbstractPythonManager);
  if (d->Initialized || d->Initializing)
  {
    return d->Initialized;
  }
  d->Initializing = true;
  PythonQt::init(d->InitFlags);
  if (!PythonQt::self())
  {
    qCritical() << "ctkAbstractPythonManager::initialize - failed to initialize Python";
    // Reset so that a later call can try again.
    d->Initializing = false;
    return false;
  }
  // Must be set before the steps below: appendPythonPaths() runs code through executeString(),
  // which comes back here through mainContext(). That nested call has to return true at the top,
  // otherwise it would start the sequence again.
  d->Initialized = true;
  d->Initializing = false;

  PythonQt* bridge = PythonQt::self();
  bridge->setSystemExitExceptionHandlerEnabled(d->SystemExitHandlerEnabled);
  // Connected before the initialization scripts run, so that a SystemExit raised there is
  // forwarded too when the handler is enabled.
  connect(bridge, &PythonQt::systemExitExceptionRaised, this, &ctkAbstractPythonManager::systemExitExceptionRaised);
  for (PythonQtForeignWrapperFactory* factory : d->PendingFactories)
  {
    bridge->addWrapperFactory(factory);
  }

  // The paths come first so that the hooks and scripts can import modules from them. pythonPaths()
  // and the hooks are virtual: called from the constructor, they would not reach the overrides of
  // a subclass.
  this->appendPythonPaths(this->pythonPaths());
  this->preInitialization();
  emit this->pythonPreInitialized();
  this->executeInitializationScripts();
  emit this->pythonInitialized();
  return true;
}

//-----------------------------------------------------------------------------
bool ctkAbstractPythonManager::isPythonInitialized() const
{
  Q_D(const ctkAbstractPythonManager);
  // Already true while preInitialization() and the initialization scripts run; pythonInitialized()
  // marks the end of the sequence.
  return d->Initialized;
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr ctkAbstractPythonManager::mainContext()
{
  if (!this->initialize())
  {
    return PythonQtObjectPtr();
  }
  return PythonQt::self()->getMainModule();
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::addObjectToPythonMain(const QString& name, QObject* object)
{
  PythonQtObjectPtr main = this->mainContext();
  if (main.isNull())
  {
    qWarning() << "ctkAbstractPythonManager::addObjectToPythonMain - Python is not initialized, cannot add" << name;
    return;
  }
  PythonQt::self()->addObject(main, name, object);
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::addWrapperFactory(PythonQtForeignWrapperFactory* factory)
{
  Q_D(ctkAbstractPythonManager);
  if (!factory || d->PendingFactories.contains(factory))
  {
    return;
  }
  d->PendingFactories.append(factory);
  if (d->Initialized)
  {
    PythonQt::self()->addWrapperFactory(factory);
  }
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::setInitializationFlags(int flags)
{
  Q_D(ctkAbstractPythonManager);
  if (d->Initialized)
  {
    qWarning() << "ctkAbstractPythonManager::setInitializationFlags - Python is already initialized: the flags have"
                  " no effect any more";
  }
  // Stored in either case: after the start initializationFlags() returns the new value while the
  // bridge keeps running with the earlier one.
  d->InitFlags = flags;
}

//-----------------------------------------------------------------------------
int ctkAbstractPythonManager::initializationFlags() const
{
  Q_D(const ctkAbstractPythonManager);
  return d->InitFlags;
}

//-----------------------------------------------------------------------------
bool ctkAbstractPythonManager::pythonErrorOccured() const
{
  return PythonQt::self() && PythonQt::self()->hadError();
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::clearError()
{
  if (PythonQt::self())
  {
    PythonQt::self()->clearError();
  }
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::setSystemExitExceptionHandlerEnabled(bool enabled)
{
  Q_D(ctkAbstractPythonManager);
  d->SystemExitHandlerEnabled = enabled;
  if (d->Initialized)
  {
    PythonQt::self()->setSystemExitExceptionHandlerEnabled(enabled);
  }
}

//-----------------------------------------------------------------------------
bool ctkAbstractPythonManager::systemExitExceptionHandlerEnabled() const
{
  Q_D(const ctkAbstractPythonManager);
  return d->SystemExitHandlerEnabled;
}

//-----------------------------------------------------------------------------
QStringList ctkAbstractPythonManager::pythonPaths()
{
  return QStringList();
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::preInitialization() {}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::executeInitializationScripts() {}

//-----------------------------------------------------------------------------
QVariant ctkAbstractPythonManager::executeString(const QString& code, ExecuteStringMode mode)
{
  int start = Py_file_input;
  // The mode is checked before mainContext(), so an unknown value does not start the interpreter.
  // The start symbol decides what the parser accepts: with Py_eval_input "1 + 1" gives 2, whereas
  // "x = 1" is a syntax error and needs one of the statement modes.
  switch (mode)
  {
    case EvalInput: start = Py_eval_input; break;
    case SingleInput: start = Py_single_input; break;
    case FileInput: start = Py_file_input; break;
    default: qWarning() << "ctkAbstractPythonManager::executeString - unknown mode" << int(mode); return QVariant();
  }
  PythonQtObjectPtr main = this->mainContext();
  if (main.isNull())
  {
    qWarning() << "ctkAbstractPythonManager::executeString - Python is not initialized";
    return QVariant();
  }
  return PythonQt::self()->evalScript(main, code, start);
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::executeFile(const QString& filename)
{
  PythonQtObjectPtr main = this->mainContext();
  if (main.isNull())
  {
    qWarning() << "ctkAbstractPythonManager::executeFile - Python is not initialized, cannot run" << filename;
    return;
  }
  PythonQt::self()->evalFile(main, filename);
}

//-----------------------------------------------------------------------------
QString ctkAbstractPythonManager::toPythonStringLiteral(QString text)
{
  QString literal;
  literal.reserve(text.size() + 2);
  literal += QLatin1Char('\'');
  for (int i = 0; i < text.size(); ++i)
  {
    const QChar c = text.at(i);
    const ushort code = c.unicode();
    if (c == QLatin1Char('\\'))
    {
      literal += QLatin1String("\\\\");
    }
    else if (c == QLatin1Char('\''))
    {
      literal += QLatin1String("\\'");
    }
    else if (c == QLatin1Char('\n'))
    {
      literal += QLatin1String("\\n");
    }
    else if (c == QLatin1Char('\r'))
    {
      literal += QLatin1String("\\r");
    }
    else if (c == QLatin1Char('\t'))
    {
      literal += QLatin1String("\\t");
    }
    else if (code < 0x20 || code == 0x7f)
    {
      // Python's \x takes exactly two hex digits, hence the zero padding: code 1 gives \x01.
      // Unpadded, a following "f" would be read as the second digit.
      literal += QString("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
    {
      // A character outside the basic plane: kept as it is.
      literal += c;
      // Steps over the low half as well; visited on its own in the next round, it would count as
      // unpaired and be escaped.
      literal += text.at(++i);
    }
    else if (c.isSurrogate())
    {
      // An unpaired surrogate cannot be written in UTF-8 source text.
      literal += QString("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    }
    else
    {
      literal += c;
    }
  }
  literal += QLatin1Char('\'');
  return literal;
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::appendPythonPath(const QString& path)
{
  // Runs in the main module, where scripts and the console keep their own
  // names: the helper's names are private to it and removed afterwards, so a
  // script's "sys" or "os" is neither replaced nor deleted.
  this->executeString(QString("import sys as ___ctk_sys, os as ___ctk_os\n"
                              "___ctk_path = ___ctk_os.path.abspath(%1)\n"
                              "if ___ctk_path not in ___ctk_sys.path:\n"
                              "  ___ctk_sys.path.append(___ctk_path)\n"
                              "del ___ctk_sys, ___ctk_os, ___ctk_path")
                        .arg(ctkAbstractPythonManager::toPythonStringLiteral(path)),
    FileInput);
}

//-----------------------------------------------------------------------------
void ctkAbstractPythonManager::appendPythonPaths(const QStringList& paths)
{
  // The list order becomes the search order, except that an entry already in sys.path keeps its
  // old position.
  for (const QString& path : paths)
  {
    this->appendPythonPath(path);
  }
}

//-----------------------------------------------------------------------------
QStringList ctkAbstractPythonManager::splitByDotOutsideParenthesis(const QString& pythonVariableName)
{
  // A dot inside brackets stays in its part: "x[0.5].y" gives "x[0.5]" and "y". The kinds of
  // bracket are not told apart, and an unmatched closing one leaves the depth at 0, so later dots
  // still split: "a).b" gives "a)" and "b".
  QStringList parts;
  QString current;
  int depth = 0;
  for (const QChar c : pythonVariableName)
  {
    if (c == QLatin1Char('(') || c == QLatin1Char('['))
    {
      ++depth;
    }
    else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
    {
      --depth;
    }
    if (c == QLatin1Char('.') && depth == 0)
    {
      parts << current;
      current.clear();
      continue;
    }
    current += c;
  }
  // Added even when empty: "" gives one empty part, and "a." gives "a" and "".
  parts << current;
  return parts;
}

//-----------------------------------------------------------------------------
QStringList ctkAbstractPythonManager::pythonAttributes(const QString& pythonVariableName, const QString& module,
  bool appendParenthesis) const
{
  // The method is const, yet asking for attributes may start the interpreter.
  ctkAbstractPythonManager* self = const_cast<ctkAbstractPythonManager*>(this);
  if (self->mainContext().isNull())
  {
    return QStringList();
  }
  PyObject* moduleObject = PyImport_AddModule(module.isEmpty() ? "__main__" : module.toUtf8().constData());
  if (!moduleObject)
  {
    PyErr_Clear();
    return QStringList();
  }
  PythonQtObjectPtr object(moduleObject);
  QString name = pythonVariableName.trimmed();
  // A name still being typed may end in a dot: "os.path." is looked up as "os.path".
  while (name.endsWith(QLatin1Char('.')))
  {
    name.chop(1);
  }
  if (!name.isEmpty())
  {
    const QStringList parts = ctkAbstractPythonManager::splitByDotOutsideParenthesis(name);
    for (int i = 0; i < parts.size(); ++i)
    {
      const QString& part = parts.at(i);
      // Only plain attribute names are followed: nothing is called.
      PyObject* partObject = PythonQtConv::QStringToPyObject(part);
      // "f()" and "x[0]" are not identifiers, nor is the empty part in "a..b"; any of them ends
      // the walk with an empty list.
      bool valid = partObject && PyUnicode_IsIdentifier(partObject) == 1;
      PyObject* next = nullptr;
      if (valid)
      {
        next = PyObject_GetAttr(object, partObject);
        // As in Python itself, a first name missing from the module is sought among the built-ins:
        // "str" is found this way from the main module. Later parts have no such fallback.
        if (!next && i == 0)
        {
          PyErr_Clear();
          PyObject* builtins = PyEval_GetBuiltins();
          next = builtins ? PyDict_GetItem(builtins, partObject) : nullptr;
          // PyDict_GetItem() lends its reference whereas PyObject_GetAttr() gives a new one; the
          // extra count lets both go to setNewRef() below, which takes the reference over.
          Py_XINCREF(next);
        }
      }
      Py_XDECREF(partObject);
      if (!next)
      {
        PyErr_Clear();
        return QStringList();
      }
      object.setNewRef(next);
    }
  }
  PyObject* names = PyObject_Dir(object);
  if (!names)
  {
    PyErr_Clear();
    return QStringList();
  }
  QStringList result;
  Py_ssize_t size = PyList_Size(names);
  for (Py_ssize_t i = 0; i < size; ++i)
  {
    PyObject* attributeName = PyList_GET_ITEM(names, i);
    bool ok = false;
    QString attribute = PythonQtConv::PyObjGetString(attributeName, true, ok);
    if (!ok)
    {
      PyErr_Clear();
      continue;
    }
    if (appendParenthesis)
    {
      PyObject* value = PyObject_GetAttr(object, attributeName);
      if (value && PyCallable_Check(value))
      {
        attribute += QLatin1String("()");
      }
      Py_XDECREF(value);
      // The lookup can fail, as with a property that raises. The name is then listed without
      // parentheses, and the error must not stay set for the next call.
      PyErr_Clear();
    }
    result << attribute;
  }
  Py_DECREF(names);
  return result;
}

/*
 * Lets a Python class stand in for the virtual methods of a subject hierarchy plug-in. The
 * constructor ties each method id to a Python name, and setPythonSource() loads the class from a
 * script and creates its instance. After that an override packs its arguments, runs the Python
 * method through call() and converts the answer; where the method is missing, raises or gives an
 * unusable answer, most overrides use the base class instead, while the two that reveal menu
 * actions do nothing more. publishClassesToPython() is separate from any instance and makes the
 * plug-in classes and the handler reachable for scripts.
 */
#include "qTarnelSubjectHierarchyScriptedPlugin.h"
#include <PythonQtGILGuard.h>

#include "qTarnelSubjectHierarchyCloneNodePlugin.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyExpandToDepthPlugin.h"
#include "qTarnelSubjectHierarchyExportPlugin.h"
#include "qTarnelSubjectHierarchyFolderPlugin.h"
#include "qTarnelSubjectHierarchyOpacityPlugin.h"
#include "qTarnelSubjectHierarchyParseLocalDataPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"
#include "qTarnelSubjectHierarchyPluginLogic.h"
#include "qTarnelSubjectHierarchyRegisterPlugin.h"
#include "qTarnelSubjectHierarchyViewContextMenuPlugin.h"
#include "qTarnelSubjectHierarchyVisibilityPlugin.h"

#include <qTarnelPythonCppAPI.h>
#include <qTarnelScriptedUtils.h>

#include <PythonQt.h>
#include <PythonQtConv.h>
#include <PythonQtInstanceWrapper.h>
#include <PythonQtObjectPtr.h>

#include <QAction>
#include <QDebug>
#include <QFileInfo>

#include <vtkKSDLNode.h>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyScriptedPluginPrivate
{
public:
  // Keys under which the constructor declares the Python names and with which the overrides call
  // them. A new key needs a row in the constructor's table, otherwise call() finds no method for
  // it.
  enum
  {
    CanOwnSubjectHierarchyItemMethod = 0,
    RoleForPluginMethod,
    HelpTextMethod,
    IconMethod,
    VisibilityIconMethod,
    EditPropertiesMethod,
    DisplayedItemNameMethod,
    TooltipMethod,
    SetDisplayVisibilityMethod,
    GetDisplayVisibilityMethod,
    ItemContextMenuActionsMethod,
    ViewContextMenuActionsMethod,
    SceneContextMenuActionsMethod,
    ShowContextMenuActionsForItemMethod,
    ShowViewContextMenuActionsForItemMethod,
    CanAddNodeToSubjectHierarchyMethod,
    CanReparentItemInsideSubjectHierarchyMethod,
    ReparentItemInsideSubjectHierarchyMethod
  };

  // Mutable because const overrides such as canOwnSubjectHierarchyItem() have to run Python
  // methods through it.
  mutable qTarnelPythonCppAPI PythonCppAPI;
  // Path of the script, set only after its class was instantiated. Empty thus means that no script
  // is bound, which two of the overrides test before they convert arguments.
  QString PythonSource;

  /// Calls the method of \a id with \a arguments (stolen; may be null).
  /// Null when the class lacks it or it raised (the error is printed).
  PyObject* call(int id, PyObject* arguments = nullptr) const
  {
    // Without an interpreter this gives the same null as a missing method, so the overrides need
    // no separate case for it.
    if (!Py_IsInitialized() || !PythonQt::self())
    {
      return nullptr;
    }
    PyObject* result = this->PythonCppAPI.callMethod(id, arguments);
    // Released only after the call has used the tuple. XDECREF accepts null, which is what methods
    // without arguments pass.
    Py_XDECREF(arguments);
    return result;
  }

  // Builds one line from the script path, the C++ function and the text. The texts begin with a
  // colon and a space because nothing separates them from the function name here.
  void warn(const char* function, const char* text) const
  {
    qWarning() << qPrintable(this->PythonSource + ": " + QString::fromUtf8(function) + QString::fromUtf8(text));
  }

  /// Argument tuples; null without an interpreter (nothing is bound then).
  static PyObject* itemArgument(vtkIdType itemID)
  {
    // Py_BuildValue() is variadic and "L" reads a long long, so the cast is needed wherever
    // vtkIdType is another type. The parentheses in the format make a tuple even of a single
    // value.
    return Py_IsInitialized() ? Py_BuildValue("(L)", static_cast<long long>(itemID)) : nullptr;
  }
  static PyObject* twoItemArguments(vtkIdType itemID, vtkIdType parentItemID)
  {
    // The item comes first and its parent second, which is the order the Python methods receive
    // them in.
    return Py_IsInitialized()
             ? Py_BuildValue("(LL)", static_cast<long long>(itemID), static_cast<long long>(parentItemID))
             : nullptr;
  }

  /// A float answer (a float subclass too, an int not).
  bool floatResult(PyObject* result, double& value) const
  {
    // The check is strict: a script answering 1.0 is accepted, but one answering 1 gets false and
    // the caller's warning. On false the value is left untouched.
    if (!result || !PyFloat_Check(result))
    {
      return false;
    }
    value = PyFloat_AsDouble(result);
    return true;
  }

  // Accepts a Python str, including an empty one, which then counts as a real answer and does not
  // lead to the base class. None and bytes are refused.
  bool stringResult(PyObject* result, QString& value) const
  {
    if (!result || !PyUnicode_Check(result))
    {
      return false;
    }
    // The buffer belongs to the str object, so it is copied into the QString while the caller
    // still holds the result. The conversion can fail, for instance on a lone surrogate; the
    // Python error is then cleared so that it does not surface in a later, unrelated call.
    const char* text = PyUnicode_AsUTF8(result);
    if (!text)
    {
      PyErr_Clear();
      return false;
    }
    value = QString::fromUtf8(text);
    return true;
  }

  // A null icon stands for a missing result as well as for one that does not convert. Callers test
  // for it and take the base class icon, without a warning.
  QIcon iconResult(PyObject* result) const
  {
    if (!result)
    {
      return QIcon();
    }
    bool ok = false;
    const QVariant icon = PythonQtConv::PyObjToQVariant(result, QMetaType::QIcon, &ok);
    if (!ok)
    {
      PyErr_Clear();
      return QIcon();
    }
    return icon.value<QIcon>();
  }

  /// The actions of a returned sequence; elements that are no actions are left out.
  bool actionsResult(PyObject* result, QList<QAction*>& actions) const
  {
    // A str is a sequence in Python too, so it is ruled out by name; otherwise its characters
    // would be walked as elements. None is no sequence and gives false.
    if (!result || !PySequence_Check(result) || PyUnicode_Check(result))
    {
      return false;
    }
    const Py_ssize_t size = PySequence_Size(result);
    if (size < 0)
    {
      PyErr_Clear();
      return false;
    }
    for (Py_ssize_t i = 0; i < size; ++i)
    {
      PythonQtObjectPtr element;
      // PySequence_GetItem() returns a new reference, which the pointer releases at the end of
      // each round. An element that cannot be read is skipped and its error cleared, so the rest
      // of the sequence still counts.
      element.setNewRef(PySequence_GetItem(result, i));
      if (element.isNull())
      {
        PyErr_Clear();
        continue;
      }
      // An action may come wrapped by PythonQt or by PyQt, so the second conversion is tried when
      // the first finds no object. The cast below turns null and other kinds of objects into null:
      // a list holding an action, the number 5 and None yields one action.
      QObject* object = PythonQtInstanceWrapper::object(element);
      if (!object)
      {
        object = PythonQtConv::PyQtToQObject(element);
      }
      if (QAction* action = qobject_cast<QAction*>(object))
      {
        actions << action;
      }
    }
    return true;
  }

  // The fallback is used only when there is no usable sequence. An empty list from the script is a
  // valid answer and yields no actions, so a script can suppress those of the base class. Unlike
  // other wrong answers, a wrong type here gives no warning.
  QList<QAction*> actions(int id, QList<QAction*> fallback) const
  {
    PythonQtObjectPtr result;
    result.setNewRef(this->call(id));
    QList<QAction*> actions;
    return this->actionsResult(result, actions) ? actions : fallback;
  }
};

namespace
{
/// tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
PyObject* handlerInstance(PyObject*, PyObject*)
{
  return PythonQtInstanceWrapper::wrap(qTarnelSubjectHierarchyPluginHandler::instance());
}
// Needs static storage, because the function object created from it keeps a pointer to this
// definition and does not copy it.
PyMethodDef HandlerInstanceMethod = { "instance", &handlerInstance, METH_NOARGS,
  "The subject hierarchy plug-in handler of the application." };
} // namespace

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyScriptedPlugin::publishClassesToPython()
{
  // Taken before any Python call below. As the first local it is also destroyed last, after the
  // object pointers have released their references.
  PythonQtGILGuard gil;
  PythonQt* bridge = PythonQt::self();
  if (!Py_IsInitialized() || !bridge)
  {
    return false;
  }
  const QString package = "tarnel";
  for (const QMetaObject* metaObject :
    { &qTarnelSubjectHierarchyAbstractPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyScriptedPlugin::staticMetaObject, &qTarnelSubjectHierarchyDefaultPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyFolderPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyViewContextMenuPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyParseLocalDataPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyCloneNodePlugin::staticMetaObject,
      &qTarnelSubjectHierarchyRegisterPlugin::staticMetaObject, &qTarnelSubjectHierarchyOpacityPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyVisibilityPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyExportPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyExpandToDepthPlugin::staticMetaObject,
      &qTarnelSubjectHierarchyPluginLogic::staticMetaObject, &qTarnelSubjectHierarchyPluginHandler::staticMetaObject })
  {
    // The first refused class ends the publishing, and the classes before it stay registered.
    if (!bridge->registerClass(metaObject, package))
    {
      return false;
    }
  }
  // Can be fetched only now, since the handler's class is registered as the last one of the loop
  // above.
  PyObject* handlerClass = reinterpret_cast<PyObject*>(
    PythonQtInstanceWrapper::classType(&qTarnelSubjectHierarchyPluginHandler::staticMetaObject));
  PythonQtObjectPtr function;
  function.setNewRef(PyCFunction_New(&HandlerInstanceMethod, nullptr));
  PythonQtObjectPtr method;
  if (!function.isNull())
  {
    // The static method wrapper lets scripts call instance() on the class itself, without an
    // object to pass.
    method.setNewRef(PyStaticMethod_New(function));
  }
  // If creating the function failed, method is still null and is caught here as well, so one
  // branch reports the pending Python error for all three steps.
  if (method.isNull() || PyObject_SetAttrString(handlerClass, "instance", method) < 0)
  {
    bridge->handleError();
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyScriptedPlugin::qTarnelSubjectHierarchyScriptedPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyScriptedPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  // Used until setName() is called; scripted plug-ins that do not call it all share this name.
  this->m_Name = QStringLiteral("UnnamedScriptedPlugin");
  typedef qTarnelSubjectHierarchyScriptedPluginPrivate Pimpl;
  // Pairs each key with the exact name a script must give its method. Since the key is written in
  // every row, the order of the rows does not matter.
  const std::pair<int, const char*> methods[] = {
    { Pimpl::CanOwnSubjectHierarchyItemMethod, "canOwnSubjectHierarchyItem" },
    { Pimpl::RoleForPluginMethod, "roleForPlugin" },
    { Pimpl::HelpTextMethod, "helpText" },
    { Pimpl::IconMethod, "icon" },
    { Pimpl::VisibilityIconMethod, "visibilityIcon" },
    { Pimpl::EditPropertiesMethod, "editProperties" },
    { Pimpl::DisplayedItemNameMethod, "displayedItemName" },
    { Pimpl::TooltipMethod, "tooltip" },
    { Pimpl::SetDisplayVisibilityMethod, "setDisplayVisibility" },
    { Pimpl::GetDisplayVisibilityMethod, "getDisplayVisibility" },
    { Pimpl::ItemContextMenuActionsMethod, "itemContextMenuActions" },
    { Pimpl::ViewContextMenuActionsMethod, "viewContextMenuActions" },
    { Pimpl::SceneContextMenuActionsMethod, "sceneContextMenuActions" },
    { Pimpl::ShowContextMenuActionsForItemMethod, "showContextMenuActionsForItem" },
    { Pimpl::ShowViewContextMenuActionsForItemMethod, "showViewContextMenuActionsForItem" },
    { Pimpl::CanAddNodeToSubjectHierarchyMethod, "canAddNodeToSubjectHierarchy" },
    { Pimpl::CanReparentItemInsideSubjectHierarchyMethod, "canReparentItemInsideSubjectHierarchy" },
    { Pimpl::ReparentItemInsideSubjectHierarchyMethod, "reparentItemInsideSubjectHierarchy" },
  };
  for (const auto& method : methods)
  {
    d->PythonCppAPI.declareMethod(method.first, method.second);
  }
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyScriptedPlugin::~qTarnelSubjectHierarchyScriptedPlugin() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyScriptedPlugin::pythonSource() const
{
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  return d->PythonSource;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyScriptedPlugin::setPythonSource(const QString filePath)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  if (!Py_IsInitialized() || !PythonQt::self())
  {
    return false;
  }
  // The comparison is case-sensitive, so a file ending in ".PY" is refused as well.
  if (!filePath.endsWith(".py") && !filePath.endsWith(".pyc"))
  {
    return false;
  }
  // Takes the file name up to its first dot. A script Foo.py gives module Foo and class
  // FooSubjectHierarchyPlugin, and Foo.bar.py gives the same two names. A file
  // FooSubjectHierarchyPlugin.py keeps its name for both, as the ending is not added twice.
  const QString moduleName = QFileInfo(filePath).fileName().section('.', 0, 0);
  QString className = moduleName;
  if (!className.endsWith("SubjectHierarchyPlugin"))
  {
    className.append("SubjectHierarchyPlugin");
  }
  // A module loaded already is not read again; another file's module of
  // that name is never replaced.
  bool loadFailed = false;
  PythonQtObjectPtr classToInstantiate;
  classToInstantiate.setNewRef(
    qTarnelScriptedUtils::pythonClassFromFile(filePath, moduleName, className, true, &loadFailed));
  // A failed load is kept apart from a module that loaded but lacks the class; only the latter
  // gets the message below.
  if (loadFailed)
  {
    return false;
  }
  if (classToInstantiate.isNull())
  {
    // Reports an error that may still be pending, before the next line sets a new one in its
    // place. The second handleError() then prints the new error and clears it, so none is left
    // behind for the caller.
    PythonQt::self()->handleError();
    PyErr_SetString(PyExc_RuntimeError,
      QString("qTarnelSubjectHierarchyScriptedPlugin::setPythonSource - Failed to load subject hierarchy "
              "scripted plugin: class %1 was not found in %2")
        .arg(className, filePath)
        .toUtf8()
        .constData());
    PythonQt::self()->handleError();
    return false;
  }

  d->PythonCppAPI.setObjectName(className);
  if (!d->PythonCppAPI.instantiateClass(this, className, classToInstantiate))
  {
    return false;
  }
  // Stored only now that the instance exists, so after a failed load pythonSource() still returns
  // what it did before.
  d->PythonSource = filePath;

  PythonQtObjectPtr instance;
  instance.setNewRef(d->PythonCppAPI.pythonSelf());
  // Makes the instance reachable for scripts under the class name, for example as
  // tarnel.FooSubjectHierarchyPlugin. A failure is logged only, because the plug-in itself already
  // works through its own reference.
  if (!qTarnelScriptedUtils::setModuleAttribute("tarnel", className, instance))
  {
    qCritical("%s: Failed to set tarnel.%s", Q_FUNC_INFO, qPrintable(className));
  }
  return true;
}

//-----------------------------------------------------------------------------
PyObject* qTarnelSubjectHierarchyScriptedPlugin::self() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  return d->PythonCppAPI.pythonSelf();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyScriptedPlugin::setName(QString name)
{
  this->m_Name = name;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyScriptedPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  // Has to stay the first local: locals are destroyed in reverse order, so the result's reference
  // is released while the interpreter lock is still held.
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(
    d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::CanOwnSubjectHierarchyItemMethod, d->itemArgument(itemID)));
  // Null means that the script lacks the method or that it raised. A Python None is a non-null
  // object, so it goes on to the type check below and gets the warning.
  if (result.isNull())
  {
    return this->Superclass::canOwnSubjectHierarchyItem(itemID);
  }
  double confidence = 0.0;
  if (!d->floatResult(result, confidence))
  {
    d->warn(Q_FUNC_INFO, ": Function 'canOwnSubjectHierarchyItem' is expected to return a floating point number!");
    return this->Superclass::canOwnSubjectHierarchyItem(itemID);
  }
  return confidence;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyScriptedPlugin::roleForPlugin() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::RoleForPluginMethod));
  if (result.isNull())
  {
    return this->Superclass::roleForPlugin();
  }
  QString role;
  if (!d->stringResult(result, role))
  {
    d->warn(Q_FUNC_INFO, ": Function 'roleForPlugin' is expected to return a string!");
    return this->Superclass::roleForPlugin();
  }
  // An empty string from the script is returned as it is.
  return role;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyScriptedPlugin::helpText() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::HelpTextMethod));
  if (result.isNull())
  {
    return this->Superclass::helpText();
  }
  QString text;
  if (!d->stringResult(result, text))
  {
    d->warn(Q_FUNC_INFO, ": Function 'helpText' is expected to return a string!");
    return this->Superclass::helpText();
  }
  return text;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyScriptedPlugin::icon(vtkIdType itemID)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::IconMethod, d->itemArgument(itemID)));
  const QIcon icon = d->iconResult(result);
  // A script cannot ask for an empty icon on purpose, because a null icon selects the one of the
  // base class.
  return icon.isNull() ? this->Superclass::icon(itemID) : icon;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyScriptedPlugin::visibilityIcon(int visible)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  // The tuple is built here since the argument is a plain int, not an item ID. As in the argument
  // helpers, nothing is built without an interpreter.
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::VisibilityIconMethod,
    Py_IsInitialized() ? Py_BuildValue("(i)", visible) : nullptr));
  const QIcon icon = d->iconResult(result);
  return icon.isNull() ? this->Superclass::visibilityIcon(visible) : icon;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyScriptedPlugin::editProperties(vtkIdType itemID)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(
    d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::EditPropertiesMethod, d->itemArgument(itemID)));
  // What the script returns is ignored. A method without a return statement gives None, which is
  // not null, so the base class acts only when the method is missing or raised, and a handled
  // request does not open a second editor.
  if (result.isNull())
  {
    this->Superclass::editProperties(itemID);
  }
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyScriptedPlugin::displayedItemName(vtkIdType itemID) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(
    d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::DisplayedItemNameMethod, d->itemArgument(itemID)));
  if (result.isNull())
  {
    return this->Superclass::displayedItemName(itemID);
  }
  QString name;
  if (!d->stringResult(result, name))
  {
    d->warn(Q_FUNC_INFO, ": Function 'displayedItemName' is expected to return a string!");
    return this->Superclass::displayedItemName(itemID);
  }
  return name;
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyScriptedPlugin::tooltip(vtkIdType itemID) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::TooltipMethod, d->itemArgument(itemID)));
  if (result.isNull())
  {
    return this->Superclass::tooltip(itemID);
  }
  QString text;
  if (!d->stringResult(result, text))
  {
    d->warn(Q_FUNC_INFO, ": Function 'tooltip' is expected to return a string!");
    return this->Superclass::tooltip(itemID);
  }
  return text;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyScriptedPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  // The format must match the arguments one by one: "L" reads the item as a long long, "i" the
  // visibility as an int.
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::SetDisplayVisibilityMethod,
    Py_IsInitialized() ? Py_BuildValue("(Li)", static_cast<long long>(itemID), visible) : nullptr));
  // As in editProperties(), None counts as handled. A script that defines the method therefore
  // takes over completely and has to call the base behaviour itself if it wants it.
  if (result.isNull())
  {
    this->Superclass::setDisplayVisibility(itemID, visible);
  }
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyScriptedPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(
    d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::GetDisplayVisibilityMethod, d->itemArgument(itemID)));
  if (result.isNull())
  {
    return this->Superclass::getDisplayVisibility(itemID);
  }
  // A bool is an int in Python.
  if (!PyLong_Check(result))
  {
    d->warn(Q_FUNC_INFO, ": Function 'getDisplayVisibility' is expected to return an integer!");
    return this->Superclass::getDisplayVisibility(itemID);
  }
  return static_cast<int>(PyLong_AsLong(result));
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyScriptedPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  // The base class list is computed before the script is asked and serves as the fallback. A
  // script's list replaces it and is not merged with it.
  return d->actions(qTarnelSubjectHierarchyScriptedPluginPrivate::ItemContextMenuActionsMethod,
    this->Superclass::itemContextMenuActions());
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyScriptedPlugin::viewContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  return d->actions(qTarnelSubjectHierarchyScriptedPluginPrivate::ViewContextMenuActionsMethod,
    this->Superclass::viewContextMenuActions());
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyScriptedPlugin::sceneContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  return d->actions(qTarnelSubjectHierarchyScriptedPluginPrivate::SceneContextMenuActionsMethod,
    this->Superclass::sceneContextMenuActions());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyScriptedPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  // There is no fallback to the base class here: a script without this method reveals nothing. The
  // result is kept only so that its reference gets released.
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::ShowContextMenuActionsForItemMethod,
    d->itemArgument(itemID)));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyScriptedPlugin::showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  // Checked before the event data is converted, as the conversion already needs an interpreter and
  // would be wasted without a script.
  if (!Py_IsInitialized() || d->PythonSource.isEmpty())
  {
    return;
  }
  PyObject* data = PythonQtConv::QVariantToPyObject(QVariant(eventData));
  if (!data)
  {
    PyErr_Clear();
    return;
  }
  // "N" hands the reference to data over to the tuple, so it must not be released here as well;
  // call() in turn takes over the tuple.
  PyObject* arguments = Py_BuildValue("(LN)", static_cast<long long>(itemID), data);
  PythonQtObjectPtr result;
  result.setNewRef(
    d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::ShowViewContextMenuActionsForItemMethod, arguments));
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyScriptedPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  // The node has to be converted before call() could report a missing script, so that case goes to
  // the base class first.
  if (!Py_IsInitialized() || d->PythonSource.isEmpty())
  {
    return this->Superclass::canAddNodeToSubjectHierarchy(node, parentItemID);
  }
  // A null node reaches the script as None. It gets a reference of its own because "N" below
  // consumes one in either case, whether the object is None or a converted node.
  PyObject* pythonNode = node ? PythonQtConv::vtkObjectToPyObject(node) : (Py_INCREF(Py_None), Py_None);
  if (!pythonNode)
  {
    PyErr_Clear();
    return this->Superclass::canAddNodeToSubjectHierarchy(node, parentItemID);
  }
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::CanAddNodeToSubjectHierarchyMethod,
    Py_BuildValue("(NL)", pythonNode, static_cast<long long>(parentItemID))));
  if (result.isNull())
  {
    return this->Superclass::canAddNodeToSubjectHierarchy(node, parentItemID);
  }
  double confidence = 0.0;
  // The confidence must be a float here too; a script answering 1 instead of 1.0 is warned about
  // and the base class decides.
  if (!d->floatResult(result, confidence))
  {
    d->warn(Q_FUNC_INFO, ": Function 'canAddNodeToSubjectHierarchy' is expected to return a floating point number!");
    return this->Superclass::canAddNodeToSubjectHierarchy(node, parentItemID);
  }
  return confidence;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyScriptedPlugin::canReparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::CanReparentItemInsideSubjectHierarchyMethod,
    d->twoItemArguments(itemID, parentItemID)));
  // This override only asks for a confidence; the move itself goes through
  // reparentItemInsideSubjectHierarchy().
  if (result.isNull())
  {
    return this->Superclass::canReparentItemInsideSubjectHierarchy(itemID, parentItemID);
  }
  double confidence = 0.0;
  if (!d->floatResult(result, confidence))
  {
    d->warn(Q_FUNC_INFO,
      ": Function 'canReparentItemInsideSubjectHierarchy' is expected to return a floating point number!");
    return this->Superclass::canReparentItemInsideSubjectHierarchy(itemID, parentItemID);
  }
  return confidence;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyScriptedPlugin::reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelSubjectHierarchyScriptedPlugin);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(qTarnelSubjectHierarchyScriptedPluginPrivate::ReparentItemInsideSubjectHierarchyMethod,
    d->twoItemArguments(itemID, parentItemID)));
  if (result.isNull())
  {
    return this->Superclass::reparentItemInsideSubjectHierarchy(itemID, parentItemID);
  }
  // Stricter than the visibility check: only True and False are accepted, so None from a method
  // without a return statement, or the number 1, leads to the warning and to the base class
  // handling the same two items.
  if (!PyBool_Check(result))
  {
    d->warn(Q_FUNC_INFO, ": Function 'reparentItemInsideSubjectHierarchy' is expected to return a boolean!");
    return this->Superclass::reparentItemInsideSubjectHierarchy(itemID, parentItemID);
  }
  // True and False are single objects in Python, so comparing the pointers is enough once the type
  // is known.
  return result.object() == Py_True;
}

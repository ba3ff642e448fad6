/*
 * Binds a Qt widget to an instance of a Python class and passes the panel's life-cycle calls on to
 * it. setPythonSource finds the class, instantiates it with the widget and keeps the binding in
 * the private object's PythonCppAPI; setup, enter, exit, setEditedNode and nodeEditable then reach
 * the instance through call(). Binding therefore has to come before setup, which is the order
 * reload follows after it has emptied the panel. The public methods that work with Python take the
 * GIL first.
 */
#include "qTarnelScriptedLoadableModuleWidget.h"
#include <PythonQtGILGuard.h>

#include "qTarnelScriptedLoadableModule.h"

#include <qTarnelPythonCppAPI.h>
#include <qTarnelScriptedUtils.h>

#include <PythonQt.h>
#include <PythonQtConv.h>

#include <vtkKSDLNode.h>

#include <QDebug>
#include <QFileInfo>
#include <QLayout>
#include <QVBoxLayout>

class qTarnelScriptedLoadableModuleWidgetPrivate
{
public:
  enum
  {
    SetupMethod = 0,
    EnterMethod,
    ExitMethod,
    SetEditedNodeMethod,
    NodeEditableMethod
  };

  // The caller must hold the GIL. The reference from callMethod is taken over, not added to, so it
  // is released with the returned pointer. On a null result setEditedNode and nodeEditable ask the
  // base class instead.
  PythonQtObjectPtr call(int method, PyObject* arguments = nullptr)
  {
    PythonQtObjectPtr result;
    result.setNewRef(this->PythonCppAPI.callMethod(method, arguments));
    return result;
  }
  void declareMethods();

  /// PyQt5 views of the panel and its layout, held while the widget lives:
  /// widgets a Python panel adds to the layout (even without keeping a
  /// reference to them) are then owned by the panel, not by a view that
  /// Python drops at the end of a statement.
  void holdPyQtViews(QWidget* panel);

  qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
  QString ClassName;
  PythonQtObjectPtr PyQtPanel;
  PythonQtObjectPtr PyQtLayout;
};

void qTarnelScriptedLoadableModuleWidgetPrivate::holdPyQtViews(QWidget* panel)
{
  PythonQtGILGuard gil;
  // The panel and its layout stay the same objects across a reload, so the views made by the first
  // binding are kept.
  if (!this->PyQtPanel.isNull())
  {
    return;
  }
  this->PyQtPanel.setNewRef(PythonQtConv::QObjectToPyQt(panel, "QWidget"));
  if (this->PyQtPanel.isNull())
  {
    // Without PyQt5 a panel builds its interface some other way.
    PyErr_Clear();
    return;
  }
  this->PyQtLayout.setNewRef(PyObject_CallMethod(this->PyQtPanel, "layout", nullptr));
  if (this->PyQtLayout.isNull())
  {
    // A pending exception would otherwise surface in a later, unrelated Python call. PyQtPanel
    // stays set, so the layout is not asked for again.
    PyErr_Clear();
  }
}

// The names are registered in PythonCppAPI itself, so this must run again whenever that object is
// replaced, as setPythonSource does.
void qTarnelScriptedLoadableModuleWidgetPrivate::declareMethods()
{
  this->PythonCppAPI.declareMethod(SetupMethod, "setup");
  this->PythonCppAPI.declareMethod(EnterMethod, "enter");
  this->PythonCppAPI.declareMethod(ExitMethod, "exit");
  this->PythonCppAPI.declareMethod(SetEditedNodeMethod, "setEditedNode");
  this->PythonCppAPI.declareMethod(NodeEditableMethod, "nodeEditable");
}

//-----------------------------------------------------------------------------
qTarnelScriptedLoadableModuleWidget::qTarnelScriptedLoadableModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedLoadableModuleWidgetPrivate)
{
  Q_D(qTarnelScriptedLoadableModuleWidget);
  // Constructed with the widget as parent, the layout installs itself there and is owned by it;
  // holdPyQtViews and the Python class rely on finding it.
  new QVBoxLayout(this);
  d->declareMethods();
}

qTarnelScriptedLoadableModuleWidget::~qTarnelScriptedLoadableModuleWidget() = default;

bool qTarnelScriptedLoadableModuleWidget::setPythonSource(const QString& filePath, const QString& className)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  if (!Py_IsInitialized() || !PythonQt::self())
  {
    return false;
  }
  if (!filePath.endsWith(".py") && !filePath.endsWith(".pyc"))
  {
    return false;
  }
  // Cuts at the first dot: "Foo.py" and "Foo.pyc" both give "Foo".
  const QString moduleName = QFileInfo(filePath).fileName().section('.', 0, 0);
  QString name = className;
  if (name.isEmpty())
  {
    // "Foo" becomes "FooWidget", while "FooWidget" is kept as it is.
    name = moduleName.endsWith("Widget") ? moduleName : moduleName + "Widget";
  }
  bool loadFailed = false;
  PythonQtObjectPtr classToInstantiate;
  classToInstantiate.setNewRef(qTarnelScriptedLoadableModule::pythonClass(moduleName, name, filePath, loadFailed));
  if (loadFailed)
  {
    return false;
  }
  if (classToInstantiate.isNull())
  {
    PyErr_Clear();
    PythonQt::self()->handleError();
    PyErr_SetString(PyExc_RuntimeError,
      QString("qTarnelScriptedLoadableModuleWidget::setPythonSource - Failed to load scripted loadable module "
              "widget: class %1 was not found in %2")
        .arg(name, filePath)
        .toUtf8()
        .constData());
    PythonQt::self()->handleError();
    return false;
  }
  // Done before instantiation, so that the views already exist if the class constructor adds
  // widgets to the layout.
  d->holdPyQtViews(this);
  // A new binding replaces the previous one (reload).
  d->PythonCppAPI = qTarnelPythonCppAPI();
  d->declareMethods();
  d->PythonCppAPI.setObjectName(name);
  if (!d->PythonCppAPI.instantiateClass(this, name, classToInstantiate))
  {
    return false;
  }
  // Recorded only once the instance exists, so a failed call leaves pythonSource() as it was.
  d->PythonSource = filePath;
  d->ClassName = name;
  PythonQtObjectPtr instance;
  instance.setNewRef(d->PythonCppAPI.pythonSelf());
  if (!qTarnelScriptedUtils::setModuleAttribute("tarnel.modules", name, instance))
  {
    qCritical() << "Failed to set" << ("tarnel.modules." + name);
  }
  return true;
}

QString qTarnelScriptedLoadableModuleWidget::pythonSource() const
{
  Q_D(const qTarnelScriptedLoadableModuleWidget);
  return d->PythonSource;
}

PyObject* qTarnelScriptedLoadableModuleWidget::self() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedLoadableModuleWidget);
  return d->PythonCppAPI.pythonSelf();
}

void qTarnelScriptedLoadableModuleWidget::reload()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  // An empty path is not a file either, so a widget that was never bound is left as it is.
  if (!QFileInfo(d->PythonSource).isFile())
  {
    return;
  }
  // The class already loaded from the file is instantiated again. What the
  // previous instance built goes with it: kept, it would stay beside the
  // panel the new instance's setup builds, a second copy of every control
  // still wired to the old instance.
  if (QLayout* layout = this->layout())
  {
    while (QLayoutItem* item = layout->takeAt(0))
    {
      if (QWidget* widget = item->widget())
      {
        // Destruction waits for the event loop, so the widget is hidden and unparented now;
        // otherwise it would still be in the panel while the new instance builds its own.
        widget->deleteLater();
        widget->hide();
        widget->setParent(nullptr);
      }
      else if (QLayout* childLayout = item->layout())
      {
        childLayout->deleteLater();
      }
      delete item;
    }
  }
  // Widgets from nested layouts are children of the panel, not of the layout, so the loop above
  // misses them; this one catches them together with widgets that were in no layout.
  for (QWidget* child : this->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
  {
    child->hide();
    child->deleteLater();
  }
  this->setPythonSource(d->PythonSource, QString());
  this->setup();
}

void qTarnelScriptedLoadableModuleWidget::setup()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  this->Superclass::setup();
  d->call(qTarnelScriptedLoadableModuleWidgetPrivate::SetupMethod);
}

void qTarnelScriptedLoadableModuleWidget::enter()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  this->Superclass::enter();
  d->call(qTarnelScriptedLoadableModuleWidgetPrivate::EnterMethod);
}

void qTarnelScriptedLoadableModuleWidget::exit()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  this->Superclass::exit();
  d->call(qTarnelScriptedLoadableModuleWidgetPrivate::ExitMethod);
}

bool qTarnelScriptedLoadableModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  PythonQtObjectPtr arguments;
  arguments.setNewRef(PyTuple_New(3));
  // PyTuple_SET_ITEM takes over each reference, so the items are not released separately; they go
  // with the tuple when arguments leaves scope.
  PyTuple_SET_ITEM(arguments.object(), 0, PythonQtConv::vtkObjectToPyObject(node));
  PyTuple_SET_ITEM(arguments.object(), 1, PyUnicode_FromString(role.toUtf8().constData()));
  PyTuple_SET_ITEM(arguments.object(), 2, PyUnicode_FromString(context.toUtf8().constData()));
  PythonQtObjectPtr result = d->call(qTarnelScriptedLoadableModuleWidgetPrivate::SetEditedNodeMethod, arguments);
  if (result.isNull())
  {
    return this->Superclass::setEditedNode(node, role, context);
  }
  // None is an object, not a null result: a Python method without a return statement ends here
  // with a warning and false, not in the base class.
  if (!PyBool_Check(result.object()))
  {
    qWarning() << d->PythonSource
               << ": qTarnelScriptedLoadableModuleWidget: Function 'setEditedNode' is expected to return a boolean";
    return false;
  }
  return result.object() == Py_True;
}

double qTarnelScriptedLoadableModuleWidget::nodeEditable(vtkKSDLNode* node)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModuleWidget);
  PythonQtObjectPtr arguments;
  arguments.setNewRef(PyTuple_New(1));
  PyTuple_SET_ITEM(arguments.object(), 0, PythonQtConv::vtkObjectToPyObject(node));
  PythonQtObjectPtr result = d->call(qTarnelScriptedLoadableModuleWidgetPrivate::NodeEditableMethod, arguments);
  if (result.isNull())
  {
    return this->Superclass::nodeEditable(node);
  }
  // An int does not pass this check: a method that returns 1 gives a warning and 0.0, while 1.0 is
  // accepted.
  if (!PyFloat_Check(result.object()))
  {
    qWarning() << d->PythonSource
               << ": qTarnelScriptedLoadableModuleWidget: Function 'nodeEditable' is expected to return a floating "
                  "point number!";
    return 0.0;
  }
  return PyFloat_AsDouble(result.object());
}

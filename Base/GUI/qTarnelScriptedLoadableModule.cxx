/*
 * Turns one Python file into an application module. setPythonSource() comes first: it finds the
 * class and instantiates it with this object, and the Python code then fills in the title, icon
 * and other properties through the setters. setup(), createWidgetRepresentation() and
 * createLogic() later reuse the stored path to bind the file's dialog, writer, reader, panel and
 * logic, so they rely on that binding having succeeded.
 */
#include "qTarnelScriptedLoadableModule.h"
#include <PythonQtGILGuard.h>

#include "qTarnelApplication.h"
#include "qTarnelIOManager.h"
#include "qTarnelScriptedFileDialog.h"
#include "qTarnelScriptedLoadableModuleWidget.h"

#include <qTarnelCoreIOManager.h>
#include <qTarnelPythonCppAPI.h>
#include <qTarnelScriptedFileReader.h>
#include <qTarnelScriptedFileWriter.h>
#include <qTarnelScriptedUtils.h>

#include <vtkTarnelScriptedLoadableModuleLogic.h>

#include <PythonQt.h>

#include <QDebug>
#include <QFileInfo>

class qTarnelScriptedLoadableModulePrivate
{
public:
  enum
  {
    SetupMethod = 0
  };

  QString Title;
  QStringList Categories;
  QStringList Contributors;
  QStringList AssociatedNodeTypes;
  QStringList Dependencies;
  QString HelpText;
  QString AcknowledgementText;
  QIcon Icon;
  bool Hidden = false;
  QVariantMap Extensions;
  // Reported by index() until the script sets another value.
  int Index = -1;
  qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
};

//-----------------------------------------------------------------------------
qTarnelScriptedLoadableModule::qTarnelScriptedLoadableModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedLoadableModulePrivate)
{
  Q_D(qTarnelScriptedLoadableModule);
  // The qualified call bypasses this class's own icon(), which would return the still empty
  // d->Icon, and so gives the base class's icon as the default.
  d->Icon = this->qTarnelAbstractModule::icon();
  d->PythonCppAPI.declareMethod(qTarnelScriptedLoadableModulePrivate::SetupMethod, "setup");
}

qTarnelScriptedLoadableModule::~qTarnelScriptedLoadableModule() = default;

bool qTarnelScriptedLoadableModule::setPythonSource(const QString& filePath)
{
  // Declared before the Python pointers below so that it is destroyed after them: their references
  // are then dropped while the interpreter lock is still held.
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModule);
  if (!Py_IsInitialized() || !PythonQt::self())
  {
    return false;
  }
  if (!filePath.endsWith(".py") && !filePath.endsWith(".pyc"))
  {
    return false;
  }
  // Everything from the first dot on is cut: "Foo.py" gives "Foo", and "Foo.bar.py" gives "Foo" as
  // well. The same text serves as module name and class name.
  const QString moduleName = QFileInfo(filePath).fileName().section('.', 0, 0);
  this->setName(moduleName);
  const QString className = moduleName;

  bool loadFailed = false;
  QString loadedName;
  PythonQtObjectPtr classToInstantiate;
  classToInstantiate.setNewRef(
    qTarnelScriptedLoadableModule::pythonClass(moduleName, className, filePath, loadFailed, &loadedName));
  if (loadFailed)
  {
    return false;
  }
  // Looked up by the name the loader reported, which can differ from moduleName when another
  // file's module already holds that name. The dictionary lookup returns a borrowed reference, so
  // it is not released here.
  PyObject* loaded =
    loadedName.isEmpty() ? nullptr : PyDict_GetItemString(PyImport_GetModuleDict(), loadedName.toUtf8().constData());
  if (classToInstantiate.isNull())
  {
    PyErr_Clear();
    PythonQt::self()->handleError();
    // Raising a Python error and passing it to handleError() reports the missing class through the
    // same channel as errors from scripts.
    PyErr_SetString(PyExc_RuntimeError,
      QString("qTarnelScriptedLoadableModule::setPythonSource - Failed to load scripted loadable module: "
              "class %1 was not found in file %2")
        .arg(className, filePath)
        .toLatin1()
        .constData());
    PythonQt::self()->handleError();
    return false;
  }
  d->PythonCppAPI.setObjectName(className);
  if (!d->PythonCppAPI.instantiateClass(this, className, classToInstantiate))
  {
    return false;
  }
  // Recorded once the instance exists, so the Python constructor, which runs during
  // instantiateClass(), does not see this path in pythonSource() on a first binding.
  d->PythonSource = filePath;

  PythonQtObjectPtr instance;
  instance.setNewRef(d->PythonCppAPI.pythonSelf());
  const QString attribute = className + "Instance";
  // For "Foo.py" this publishes tarnel.modules.FooInstance. A failure is logged but does not undo
  // the binding, as the module itself works through PythonCppAPI.
  if (!qTarnelScriptedUtils::setModuleAttribute("tarnel.modules", attribute, instance))
  {
    qCritical() << "Failed to set" << ("tarnel.modules." + attribute);
  }
  // The panel is optional. Without a "FooWidget" class beside "Foo", creation is switched off
  // here, so createWidgetRepresentation() returns null at once instead of trying to bind a class
  // that is not there.
  if (!loaded || !PyObject_HasAttrString(loaded, (className + "Widget").toLatin1().constData()))
  {
    this->setWidgetRepresentationCreationEnabled(false);
  }
  return true;
}

PyObject* qTarnelScriptedLoadableModule::pythonClass(const QString& moduleName, const QString& className,
  const QString& filePath, bool& loadFailed, QString* loadedModuleName)
{
  return qTarnelScriptedUtils::pythonClassFromFile(filePath, moduleName, className, true, &loadFailed,
    loadedModuleName);
}

QString qTarnelScriptedLoadableModule::pythonSource() const
{
  Q_D(const qTarnelScriptedLoadableModule);
  return d->PythonSource;
}

PyObject* qTarnelScriptedLoadableModule::self() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedLoadableModule);
  return d->PythonCppAPI.pythonSelf();
}

void qTarnelScriptedLoadableModule::setup()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedLoadableModule);
  // Without a GUI application the core's IO manager takes the reader and the
  // writer.
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelCoreIOManager* ioManager =
    app ? app->coreIOManager()
        : (qTarnelCoreApplication::application() ? qTarnelCoreApplication::application()->coreIOManager() : nullptr);
  // A file dialog of the module goes to the GUI IO manager, which owns it.
  qTarnelScriptedFileDialog* dialog = new qTarnelScriptedFileDialog(this);
  // The tests short-circuit, so without a GUI IO manager the file is not searched for a dialog
  // class. The last argument marks a missing class as normal, since most of these companions are
  // optional.
  if (app && app->ioManager() && dialog->setPythonSource(d->PythonSource, QString(""), true))
  {
    app->ioManager()->registerDialog(dialog);
  }
  else
  {
    // Parented to the module, an unused dialog would otherwise stay alive as long as the module
    // does. The writer and reader below are handled the same way.
    delete dialog;
  }
  qTarnelScriptedFileWriter* writer = new qTarnelScriptedFileWriter(this);
  if (ioManager && writer->setPythonSource(d->PythonSource, QString(), true))
  {
    ioManager->registerIO(writer);
  }
  else
  {
    delete writer;
  }
  qTarnelScriptedFileReader* reader = new qTarnelScriptedFileReader(this);
  if (ioManager && reader->setPythonSource(d->PythonSource, QString(), true))
  {
    ioManager->registerIO(reader);
  }
  else
  {
    delete reader;
  }
  // Runs last, so the script's "setup" can count on its dialog, writer and reader being registered
  // already. The result is held just to release its reference; a missing "setup" gives null, which
  // is ignored.
  PythonQtObjectPtr result;
  result.setNewRef(d->PythonCppAPI.callMethod(qTarnelScriptedLoadableModulePrivate::SetupMethod));
}

qTarnelAbstractModuleRepresentation* qTarnelScriptedLoadableModule::createWidgetRepresentation()
{
  Q_D(qTarnelScriptedLoadableModule);
  if (!this->isWidgetRepresentationCreationEnabled())
  {
    return nullptr;
  }
  qTarnelScriptedLoadableModuleWidget* widget = new qTarnelScriptedLoadableModuleWidget;
  if (!widget->setPythonSource(d->PythonSource, QString()))
  {
    // The widget has no parent, so on a failed binding nothing else would delete it.
    delete widget;
    return nullptr;
  }
  return widget;
}

vtkKSDLAbstractLogic* qTarnelScriptedLoadableModule::createLogic()
{
  Q_D(qTarnelScriptedLoadableModule);
  // New() returns an object with a reference count of one, and that reference passes to the
  // caller.
  vtkTarnelScriptedLoadableModuleLogic* logic = vtkTarnelScriptedLoadableModuleLogic::New();
  logic->SetPythonSource(d->PythonSource.toStdString());
  return logic;
}

// Expands to a getter and setter pair over one private field: (QString, title, setTitle, Title)
// gives title(), returning d->Title, and setTitle(const QString&), assigning it. The setters just
// store the value; no signal is emitted.
#define TARNEL_SCRIPTED_PROPERTY(Type, getter, setter, member)  \
  Type qTarnelScriptedLoadableModule::getter() const            \
  {                                                             \
    Q_D(const qTarnelScriptedLoadableModule);                   \
    return d->member;                                           \
  }                                                             \
  void qTarnelScriptedLoadableModule::setter(const Type& value) \
  {                                                             \
    Q_D(qTarnelScriptedLoadableModule);                         \
    d->member = value;                                          \
  }

TARNEL_SCRIPTED_PROPERTY(QString, title, setTitle, Title)
TARNEL_SCRIPTED_PROPERTY(QStringList, categories, setCategories, Categories)
TARNEL_SCRIPTED_PROPERTY(QStringList, contributors, setContributors, Contributors)
TARNEL_SCRIPTED_PROPERTY(QStringList, associatedNodeTypes, setAssociatedNodeTypes, AssociatedNodeTypes)
TARNEL_SCRIPTED_PROPERTY(QString, helpText, setHelpText, HelpText)
TARNEL_SCRIPTED_PROPERTY(QString, acknowledgementText, setAcknowledgementText, AcknowledgementText)
TARNEL_SCRIPTED_PROPERTY(QIcon, icon, setIcon, Icon)
TARNEL_SCRIPTED_PROPERTY(QStringList, dependencies, setDependencies, Dependencies)
TARNEL_SCRIPTED_PROPERTY(QVariantMap, extensions, setExtensions, Extensions)
#undef TARNEL_SCRIPTED_PROPERTY

bool qTarnelScriptedLoadableModule::isHidden() const
{
  Q_D(const qTarnelScriptedLoadableModule);
  return d->Hidden;
}

// Written by hand, like setIndex(), because the header declares the parameter by value while the
// macro would generate a const reference, which does not match.
void qTarnelScriptedLoadableModule::setHidden(bool hidden)
{
  Q_D(qTarnelScriptedLoadableModule);
  d->Hidden = hidden;
}

int qTarnelScriptedLoadableModule::index() const
{
  Q_D(const qTarnelScriptedLoadableModule);
  return d->Index;
}

void qTarnelScriptedLoadableModule::setIndex(int index)
{
  Q_D(qTarnelScriptedLoadableModule);
  d->Index = index;
}

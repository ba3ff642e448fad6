#ifndef qTarnelCorePythonManager_h
#define qTarnelCorePythonManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkAbstractPythonManager.h>

#include <QScopedPointer>
#include <QStringList>

class qTarnelCorePythonManagerPrivate;
class vtkObject;

/// \brief The application's view of the embedded interpreter.
///
/// Constructing the manager configures and starts the interpreter (standard
/// configuration, program name "Tarnel", no argument parsing by the
/// interpreter). The base manager initialises the bridge on first use (the
/// core application asks for the main context during start-up); the
/// pre-initialisation then registers the VTK wrapper factory and publishes
/// the running core application as "_qTarnelCoreApplicationInstance".
///
/// The GUI application hands one manager to the core application
/// (qTarnelCoreApplication::setCorePythonManager); none exists when scripting
/// is disabled.
class QTARNELBASEQTCORE_EXPORT qTarnelCorePythonManager : public ctkAbstractPythonManager
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "toPythonStringLiteral")
  Q_PROPERTY(QStringList pythonPaths READ pythonPaths)
public:
  typedef ctkAbstractPythonManager Superclass;
  explicit qTarnelCorePythonManager(QObject* parent = nullptr);
  ~qTarnelCorePythonManager() override;

  /// The base manager's list (empty): no search-path entries of our own.
  QStringList pythonPaths() override;

  /// Publishes \a object as VTK's own Python object under \a name: a name
  /// without a dot is an attribute of the main module, "a.b.obj" sets obj on
  /// the module a.b (imported when needed). Empty parts are ignored.
  Q_INVOKABLE void addVTKObjectToPythonMain(const QString& name, vtkObject* object);

  /// Appends the absolute form of \a path (made absolute by the interpreter)
  /// to sys.path unless it is already there.
  Q_INVOKABLE void appendPythonPath(const QString& path);
  Q_INVOKABLE void appendPythonPaths(const QStringList& paths);

  /// \a text as a Python string literal in single quotes (see the base
  /// manager); every path or name put into code goes through it.
  Q_INVOKABLE static QString toPythonStringLiteral(QString text);

protected:
  void preInitialization() override;

  QScopedPointer<qTarnelCorePythonManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCorePythonManager);
  Q_DISABLE_COPY(qTarnelCorePythonManager);
};

#endif

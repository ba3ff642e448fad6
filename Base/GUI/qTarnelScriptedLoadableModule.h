#ifndef qTarnelScriptedLoadableModule_h
#define qTarnelScriptedLoadableModule_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelLoadableModule.h"

#include <QVariantMap>

class qTarnelScriptedLoadableModulePrivate;

/// \brief A module written in Python: one source file <Name>.py (or .pyc)
/// whose class <Name> describes the module. The class is instantiated once
/// with this object as its only argument and sets the module's properties
/// (title, categories, contributors, help and acknowledgement texts, icon,
/// dependencies, index, hidden flag, associated node types, extensions); its
/// optional "setup" method runs when the module is set up. The optional class
/// <Name>Widget is the module's panel; <Name>FileReader and <Name>FileWriter
/// are registered with the IO manager at set-up.
///
/// The instance is reachable from Python as tarnel.modules.<Name>Instance.
class QTARNELBASEQTGUI_EXPORT qTarnelScriptedLoadableModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PROPERTY(QString title READ title WRITE setTitle)
  Q_PROPERTY(QStringList categories READ categories WRITE setCategories)
  Q_PROPERTY(QStringList contributors READ contributors WRITE setContributors)
  Q_PROPERTY(QStringList associatedNodeTypes READ associatedNodeTypes WRITE setAssociatedNodeTypes)
  Q_PROPERTY(QString helpText READ helpText WRITE setHelpText)
  Q_PROPERTY(QString acknowledgementText READ acknowledgementText WRITE setAcknowledgementText)
  Q_PROPERTY(QVariantMap extensions READ extensions WRITE setExtensions)
  Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
  Q_PROPERTY(bool hidden READ isHidden WRITE setHidden)
  Q_PROPERTY(QStringList dependencies READ dependencies WRITE setDependencies)
  Q_PROPERTY(int index READ index WRITE setIndex)
public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelScriptedLoadableModule(QObject* parent = nullptr);
  ~qTarnelScriptedLoadableModule() override;

  /// Binds the module to the Python file (see the class description); true
  /// on success. The module takes the file's base name (up to its first
  /// dot) as its name.
  bool setPythonSource(const QString& filePath);
  /// The file of the last successful binding, or empty.
  QString pythonSource() const;
  /// The instance of the module class (new reference), or null.
  Q_INVOKABLE PyObject* self() const;

  /// The class \a className of the Python module \a moduleName: taken from
  /// the loaded modules, else from \a filePath loaded as that module (in
  /// the main module's namespace), or under a numbered name when another
  /// file's module holds that name (qTarnelScriptedUtils::pythonClassFromFile).
  /// A new reference, or null: with \a loadFailed true when the file could
  /// not be loaded (the loader reported it), false when it has no such
  /// class. \a loadedModuleName (when given) receives the module's name.
  static PyObject* pythonClass(const QString& moduleName, const QString& className, const QString& filePath,
    bool& loadFailed, QString* loadedModuleName = nullptr);

  QString title() const override;
  void setTitle(const QString& title);
  QStringList categories() const override;
  void setCategories(const QStringList& categories);
  QStringList contributors() const override;
  void setContributors(const QStringList& contributors);
  QStringList associatedNodeTypes() const override;
  void setAssociatedNodeTypes(const QStringList& nodeTypes);
  QString helpText() const override;
  void setHelpText(const QString& text);
  QString acknowledgementText() const override;
  void setAcknowledgementText(const QString& text);
  QIcon icon() const override;
  void setIcon(const QIcon& icon);
  bool isHidden() const override;
  void setHidden(bool hidden);
  QStringList dependencies() const override;
  void setDependencies(const QStringList& dependencies);
  int index() const override;
  void setIndex(int index);
  /// Kept for the module's Python code; no native code reads it.
  virtual QVariantMap extensions() const;
  void setExtensions(const QVariantMap& extensions);

protected:
  /// Registers the file's reader and writer classes with the IO manager,
  /// then calls the instance's "setup" method.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelScriptedLoadableModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScriptedLoadableModule);
  Q_DISABLE_COPY(qTarnelScriptedLoadableModule);
};

#endif

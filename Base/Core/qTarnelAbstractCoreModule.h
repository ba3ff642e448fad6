#ifndef qTarnelAbstractCoreModule_h
#define qTarnelAbstractCoreModule_h

#include "qTarnelBaseQTCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class qTarnelAbstractCoreModulePrivate;
class qTarnelAbstractModuleRepresentation;
class vtkKSDLAbstractLogic;
class vtkKSDLScene;
class vtkTarnelApplicationLogic;

/// \brief Base class of every module, whatever its kind.
///
/// A module carries its descriptive metadata (title, categories, help...),
/// its origin (file path, installed and built-in flags), the scene and the
/// application logic handed to it when it is loaded, its logic (made on first
/// use by createLogic()) and its widget representations (made on request by
/// createWidgetRepresentation()).
///
/// Ownership: the module holds one reference to its logic and owns every
/// representation it created and still holds. A representation destroyed
/// elsewhere tells its module to forget it (representationDeleted()).
class QTARNELBASEQTCORE_EXPORT qTarnelAbstractCoreModule : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString name READ name)
  Q_PROPERTY(QString title READ title)
  Q_PROPERTY(QStringList categories READ categories)
  Q_PROPERTY(int index READ index)
  Q_PROPERTY(bool hidden READ isHidden)
  Q_PROPERTY(bool widgetRepresentationCreationEnabled READ isWidgetRepresentationCreationEnabled WRITE
      setWidgetRepresentationCreationEnabled)
  Q_PROPERTY(QString helpText READ helpText)
  Q_PROPERTY(QString acknowledgementText READ acknowledgementText)
  Q_PROPERTY(QStringList contributors READ contributors)
  Q_PROPERTY(QString tarnelWikiUrl READ tarnelWikiUrl)
  Q_PROPERTY(QString defaultDocumentationLink READ defaultDocumentationLink)
  Q_PROPERTY(QStringList dependencies READ dependencies)
  Q_PROPERTY(QString path READ path)
  Q_PROPERTY(bool isInstalled READ isInstalled)
  Q_PROPERTY(bool isBuiltIn READ isBuiltIn)
  Q_PROPERTY(QStringList associatedNodeTypes READ associatedNodeTypes)

public:
  typedef QObject Superclass;
  explicit qTarnelAbstractCoreModule(QObject* parent = nullptr);
  ~qTarnelAbstractCoreModule() override;

  /// Writes extra diagnostics; the base writes nothing.
  virtual void printAdditionalInfo();

  /// The module name ("NA" until the factory manager names the module).
  virtual QString name() const;
  virtual void setName(const QString& name);

  /// User-visible title. A module without title cannot be loaded.
  virtual QString title() const = 0;
  /// Categories ("Main.Sub" form); none by default.
  virtual QStringList categories() const;
  /// Position among the modules of a category; -1 by default.
  virtual int index() const;
  /// True exactly when widget representation creation is disabled.
  virtual bool isHidden() const;
  virtual QStringList contributors() const;
  virtual QString helpText() const;
  virtual QString acknowledgementText() const;
  /// Names of the modules that must be loaded before this one.
  virtual QStringList dependencies() const;
  /// Scene node class names the module handles.
  virtual QStringList associatedNodeTypes() const;

public slots:
  /// Holds \a scene and passes it to the logic and the main representation;
  /// does nothing when \a scene is the scene already held.
  virtual void setKSDLScene(vtkKSDLScene* scene);

protected:
  /// Called once per load by initialize().
  virtual void setup() = 0;
  /// A new representation; the module takes ownership. Null when the module
  /// has none.
  virtual qTarnelAbstractModuleRepresentation* createWidgetRepresentation() = 0;
  /// A new logic (the module takes over the reference); may be null.
  virtual vtkKSDLAbstractLogic* createLogic() = 0;

public:
  /// Called by the loader once per load: stores the application logic,
  /// completes the logic and runs setup().
  void initialize(vtkTarnelApplicationLogic* appLogic);

  /// Stores the application logic and hands it to an existing module logic
  /// (a vtkTarnelModuleLogic).
  void setAppLogic(vtkTarnelApplicationLogic* appLogic);
  vtkTarnelApplicationLogic* appLogic() const;

  /// The module logic, created on the first call (none when createLogic()
  /// gives none; the next call then tries again).
  Q_INVOKABLE vtkKSDLAbstractLogic* logic();
  /// The logic registered by module \a moduleName in the application logic;
  /// null without application logic or when none is registered.
  vtkKSDLAbstractLogic* moduleLogic(const QString& moduleName) const;

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  /// The main representation, made on the first call and kept. The caller
  /// does not own it. In Python it arrives as the panel widget.
  Q_INVOKABLE qTarnelAbstractModuleRepresentation* widgetRepresentation();
  /// A new representation on every call (kept in the module's list). Null
  /// when creation is disabled or the module has none.
  qTarnelAbstractModuleRepresentation* createNewWidgetRepresentation();
  /// Forgets \a representation (called by its destructor).
  void representationDeleted(qTarnelAbstractModuleRepresentation* representation);

  QString path() const;
  void setPath(const QString& path);
  bool isInstalled() const;
  void setInstalled(bool value);
  bool isBuiltIn() const;
  void setBuiltIn(bool value);
  bool isWidgetRepresentationCreationEnabled() const;
  void setWidgetRepresentationCreationEnabled(bool value);

  /// Index page of the product's wiki.
  QString tarnelWikiUrl() const;
  /// Closing paragraph of a module's help text with a link to the module's
  /// documentation page; empty without a core application.
  QString defaultDocumentationLink() const;

protected:
  QScopedPointer<qTarnelAbstractCoreModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAbstractCoreModule);
  Q_DISABLE_COPY(qTarnelAbstractCoreModule);
};

#endif

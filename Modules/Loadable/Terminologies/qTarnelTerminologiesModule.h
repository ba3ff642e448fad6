#ifndef qTarnelTerminologiesModule_h
#define qTarnelTerminologiesModule_h

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelTerminologiesModulePrivate;

/// \brief The Terminologies module: it creates the terminology logic (module
/// logic "Terminologies") with the user's stored contexts folder, the
/// "Terminologies" folder beside the user settings file, and registers the
/// reader of terminology and region context files.
class qTarnelTerminologiesModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelTerminologiesModule(QObject* parent = nullptr);
  ~qTarnelTerminologiesModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelTerminologiesModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologiesModule);
  Q_DISABLE_COPY(qTarnelTerminologiesModule);
};

#endif

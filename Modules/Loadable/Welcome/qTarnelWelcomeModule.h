#ifndef qTarnelWelcomeModule_h
#define qTarnelWelcomeModule_h

#include "qTarnelWelcomeModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Welcome module: the start page the application shows first
/// (the default home module). It has no logic.
class QTARNELWELCOMEMODULE_EXPORT qTarnelWelcomeModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelWelcomeModule(QObject* parent = nullptr);
  ~qTarnelWelcomeModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QIcon icon() const override;

protected:
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelWelcomeModule);
};

#endif

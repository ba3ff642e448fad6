#ifndef qTarnelEventBrokerModule_h
#define qTarnelEventBrokerModule_h

#include "qTarnelCoreModule.h"
#include "qTarnelModulesCoreExport.h"

class qTarnelEventBrokerModulePrivate;

/// \brief Developer tool that lists the observations registered with the
/// VTK event broker, with their elapsed and total processing times.
class QTARNELMODULESCORE_EXPORT qTarnelEventBrokerModule : public qTarnelCoreModule
{
  Q_OBJECT
public:
  typedef qTarnelCoreModule Superclass;
  explicit qTarnelEventBrokerModule(QObject* parent = nullptr);
  ~qTarnelEventBrokerModule() override;

  QString title() const override;
  QStringList categories() const override;
  QString helpText() const override;
  QStringList contributors() const override;
  QString acknowledgementText() const override;

protected:
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  /// None: the module has no logic.
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelEventBrokerModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelEventBrokerModule);
  Q_DISABLE_COPY(qTarnelEventBrokerModule);
};

#endif

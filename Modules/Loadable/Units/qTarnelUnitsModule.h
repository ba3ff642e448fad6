#ifndef qTarnelUnitsModule_h
#define qTarnelUnitsModule_h

#include "qTarnelUnitsModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelUnitsModulePrivate;

/// \brief The Units module: a hidden module without a panel that makes the
/// units logic (the scene's unit of each quantity) and adds the "Units"
/// page to the settings dialog.
class QTARNELUNITSMODULE_EXPORT qTarnelUnitsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelUnitsModule(QObject* parent = nullptr);
  ~qTarnelUnitsModule() override;

  QString title() const override;
  QStringList categories() const override;
  bool isHidden() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QIcon icon() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelUnitsModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelUnitsModule);
  Q_DISABLE_COPY(qTarnelUnitsModule);
};

#endif

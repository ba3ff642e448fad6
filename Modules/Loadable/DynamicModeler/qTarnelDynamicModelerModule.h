#ifndef qTarnelDynamicModelerModule_h
#define qTarnelDynamicModelerModule_h

#include "qTarnelDynamicModelerModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelDynamicModelerModulePrivate;

/// \brief The Dynamic Modeler module: surface models edited by tools (cuts,
/// extrusion, mirroring, ...) that rerun when their inputs change.
class QTARNELDYNAMICMODELERMODULE_EXPORT qTarnelDynamicModelerModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelDynamicModelerModule(QObject* parent = nullptr);
  ~qTarnelDynamicModelerModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  /// Registers the "DynamicModeler" subject hierarchy plug-in with the
  /// module's logic.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelDynamicModelerModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDynamicModelerModule);
  Q_DISABLE_COPY(qTarnelDynamicModelerModule);
};

#endif

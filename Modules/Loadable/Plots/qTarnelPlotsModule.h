#ifndef qTarnelPlotsModule_h
#define qTarnelPlotsModule_h

#include "qTarnelPlotsModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Plots module: edits plot charts and the series they show,
/// shows charts in the layout and puts plots into the subject hierarchy.
class QTARNELPLOTSMODULE_EXPORT qTarnelPlotsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelPlotsModule(QObject* parent = nullptr);
  ~qTarnelPlotsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  /// Registers the "Plots" subject hierarchy plug-in with the module's logic.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelPlotsModule);
};

#endif

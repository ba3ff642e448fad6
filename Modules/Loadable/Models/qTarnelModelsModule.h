#ifndef qTarnelModelsModule_h
#define qTarnelModelsModule_h

#include "qTarnelModelsModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Models module: reads model files (the "ModelFile" reader and
/// the add-models dialog), writes model nodes, and edits how models are
/// displayed.
class QTARNELMODELSMODULE_EXPORT qTarnelModelsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelModelsModule(QObject* parent = nullptr);
  ~qTarnelModelsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QIcon icon() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  /// "Colors" when the application has it (it is loaded first).
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;

protected:
  /// Registers the model reader, the add-models dialog, the model writer and
  /// the subject hierarchy plug-in of models.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelModelsModule);
};

#endif

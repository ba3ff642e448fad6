#ifndef qTarnelDataModule_h
#define qTarnelDataModule_h

#include "qTarnelDataModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Data module: makes scenes loadable and savable (the scene
/// reader, the scene bundle reader and the scene writer) and registers the
/// add-data, save-data and export dialogs. Its panel shows the subject
/// hierarchy, the transform hierarchy and all nodes of the scene; it is the
/// module that edits a node no other module claims.
class QTARNELDATAMODULE_EXPORT qTarnelDataModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelDataModule(QObject* parent = nullptr);
  ~qTarnelDataModule() override;

  QString title() const override;
  QStringList categories() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  /// "Cameras" when the application has it (it is loaded first).
  QStringList dependencies() const override;
  QIcon icon() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelDataModule);
};

#endif

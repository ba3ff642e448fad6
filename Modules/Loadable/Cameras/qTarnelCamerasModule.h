#ifndef qTarnelCamerasModule_h
#define qTarnelCamerasModule_h

#include <qTarnelLoadableModule.h>

/// \brief The Cameras module: which camera node each 3D view uses.
///
/// Its panel chooses a 3D view node and shows the camera the view uses;
/// choosing another camera gives it to that view. Its logic answers which
/// camera a view uses (also for the scene reader of the Data module).
class qTarnelCamerasModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelCamerasModule(QObject* parent = nullptr);
  ~qTarnelCamerasModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelCamerasModule);
};

#endif

#ifndef qTarnelReformatModule_h
#define qTarnelReformatModule_h

#include <qTarnelLoadableModule.h>

/// \brief The Reformat module: the plane of a slice view placed freely in
/// space, and the reformat widget that shows it in the 3D views.
class qTarnelReformatModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelReformatModule(QObject* parent = nullptr);
  ~qTarnelReformatModule() override;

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
  Q_DISABLE_COPY(qTarnelReformatModule);
};

#endif

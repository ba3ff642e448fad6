#ifndef qTarnelVolumesModule_h
#define qTarnelVolumesModule_h

#include "qTarnelVolumesModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Volumes module: reads volume files (the "VolumeFile" reader),
/// writes volume nodes, and edits how volumes are displayed.
class QTARNELVOLUMESMODULE_EXPORT qTarnelVolumesModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelVolumesModule(QObject* parent = nullptr);
  ~qTarnelVolumesModule() override;

  QString title() const override;
  QStringList categories() const override;
  QIcon icon() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  /// "Colors" and "Units", those of them the application has: they are
  /// loaded first.
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;

protected:
  /// Registers the volume reader, the volume node writer and the subject
  /// hierarchy plug-ins of volumes and label maps.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelVolumesModule);
};

#endif

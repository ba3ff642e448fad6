#ifndef qTarnelMultiVolumeExplorerModule_h
#define qTarnelMultiVolumeExplorerModule_h

#include <qTarnelLoadableModule.h>

class qTarnelMultiVolumeExplorerModulePrivate;

/// \brief The Multi-Volume Explorer module: multi-frame volumes read from
/// NRRD files through the Volumes module, browsed frame by frame with the
/// signal of every frame at a voxel, in a panel written in Python
/// (Python/qTarnelMultiVolumeExplorerModuleWidget.py beside the plug-in).
class qTarnelMultiVolumeExplorerModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelMultiVolumeExplorerModule(QObject* parent = nullptr);
  ~qTarnelMultiVolumeExplorerModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  /// "Volumes": its logic reads the multi-volume files.
  QStringList dependencies() const override;
  QIcon icon() const override;

  /// The panel script this module loads.
  QString panelScriptPath() const;

protected:
  /// Hands the logic's node-set factory to the Volumes logic.
  void setup() override;
  /// The Python panel; null when the script is missing or fails.
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelMultiVolumeExplorerModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMultiVolumeExplorerModule);
  Q_DISABLE_COPY(qTarnelMultiVolumeExplorerModule);
};

#endif

#ifndef qTarnelDataProbeModule_h
#define qTarnelDataProbeModule_h

#include <qTarnelLoadableModule.h>

#include <QPointer>

class qTarnelDataProbeInfoWidget;
class qTarnelDataProbeSliceAnnotations;

/// \brief The Data Probe module: what lies under the mouse and the
/// annotations of the slice views.
///
/// At set-up it fills the main window's "Data Probe" section with the probe
/// (the view, the RAS position, and for each layer the volume, the voxel's
/// IJK indices and value) and gives every slice view its annotations
/// (patient directions at the edges, the layers' volumes in the lower left
/// corner). Its panel switches the annotations on and off; the choice is
/// kept in the settings ("DataProbe/SliceViewAnnotationsEnabled").
class qTarnelDataProbeModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelDataProbeModule(QObject* parent = nullptr);
  ~qTarnelDataProbeModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QIcon icon() const override;

  /// The probe shown in the main window (null before set-up or without a
  /// main window).
  Q_INVOKABLE qTarnelDataProbeInfoWidget* infoWidget() const;
  /// The slice view annotations (made at set-up).
  qTarnelDataProbeSliceAnnotations* sliceAnnotations() const;

  static const char* sliceViewAnnotationsSettingsKey();

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setSliceViewAnnotationsEnabled(bool enabled);

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  QPointer<qTarnelDataProbeInfoWidget> InfoWidget;
  QPointer<qTarnelDataProbeSliceAnnotations> SliceAnnotations;
  Q_DISABLE_COPY(qTarnelDataProbeModule);
};

#endif

#ifndef qTarnelSegmentationsModule_h
#define qTarnelSegmentationsModule_h

#include "qTarnelSegmentationsModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class ctkVTKObjectEventsObserver;
class qTarnelSegmentationsModulePrivate;
class vtkObject;

/// \brief The Segmentations module: at set-up it registers the subject
/// hierarchy plug-ins of segmentations and segments, the segmentation writer
/// and reader, the "Segmentations" settings page, the segmentation
/// displayable managers of slice and 3D views, the built-in segment editor
/// effects and the effects written in Python. While it has a scene, every
/// segmentation node and the subject hierarchy node added to it are wired
/// to the segmentations plug-in, so that the tree follows the segments.
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelSegmentationsModule(QObject* parent = nullptr);
  ~qTarnelSegmentationsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

  /// The connections the module made to scene and node events.
  ctkVTKObjectEventsObserver* eventsObserver() const;

public Q_SLOTS:
  /// Moves the observation of added nodes to \a scene and wires its subject
  /// hierarchy node (when it has one).
  void setKSDLScene(vtkKSDLScene* scene) override;
  /// Connects the events of an added segmentation node or subject hierarchy
  /// node to the segmentations subject hierarchy plug-in.
  void onNodeAdded(vtkObject* sender, vtkObject* nodeObject);

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelSegmentationsModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentationsModule);
  Q_DISABLE_COPY(qTarnelSegmentationsModule);
};

#endif

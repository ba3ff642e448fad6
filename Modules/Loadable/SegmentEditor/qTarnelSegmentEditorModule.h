#ifndef qTarnelSegmentEditorModule_h
#define qTarnelSegmentEditorModule_h

#include <qTarnelLoadableModule.h>

/// \brief The Segment Editor module: a panel holding the segment editor
/// widget, with which the user paints, erases and cuts the segments of a
/// segmentation on its source volume.
///
/// The effects the panel offers are those the Segmentations module
/// registers at start-up (the module depends on it); every panel takes
/// copies of its own. The module has no logic: each editor widget owns the
/// segment editor logic that does its edits.
class qTarnelSegmentEditorModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelSegmentEditorModule(QObject* parent = nullptr);
  ~qTarnelSegmentEditorModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelSegmentEditorModule);
};

#endif

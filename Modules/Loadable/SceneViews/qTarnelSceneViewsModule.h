#ifndef qTarnelSceneViewsModule_h
#define qTarnelSceneViewsModule_h

#include "qTarnelSceneViewsModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qKSDLCaptureToolBar;
class qTarnelSceneViewsModulePrivate;

/// \brief The Scene Views module: named snapshots of display settings, view
/// layout and chosen nodes, each with a screenshot, captured from the
/// "Capture/Restore" tool bar or the panel and restored, edited and deleted
/// from the panel or the tool bar's menu.
class QTARNELSCENEVIEWSMODULE_EXPORT qTarnelSceneViewsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelSceneViewsModule(QObject* parent = nullptr);
  ~qTarnelSceneViewsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

  Q_INVOKABLE qKSDLCaptureToolBar* toolBar() const;

public slots:
  /// Opens the capture dialog for a new scene view (the IO manager calls it
  /// by this name).
  void showSceneViewDialog();

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelSceneViewsModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSceneViewsModule);
  Q_DISABLE_COPY(qTarnelSceneViewsModule);
};

#endif

#ifndef qTarnelSequencesModule_h
#define qTarnelSequencesModule_h

#include "qTarnelSequencesModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLSequenceBrowserToolBar;
class qTarnelSequencesModulePrivate;
class vtkKSDLScene;
class vtkKSDLSequenceBrowserNode;
class vtkObject;

/// \brief The Sequences module: reads and writes sequences, keeps the proxy
/// nodes of every sequence browser up to date on one 20 ms update loop (which
/// advances playback and recording), and installs the sequence browser tool
/// bar in the main window.
class QTARNELSEQUENCESMODULE_EXPORT qTarnelSequencesModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "showSequenceBrowser")
  QVTK_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)
  Q_PROPERTY(bool toolBarVisible READ isToolBarVisible WRITE setToolBarVisible)
  Q_PROPERTY(bool autoShowToolBar READ autoShowToolBar WRITE setAutoShowToolBar)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelSequencesModule(QObject* parent = nullptr);
  ~qTarnelSequencesModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

  Q_INVOKABLE bool autoShowToolBar();
  Q_INVOKABLE bool isToolBarVisible();
  Q_INVOKABLE qKSDLSequenceBrowserToolBar* toolBar();

  /// Shows \a browserNode in the tool bar of the loaded Sequences module
  /// (when its auto-show is on). False when the module is not loaded.
  Q_INVOKABLE static bool showSequenceBrowser(vtkKSDLSequenceBrowserNode* browserNode);

  /// Milliseconds between the end of one proxy update and the next (20).
  static int proxyUpdateInterval() { return 20; }
  /// Whether the proxy update loop runs.
  Q_INVOKABLE bool isProxyUpdateTimerActive() const;

public slots:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setToolBarVisible(bool visible);
  void setAutoShowToolBar(bool autoShow);
  void onNodeAddedEvent(vtkObject* scene, vtkObject* node);
  void onNodeRemovedEvent(vtkObject* scene, vtkObject* node);
  void updateAllVirtualOutputNodes();
  void setToolBarActiveBrowserNode(vtkKSDLSequenceBrowserNode* browserNode);

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelSequencesModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSequencesModule);
  Q_DISABLE_COPY(qTarnelSequencesModule);
};

#endif

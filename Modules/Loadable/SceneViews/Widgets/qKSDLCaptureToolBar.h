#ifndef qKSDLCaptureToolBar_h
#define qKSDLCaptureToolBar_h

#include "qTarnelSceneViewsModuleWidgetsExport.h"

#include <QScopedPointer>
#include <QToolBar>

#include <ctkVTKObject.h>

class QAction;
class QToolButton;
class qKSDLCaptureToolBarPrivate;
class qKSDLSceneViewMenu;
class vtkKSDLScene;
class vtkKSDLViewNode;

/// \brief The "Capture/Restore" tool bar: a Screenshot action, a Scene view
/// action (both only raise signals, which the Scene Views module routes to
/// the screenshot and scene view dialogs) and a "Restore view" button with the
/// menu of the scene views. It is enabled exactly when it has a scene and the
/// scene is not processing a batch of changes; the Screenshot action needs
/// an active 3D view node as well.
class QTARNELSCENEVIEWSMODULEWIDGETS_EXPORT qKSDLCaptureToolBar : public QToolBar
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool popupsTimeOut READ popupsTimeOut WRITE setPopupsTimeOut)
public:
  typedef QToolBar Superclass;
  explicit qKSDLCaptureToolBar(const QString& title, QWidget* parent = nullptr);
  explicit qKSDLCaptureToolBar(QWidget* parent = nullptr);
  ~qKSDLCaptureToolBar() override;

  bool popupsTimeOut() const;

  Q_INVOKABLE QAction* screenshotAction() const;
  Q_INVOKABLE QAction* sceneViewAction() const;
  Q_INVOKABLE QToolButton* restoreViewButton() const;
  Q_INVOKABLE qKSDLSceneViewMenu* sceneViewMenu() const;
  Q_INVOKABLE vtkKSDLViewNode* activeKSDLThreeDViewNode() const;

public slots:
  virtual void setKSDLScene(vtkKSDLScene* newScene);
  void setActiveKSDLThreeDViewNode(vtkKSDLViewNode* newActiveKSDLThreeDViewNode);
  void setPopupsTimeOut(bool flag);
  /// The tool bar is disabled while the scene processes a batch of changes.
  void OnKSDLSceneStartBatchProcessing();
  void OnKSDLSceneEndBatchProcessing();

signals:
  void screenshotButtonClicked();
  void sceneViewButtonClicked();
  void ksdlSceneChanged(vtkKSDLScene*);

protected:
  QScopedPointer<qKSDLCaptureToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLCaptureToolBar);
  Q_DISABLE_COPY(qKSDLCaptureToolBar);
};

#endif

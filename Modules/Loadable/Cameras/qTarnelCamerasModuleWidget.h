#ifndef qTarnelCamerasModuleWidget_h
#define qTarnelCamerasModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelCamerasModuleWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLViewNode;

/// \brief Panel of the Cameras module: a 3D view node selector and a camera
/// node selector. Choosing a view shows the camera the view uses; choosing a
/// camera gives it to the chosen view (by the view's layout name).
///
/// The panel keeps no node of its own: the current view and camera are the
/// selectors'. Every camera in the camera list is observed (event 30000, a
/// change of the camera's view) so that the camera shown is the view's.
class qTarnelCamerasModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelCamerasModuleWidget(QWidget* parent = nullptr);
  ~qTarnelCamerasModuleWidget() override;

  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

  /// Shows in the camera selector the camera that \a viewNode uses (none
  /// when it uses none); nothing for a null view.
  void synchronizeCameraWithView(vtkKSDLViewNode* viewNode);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;

protected Q_SLOTS:
  void onCurrentViewNodeChanged(vtkKSDLNode* node);
  void setCameraToCurrentView(vtkKSDLNode* node);
  void onCameraNodeAdded(vtkKSDLNode* node);
  void onCameraNodeRemoved(vtkKSDLNode* node);
  void synchronizeCameraWithView();

protected:
  void setup() override;

  QScopedPointer<qTarnelCamerasModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCamerasModuleWidget);
  Q_DISABLE_COPY(qTarnelCamerasModuleWidget);
};

#endif

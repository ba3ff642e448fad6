#ifndef qKSDLTransformInfoWidget_h
#define qKSDLTransformInfoWidget_h

#include "qTarnelTransformsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

class qKSDLTransformInfoWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLTransformNode;
class vtkObject;

/// \brief Tells what a transform does: the node's description of its
/// transform to and from its parent, and the displacement the transform
/// causes where the crosshair cursor is (it follows the mouse in the
/// views), with a warning when the inverse does not bring the point back.
///
/// The widget only reads the scene. While it is hidden it does not refresh;
/// showing it brings it up to date.
class QTARNELTRANSFORMSMODULEWIDGETS_EXPORT qKSDLTransformInfoWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLTransformInfoWidget(QWidget* parent = nullptr);
  ~qKSDLTransformInfoWidget() override;

  /// The transform described (null when none or deleted).
  vtkKSDLTransformNode* ksdlTransformNode() const;
  /// The scene the crosshair is taken from (kept by this widget only).
  vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  void setKSDLTransformNode(vtkKSDLTransformNode* transformNode);
  /// Takes the scene's first crosshair node; the same scene again does nothing.
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setKSDLTransformNode(vtkKSDLNode* node);
  /// The displacement line for a crosshair cursor move (22000); other events
  /// are ignored.
  void processEvent(vtkObject* sender, void* callData, unsigned long eventId, void* clientData);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateTransformVectorDisplayFromKSDL();

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<qKSDLTransformInfoWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTransformInfoWidget);
  Q_DISABLE_COPY(qKSDLTransformInfoWidget);
};

#endif

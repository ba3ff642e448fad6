#ifndef qTarnelViewControllersModuleWidget_h
#define qTarnelViewControllersModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelViewControllersModuleWidgetPrivate;
class vtkKSDLNode;
class vtkObject;

/// \brief Panel of the View Controllers module: a controller bar for every
/// slice, 3D and plot view of the scene, and the properties of one chosen
/// view node.
///
/// Controllers are made when the panel gets a scene and when a view node is
/// added outside batch processing; they go when their node is removed, and
/// are hidden while their view is not part of the current layout.
class qTarnelViewControllersModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelViewControllersModuleWidget(QWidget* parent = nullptr);
  ~qTarnelViewControllersModuleWidget() override;

  /// The controller made for \a node (null when none was made).
  Q_INVOKABLE QWidget* controller(vtkKSDLNode* node) const;
  /// Number of view nodes the panel keeps an entry for.
  Q_INVOKABLE int controllerCount() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;

protected Q_SLOTS:
  void onNodeAddedEvent(vtkObject* caller, vtkObject* node);
  void onNodeRemovedEvent(vtkObject* caller, vtkObject* node);
  void onLayoutChanged(int layout);
  void onEndBatchProcess();
  void onAdvancedViewNodeChanged(vtkKSDLNode* node);

protected:
  void setup() override;

  QScopedPointer<qTarnelViewControllersModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelViewControllersModuleWidget);
  Q_DISABLE_COPY(qTarnelViewControllersModuleWidget);
};

#endif

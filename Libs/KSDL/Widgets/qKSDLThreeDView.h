#ifndef qKSDLThreeDView_h
#define qKSDLThreeDView_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKRenderView.h>

class qKSDLThreeDViewPrivate;
class vtkCollection;
class vtkKSDLAbstractDisplayableManager;
class vtkKSDLDisplayableManagerGroup;
class vtkKSDLScene;
class vtkKSDLThreeDViewInteractorStyle;
class vtkKSDLViewNode;

/// \brief Render view of a 3D view: its renderer is filled by the 3D
/// displayable managers bound to a view node.
class QKSDLWIDGETS_EXPORT qKSDLThreeDView : public ctkVTKRenderView
{
  Q_OBJECT
public:
  typedef ctkVTKRenderView Superclass;
  explicit qKSDLThreeDView(QWidget* parent = nullptr);
  ~qKSDLThreeDView() override;

  Q_INVOKABLE vtkKSDLThreeDViewInteractorStyle* interactorObserver() const;
  Q_INVOKABLE vtkKSDLViewNode* ksdlViewNode() const;
  Q_INVOKABLE void getDisplayableManagers(vtkCollection* displayableManagers);
  Q_INVOKABLE vtkKSDLAbstractDisplayableManager* displayableManagerByClassName(const char* className);

  void addDisplayableManager(const QString& displayableManager);
  vtkKSDLDisplayableManagerGroup* displayableManagerGroup() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene);
  void setKSDLViewNode(vtkKSDLViewNode* newViewNode);
  /// Looks at the scene from \a axis, framing the visible props.
  void lookFromViewAxis(const ctkAxesWidget::Axis& axis);
  void resetFocalPoint() override;
  void setInteractor(vtkRenderWindowInteractor* interactor) override;

protected:
  QScopedPointer<qKSDLThreeDViewPrivate> ksdl_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(ksdl_d_ptr, qKSDLThreeDView);
  Q_DISABLE_COPY(qKSDLThreeDView);
};

#endif

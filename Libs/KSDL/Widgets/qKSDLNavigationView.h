#ifndef qKSDLNavigationView_h
#define qKSDLNavigationView_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>
#include <ctkVTKThumbnailView.h>

class qKSDLNavigationViewPrivate;
class vtkKSDLScene;
class vtkKSDLViewNode;

/// \brief Overview of a 3D view in the view node's background color; its
/// framing follows nodes added to and removed from the scene.
class QKSDLWIDGETS_EXPORT qKSDLNavigationView : public ctkVTKThumbnailView
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef ctkVTKThumbnailView Superclass;
  explicit qKSDLNavigationView(QWidget* parent = nullptr);
  ~qKSDLNavigationView() override;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene);
  void setKSDLViewNode(vtkKSDLViewNode* newViewNode);
  vtkKSDLViewNode* ksdlViewNode() const;

protected Q_SLOTS:
  void updateFromKSDLViewNode();
  void updateFromKSDLScene();

protected:
  QScopedPointer<qKSDLNavigationViewPrivate> nav_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(nav_d_ptr, qKSDLNavigationView);
  Q_DISABLE_COPY(qKSDLNavigationView);
};

#endif

#ifndef qKSDLClipNodeDisplayWidget_h
#define qKSDLClipNodeDisplayWidget_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class vtkKSDLDisplayNode;
class vtkKSDLNode;
class qKSDLClipNodeDisplayWidgetPrivate;

/// \brief Editor of how one display node is clipped by the clip node it
/// refers to: clipping on or off and, for model and segmentation display
/// nodes, the cap (visibility and opacity), the clipping outline and
/// whether only whole cells remain. It never creates a clip node.
///
/// The clip node's clipping method is shared by every display node that
/// uses the clip node: it is written only when the user changes the
/// whole-cells choice, never as a side effect of another edit.
class QKSDLWIDGETS_EXPORT qKSDLClipNodeDisplayWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLClipNodeDisplayWidget(QWidget* parent = nullptr);
  ~qKSDLClipNodeDisplayWidget() override;

  vtkKSDLDisplayNode* ksdlDisplayNode() const;

public Q_SLOTS:
  void setKSDLDisplayNode(vtkKSDLDisplayNode* node);
  /// A node that is not a display node counts as none.
  void setKSDLDisplayNode(vtkKSDLNode* node);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateKSDLFromWidget();

protected:
  QScopedPointer<qKSDLClipNodeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLClipNodeDisplayWidget);
  Q_DISABLE_COPY(qKSDLClipNodeDisplayWidget);
};

#endif

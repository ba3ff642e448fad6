#ifndef qKSDLThreeDViewInformationWidget_h
#define qKSDLThreeDViewInformationWidget_h

#include "qKSDLWidget.h"

class qKSDLThreeDViewInformationWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLViewNode;

/// \brief Shows the layout name of a 3D view node and edits its view group.
class QKSDLWIDGETS_EXPORT qKSDLThreeDViewInformationWidget : public qKSDLWidget
{
  Q_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLThreeDViewInformationWidget(QWidget* parent = nullptr);
  ~qKSDLThreeDViewInformationWidget() override;

  vtkKSDLViewNode* ksdlViewNode() const;

public Q_SLOTS:
  /// The node when it is a 3D view node, none otherwise.
  void setKSDLViewNode(vtkKSDLNode* newNode);
  void setKSDLViewNode(vtkKSDLViewNode* newSliceNode);
  void setViewGroup(int viewGroup);

protected:
  QScopedPointer<qKSDLThreeDViewInformationWidgetPrivate> info_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(info_d_ptr, qKSDLThreeDViewInformationWidget);
  Q_DISABLE_COPY(qKSDLThreeDViewInformationWidget);
};

#endif

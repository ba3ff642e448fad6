#ifndef qKSDLThreeDViewControllerWidget_p_h
#define qKSDLThreeDViewControllerWidget_p_h

#include "qKSDLThreeDViewControllerWidget.h"
#include "qKSDLViewControllerBar_p.h"
#include "ui_qKSDLThreeDViewControllerWidget.h"

#include <vtkSmartPointer.h>

#include <QPointer>

class QKSDLWIDGETS_EXPORT qKSDLThreeDViewControllerWidgetPrivate
  : public qKSDLViewControllerBarPrivate
  , public Ui_qKSDLThreeDViewControllerWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLThreeDViewControllerWidget);

public:
  typedef qKSDLViewControllerBarPrivate Superclass;
  explicit qKSDLThreeDViewControllerWidgetPrivate(qKSDLThreeDViewControllerWidget& object);
  ~qKSDLThreeDViewControllerWidgetPrivate() override;

  void init() override;
  void setupPopupUi() override;
  /// Applies \a edit to this view's node, or to every 3D view node of the
  /// scene when the views are linked, inside the view logic's bracket.
  template <typename Edit>
  void editViewNodes(unsigned int flag, Edit edit);

  QPointer<qKSDLThreeDView> ThreeDView;
  vtkSmartPointer<vtkKSDLViewLogic> ViewLogic;
  QToolButton* CenterButtonHeader = nullptr;
};

#endif

#ifndef qKSDLViewControllerBar_h
#define qKSDLViewControllerBar_h

#include "qKSDLWidget.h"

class QLabel;
class QLayout;
class QToolButton;
class qKSDLViewControllerBarPrivate;
class vtkKSDLAbstractViewNode;

/// \brief Thin bar on top of a view: pin button, view label, maximize
/// button, and a popup that holds the controls of the concrete controller.
class QKSDLWIDGETS_EXPORT qKSDLViewControllerBar : public qKSDLWidget
{
  Q_OBJECT
  Q_PROPERTY(bool showMaximizeViewButton READ showMaximizeViewButton WRITE setShowMaximizeViewButton)
public:
  typedef qKSDLWidget Superclass;
  enum LayoutBehavior
  {
    Popup = 0,
    Panel = 1
  };
  Q_ENUM(LayoutBehavior)

  explicit qKSDLViewControllerBar(QWidget* parent = nullptr);
  ~qKSDLViewControllerBar() override;

  /// Popup: the controls drop down from the bar when the pointer rests on
  /// the pin button. Panel: they stay under the bar, the pin button is gone.
  Q_INVOKABLE void setLayoutBehavior(LayoutBehavior behavior);
  Q_INVOKABLE QLayout* barLayout();
  Q_INVOKABLE QWidget* barWidget();
  Q_INVOKABLE QToolButton* pinButton();
  Q_INVOKABLE QLabel* viewLabel();

  bool showMaximizeViewButton() const;

  /// Above a view (popup behavior) the bar asks for no more width than its
  /// pin button: a narrow view squeezes the bar's controls rather than
  /// widening the layout, and through it the window, past the screen.
  QSize minimumSizeHint() const override;

public Q_SLOTS:
  /// Adds the view node to the maximized views of its layout node, or
  /// removes it when it is maximized already.
  void maximizeView();
  /// The maximize button shows only when this is set and the view can be
  /// maximized.
  void setShowMaximizeViewButton(bool show);

protected Q_SLOTS:
  /// Refreshes the maximize button from the view node's maximized state.
  virtual void updateWidgetFromKSDLView();

public:
  /// Observes \a node (held weakly) and refreshes the bar from it.
  virtual void setKSDLViewNode(vtkKSDLAbstractViewNode* node);
  virtual vtkKSDLAbstractViewNode* ksdlViewNode() const;

protected:
  qKSDLViewControllerBar(qKSDLViewControllerBarPrivate* pimpl, QWidget* parent);
  QScopedPointer<qKSDLViewControllerBarPrivate> bar_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(bar_d_ptr, qKSDLViewControllerBar);
  Q_DISABLE_COPY(qKSDLViewControllerBar);
};

#endif

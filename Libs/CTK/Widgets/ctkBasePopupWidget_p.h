/*
 * Keeps a popup's base widget and placement settings in an object that the public widget owns
 * through d_ptr, with q_ptr leading back; a derived popup can pass its own subclass to the
 * protected constructor.
 */
#ifndef ctkBasePopupWidget_p_h
#define ctkBasePopupWidget_p_h

// Internal to CTKWidgets: the private part of the popup widgets.

#include "ctkBasePopupWidget.h"

class ctkBasePopupWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkBasePopupWidget);

protected:
  ctkBasePopupWidget* const q_ptr;

public:
  explicit ctkBasePopupWidgetPrivate(ctkBasePopupWidget& object);
  virtual ~ctkBasePopupWidgetPrivate();
  virtual void init();

  /// The base widget's rectangle in global coordinates.
  QRect baseGlobalRect() const;

  // Turns null by itself when the base widget is destroyed first.
  QPointer<QWidget> BaseWidget;
  ctkBasePopupWidget::AnimationEffect Effect = ctkBasePopupWidget::ScrollEffect;
  int EffectDuration = 100;
  QEasingCurve::Type Easing = QEasingCurve::OutCubic;
  Qt::Alignment Alignment = Qt::AlignJustify | Qt::AlignBottom;
  Qt::Orientations Orientations = Qt::Vertical;
  Qt::LayoutDirection HorizontalDirection = Qt::LeftToRight;
  ctkBasePopupWidget::VerticalDirection VerticalDirection = ctkBasePopupWidget::TopToBottom;
};

#endif

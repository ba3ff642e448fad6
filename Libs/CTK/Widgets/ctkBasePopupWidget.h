#ifndef ctkBasePopupWidget_h
#define ctkBasePopupWidget_h

#include "ctkWidgetsExport.h"

#include <QEasingCurve>
#include <QFrame>
#include <QPointer>
#include <QScopedPointer>

class ctkBasePopupWidgetPrivate;

/// \brief A frameless window that opens next to a base widget.
///
/// Where it opens is given by orientation (Vertical: below or above the base
/// widget, Horizontal: to its right or left), the directions and the
/// alignment. Opening and closing are immediate (no animation is played; the
/// animation properties are kept for compatibility).
class CTKWIDGETS_EXPORT ctkBasePopupWidget : public QFrame
{
  Q_OBJECT
  Q_PROPERTY(AnimationEffect animationEffect READ animationEffect WRITE setAnimationEffect)
  Q_PROPERTY(int effectDuration READ effectDuration WRITE setEffectDuration)
  Q_PROPERTY(QEasingCurve::Type easingCurve READ easingCurve WRITE setEasingCurve)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(Qt::Orientations orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(Qt::LayoutDirection horizontalDirection READ horizontalDirection WRITE setHorizontalDirection)
  Q_PROPERTY(VerticalDirection verticalDirection READ verticalDirection WRITE setVerticalDirection)

public:
  enum AnimationEffect
  {
    WindowOpacityFadeEffect = 0,
    ScrollEffect,
    FadeEffect,
  };
  Q_ENUM(AnimationEffect)

  enum VerticalDirection
  {
    TopToBottom = 1,
    BottomToTop = 2,
  };
  Q_ENUM(VerticalDirection)

  /// The parent is the base widget by default.
  explicit ctkBasePopupWidget(QWidget* parent = nullptr);
  ~ctkBasePopupWidget() override;

  QWidget* baseWidget() const;
  virtual void setBaseWidget(QWidget* baseWidget);

  AnimationEffect animationEffect() const;
  void setAnimationEffect(AnimationEffect effect);
  int effectDuration() const;
  void setEffectDuration(int duration);
  QEasingCurve::Type easingCurve() const;
  void setEasingCurve(QEasingCurve::Type easingCurve);
  Qt::Alignment alignment() const;
  void setAlignment(Qt::Alignment alignment);
  Qt::Orientations orientation() const;
  void setOrientation(Qt::Orientations orientation);
  Qt::LayoutDirection horizontalDirection() const;
  void setHorizontalDirection(Qt::LayoutDirection direction);
  VerticalDirection verticalDirection() const;
  void setVerticalDirection(VerticalDirection direction);

  /// True while the popup is shown.
  bool isOpen() const;
  /// The global geometry the popup takes when opened.
  QRect desiredOpenGeometry() const;

public Q_SLOTS:
  virtual void showPopup();
  virtual void hidePopup();

Q_SIGNALS:
  void popupOpened(bool open);

protected:
  ctkBasePopupWidget(ctkBasePopupWidgetPrivate* pimpl, QWidget* parent = nullptr);
  QScopedPointer<ctkBasePopupWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkBasePopupWidget)
  Q_DISABLE_COPY(ctkBasePopupWidget)
};

#endif

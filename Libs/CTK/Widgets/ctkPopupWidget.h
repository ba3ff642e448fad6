#ifndef ctkPopupWidget_h
#define ctkPopupWidget_h

#include "ctkBasePopupWidget.h"

class ctkPopupWidgetPrivate;

/// \brief A popup that opens when the mouse enters its base widget and
/// closes when the mouse has left both the base widget and the popup.
///
/// A popup is active from its construction; an inactive one (setActive(false),
/// for a popup laid out as a plain child widget) neither opens nor closes by
/// itself. A pinned popup stays open until it is unpinned.
class CTKWIDGETS_EXPORT ctkPopupWidget : public ctkBasePopupWidget
{
  Q_OBJECT
  Q_PROPERTY(bool active READ isActive WRITE setActive)
  Q_PROPERTY(bool autoShow READ autoShow WRITE setAutoShow)
  Q_PROPERTY(int showDelay READ showDelay WRITE setShowDelay)
  Q_PROPERTY(bool autoHide READ autoHide WRITE setAutoHide)
  Q_PROPERTY(int hideDelay READ hideDelay WRITE setHideDelay)

public:
  explicit ctkPopupWidget(QWidget* parent = nullptr);
  ~ctkPopupWidget() override;

  bool isActive() const;
  void setActive(bool active);
  bool autoShow() const;
  void setAutoShow(bool autoShow);
  int showDelay() const;
  void setShowDelay(int delay);
  bool autoHide() const;
  void setAutoHide(bool autoHide);
  int hideDelay() const;
  void setHideDelay(int delay);

  void setBaseWidget(QWidget* baseWidget) override;
  bool eventFilter(QObject* obj, QEvent* event) override;

public Q_SLOTS:
  /// Opens the popup and keeps it open (pin true), or lets it close again.
  void pinPopup(bool pin);
  void hidePopup() override;
  void showPopup() override;

protected Q_SLOTS:
  /// Opens or closes the popup depending on where the mouse is.
  void updatePopup();

protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  Q_DECLARE_PRIVATE(ctkPopupWidget)
  Q_DISABLE_COPY(ctkPopupWidget)
};

#endif

#ifndef ctkCheckablePushButton_h
#define ctkCheckablePushButton_h

#include "ctkPushButton.h"

class ctkCheckablePushButtonPrivate;

/// \brief A push button carrying a check box.
///
/// Clicking the check box changes its state (when user-checkable) without
/// clicking the button; clicking elsewhere clicks the button and leaves the
/// check box alone. With checkBoxControlsButton, the button does nothing
/// while its box is unchecked.
class CTKWIDGETS_EXPORT ctkCheckablePushButton : public ctkPushButton
{
  Q_OBJECT
  Q_PROPERTY(Qt::Alignment indicatorAlignment READ indicatorAlignment WRITE setIndicatorAlignment)
  Q_PROPERTY(Qt::CheckState checkState READ checkState WRITE setCheckState NOTIFY checkStateChanged)
  Q_PROPERTY(bool checkBoxControlsButton READ checkBoxControlsButton WRITE setCheckBoxControlsButton)
  Q_PROPERTY(bool checkBoxUserCheckable READ isCheckBoxUserCheckable WRITE setCheckBoxUserCheckable)

public:
  explicit ctkCheckablePushButton(QWidget* parent = nullptr);
  explicit ctkCheckablePushButton(const QString& text, QWidget* parent = nullptr);
  ~ctkCheckablePushButton() override;

  void setIndicatorAlignment(Qt::Alignment indicatorAlignment);
  Qt::Alignment indicatorAlignment() const;
  Qt::CheckState checkState() const;
  void setCheckState(Qt::CheckState checkState);
  bool checkBoxControlsButton() const;
  void setCheckBoxControlsButton(bool b);
  bool isCheckBoxUserCheckable() const;
  void setCheckBoxUserCheckable(bool b);

  /// Where the check box is drawn.
  QRect checkBoxRect() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

Q_SIGNALS:
  void checkBoxToggled(bool checked);
  void checkStateChanged(Qt::CheckState state);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

private:
  Q_DECLARE_PRIVATE(ctkCheckablePushButton)
  Q_DISABLE_COPY(ctkCheckablePushButton)
};

#endif

#ifndef ctkPushButton_h
#define ctkPushButton_h

#include "ctkWidgetsExport.h"

#include <QPushButton>
#include <QScopedPointer>

class ctkPushButtonPrivate;

/// \brief A push button whose text and icon can be aligned separately
/// (QPushButton always centres them together).
class CTKWIDGETS_EXPORT ctkPushButton : public QPushButton
{
  Q_OBJECT
  Q_PROPERTY(Qt::Alignment buttonTextAlignment READ buttonTextAlignment WRITE setButtonTextAlignment)
  Q_PROPERTY(Qt::Alignment iconAlignment READ iconAlignment WRITE setIconAlignment)

public:
  explicit ctkPushButton(QWidget* parent = nullptr);
  explicit ctkPushButton(const QString& text, QWidget* parent = nullptr);
  ctkPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
  ~ctkPushButton() override;

  void setButtonTextAlignment(Qt::Alignment textAlignment);
  Qt::Alignment buttonTextAlignment() const;
  void setIconAlignment(Qt::Alignment iconAlignment);
  Qt::Alignment iconAlignment() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  ctkPushButton(ctkPushButtonPrivate* pimpl, QWidget* parent);
  void paintEvent(QPaintEvent*) override;
  /// Fills the icon and text rectangles for the current alignment.
  void layoutContents(QRect& iconRect, QRect& textRect, int reservedLeft = 0) const;

  QScopedPointer<ctkPushButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkPushButton)
  Q_DISABLE_COPY(ctkPushButton)
};

#endif

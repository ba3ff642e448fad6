#ifndef ctkMenuButton_h
#define ctkMenuButton_h

#include "ctkWidgetsExport.h"

#include <QPushButton>
#include <QScopedPointer>

class ctkMenuButtonPrivate;

/// \brief A push button with a separate drop-down arrow on its right.
///
/// Clicking the arrow opens the menu; clicking the rest of the button is a
/// plain click (the menu stays closed), as are click() from code and the
/// Space key. Alt+Down or F4 opens the menu from the keyboard.
class CTKWIDGETS_EXPORT ctkMenuButton : public QPushButton
{
  Q_OBJECT

public:
  explicit ctkMenuButton(QWidget* parent = nullptr);
  explicit ctkMenuButton(const QString& text, QWidget* parent = nullptr);
  ~ctkMenuButton() override;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

  /// The area of the drop-down arrow, in widget coordinates.
  QRect indicatorRect() const;

public Q_SLOTS:
  /// Opens the menu under the button without blocking.
  void showMenu();

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// Drops QPushButton's "open the menu on every press" connection as soon
  /// as setMenu makes it.
  void connectNotify(const QMetaMethod& signal) override;
  bool hitButton(const QPoint& pos) const override;

  QScopedPointer<ctkMenuButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkMenuButton)
  Q_DISABLE_COPY(ctkMenuButton)
};

#endif

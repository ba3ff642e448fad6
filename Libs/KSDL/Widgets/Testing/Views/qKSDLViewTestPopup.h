#ifndef qKSDLViewTestPopup_h
#define qKSDLViewTestPopup_h

// The popup of a view's controller reached the way a user reaches it, for
// the view tests: its rows and menus are made when first needed.

#include <qKSDLViewControllerBar.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QToolButton>

/// Opens \a controller's popup the way a user does, by moving the mouse
/// over its pin button: the popup's rows and menus are made then.
inline void openPopup(qKSDLViewControllerBar& controller)
{
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(controller.pinButton(), &enter);
}

/// The rows (column "way") of the ways a user reaches a controller's popup:
/// the mouse over the pin button, a click on it, the controller shown as a
/// panel. A test's own ways follow, numbered from PopupUserWays.
enum
{
  PopupUserWays = 3
};
inline void addPopupUserWays()
{
  QTest::addColumn<int>("way");
  QTest::newRow("mouse over the pin button") << 0;
  QTest::newRow("pin button clicked") << 1;
  QTest::newRow("shown as a panel") << 2;
}

/// Reaches \a controller's popup by the user's way \a way; false for a way
/// of the test's own.
inline bool reachPopup(qKSDLViewControllerBar& controller, int way)
{
  switch (way)
  {
    case 0: openPopup(controller); return true;
    case 1: controller.pinButton()->click(); return true;
    case 2: controller.setLayoutBehavior(qKSDLViewControllerBar::Panel); return true;
    default: return false;
  }
}

/// The child \a name of \a controller's popup, once the popup was opened.
template <typename T>
T popupChild(qKSDLViewControllerBar& controller, const QString& name)
{
  openPopup(controller);
  return controller.findChild<T>(name);
}

#endif

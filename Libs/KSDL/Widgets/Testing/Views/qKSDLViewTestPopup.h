#ifndef qKSDLViewTestPopup_h
#define qKSDLViewTestPopup_h

// The popup of a view's controller reached the way a user reaches it, for
// the view tests: its rows and menus are made when first needed.

#include <qKSDLViewControllerBar.h>

#include <QApplication>
#include <QEvent>
#include <QToolButton>

/// Opens \a controller's popup the way a user does, by moving the mouse
/// over its pin button: the popup's rows and menus are made then.
inline void openPopup(qKSDLViewControllerBar& controller)
{
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(controller.pinButton(), &enter);
}

/// The child \a name of \a controller's popup, once the popup was opened.
template <typename T>
T popupChild(qKSDLViewControllerBar& controller, const QString& name)
{
  openPopup(controller);
  return controller.findChild<T>(name);
}

#endif

#ifndef qKSDLSliceTestPopup_h
#define qKSDLSliceTestPopup_h

// The popup of a slice view's controller reached the way a user reaches it,
// for the slice viewer tests: its rows and menus are made when first needed.

#include <qKSDLSliceControllerWidget.h>

#include <QApplication>
#include <QEvent>
#include <QToolButton>

/// Opens \a controller's popup the way a user does, by moving the mouse
/// over its pin button: the popup's rows and menus are made then.
inline void openPopup(qKSDLSliceControllerWidget& controller)
{
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(controller.pinButton(), &enter);
}

/// The child \a name of \a controller's popup, once the popup was opened.
template <typename T>
T popupChild(qKSDLSliceControllerWidget& controller, const QString& name)
{
  openPopup(controller);
  return controller.findChild<T>(name);
}

#endif

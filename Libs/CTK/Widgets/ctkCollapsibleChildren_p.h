#ifndef ctkCollapsibleChildren_p_h
#define ctkCollapsibleChildren_p_h

// Internal to CTKWidgets: hides and shows back the child widgets of a
// collapsible container (ctkCollapsibleButton, ctkCollapsibleGroupBox).

#include <QWidget>

class ctkCollapsibleChildren
{
public:
  /// Hides the visible child widgets of container (remembering them), or
  /// shows back those it hid.
  static void setCollapsed(QWidget* container, bool collapsed);
  /// Hides a child added while the container is collapsed.
  static void hideNewChild(QWidget* container, QObject* child);
};

#endif

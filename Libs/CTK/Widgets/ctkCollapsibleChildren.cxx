#include "ctkCollapsibleChildren_p.h"

#include <QEvent>
#include <QVariant>

namespace
{
const char* const HiddenByCollapse = "ctkCollapsibleChildren_hidden";
const char* const Collapsed = "ctkCollapsibleChildren_collapsed";
const char* const Watcher = "ctkCollapsibleChildren_watcher";

/// Hidden on purpose (not merely not shown yet because the parent is not).
bool isExplicitlyHidden(QWidget* w)
{
  return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

/// Watches the children of a collapsed container: a child that its panel
/// shows while the container is collapsed (a frame shown once a node is
/// chosen) is hidden again, and shown when the container expands; a child
/// that its panel hides stays hidden when the container expands.
class ctkCollapsibleChildrenWatcher : public QObject
{
public:
  explicit ctkCollapsibleChildrenWatcher(QWidget* container)
    : QObject(container)
    , Container(container)
  {
  }

  static ctkCollapsibleChildrenWatcher* of(QWidget* container)
  {
    auto* watcher = static_cast<ctkCollapsibleChildrenWatcher*>(container->property(Watcher).value<QObject*>());
    if (!watcher)
    {
      watcher = new ctkCollapsibleChildrenWatcher(container);
      container->setProperty(Watcher, QVariant::fromValue<QObject*>(watcher));
    }
    return watcher;
  }

  void watch(QWidget* child)
  {
    child->removeEventFilter(this);
    child->installEventFilter(this);
  }

  /// Hides \a child for the collapse.
  void hideForCollapse(QWidget* child)
  {
    child->setProperty(HiddenByCollapse, true);
    this->Hiding = true;
    child->hide();
    this->Hiding = false;
  }

  bool eventFilter(QObject* object, QEvent* event) override
  {
    QWidget* child = qobject_cast<QWidget*>(object);
    if (!child || child->parentWidget() != this->Container || !this->Container->property(Collapsed).toBool())
    {
      return false;
    }
    if (event->type() == QEvent::ShowToParent)
    {
      this->hideForCollapse(child);
    }
    else if (event->type() == QEvent::HideToParent && !this->Hiding)
    {
      // Hidden by its panel: it stays hidden after the collapse.
      child->setProperty(HiddenByCollapse, QVariant());
    }
    return false;
  }

private:
  QWidget* Container;
  bool Hiding = false;
};
} // namespace

void ctkCollapsibleChildren::setCollapsed(QWidget* container, bool collapsed)
{
  container->setProperty(Collapsed, collapsed);
  ctkCollapsibleChildrenWatcher* watcher = ctkCollapsibleChildrenWatcher::of(container);
  const QList<QWidget*> children = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children)
  {
    if (child->isWindow())
    {
      continue;
    }
    if (collapsed)
    {
      watcher->watch(child);
      if (!isExplicitlyHidden(child))
      {
        watcher->hideForCollapse(child);
      }
    }
    else if (child->property(HiddenByCollapse).toBool())
    {
      child->setProperty(HiddenByCollapse, QVariant());
      child->show();
    }
  }
}

void ctkCollapsibleChildren::hideNewChild(QWidget* container, QObject* object)
{
  QWidget* child = qobject_cast<QWidget*>(object);
  if (!child || child->isWindow() || child->parentWidget() != container)
  {
    return;
  }
  ctkCollapsibleChildrenWatcher* watcher = ctkCollapsibleChildrenWatcher::of(container);
  watcher->watch(child);
  if (!isExplicitlyHidden(child))
  {
    watcher->hideForCollapse(child);
  }
}

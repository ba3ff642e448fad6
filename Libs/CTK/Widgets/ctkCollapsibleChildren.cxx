#include "ctkCollapsibleChildren_p.h"

#include <QVariant>

namespace
{
const char* const HiddenByCollapse = "ctkCollapsibleChildren_hidden";

/// Hidden on purpose (not merely not shown yet because the parent is not).
bool isExplicitlyHidden(QWidget* w)
{
  return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}
}

void ctkCollapsibleChildren::setCollapsed(QWidget* container, bool collapsed)
{
  const QList<QWidget*> children = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children)
  {
    if (child->isWindow())
    {
      continue;
    }
    if (collapsed)
    {
      if (!isExplicitlyHidden(child))
      {
        child->setProperty(HiddenByCollapse, true);
        child->hide();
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
  if (!child || child->isWindow() || child->parentWidget() != container || isExplicitlyHidden(child))
  {
    return;
  }
  child->setProperty(HiddenByCollapse, true);
  child->hide();
}

#include "qTarnelSubjectHierarchyPluginLogic.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <algorithm>

namespace
{
double sectionOf(const QAction* action)
{
  const QVariant section = action->property("section");
  return section.isValid() ? section.toDouble() : 0.0;
}

int sectionIndex(const QAction* action)
{
  // Truncated toward zero: -99.7 + 0.5 gives -99.
  return static_cast<int>(sectionOf(action) + 0.5);
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginLogic::qTarnelSubjectHierarchyPluginLogic(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginLogic::~qTarnelSubjectHierarchyPluginLogic() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(QMenu* menu, QList<QAction*> actions,
                                                                 const QStringList& allowedActions)
{
  QString text;
  if (menu)
  {
    menu->clear();
  }
  actions.removeAll(nullptr);
  if (actions.isEmpty())
  {
    return text;
  }
  std::stable_sort(actions.begin(), actions.end(),
                   [](const QAction* a, const QAction* b) { return sectionOf(a) < sectionOf(b); });
  int currentIndex = sectionIndex(actions.first());
  for (QAction* action : actions)
  {
    if (!allowedActions.isEmpty() && !allowedActions.contains(action->objectName()))
    {
      continue;
    }
    const int index = sectionIndex(action);
    if (index > currentIndex)
    {
      currentIndex = index;
      if (menu)
      {
        menu->addSeparator();
      }
      else
      {
        text += QString("------ (%1)\n").arg(index);
      }
    }
    if (menu)
    {
      menu->addAction(action);
    }
    else
    {
      text += QString("%1 (%2)\n").arg(action->text()).arg(sectionOf(action));
    }
  }
  return text;
}

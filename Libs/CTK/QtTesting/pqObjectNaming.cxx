/*
 * Converts between live QObjects and text paths. GetName() climbs from the object to its root and
 * GetObject() descends again from the top-level widgets; both take the name of each step from
 * nameOf(), so they share its escaping and its numbering of unnamed objects. GetObject() leaves
 * the reason for a failure in a variable of this file, which the next call clears.
 */
#include "pqObjectNaming.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace
{
QString ErrorMessage;

QString escaped(QString name)
{
  // The percent sign goes first, or the one brought in by "%2F" would be escaped again: "a/b%"
  // becomes "a%2Fb%25".
  name.replace("%", "%25");
  name.replace("/", "%2F");
  return name;
}

QString unescaped(QString name)
{
  // Reverse order of escaped(): "%252F" must give back "%2F", not "/".
  name.replace("%2F", "/");
  name.replace("%25", "%");
  return name;
}

QObjectList roots()
{
  QObjectList list;
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    list << widget;
  }
  return list;
}

QObjectList childrenOf(QObject* parent)
{
  return parent ? parent->children() : roots();
}
} // namespace

//-----------------------------------------------------------------------------
QString pqObjectNaming::nameOf(QObject& object)
{
  if (!object.objectName().isEmpty())
  {
    return escaped(object.objectName());
  }
  // Unnamed: class name and index among the unnamed siblings of that class.
  const QObjectList siblings = childrenOf(object.parent());
  int index = 0;
  // Only siblings ahead of the object count: after an unnamed QLabel and an unnamed QWidget, the
  // next unnamed QWidget is "QWidget1".
  for (QObject* sibling : siblings)
  {
    if (sibling == &object)
    {
      break;
    }
    if (sibling->objectName().isEmpty() &&
        qstrcmp(sibling->metaObject()->className(), object.metaObject()->className()) == 0)
    {
      ++index;
    }
  }
  return QString::fromLatin1(object.metaObject()->className()) + QString::number(index);
}

//-----------------------------------------------------------------------------
QString pqObjectNaming::GetName(QObject& object)
{
  QStringList names;
  for (QObject* current = &object; current; current = current->parent())
  {
    names.prepend(nameOf(*current));
  }
  return names.join("/");
}

//-----------------------------------------------------------------------------
QObject* pqObjectNaming::GetObject(const QString& path)
{
  ErrorMessage.clear();
  const QStringList names = path.split("/", Qt::SkipEmptyParts);
  if (names.isEmpty())
  {
    ErrorMessage = QString("empty object name");
    return nullptr;
  }
  QObject* current = nullptr;
  for (const QString& name : names)
  {
    QObject* match = nullptr;
    for (QObject* child : childrenOf(current))
    {
      if (nameOf(*child) == name)
      {
        match = child;
        break;
      }
    }
    if (!match)
    {
      // The two-argument arg() fills both places in one pass, so a "%2" inside a name is not taken
      // for a placeholder.
      ErrorMessage = QString("no object named '%1' below '%2'")
                       .arg(unescaped(name), current ? GetName(*current) : QString("the top level"));
      return nullptr;
    }
    current = match;
  }
  return current;
}

//-----------------------------------------------------------------------------
QString pqObjectNaming::lastErrorMessage()
{
  return ErrorMessage;
}

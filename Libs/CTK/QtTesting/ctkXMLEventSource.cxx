/*
 * Loads a whole macro into memory, then hands out its events one at a time. setContent() parses
 * into local lists and keeps them only if the document has no error and contains the expected
 * element, so getNextEvent() works on a complete list. Next is the index of the event to return.
 * Window geometries are applied during loading, before the first event of that macro can be
 * fetched.
 */
#include "ctkXMLEventSource.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QWidget>
#include <QXmlStreamReader>

//-----------------------------------------------------------------------------
ctkXMLEventSource::ctkXMLEventSource(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
ctkXMLEventSource::~ctkXMLEventSource() = default;

//-----------------------------------------------------------------------------
void ctkXMLEventSource::setRestoreSettingsAuto(bool restore)
{
  // Read by setContent() only, so a change affects the next macro loaded.
  this->RestoreSettingsAuto = restore;
}

//-----------------------------------------------------------------------------
bool ctkXMLEventSource::restoreSettingsAuto() const
{
  return this->RestoreSettingsAuto;
}

//-----------------------------------------------------------------------------
bool ctkXMLEventSource::setContent(const QString& path)
{
  // Cleared before the file is opened: after a failed load getNextEvent() reports DONE instead of
  // replaying the previous macro.
  this->Events.clear();
  this->Next = 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
  {
    qCritical() << "ctkXMLEventSource::setContent: cannot read" << path;
    return false;
  }
  QXmlStreamReader reader(&file);
  QList<Event> events;
  struct Geometry
  {
    QString Widget;
    QRect Rect;
  };
  QList<Geometry> geometries;
  bool inRoot = false;
  while (!reader.atEnd())
  {
    reader.readNext();
    if (!reader.isStartElement())
    {
      continue;
    }
    // Elements are recognised by name alone; containers such as settings and events match no
    // branch, and their children are still read.
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == QLatin1String("QtTesting"))
    {
      inRoot = true;
    }
    else if (reader.name() == QLatin1String("event"))
    {
      Event event;
      event.Object = attributes.value("widget").toString();
      event.Command = attributes.value("command").toString();
      event.Arguments = attributes.value("arguments").toString();
      // A missing or non-numeric type becomes 0.
      event.Type = attributes.value("type").toInt();
      if (event.Object.isEmpty() || event.Command.isEmpty())
      {
        // Sets hasError(), so the check after the loop rejects the whole macro, including events
        // already collected.
        reader.raiseError("an event without widget or command");
        break;
      }
      events << event;
    }
    else if (reader.name() == QLatin1String("geometry"))
    {
      Geometry geometry;
      geometry.Widget = attributes.value("widget").toString();
      geometry.Rect = QRect(attributes.value("x").toInt(), attributes.value("y").toInt(),
        attributes.value("width").toInt(), attributes.value("height").toInt());
      geometries << geometry;
    }
  }
  if (reader.hasError() || !inRoot)
  {
    // A damaged macro plays nothing.
    qCritical() << "ctkXMLEventSource::setContent:" << path
                << "is no macro:" << (reader.hasError() ? reader.errorString() : QString("no QtTesting element"));
    return false;
  }
  this->Events = events;
  if (this->RestoreSettingsAuto)
  {
    for (const Geometry& geometry : geometries)
    {
      for (QWidget* widget : QApplication::topLevelWidgets())
      {
        // A width or height of 0, also the result of a missing attribute, makes the rectangle
        // invalid, and the window keeps its size.
        if (widget->objectName() == geometry.Widget && geometry.Rect.isValid())
        {
          widget->setGeometry(geometry.Rect);
        }
      }
    }
  }
  return true;
}

//-----------------------------------------------------------------------------
int ctkXMLEventSource::getNextEvent(QString& object, QString& command, QString& arguments, int& eventType)
{
  if (this->Next >= this->Events.size())
  {
    return DONE;
  }
  // With two events, the calls return index 0, then 1; Next is then 2 and further calls give DONE.
  const Event& event = this->Events.at(this->Next++);
  object = event.Object;
  command = event.Command;
  arguments = event.Arguments;
  eventType = event.Type;
  return SUCCESS;
}

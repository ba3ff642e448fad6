/*
 * Turns recorded events into an XML document, written piece by piece to the device behind the
 * given text stream. A call of setStream() with a stream opens the document and writes the window
 * geometries, onRecordEvent() appends one element per event, and the next setStream() call closes
 * it. Writer exists only while a macro is open, and both methods test it to know that.
 */
#include "ctkXMLEventObserver.h"

#include <QApplication>
#include <QTextStream>
#include <QWidget>
#include <QXmlStreamWriter>

//-----------------------------------------------------------------------------
ctkXMLEventObserver::ctkXMLEventObserver(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
ctkXMLEventObserver::~ctkXMLEventObserver()
{
  // The closing elements come from setStream() alone, so call setStream(nullptr) before
  // destruction to get a complete document.
  delete this->Writer;
}

//-----------------------------------------------------------------------------
void ctkXMLEventObserver::setStream(QTextStream* stream)
{
  // A new stream given while a macro is open also ends the old macro, before the base class
  // replaces Stream.
  if (this->Writer)
  {
    // The end of the macro.
    this->Writer->writeEndElement(); // events
    this->Writer->writeEndElement(); // QtTesting
    this->Writer->writeEndDocument();
    delete this->Writer;
    this->Writer = nullptr;
    if (this->Stream)
    {
      this->Stream->flush();
    }
  }
  this->Superclass::setStream(stream);
  if (!stream)
  {
    return;
  }
  // The writer bypasses the text stream and needs its device, which a stream built on a QString
  // does not have.
  this->Writer = new QXmlStreamWriter(stream->device());
  this->Writer->setAutoFormatting(true);
  this->Writer->writeStartDocument();
  this->Writer->writeStartElement("QtTesting");
  this->Writer->writeStartElement("settings");
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (!widget->isVisible() || widget->objectName().isEmpty())
    {
      continue;
    }
    this->Writer->writeEmptyElement("geometry");
    this->Writer->writeAttribute("widget", widget->objectName());
    this->Writer->writeAttribute("x", QString::number(widget->x()));
    this->Writer->writeAttribute("y", QString::number(widget->y()));
    this->Writer->writeAttribute("width", QString::number(widget->width()));
    this->Writer->writeAttribute("height", QString::number(widget->height()));
  }
  this->Writer->writeEndElement(); // settings
  // Stays open, so that later events become its children.
  this->Writer->writeStartElement("events");
}

//-----------------------------------------------------------------------------
void ctkXMLEventObserver::onRecordEvent(const QString& widget, const QString& command, const QString& arguments,
  int eventType)
{
  if (!this->Writer)
  {
    return;
  }
  this->Writer->writeEmptyElement("event");
  this->Writer->writeAttribute("widget", widget);
  this->Writer->writeAttribute("command", command);
  this->Writer->writeAttribute("arguments", arguments);
  this->Writer->writeAttribute("type", QString::number(eventType));
}

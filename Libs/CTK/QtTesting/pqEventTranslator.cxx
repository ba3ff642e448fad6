/*
 * Installs itself as an event filter on the application object and turns raw Qt events into named
 * commands. eventFilter() hands a widget's event to the translators, front of the list first; the
 * one that takes it may emit its own recordEvent() signal, at once or later. onRecordEvent()
 * receives that signal, replaces the object pointer by the object's path and emits the public
 * recordEvent(). The Recording flag gates both ends, so no command goes out before start() or
 * after stop().
 */
#include "pqEventTranslator.h"

#include "pqAbstractButtonEventTranslator.h"
#include "pqComboBoxEventTranslator.h"
#include "pqEventTypes.h"
#include "pqObjectNaming.h"
#include "pqSpinBoxEventTranslator.h"
#include "pqTreeViewEventTranslator.h"
#include "pqWidgetEventTranslator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

//-----------------------------------------------------------------------------
pqEventTranslator::pqEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqEventTranslator::~pqEventTranslator()
{
  this->stop();
}

//-----------------------------------------------------------------------------
void pqEventTranslator::addDefaultWidgetEventTranslators()
{
  // Each call prepends, so the button translator, added last, is asked first and the tree view
  // translator last.
  this->addWidgetEventTranslator(new pqTreeViewEventTranslator(this));
  this->addWidgetEventTranslator(new pqComboBoxEventTranslator(this));
  this->addWidgetEventTranslator(new pqSpinBoxEventTranslator(this));
  this->addWidgetEventTranslator(new pqAbstractButtonEventTranslator(this));
}

//-----------------------------------------------------------------------------
void pqEventTranslator::addWidgetEventTranslator(pqWidgetEventTranslator* translator)
{
  // A second registration would connect the signals twice and record each command twice.
  if (!translator || this->Translators.contains(translator))
  {
    return;
  }
  translator->setParent(this);
  this->Translators.prepend(translator);
  // A translator may emit with or without an event type; each form has its own slot here.
  connect(translator, SIGNAL(recordEvent(QObject*, const QString&, const QString&)), this,
    SLOT(onRecordEvent(QObject*, const QString&, const QString&)));
  connect(translator, SIGNAL(recordEvent(QObject*, const QString&, const QString&, int)), this,
    SLOT(onRecordEvent(QObject*, const QString&, const QString&, int)));
}

//-----------------------------------------------------------------------------
QList<pqWidgetEventTranslator*> pqEventTranslator::translators() const
{
  return this->Translators;
}

//-----------------------------------------------------------------------------
void pqEventTranslator::start()
{
  if (this->Recording)
  {
    return;
  }
  this->Recording = true;
  QCoreApplication::instance()->installEventFilter(this);
  emit this->started();
}

//-----------------------------------------------------------------------------
void pqEventTranslator::stop()
{
  if (!this->Recording)
  {
    return;
  }
  this->Recording = false;
  // The application object may already be gone when the destructor calls this.
  if (QCoreApplication::instance())
  {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  emit this->stopped();
}

//-----------------------------------------------------------------------------
bool pqEventTranslator::isRecording() const
{
  return this->Recording;
}

//-----------------------------------------------------------------------------
bool pqEventTranslator::eventFilter(QObject* object, QEvent* event)
{
  // A filter on the application also sees events of objects that are not widgets, such as timers
  // and QWindows; no translator is asked about those.
  if (!this->Recording || !qobject_cast<QWidget*>(object))
  {
    return false;
  }
  for (pqWidgetEventTranslator* translator : this->Translators)
  {
    bool error = false;
    // True means the translator claims the event, even if it records nothing; those behind it are
    // then not asked.
    if (translator->translateEvent(object, event, pqEventTypes::ACTION_EVENT, error))
    {
      if (error)
      {
        qWarning() << "pqEventTranslator: error translating an event of" << object;
      }
      break;
    }
  }
  // The event always goes on to its object: recording never changes it.
  return false;
}

//-----------------------------------------------------------------------------
void pqEventTranslator::onRecordEvent(QObject* object, const QString& command, const QString& arguments)
{
  this->onRecordEvent(object, command, arguments, pqEventTypes::ACTION_EVENT);
}

//-----------------------------------------------------------------------------
void pqEventTranslator::onRecordEvent(QObject* object, const QString& command, const QString& arguments, int eventType)
{
  // A translator may emit after the event itself was handled, so recording can have stopped by
  // now; such a command is dropped.
  if (!this->Recording || !object)
  {
    return;
  }
  const QString name = pqObjectNaming::GetName(*object);
  if (name.isEmpty())
  {
    return;
  }
  emit this->recordEvent(name, command, arguments, eventType);
}

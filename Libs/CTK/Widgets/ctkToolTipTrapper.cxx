/*
 * Filters events on the application object to swallow tool tip events or to rewrite plain tool
 * tips as rich text so that they wrap. Both setters lead to setToolTipsTrapped(), which installs
 * the filter while at least one option is on and removes it otherwise.
 */
#include "ctkToolTipTrapper.h"

#include <QApplication>
#include <QEvent>
#include <QTextDocument>
#include <QWidget>

class ctkToolTipTrapperPrivate
{
public:
  bool ToolTipsTrapped = false;
  bool ToolTipsWordWrapped = false;
  bool Installed = false;
};

ctkToolTipTrapper::ctkToolTipTrapper(QObject* parent)
  : ctkToolTipTrapper(true, false, parent)
{
}

ctkToolTipTrapper::ctkToolTipTrapper(bool toolTipsTrapped, bool toolTipsWordWrapped, QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkToolTipTrapperPrivate)
{
  setToolTipsTrapped(toolTipsTrapped);
  setToolTipsWordWrapped(toolTipsWordWrapped);
}

ctkToolTipTrapper::~ctkToolTipTrapper() = default;

bool ctkToolTipTrapper::toolTipsTrapped() const
{
  Q_D(const ctkToolTipTrapper);
  return d->ToolTipsTrapped;
}

bool ctkToolTipTrapper::toolTipsWordWrapped() const
{
  Q_D(const ctkToolTipTrapper);
  return d->ToolTipsWordWrapped;
}

void ctkToolTipTrapper::setToolTipsTrapped(bool trapped)
{
  Q_D(ctkToolTipTrapper);
  d->ToolTipsTrapped = trapped;
  const bool needed = d->ToolTipsTrapped || d->ToolTipsWordWrapped;
  // Installed prevents a second install. Without an application object nothing is installed, and a
  // later setter call tries again.
  if (needed && !d->Installed && QCoreApplication::instance())
  {
    QCoreApplication::instance()->installEventFilter(this);
    d->Installed = true;
  }
  else if (!needed && d->Installed)
  {
    QCoreApplication::instance()->removeEventFilter(this);
    d->Installed = false;
  }
}

void ctkToolTipTrapper::setToolTipsWordWrapped(bool wrapped)
{
  Q_D(ctkToolTipTrapper);
  d->ToolTipsWordWrapped = wrapped;
  // Passes the unchanged value just to re-evaluate whether the filter is needed.
  setToolTipsTrapped(d->ToolTipsTrapped);
}

bool ctkToolTipTrapper::eventFilter(QObject* watched, QEvent* event)
{
  Q_D(ctkToolTipTrapper);
  if (event->type() != QEvent::ToolTip)
  {
    return QObject::eventFilter(watched, event);
  }
  // Trapping comes first: returning true stops the event, so wrapping has no effect while both are
  // on.
  if (d->ToolTipsTrapped)
  {
    return true;
  }
  if (d->ToolTipsWordWrapped)
  {
    QWidget* widget = qobject_cast<QWidget*>(watched);
    // The rewritten text counts as rich, so the next event does not wrap it twice; escaping keeps
    // markup characters literal.
    if (widget && !widget->toolTip().isEmpty() && !Qt::mightBeRichText(widget->toolTip()))
    {
      // Rich text tool tips wrap; plain ones do not.
      widget->setToolTip(QStringLiteral("<p>") + widget->toolTip().toHtmlEscaped() + QStringLiteral("</p>"));
    }
  }
  return QObject::eventFilter(watched, event);
}

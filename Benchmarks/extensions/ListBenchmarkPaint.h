#ifndef ListBenchmarkPaint_h
#define ListBenchmarkPaint_h

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

/// Processes events until \a view's viewport has been painted once: the
/// paint is over when the event that brought it has been handled.
inline void waitForFirstPaint(QAbstractItemView& view)
{
  struct PaintSeen : QObject
  {
    bool Seen = false;
    bool eventFilter(QObject* object, QEvent* event) override
    {
      this->Seen = this->Seen || event->type() == QEvent::Paint;
      return QObject::eventFilter(object, event);
    }
  } seen;
  view.viewport()->installEventFilter(&seen);
  while (!seen.Seen)
  {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  view.viewport()->removeEventFilter(&seen);
}

#endif

/*
 * Runs the base completer's work inside a scope in which two of the error log's message handlers
 * have their signals blocked. Both overrides build a guard on the stack from the stored
 * application, call the base and let the guard's destructor restore the handlers, also when an
 * exception leaves the call. Without an application, or with a log model of another type, the base
 * runs unguarded.
 */
#include "ctkTarnelPythonConsoleCompleter.h"

#include <qTarnelCoreApplication.h>

#include <ctkErrorLogModel.h>
#include <ctkErrorLogQtMessageHandler.h>
#include <ctkVTKErrorLogMessageHandler.h>

#include <QList>
#include <QPair>
#include <QPointer>

namespace
{
/// Blocks the Qt and VTK handlers of the application's error log while it
/// lives; each gets its previous state back.
class QuietHandlers
{
public:
  explicit QuietHandlers(qTarnelCoreApplication* application)
  {
    ctkErrorLogModel* model = application ? qobject_cast<ctkErrorLogModel*>(application->errorLogModel()) : nullptr;
    if (!model)
    {
      return;
    }
    for (const QString& name : { ctkErrorLogQtMessageHandler::HandlerName, ctkVTKErrorLogMessageHandler::HandlerName })
    {
      if (ctkErrorLogAbstractMessageHandler* handler = model->msgHandler(name))
      {
        // blockSignals() returns the state before the call. Storing it lets guards nest: an inner
        // guard saves true and puts true back, so the handlers stay blocked until the outer guard
        // ends.
        this->Blocked << qMakePair(QPointer<ctkErrorLogAbstractMessageHandler>(handler), handler->blockSignals(true));
      }
    }
  }
  ~QuietHandlers()
  {
    for (const auto& entry : this->Blocked)
    {
      // The pointer is null if the handler was destroyed while the guard lived.
      if (entry.first)
      {
        entry.first->blockSignals(entry.second);
      }
    }
  }

private:
  QList<QPair<QPointer<ctkErrorLogAbstractMessageHandler>, bool>> Blocked;
};
} // namespace

ctkTarnelPythonConsoleCompleter::ctkTarnelPythonConsoleCompleter(ctkAbstractPythonManager& pythonManager)
  : Superclass(pythonManager)
{
}

ctkTarnelPythonConsoleCompleter::~ctkTarnelPythonConsoleCompleter() = default;

void ctkTarnelPythonConsoleCompleter::setApplication(qTarnelCoreApplication* application)
{
  this->Application = application;
}

qTarnelCoreApplication* ctkTarnelPythonConsoleCompleter::application() const
{
  return this->Application;
}

void ctkTarnelPythonConsoleCompleter::updateCompletionModel(const QString& completion)
{
  QuietHandlers quiet(this->Application);
  this->Superclass::updateCompletionModel(completion);
}

int ctkTarnelPythonConsoleCompleter::cursorOffset(const QString& completion)
{
  QuietHandlers quiet(this->Application);
  return this->Superclass::cursorOffset(completion);
}

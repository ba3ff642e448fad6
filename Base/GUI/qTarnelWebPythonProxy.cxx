/*
 * Runs Python code handed over by a web page and returns the result as text, after the user has
 * agreed for the page's origin. evalPython() asks isPythonEvaluationAllowed() on each call; that
 * method compares the current origin, obtained from a callback, with the list of origins allowed
 * so far and shows a question when it is not there.
 */
#include "qTarnelWebPythonProxy.h"

#include "qTarnelApplication.h"
#include "qTarnelPythonManager.h"

#include <ctkMessageBox.h>

#include <QDebug>
#include <QMainWindow>
#include <QPushButton>

class qTarnelWebPythonProxyPrivate
{
public:
  QStringList AllowedOrigins;
  bool Verbose = false;
  std::function<QString()> OriginProvider;
  // Without a provider the origin is an empty string.
  QString origin() const { return this->OriginProvider ? this->OriginProvider() : QString(); }
};

qTarnelWebPythonProxy::qTarnelWebPythonProxy(QObject* parent)
  : QObject(parent)
  , d_ptr(new qTarnelWebPythonProxyPrivate)
{
}

qTarnelWebPythonProxy::~qTarnelWebPythonProxy() = default;

bool qTarnelWebPythonProxy::verbose() const
{
  Q_D(const qTarnelWebPythonProxy);
  return d->Verbose;
}

void qTarnelWebPythonProxy::setVerbose(bool value)
{
  Q_D(qTarnelWebPythonProxy);
  // An unchanged value emits nothing, so listeners hear of real changes only.
  if (d->Verbose == value)
  {
    return;
  }
  d->Verbose = value;
  emit this->verboseChanged(value);
}

void qTarnelWebPythonProxy::setOriginProvider(std::function<QString()> provider)
{
  Q_D(qTarnelWebPythonProxy);
  d->OriginProvider = provider;
}

QStringList qTarnelWebPythonProxy::allowedOrigins() const
{
  Q_D(const qTarnelWebPythonProxy);
  return d->AllowedOrigins;
}

bool qTarnelWebPythonProxy::isPythonEvaluationAllowed()
{
  Q_D(qTarnelWebPythonProxy);
  // Read once, so the origin that is tested, shown in the question and stored is the same one.
  const QString origin = d->origin();
  if (d->AllowedOrigins.contains(origin))
  {
    return true;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled) || !app->pythonManager())
  {
    return false;
  }
  ctkMessageBox box(app->mainWindow());
  box.setWindowTitle(tr("Allow Python execution?"));
  box.setText(tr("Allow the web page to execute code using Tarnel's python?") +
              (origin.isEmpty() ? QString() : "\n\n" + tr("Page: %1").arg(origin)));
  QPushButton* allow = box.addButton(tr("Allow"), QMessageBox::AcceptRole);
  box.addButton(tr("Reject"), QMessageBox::RejectRole);
  // Consent is given for this page only, every time: no lasting "allow".
  box.setDontShowAgainVisible(false);
  box.setIcon(QMessageBox::Question);
  qTarnelApplication::runModal(&box);
  // Any other way of closing the box counts as a refusal. Refusals are not stored, so the next
  // call asks again.
  if (box.clickedButton() == allow)
  {
    d->AllowedOrigins << origin;
    return true;
  }
  return false;
}

QString qTarnelWebPythonProxy::evalPython(const QString& python, int mode)
{
  Q_D(qTarnelWebPythonProxy);
  // The cast turns a negative mode into a huge number, so one comparison covers both ends: -1
  // becomes 4294967295 and is replaced like 3 is.
  if (static_cast<unsigned int>(mode) > 2)
  {
    qWarning() << "QString qTarnelWebPythonProxy::evalPython(const QString &, int)"
               << "failed: Unknown mode" << mode;
    mode = FileInput;
  }
  QString result;
  if (this->isPythonEvaluationAllowed())
  {
    qTarnelPythonManager* python_manager = qTarnelApplication::application()->pythonManager();
    // The mode's number goes through unchanged, so EvalPythonMode must keep the numbering of ctk's
    // enum.
    result =
      python_manager->executeString(python, static_cast<ctkAbstractPythonManager::ExecuteStringMode>(mode)).toString();
    if (d->Verbose)
    {
      qDebug().noquote() << "Running " + python + " result is " + result;
    }
  }
  return result;
}

QString qTarnelWebPythonProxy::evalPython(const QString& python)
{
  return this->evalPython(python, FileInput);
}

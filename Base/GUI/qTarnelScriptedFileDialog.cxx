/*
 * Lets a Python object act as a file dialog although its methods take no arguments. A virtual call
 * first stores its input in the private object, then runs the declared Python method, which reads
 * the input back through this object's accessors. Answers come back by two routes: exec() uses the
 * method's return value, while the mime data check uses a flag the script sets through
 * acceptMimeData(). setPythonSource() has to succeed first, since it supplies the Python instance.
 */
#include "qTarnelScriptedFileDialog.h"

#include <qTarnelPythonCppAPI.h>
#include <qTarnelScriptedIOHelper.h>

#include <PythonQt.h>

#include <QDebug>
#include <QDropEvent>

class qTarnelScriptedFileDialogPrivate
{
public:
  enum
  {
    ExecDialogMethod = 0,
    IsMimeDataAcceptedMethod,
    DropEventMethod
  };

  /// The answer of a declared method; null when it is missing or raised.
  PythonQtObjectPtr call(int method) const
  {
    PythonQtObjectPtr result;
    // callMethod() hands over a new reference; setNewRef() adopts it without another increment, so
    // it is released with the last pointer to it.
    result.setNewRef(this->PythonCppAPI.callMethod(method));
    return result;
  }

  qTarnelIO::IOProperties Properties;
  // Borrowed from the caller and set just for the duration of a Python call; null otherwise.
  const QMimeData* MimeData = nullptr;
  bool MimeDataAccepted = false;
  QDropEvent* DropEvent = nullptr;
  mutable qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
  QString PythonClassName;
};

//-----------------------------------------------------------------------------
qTarnelScriptedFileDialog::qTarnelScriptedFileDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedFileDialogPrivate)
{
  Q_D(qTarnelScriptedFileDialog);
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileDialogPrivate::ExecDialogMethod, "execDialog");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileDialogPrivate::IsMimeDataAcceptedMethod, "isMimeDataAccepted");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileDialogPrivate::DropEventMethod, "dropEvent");
}

// Defined here, where the private class is complete, because QScopedPointer needs the full type to
// delete it.
qTarnelScriptedFileDialog::~qTarnelScriptedFileDialog() = default;

bool qTarnelScriptedFileDialog::setPythonSource(const QString& filePath, const QString& className,
  bool missingClassIsExpected)
{
  Q_D(qTarnelScriptedFileDialog);
  if (!qTarnelScriptedIOHelper::bind(this, d->PythonCppAPI, filePath, className, "FileDialog", missingClassIsExpected,
        "qTarnelScriptedFileDialog::setPythonSource - "
        "Failed to load scripted file dialog: class %1 was not found in file %2",
        d->PythonClassName))
  {
    return false;
  }
  // Stored after success, so a failed rebinding leaves pythonSource() with the previous file.
  d->PythonSource = filePath;
  return true;
}

QString qTarnelScriptedFileDialog::pythonSource() const
{
  Q_D(const qTarnelScriptedFileDialog);
  return d->PythonSource;
}

PyObject* qTarnelScriptedFileDialog::self()
{
  Q_D(qTarnelScriptedFileDialog);
  return d->PythonCppAPI.pythonSelf();
}

qTarnelIO::IOProperties qTarnelScriptedFileDialog::ioProperties() const
{
  Q_D(const qTarnelScriptedFileDialog);
  return d->Properties;
}

const QMimeData* qTarnelScriptedFileDialog::mimeData() const
{
  Q_D(const qTarnelScriptedFileDialog);
  return d->MimeData;
}

QDropEvent* qTarnelScriptedFileDialog::dropEvent() const
{
  Q_D(const qTarnelScriptedFileDialog);
  return d->DropEvent;
}

void qTarnelScriptedFileDialog::acceptMimeData(bool accept)
{
  Q_D(qTarnelScriptedFileDialog);
  d->MimeDataAccepted = accept;
}

bool qTarnelScriptedFileDialog::exec(const qTarnelIO::IOProperties& ioProperties)
{
  Q_D(qTarnelScriptedFileDialog);
  d->Properties = ioProperties;
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileDialogPrivate::ExecDialogMethod);
  if (result.isNull())
  {
    return false;
  }
  bool value = false;
  if (!qTarnelScriptedIOHelper::toBool(result, value))
  {
    qWarning() << d->PythonSource << " - In" << d->PythonClassName << "class, function 'execDialog' "
               << "is expected to return a boolean";
    return false;
  }
  return value;
}

bool qTarnelScriptedFileDialog::isMimeDataAccepted(const QMimeData* mimeData) const
{
  Q_D(const qTarnelScriptedFileDialog);
  qTarnelScriptedFileDialogPrivate* mutableD = const_cast<qTarnelScriptedFileDialogPrivate*>(d);
  mutableD->MimeData = mimeData;
  // Reset first, or a true left by an earlier query would answer for a script that stays silent
  // this time.
  mutableD->MimeDataAccepted = false;
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileDialogPrivate::IsMimeDataAcceptedMethod);
  // Both tests are needed: a script that calls acceptMimeData(True) and then raises yields false,
  // and so does one that returns True without calling it.
  const bool accepted = !result.isNull() && d->MimeDataAccepted;
  mutableD->MimeData = nullptr;
  return accepted;
}

void qTarnelScriptedFileDialog::dropEvent(QDropEvent* event)
{
  Q_D(qTarnelScriptedFileDialog);
  d->DropEvent = event;
  d->MimeData = event ? event->mimeData() : nullptr;
  d->call(qTarnelScriptedFileDialogPrivate::DropEventMethod);
  // The event and its data belong to the caller and may be gone after this call, so no pointer to
  // them is kept.
  d->DropEvent = nullptr;
  d->MimeData = nullptr;
}

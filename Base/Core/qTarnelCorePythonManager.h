#ifndef __qTarnelCorePythonManager_h
#define __qTarnelCorePythonManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QVariant>

class qTarnelCorePythonManagerPrivate;

/// \brief Bridge of the core application to the embedded interpreter.
///
/// The GUI application hands one manager to the core application
/// (qTarnelCoreApplication::setCorePythonManager); none exists when scripting
/// is disabled. The interpreter itself is attached by the scripting layer;
/// until it is, the manager reports the interpreter as not initialised and the
/// core application skips every interpreter step.
class QTARNELBASEQTCORE_EXPORT qTarnelCorePythonManager : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;
  explicit qTarnelCorePythonManager(QObject* parent = nullptr);
  ~qTarnelCorePythonManager() override;

  /// \a text as a Python string literal: every backslash doubled, every
  /// single quote escaped, the whole in single quotes.
  Q_INVOKABLE static QString toPythonStringLiteral(QString text);

  /// Whether the interpreter runs.
  virtual bool isPythonInitialized() const;

  /// Whether an interpreter error was reported during the run.
  virtual bool pythonErrorOccured() const;

  /// Runs \a code in the main module; an invalid variant when nothing ran.
  virtual QVariant executeString(const QString& code);

  /// Runs the script file \a filePath in the main module.
  virtual void executeFile(const QString& filePath);

  /// The interpreter's main module; initialises the interpreter on first use.
  /// Null while no interpreter is attached.
  virtual void* mainContext();

  /// Whether a system exit raised by a script is turned into
  /// systemExitExceptionRaised() instead of ending the process.
  virtual void setSystemExitExceptionHandlerEnabled(bool enable);
  bool systemExitExceptionHandlerEnabled() const;

signals:
  /// A script raised a system exit with this code.
  void systemExitExceptionRaised(int exitCode);

protected:
  QScopedPointer<qTarnelCorePythonManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCorePythonManager);
  Q_DISABLE_COPY(qTarnelCorePythonManager);
};

#endif

#ifndef PythonQtSignalReceiver_h
#define PythonQtSignalReceiver_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QObject>

class PythonQtSignalReceiverPrivate;

/// Delivers Qt signals to Python callables. One receiver serves every
/// connection made from Python: each connection gets its own dynamic slot
/// number, and the receiver converts the signal's arguments and calls the
/// callable with as many of them as it accepts. Errors raised by the callable
/// are reported through PythonQt::handleError(). Connections go when their
/// sender is destroyed or when they are removed.
class PYTHONBRIDGE_EXPORT PythonQtSignalReceiver : public QObject
{
public:
  static PythonQtSignalReceiver* instance();
  /// Releases every connection (used when the bridge shuts down).
  static void cleanup();

  /// Returns false with a Python error when the connection cannot be made.
  bool addConnection(QObject* sender, int signalIndex, PyObject* callable);
  /// Removes the connections of the signal to \a callable (all of them when
  /// \a callable is null); returns how many were removed.
  int removeConnections(QObject* sender, int signalIndex, PyObject* callable);
  int connectionCount() const;

  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

protected:
  PythonQtSignalReceiver();
  ~PythonQtSignalReceiver() override;

private:
  PythonQtSignalReceiverPrivate* d;
  Q_DISABLE_COPY(PythonQtSignalReceiver)
};

#endif

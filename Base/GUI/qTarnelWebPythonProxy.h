#ifndef qTarnelWebPythonProxy_h
#define qTarnelWebPythonProxy_h

#include "qTarnelBaseQTGUIExport.h"

#include <QObject>
#include <QScopedPointer>

#include <functional>

class qTarnelWebPythonProxyPrivate;

/// \brief What a web page sees as "tarnelPython": Python code run in the
/// application's interpreter, only after the user allowed it.
///
/// Consent is asked once per page origin (scheme, host and port) for the
/// life of the proxy; it is never made permanent and never given without
/// asking. With Python switched off nothing runs and nothing is asked.
class QTARNELBASEQTGUI_EXPORT qTarnelWebPythonProxy : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool verbose READ verbose WRITE setVerbose NOTIFY verboseChanged)

public:
  enum EvalPythonMode
  {
    EvalInput = 0,
    FileInput = 1,
    SingleInput = 2
  };
  Q_ENUM(EvalPythonMode)

  explicit qTarnelWebPythonProxy(QObject* parent = nullptr);
  ~qTarnelWebPythonProxy() override;

  bool verbose() const;
  void setVerbose(bool value);

  /// Gives the origin of the page that calls (set by the web widget).
  void setOriginProvider(std::function<QString()> provider);
  /// Origins the user allowed so far.
  QStringList allowedOrigins() const;

public slots:
  QString evalPython(const QString& python, int mode);
  QString evalPython(const QString& python);

signals:
  void verboseChanged(bool value);

protected:
  bool isPythonEvaluationAllowed();

  QScopedPointer<qTarnelWebPythonProxyPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelWebPythonProxy);
  Q_DISABLE_COPY(qTarnelWebPythonProxy);
};

#endif

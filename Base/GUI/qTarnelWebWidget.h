#ifndef qTarnelWebWidget_h
#define qTarnelWebWidget_h

#include "qTarnelBaseQTGUIWebEngineExport.h"

#include <QPageLayout>
#include <QScopedPointer>
#include <QSslError>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class QNetworkReply;
class QWebEngineView;
class qTarnelWebPythonProxy;
class qTarnelWebWidgetPrivate;

/// \brief An embedded web page with a thin progress bar: web-channel objects
/// for the page ("tarnelPython" by default), navigation rules (hosts of its
/// own stay in the view, others can go to the desktop's browser), downloads
/// handed to a download dialog, JavaScript evaluation and PDF printing.
///
/// The DevTools port of the web engine is opened only when the developer
/// settings ask for it ("Developer/WebEngineRemoteDebuggingPort", in
/// developer mode), and then on the loopback address only.
class QTARNELBASEQTGUIWEBENGINE_EXPORT qTarnelWebWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(bool handleExternalUrlWithDesktopService READ handleExternalUrlWithDesktopService WRITE
      setHandleExternalUrlWithDesktopService)
  Q_PROPERTY(QStringList internalHosts READ internalHosts WRITE setInternalHosts)
  Q_PROPERTY(bool javaScriptConsoleMessageLoggingEnabled READ javaScriptConsoleMessageLoggingEnabled WRITE
      setJavaScriptConsoleMessageLoggingEnabled)
  Q_PROPERTY(QString url READ url WRITE setUrl)

public:
  explicit qTarnelWebWidget(QWidget* parent = nullptr);
  ~qTarnelWebWidget() override;

  Q_INVOKABLE QWebEngineView* webView();
  /// Runs \a js in the page; the value arrives with evalResult. Returns "".
  Q_INVOKABLE QString evalJS(const QString& js);
  Q_INVOKABLE QString url();
  Q_INVOKABLE void setHtml(const QString& html, const QUrl& baseUrl = QUrl());

  bool handleExternalUrlWithDesktopService() const;
  void setHandleExternalUrlWithDesktopService(bool enable);
  QStringList internalHosts() const;
  void setInternalHosts(const QStringList& hosts);
  bool javaScriptConsoleMessageLoggingEnabled() const;
  void setJavaScriptConsoleMessageLoggingEnabled(bool enable);

  qTarnelWebPythonProxy* pythonProxy() const;
  /// Outcome of the latest navigation decision.
  bool lastNavigationRequestAccepted() const;

  /// The web engine's remote debugging address for \a port: loopback only.
  static QString remoteDebuggingAddress(int port);

  virtual bool acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame);

signals:
  void evalResult(const QString& js, const QString& result);
  void loadStarted();
  void loadProgress(int progress);
  void loadFinished(bool ok);
  void pdfPrintingFinished(const QString& filePath, bool success);

public slots:
  void setUrl(const QString& url);
  void onDownloadStarted(QNetworkReply* reply);
  void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
  void onDownloadFinished(QNetworkReply* reply);
  void printToPdf(const QString& filePath);
  void printToPdf(const QString& filePath, const QPageLayout& pageLayout);

protected slots:
  virtual void initJavascript();
  virtual void onLoadStarted();
  virtual void onLoadProgress(int progress);
  virtual void onLoadFinished(bool ok);
  void handleSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

protected:
  qTarnelWebWidget(qTarnelWebWidgetPrivate* pimpl, QWidget* parent = nullptr);
  QScopedPointer<qTarnelWebWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelWebWidget);
  Q_DISABLE_COPY(qTarnelWebWidget);
};

#endif

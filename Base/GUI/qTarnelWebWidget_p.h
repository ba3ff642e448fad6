/*
 * Splits the web widget's internals into a page subclass, whose overrides receive the engine's
 * questions about navigation, new windows, console messages and certificates, and a private object
 * holding the view, page, channel and progress bar. Both keep a pointer back to the public widget.
 * The set-up steps are virtual, so a derived private class handed to the widget's protected
 * constructor can replace them.
 */
#ifndef qTarnelWebWidget_p_h
#define qTarnelWebWidget_p_h

#include "qTarnelWebWidget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QWebEnginePage>

class QProgressBar;
class QVBoxLayout;
class QWebChannel;
class QWebEngineDownloadItem;
class QWebEngineProfile;
class qTarnelWebEnginePage;

class qTarnelWebEnginePage : public QWebEnginePage
{
public:
  qTarnelWebEnginePage(QWebEngineProfile* profile, QObject* parent = nullptr);
  // Null until assigned from outside, since the constructor takes no widget.
  qTarnelWebWidget* WebWidget = nullptr;
  bool JavaScriptConsoleMessageLoggingEnabled = false;
  /// The web engine's own decision.
  bool defaultAcceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame)
  {
    // The qualified name bypasses virtual dispatch; an unqualified call would land in the override
    // below.
    return this->QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  }

protected:
  QWebEnginePage* createWindow(QWebEnginePage::WebWindowType type) override;
  void javaScriptConsoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel level, const QString& message,
    int lineNumber, const QString& sourceID) override;
  bool certificateError(const QWebEngineCertificateError& error) override;
  bool acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) override;
};

class QTARNELBASEQTGUIWEBENGINE_EXPORT qTarnelWebWidgetPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelWebWidget);

protected:
  qTarnelWebWidget* const q_ptr;

public:
  explicit qTarnelWebWidgetPrivate(qTarnelWebWidget& object);
  ~qTarnelWebWidgetPrivate() override;

  // Separate from the constructor, where a virtual call would not reach a derived class's version.
  virtual void init();
  virtual void initializeWebEngineProfile(QWebEngineProfile* profile);
  virtual void updateWebChannelScript(QByteArray& webChannelScript);
  virtual void initializeWebChannelTransport(QByteArray& webChannelScript);
  virtual void initializeWebChannel(QWebChannel* webChannel);

public slots:
  virtual void handleDownload(QWebEngineDownloadItem* download);
  void onAppAboutToQuit();

public:
  QElapsedTimer DownloadTime;
  bool HandleExternalUrlWithDesktopService = false;
  // Starts true, so it reads as accepted before any decision.
  bool NavigationRequestAccepted = true;
  QStringList InternalHosts;
  qTarnelWebEnginePage* WebEnginePage = nullptr;
  QWebEngineView* WebView = nullptr;
  QWebChannel* WebChannel = nullptr;
  qTarnelWebPythonProxy* PythonProxy = nullptr;
  QVBoxLayout* VerticalLayout = nullptr;
  QProgressBar* ProgressBar = nullptr;
};

#endif

/*
 * Embeds a web engine view with a progress bar in a widget and connects the page to the
 * application. Navigation requests go from the engine to the page and on to the widget, which
 * keeps them inside or hands them to the desktop. A script injected into the page opens a web
 * channel, through which the page reaches the Python proxy. The view owns the page and the page
 * owns the channel, so the three are deleted and nulled together, and methods that use the view or
 * page test for null first.
 */
#include "qTarnelWebWidget.h"
#include "qTarnelWebWidget_p.h"

#include "qTarnelWebDownloadWidget.h"
#include "qTarnelWebPythonProxy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QNetworkReply>
#include <QPageSize>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace
{
class qTarnelWebEngineView : public QWebEngineView
{
public:
  explicit qTarnelWebEngineView(QWidget* parent = nullptr)
    : QWebEngineView(parent)
  {
  }
  // A small preferred size in place of the view's own. It is a hint, not a minimum.
  QSize sizeHint() const override { return QSize(150, 150); }
};
} // namespace

//----------------------------------------------------------------------------
qTarnelWebEnginePage::qTarnelWebEnginePage(QWebEngineProfile* profile, QObject* parent)
  : QWebEnginePage(profile, parent)
{
}

// Returning null means that a link or script asking for a new window or tab gets none.
QWebEnginePage* qTarnelWebEnginePage::createWindow(QWebEnginePage::WebWindowType type)
{
  Q_UNUSED(type);
  qWarning() << "qTarnelWebEnginePage: createWindow not implemented";
  return nullptr;
}

// Messages of the info level go to qInfo, warnings and errors both to qWarning. The base class is
// called whether or not logging is on.
void qTarnelWebEnginePage::javaScriptConsoleMessage(QWebEnginePage::JavaScriptConsoleMessageLevel level,
  const QString& message, int lineNumber, const QString& sourceID)
{
  if (this->JavaScriptConsoleMessageLoggingEnabled)
  {
    if (level == QWebEnginePage::InfoMessageLevel)
    {
      qInfo().noquote() << sourceID << lineNumber << message;
    }
    else
    {
      qWarning().noquote() << sourceID << lineNumber << message;
    }
  }
  QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

// Returning false rejects the certificate, so the page does not load; the debug line tells which
// host it was.
bool qTarnelWebEnginePage::certificateError(const QWebEngineCertificateError& error)
{
  qDebug().noquote() << "[SSL] [" + error.url().host().trimmed() + "]" << error.errorDescription();
  return false;
}

// The widget decides, and for addresses it keeps inside it calls the page's
// defaultAcceptNavigationRequest(). Calling this override from there instead would recurse without
// end. Until init() has set WebWidget, the base class answers.
bool qTarnelWebEnginePage::acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
  bool isMainFrame)
{
  if (!this->WebWidget)
  {
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  }
  return this->WebWidget->acceptNavigationRequest(url, type, isMainFrame);
}

//----------------------------------------------------------------------------
qTarnelWebWidgetPrivate::qTarnelWebWidgetPrivate(qTarnelWebWidget& object)
  : q_ptr(&object)
{
}

qTarnelWebWidgetPrivate::~qTarnelWebWidgetPrivate() = default;

QString qTarnelWebWidget::remoteDebuggingAddress(int port)
{
  return QString("127.0.0.1:%1").arg(port);
}

// Builds the widget's contents. The order matters: the page must exist before
// initializeWebEngineProfile() adds scripts to it, and the proxy before initializeWebChannel()
// registers it.
void qTarnelWebWidgetPrivate::init()
{
  Q_Q(qTarnelWebWidget);
  if (q->objectName().isEmpty())
  {
    q->setObjectName("qTarnelWebWidget");
  }
  q->resize(564, 346);
  this->VerticalLayout = new QVBoxLayout(q);
  this->VerticalLayout->setObjectName("verticalLayout");
  this->VerticalLayout->setContentsMargins(0, 0, 0, 0);
  this->ProgressBar = new QProgressBar(q);
  this->ProgressBar->setObjectName("ProgressBar");
  this->VerticalLayout->addWidget(this->ProgressBar);

  // Created without a parent: inserting it in the layout further down makes it a child of the
  // widget.
  this->WebView = new qTarnelWebEngineView;
  this->WebView->setObjectName("WebView");
  QSettings settings;
  const bool developerMode = settings.value("Developer/DeveloperMode", false).toBool();
  // The DevTools port lets any local process drive the pages: only on
  // request, and only on the loopback address.
  const int debuggingPort = settings.value("Developer/WebEngineRemoteDebuggingPort", 0).toInt();
  // Ports 1 to 65535 count; the default 0 leaves debugging off. A value already in the environment
  // wins, and since the variable belongs to the whole process, a second widget finds the one set
  // by the first.
  if (developerMode && debuggingPort > 0 && debuggingPort < 65536 &&
      !qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"))
  {
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", qTarnelWebWidget::remoteDebuggingAddress(debuggingPort).toLatin1());
  }
  this->PythonProxy = new qTarnelWebPythonProxy(q);
  // Called at each request from the page, so it gives the origin of the page shown at that moment.
  // The proxy is a child of the widget and outlives the view, hence the null test.
  this->PythonProxy->setOriginProvider([this]() {
    if (!this->WebView)
    {
      return QString();
    }
    const QUrl url = this->WebView->url();
    return url.scheme() == "data"
             ? QString("data:")
             : url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                 .toString();
  });
  // The default profile is shared by the views that use it, so its download signal also reports
  // downloads of other pages; handleDownload() sorts them out.
  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  // As a child of the view, the page is deleted with it.
  this->WebEnginePage = new qTarnelWebEnginePage(profile, this->WebView);
  this->WebEnginePage->WebWidget = q;
  this->WebEnginePage->JavaScriptConsoleMessageLoggingEnabled = developerMode;
  this->WebView->setPage(this->WebEnginePage);
  this->initializeWebEngineProfile(profile);
  this->WebChannel = new QWebChannel(this->WebEnginePage);
  this->initializeWebChannel(this->WebChannel);
  this->WebEnginePage->setWebChannel(this->WebChannel);
  QObject::connect(QCoreApplication::instance(), SIGNAL(aboutToQuit()), this, SLOT(onAppAboutToQuit()));
  // Index 0 puts the view above the progress bar, which is already in the layout.
  this->VerticalLayout->insertWidget(0, this->WebView);
  QObject::connect(this->WebView, SIGNAL(loadStarted()), q, SLOT(onLoadStarted()));
  QObject::connect(this->WebView, SIGNAL(loadProgress(int)), q, SLOT(onLoadProgress(int)));
  QObject::connect(this->WebView, SIGNAL(loadFinished(bool)), q, SLOT(onLoadFinished(bool)));
  QObject::connect(this->WebView, SIGNAL(loadProgress(int)), this->ProgressBar, SLOT(setValue(int)));
  QObject::connect(this->WebEnginePage, SIGNAL(pdfPrintingFinished(QString, bool)), q,
    SIGNAL(pdfPrintingFinished(QString, bool)));
  this->ProgressBar->setVisible(false);
  // Pages that set no background of their own show the window's colour.
  this->WebEnginePage->setBackgroundColor(q->palette().color(QPalette::Window));
}

void qTarnelWebWidgetPrivate::initializeWebEngineProfile(QWebEngineProfile* profile)
{
  if (!profile)
  {
    qWarning() << "virtual void qTarnelWebWidgetPrivate::initializeWebEngineProfile(QWebEngineProfile *)"
               << "Invalid profile";
    return;
  }
  // The script's name serves as the mark that this page is set up: a second call adds neither the
  // script nor the connection again.
  if (this->WebEnginePage->scripts().findScript("qwebchannel_appended.js").isNull())
  {
    QFile file(":/qtwebchannel/qwebchannel.js");
    if (file.open(QIODevice::ReadOnly))
    {
      QByteArray script = file.readAll();
      this->updateWebChannelScript(script);
      QWebEngineScript webChannel;
      webChannel.setSourceCode(QString::fromLatin1(script.constData()));
      webChannel.setName("qwebchannel_appended.js");
      // The page's own scripts run in the main world; in another one they would not see
      // window.tarnelPython.
      webChannel.setWorldId(QWebEngineScript::MainWorld);
      // Injected before the page's own scripts run. The proxy object itself arrives later, in the
      // channel's callback, so a page script cannot count on it at its very first line.
      webChannel.setInjectionPoint(QWebEngineScript::DocumentCreation);
      webChannel.setRunsOnSubFrames(false);
      this->WebEnginePage->scripts().insert(webChannel);
    }
    else
    {
      qWarning().noquote() << QString("Couldn't open qwebchannel.js file: %1").arg(file.errorString());
    }
    QObject::connect(profile, SIGNAL(downloadRequested(QWebEngineDownloadItem*)), this,
      SLOT(handleDownload(QWebEngineDownloadItem*)), Qt::UniqueConnection);
  }
}

// Appends to Qt's library code a statement that opens the channel. What
// initializeWebChannelTransport() adds lands inside the callback's body, where the variable
// channel is defined; the last line closes it.
void qTarnelWebWidgetPrivate::updateWebChannelScript(QByteArray& webChannelScript)
{
  webChannelScript.append("\nnew QWebChannel(qt.webChannelTransport, function(channel) {\n");
  this->initializeWebChannelTransport(webChannelScript);
  webChannelScript.append("});\n");
}

void qTarnelWebWidgetPrivate::initializeWebChannelTransport(QByteArray& webChannelScript)
{
  // The name after channel.objects must be the one given to registerObject() in
  // initializeWebChannel(), or the page gets undefined.
  webChannelScript.append(" window.tarnelPython = channel.objects.tarnelPython;\n");
}

void qTarnelWebWidgetPrivate::initializeWebChannel(QWebChannel* webChannel)
{
  // Makes the proxy's public slots, signals and properties available to the page. This happens
  // before the channel is attached to the page, so the object is there when the page's client
  // connects.
  webChannel->registerObject("tarnelPython", this->PythonProxy);
}

void qTarnelWebWidgetPrivate::handleDownload(QWebEngineDownloadItem* download)
{
  Q_Q(qTarnelWebWidget);
  // The profile's signal reaches the widgets connected to it, whichever page started the download;
  // the page comparison leaves it to the widget that owns that page.
  if (!download || !this->WebEnginePage || download->page() != this->WebEnginePage)
  {
    return;
  }
  qTarnelWebDownloadWidget* dialog = new qTarnelWebDownloadWidget(q);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  // Runs within the engine's signal, because a download that nobody has accepted when the signal
  // returns is cancelled.
  dialog->handleDownload(download);
}

// Deletes the view while the application object still exists, not later in the widget's
// destructor. Page and channel go with it, so their pointers are cleared too. The proxy and the
// progress bar belong to the widget and stay.
void qTarnelWebWidgetPrivate::onAppAboutToQuit()
{
  if (this->WebView)
  {
    this->WebView->setParent(nullptr);
    delete this->WebView;
    this->WebView = nullptr;
    this->WebEnginePage = nullptr;
    this->WebChannel = nullptr;
  }
}

//----------------------------------------------------------------------------
qTarnelWebWidget::qTarnelWebWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new qTarnelWebWidgetPrivate(*this))
{
  Q_D(qTarnelWebWidget);
  d->init();
}

// Does not call init(): a derived class passes its own private object and has to call init() on
// it, otherwise there is no view, page or progress bar.
qTarnelWebWidget::qTarnelWebWidget(qTarnelWebWidgetPrivate* pimpl, QWidget* parent)
  : QWidget(parent)
  , d_ptr(pimpl)
{
}

qTarnelWebWidget::~qTarnelWebWidget()
{
  Q_D(qTarnelWebWidget);
  // The page goes before the channel's objects that it may still call.
  if (d->WebView)
  {
    delete d->WebView;
    d->WebView = nullptr;
    d->WebEnginePage = nullptr;
    d->WebChannel = nullptr;
  }
}

QWebEngineView* qTarnelWebWidget::webView()
{
  Q_D(qTarnelWebWidget);
  return d->WebView;
}

// The script runs asynchronously, so the returned string is empty in every case. The result comes
// with evalResult(), together with the script's text to tell which call it answers. A value with
// no text form gives an empty string.
QString qTarnelWebWidget::evalJS(const QString& js)
{
  Q_D(qTarnelWebWidget);
  if (d->WebEnginePage)
  {
    // The answer may come after the widget is gone; the guarded pointer is null then and the
    // result is dropped.
    QPointer<qTarnelWebWidget> self(this);
    d->WebEnginePage->runJavaScript(js, [self, js](const QVariant& value) {
      if (self)
      {
        emit self->evalResult(js, value.toString());
      }
    });
  }
  return QString();
}

QString qTarnelWebWidget::url()
{
  Q_D(qTarnelWebWidget);
  return d->WebView ? d->WebView->url().toString() : QString();
}

void qTarnelWebWidget::setUrl(const QString& url)
{
  Q_D(qTarnelWebWidget);
  if (d->WebView)
  {
    // Tolerant parsing repairs small mistakes, such as a space, which becomes %20.
    d->WebView->setUrl(QUrl(url, QUrl::TolerantMode));
  }
}

void qTarnelWebWidget::setHtml(const QString& html, const QUrl& baseUrl)
{
  Q_D(qTarnelWebWidget);
  if (d->WebView)
  {
    // The engine loads the text as a data: address, which acceptNavigationRequest() keeps inside.
    // Qt limits such content to 2 MB after percent-encoding; larger text fails to load.
    d->WebView->setHtml(html, baseUrl);
  }
}

bool qTarnelWebWidget::handleExternalUrlWithDesktopService() const
{
  Q_D(const qTarnelWebWidget);
  return d->HandleExternalUrlWithDesktopService;
}

// While this is off, the list of internal hosts has no effect and navigation stays inside.
void qTarnelWebWidget::setHandleExternalUrlWithDesktopService(bool enable)
{
  Q_D(qTarnelWebWidget);
  d->HandleExternalUrlWithDesktopService = enable;
}

QStringList qTarnelWebWidget::internalHosts() const
{
  Q_D(const qTarnelWebWidget);
  return d->InternalHosts;
}

void qTarnelWebWidget::setInternalHosts(const QStringList& hosts)
{
  Q_D(qTarnelWebWidget);
  d->InternalHosts = hosts;
}

bool qTarnelWebWidget::javaScriptConsoleMessageLoggingEnabled() const
{
  Q_D(const qTarnelWebWidget);
  return d->WebEnginePage && d->WebEnginePage->JavaScriptConsoleMessageLoggingEnabled;
}

void qTarnelWebWidget::setJavaScriptConsoleMessageLoggingEnabled(bool enable)
{
  Q_D(qTarnelWebWidget);
  if (d->WebEnginePage)
  {
    d->WebEnginePage->JavaScriptConsoleMessageLoggingEnabled = enable;
  }
}

qTarnelWebPythonProxy* qTarnelWebWidget::pythonProxy() const
{
  Q_D(const qTarnelWebWidget);
  return d->PythonProxy;
}

// The answer given to the latest navigation request, whether it was kept inside or not.
bool qTarnelWebWidget::lastNavigationRequestAccepted() const
{
  Q_D(const qTarnelWebWidget);
  return d->NavigationRequestAccepted;
}

// An address stays inside if its host is listed, if it is a data: address, or if desktop handling
// is off; the page's default handling then has the last word. Otherwise http and https addresses
// go to the desktop's browser and other schemes are just logged.
bool qTarnelWebWidget::acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
  Q_D(qTarnelWebWidget);
  const bool internal = d->InternalHosts.contains(url.host(QUrl::FullyDecoded)) || url.scheme() == "data" ||
                        !d->HandleExternalUrlWithDesktopService;
  if (internal)
  {
    d->NavigationRequestAccepted =
      d->WebEnginePage ? d->WebEnginePage->defaultAcceptNavigationRequest(url, type, isMainFrame) : true;
    return d->NavigationRequestAccepted;
  }
  // Only web addresses go to the desktop: a page must not open local files or
  // start the handlers of other schemes.
  if (url.scheme() != "https" && url.scheme() != "http")
  {
    qWarning() << "Refused to open url of scheme" << url.scheme() << "outside the application:" << url;
  }
  else if (!QDesktopServices::openUrl(url))
  {
    qWarning() << "Failed to open url:" << url;
  }
  // Refused here even when the desktop has opened the address, so the view stays on its present
  // page.
  d->NavigationRequestAccepted = false;
  return false;
}

// Shows a network reply's progress in the same bar that page loads use. The clock started here is
// the base for the speed in onDownloadProgress().
void qTarnelWebWidget::onDownloadStarted(QNetworkReply* reply)
{
  Q_D(qTarnelWebWidget);
  connect(reply, SIGNAL(downloadProgress(qint64, qint64)), this, SLOT(onDownloadProgress(qint64, qint64)));
  d->DownloadTime.start();
  d->ProgressBar->setVisible(true);
}

void qTarnelWebWidget::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
  Q_D(qTarnelWebWidget);
  // At least 1 ms, so a report in the first millisecond, or without a started clock, does not
  // divide by zero.
  const qint64 elapsed = qMax<qint64>(1, d->DownloadTime.isValid() ? d->DownloadTime.elapsed() : 1);
  // Average since the start, in bytes per second. For example, 3145728 bytes in 2000 ms give
  // 1572864, which is above 1048576 and is shown as 1.5 MB/s.
  double speed = bytesReceived * 1000.0 / elapsed;
  QString unit;
  if (speed < 1024)
  {
    unit = "bytes/sec";
  }
  else if (speed < 1024 * 1024)
  {
    speed /= 1024;
    unit = "kB/s";
  }
  else
  {
    speed /= 1024 * 1024;
    unit = "MB/s";
  }
  d->ProgressBar->setFormat(QString("%p% (%1 %2)").arg(speed, 3, 'f', 1).arg(tr(qPrintable(unit))));
  // The bar counts in int: sizes past 2 GiB are halved until they fit.
  while (bytesTotal > 2147483647LL)
  {
    bytesTotal /= 2;
    bytesReceived /= 2;
  }
  d->ProgressBar->setMaximum(static_cast<int>(bytesTotal));
  d->ProgressBar->setValue(static_cast<int>(bytesReceived));
}

void qTarnelWebWidget::onDownloadFinished(QNetworkReply* reply)
{
  Q_UNUSED(reply);
  Q_D(qTarnelWebWidget);
  d->ProgressBar->reset();
  d->ProgressBar->setVisible(false);
}

void qTarnelWebWidget::printToPdf(const QString& filePath)
{
  // A4 upright with no margins.
  this->printToPdf(filePath,
    QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
}

void qTarnelWebWidget::printToPdf(const QString& filePath, const QPageLayout& pageLayout)
{
  Q_D(qTarnelWebWidget);
  if (d->WebEnginePage)
  {
    // Returns before the file is written; pdfPrintingFinished() tells the outcome. Without a page
    // nothing is printed and no signal follows.
    d->WebEnginePage->printToPdf(filePath, pageLayout);
  }
}

void qTarnelWebWidget::initJavascript() {}

void qTarnelWebWidget::onLoadStarted()
{
  Q_D(qTarnelWebWidget);
  // Removes the speed text that onDownloadProgress() may have left in the format.
  d->ProgressBar->setFormat("%p%");
  d->ProgressBar->setVisible(true);
  emit this->loadStarted();
}

void qTarnelWebWidget::onLoadProgress(int progress)
{
  emit this->loadProgress(progress);
}

void qTarnelWebWidget::onLoadFinished(bool ok)
{
  Q_D(qTarnelWebWidget);
  d->ProgressBar->reset();
  d->ProgressBar->setVisible(false);
  emit this->loadFinished(ok);
}

// Logs the errors without calling ignoreSslErrors(), so Qt lets the request fail.
void qTarnelWebWidget::handleSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
  for (const QSslError& error : errors)
  {
    qDebug().noquote() << "[SSL] [" + reply->url().host().trimmed() + "]" << error.errorString();
  }
}

/*
 * Shows the extensions catalogue page inside the application and ties it to the extensions manager
 * model in both directions. The page reaches the application through two web channel objects, one
 * that reloads the page and one that answers queries and asks the user before it installs or
 * uninstalls. The model's signals travel the other way, as scripts sent through runInPage() and as
 * signals passed on by the model's proxy. Loading goes through refresh(), which needs a model and
 * ends in either the catalogue or a failure page. A timer watches the load, and ShowingFailurePage
 * keeps catalogue scripts away from the failure page.
 */
#include "qTarnelExtensionsServerWidget.h"
#include "qTarnelWebWidget_p.h"

#include "qTarnelApplication.h"
#include "qTarnelExtensionsManagerWidget.h"

#include <qTarnelExtensionsManagerModel.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineDownloadItem>
#include <QWebEngineView>

namespace
{
/// What the catalogue page may ask for: a reload.
class ExtensionInstallWidgetWebChannelProxy : public QObject
{
  Q_OBJECT
public:
  qTarnelExtensionsServerWidget* InstallWidget = nullptr;
public slots:
  void refresh()
  {
    // The pointer stays null until the private class's constructor sets it. The failure page's
    // "Try Again" button also arrives here, so a retry checks the install prerequisites again
    // before it loads anything.
    if (this->InstallWidget)
    {
      this->InstallWidget->refresh();
    }
  }
};

/// What the catalogue page may do with the extensions: queries, and
/// installs and uninstalls that the user confirms. The model itself is not
/// published: a page must not install code without the user.
class ExtensionsModelWebChannelProxy : public QObject
{
  Q_OBJECT
public:
  // Becomes null by itself when the model is destroyed. The slots test it first and then answer
  // with an empty list, an empty string or false, so a page that is still open gets a harmless
  // answer when there is no model.
  QPointer<qTarnelExtensionsManagerModel> Model;

  static bool confirm(const QString& title, const QString& text)
  {
    // Only Yes counts as consent; any other result of the dialog, such as No, is a refusal.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    return qTarnelApplication::runModal(&box) == QMessageBox::Yes;
  }

public slots:
  QStringList installedExtensions() const { return this->Model ? this->Model->installedExtensions() : QStringList(); }
  bool isExtensionInstalled(const QString& name) const
  {
    return this->Model && this->Model->isExtensionInstalled(name);
  }
  bool isExtensionScheduledForUninstall(const QString& name) const
  {
    return this->Model && this->Model->isExtensionScheduledForUninstall(name);
  }
  bool isExtensionBookmarked(const QString& name) const
  {
    return this->Model && this->Model->isExtensionBookmarked(name);
  }
  QStringList checkInstallPrerequisites() const
  {
    return this->Model ? this->Model->checkInstallPrerequisites() : QStringList();
  }
  QString tarnelRevision() const { return this->Model ? this->Model->tarnelRevision() : QString(); }
  QString tarnelOs() const { return this->Model ? this->Model->tarnelOs() : QString(); }
  QString tarnelArch() const { return this->Model ? this->Model->tarnelArch() : QString(); }
  void setExtensionBookmarked(const QString& name, bool value)
  {
    if (this->Model)
    {
      this->Model->setExtensionBookmarked(name, value);
    }
  }
  bool downloadAndInstallExtensionByName(const QString& name)
  {
    // The tests run from left to right, so the user is asked only when there is a model and the
    // extension is not yet installed. A refusal and an extension that is already installed both
    // return false to the page.
    if (!this->Model || this->Model->isExtensionInstalled(name) ||
        !confirm(qTarnelExtensionsManagerModel::tr("Install extension ?"),
          qTarnelExtensionsManagerModel::tr("Do you want to install '%1' now?").arg(name)))
    {
      return false;
    }
    return this->Model->downloadAndInstallExtensionByName(name, true, false);
  }
  bool downloadAndInstallExtension(const QString& extensionId)
  {
    if (!this->Model)
    {
      return false;
    }
    // The page passes a catalogue identifier while the install works by name, so the identifier is
    // looked up among the server's extensions. Going on through
    // downloadAndInstallExtensionByName() keeps the question to the user on this path too. An
    // identifier that is not found returns false without a dialog.
    const QVariantMap all = this->catalogue();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
    {
      if (it.value().toString() == extensionId)
      {
        return this->downloadAndInstallExtensionByName(it.key());
      }
    }
    return false;
  }
  bool scheduleExtensionForUninstall(const QString& name)
  {
    if (!this->Model || !this->Model->isExtensionInstalled(name) ||
        !confirm(QObject::tr("Uninstall extension ?"), QObject::tr("Do you want to uninstall '%1'?").arg(name)))
    {
      return false;
    }
    // An extension that is loaded is only scheduled for uninstall, while one that is not loaded is
    // uninstalled at once. The page gets the result of whichever call was made.
    return this->Model->isExtensionLoaded(name) ? this->Model->scheduleExtensionForUninstall(name)
                                                : this->Model->uninstallExtension(name);
  }
  bool cancelExtensionScheduledForUninstall(const QString& name)
  {
    return this->Model && this->Model->cancelExtensionScheduledForUninstall(name);
  }

signals:
  // Nothing in this class emits these signals. setExtensionsManagerModel() connects the model's
  // signals of the same signatures to them, and the web channel makes them available to the page's
  // scripts.
  void extensionInstalled(const QString& extensionName);
  void extensionUninstalled(const QString& extensionName);
  void extensionScheduledForUninstall(const QString& extensionName);
  void extensionCancelledScheduleForUninstall(const QString& extensionName);

private:
  /// Extension name to catalogue identifier.
  QVariantMap catalogue() const
  {
    // Built anew from the server metadata at each call, so it follows the model's current list.
    // The map is sorted by name, so if two names had the same identifier, the search in
    // downloadAndInstallExtension() would take the first in that order.
    QVariantMap ids;
    if (!this->Model)
    {
      return ids;
    }
    const QStringList names = this->Model->serverExtensionNames();
    for (const QString& name : names)
    {
      ids.insert(name,
        this->Model->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromServer).value("extension_id"));
    }
    return ids;
  }
};
} // namespace

class qTarnelExtensionsServerWidgetPrivate : public qTarnelWebWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsServerWidget);

public:
  explicit qTarnelExtensionsServerWidgetPrivate(qTarnelExtensionsServerWidget& object)
    : qTarnelWebWidgetPrivate(object)
  {
    // The private object is created in the argument list of the widget's base class constructor,
    // before the widget itself is constructed. Only the address may be stored here; calling a
    // method of the widget at this point would be too early.
    this->InstallWidgetProxy.InstallWidget = &object;
    this->HandleExternalUrlWithDesktopService = true;
  }
  void initializeWebChannelTransport(QByteArray& webChannelScript) override;
  void initializeWebChannel(QWebChannel* webChannel) override;
  void setFailurePage(const QStringList& errors);
  /// The error page for the catalogue page that did not load.
  void setLoadFailurePage();
  void handleDownload(QWebEngineDownloadItem* download) override;
  void updateTheme();
  void setDarkThemeEnabled(bool enabled);

  // Not owned: the widget never deletes it, and setExtensionsManagerModel() replaces it.
  // ModelProxy.Model is set along with it.
  qTarnelExtensionsManagerModel* Model = nullptr;
  bool BrowsingEnabled = true;
  bool ShowingFailurePage = false;
  /// The last address the page was let go to, and the one whose load
  /// failed and brought up the failure page.
  QUrl NavigationUrl;
  // Kept apart from NavigationUrl because a later main frame navigation overwrites that one, while
  // handleDownload() still has to compare with the address that failed.
  QUrl FailedUrl;
  ExtensionInstallWidgetWebChannelProxy InstallWidgetProxy;
  ExtensionsModelWebChannelProxy ModelProxy;
  /// Ends a catalogue page that receives nothing for the model's network
  /// time-out (a server that accepts and never answers would leave the page
  /// loading for minutes), or that has not loaded within its overall
  /// time-out (a server that sends a byte now and then). Only the time the
  /// application listens counts: while it is busy (a long list being
  /// filled) the page's data cannot come in, and a working server's page
  /// was taken for a failed one as soon as the application was back.
  void startLoadWatch(int timeOut, int overallTimeOut);
  void stopLoadWatch();
  void watchLoad();
  QTimer LoadWatch;
  QElapsedTimer LastWatch;
  // Silent and Loading are milliseconds of listened time. Progress of the load sets Silent back to
  // zero, while Loading runs on until startLoadWatch() begins a new count.
  qint64 Silent = 0;
  qint64 Loading = 0;
  int LoadTimeOut = 0;
  int OverallLoadTimeOut = 0;
};

void qTarnelExtensionsServerWidgetPrivate::startLoadWatch(int timeOut, int overallTimeOut)
{
  this->LoadTimeOut = timeOut;
  this->OverallLoadTimeOut = overallTimeOut;
  this->Silent = 0;
  this->Loading = 0;
  // A time-out of zero or less switches off its own check. With both off there is nothing to
  // watch, and a timer left from an earlier load is stopped.
  if (timeOut <= 0 && overallTimeOut <= 0)
  {
    this->LoadWatch.stop();
    return;
  }
  // A tenth of the shorter time-out, so that an ending comes at most that
  // much late; at most a quarter of a second.
  int shorter = timeOut > 0 ? timeOut : overallTimeOut;
  // When only one time-out is positive, that one is used; when both are, the smaller. For 1000 and
  // 600 the shorter is 600, which gives a tick every 60 ms. For 30000 and 0 a tenth would be 3000,
  // cut to 250. The lower bound of 1 keeps a time-out under 10 ms from giving an interval of 0.
  if (overallTimeOut > 0)
  {
    shorter = qMin(shorter, overallTimeOut);
  }
  this->LoadWatch.setInterval(qBound(1, shorter / 10, 250));
  // The clock has to run before the first tick, because watchLoad() measures each step with
  // restart().
  this->LastWatch.start();
  this->LoadWatch.start();
}

void qTarnelExtensionsServerWidgetPrivate::stopLoadWatch()
{
  this->LoadWatch.stop();
}

void qTarnelExtensionsServerWidgetPrivate::watchLoad()
{
  Q_Q(qTarnelExtensionsServerWidget);
  // A tick that comes late comes after the application was busy: of that
  // time only one interval counts.
  const qint64 listened = qMin<qint64>(this->LastWatch.restart(), this->LoadWatch.interval());
  this->Silent += listened;
  this->Loading += listened;
  const bool silent = this->LoadTimeOut > 0 && this->Silent >= this->LoadTimeOut;
  const bool tooLong = this->OverallLoadTimeOut > 0 && this->Loading >= this->OverallLoadTimeOut;
  // The model is needed because setLoadFailurePage() reads the catalogue address from it. That
  // call also stops the timer, so one load is ended by the watch only once.
  if ((silent || tooLong) && this->Model)
  {
    q->webView()->stop();
    this->setLoadFailurePage();
  }
}

void qTarnelExtensionsServerWidgetPrivate::initializeWebChannelTransport(QByteArray& webChannelScript)
{
  // The added lines read the script's channel variable and come after what the base class puts
  // into the script. The two object names must match those given to registerObject(), or the
  // page's window variables stay undefined.
  this->qTarnelWebWidgetPrivate::initializeWebChannelTransport(webChannelScript);
  webChannelScript.append(" window.extensions_manager_model = channel.objects.extensions_manager_model;\n"
                          " window.extensions_install_widget = channel.objects.extensions_install_widget;\n");
}

void qTarnelExtensionsServerWidgetPrivate::initializeWebChannel(QWebChannel* webChannel)
{
  this->qTarnelWebWidgetPrivate::initializeWebChannel(webChannel);
  // Only the reload object is registered here, as it does not depend on a model. The model's proxy
  // is registered in setExtensionsManagerModel(), once there is a model to stand behind it.
  webChannel->registerObject("extensions_install_widget", &this->InstallWidgetProxy);
}

void qTarnelExtensionsServerWidgetPrivate::setFailurePage(const QStringList& errors)
{
  Q_Q(qTarnelExtensionsServerWidget);
  QStringList items;
  for (const QString& error : errors)
  {
    // Each error goes into the page as markup, which is how setLoadFailurePage() gets its address
    // shown in bold.
    items << QString("<li>%1</li>").arg(error);
  }
  // All seven values are given to a single arg() call, which fills the places in one pass. An
  // error text that itself contains something like "%2", as an encoded address may, is therefore
  // left as it is; a chain of arg() calls would replace it.
  const QString html =
    QString(
      "<style type=\"text/css\">"
      "  div.viewWrapperTarnel{font-family:'Lucida Grande','Lucida Sans Unicode',helvetica,arial,Verdana,sans-serif;"
      "font-size:13px;margin-left:8px;color:#777777;}"
      "  div.extensionsHeader,div.extensionsBody{margin-right:10px;}"
      "  div.extensionsHeader{height:45px;border-bottom:1px solid #d0d0d0;}"
      "  div.extensionsTitle{float:left;font-size:24px;font-weight:bolder;margin-top:10px;}"
      "  div.error{position:relative;min-width:13em;max-width:52em;margin:4em auto;border:1px solid threedshadow;"
      "border-radius:10px;padding:3em;-webkit-padding-start:30px;background:url(qrc:/Icons/ExtensionError.svg) no-repeat "
      "left center;background-origin:content-box;}"
      "  p.errorTitle,div.errorDescription{-webkit-margin-start:80px;}"
      "  h1{margin:0 0 0.6em;}"
      "  ul{list-style:square outside;margin:0;-webkit-margin-start:1.5em;padding:0;}"
      "  li{margin-bottom:0.5em;}"
      "  button#errorTryAgain{margin-top:2em;}"
      "</style>"
      "<div class=\"viewWrapperTarnel\">"
      "  <div class=\"extensionsHeader\"><div class=\"extensionsTitle\">%1</div></div>"
      "  <div class=\"extensionsBody\">"
      "    <div class=\"error\">"
      "      <p class=\"errorTitle\"><h1>%2</h1></p>"
      "      <div class=\"errorDescription\"><ul>%3\n<li><b>%4</b> <a href=\"%5\">%6</a></li></ul>"
      "      <button id=\"errorTryAgain\" onclick=\"window.extensions_install_widget.refresh();\" autofocus>%7</button>"
      "      </div>"
      "    </div>"
      "  </div>"
      "</div>")
      .arg(qTarnelExtensionsServerWidget::tr("Tarnel Extensions"),
        qTarnelExtensionsServerWidget::tr("Extensions can not be installed."), items.join("\n"),
        qTarnelExtensionsServerWidget::tr(
          "Extensions manager requires <em>Tarnel</em> to be installed. Open the disk image (.dmg) file, "
          "drag <em>Tarnel.app</em> into the the <em>Applications</em> folder, and launch "
          "<em>Tarnel</em> from the <em>Applications</em> folder."),
        "https://docs.tarnel.org/en/latest/user_guide/getting_started.html#installing-tarnel",
        qTarnelExtensionsServerWidget::tr("Read more..."), qTarnelExtensionsServerWidget::tr("Try Again"));
  // Set before setHtml(), because the failure page goes through the load handlers as well. When it
  // finishes loading, updateTheme() must already see the flag and send no script.
  this->ShowingFailurePage = true;
  q->setHtml(html);
}

void qTarnelExtensionsServerWidgetPrivate::setLoadFailurePage()
{
  this->stopLoadWatch();
  // Must be saved before setFailurePage() starts another load. The text shown to the user names
  // the catalogue's address, not this one, which may be a link followed from the catalogue.
  // Callers make sure that Model is set.
  this->FailedUrl = this->NavigationUrl;
  this->setFailurePage(QStringList{ QString("Failed to load extension page using this URL: <strong>%1</strong>")
                                      .arg(this->Model->extensionsListUrl().toString()) });
}

void qTarnelExtensionsServerWidgetPrivate::handleDownload(QWebEngineDownloadItem* download)
{
  Q_Q(qTarnelExtensionsServerWidget);
  // A link of the catalogue to a file is a load that ends as a download:
  // the page reports it as failed, and the failure page took the
  // catalogue's place. The catalogue comes back.
  const bool fromCatalogue = download && download->page() == this->WebEnginePage && this->ShowingFailurePage &&
                             !this->FailedUrl.isEmpty() && download->url() == this->FailedUrl;
  this->qTarnelWebWidgetPrivate::handleDownload(download);
  if (fromCatalogue)
  {
    // Cleared so that a further download of the same address does not reload the catalogue again.
    this->FailedUrl = QUrl();
    q->refresh();
  }
}

void qTarnelExtensionsServerWidgetPrivate::updateTheme()
{
  Q_Q(qTarnelExtensionsServerWidget);
  // The theme is recognised by the style's object name, in any letter case. Any other style, or
  // none, gives the light theme. This runs after each successful load, since a new page knows
  // nothing of the theme, and on each style change.
  this->setDarkThemeEnabled(q->style() && q->style()->objectName().compare("Dark Tarnel", Qt::CaseInsensitive) == 0);
}

void qTarnelExtensionsServerWidgetPrivate::setDarkThemeEnabled(bool enabled)
{
  Q_Q(qTarnelExtensionsServerWidget);
  // The theme is the catalogue page's own script: the failure page, ours,
  // has none (asked there, the page reported a script error to the log).
  if (!this->BrowsingEnabled || this->ShowingFailurePage)
  {
    return;
  }
  if (qTarnelExtensionsManagerModel::serverAPI() != qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    qWarning() << "void qTarnelExtensionsServerWidgetPrivate::setDarkThemeEnabled(bool)"
               << "failed: missing implementation for serverAPI" << qTarnelExtensionsManagerModel::serverAPI();
    return;
  }
  q->runInPage(QString("app.$vuetify.theme.dark = %1;").arg(enabled ? "true" : "false"));
}

//----------------------------------------------------------------------------
qTarnelExtensionsServerWidget::qTarnelExtensionsServerWidget(QWidget* parent)
  : Superclass(new qTarnelExtensionsServerWidgetPrivate(*this), parent)
{
  Q_D(qTarnelExtensionsServerWidget);
  d->init();
  connect(&d->LoadWatch, &QTimer::timeout, this, [this]() {
    Q_D(qTarnelExtensionsServerWidget);
    d->watchLoad();
  });
  // Whatever arrives shows that the server answers.
  connect(this, &qTarnelWebWidget::loadProgress, this, [this]() {
    Q_D(qTarnelExtensionsServerWidget);
    // Only the silent time starts again. A server that keeps sending a little never reaches the
    // first time-out, but Loading goes on growing and the overall time-out still ends the load.
    d->Silent = 0;
  });
}

qTarnelExtensionsServerWidget::~qTarnelExtensionsServerWidget() = default;

qTarnelExtensionsManagerModel* qTarnelExtensionsServerWidget::extensionsManagerModel() const
{
  Q_D(const qTarnelExtensionsServerWidget);
  return d->Model;
}

void qTarnelExtensionsServerWidget::setExtensionsManagerModel(qTarnelExtensionsManagerModel* model)
{
  Q_D(qTarnelExtensionsServerWidget);
  // Setting the same model again must not connect its signals twice, or each message and button
  // change would reach the page twice.
  if (d->Model == model)
  {
    return;
  }
  if (d->Model)
  {
    // The model has connections to two receivers, the widget and the proxy, and both must be cut.
    // Otherwise the old model would go on changing buttons and sending signals to the page.
    disconnect(d->Model, nullptr, this, nullptr);
    disconnect(d->Model, nullptr, &d->ModelProxy, nullptr);
    if (d->WebChannel)
    {
      d->WebChannel->deregisterObject(&d->ModelProxy);
    }
  }
  // The proxy gets its model before it is registered, so the page never finds a newly registered
  // object that still answers for the previous model. A null model leaves the proxy unregistered.
  d->ModelProxy.Model = model;
  if (model && d->WebChannel)
  {
    d->WebChannel->registerObject("extensions_manager_model", &d->ModelProxy);
  }
  // Must come before refresh(), which returns at once while no model is set.
  d->Model = model;
  if (!model)
  {
    return;
  }
  if (d->BrowsingEnabled)
  {
    this->refresh();
  }
  connect(model, SIGNAL(extensionInstalled(QString)), this, SLOT(onExtensionInstalled(QString)));
  connect(model, SIGNAL(extensionScheduledForUninstall(QString)), this,
    SLOT(onExtensionScheduledForUninstall(QString)));
  connect(model, SIGNAL(extensionCancelledScheduleForUninstall(QString)), this,
    SLOT(onExtensionCancelledScheduleForUninstall(QString)));
  connect(model, SIGNAL(tarnelRequirementsChanged(QString, QString, QString)), this,
    SLOT(onTarnelRequirementsChanged()));
  connect(model, SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)), this,
    SLOT(onMessageLogged(QString, ctkErrorLogLevel::LogLevels)));
  connect(model, SIGNAL(downloadStarted(QNetworkReply*)), this, SLOT(onDownloadStarted(QNetworkReply*)));
  connect(model, SIGNAL(downloadFinished(QNetworkReply*)), this, SLOT(onDownloadFinished(QNetworkReply*)));
  // Each signal is passed on to the proxy's signal of the same signature, so one string serves for
  // both ends. These connections are matched by text at run time: a signature changed in only one
  // of the two classes still compiles, but the page no longer hears that signal.
  for (const char* signal : { SIGNAL(extensionInstalled(QString)), SIGNAL(extensionUninstalled(QString)),
         SIGNAL(extensionScheduledForUninstall(QString)), SIGNAL(extensionCancelledScheduleForUninstall(QString)) })
  {
    connect(model, signal, &d->ModelProxy, signal);
  }
}

bool qTarnelExtensionsServerWidget::isBrowsingEnabled() const
{
  Q_D(const qTarnelExtensionsServerWidget);
  return d->BrowsingEnabled;
}

void qTarnelExtensionsServerWidget::setBrowsingEnabled(bool state)
{
  Q_D(qTarnelExtensionsServerWidget);
  // Only the flag changes: nothing is loaded or cleared. While it is off, no scripts are sent and
  // model changes do not reload the page, but a direct call of refresh() still loads it. After
  // switching it on, a caller that wants the page has to call refresh().
  d->BrowsingEnabled = state;
}

bool qTarnelExtensionsServerWidget::isShowingFailurePage() const
{
  Q_D(const qTarnelExtensionsServerWidget);
  return d->ShowingFailurePage;
}

void qTarnelExtensionsServerWidget::refresh()
{
  Q_D(qTarnelExtensionsServerWidget);
  if (!d->Model)
  {
    return;
  }
  const QStringList errors = d->Model->checkInstallPrerequisites();
  const QUrl catalogue = d->Model->extensionsListUrl();
  // A relative address is one without a scheme, which includes an empty one, so it cannot lead to
  // a server. Errors in the prerequisites come first: when there are any, they are shown and the
  // address is not judged.
  if (errors.isEmpty() && catalogue.isRelative())
  {
    d->setFailurePage(QStringList{ qTarnelExtensionsServerWidget::tr(
      "No extensions catalogue server is set: enter its address as \"Extensions server URL\" on the "
      "Extensions page of the application settings.") });
  }
  else if (errors.isEmpty())
  {
    // The flag is cleared and the watch started before the load begins, so that the handlers of
    // this load already find the state of a catalogue page. The counts start from zero, even when
    // an earlier load was still being watched.
    d->ShowingFailurePage = false;
    d->startLoadWatch(d->Model->networkTimeOut(), d->Model->networkOverallTimeOut());
    this->setUrl(catalogue.toString());
  }
  else
  {
    d->setFailurePage(errors);
  }
}

void qTarnelExtensionsServerWidget::runInPage(const QString& js)
{
  Q_D(qTarnelExtensionsServerWidget);
  // Scripts of the catalogue page; the failure page has none, nor has a
  // page of the catalogue without the manager's script (an extension's
  // description, a search page): it has no "app" object to call.
  if (!d->BrowsingEnabled || d->ShowingFailurePage)
  {
    return;
  }
  // For the script "app.x();" the page receives "if (typeof app !== 'undefined') { app.x(); }".
  // The typeof test is used because naming an undeclared variable directly would raise a script
  // error.
  this->evalJS(QString("if (typeof app !== 'undefined') { %1 }").arg(js));
}

void qTarnelExtensionsServerWidget::onExtensionInstalled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsServerWidget);
  if (!d->BrowsingEnabled)
  {
    return;
  }
  if (qTarnelExtensionsManagerModel::serverAPI() != qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    qWarning() << "void qTarnelExtensionsServerWidget::onExtensionInstalled(const QString &)"
               << "failed: missing implementation for serverAPI" << qTarnelExtensionsManagerModel::serverAPI();
    return;
  }
  // jsQuote() supplies the quotes, so the place in the script has none: the name Abc gives
  // app.setExtensionButtonState('Abc', 'Installed');. Adding quotes here would break the script.
  this->runInPage(QString("app.setExtensionButtonState(%1, 'Installed');")
                    .arg(qTarnelExtensionsManagerWidget::jsQuote(extensionName)));
}

void qTarnelExtensionsServerWidget::onExtensionScheduledForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsServerWidget);
  if (!d->BrowsingEnabled)
  {
    return;
  }
  if (qTarnelExtensionsManagerModel::serverAPI() != qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    qWarning() << "void qTarnelExtensionsServerWidget::onExtensionScheduledForUninstall(const QString &)"
               << "failed: missing implementation for serverAPI" << qTarnelExtensionsManagerModel::serverAPI();
    return;
  }
  this->runInPage(QString("app.setExtensionButtonState(%1, 'ScheduledForUninstall');")
                    .arg(qTarnelExtensionsManagerWidget::jsQuote(extensionName)));
}

void qTarnelExtensionsServerWidget::onExtensionCancelledScheduleForUninstall(const QString& extensionName)
{
  // Once the uninstall is cancelled the extension is simply installed again, so its button gets
  // the same state as after an install.
  this->onExtensionInstalled(extensionName);
}

void qTarnelExtensionsServerWidget::onTarnelRequirementsChanged()
{
  Q_D(qTarnelExtensionsServerWidget);
  if (d->BrowsingEnabled)
  {
    // The catalogue address is asked from the model anew in refresh(), so the page follows the
    // changed requirements.
    this->refresh();
  }
}

void qTarnelExtensionsServerWidget::onMessageLogged(const QString& text, ctkErrorLogLevel::LogLevels level)
{
  Q_D(qTarnelExtensionsServerWidget);
  if (!d->BrowsingEnabled)
  {
    return;
  }
  // These values stay for levels other than the three tested below: the shorter delay and an empty
  // state. The levels are compared as a whole, so a combination of several flags also keeps them.
  // The delay goes into the script as a bare number, while the text and the state are quoted.
  QString delay = "2500";
  QString state;
  if (level == ctkErrorLogLevel::Warning)
  {
    delay = "10000";
    state = "warning";
  }
  else if (level == ctkErrorLogLevel::Critical || level == ctkErrorLogLevel::Fatal)
  {
    delay = "10000";
    state = "error";
  }
  if (qTarnelExtensionsManagerModel::serverAPI() != qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    qWarning() << "void qTarnelExtensionsServerWidget::onMessageLogged(const QString &, ctkErrorLogLevel::LogLevels)"
               << "failed: missing implementation for serverAPI" << qTarnelExtensionsManagerModel::serverAPI();
    return;
  }
  // Quoted whole (backslashes and line ends too), so that no message breaks
  // out of its string in the page.
  this->runInPage(
    QString("app.createNotice(%1, %2, %3)")
      .arg(qTarnelExtensionsManagerWidget::jsQuote(text), delay, qTarnelExtensionsManagerWidget::jsQuote(state)));
}

void qTarnelExtensionsServerWidget::initJavascript()
{
  this->Superclass::initJavascript();
}

void qTarnelExtensionsServerWidget::onLoadStarted()
{
  this->Superclass::onLoadStarted();
  this->initJavascript();
}

void qTarnelExtensionsServerWidget::onLoadFinished(bool ok)
{
  Q_D(qTarnelExtensionsServerWidget);
  // Stopped whatever the result, so that a page that has finished loading is not ended later for
  // being silent.
  d->stopLoadWatch();
  this->Superclass::onLoadFinished(ok);
  if (ok)
  {
    d->updateTheme();
    return;
  }
  // A navigation that was turned down leaves the current page in place, so its failed load must
  // not replace that page with the failure page. Without a model there is no catalogue address to
  // report.
  if (this->lastNavigationRequestAccepted() && d->Model)
  {
    d->setLoadFailurePage();
  }
}

bool qTarnelExtensionsServerWidget::acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type,
  bool isMainFrame)
{
  Q_D(qTarnelExtensionsServerWidget);
  if (d->Model)
  {
    // The host the catalogue page's address is made from: the front end's,
    // or the catalogue server's when no front end is set.
    this->setInternalHosts(QStringList{ d->Model->extensionsListUrl().host() });
  }
  const bool accepted = this->Superclass::acceptNavigationRequest(url, type, isMainFrame);
  // Frames inside the page are left out: their addresses would replace that of the page itself,
  // and handleDownload() would then compare with the wrong one.
  if (accepted && isMainFrame)
  {
    d->NavigationUrl = url;
  }
  return accepted;
}

void qTarnelExtensionsServerWidget::changeEvent(QEvent* event)
{
  Q_D(qTarnelExtensionsServerWidget);
  if (event->type() == QEvent::StyleChange)
  {
    d->updateTheme();
  }
  this->Superclass::changeEvent(event);
}

#include "qTarnelExtensionsServerWidget.moc"

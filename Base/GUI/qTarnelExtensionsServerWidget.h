#ifndef qTarnelExtensionsServerWidget_h
#define qTarnelExtensionsServerWidget_h

#include "qTarnelWebWidget.h"

#include <ctkErrorLogLevel.h>

class qTarnelExtensionsManagerModel;
class qTarnelExtensionsServerWidgetPrivate;

/// \brief The extension catalogue's web page.
///
/// Pages of the host the catalogue page's address is made from (the
/// front-end server, or the catalogue server when no front end is set) load
/// in the view, other links open in the desktop's browser. The page reaches
/// the extensions through the web channel object "extensions_manager_model":
/// queries, and installs and uninstalls that the user confirms in a dialog
/// of the application (a downloaded archive is installed only when its
/// checksum is right). When extensions cannot be installed, or the catalogue
/// does not load (the server refuses, sends nothing for the model's network
/// time-out, or does not complete the page within its overall time-out),
/// the view shows an error page with a "Try Again" button.
class QTARNELBASEQTGUIWEBENGINE_EXPORT qTarnelExtensionsServerWidget : public qTarnelWebWidget
{
  Q_OBJECT
  Q_PROPERTY(bool browsingEnabled READ isBrowsingEnabled WRITE setBrowsingEnabled)

public:
  typedef qTarnelWebWidget Superclass;
  explicit qTarnelExtensionsServerWidget(QWidget* parent = nullptr);
  ~qTarnelExtensionsServerWidget() override;

  Q_INVOKABLE qTarnelExtensionsManagerModel* extensionsManagerModel() const;
  Q_INVOKABLE void setExtensionsManagerModel(qTarnelExtensionsManagerModel* model);

  bool isBrowsingEnabled() const;
  /// Whether the error page is shown.
  bool isShowingFailurePage() const;

  bool acceptNavigationRequest(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) override;

public slots:
  void refresh();
  void onExtensionInstalled(const QString& extensionName);
  void onExtensionScheduledForUninstall(const QString& extensionName);
  void onExtensionCancelledScheduleForUninstall(const QString& extensionName);
  void onTarnelRequirementsChanged();
  void onMessageLogged(const QString& text, ctkErrorLogLevel::LogLevels level);
  void setBrowsingEnabled(bool state);

protected slots:
  void initJavascript() override;
  void onLoadStarted() override;
  void onLoadFinished(bool ok) override;

protected:
  void changeEvent(QEvent* event) override;
  /// Runs \a js in the page (nothing while browsing is disabled).
  void runInPage(const QString& js);

private:
  Q_DECLARE_PRIVATE(qTarnelExtensionsServerWidget);
  Q_DISABLE_COPY(qTarnelExtensionsServerWidget);
};

#endif

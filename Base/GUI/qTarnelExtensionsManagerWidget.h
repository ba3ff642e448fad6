#ifndef qTarnelExtensionsManagerWidget_h
#define qTarnelExtensionsManagerWidget_h

#include "qTarnelBaseQTGUIWebEngineExport.h"

#include <ctkErrorLogLevel.h>

#include <QScopedPointer>
#include <QUrl>
#include <QWidget>

class qTarnelExtensionsManagerModel;
class qTarnelExtensionsManagerWidgetPrivate;

/// \brief The body of the extensions manager: the installed and bookmarked
/// extensions on the first tab, the catalogue on the second, with the tool
/// strip (check for updates or update all, install bookmarked, install from
/// file, options, search) in the tab bar's corner.
///
/// The model's log messages are collected in a small message box; while a
/// long operation runs the widget is busy and inBatchProcessing() says so.
class QTARNELBASEQTGUIWEBENGINE_EXPORT qTarnelExtensionsManagerWidget : public QWidget
{
  Q_OBJECT

public:
  explicit qTarnelExtensionsManagerWidget(QWidget* parent = nullptr);
  ~qTarnelExtensionsManagerWidget() override;

  Q_INVOKABLE qTarnelExtensionsManagerModel* extensionsManagerModel() const;
  Q_INVOKABLE void setExtensionsManagerModel(qTarnelExtensionsManagerModel* model);

  /// Whether the dialog may close now (asks when operations are running).
  bool confirmClose();
  bool isInBatchProcessing() const;

  /// JavaScript string literal of \a text, in single quotes.
  static QString jsQuote(QString text);

signals:
  void inBatchProcessing(bool batch);

public slots:
  void refreshInstallWidget();
  void updateAutoUpdateWidgetsFromModel();
  void setFocusToSearchBox();

protected slots:
  void onModelUpdated();
  void onCurrentTabChanged(int index);
  void onManageLinkActivated(const QUrl& link);
  void onManageUrlChanged(const QUrl& newUrl);
  void onInstallUrlChanged(const QUrl& newUrl);
  void onSearchTextChanged(const QString& newText);
  void onCheckForUpdatesTriggered();
  void onEditBookmarksTriggered();
  void onInstallUpdatesTriggered();
  void onInstallBookmarkedTriggered();
  void onInstallFromFileTriggered();
  void setAutoUpdateCheck(bool toggle);
  void setAutoUpdateInstall(bool toggle);
  void setAutoInstallDependencies(bool toggle);
  void onMessageLogged(const QString& text, ctkErrorLogLevel::LogLevels level);
  void onMessagesAcknowledged();

protected:
  void timerEvent(QTimerEvent* event) override;
  void processSearchTextChange();

  QScopedPointer<qTarnelExtensionsManagerWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelExtensionsManagerWidget);
  Q_DISABLE_COPY(qTarnelExtensionsManagerWidget);
};

#endif

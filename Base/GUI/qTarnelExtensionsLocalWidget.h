#ifndef qTarnelExtensionsLocalWidget_h
#define qTarnelExtensionsLocalWidget_h

#include "qTarnelBaseQTGUIExport.h"

#include <QListWidget>
#include <QScopedPointer>
#include <QUrl>

class qTarnelExtensionsManagerModel;
class qTarnelExtensionsLocalWidgetPrivate;

/// \brief The installed and bookmarked extensions, one row each, with the
/// buttons that install, update, enable, disable, bookmark and uninstall.
///
/// Extensions with an available update come first. The rows follow the
/// model's signals; icons are downloaded once into the install folder.
class QTARNELBASEQTGUI_EXPORT qTarnelExtensionsLocalWidget : public QListWidget
{
  Q_OBJECT
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText)

public:
  explicit qTarnelExtensionsLocalWidget(QWidget* parent = nullptr);
  ~qTarnelExtensionsLocalWidget() override;

  Q_INVOKABLE qTarnelExtensionsManagerModel* extensionsManagerModel() const;
  Q_INVOKABLE void setExtensionsManagerModel(qTarnelExtensionsManagerModel* model);

  QString searchText() const;

  /// The row widget of the extension (made now when the row has none yet),
  /// or null when the extension has no row.
  QWidget* extensionItemWidget(const QString& extensionName) const;

signals:
  /// A catalogue page to show in the application.
  void linkActivated(const QUrl& link);

public slots:
  void setSearchText(const QString& newText);
  void refresh();

protected slots:
  void installExtension(const QString& extensionName);
  void addBookmark(const QString& extensionName);
  void removeBookmark(const QString& extensionName);
  void setExtensionEnabled(const QString& extensionName);
  void setExtensionDisabled(const QString& extensionName);
  void scheduleExtensionForUninstall(const QString& extensionName);
  void cancelExtensionScheduledForUninstall(const QString& extensionName);
  void scheduleExtensionForUpdate(const QString& extensionName);
  void cancelExtensionScheduledForUpdate(const QString& extensionName);

  void onModelUpdated();
  // Each refreshes the row of the extension.
  void onExtensionInstalled(const QString& extensionName);
  void onExtensionUninstalled(const QString& extensionName);
  void onExtensionMetadataUpdated(const QString& extensionName);
  void onExtensionScheduledForUninstall(const QString& extensionName);
  void onExtensionCancelledScheduleForUninstall(const QString& extensionName);
  void setExtensionUpdateAvailable(const QString& extensionName);
  void setExtensionUpdateScheduled(const QString& extensionName);
  void setExtensionUpdateCanceled(const QString& extensionName);
  void onExtensionBookmarkedChanged(const QString& extensionName, bool bookmarked);
  void onModelExtensionEnabledChanged(const QString& extensionName, bool enabled);
  void setExtensionUpdateDownloadProgress(const QString& extensionName, qlonglong received, qlonglong total);
  void setExtensionInstallDownloadProgress(const QString& extensionName, qlonglong received, qlonglong total);
  void onIconDownloadComplete(const QString& extensionName);
  void onLinkActivated(const QString& link);

protected:
  // A row's widget is made when the row is shown: these make the widgets
  // of the rows a scroll, a resize, a layout or the showing brings into view.
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void updateGeometries() override;
  bool viewportEvent(QEvent* event) override;
  /// Makes the widgets of the rows in view that have none.
  void makeShownRowWidgets();

  QScopedPointer<qTarnelExtensionsLocalWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelExtensionsLocalWidget);
  Q_DISABLE_COPY(qTarnelExtensionsLocalWidget);
};

#endif

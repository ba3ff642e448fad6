#include "qTarnelExtensionsLocalWidget.h"

#include "qTarnelExtensionsItemWidget.h"

#include <qRestAPI.h>
#include <qTarnelExtensionsManagerModel.h>

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>

using namespace qTarnelExtensionsItemRoles;

class qTarnelExtensionsLocalWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsLocalWidget);

protected:
  qTarnelExtensionsLocalWidget* const q_ptr;

public:
  explicit qTarnelExtensionsLocalWidgetPrivate(qTarnelExtensionsLocalWidget& object)
    : q_ptr(&object)
  {
  }
  QListWidgetItem* extensionItem(const QString& extensionName) const;
  QListWidgetItem* updateExtensionItem(const QString& extensionName);
  QString extensionIconPath(const QString& extensionName, const QUrl& url) const;
  QIcon extensionIcon(const QString& extensionName, const QUrl& url);
  qTarnelExtensionsItemWidget* itemWidget(const QString& extensionName) const;
  static void boundedRange(qlonglong& received, qlonglong& total);
  /// Hides the progress of the rows whose download is no longer running and
  /// shows their buttons again: a download that fails sends no last
  /// progress, and its row would keep a half-full bar and no Install button.
  void hideEndedDownloads();

  QNetworkAccessManager NetworkManager;
  QHash<QString, QNetworkReply*> IconDownloads;
  QString SearchText;
  qTarnelExtensionsManagerModel* Model = nullptr;
};

QListWidgetItem* qTarnelExtensionsLocalWidgetPrivate::extensionItem(const QString& extensionName) const
{
  Q_Q(const qTarnelExtensionsLocalWidget);
  QAbstractItemModel* model = q->model();
  const QModelIndexList found =
    model->match(model->index(0, 0), NameRole, extensionName, 2, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found.size() != 1)
  {
    return nullptr;
  }
  return q->item(found.at(0).row());
}

void qTarnelExtensionsLocalWidgetPrivate::hideEndedDownloads()
{
  Q_Q(qTarnelExtensionsLocalWidget);
  if (!this->Model)
  {
    return;
  }
  const QStringList tasks = this->Model->activeTasks();
  QStringList ended;
  for (int row = 0; row < q->count(); ++row)
  {
    QListWidgetItem* item = q->item(row);
    auto* widget = qobject_cast<qTarnelExtensionsItemWidget*>(q->itemWidget(item));
    const QString name = item->data(NameRole).toString();
    if (!widget || (widget->ButtonBox->InstallProgress->isHidden() && widget->ButtonBox->UpdateProgress->isHidden()) ||
        tasks.contains(QString("install %1 extension").arg(name)))
    {
      continue;
    }
    widget->ButtonBox->InstallProgress->hide();
    widget->ButtonBox->UpdateProgress->hide();
    ended << name;
  }
  for (const QString& name : ended)
  {
    this->updateExtensionItem(name);
  }
}

qTarnelExtensionsItemWidget* qTarnelExtensionsLocalWidgetPrivate::itemWidget(const QString& extensionName) const
{
  Q_Q(const qTarnelExtensionsLocalWidget);
  QListWidgetItem* item = this->extensionItem(extensionName);
  return item ? qobject_cast<qTarnelExtensionsItemWidget*>(q->itemWidget(item)) : nullptr;
}

QString qTarnelExtensionsLocalWidgetPrivate::extensionIconPath(const QString& extensionName, const QUrl& url) const
{
  return QString("%1/%2-icon.%3")
    .arg(this->Model->extensionsInstallPath(), extensionName, QFileInfo(url.path(QUrl::FullyDecoded)).suffix());
}

QIcon qTarnelExtensionsLocalWidgetPrivate::extensionIcon(const QString& extensionName, const QUrl& url)
{
  Q_Q(qTarnelExtensionsLocalWidget);
  const QIcon defaultIcon(":/Icons/ExtensionDefaultIcon.png");
  if (!url.isValid() || url.isEmpty() || !this->Model)
  {
    return defaultIcon;
  }
  const QString path = this->extensionIconPath(extensionName, url);
  if (QFile::exists(path))
  {
    QPixmap pixmap(path);
    if (pixmap.isNull())
    {
      return defaultIcon;
    }
    const QPixmap scaled = pixmap.scaled(q->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap rounded(scaled.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(scaled));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(scaled.size())), 5, 5, Qt::AbsoluteSize);
    return QIcon(rounded);
  }
  if (this->IconDownloads.contains(extensionName))
  {
    qDebug().noquote() << "Icon download for " + extensionName + " already in progress. Active icon downloads: " +
                            QStringList(this->IconDownloads.keys()).join(", ");
    return defaultIcon;
  }
  // Only web addresses are fetched.
  if (url.scheme() != "https" && url.scheme() != "http")
  {
    return defaultIcon;
  }
  qRestAPI::prepareNetwork();
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = this->NetworkManager.get(request);
  this->IconDownloads.insert(extensionName, reply);
  QObject::connect(reply, &QNetworkReply::finished, q,
    [q, extensionName]() { q->onIconDownloadComplete(extensionName); });
  return defaultIcon;
}

void qTarnelExtensionsLocalWidgetPrivate::boundedRange(qlonglong& received, qlonglong& total)
{
  if (total < 0)
  {
    received = 0;
    total = 0;
    return;
  }
  while (total > 2147483647LL)
  {
    total /= 2;
    received /= 2;
  }
}

QListWidgetItem* qTarnelExtensionsLocalWidgetPrivate::updateExtensionItem(const QString& extensionName)
{
  Q_Q(qTarnelExtensionsLocalWidget);
  if (extensionName.isEmpty())
  {
    qCritical() << "Missing metadata identified with 'extensionname' key";
    return nullptr;
  }
  if (!this->Model)
  {
    return nullptr;
  }
  QListWidgetItem* item = this->extensionItem(extensionName);
  const QVariantMap metadata =
    this->Model->extensionMetadata(extensionName, qTarnelExtensionsManagerModel::MetadataFromAll);
  const QVariantMap server =
    this->Model->extensionMetadata(extensionName, qTarnelExtensionsManagerModel::MetadataFromServer);
  bool qualifies = metadata.value("bookmarked").toBool() || metadata.value("installed").toBool();
  if (qualifies && !this->SearchText.isEmpty())
  {
    qualifies = extensionName.contains(this->SearchText, Qt::CaseInsensitive) ||
                metadata.value("description").toString().contains(this->SearchText, Qt::CaseInsensitive);
  }
  if (!qualifies)
  {
    if (item)
    {
      delete q->takeItem(q->row(item));
    }
    return nullptr;
  }
  const bool isNew = !item;
  if (isNew)
  {
    item = new QListWidgetItem;
  }
  const bool installed = metadata.value("installed").toBool();
  item->setData(Qt::DecorationRole, this->extensionIcon(extensionName, QUrl(metadata.value("iconurl").toString())));
  item->setData(NameRole, extensionName);
  item->setData(InstalledRevisionRole, installed ? metadata.value("revision").toString() : QString());
  item->setData(BuiltForRevisionRole, installed ? metadata.value("tarnel_revision").toString() : QString());
  item->setData(InstalledUpdatedRole, installed ? metadata.value("updated").toString() : QString());
  const QString serverRevision = server.value("revision").toString();
  item->setData(ServerRevisionRole, serverRevision);
  item->setData(MissingOnServerRole,
    serverRevision.isEmpty() && this->Model->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QString changeLog;
  const QString installedRevision = item->data(InstalledRevisionRole).toString();
  if (!installedRevision.isEmpty() && !serverRevision.isEmpty())
  {
    QUrl url(server.value("scmurl").toString(), QUrl::TolerantMode);
    QString path = url.path(QUrl::FullyDecoded);
    if (path.endsWith(".git"))
    {
      path.chop(4);
    }
    const QString host = url.host().toLower();
    if (host == "github.com")
    {
      url.setPath(QString("%1/compare/%2...%3").arg(path, installedRevision, serverRevision), QUrl::DecodedMode);
      changeLog = url.toString();
    }
    else if (host == "gitlab.com")
    {
      url.setPath(QString("%1/-/compare/%2...%3").arg(path, installedRevision, serverRevision), QUrl::DecodedMode);
      changeLog = url.toString();
    }
  }
  item->setData(ChangeLogUrlRole, changeLog);
  item->setData(ServerUpdatedRole, server.value("updated").toString());
  item->setData(UpdateAvailableRole, this->Model->isExtensionUpdateAvailable(extensionName));
  item->setData(MoreLinkTargetRole,
    qTarnelExtensionsManagerModel::serverAPI() == qTarnelExtensionsManagerModel::Dorvel_v1
      ? QString("tarnel:%1").arg(extensionName)
      : QString());
  item->setData(DescriptionRole, metadata.value("description").toString());
  item->setData(CompatibleRole, this->Model->isExtensionCompatible(extensionName).isEmpty());
  item->setData(LoadedRole, metadata.value("loaded").toBool());
  item->setData(InstalledRole, installed);
  item->setData(BookmarkedRole, metadata.value("bookmarked").toBool());
  item->setData(EnabledRole, this->Model->isExtensionEnabled(extensionName));
  item->setData(ScheduledForUpdateRole, this->Model->isExtensionScheduledForUpdate(extensionName));
  item->setData(ScheduledForUninstallRole, this->Model->isExtensionScheduledForUninstall(extensionName));

  if (!isNew)
  {
    qTarnelExtensionsItemWidget* widget = qobject_cast<qTarnelExtensionsItemWidget*>(q->itemWidget(item));
    if (!widget)
    {
      qWarning() << Q_FUNC_INFO << "failed: cannot update list item for extension" << extensionName;
      return nullptr;
    }
    widget->updateFromWidgetItem();
    return item;
  }
  qTarnelExtensionsDescriptionLabel* label =
    new qTarnelExtensionsDescriptionLabel(extensionName, this->Model->tarnelRevision(), item);
  label->setMargin(6);
  QObject::connect(label, SIGNAL(linkActivated(QString)), q, SLOT(onLinkActivated(QString)));
  qTarnelExtensionsItemWidget* widget = new qTarnelExtensionsItemWidget(label);
  qTarnelExtensionsButtonBox* box = widget->ButtonBox;
  auto map = [q, extensionName](QPushButton* button, void (qTarnelExtensionsLocalWidget::*slot)(const QString&)) {
    QObject::connect(button, &QPushButton::clicked, q, [q, extensionName, slot]() { (q->*slot)(extensionName); });
  };
  map(box->AddBookmarkButton, &qTarnelExtensionsLocalWidget::addBookmark);
  map(box->RemoveBookmarkButton, &qTarnelExtensionsLocalWidget::removeBookmark);
  map(box->InstallButton, &qTarnelExtensionsLocalWidget::installExtension);
  map(box->ScheduleForUpdateButton, &qTarnelExtensionsLocalWidget::scheduleExtensionForUpdate);
  map(box->CancelScheduledForUpdateButton, &qTarnelExtensionsLocalWidget::cancelExtensionScheduledForUpdate);
  map(box->EnableButton, &qTarnelExtensionsLocalWidget::setExtensionEnabled);
  map(box->DisableButton, &qTarnelExtensionsLocalWidget::setExtensionDisabled);
  map(box->ScheduleForUninstallButton, &qTarnelExtensionsLocalWidget::scheduleExtensionForUninstall);
  map(box->CancelScheduledForUninstallButton, &qTarnelExtensionsLocalWidget::cancelExtensionScheduledForUninstall);
  const QSize labelHint = label->sizeHint();
  const QSize boxHint = box->minimumSizeHint();
  if (labelHint.isValid() && boxHint.isValid())
  {
    item->setSizeHint(QSize(labelHint.width() + 64, qMax(labelHint.height(), boxHint.height())));
  }
  q->addItem(item);
  q->setItemWidget(item, widget);
  return item;
}

qTarnelExtensionsLocalWidget::qTarnelExtensionsLocalWidget(QWidget* parent)
  : QListWidget(parent)
  , d_ptr(new qTarnelExtensionsLocalWidgetPrivate(*this))
{
  this->setAlternatingRowColors(true);
  this->setSelectionMode(QAbstractItemView::NoSelection);
  this->setIconSize(QSize(64, 64));
  this->setSpacing(1);
  this->setItemDelegate(new qTarnelExtensionsItemDelegate(this));
}

qTarnelExtensionsLocalWidget::~qTarnelExtensionsLocalWidget() = default;

qTarnelExtensionsManagerModel* qTarnelExtensionsLocalWidget::extensionsManagerModel() const
{
  Q_D(const qTarnelExtensionsLocalWidget);
  return d->Model;
}

void qTarnelExtensionsLocalWidget::setExtensionsManagerModel(qTarnelExtensionsManagerModel* model)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model == model)
  {
    return;
  }
  if (d->Model)
  {
    disconnect(d->Model, nullptr, this, nullptr);
  }
  d->Model = model;
  if (!model)
  {
    return;
  }
  connect(model, SIGNAL(modelUpdated()), this, SLOT(onModelUpdated()));
  connect(model, SIGNAL(extensionInstalled(QString)), this, SLOT(onExtensionInstalled(QString)));
  connect(model, SIGNAL(extensionUninstalled(QString)), this, SLOT(onExtensionUninstalled(QString)));
  connect(model, SIGNAL(extensionMetadataUpdated(QString)), this, SLOT(onExtensionMetadataUpdated(QString)));
  connect(model, SIGNAL(extensionScheduledForUninstall(QString)), this,
    SLOT(onExtensionScheduledForUninstall(QString)));
  connect(model, SIGNAL(extensionCancelledScheduleForUninstall(QString)), this,
    SLOT(onExtensionCancelledScheduleForUninstall(QString)));
  connect(model, SIGNAL(extensionUpdateAvailable(QString)), this, SLOT(setExtensionUpdateAvailable(QString)));
  connect(model, SIGNAL(extensionScheduledForUpdate(QString)), this, SLOT(setExtensionUpdateScheduled(QString)));
  connect(model, SIGNAL(extensionCancelledScheduleForUpdate(QString)), this, SLOT(setExtensionUpdateCanceled(QString)));
  connect(model, SIGNAL(extensionBookmarkedChanged(QString, bool)), this,
    SLOT(onExtensionBookmarkedChanged(QString, bool)));
  connect(model, SIGNAL(extensionEnabledChanged(QString, bool)), this,
    SLOT(onModelExtensionEnabledChanged(QString, bool)));
  connect(model, SIGNAL(updateDownloadProgress(QString, qlonglong, qlonglong)), this,
    SLOT(setExtensionUpdateDownloadProgress(QString, qlonglong, qlonglong)));
  connect(model, SIGNAL(installDownloadProgress(QString, qlonglong, qlonglong)), this,
    SLOT(setExtensionInstallDownloadProgress(QString, qlonglong, qlonglong)));
  connect(model, &qTarnelExtensionsManagerModel::activeTasksChanged, this, [d]() { d->hideEndedDownloads(); });
  this->onModelUpdated();
}

QString qTarnelExtensionsLocalWidget::searchText() const
{
  Q_D(const qTarnelExtensionsLocalWidget);
  return d->SearchText;
}

void qTarnelExtensionsLocalWidget::setSearchText(const QString& newText)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->SearchText == newText)
  {
    return;
  }
  d->SearchText = newText;
  this->onModelUpdated();
}

QWidget* qTarnelExtensionsLocalWidget::extensionItemWidget(const QString& extensionName) const
{
  Q_D(const qTarnelExtensionsLocalWidget);
  return d->itemWidget(extensionName);
}

void qTarnelExtensionsLocalWidget::refresh()
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (!d->Model)
  {
    return;
  }
  d->Model->updateExtensionsMetadataFromServer(false, false);
  d->Model->updateModel();
}

void qTarnelExtensionsLocalWidget::installExtension(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->downloadAndInstallExtensionByName(extensionName, true, false);
  }
}

void qTarnelExtensionsLocalWidget::addBookmark(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->setExtensionBookmarked(extensionName, true);
  }
}

void qTarnelExtensionsLocalWidget::removeBookmark(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->setExtensionBookmarked(extensionName, false);
  }
}

void qTarnelExtensionsLocalWidget::setExtensionEnabled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->setExtensionEnabled(extensionName, true);
  }
}

void qTarnelExtensionsLocalWidget::setExtensionDisabled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->setExtensionEnabled(extensionName, false);
  }
}

void qTarnelExtensionsLocalWidget::scheduleExtensionForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (!d->Model)
  {
    return;
  }
  if (d->Model->isExtensionLoaded(extensionName))
  {
    d->Model->scheduleExtensionForUninstall(extensionName);
  }
  else
  {
    d->Model->uninstallExtension(extensionName);
  }
}

void qTarnelExtensionsLocalWidget::cancelExtensionScheduledForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->cancelExtensionScheduledForUninstall(extensionName);
  }
}

void qTarnelExtensionsLocalWidget::scheduleExtensionForUpdate(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->scheduleExtensionForUpdate(extensionName);
  }
}

void qTarnelExtensionsLocalWidget::cancelExtensionScheduledForUpdate(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model)
  {
    d->Model->cancelExtensionScheduledForUpdate(extensionName);
  }
}

void qTarnelExtensionsLocalWidget::onModelUpdated()
{
  Q_D(qTarnelExtensionsLocalWidget);
  this->clear();
  if (!d->Model)
  {
    return;
  }
  QStringList updates = d->Model->availableUpdateExtensions();
  std::sort(updates.begin(), updates.end());
  for (const QString& name : updates)
  {
    d->updateExtensionItem(name);
  }
  QStringList managed = d->Model->managedExtensions();
  std::sort(managed.begin(), managed.end());
  for (const QString& name : managed)
  {
    if (!updates.contains(name))
    {
      d->updateExtensionItem(name);
    }
  }
}

void qTarnelExtensionsLocalWidget::onExtensionInstalled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::onExtensionUninstalled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::onExtensionMetadataUpdated(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::onExtensionScheduledForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::onExtensionCancelledScheduleForUninstall(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::setExtensionUpdateAvailable(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::setExtensionUpdateScheduled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::setExtensionUpdateCanceled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::onExtensionBookmarkedChanged(const QString& extensionName, bool bookmarked)
{
  Q_UNUSED(bookmarked);
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::onModelExtensionEnabledChanged(const QString& extensionName, bool enabled)
{
  Q_UNUSED(enabled);
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

void qTarnelExtensionsLocalWidget::setExtensionUpdateDownloadProgress(const QString& extensionName, qlonglong received,
  qlonglong total)
{
  Q_D(qTarnelExtensionsLocalWidget);
  qTarnelExtensionsItemWidget* widget = d->itemWidget(extensionName);
  if (!widget)
  {
    return;
  }
  qTarnelExtensionsLocalWidgetPrivate::boundedRange(received, total);
  widget->ButtonBox->UpdateProgress->setRange(0, static_cast<int>(total));
  widget->ButtonBox->UpdateProgress->setValue(static_cast<int>(received));
  d->updateExtensionItem(extensionName);
  widget->ButtonBox->UpdateProgress->setVisible(received != total);
}

void qTarnelExtensionsLocalWidget::setExtensionInstallDownloadProgress(const QString& extensionName, qlonglong received,
  qlonglong total)
{
  Q_D(qTarnelExtensionsLocalWidget);
  qTarnelExtensionsItemWidget* widget = d->itemWidget(extensionName);
  if (!widget)
  {
    return;
  }
  qTarnelExtensionsLocalWidgetPrivate::boundedRange(received, total);
  widget->ButtonBox->InstallProgress->setRange(0, static_cast<int>(total));
  widget->ButtonBox->InstallProgress->setValue(static_cast<int>(received));
  if (received == total)
  {
    widget->ButtonBox->InstallProgress->hide();
    d->updateExtensionItem(extensionName);
  }
  else
  {
    d->updateExtensionItem(extensionName);
    widget->ButtonBox->InstallProgress->show();
    widget->ButtonBox->InstallButton->hide();
  }
}

void qTarnelExtensionsLocalWidget::onIconDownloadComplete(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  QNetworkReply* reply = d->IconDownloads.take(extensionName);
  if (!reply)
  {
    qWarning() << Q_FUNC_INFO << "failed: invalid reply";
    return;
  }
  if (reply->error() == QNetworkReply::NoError && d->Model)
  {
    // The file is named after the address asked for (the metadata's), not
    // the one a redirection ended at, so that the next refresh finds it.
    const QUrl url = reply->request().url();
    QFile file(d->extensionIconPath(extensionName, url));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
      file.write(reply->readAll());
      file.close();
      if (QListWidgetItem* item = d->extensionItem(extensionName))
      {
        item->setData(Qt::DecorationRole, d->extensionIcon(extensionName, url));
      }
    }
  }
  reply->deleteLater();
}

void qTarnelExtensionsLocalWidget::onLinkActivated(const QString& link)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (link.startsWith("tarnel:"))
  {
    if (!d->Model)
    {
      return;
    }
    if (qTarnelExtensionsManagerModel::serverAPI() != qTarnelExtensionsManagerModel::Dorvel_v1)
    {
      qWarning() << Q_FUNC_INFO << "failed: missing implementation for serverAPI"
                 << qTarnelExtensionsManagerModel::serverAPI();
      return;
    }
    QUrl url = d->Model->frontendServerUrl();
    url.setPath(url.path(QUrl::FullyDecoded) +
                  QString("/view/%1/%2/%3").arg(link.mid(7), d->Model->tarnelRevision(), d->Model->tarnelOs()),
      QUrl::DecodedMode);
    emit this->linkActivated(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

/*
 * Lists the bookmarked and installed extensions of a model, one list row per extension, with an
 * icon, a text and action buttons. State flows one way: a button calls a slot that passes the
 * request to the model, and the model's signals lead back to updateExtensionItem(), which copies
 * the extension's state into the item's roles and refreshes the row's widget from them. A change
 * of model or search text and the modelUpdated() signal rebuild the whole list in
 * onModelUpdated(). Row widgets are made late, for rows in view or asked for by name, so
 * scrolling, resizing, showing and painting all lead to makeShownRowWidgets(). Until then a row
 * takes its height from a size measured once per kind of row.
 */
#include "qTarnelExtensionsLocalWidget.h"

#include "qTarnelExtensionsItemWidget.h"

#include <qRestAPI.h>
#include <qTarnelExtensionsManagerModel.h>

#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using namespace qTarnelExtensionsItemRoles;

// Holds the list's state and its row bookkeeping. Items and RowWidgets mirror what the QListWidget
// itself holds, so code that adds or removes a row has to keep both in step with it: their
// pointers would otherwise outlive the items and widgets they point to.
class qTarnelExtensionsLocalWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsLocalWidget);

protected:
  qTarnelExtensionsLocalWidget* const q_ptr;

public:
  explicit qTarnelExtensionsLocalWidgetPrivate(qTarnelExtensionsLocalWidget& object)
    : q_ptr(&object)
    , DefaultIcon(":/Icons/ExtensionDefaultIcon.png")
  {
  }
  QListWidgetItem* extensionItem(const QString& extensionName) const;
  QListWidgetItem* updateExtensionItem(const QString& extensionName);
  QString extensionIconPath(const QString& extensionName, const QUrl& url) const;
  QIcon extensionIcon(const QString& extensionName, const QUrl& url);
  qTarnelExtensionsItemWidget* itemWidget(const QString& extensionName);
  /// The widget of the row of \a item, made now when it has none yet.
  qTarnelExtensionsItemWidget* rowWidget(QListWidgetItem* item);
  /// The size of a row, the same for all rows that show the same parts.
  QSize rowSizeHint(QListWidgetItem* item);
  /// Removes the row of \a item and forgets it.
  void removeRow(QListWidgetItem* item);
  /// The rows [first, last) that the view shows now.
  QPair<int, int> shownRows() const;
  static void boundedRange(qlonglong& received, qlonglong& total);
  /// Hides the progress of the rows whose download is no longer running and
  /// shows their buttons again: a download that fails sends no last
  /// progress, and its row would keep a half-full bar and no Install button.
  void hideEndedDownloads();

  QNetworkAccessManager NetworkManager;
  // Icon requests under way, by extension name. An entry lives from the request in extensionIcon()
  // until onIconDownloadComplete() takes it out, which keeps repeated refreshes of a row from
  // requesting the same icon twice.
  QHash<QString, QNetworkReply*> IconDownloads;
  // Case-insensitive filter on name and description; while empty it filters nothing.
  QString SearchText;
  // Not owned. It is null until setExtensionsManagerModel() is called, so the methods that use it
  // test it first.
  qTarnelExtensionsManagerModel* Model = nullptr;
  QIcon DefaultIcon;

  /// The row of each listed extension, by name.
  QHash<QString, QListWidgetItem*> Items;
  /// The rows whose widgets are made. A row's widget (its label, buttons
  /// and their layouts) is made when the row is first shown or asked for:
  /// made for every row at once, thousands of bookmarks took seconds to
  /// list, and every scroll moved them all.
  QHash<QString, qTarnelExtensionsItemWidget*> RowWidgets;
  /// Row sizes by the parts a row shows (see rowSizeHint()).
  QHash<quint32, QSize> RowSizeHints;
  /// Makes the widgets of the shown rows after a paint or a layout found
  /// some missing (widgets are not made while the view paints).
  QTimer RowWidgetsTimer;
  // True while the base class handles a paint event of the viewport. makeShownRowWidgets() then
  // postpones its work instead of adding child widgets in the middle of the paint.
  bool Painting = false;

  /// What a rebuild reads once for all its rows: each of these reads the
  /// extensions settings file anew.
  struct RebuildValues
  {
    // Set while onModelUpdated() fills the list. When false, the other values are stale or empty
    // and updateExtensionItem() asks the model instead.
    bool Valid = false;
    QString InstallPath;
    bool ServerQueried = false;
    QSet<QString> ScheduledForUpdate;
    QSet<QString> ScheduledForUninstall;
  };
  RebuildValues Rebuild;
};

// Returns null for a name that has no row, be it unknown, filtered out, or neither bookmarked nor
// installed.
QListWidgetItem* qTarnelExtensionsLocalWidgetPrivate::extensionItem(const QString& extensionName) const
{
  return this->Items.value(extensionName, nullptr);
}

// The name is read before the item is deleted, as it is the key of both hashes. takeItem() hands
// the item over to the caller, so it has to be deleted here.
void qTarnelExtensionsLocalWidgetPrivate::removeRow(QListWidgetItem* item)
{
  Q_Q(qTarnelExtensionsLocalWidget);
  const QString name = item->data(NameRole).toString();
  this->Items.remove(name);
  this->RowWidgets.remove(name);
  delete q->takeItem(q->row(item));
}

// Runs when the model's active tasks change. A row counts as ended when one of its bars is still
// showing while no install task for its name is active.
void qTarnelExtensionsLocalWidgetPrivate::hideEndedDownloads()
{
  if (!this->Model)
  {
    return;
  }
  // Matching is by the task's text, for example "install Foo extension" for an extension Foo, so
  // this wording has to stay the same as the model's.
  const QStringList tasks = this->Model->activeTasks();
  QStringList ended;
  // Only a row with a widget can show a progress.
  for (auto it = this->RowWidgets.cbegin(); it != this->RowWidgets.cend(); ++it)
  {
    qTarnelExtensionsItemWidget* widget = it.value();
    const QString& name = it.key();
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false when the
    // whole list is out of sight, and a bar left over there would be missed.
    if ((widget->ButtonBox->InstallProgress->isHidden() && widget->ButtonBox->UpdateProgress->isHidden()) ||
        tasks.contains(QString("install %1 extension").arg(name)))
    {
      continue;
    }
    widget->ButtonBox->InstallProgress->hide();
    widget->ButtonBox->UpdateProgress->hide();
    // Names are gathered first and refreshed after the loop, because updateExtensionItem() can
    // remove a row and so change RowWidgets, which would invalidate the iterator.
    ended << name;
  }
  for (const QString& name : ended)
  {
    this->updateExtensionItem(name);
  }
}

// Makes the widget if the row exists without one. Null means that there is no such row, or no
// model to make the widget with.
qTarnelExtensionsItemWidget* qTarnelExtensionsLocalWidgetPrivate::itemWidget(const QString& extensionName)
{
  QListWidgetItem* item = this->extensionItem(extensionName);
  return item ? this->rowWidget(item) : nullptr;
}

// Returns the widget already set on the item or builds, connects and registers a new one. It must
// not run during a paint, which is why callers on the paint path go through RowWidgetsTimer.
qTarnelExtensionsItemWidget* qTarnelExtensionsLocalWidgetPrivate::rowWidget(QListWidgetItem* item)
{
  Q_Q(qTarnelExtensionsLocalWidget);
  if (QWidget* existing = q->itemWidget(item))
  {
    return qobject_cast<qTarnelExtensionsItemWidget*>(existing);
  }
  if (!this->Model)
  {
    return nullptr;
  }
  const QString extensionName = item->data(NameRole).toString();
  // The label gets the item itself, since it composes its text from the item's roles.
  qTarnelExtensionsDescriptionLabel* label =
    new qTarnelExtensionsDescriptionLabel(extensionName, this->Model->tarnelRevision(), item);
  label->setMargin(6);
  QObject::connect(label, SIGNAL(linkActivated(QString)), q, SLOT(onLinkActivated(QString)));
  qTarnelExtensionsItemWidget* widget = new qTarnelExtensionsItemWidget(label);
  qTarnelExtensionsButtonBox* box = widget->ButtonBox;
  // Connects a button to a slot that takes an extension name. The lambda keeps a copy of the name
  // and not the item pointer, so a click does not depend on the item; with q as context, the
  // connection ends with the list.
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
  // From here on the view owns the widget and places it over the item's row.
  q->setItemWidget(item, widget);
  this->RowWidgets.insert(extensionName, widget);
  return widget;
}

// Measures a throwaway row widget for the first item of each kind and keeps the result until the
// next rebuild. An invalid size is kept as well, and updateExtensionItem() then sets no size on
// the item.
QSize qTarnelExtensionsLocalWidgetPrivate::rowSizeHint(QListWidgetItem* item)
{
  // A row's height is that of its label's lines (the name, one line per
  // notice or the version, the description) or of its visible buttons,
  // whichever is taller: both follow from these states, not from the texts
  // (the label does not wrap). One row of each kind is measured.
  quint32 key = 0;
  for (const int role : { InstalledRole, CompatibleRole, LoadedRole, BookmarkedRole, EnabledRole, UpdateAvailableRole,
         ScheduledForUpdateRole, ScheduledForUninstallRole, MissingOnServerRole })
  {
    key = (key << 1) | (item->data(role).toBool() ? 1u : 0u);
  }
  for (const int role : { ServerRevisionRole, ChangeLogUrlRole, DescriptionRole, MoreLinkTargetRole })
  {
    key = (key << 1) | (item->data(role).toString().isEmpty() ? 1u : 0u);
  }
  const auto found = this->RowSizeHints.constFind(key);
  if (found != this->RowSizeHints.cend())
  {
    return found.value();
  }
  qTarnelExtensionsDescriptionLabel* label = new qTarnelExtensionsDescriptionLabel(item->data(NameRole).toString(),
    this->Model ? this->Model->tarnelRevision() : QString(), item);
  // The same margin as in rowWidget(), so that the measured height is that of the real row.
  label->setMargin(6);
  const qTarnelExtensionsItemWidget measured(label);
  const QSize labelHint = label->sizeHint();
  const QSize boxHint = measured.ButtonBox->minimumSizeHint();
  const QSize hint = labelHint.isValid() && boxHint.isValid()
                       ? QSize(labelHint.width() + 64, qMax(labelHint.height(), boxHint.height()))
                       : QSize();
  this->RowSizeHints.insert(key, hint);
  return hint;
}

// Returns a half-open range, (0, 0) when the list is hidden or empty. The places come from
// visualRect(), so they are as current as the last layout; makeShownRowWidgets() brings the layout
// up to date before it calls this.
QPair<int, int> qTarnelExtensionsLocalWidgetPrivate::shownRows() const
{
  Q_Q(const qTarnelExtensionsLocalWidget);
  const int count = q->count();
  if (!q->isVisible() || count == 0)
  {
    return qMakePair(0, 0);
  }
  // The rows are laid out top to bottom: the first one shown is found by
  // halving, the others follow it.
  const QAbstractItemModel* model = q->model();
  int first = 0;
  int after = count;
  // Finds the first row whose bottom edge is not above the viewport. With 8 rows and row 3 the
  // first in view, the middle goes 4, 2, 3 and the search ends with first at 3. It takes a few
  // steps where a walk from the top would take thousands in a long list.
  while (first < after)
  {
    const int middle = first + (after - first) / 2;
    if (q->visualRect(model->index(middle, 0)).bottom() < 0)
    {
      first = middle + 1;
    }
    else
    {
      after = middle;
    }
  }
  const int height = q->viewport()->height();
  int last = first;
  // Walks on until a row starts below the viewport, so a row that is cut off at the bottom edge is
  // included.
  while (last < count && q->visualRect(model->index(last, 0)).top() < height)
  {
    ++last;
  }
  return qMakePair(first, last);
}

// An icon address whose path ends in logo.png gives "Foo-icon.png" in the install directory for an
// extension Foo. The suffix comes from the path alone, so a query string does not end up in the
// file name. Outside a rebuild the model is used unchecked: callers must have tested it.
QString qTarnelExtensionsLocalWidgetPrivate::extensionIconPath(const QString& extensionName, const QUrl& url) const
{
  return QString("%1/%2-icon.%3")
    .arg(this->Rebuild.Valid ? this->Rebuild.InstallPath : this->Model->extensionsInstallPath(), extensionName,
      QFileInfo(url.path(QUrl::FullyDecoded)).suffix());
}

// Returns the icon from the local file if there is one; otherwise it returns the default icon at
// once and may start a download, whose end sets the real icon on the row. It therefore doesn't
// block on the network.
QIcon qTarnelExtensionsLocalWidgetPrivate::extensionIcon(const QString& extensionName, const QUrl& url)
{
  Q_Q(qTarnelExtensionsLocalWidget);
  const QIcon& defaultIcon = this->DefaultIcon;
  if (!url.isValid() || url.isEmpty() || !this->Model)
  {
    return defaultIcon;
  }
  const QString path = this->extensionIconPath(extensionName, url);
  if (QFile::exists(path))
  {
    QPixmap pixmap(path);
    // A file that exists but does not decode as an image gives the default icon, and it is not
    // downloaded again as long as it exists.
    if (pixmap.isNull())
    {
      return defaultIcon;
    }
    // Fits the image into the icon size with its proportions kept, so a 128 by 64 image becomes 64
    // by 32. It is then painted as a brush into a rounded rectangle, which leaves the corners
    // transparent.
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
  // Follows redirections, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = this->NetworkManager.get(request);
  this->IconDownloads.insert(extensionName, reply);
  // The name is captured and not the reply or the item: the row may be removed or rebuilt before
  // the download ends, and the slot looks both up again.
  QObject::connect(reply, &QNetworkReply::finished, q,
    [q, extensionName]() { q->onIconDownloadComplete(extensionName); });
  return defaultIcon;
}

// Fits a byte count into the int range of QProgressBar by halving both numbers, which keeps their
// ratio. A total of 6000000000 with 1500000000 received becomes 1500000000 with 375000000, still a
// quarter. A negative total, meaning an unknown size, turns into 0 of 0, which the callers treat
// as equal numbers and so show no bar.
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

// Adds, refreshes or removes the row of one extension, so that the model's signals can all lead
// here whatever has changed. Returns the item, or null when there is no name, no model, or no row
// left for the extension.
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
  // Two views of the same extension are needed: the combined one for its general state, and the
  // server's alone for the revision that an installed one is compared with.
  const QVariantMap metadata =
    this->Model->extensionMetadata(extensionName, qTarnelExtensionsManagerModel::MetadataFromAll);
  const QVariantMap server =
    this->Model->extensionMetadata(extensionName, qTarnelExtensionsManagerModel::MetadataFromServer);
  // A row needs a bookmark or an installation, and must also match the search text if there is
  // one. Losing either removes an existing row, for example when the bookmark of an extension that
  // is not installed is taken away.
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
      this->removeRow(item);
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
  // The combined metadata can hold a revision without an installation, so these three roles stay
  // empty unless the extension is installed.
  item->setData(InstalledRevisionRole, installed ? metadata.value("revision").toString() : QString());
  item->setData(BuiltForRevisionRole, installed ? metadata.value("tarnel_revision").toString() : QString());
  item->setData(InstalledUpdatedRole, installed ? metadata.value("updated").toString() : QString());
  const QString serverRevision = server.value("revision").toString();
  item->setData(ServerRevisionRole, serverRevision);
  const bool serverQueried = this->Rebuild.Valid ? this->Rebuild.ServerQueried
                                                 : this->Model->lastUpdateTimeExtensionsMetadataFromServer().isValid();
  // An absent server revision means something only once the server's metadata has been received.
  // Without the second test, rows would be marked as missing before the first query.
  item->setData(MissingOnServerRole, serverRevision.isEmpty() && serverQueried);
  QString changeLog;
  const QString installedRevision = item->data(InstalledRevisionRole).toString();
  // A comparison link needs both ends. With the path /org/repo.git and the revisions a1 and b2 it
  // becomes /org/repo/compare/a1...b2 on GitHub and /org/repo/-/compare/a1...b2 on GitLab. For
  // other hosts the link stays empty.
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
      // The path was read fully decoded, so it is set in decoded mode: a percent sign in it is
      // then encoded again and not taken for the start of an escape.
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
  // The target is a short internal link, such as tarnel:Foo, which onLinkActivated() turns into a
  // full address when clicked.
  item->setData(MoreLinkTargetRole,
    qTarnelExtensionsManagerModel::serverAPI() == qTarnelExtensionsManagerModel::Dorvel_v1
      ? QString("tarnel:%1").arg(extensionName)
      : QString());
  item->setData(DescriptionRole, metadata.value("description").toString());
  // An empty result from the model counts as compatible.
  item->setData(CompatibleRole, this->Model->isExtensionCompatible(extensionName).isEmpty());
  item->setData(LoadedRole, metadata.value("loaded").toBool());
  item->setData(InstalledRole, installed);
  item->setData(BookmarkedRole, metadata.value("bookmarked").toBool());
  item->setData(EnabledRole, this->Model->isExtensionEnabled(extensionName));
  item->setData(ScheduledForUpdateRole, this->Rebuild.Valid
                                          ? this->Rebuild.ScheduledForUpdate.contains(extensionName)
                                          : this->Model->isExtensionScheduledForUpdate(extensionName));
  item->setData(ScheduledForUninstallRole, this->Rebuild.Valid
                                             ? this->Rebuild.ScheduledForUninstall.contains(extensionName)
                                             : this->Model->isExtensionScheduledForUninstall(extensionName));

  if (!isNew)
  {
    // The roles are up to date by now, so a widget that exists just has to read them again.
    QWidget* widget = q->itemWidget(item);
    if (!widget)
    {
      // Its widget is not made yet: it will be, from these roles.
      return item;
    }
    qTarnelExtensionsItemWidget* rowWidget = qobject_cast<qTarnelExtensionsItemWidget*>(widget);
    if (!rowWidget)
    {
      qWarning() << Q_FUNC_INFO << "failed: cannot update list item for extension" << extensionName;
      return nullptr;
    }
    rowWidget->updateFromWidgetItem();
    return item;
  }
  // The row's widget is made when the row is shown (rowWidget()).
  const QSize hint = this->rowSizeHint(item);
  if (hint.isValid())
  {
    // Lets the view lay out and scroll over the row before its widget exists.
    item->setSizeHint(hint);
  }
  // Added last, with roles and size set, so the view gets a complete row. It goes to the end of
  // the list, and the sorted order comes back with the next onModelUpdated().
  q->addItem(item);
  this->Items.insert(extensionName, item);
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
  Q_D(qTarnelExtensionsLocalWidget);
  d->RowWidgetsTimer.setSingleShot(true);
  // A zero interval fires once control is back in the event loop, after the current paint or
  // layout. Several starts before that result in a single run.
  d->RowWidgetsTimer.setInterval(0);
  connect(&d->RowWidgetsTimer, &QTimer::timeout, this, [this]() { this->makeShownRowWidgets(); });
}

qTarnelExtensionsLocalWidget::~qTarnelExtensionsLocalWidget() = default;

qTarnelExtensionsManagerModel* qTarnelExtensionsLocalWidget::extensionsManagerModel() const
{
  Q_D(const qTarnelExtensionsLocalWidget);
  return d->Model;
}

// Moves the connections from the old model to the new one and lists its extensions at once.
// Setting the same model again does nothing, so signals are not connected twice.
void qTarnelExtensionsLocalWidget::setExtensionsManagerModel(qTarnelExtensionsManagerModel* model)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Model == model)
  {
    return;
  }
  if (d->Model)
  {
    // Cuts all connections from the old model to this list. Without it, signals of the old model
    // would go on changing rows that are now filled from the new one.
    disconnect(d->Model, nullptr, this, nullptr);
  }
  d->Model = model;
  if (!model)
  {
    return;
  }
  // These connections are matched by their text at run time: a renamed slot or changed parameter
  // still compiles, but the connection fails with a warning.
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
  // The list is rebuilt and not just filtered, because extensions that did not match the former
  // text have no row that could be shown again.
  d->SearchText = newText;
  this->onModelUpdated();
}

// Returns null when the extension has no row. The cast is needed because making a widget changes
// the private state, though the list's contents stay the same.
QWidget* qTarnelExtensionsLocalWidget::extensionItemWidget(const QString& extensionName) const
{
  // Asked for, the row's widget is needed: it is made now if need be.
  qTarnelExtensionsLocalWidgetPrivate* d = const_cast<qTarnelExtensionsLocalWidgetPrivate*>(this->d_func());
  return d->itemWidget(extensionName);
}

// Makes the widgets that are missing among the rows in view; rows that have one keep it. Does
// nothing while the list is hidden, and showEvent() catches up on that.
void qTarnelExtensionsLocalWidget::makeShownRowWidgets()
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (d->Painting)
  {
    // Tries again from the event loop, when the paint is over.
    d->RowWidgetsTimer.start();
    return;
  }
  if (!this->isVisible() || this->count() == 0)
  {
    return;
  }
  // The rows' places are those of the last layout.
  this->executeDelayedItemsLayout();
  const QPair<int, int> shown = d->shownRows();
  for (int row = shown.first; row < shown.second; ++row)
  {
    d->rowWidget(this->item(row));
  }
}

void qTarnelExtensionsLocalWidget::scrollContentsBy(int dx, int dy)
{
  // The base class moves the contents first, so that the rows' places looked up next are those
  // after the scroll.
  this->QListWidget::scrollContentsBy(dx, dy);
  this->makeShownRowWidgets();
}

void qTarnelExtensionsLocalWidget::resizeEvent(QResizeEvent* event)
{
  this->QListWidget::resizeEvent(event);
  // A taller viewport can uncover rows that have no widget yet.
  this->makeShownRowWidgets();
}

void qTarnelExtensionsLocalWidget::showEvent(QShowEvent* event)
{
  this->QListWidget::showEvent(event);
  this->makeShownRowWidgets();
}

void qTarnelExtensionsLocalWidget::updateGeometries()
{
  Q_D(qTarnelExtensionsLocalWidget);
  this->QListWidget::updateGeometries();
  // Called from within a layout: the widgets are made once it is over.
  d->RowWidgetsTimer.start();
}

// Looks for missing row widgets at each paint, which covers rows that came into view by a way that
// the other handlers do not see.
bool qTarnelExtensionsLocalWidget::viewportEvent(QEvent* event)
{
  Q_D(qTarnelExtensionsLocalWidget);
  if (event->type() != QEvent::Paint)
  {
    return this->QListWidget::viewportEvent(event);
  }
  const QPair<int, int> shown = d->shownRows();
  for (int row = shown.first; row < shown.second; ++row)
  {
    // This merely asks for the widget, whereas rowWidget() would make it. One missing widget is
    // enough to start the timer, as its handler goes through all shown rows.
    if (!this->itemWidget(this->item(row)))
    {
      d->RowWidgetsTimer.start();
      break;
    }
  }
  d->Painting = true;
  const bool result = this->QListWidget::viewportEvent(event);
  d->Painting = false;
  return result;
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

// Like the other button slots, this leaves the row alone: it changes when the model reports back
// through the signals connected in setExtensionsManagerModel().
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

// An extension that is loaded in the running application is scheduled for removal; one that is not
// loaded is uninstalled at once.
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

// Throws away all rows and builds them again from the model. Icon downloads under way are not
// affected: they are kept by name and find the new row when they end.
void qTarnelExtensionsLocalWidget::onModelUpdated()
{
  Q_D(qTarnelExtensionsLocalWidget);
  // Both hashes are emptied along with the list, since clear() deletes the items that they point
  // to.
  d->Items.clear();
  d->RowWidgets.clear();
  // Sizes are measured again: the style or the font may have changed.
  d->RowSizeHints.clear();
  this->clear();
  if (!d->Model)
  {
    return;
  }
  d->Rebuild.InstallPath = d->Model->extensionsInstallPath();
  d->Rebuild.ServerQueried = d->Model->lastUpdateTimeExtensionsMetadataFromServer().isValid();
  const QStringList scheduledForUpdate = d->Model->scheduledForUpdateExtensions();
  d->Rebuild.ScheduledForUpdate = QSet<QString>(scheduledForUpdate.cbegin(), scheduledForUpdate.cend());
  const QStringList scheduledForUninstall = d->Model->scheduledForUninstallExtensions();
  d->Rebuild.ScheduledForUninstall = QSet<QString>(scheduledForUninstall.cbegin(), scheduledForUninstall.cend());
  // Set after all values are read, as updateExtensionItem() relies on them from here on.
  d->Rebuild.Valid = true;
  // Extensions with an update come first, then the others, each group sorted by name. With an
  // update for B and A, B and C managed, the order is B, A, C. The comparison is case-sensitive,
  // so "b" comes after "Z".
  QStringList updates = d->Model->availableUpdateExtensions();
  std::sort(updates.begin(), updates.end());
  for (const QString& name : updates)
  {
    d->updateExtensionItem(name);
  }
  const QSet<QString> listed(updates.cbegin(), updates.cend());
  QStringList managed = d->Model->managedExtensions();
  std::sort(managed.begin(), managed.end());
  for (const QString& name : managed)
  {
    // Skips the names handled in the first group, which would otherwise be looked up and refreshed
    // a second time.
    if (!listed.contains(name))
    {
      d->updateExtensionItem(name);
    }
  }
  // Back to invalid: later updates of single rows must ask the model, or they would show the
  // schedules as they were at the time of this rebuild.
  d->Rebuild = qTarnelExtensionsLocalWidgetPrivate::RebuildValues();
  this->makeShownRowWidgets();
}

void qTarnelExtensionsLocalWidget::onExtensionInstalled(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  d->updateExtensionItem(extensionName);
}

// The row goes away unless the extension is bookmarked; a bookmarked one stays and is shown as not
// installed.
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
  // A row whose widget is not made yet gets it now, to show the progress
  // when it comes into view.
  qTarnelExtensionsItemWidget* widget = d->itemWidget(extensionName);
  if (!widget)
  {
    return;
  }
  // Must come before the casts to int below, which larger numbers would not fit.
  qTarnelExtensionsLocalWidgetPrivate::boundedRange(received, total);
  widget->ButtonBox->UpdateProgress->setRange(0, static_cast<int>(total));
  widget->ButtonBox->UpdateProgress->setValue(static_cast<int>(received));
  d->updateExtensionItem(extensionName);
  // Set after the row is refreshed from its roles, so that the state of the bar follows the
  // progress. Equal numbers mean that the download is complete, or that its size is unknown, and
  // hide it.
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
    // The refresh comes first, because it sets the buttons from the roles and the extension is not
    // installed yet. The bar then takes the place of the Install button until the last progress,
    // or until hideEndedDownloads() finds the task gone.
    d->updateExtensionItem(extensionName);
    widget->ButtonBox->InstallProgress->show();
    widget->ButtonBox->InstallButton->hide();
  }
}

// Stores a downloaded icon as a file and shows it on the row if there still is one. After a failed
// download no file is written, so the next refresh of the row requests the icon again.
void qTarnelExtensionsLocalWidget::onIconDownloadComplete(const QString& extensionName)
{
  Q_D(qTarnelExtensionsLocalWidget);
  // Taken out of the hash whatever the outcome, as an entry left behind would block later
  // downloads for this name.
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
        // The file is closed by now, so extensionIcon() finds it complete and returns the scaled
        // and rounded image without a new request.
        item->setData(Qt::DecorationRole, d->extensionIcon(extensionName, url));
      }
    }
  }
  // Deleted later and not at once, because this runs inside the reply's own finished() signal.
  reply->deleteLater();
}

// Handles two kinds of links from a row's text: internal ones, which are made into an address on
// the extensions server and passed on by signal, and others, which open in the desktop's default
// application.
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
    // mid(7) drops the prefix "tarnel:", so tarnel:Foo adds /view/Foo/ followed by the
    // application's revision and system. The path that the server address already has is kept in
    // front.
    url.setPath(url.path(QUrl::FullyDecoded) +
                  QString("/view/%1/%2/%3").arg(link.mid(7), d->Model->tarnelRevision(), d->Model->tarnelOs()),
      QUrl::DecodedMode);
    emit this->linkActivated(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

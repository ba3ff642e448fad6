/*
 * Builds one row of an extension list: a rich-text description with clickable links on the left
 * and a column of action buttons on the right, plus a delegate that draws rows. The data roles of
 * the row's QListWidgetItem are the shared state, and label, button box and delegate read them
 * when they refresh or paint. After roles change, updateFromWidgetItem() has to run: it sets the
 * buttons at once and marks the description stale. The description is then laid out again at the
 * next paint, when its real width is known. No button is connected to an action in this code.
 */
#include "qTarnelExtensionsItemWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>

using namespace qTarnelExtensionsItemRoles;

namespace
{
// Looks texts up under a fixed context, because free functions have no tr() of their own. The
// context has to match the one in the translation files; when no translation is found, Qt returns
// the English source text.
QString trBox(const char* text)
{
  return QCoreApplication::translate("qTarnelExtensionsButtonBox", text);
}
QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QString& toolTip)
{
  QPushButton* result = new QPushButton(text, parent);
  result->setObjectName(name);
  result->setToolTip(toolTip);
  return result;
}
} // namespace

//----------------------------------------------------------------------------
qTarnelExtensionsItemDelegate::qTarnelExtensionsItemDelegate(QListWidget* list)
  : QStyledItemDelegate(list)
  , List(list)
{
}

// Rows are matched to items by row number alone. An item whose EnabledRole was never set counts as
// disabled, because an empty QVariant converts to false.
void qTarnelExtensionsItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  // The option arrives const, so the state is changed on a copy.
  QStyleOptionViewItem copy = option;
  QListWidgetItem* item = this->List ? this->List->item(index.row()) : nullptr;
  if (item && !item->data(EnabledRole).toBool())
  {
    copy.state &= ~QStyle::State_Enabled;
  }
  QStyledItemDelegate::paint(painter, copy, index);
}

//----------------------------------------------------------------------------
qTarnelExtensionsButtonBox::qTarnelExtensionsButtonBox(QListWidgetItem* item, QWidget* parent)
  : QWidget(parent)
  , Item(item)
{
  this->setWindowTitle("Extensions");
  QGridLayout* grid = new QGridLayout(this);
  // The expanding spacer in row 0 takes the spare height and pushes the buttons to the bottom. The
  // one in row 7, column 0 does the same sideways and pushes them to the right.
  grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);

  QHBoxLayout* bookmarks = new QHBoxLayout;
  this->AddBookmarkButton = button(this, "AddBookmarkButton", QString(),
    trBox(
      "Click this button to add bookmark this extension. Bookmarked extension will appear in all application versions for easy reinstallation."));
  this->AddBookmarkButton->setIcon(QIcon(":/Icons/BookmarkAdd.svg"));
  this->RemoveBookmarkButton = button(this, "RemoveBookmarkButton", QString(), trBox("Click to remove the bookmark."));
  this->RemoveBookmarkButton->setIcon(QIcon(":/Icons/Bookmark.svg"));
  bookmarks->addWidget(this->AddBookmarkButton);
  bookmarks->addWidget(this->RemoveBookmarkButton);
  grid->addLayout(bookmarks, 1, 1);

  this->StatusLabel = new QLabel(this);
  this->StatusLabel->setObjectName("StatusLabel");
  grid->addWidget(this->StatusLabel, 2, 1);

  QHBoxLayout* install = new QHBoxLayout;
  this->InstallProgress = new QProgressBar(this);
  this->InstallProgress->setObjectName("InstallProgress");
  this->InstallButton =
    button(this, "InstallButton", trBox("Install"), trBox("Install this extension (requires restart)."));
  install->addWidget(this->InstallProgress);
  install->addWidget(this->InstallButton);
  grid->addLayout(install, 3, 1);

  // The update controls share one container, so updateFromWidgetItem() can hide them together. The
  // minimum height keeps the row from collapsing when neither button shows, as when an uninstall
  // is scheduled but no update is.
  this->UpdateOptionsWidget = new QWidget(this);
  this->UpdateOptionsWidget->setObjectName("UpdateOptionsWidget");
  this->UpdateOptionsWidget->setMinimumSize(0, 20);
  QHBoxLayout* update = new QHBoxLayout(this->UpdateOptionsWidget);
  update->setContentsMargins(0, 0, 0, 0);
  this->UpdateProgress = new QProgressBar(this->UpdateOptionsWidget);
  this->UpdateProgress->setObjectName("UpdateProgress");
  this->ScheduleForUpdateButton = button(this->UpdateOptionsWidget, "ScheduleForUpdateButton", trBox("Update"),
    trBox("Tell the application to update this extension on restart."));
  this->CancelScheduledForUpdateButton = button(this->UpdateOptionsWidget, "CancelScheduledForUpdateButton",
    trBox("Cancel Update"), trBox("Tell the application to keep the currently installed version of this extension."));
  update->addWidget(this->UpdateProgress);
  update->addWidget(this->ScheduleForUpdateButton);
  update->addWidget(this->CancelScheduledForUpdateButton);
  grid->addWidget(this->UpdateOptionsWidget, 4, 1);

  QHBoxLayout* enable = new QHBoxLayout;
  this->EnableButton = button(this, "EnableButton", trBox("Enable"),
    trBox(
      "Tell the application to load this extension by adding all associated module paths to the application settings."));
  this->DisableButton = button(this, "DisableButton", trBox("Disable"),
    trBox(
      "Tell the application to skip loading of this extension by removing all associated module paths from the application settings."));
  enable->addWidget(this->EnableButton);
  enable->addWidget(this->DisableButton);
  grid->addLayout(enable, 6, 1);

  QHBoxLayout* uninstall = new QHBoxLayout;
  this->ScheduleForUninstallButton = button(this, "ScheduleForUninstallButton", trBox("Uninstall"),
    trBox("Tell the application to uninstall this extension when it will restart."));
  this->CancelScheduledForUninstallButton = button(this, "CancelScheduledForUninstallButton", trBox("Cancel Uninstall"),
    trBox("Tell the application to keep this extension installed."));
  uninstall->addWidget(this->ScheduleForUninstallButton);
  uninstall->addWidget(this->CancelScheduledForUninstallButton);
  grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 0);
  grid->addLayout(uninstall, 7, 1);

  // Each call places its second widget right after its first, so the calls have to run in chain
  // order. The update buttons come before the bookmark buttons here, although they sit lower in
  // the grid.
  QWidget::setTabOrder(this->ScheduleForUpdateButton, this->CancelScheduledForUpdateButton);
  QWidget::setTabOrder(this->CancelScheduledForUpdateButton, this->AddBookmarkButton);
  QWidget::setTabOrder(this->AddBookmarkButton, this->RemoveBookmarkButton);
  QWidget::setTabOrder(this->RemoveBookmarkButton, this->EnableButton);
  QWidget::setTabOrder(this->EnableButton, this->DisableButton);
  QWidget::setTabOrder(this->DisableButton, this->ScheduleForUninstallButton);
  QWidget::setTabOrder(this->ScheduleForUninstallButton, this->CancelScheduledForUninstallButton);

  // Both bars start hidden, and updateFromWidgetItem() leaves them alone, so code that reports
  // progress has to show and hide them itself.
  this->InstallProgress->hide();
  this->UpdateProgress->hide();
}

//----------------------------------------------------------------------------
qTarnelExtensionsDescriptionLabel::qTarnelExtensionsDescriptionLabel(const QString& extensionName,
  const QString& applicationRevision, QListWidgetItem* item, QWidget* parent)
  : QLabel(parent)
  , ExtensionName(extensionName)
  , ApplicationRevision(applicationRevision)
  , Item(item)
  , MoreLinkText(tr("More..."))
{
  // rebuild() and sizeHint() both count this margin twice, once for each side.
  this->setMargin(6);
  QTextOption option = this->Document.defaultTextOption();
  // Without wrapping, a long description would run past the right edge; rebuild() shortens it to a
  // single line instead.
  option.setWrapMode(QTextOption::NoWrap);
  this->Document.setDefaultTextOption(option);
  // No width is known yet, so the first layout takes the full description; the elided one replaces
  // it during painting.
  this->labelText(item ? item->data(DescriptionRole).toString() : QString());
}

// Joins whichever parts exist: revision "123" with a valid time gives "123 (day)", one part alone
// stands without brackets, and neither gives "unknown". A time that is not in ISO format counts as
// missing.
QString qTarnelExtensionsDescriptionLabel::versionString(const QString& revision, const QString& updated)
{
  const QDateTime time = QDateTime::fromString(updated, Qt::ISODate);
  const QString date = time.isValid() ? time.toString("yyyy-MM-dd") : QString();
  if (!revision.isEmpty() && !date.isEmpty())
  {
    return QString("%1 (%2)").arg(revision, date);
  }
  if (!revision.isEmpty())
  {
    return revision;
  }
  if (!date.isEmpty())
  {
    return date;
  }
  return tr("unknown");
}

// Rebuilds the whole HTML from the item's roles. Only the description comes in as an argument,
// since its length depends on the width; the tool tip keeps the full text.
void qTarnelExtensionsDescriptionLabel::labelText(const QString& elidedDescription)
{
  QListWidgetItem* item = this->Item;
  const bool installed = item->data(InstalledRole).toBool();
  const bool compatible = item->data(CompatibleRole).toBool();
  const bool enabled = item->data(EnabledRole).toBool();
  const bool missing = item->data(MissingOnServerRole).toBool();
  const QString serverRevision = item->data(ServerRevisionRole).toString();
  const QString moreTarget = item->data(MoreLinkTargetRole).toString();
  const QString installedVersion =
    versionString(item->data(InstalledRevisionRole).toString(), item->data(InstalledUpdatedRole).toString());
  const QString availableVersion = versionString(serverRevision, item->data(ServerUpdatedRole).toString());
  // The message is inserted as HTML, which lets the update notice carry its own link.
  auto notice = [](const QString& color, const QString& icon, const QString& message) {
    return QString(
             "<p style=\"font-weight: bold; font-size: 80%; color: %1;\"><img style=\"float: left\" src=\"%2\"/> ")
             .arg(color, icon) +
           message + "</p>";
  };
  QString text = QString("<h2>%1</h2>").arg(this->ExtensionName.toHtmlEscaped());
  QString status;
  if (!installed && serverRevision.isEmpty() && missing)
  {
    status += notice(this->WarningColor, ":/Icons/ExtensionIncompatible.svg",
      tr("Not found for this version of the application (r%1)").arg(this->ApplicationRevision));
  }
  if (!compatible)
  {
    status += notice(this->WarningColor, ":/Icons/ExtensionIncompatible.svg",
      tr("Incompatible with Tarnel r%1 [built for r%2]")
        .arg(this->ApplicationRevision, item->data(BuiltForRevisionRole).toString()));
  }
  // Once the update is scheduled the notice goes away, and the plain version line can take its
  // place.
  if (item->data(UpdateAvailableRole).toBool() && !item->data(ScheduledForUpdateRole).toBool())
  {
    QString message =
      tr("An update is available. Installed: %1. Available: %2.").arg(installedVersion, availableVersion);
    const QString changeLog = item->data(ChangeLogUrlRole).toString();
    if (!changeLog.isEmpty())
    {
      message += QString(" <a href=\"%1\">%2</a>").arg(changeLog.toHtmlEscaped(), tr("Change log..."));
    }
    status += notice(this->InfoColor, ":/Icons/ExtensionUpdateAvailable.svg", message);
  }
  // The plain line appears only when no notice was added. Compatible is therefore already true
  // here, and enabled alone decides whether "Disabled." is added.
  if (status.isEmpty())
  {
    if (installed)
    {
      status = "<p>" +
               (enabled && compatible ? tr("Version: %1") : tr("Version: %1. Disabled."))
                 .arg(installedVersion.toHtmlEscaped()) +
               "</p>";
    }
    else
    {
      status = "<p>" + tr("Not installed.") + "</p>";
    }
  }
  text += status;
  const QString more = (!moreTarget.isEmpty() && !missing)
                         ? QString(" <a href=\"%1\">%2</a>").arg(moreTarget.toHtmlEscaped(), this->MoreLinkText)
                         : QString();
  // Escaping follows eliding, so an entity such as &amp; is neither measured as five characters
  // nor cut in half. The two-argument arg() fills both places in one pass, so a "%2" inside the
  // description stays as it is.
  text += QString("<p>%1%2</p>").arg(elidedDescription.toHtmlEscaped(), more);
  this->Html = text;
  this->Document.setHtml(text);
  this->setToolTip(item->data(DescriptionRole).toString());
  // Without mouse tracking, move events arrive only while a button is held, and hovering over the
  // link would go unnoticed.
  this->setAttribute(Qt::WA_MouseTracking, !moreTarget.isEmpty());
}

void qTarnelExtensionsDescriptionLabel::invalidate()
{
  // No real width equals -1, so the next paintEvent() is bound to call rebuild().
  this->LastWidth = -1;
  this->update();
}

// Fits the description and the "More..." link on one line. With a width of 300, a margin of 6 and
// a link 50 pixels wide, the description gets 300 - 12 - 50 = 238 pixels.
void qTarnelExtensionsDescriptionLabel::rebuild(int width)
{
  int reserved = 2 * this->margin();
  if (!this->Item->data(MoreLinkTargetRole).toString().isEmpty())
  {
    reserved += this->fontMetrics().horizontalAdvance(QString(" %1").arg(this->MoreLinkText));
  }
  const QString elided =
    this->fontMetrics().elidedText(this->Item->data(DescriptionRole).toString(), Qt::ElideRight, width - reserved);
  this->labelText(elided);
  this->LastWidth = width;
  this->Document.setTextWidth(width);
}

QSize qTarnelExtensionsDescriptionLabel::sizeHint() const
{
  const int width = QLabel::sizeHint().width();
  // Adding 0.5 before rounding keeps a fractional height from being cut off: 40.2 becomes 41, and
  // with the margins of 6 the hint is 53. A whole height gains one pixel.
  return QSize(width, qRound(this->Document.size().height() + 0.5) + 2 * this->margin());
}

// Finds links by hand, because the text is drawn from Document and not given to QLabel. The result
// is empty when the point is not on a link.
QString qTarnelExtensionsDescriptionLabel::linkUnderCursor(const QPoint& point) const
{
  // This has to be the same origin paintEvent() translates to, or hits would be shifted against
  // the drawn text.
  const QPointF position = point - this->contentsRect().topLeft();
  const int offset = this->Document.documentLayout()->hitTest(position, Qt::FuzzyHit);
  if (offset < 0)
  {
    return QString();
  }
  const QTextBlock block = this->Document.findBlock(offset);
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
  {
    const QTextFragment fragment = it.fragment();
    // Fragment positions count from the start of the document, like offset, and the end is
    // exclusive: a fragment at 10 with length 7 covers 10 to 16.
    if (fragment.position() <= offset && offset < fragment.position() + fragment.length())
    {
      return fragment.charFormat().stringProperty(QTextFormat::AnchorHref);
    }
  }
  return QString();
}

void qTarnelExtensionsDescriptionLabel::mouseMoveEvent(QMouseEvent* event)
{
  QLabel::mouseMoveEvent(event);
  const QString link = this->linkUnderCursor(event->pos());
  // Comparing with the last link emits linkHovered once on entering a link, not on each move
  // inside it. Leaving a link only restores the cursor.
  if (link != this->LastHoveredLink)
  {
    this->LastHoveredLink = link;
    if (!link.isEmpty())
    {
      this->setCursor(Qt::PointingHandCursor);
      emit this->linkHovered(link);
    }
    else
    {
      this->unsetCursor();
    }
  }
}

void qTarnelExtensionsDescriptionLabel::mouseReleaseEvent(QMouseEvent* event)
{
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton)
  {
    return;
  }
  // The position at release decides which link is activated, wherever the button was pressed.
  const QString link = this->linkUnderCursor(event->pos());
  if (!link.isEmpty())
  {
    emit this->linkActivated(link);
  }
}

void qTarnelExtensionsDescriptionLabel::paintEvent(QPaintEvent* event)
{
  Q_UNUSED(event);
  const QRect contents = this->contentsRect();
  // Layout is delayed until here because the width is certain only now; repaints at an unchanged
  // width reuse the document.
  if (contents.width() != this->LastWidth)
  {
    this->rebuild(contents.width());
  }
  QPainter painter(this);
  painter.translate(contents.topLeft());
  QAbstractTextDocumentLayout::PaintContext context;
  QPalette palette = this->palette();
  const bool active = this->Item->data(InstalledRole).toBool() &&
                      !this->Item->data(ScheduledForUninstallRole).toBool() &&
                      this->Item->data(CompatibleRole).toBool() && this->Item->data(EnabledRole).toBool();
  // The disabled colour group greys the text of an extension that is not installed, not enabled,
  // incompatible or about to be uninstalled. Notices keep their colours, which are written into
  // the HTML.
  palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Disabled);
  context.palette = palette;
  this->Document.documentLayout()->draw(&painter, context);
}

//----------------------------------------------------------------------------
qTarnelExtensionsItemWidget::qTarnelExtensionsItemWidget(qTarnelExtensionsDescriptionLabel* label, QWidget* parent)
  : QWidget(parent)
  , Label(label)
{
  QHBoxLayout* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  label->setParent(this);
  layout->addWidget(label, 1);
  // The box takes its item from the label, so both halves of the row show the same extension.
  this->ButtonBox = new qTarnelExtensionsButtonBox(label->item(), this);
  layout->addWidget(this->ButtonBox, 0);
  label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  // Has to come after ButtonBox is created, since it sets the visibility of its buttons.
  this->updateFromWidgetItem();
}

void qTarnelExtensionsItemWidget::updateFromWidgetItem()
{
  this->Label->invalidate();
  QListWidgetItem* item = this->Label->item();
  const bool installed = item->data(InstalledRole).toBool();
  const bool compatible = item->data(CompatibleRole).toBool();
  const bool loaded = item->data(LoadedRole).toBool();
  const bool bookmarked = item->data(BookmarkedRole).toBool();
  const bool enabled = item->data(EnabledRole).toBool();
  const bool updateAvailable = item->data(UpdateAvailableRole).toBool();
  const bool scheduledForUpdate = item->data(ScheduledForUpdateRole).toBool();
  const bool scheduledForUninstall = item->data(ScheduledForUninstallRole).toBool();
  qTarnelExtensionsButtonBox* box = this->ButtonBox;

  box->InstallButton->setVisible(!installed);
  // An extension that is not installed also needs a server revision: if compatible but without
  // one, the button shows greyed out.
  box->InstallButton->setEnabled(
    installed ? compatible : compatible && !item->data(ServerRevisionRole).toString().isEmpty());
  // The first match wins, so an extension with both an update and an uninstall scheduled shows
  // "Update pending restart".
  if (installed && !loaded)
  {
    box->StatusLabel->setText(tr("Install pending restart"));
    box->StatusLabel->show();
  }
  else if (scheduledForUpdate)
  {
    box->StatusLabel->setText(tr("Update pending restart"));
    box->StatusLabel->show();
  }
  else if (scheduledForUninstall)
  {
    box->StatusLabel->setText(tr("Uninstall pending restart"));
    box->StatusLabel->show();
  }
  else
  {
    box->StatusLabel->hide();
  }
  box->AddBookmarkButton->setVisible(!bookmarked);
  box->RemoveBookmarkButton->setVisible(bookmarked);
  box->EnableButton->setVisible(installed && !enabled && !scheduledForUninstall);
  box->EnableButton->setEnabled(compatible);
  // Stricter than the Enable condition, so the two do not always alternate: an extension that is
  // installed and enabled but not yet loaded shows neither button.
  box->DisableButton->setVisible(installed && enabled && loaded && !scheduledForUpdate && !scheduledForUninstall);
  box->ScheduleForUninstallButton->setVisible(installed && !scheduledForUninstall);
  box->CancelScheduledForUninstallButton->setVisible(scheduledForUninstall);
  // Hiding the container hides both buttons, whatever the next two calls set for them.
  box->UpdateOptionsWidget->setVisible(updateAvailable);
  box->ScheduleForUpdateButton->setVisible(!scheduledForUpdate && !scheduledForUninstall);
  box->CancelScheduledForUpdateButton->setVisible(scheduledForUpdate);
}

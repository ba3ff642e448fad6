#ifndef qTarnelExtensionsItemWidget_h
#define qTarnelExtensionsItemWidget_h

#include "qTarnelBaseQTGUIExport.h"

#include <QLabel>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

/// Data roles of a row of the installed extensions list.
namespace qTarnelExtensionsItemRoles
{
enum Role
{
  NameRole = Qt::UserRole,
  InstalledRevisionRole,
  BuiltForRevisionRole,
  InstalledUpdatedRole,
  ServerRevisionRole,
  ChangeLogUrlRole,
  MissingOnServerRole,
  ServerUpdatedRole,
  UpdateAvailableRole,
  MoreLinkTargetRole,
  DescriptionRole,
  CompatibleRole,
  LoadedRole,
  InstalledRole,
  BookmarkedRole,
  EnabledRole,
  ScheduledForUpdateRole,
  ScheduledForUninstallRole
};
}

/// Paints a row's background and icon, greyed out for a disabled extension.
class QTARNELBASEQTGUI_EXPORT qTarnelExtensionsItemDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  explicit qTarnelExtensionsItemDelegate(QListWidget* list);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  QListWidget* List;
};

/// The action buttons, progress bars and status of one row.
class QTARNELBASEQTGUI_EXPORT qTarnelExtensionsButtonBox : public QWidget
{
  Q_OBJECT
public:
  explicit qTarnelExtensionsButtonBox(QListWidgetItem* item, QWidget* parent = nullptr);
  QListWidgetItem* item() const { return this->Item; }

  QPushButton* AddBookmarkButton;
  QPushButton* RemoveBookmarkButton;
  QLabel* StatusLabel;
  QProgressBar* InstallProgress;
  QPushButton* InstallButton;
  QWidget* UpdateOptionsWidget;
  QProgressBar* UpdateProgress;
  QPushButton* ScheduleForUpdateButton;
  QPushButton* CancelScheduledForUpdateButton;
  QPushButton* EnableButton;
  QPushButton* DisableButton;
  QPushButton* ScheduleForUninstallButton;
  QPushButton* CancelScheduledForUninstallButton;

private:
  QListWidgetItem* Item;
};

/// The rich text of a row: name, state notices, description and links.
class QTARNELBASEQTGUI_EXPORT qTarnelExtensionsDescriptionLabel : public QLabel
{
  Q_OBJECT
public:
  qTarnelExtensionsDescriptionLabel(const QString& extensionName, const QString& applicationRevision,
    QListWidgetItem* item, QWidget* parent = nullptr);

  /// Composes the text from the item's roles and sets it into the document.
  void labelText(const QString& elidedDescription);
  /// "revision (yyyy-MM-dd)", either part alone, or "unknown".
  static QString versionString(const QString& revision, const QString& updated);
  QString linkUnderCursor(const QPoint& point) const;
  /// Makes the next paint rebuild the text.
  void invalidate();
  QString text() const { return this->Document.toPlainText(); }
  QListWidgetItem* item() const { return this->Item; }
  QString html() const { return this->Html; }

  QSize sizeHint() const override;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void rebuild(int width);

  QString ExtensionName;
  QString ApplicationRevision;
  QString WarningColor = "#bd8530";
  QString InfoColor = "#2c70c8";
  QListWidgetItem* Item;
  QString MoreLinkText;
  QString LastHoveredLink;
  QTextDocument Document;
  QString Html;
  int LastWidth = -1;
};

/// One row: the description label and the button box beside it.
class QTARNELBASEQTGUI_EXPORT qTarnelExtensionsItemWidget : public QWidget
{
  Q_OBJECT
public:
  explicit qTarnelExtensionsItemWidget(qTarnelExtensionsDescriptionLabel* label, QWidget* parent = nullptr);
  /// Brings buttons and status in line with the item's roles.
  void updateFromWidgetItem();

  qTarnelExtensionsDescriptionLabel* Label;
  qTarnelExtensionsButtonBox* ButtonBox;
};

#endif

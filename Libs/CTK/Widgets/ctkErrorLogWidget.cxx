/*
 * Puts a level filter between the log model and the table, and keeps that filter, the level
 * buttons and the description pane in step. Filter->Levels is the one record of what is shown:
 * button toggles and setShownLevels() change it, the filter is re-run, and syncButtons() then
 * copies it back to the buttons. SyncingButtons stops that copy from being taken for user clicks.
 * Selecting a row goes the other way, from the table through the filter to the model's description
 * text.
 */
#include "ctkErrorLogWidget.h"

#include "ctkErrorLogAbstractModel.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>

namespace
{
/// Shows the rows whose level is one of the chosen levels.
class ctkErrorLogLevelFilter : public QSortFilterProxyModel
{
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // The same 0x3FF mask stands for "all levels" in setAllEntriesVisible() and syncButtons(), so
  // the three must change together.
  ctkErrorLogLevel::LogLevels Levels = ctkErrorLogLevel::LogLevels(0x3FF);
  void refresh() { invalidateFilter(); }

protected:
  bool filterAcceptsRow(int row, const QModelIndex&) const override
  {
    // The cast gives null for a missing model or one of another type, and then no row is accepted.
    const ctkErrorLogAbstractModel* model = qobject_cast<const ctkErrorLogAbstractModel*>(sourceModel());
    return model && (Levels & model->logEntryLevel(row));
  }
};
} // namespace

class ctkErrorLogWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkErrorLogWidget);

protected:
  ctkErrorLogWidget* const q_ptr;

public:
  explicit ctkErrorLogWidgetPrivate(ctkErrorLogWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  void setLevelVisible(ctkErrorLogLevel::LogLevels levels, bool visible);
  void syncButtons();

  // Becomes null by itself when the model is destroyed elsewhere, which is why users of it test it
  // first.
  QPointer<ctkErrorLogAbstractModel> Model;
  ctkErrorLogLevelFilter* Filter = nullptr;
  QTableView* Table = nullptr;
  QTextEdit* Description = nullptr;
  QSplitter* Splitter = nullptr;
  QPushButton* ShowAllButton = nullptr;
  QPushButton* ShowErrorButton = nullptr;
  QPushButton* ShowWarningButton = nullptr;
  QPushButton* ShowInfoButton = nullptr;
  QPushButton* ClearButton = nullptr;
  // True while syncButtons() sets the buttons; the slots wired to the level buttons then return
  // without touching the levels.
  bool SyncingButtons = false;
};

void ctkErrorLogWidgetPrivate::init()
{
  Q_Q(ctkErrorLogWidget);
  Filter = new ctkErrorLogLevelFilter(q);
  Table = new QTableView(q);
  Table->setObjectName(QStringLiteral("ErrorLogTableView"));
  Table->setModel(Filter);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->horizontalHeader()->setStretchLastSection(true);
  Table->verticalHeader()->hide();
  Description = new QTextEdit(q);
  Description->setObjectName(QStringLiteral("ErrorLogDescriptionTextEdit"));
  Description->setReadOnly(true);
  Splitter = new QSplitter(Qt::Vertical, q);
  Splitter->addWidget(Table);
  Splitter->addWidget(Description);

  auto makeButton = [q](const QString& name, const QString& text, bool checkable) {
    QPushButton* button = new QPushButton(text, q);
    button->setObjectName(name);
    button->setCheckable(checkable);
    // Level buttons start checked, matching the filter's initial mask. This runs before the
    // connections below, so no slot is called during construction.
    button->setChecked(checkable);
    return button;
  };
  ShowAllButton = makeButton(QStringLiteral("ShowAllEntryButton"), ctkErrorLogWidget::tr("All"), true);
  ShowErrorButton = makeButton(QStringLiteral("ShowErrorEntryButton"), ctkErrorLogWidget::tr("Errors"), true);
  ShowWarningButton = makeButton(QStringLiteral("ShowWarningEntryButton"), ctkErrorLogWidget::tr("Warnings"), true);
  ShowInfoButton = makeButton(QStringLiteral("ShowInfoEntryButton"), ctkErrorLogWidget::tr("Info"), true);
  ClearButton = makeButton(QStringLiteral("ClearButton"), ctkErrorLogWidget::tr("Clear"), false);
  QHBoxLayout* buttons = new QHBoxLayout;
  buttons->addWidget(ShowAllButton);
  buttons->addWidget(ShowErrorButton);
  buttons->addWidget(ShowWarningButton);
  buttons->addWidget(ShowInfoButton);
  buttons->addStretch(1);
  buttons->addWidget(ClearButton);
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(buttons);
  layout->addWidget(Splitter, 1);

  QObject::connect(ShowAllButton, &QPushButton::toggled, q, &ctkErrorLogWidget::setAllEntriesVisible);
  QObject::connect(ShowErrorButton, &QPushButton::toggled, q, &ctkErrorLogWidget::setErrorEntriesVisible);
  QObject::connect(ShowWarningButton, &QPushButton::toggled, q, &ctkErrorLogWidget::setWarningEntriesVisible);
  QObject::connect(ShowInfoButton, &QPushButton::toggled, q, &ctkErrorLogWidget::setInfoEntriesVisible);
  QObject::connect(ClearButton, &QPushButton::clicked, q, &ctkErrorLogWidget::removeEntries);
  // The selection model exists only once Table->setModel() has run. The table keeps Filter as its
  // model for good, so this connection stays valid when the source model is replaced.
  QObject::connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, q,
    &ctkErrorLogWidget::onSelectionChanged);
}

void ctkErrorLogWidgetPrivate::setLevelVisible(ctkErrorLogLevel::LogLevels levels, bool visible)
{
  // Adds or removes just the given bits; for example, hiding Warning leaves the Error and Info
  // bits as they were.
  Filter->Levels = visible ? (Filter->Levels | levels) : (Filter->Levels & ~levels);
  Filter->refresh();
  syncButtons();
}

void ctkErrorLogWidgetPrivate::syncButtons()
{
  if (SyncingButtons)
  {
    return;
  }
  // setChecked() emits toggled() at once. Without this flag, setShownLevels(Critical) would
  // uncheck the Errors button, whose slot would then remove Critical as well, because that button
  // stands for Error, Critical and Fatal together.
  SyncingButtons = true;
  const ctkErrorLogLevel::LogLevels levels = Filter->Levels;
  ShowErrorButton->setChecked(levels & ctkErrorLogLevel::Error);
  ShowWarningButton->setChecked(levels & ctkErrorLogLevel::Warning);
  ShowInfoButton->setChecked(levels & ctkErrorLogLevel::Info);
  // Checked only on an exact match with the full mask, so turning Errors off also unchecks All,
  // while the flag keeps the remaining levels from being cleared.
  ShowAllButton->setChecked(levels == ctkErrorLogLevel::LogLevels(0x3FF));
  SyncingButtons = false;
}

//-----------------------------------------------------------------------------
ctkErrorLogWidget::ctkErrorLogWidget(QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(new ctkErrorLogWidgetPrivate(*this))
{
  Q_D(ctkErrorLogWidget);
  d->init();
}

// Defined here, where the private class is complete, as QScopedPointer needs the full type to
// delete it.
ctkErrorLogWidget::~ctkErrorLogWidget() = default;

ctkErrorLogAbstractModel* ctkErrorLogWidget::errorLogModel() const
{
  Q_D(const ctkErrorLogWidget);
  return d->Model;
}

void ctkErrorLogWidget::setErrorLogModel(ctkErrorLogAbstractModel* newErrorLogModel)
{
  Q_D(ctkErrorLogWidget);
  if (newErrorLogModel == d->Model)
  {
    return;
  }
  if (d->Model)
  {
    // Cuts only the links from the old model to this widget; the filter manages its own
    // connections in setSourceModel().
    disconnect(d->Model, nullptr, this, nullptr);
  }
  d->Model = newErrorLogModel;
  // Set before the connection below: Qt calls slots in connection order, so the filter has taken
  // in new rows by the time onRowsInserted() scrolls the table.
  d->Filter->setSourceModel(newErrorLogModel);
  if (newErrorLogModel)
  {
    connect(newErrorLogModel, &QAbstractItemModel::rowsInserted, this, &ctkErrorLogWidget::onRowsInserted);
  }
  // The text shown came from the previous model.
  d->Description->clear();
}

Qt::Orientation ctkErrorLogWidget::layoutOrientation() const
{
  Q_D(const ctkErrorLogWidget);
  return d->Splitter->orientation() == Qt::Vertical ? Qt::Vertical : Qt::Horizontal;
}

void ctkErrorLogWidget::setLayoutOrientation(Qt::Orientation orientation)
{
  Q_D(ctkErrorLogWidget);
  d->Splitter->setOrientation(orientation);
}

ctkErrorLogLevel::LogLevels ctkErrorLogWidget::shownLevels() const
{
  Q_D(const ctkErrorLogWidget);
  return d->Filter->Levels;
}

void ctkErrorLogWidget::setShownLevels(ctkErrorLogLevel::LogLevels levels)
{
  Q_D(ctkErrorLogWidget);
  d->Filter->Levels = levels;
  d->Filter->refresh();
  d->syncButtons();
}

QTableView* ctkErrorLogWidget::tableView() const
{
  Q_D(const ctkErrorLogWidget);
  return d->Table;
}

QTextEdit* ctkErrorLogWidget::descriptionView() const
{
  Q_D(const ctkErrorLogWidget);
  return d->Description;
}

int ctkErrorLogWidget::visibleEntryCount() const
{
  Q_D(const ctkErrorLogWidget);
  return d->Filter->rowCount();
}

void ctkErrorLogWidget::setAllEntriesVisible(bool visibility)
{
  Q_D(ctkErrorLogWidget);
  if (d->SyncingButtons)
  {
    return;
  }
  // Unchecking All leaves an empty mask, which hides every row and unchecks the other level
  // buttons too.
  setShownLevels(visibility ? ctkErrorLogLevel::LogLevels(0x3FF) : ctkErrorLogLevel::LogLevels());
}

void ctkErrorLogWidget::setErrorEntriesVisible(bool visibility)
{
  Q_D(ctkErrorLogWidget);
  if (!d->SyncingButtons)
  {
    // One button covers three levels, though syncButtons() reads its state from the Error bit
    // alone.
    d->setLevelVisible(ctkErrorLogLevel::Error | ctkErrorLogLevel::Critical | ctkErrorLogLevel::Fatal, visibility);
  }
}

void ctkErrorLogWidget::setWarningEntriesVisible(bool visibility)
{
  Q_D(ctkErrorLogWidget);
  if (!d->SyncingButtons)
  {
    d->setLevelVisible(ctkErrorLogLevel::Warning, visibility);
  }
}

void ctkErrorLogWidget::setInfoEntriesVisible(bool visibility)
{
  Q_D(ctkErrorLogWidget);
  if (!d->SyncingButtons)
  {
    d->setLevelVisible(ctkErrorLogLevel::Info | ctkErrorLogLevel::Debug | ctkErrorLogLevel::Trace |
                         ctkErrorLogLevel::Status,
      visibility);
  }
}

void ctkErrorLogWidget::setUnknownEntriesVisible(bool visibility)
{
  Q_D(ctkErrorLogWidget);
  // No button is connected to this slot, so it needs no SyncingButtons test.
  d->setLevelVisible(ctkErrorLogLevel::Unknown, visibility);
}

void ctkErrorLogWidget::removeEntries()
{
  Q_D(ctkErrorLogWidget);
  if (d->Model)
  {
    d->Model->clear();
  }
  d->Description->clear();
}

void ctkErrorLogWidget::onRowsInserted()
{
  Q_D(ctkErrorLogWidget);
  // Follows the newest rows only while the widget is on screen.
  if (isVisible())
  {
    d->Table->scrollToBottom();
  }
}

void ctkErrorLogWidget::onSelectionChanged()
{
  Q_D(ctkErrorLogWidget);
  const QModelIndexList rows = d->Table->selectionModel()->selectedRows();
  if (rows.isEmpty() || !d->Model)
  {
    d->Description->clear();
    return;
  }
  // Table rows count only the accepted entries, while the model expects its own numbering. If
  // source rows 0 and 1 are filtered out, table row 0 maps to source row 2.
  const int sourceRow = d->Filter->mapToSource(rows.first()).row();
  d->Description->setPlainText(d->Model->logEntryDescription(sourceRow));
  // Reached only with a row selected; clearing the selection returns earlier and emits nothing.
  emit userViewed();
}

void ctkErrorLogWidget::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  emit userViewed();
}

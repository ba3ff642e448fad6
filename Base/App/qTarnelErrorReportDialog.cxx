/*
 * Fills a table with the recent log files of the application and shows the text of the file in the
 * current row. The constructor does the set-up: it completes the instructions, splits each file
 * name into columns, picks the first row and connects the buttons. The slots then ask the private
 * object for the current path, which travels as hidden data on the first cell of each row. Files
 * are opened for reading only, so editing changes just the text on screen and what a copy puts on
 * the clipboard.
 */
#include "qTarnelErrorReportDialog.h"

#include "ui_qTarnelErrorReportDialog.h"

#include <qTarnelApplication.h>

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextStream>
#include <QUrl>

class qTarnelErrorReportDialogPrivate : public Ui_qTarnelErrorReportDialog
{
public:
  /// The path of the current row's file; empty without a current row.
  QString currentLogFile() const
  {
    // Several rows may be selected, but the current row alone decides which file is shown or
    // opened. The path comes from the user data of column 0, which the constructor sets for each
    // row.
    const int row = this->RecentLogFilesComboBox->currentRow();
    QTableWidgetItem* item = row >= 0 ? this->RecentLogFilesComboBox->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
  }
};

qTarnelErrorReportDialog::qTarnelErrorReportDialog(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelErrorReportDialogPrivate)
{
  Q_D(qTarnelErrorReportDialog);
  d->setupUi(this);

  qTarnelApplication* app = qTarnelApplication::application();
  // The token lands inside a link of the instructions, so it is percent-encoded: "Tarnel 1.0
  // linux" becomes "Tarnel%201.0%20linux". Without an application object only the plain program
  // name is left.
  const QString token =
    app ? QString("%1 %2 %3")
            .arg(app->mainApplicationDisplayName(), QCoreApplication::applicationVersion(), app->platform())
        : QCoreApplication::applicationName();
  QString instructions = d->InstructionsLabel->text();
  instructions.replace("[appname-version-platform]", QString::fromLatin1(QUrl::toPercentEncoding(token)),
    Qt::CaseSensitive);
  d->InstructionsLabel->setText(instructions);

  QTableWidget* table = d->RecentLogFilesComboBox;
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setColumnCount(6);
  table->setHorizontalHeaderLabels(QStringList() << "App Name"
                                                 << "Version"
                                                 << "Revision"
                                                 << "Date"
                                                 << "Time"
                                                 << "File Path");
  for (int column = 0; column < 6; ++column)
  {
    table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }

  const QLocale locale = app ? app->applicationLocale() : QLocale();
  const QStringList logFiles = app ? app->recentLogFiles() : QStringList();
  for (const QString& path : logFiles)
  {
    const int row = table->rowCount();
    table->insertRow(row);
    QList<QTableWidgetItem*> cells;
    for (int column = 0; column < 6; ++column)
    {
      cells << new QTableWidgetItem(path);
      table->setItem(row, column, cells.last());
    }
    // The columns come from the file name alone, cut at underscores.
    // "App_1.0_77_20200102_030405_006.log" gives six fields: name, version, revision, date, time
    // and a rest that is not shown. With fewer than six, as in "App_77_20200102_030405_006.log",
    // the version is taken as absent and the later fields move one place left. field() returns an
    // empty text past the end, so a short name leaves cells blank.
    const QStringList fields = QFileInfo(path).fileName().split("_", Qt::SkipEmptyParts);
    auto field = [&fields](int index) { return index < fields.size() ? fields.at(index) : QString(); };
    cells[0]->setText(field(0));
    cells[0]->setData(Qt::UserRole, path);
    QDate date;
    QTime time;
    if (fields.size() >= 6)
    {
      cells[1]->setText(field(1));
      cells[2]->setText(field(2));
      date = QDate::fromString(field(3), "yyyyMMdd");
      time = QTime::fromString(field(4), "hhmmss");
    }
    else
    {
      cells[1]->setText("unknown");
      cells[2]->setText(field(1));
      date = QDate::fromString(field(2), "yyyyMMdd");
      time = QTime::fromString(field(3), "hhmmss");
    }
    cells[3]->setText(date.isValid() ? locale.toString(date, "ddd yyyy-MM-dd") : QString());
    cells[4]->setText(time.isValid() ? time.toString("hh:mm:ss") : QString());
    cells[5]->setText(path);
    for (int column = 0; column < 5; ++column)
    {
      cells[column]->setToolTip(path);
    }
  }
  // The first row is chosen before the signal is connected, so this does not load the file. The
  // direct call at the end of the constructor does, and it also clears the text when the list is
  // empty.
  if (table->rowCount() > 0)
  {
    table->setCurrentCell(0, 0);
  }

  connect(table, SIGNAL(currentItemChanged(QTableWidgetItem*, QTableWidgetItem*)), this,
    SLOT(onLogFileSelectionChanged()));
  connect(d->LogCopyToClipboardPushButton, SIGNAL(clicked()), this, SLOT(onLogCopy()));
  connect(d->LogOpenFileLocationPushButton, SIGNAL(clicked()), this, SLOT(onLogFileLocationOpen()));
  connect(d->LogFileOpenPushButton, SIGNAL(clicked()), this, SLOT(onLogFileOpen()));
  connect(d->LogFileEditCheckBox, SIGNAL(clicked(bool)), this, SLOT(onLogFileEditClicked(bool)));
  connect(d->ButtonBox, SIGNAL(rejected()), this, SLOT(close()));
  this->onLogFileSelectionChanged();
}

qTarnelErrorReportDialog::~qTarnelErrorReportDialog() = default;

void qTarnelErrorReportDialog::onLogFileSelectionChanged()
{
  Q_D(qTarnelErrorReportDialog);
  QFile file(d->currentLogFile());
  // A file that was removed or cannot be read since the list was built shows as empty text, not as
  // an error.
  if (d->currentLogFile().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
  {
    d->LogText->clear();
    return;
  }
  d->LogText->setPlainText(QTextStream(&file).readAll());
}

void qTarnelErrorReportDialog::onLogCopy()
{
  Q_D(qTarnelErrorReportDialog);
  QApplication::clipboard()->setText(d->LogText->toPlainText());
}

void qTarnelErrorReportDialog::onLogFileOpen()
{
  Q_D(qTarnelErrorReportDialog);
  const QString path = d->currentLogFile();
  if (!path.isEmpty())
  {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }
}

void qTarnelErrorReportDialog::onLogFileLocationOpen()
{
  Q_D(qTarnelErrorReportDialog);
  const QString path = d->currentLogFile();
  if (!path.isEmpty())
  {
    // A local-file URL: a bare path has no scheme and would open nothing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
  }
}

void qTarnelErrorReportDialog::onLogFileEditClicked(bool editable)
{
  Q_D(qTarnelErrorReportDialog);
  d->LogText->setReadOnly(!editable);
}

/*
 * Keeps the patients, studies and series tables in step with one database and with each other.
 * Changes flow downwards: showStudies() gives the studies table its parents, then showSeries()
 * asks that table what it now selects or shows, so the two must run in this order. Selection
 * signals of the tables and change signals of the database both start this flow. The contents
 * stamp of the last update lets a repeated request return early.
 */
#include "ctkDICOMTableManager.h"

#include "ctkDICOMTableView.h"

#include <ctkDICOMDatabase.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>

class ctkDICOMTableManagerPrivate
{
public:
  // Not owned; becomes null by itself when the database is destroyed.
  QPointer<ctkDICOMDatabase> Database;
  ctkDICOMTableView* Patients = nullptr;
  ctkDICOMTableView* Studies = nullptr;
  ctkDICOMTableView* Series = nullptr;
  /// Whether the tables were read, and the database's contents then.
  bool Read = false;
  QString ReadStamp;

  /// The shown studies follow the selected patients (those shown when none
  /// is: every study when every patient is shown).
  void showStudies()
  {
    const QStringList patients = this->Patients->currentSelection();
    // isShowingAllRows() is false while a filter is set, so the studies are then limited to the
    // patients that pass it. If none passes, the key list is empty and no study is read.
    if (patients.isEmpty() && this->Patients->isShowingAllRows())
    {
      this->Studies->showAllRows();
      return;
    }
    this->Studies->setParentKeys(patients.isEmpty() ? this->Patients->shownKeys() : patients);
  }
  void showSeries()
  {
    const QStringList studies = this->Studies->currentSelection();
    // Studies limited to some patients do not count as all rows, so their keys are passed on even
    // when no study is selected.
    if (studies.isEmpty() && this->Studies->isShowingAllRows())
    {
      this->Series->showAllRows();
      return;
    }
    this->Series->setParentKeys(studies.isEmpty() ? this->Studies->shownKeys() : studies);
  }
};

ctkDICOMTableManager::ctkDICOMTableManager(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDICOMTableManagerPrivate)
{
  Q_D(ctkDICOMTableManager);
  this->setObjectName("DICOMTableManager");
  QHBoxLayout* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QSplitter* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("TablesSplitter");
  splitter->setChildrenCollapsible(false);
  d->Patients = new ctkDICOMTableView("Patients", splitter);
  d->Studies = new ctkDICOMTableView("Studies", splitter);
  d->Series = new ctkDICOMTableView("Series", splitter);
  layout->addWidget(splitter);

  connect(d->Patients, &ctkDICOMTableView::selectionChanged, this, [this](const QStringList& keys) {
    Q_D(ctkDICOMTableManager);
    // If this drops a selected study, the studies table emits its own signal and the series are
    // updated from there. The call below covers an unchanged selection, and reads nothing when the
    // series already match.
    d->showStudies();
    d->showSeries();
    emit this->patientsSelectionChanged(keys);
  });
  connect(d->Studies, &ctkDICOMTableView::selectionChanged, this, [this](const QStringList& uids) {
    Q_D(ctkDICOMTableManager);
    d->showSeries();
    emit this->studiesSelectionChanged(uids);
  });
  connect(d->Series, &ctkDICOMTableView::selectionChanged, this, &ctkDICOMTableManager::seriesSelectionChanged);
  connect(d->Series, &ctkDICOMTableView::doubleClicked, this, &ctkDICOMTableManager::seriesDoubleClicked);
}

ctkDICOMTableManager::~ctkDICOMTableManager() = default;

void ctkDICOMTableManager::setDICOMDatabase(ctkDICOMDatabase* database)
{
  Q_D(ctkDICOMTableManager);
  // Without this, a former database would still trigger updates, and setting the same one twice
  // would connect it twice.
  if (d->Database)
  {
    disconnect(d->Database, nullptr, this, nullptr);
  }
  d->Database = database;
  // Forces the update below even if the new database has the same stamp as the former one.
  d->Read = false;
  d->Patients->setDICOMDatabase(database);
  d->Studies->setDICOMDatabase(database);
  d->Series->setDICOMDatabase(database);
  if (database)
  {
    connect(database, &ctkDICOMDatabase::databaseChanged, this, &ctkDICOMTableManager::updateTableViews);
    connect(database, &ctkDICOMDatabase::opened, this, &ctkDICOMTableManager::updateTableViews);
    connect(database, &ctkDICOMDatabase::closed, this, &ctkDICOMTableManager::updateTableViews);
  }
  // The tables were refreshed one by one above, still with the parents chosen before; this pass
  // settles the parents from the top down.
  this->updateTableViews();
}

ctkDICOMDatabase* ctkDICOMTableManager::dicomDatabase() const
{
  Q_D(const ctkDICOMTableManager);
  return d->Database;
}

ctkDICOMTableView* ctkDICOMTableManager::patientsTable() const
{
  Q_D(const ctkDICOMTableManager);
  return d->Patients;
}

ctkDICOMTableView* ctkDICOMTableManager::studiesTable() const
{
  Q_D(const ctkDICOMTableManager);
  return d->Studies;
}

ctkDICOMTableView* ctkDICOMTableManager::seriesTable() const
{
  Q_D(const ctkDICOMTableManager);
  return d->Series;
}

QStringList ctkDICOMTableManager::currentSeriesSelection() const
{
  Q_D(const ctkDICOMTableManager);
  return d->Series->currentSelection();
}

QStringList ctkDICOMTableManager::seriesOfSelection() const
{
  Q_D(const ctkDICOMTableManager);
  const QStringList selected = d->Series->currentSelection();
  if (!selected.isEmpty())
  {
    return selected;
  }
  // With nothing selected in any table the result is empty, so a caller does not take every series
  // for the selection.
  if (d->Studies->currentSelection().isEmpty() && d->Patients->currentSelection().isEmpty())
  {
    return QStringList();
  }
  // Series hidden by the filter of the series table are left out: if a selected study has 5 series
  // and 2 pass the filter, 2 are returned.
  return d->Series->shownKeys();
}

void ctkDICOMTableManager::updateTableViews()
{
  Q_D(ctkDICOMTableManager);
  // Coming back to the tables (entering the DICOM module) costs next to
  // nothing while the database is as it was read.
  const QString stamp = d->Database ? d->Database->contentsStamp() : QString();
  // Read is tested too because the stamp without a database is an empty string, equal to the
  // initial ReadStamp.
  if (d->Read && stamp == d->ReadStamp)
  {
    return;
  }
  // Recorded before the tables are filled: filling can emit selection signals, and a receiver that
  // calls this method again then returns at the test above.
  d->Read = true;
  d->ReadStamp = stamp;
  // Each table is read when the database changed since it was read.
  d->Patients->showAllRows();
  d->showStudies();
  d->showSeries();
}

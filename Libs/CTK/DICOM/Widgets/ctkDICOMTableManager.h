#ifndef ctkDICOMTableManager_h
#define ctkDICOMTableManager_h

#include "CTKDICOMWidgetsExport.h"

#include <QStringList>
#include <QWidget>

class ctkDICOMDatabase;
class ctkDICOMTableManagerPrivate;
class ctkDICOMTableView;

/// \brief The patients, studies and series tables of a DICOM database, side
/// by side: selecting patients shows their studies, selecting studies their
/// series. With no patient selected every study is shown, with no study
/// selected every series of the shown studies.
class CTKDICOMWIDGETS_EXPORT ctkDICOMTableManager : public QWidget
{
  Q_OBJECT

public:
  explicit ctkDICOMTableManager(QWidget* parent = nullptr);
  ~ctkDICOMTableManager() override;

  void setDICOMDatabase(ctkDICOMDatabase* database);
  ctkDICOMDatabase* dicomDatabase() const;

  Q_INVOKABLE ctkDICOMTableView* patientsTable() const;
  Q_INVOKABLE ctkDICOMTableView* studiesTable() const;
  Q_INVOKABLE ctkDICOMTableView* seriesTable() const;

  Q_INVOKABLE QStringList currentSeriesSelection() const;
  /// The series that the selection means: the selected series, else every
  /// series shown (those of the selected studies or patients).
  Q_INVOKABLE QStringList seriesOfSelection() const;

public Q_SLOTS:
  /// Brings the three tables up to date with the database: they are read
  /// again when the database changed since they were read (written through
  /// any connection, another file opened), else nothing is read.
  void updateTableViews();

Q_SIGNALS:
  void patientsSelectionChanged(const QStringList& keys);
  void studiesSelectionChanged(const QStringList& uids);
  void seriesSelectionChanged(const QStringList& uids);
  /// A series row was double-clicked.
  void seriesDoubleClicked(const QString& uid);

protected:
  QScopedPointer<ctkDICOMTableManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDICOMTableManager);
  Q_DISABLE_COPY(ctkDICOMTableManager);
};

#endif

#ifndef ctkDICOMTableView_h
#define ctkDICOMTableView_h

#include "CTKDICOMWidgetsExport.h"

#include <QStringList>
#include <QWidget>

class ctkDICOMDatabase;
class ctkDICOMTableViewPrivate;
class QTreeView;

/// \brief One table of a DICOM database (patients, studies or series) with a
/// filter box: its rows are those of the parent rows given with
/// setParentKeys, or every row of the table (showAllRows(); always for the
/// patients table), its columns the main attributes of each row.
///
/// The rows are read in one query into a model of the table's view (no
/// widget item per cell): sorting and filtering work on the rows read.
class CTKDICOMWIDGETS_EXPORT ctkDICOMTableView : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString queryTableName READ queryTableName)

public:
  /// \a table is "Patients", "Studies" or "Series".
  explicit ctkDICOMTableView(const QString& table = QString("Patients"), QWidget* parent = nullptr);
  ~ctkDICOMTableView() override;

  QString queryTableName() const;
  void setDICOMDatabase(ctkDICOMDatabase* database);
  ctkDICOMDatabase* dicomDatabase() const;

  /// Keys of the selected rows (patient keys, study or series UIDs).
  Q_INVOKABLE QStringList currentSelection() const;
  /// Keys of every shown row.
  Q_INVOKABLE QStringList shownKeys() const;
  /// Selects the rows of the given keys (others are deselected).
  Q_INVOKABLE void setCurrentSelection(const QStringList& keys);
  Q_INVOKABLE void selectAll();
  /// The text shown in a cell of the row of \a key, by column title.
  Q_INVOKABLE QString cellText(const QString& key, const QString& columnTitle) const;
  /// The column titles.
  Q_INVOKABLE QStringList columnTitles() const;

  /// The view of the rows (its model holds them).
  QTreeView* tableView() const;

  /// Whether every row of the table is shown: no parent keys restrict it
  /// (showAllRows()) and the filter box is empty.
  bool isShowingAllRows() const;

public Q_SLOTS:
  /// Shows the rows belonging to these parent rows (patients of studies,
  /// studies of series); for the patients table the keys are ignored.
  /// Nothing is read when the same rows are shown already and the database
  /// has not changed since they were read.
  void setParentKeys(const QStringList& parentKeys);
  /// Shows every row of the table, whatever its parent (the same as the
  /// keys of every parent row, without listing them).
  void showAllRows();
  /// Reads the rows again from the database, keeping the selection.
  void refresh();
  void setFilterText(const QString& text);

Q_SIGNALS:
  void selectionChanged(const QStringList& keys);
  void doubleClicked(const QString& key);

protected:
  QScopedPointer<ctkDICOMTableViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDICOMTableView);
  Q_DISABLE_COPY(ctkDICOMTableView);
};

#endif

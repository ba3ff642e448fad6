#ifndef ctkCheckableComboBox_h
#define ctkCheckableComboBox_h

#include "ctkWidgetsExport.h"

#include <QComboBox>
#include <QModelIndexList>
#include <QScopedPointer>

class ctkCheckableModelHelper;
class ctkCheckableComboBoxPrivate;

/// \brief A combo box whose items carry check boxes.
///
/// Clicking an item in the list toggles its check state and leaves the list
/// open. The closed combo box shows the texts of the checked items, joined
/// by ", " ("All" style texts are left to the caller).
class CTKWIDGETS_EXPORT ctkCheckableComboBox : public QComboBox
{
  Q_OBJECT

public:
  explicit ctkCheckableComboBox(QWidget* parent = nullptr);
  ~ctkCheckableComboBox() override;

  /// Use this instead of setModel(): the items are made checkable.
  void setCheckableModel(QAbstractItemModel* model);
  QAbstractItemModel* checkableModel() const;

  /// The checked indexes of the model (column modelColumn()), in row order.
  QModelIndexList checkedIndexes() const;
  bool allChecked() const;
  bool noneChecked() const;
  void setCheckState(const QModelIndex& index, Qt::CheckState check);
  Qt::CheckState checkState(const QModelIndex& index) const;

  ctkCheckableModelHelper* checkableModelHelper() const;

  bool eventFilter(QObject* o, QEvent* e) override;

Q_SIGNALS:
  void checkedIndexesChanged();

protected Q_SLOTS:
  void onDataChanged(const QModelIndex& start, const QModelIndex& end);
  void onRowsChanged();

protected:
  void paintEvent(QPaintEvent*) override;

  QScopedPointer<ctkCheckableComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCheckableComboBox)
  Q_DISABLE_COPY(ctkCheckableComboBox)
};

#endif

#ifndef ctkTreeComboBox_h
#define ctkTreeComboBox_h

#include "ctkComboBox.h"

class QTreeView;
class ctkTreeComboBoxPrivate;

/// \brief A combo box whose list is a tree.
///
/// Only the visible model column is shown in the tree. Clicking the expand
/// arrow of a branch opens or closes it and keeps the list open; clicking an
/// item makes it current (its parent becomes the root model index).
class CTKWIDGETS_EXPORT ctkTreeComboBox : public ctkComboBox
{
  Q_OBJECT
  Q_PROPERTY(int visibleModelColumn READ visibleModelColumn WRITE setVisibleModelColumn)

public:
  explicit ctkTreeComboBox(QWidget* parent = nullptr);
  ~ctkTreeComboBox() override;

  /// -1 shows every column.
  int visibleModelColumn() const;
  void setVisibleModelColumn(int index);

  bool eventFilter(QObject* object, QEvent* event) override;
  void showPopup() override;
  void hidePopup() override;

  QTreeView* treeView() const;

  /// Makes index (of any depth) the current item.
  void setCurrentModelIndex(const QModelIndex& index);
  QModelIndex currentModelIndex() const;

Q_SIGNALS:
  void popupShow();
  void popupHide();

protected Q_SLOTS:
  void resizePopup();

protected:
  void paintEvent(QPaintEvent*) override;

  QScopedPointer<ctkTreeComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkTreeComboBox)
  Q_DISABLE_COPY(ctkTreeComboBox)
};

#endif

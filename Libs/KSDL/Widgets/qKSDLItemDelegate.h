#ifndef qKSDLItemDelegate_h
#define qKSDLItemDelegate_h

#include "qKSDLWidgetsExport.h"

#include <QStyledItemDelegate>

class qKSDLItemDelegatePrivate;

/// \brief Item delegate that edits color cells with a color picker and
/// two-decimal 0-to-1 cells (opacities) with a slider.
class QKSDLWIDGETS_EXPORT qKSDLItemDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  typedef QStyledItemDelegate Superclass;
  explicit qKSDLItemDelegate(QObject* parent = nullptr);
  ~qKSDLItemDelegate() override;

  bool isColor(const QModelIndex& index) const;
  int colorRole(const QModelIndex& index) const;
  bool is0To1Value(const QModelIndex& index) const;
  /// Fills a style option for the index as painting does (views use it to
  /// locate the decoration of a cell).
  void initStyleOptionForIndex(QStyleOptionViewItem* option, const QModelIndex& index) const
  {
    this->initStyleOption(option, index);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex& index) const override;

protected Q_SLOTS:
  void commitSenderData();
  void commitAndClose();

protected:
  bool eventFilter(QObject* object, QEvent* event) override;

  QScopedPointer<qKSDLItemDelegatePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLItemDelegate);
  Q_DISABLE_COPY(qKSDLItemDelegate);
};

#endif

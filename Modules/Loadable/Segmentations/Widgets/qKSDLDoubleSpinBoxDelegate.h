/*
 * Declares a delegate that overrides the four editor steps of QStyledItemDelegate and adds a slot
 * to commit an open editor.
 */
#ifndef qKSDLDoubleSpinBoxDelegate_h
#define qKSDLDoubleSpinBoxDelegate_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <QStyledItemDelegate>

/// \brief Item delegate editing numbers between 0 and 1 (such as opacities)
/// in a double spin box.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLDoubleSpinBoxDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  qKSDLDoubleSpinBoxDelegate(QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex& index) const override;

public slots:
  // Emits commitData for the widget whose signal called this slot, so a change can reach the model
  // while the editor stays open.
  void commitSenderData();
};

#endif

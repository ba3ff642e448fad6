#ifndef qTarnelColorTableTerminologyDelegate_h
#define qTarnelColorTableTerminologyDelegate_h

#include "qTarnelColorsModuleWidgetsExport.h"

#include <QStyledItemDelegate>

/// \brief Item delegate of the terminology column of a colour table view:
/// editing the cell of an entry opens the terminology editor dialog on the
/// entry's terminology, name and colour, and saving the dialog writes them
/// back into the colour node (name and colour for colour tables only).
class QTARNELCOLORSMODULEWIDGETS_EXPORT qTarnelColorTableTerminologyDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  typedef QStyledItemDelegate Superclass;
  explicit qTarnelColorTableTerminologyDelegate(QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// Fills the editor and opens the dialog, once per editor.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex& index) const override;

protected Q_SLOTS:
  void commitSenderData();
  void commitAndClose();
  void close();
};

#endif

#ifndef qKSDLNodeComboBoxDelegate_h
#define qKSDLNodeComboBoxDelegate_h

#include "qKSDLWidgetsExport.h"

#include <QItemDelegate>

class QComboBox;

/// \brief Delegate of the node selector's popup list: separators are drawn
/// as separators and the row under the keyboard focus gets a lighter
/// highlight than a selected row, without a focus rectangle.
class QKSDLWIDGETS_EXPORT qKSDLNodeComboBoxDelegate : public QItemDelegate
{
  Q_OBJECT
public:
  typedef QItemDelegate Superclass;
  qKSDLNodeComboBoxDelegate(QObject* parent, QComboBox* cmb);

  static bool isSeparator(const QModelIndex& index);
  static void setSeparator(QAbstractItemModel* model, const QModelIndex& index);

  /// The lighter highlight used for a focused row that is not selected.
  static QColor lighterHighlight(const QColor& highlight);

protected:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
    const QString& text) const override;
  void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;

private:
  QComboBox* mCombo;
};

#endif

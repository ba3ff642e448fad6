#ifndef qKSDLNodeComboBoxMenuDelegate_h
#define qKSDLNodeComboBoxMenuDelegate_h

#include "qKSDLWidgetsExport.h"

#include <QAbstractItemDelegate>
#include <QStyleOptionMenuItem>

class QComboBox;

/// \brief Delegate of the node selector's popup for styles whose combo
/// boxes pop up a menu.
class QKSDLWIDGETS_EXPORT qKSDLNodeComboBoxMenuDelegate : public QAbstractItemDelegate
{
  Q_OBJECT
public:
  typedef QAbstractItemDelegate Superclass;
  qKSDLNodeComboBoxMenuDelegate(QObject* parent, QComboBox* cmb);

  /// The menu-item option drawn for a row (public for tests).
  QStyleOptionMenuItem menuOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  QComboBox* mCombo;
};

#endif

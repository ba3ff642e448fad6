#ifndef qKSDLSegmentsNameDelegate_h
#define qKSDLSegmentsNameDelegate_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <QStyledItemDelegate>

/// \brief Editor delegate of the segments table's name column: a name typed
/// by the user is stored as the segment's name and counts as a custom name
/// (its auto-generated flag is cleared).
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentsNameDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  typedef QStyledItemDelegate Superclass;
  explicit qKSDLSegmentsNameDelegate(QObject* parent = nullptr);

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

#endif

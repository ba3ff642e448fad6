#ifndef qKSDLEventBrokerWidget_h
#define qKSDLEventBrokerWidget_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

class QTreeWidgetItem;
class vtkObject;
class qKSDLEventBrokerWidgetPrivate;

/// \brief Diagnostic tree of the event broker's observations.
///
/// Top-level rows are the observed objects, their children the observed
/// event ids and below those the observations, with the time spent in each
/// ("Elapsed", "Total", editable) and their comment. The tree is a snapshot
/// taken by refresh(); it does not follow the broker by itself.
class QKSDLWIDGETS_EXPORT qKSDLEventBrokerWidget : public QWidget
{
  Q_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLEventBrokerWidget(QWidget* parent = nullptr);
  ~qKSDLEventBrokerWidget() override;

public Q_SLOTS:
  /// Rebuilds the tree from the broker.
  void refresh();
  /// Sets the elapsed and total times of every observation to 0, then refreshes.
  void resetElapsedTimes();
  /// Refreshes, then expands the rows of observations that took time.
  void expandElapsedTimeItems();

Q_SIGNALS:
  /// The object of the new current row (null for event rows and none).
  void currentObjectChanged(vtkObject*);

protected Q_SLOTS:
  void onItemChanged(QTreeWidgetItem* item, int column);
  void onCurrentItemChanged(QTreeWidgetItem* currentItem);

protected:
  QScopedPointer<qKSDLEventBrokerWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLEventBrokerWidget);
  Q_DISABLE_COPY(qKSDLEventBrokerWidget);
};

#endif

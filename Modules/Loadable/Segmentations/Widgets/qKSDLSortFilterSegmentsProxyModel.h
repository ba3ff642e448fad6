#ifndef qKSDLSortFilterSegmentsProxyModel_h
#define qKSDLSortFilterSegmentsProxyModel_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <QScopedPointer>
#include <QSortFilterProxyModel>
#include <QStringList>

class qKSDLSegmentsModel;
class qKSDLSortFilterSegmentsProxyModelPrivate;
class vtkKSDLSegmentationNode;
class QStandardItem;

/// \brief Filter over a qKSDLSegmentsModel: segments shown by a name filter,
/// a text filter (name or tag values) and their status, plus a list of
/// segments never shown. Re-sorts and re-filters on every source change.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSortFilterSegmentsProxyModel : public QSortFilterProxyModel
{
  Q_OBJECT
  Q_PROPERTY(bool filterEnabled READ filterEnabled WRITE setFilterEnabled)
  Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter)
  Q_PROPERTY(QString textFilter READ textFilter WRITE setTextFilter)

public:
  typedef QSortFilterProxyModel Superclass;
  qKSDLSortFilterSegmentsProxyModel(QObject* parent = nullptr);
  ~qKSDLSortFilterSegmentsProxyModel() override;

  Q_INVOKABLE vtkKSDLSegmentationNode* segmentationNode() const;

  bool filterEnabled() const;
  QString nameFilter() const;
  QString textFilter() const;

  /// Segments never shown, whether filtering is on or off.
  Q_INVOKABLE void setHideSegments(const QStringList& segmentIDs);
  Q_INVOKABLE QStringList hideSegments() const;

  /// Whether segments of \a status (0-3) pass; false for other values.
  Q_INVOKABLE bool showStatus(int status) const;
  Q_INVOKABLE QString segmentIDFromIndex(const QModelIndex& index) const;
  Q_INVOKABLE QModelIndex indexFromSegmentID(QString segmentID, int column = 0) const;
  Q_INVOKABLE void setShowStatus(int status, bool shown);

  qKSDLSegmentsModel* sourceSegmentsModel() const;
  /// The segments model's item for a source index, its invisible root item
  /// for an invalid index; null when the source is not a segments model.
  QStandardItem* sourceItem(const QModelIndex& sourceIndex) const;

  Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
  void filterModified();

public slots:
  void setFilterEnabled(bool filterEnabled);
  void setNameFilter(QString filter);
  void setTextFilter(QString filter);

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  /// Whether the segment passes: never when hidden, always when filtering
  /// is off, else by name, text (name or tag values) and status.
  virtual bool filterAcceptsItem(QString segmentID) const;

  QScopedPointer<qKSDLSortFilterSegmentsProxyModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSortFilterSegmentsProxyModel);
  Q_DISABLE_COPY(qKSDLSortFilterSegmentsProxyModel);
};

#endif

#ifndef ctkCheckableModelHelper_h
#define ctkCheckableModelHelper_h

#include "ctkWidgetsExport.h"

#include <QModelIndex>
#include <QObject>
#include <QScopedPointer>

class QAbstractItemModel;
class ctkCheckableModelHelperPrivate;

/// \brief Keeps the check states of a model consistent between parents and
/// children, and between a header section and the items of its column (or
/// row, for a vertical header).
///
/// propagateDepth: -1 propagates through the whole tree, 0 not at all,
/// N through N levels below the changed item. A parent shows Checked when
/// all of its children are checked, Unchecked when none is, and
/// PartiallyChecked otherwise.
class CTKWIDGETS_EXPORT ctkCheckableModelHelper : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int propagateDepth READ propagateDepth WRITE setPropagateDepth)
  Q_PROPERTY(bool forceCheckability READ forceCheckability WRITE setForceCheckability)
  Q_PROPERTY(Qt::CheckState defaultCheckState READ defaultCheckState WRITE setDefaultCheckState)

public:
  explicit ctkCheckableModelHelper(Qt::Orientation orientation, QObject* parent = nullptr);
  ~ctkCheckableModelHelper() override;

  Qt::Orientation orientation() const;
  QAbstractItemModel* model() const;
  virtual void setModel(QAbstractItemModel* model);
  QModelIndex rootIndex() const;
  virtual void setRootIndex(const QModelIndex& index);

  int propagateDepth() const;
  void setPropagateDepth(int depth);
  bool forceCheckability() const;
  void setForceCheckability(bool force);
  Qt::CheckState defaultCheckState() const;
  void setDefaultCheckState(Qt::CheckState state);

  bool isHeaderCheckable(int section) const;
  bool isCheckable(const QModelIndex& index) const;
  /// False when the section has no check state.
  bool headerCheckState(int section, Qt::CheckState& checkState) const;
  /// False when the index has no check state.
  bool checkState(const QModelIndex& index, Qt::CheckState& checkState) const;

public Q_SLOTS:
  void setCheckState(const QModelIndex& index, Qt::CheckState checkState);
  void toggleCheckState(const QModelIndex& index);
  void setHeaderCheckState(int section, Qt::CheckState checkState);
  void toggleHeaderCheckState(int section);

protected Q_SLOTS:
  void onHeaderDataChanged(Qt::Orientation orient, int first, int last);
  void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
  void onColumnsInserted(const QModelIndex& parent, int start, int end);
  void onRowsInserted(const QModelIndex& parent, int start, int end);

protected:
  QScopedPointer<ctkCheckableModelHelperPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCheckableModelHelper)
  Q_DISABLE_COPY(ctkCheckableModelHelper)
};

#endif

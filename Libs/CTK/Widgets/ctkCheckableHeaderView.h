#ifndef ctkCheckableHeaderView_h
#define ctkCheckableHeaderView_h

#include "ctkWidgetsExport.h"

#include <QHeaderView>
#include <QScopedPointer>

class ctkCheckableModelHelper;
class ctkCheckableHeaderViewPrivate;

/// \brief A header with a check box in the sections that have a check
/// state (header data of Qt::CheckStateRole); clicking it checks or
/// unchecks the section's items, and the box shows their combined state.
class CTKWIDGETS_EXPORT ctkCheckableHeaderView : public QHeaderView
{
  Q_OBJECT

public:
  explicit ctkCheckableHeaderView(Qt::Orientation orient, QWidget* parent = nullptr);
  ~ctkCheckableHeaderView() override;

  void setModel(QAbstractItemModel* model) override;
  void setRootIndex(const QModelIndex& index) override;

  /// Propagation depth, checkability, ... of the states.
  ctkCheckableModelHelper* checkableModelHelper() const;

  bool isCheckable(int section) const;
  Qt::CheckState checkState(int section) const;
  /// The screen area of the check box of a section.
  QRect checkBoxRect(int section) const;

public Q_SLOTS:
  void setCheckState(int section, Qt::CheckState checkState);
  void toggleCheckState(int section);

protected Q_SLOTS:
  void onHeaderDataChanged(Qt::Orientation orient, int first, int last);

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  QSize sectionSizeFromContents(int logicalIndex) const override;

  QScopedPointer<ctkCheckableHeaderViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCheckableHeaderView)
  Q_DISABLE_COPY(ctkCheckableHeaderView)
};

#endif

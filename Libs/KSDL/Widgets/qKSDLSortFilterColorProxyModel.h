/*
 * Puts a show-or-hide switch for undefined colors on top of Qt's sort and filter proxy. Changing
 * the switch refilters the rows, and the row test ends in a virtual test on the color index.
 */
#ifndef qKSDLSortFilterColorProxyModel_h
#define qKSDLSortFilterColorProxyModel_h

#include "qKSDLWidgetsExport.h"

#include <QSortFilterProxyModel>

#include <ctkVTKObject.h>

class QStandardItem;
class vtkKSDLColorNode;
class qKSDLSortFilterColorProxyModelPrivate;

/// \brief Filters the entries of a color model; can hide undefined colors.
class QKSDLWIDGETS_EXPORT qKSDLSortFilterColorProxyModel : public QSortFilterProxyModel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool showEmptyColors READ showEmptyColors WRITE setShowEmptyColors)
public:
  typedef QSortFilterProxyModel Superclass;
  explicit qKSDLSortFilterColorProxyModel(QObject* parent = nullptr);
  ~qKSDLSortFilterColorProxyModel() override;

  Q_INVOKABLE vtkKSDLColorNode* ksdlColorNode() const;
  bool showEmptyColors() const;
  // Takes an index of the source model, not of this proxy; map proxy indexes with mapToSource()
  // first.
  QStandardItem* sourceItem(const QModelIndex& index) const;

public Q_SLOTS:
  void setShowEmptyColors(bool show);

protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  // Override this to filter by color index; the row-to-color lookup is already done by then.
  virtual bool filterAcceptsItem(int colorIndex) const;

  QScopedPointer<qKSDLSortFilterColorProxyModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSortFilterColorProxyModel);
  Q_DISABLE_COPY(qKSDLSortFilterColorProxyModel);
};

#endif

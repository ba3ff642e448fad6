#ifndef qKSDLSortFilterSubjectHierarchyProxyModel_h
#define qKSDLSortFilterSubjectHierarchyProxyModel_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>

#include <vtkType.h>

class QStandardItem;
class qKSDLSortFilterSubjectHierarchyProxyModelPrivate;
class vtkKSDLScene;
class vtkKSDLSubjectHierarchyNode;

/// \brief Decides, item by item, which subject hierarchy items the views show.
///
/// Filters: a name filter (substring, any case), a level filter, accepted
/// and hidden data node classes, attribute filters on items and on their
/// data nodes (include or exclude, with or without a value), an item with
/// which every shown item must be affiliated, and whether folder-like items
/// without shown content are shown. An item that fails a filter is still
/// shown, as an unselectable ancestor, when one of its descendants is
/// accepted. Every test reads the subject hierarchy afresh.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qKSDLSortFilterSubjectHierarchyProxyModel
  : public QSortFilterProxyModel
{
  Q_OBJECT
  Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter)
  Q_PROPERTY(vtkIdType hideItemsUnaffiliatedWithItemID READ hideItemsUnaffiliatedWithItemID WRITE
      setHideItemsUnaffiliatedWithItemID)
  Q_PROPERTY(bool showEmptyHierarchyItems READ showEmptyHierarchyItems WRITE setShowEmptyHierarchyItems)
  Q_PROPERTY(QStringList levelFilter READ levelFilter WRITE setLevelFilter)
  Q_PROPERTY(QStringList nodeTypes READ nodeTypes WRITE setNodeTypes)
  Q_PROPERTY(QStringList hideChildNodeTypes READ hideChildNodeTypes WRITE setHideChildNodeTypes)
  Q_PROPERTY(QStringList includeItemAttributeNamesFilter READ includeItemAttributeNamesFilter WRITE
      setIncludeItemAttributeNamesFilter)
  Q_PROPERTY(QStringList includeNodeAttributeNamesFilter READ includeNodeAttributeNamesFilter WRITE
      setIncludeNodeAttributeNamesFilter)
  Q_PROPERTY(QStringList excludeItemAttributeNamesFilter READ excludeItemAttributeNamesFilter WRITE
      setExcludeItemAttributeNamesFilter)
  Q_PROPERTY(QStringList excludeNodeAttributeNamesFilter READ excludeNodeAttributeNamesFilter WRITE
      setExcludeNodeAttributeNamesFilter)
  Q_PROPERTY(QString attributeNameFilter READ attributeNameFilter WRITE setAttributeNameFilter)
  Q_PROPERTY(QString attributeValueFilter READ attributeValueFilter WRITE setAttributeValueFilter)

public:
  typedef QSortFilterProxyModel Superclass;
  explicit qKSDLSortFilterSubjectHierarchyProxyModel(QObject* parent = nullptr);
  ~qKSDLSortFilterSubjectHierarchyProxyModel() override;

  /// Result of the acceptance test; any non-zero value means "shown".
  enum FilterResult
  {
    Rejected = 0,
    Accepted,
    /// Shown only because a descendant is accepted.
    AcceptedAsAncestor
  };

  Q_INVOKABLE vtkKSDLSubjectHierarchyNode* subjectHierarchyNode() const;
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  QString nameFilter() const;
  vtkIdType hideItemsUnaffiliatedWithItemID() const;
  void setHideItemsUnaffiliatedWithItemID(vtkIdType itemID);
  bool showEmptyHierarchyItems() const;
  void setShowEmptyHierarchyItems(bool show);
  QStringList levelFilter() const;
  QStringList nodeTypes() const;
  QStringList hideChildNodeTypes() const;
  QStringList includeItemAttributeNamesFilter() const;
  QStringList includeNodeAttributeNamesFilter() const;
  QStringList excludeItemAttributeNamesFilter() const;
  QStringList excludeNodeAttributeNamesFilter() const;
  QString attributeNameFilter() const;
  QString attributeValueFilter() const;

  /// Adds a filter on an item attribute (an empty value string accepts any value).
  Q_INVOKABLE void addItemAttributeFilter(QString attributeName, QVariant attributeValue = QString(),
    bool include = true);
  /// Removes the equal filter (a warning when there is none).
  Q_INVOKABLE void removeItemAttributeFilter(QString attributeName, QVariant attributeValue, bool include);
  /// Removes every filter with the name (any name when empty) and include flag.
  Q_INVOKABLE void removeItemAttributeFilter(QString attributeName, bool include);
  /// Adds a filter on a data node attribute, for nodes of \a className only when given.
  Q_INVOKABLE void addNodeAttributeFilter(QString attributeName, QVariant attributeValue = QString(),
    bool include = true, QString className = QString());
  Q_INVOKABLE void removeNodeAttributeFilter(QString attributeName, QVariant attributeValue, bool include,
    QString className);
  Q_INVOKABLE void removeNodeAttributeFilter(QString attributeName, bool include);

  /// Proxy index of the model's scene item.
  Q_INVOKABLE QModelIndex subjectHierarchySceneIndex() const;
  Q_INVOKABLE vtkIdType subjectHierarchyItemFromIndex(const QModelIndex& index) const;
  Q_INVOKABLE QModelIndex indexFromSubjectHierarchyItem(vtkIdType itemID, int column = 0) const;

  /// Number of shown items below the root (the whole scene for 0); the root
  /// is not counted, ancestors shown for their descendants are.
  Q_INVOKABLE int acceptedItemCount(vtkIdType rootItemID = 0) const;

  /// The source model's item of a source index (its invisible root for an
  /// invalid index).
  QStandardItem* sourceItem(const QModelIndex& sourceIndex) const;

  Qt::ItemFlags flags(const QModelIndex& index) const override;

  /// Whether the item is shown; with \a acceptIfDescendantAccepted an item
  /// that fails a filter is shown when a descendant is accepted.
  virtual FilterResult filterAcceptsItem(vtkIdType itemID, bool acceptIfDescendantAccepted) const;

public Q_SLOTS:
  void setNameFilter(QString filter);
  void setLevelFilter(QStringList filter);
  void setNodeTypes(const QStringList& types);
  void setHideChildNodeTypes(const QStringList& types);
  void setIncludeItemAttributeNamesFilter(QStringList filter);
  void setIncludeNodeAttributeNamesFilter(QStringList filter);
  void setExcludeItemAttributeNamesFilter(QStringList filter);
  void setExcludeNodeAttributeNamesFilter(QStringList filter);
  /// Deprecated: one include item attribute filter by name.
  void setAttributeNameFilter(QString attributeName);
  /// Deprecated: the value of the one item attribute filter.
  void setAttributeValueFilter(QString attributeValue);

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  /// Filters every row again after a filter changed.
  void refilter();

  QScopedPointer<qKSDLSortFilterSubjectHierarchyProxyModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSortFilterSubjectHierarchyProxyModel);
  Q_DISABLE_COPY(qKSDLSortFilterSubjectHierarchyProxyModel);
};

#endif

/*
 * Declares the proxy that decides which rows of a scene model a view gets to see. Qt asks
 * filterAcceptsRow() about source rows, and filterAcceptsNode() gives the finer, four-valued
 * answer for a single node. The settings behind both are kept in a private object and are
 * reachable as Qt properties, so Designer, style sheets and scripts can set them by name. Lookups
 * between nodes and indexes sit beside the filter settings.
 */
#ifndef qKSDLSortFilterProxyModel_h
#define qKSDLSortFilterProxyModel_h

#include "qKSDLWidgetsExport.h"

#include <QSortFilterProxyModel>
#include <QStringList>

#include <ctkVTKObject.h>

class QStandardItem;
class vtkKSDLNode;
class vtkKSDLScene;
class qKSDLSceneModel;
class qKSDLSortFilterProxyModelPrivate;

/// \brief Filters the node rows of a scene model by class, attributes,
/// hidden state and node IDs; other rows pass through.
class QKSDLWIDGETS_EXPORT qKSDLSortFilterProxyModel : public QSortFilterProxyModel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QStringList nodeTypes READ nodeTypes WRITE setNodeTypes)
  Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden)
  Q_PROPERTY(QStringList showHiddenForTypes READ showHiddenForTypes WRITE setShowHiddenForTypes)
  Q_PROPERTY(bool showChildNodeTypes READ showChildNodeTypes WRITE setShowChildNodeTypes)
  Q_PROPERTY(QStringList hideChildNodeTypes READ hideChildNodeTypes WRITE setHideChildNodeTypes)
  Q_PROPERTY(FilterType filterType READ filterType WRITE setFilterType)
  Q_PROPERTY(bool showAll READ showAll WRITE setShowAll STORED false)
  Q_PROPERTY(bool hideAll READ hideAll WRITE setHideAll STORED false)
  Q_PROPERTY(QStringList hiddenNodeIDs READ hiddenNodeIDs WRITE setHiddenNodeIDs)
  Q_PROPERTY(QStringList visibleNodeIDs READ visibleNodeIDs WRITE setVisibleNodeIDs)
  Q_PROPERTY(QString hideNodesUnaffiliatedWithNodeID READ hideNodesUnaffiliatedWithNodeID WRITE
      setHideNodesUnaffiliatedWithNodeID)

public:
  typedef QSortFilterProxyModel Superclass;
  explicit qKSDLSortFilterProxyModel(QObject* parent = nullptr);
  // Defined out of line because d_ptr is a QScopedPointer to a class that is only forward declared
  // here; its deletion needs the complete type.
  ~qKSDLSortFilterProxyModel() override;

  enum FilterType
  {
    HideAll = 0,
    ShowAll = 1,
    UseFilters = 2
  };
  // Has to follow the enum; it registers the value names with the meta-object, which lets the
  // filterType property be read and written by name.
  Q_ENUM(FilterType)

  vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE QModelIndex ksdlSceneIndex() const;
  Q_INVOKABLE vtkKSDLNode* ksdlNodeFromIndex(const QModelIndex& index) const;
  Q_INVOKABLE QModelIndex indexFromKSDLNode(vtkKSDLNode* node, int column = 0) const;

  /// One attribute filter per listed node type; a null value asks only that
  /// the attribute exists.
  Q_INVOKABLE void addAttribute(const QString& nodeType, const QString& attributeName,
    const QVariant& attributeValue = QVariant());
  Q_INVOKABLE void removeAttribute(const QString& nodeType, const QString& attributeName);
  Q_INVOKABLE QVariant attributeFilter(const QString& nodeType, const QString& attributeName) const;

  void setNodeTypes(const QStringList& nodeTypes);
  QStringList nodeTypes() const;
  bool showHidden() const;
  void setShowHiddenForTypes(const QStringList& nodeTypes);
  QStringList showHiddenForTypes() const;
  void setShowChildNodeTypes(bool show);
  bool showChildNodeTypes() const;
  void setHideChildNodeTypes(const QStringList& nodeTypes);
  QStringList hideChildNodeTypes() const;
  FilterType filterType() const;
  bool showAll() const;
  bool hideAll() const;
  void setHiddenNodeIDs(const QStringList& nodeIDs);
  QStringList hiddenNodeIDs() const;
  void setVisibleNodeIDs(const QStringList& nodeIDs);
  QStringList visibleNodeIDs() const;
  void setHideNodesUnaffiliatedWithNodeID(const QString& nodeID);
  QString hideNodesUnaffiliatedWithNodeID() const;

  /// The scene model's item of a source index (root item when invalid).
  QStandardItem* sourceItem(const QModelIndex& index) const;
  Q_INVOKABLE qKSDLSceneModel* sceneModel() const;

public Q_SLOTS:
  // These setters are slots, so a check box's toggled(bool) signal can drive the boolean ones
  // directly.
  void setShowHidden(bool enable);
  void setFilterType(FilterType filterType);
  void setShowAll(bool show);
  void setHideAll(bool hide);

protected Q_SLOTS:
  /// A node tested against an attribute filter went away.
  void forgetDeletedNode(vtkObject* node);

protected:
  // Compare with the named values and do not convert to bool: RejectProvisionally is 2 and would
  // read as true. The low bit is set in the two accepting values (1 and 3), the next bit in the
  // two provisional ones (2 and 3).
  enum NodeAcceptance
  {
    Reject = 0,
    Accept = 1,
    RejectProvisionally = 2,
    AcceptProvisionally = 3
  };

  // Row and parent are in source model coordinates, not in those of this proxy.
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  // Virtual, so a subclass can change the verdict on a node without redoing the row handling.
  virtual NodeAcceptance filterAcceptsNode(vtkKSDLNode* node) const;

  QScopedPointer<qKSDLSortFilterProxyModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSortFilterProxyModel);
  Q_DISABLE_COPY(qKSDLSortFilterProxyModel);
};

#endif

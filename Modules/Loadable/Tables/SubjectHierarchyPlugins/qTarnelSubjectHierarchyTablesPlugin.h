#ifndef qTarnelSubjectHierarchyTablesPlugin_h
#define qTarnelSubjectHierarchyTablesPlugin_h

#include "qTarnelTablesSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyTablesPluginPrivate;
class vtkKSDLTableViewNode;

/// \brief Subject hierarchy plug-in "Tables": owns the items of table nodes.
/// A table is visible when the first table view shows it; showing one
/// switches to a layout with a table view, so at most one table is visible.
class QTARNELTABLESSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyTablesPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyTablesPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyTablesPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;

protected:
  /// The view node of the first table view of the layout, or null.
  vtkKSDLTableViewNode* getTableViewNode() const;

  QScopedPointer<qTarnelSubjectHierarchyTablesPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyTablesPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyTablesPlugin);
};

#endif

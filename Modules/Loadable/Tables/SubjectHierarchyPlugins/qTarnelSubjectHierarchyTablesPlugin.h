#ifndef qTarnelSubjectHierarchyTablesPlugin_h
#define qTarnelSubjectHierarchyTablesPlugin_h

#include "qTarnelTablesSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyNodeClassPlugin.h>

class vtkKSDLTableViewNode;

/// \brief Subject hierarchy plug-in "Tables": owns the items of table nodes.
/// A table is visible when the first table view shows it; showing one
/// switches to a layout with a table view, so at most one table is visible.
class QTARNELTABLESSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyTablesPlugin
  : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyNodeClassPlugin Superclass;
  explicit qTarnelSubjectHierarchyTablesPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyTablesPlugin() override;

  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;

protected:
  /// The view node of the first table view of the layout, or null.
  vtkKSDLTableViewNode* getTableViewNode() const;

private:
  Q_DISABLE_COPY(qTarnelSubjectHierarchyTablesPlugin);
};

#endif

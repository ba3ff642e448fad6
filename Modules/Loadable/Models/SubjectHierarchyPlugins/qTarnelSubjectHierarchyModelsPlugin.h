#ifndef qTarnelSubjectHierarchyModelsPlugin_h
#define qTarnelSubjectHierarchyModelsPlugin_h

#include "qTarnelModelsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyNodeClassPlugin.h>

/// \brief Subject hierarchy plug-in "Models": owns the items of model nodes
/// and gives them their icon, a tool tip summarising the mesh and the
/// colour of the tree's colour column.
class QTARNELMODELSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyModelsPlugin
  : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyNodeClassPlugin Superclass;
  explicit qTarnelSubjectHierarchyModelsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyModelsPlugin() override;

  QString tooltip(vtkIdType itemID) const override;
  void setDisplayColor(vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata) override;
  QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const override;

private:
  Q_DISABLE_COPY(qTarnelSubjectHierarchyModelsPlugin);
};

#endif

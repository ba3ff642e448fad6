#ifndef qTarnelSubjectHierarchyModelsPlugin_h
#define qTarnelSubjectHierarchyModelsPlugin_h

#include "qTarnelModelsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyModelsPluginPrivate;

/// \brief Subject hierarchy plug-in "Models": owns the items of model nodes
/// and gives them their icon, a tool tip summarising the mesh and the
/// colour of the tree's colour column.
class QTARNELMODELSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyModelsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyModelsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyModelsPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayColor(vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata) override;
  QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const override;

protected:
  QScopedPointer<qTarnelSubjectHierarchyModelsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyModelsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyModelsPlugin);
};

#endif

#ifndef qTarnelSubjectHierarchyParseLocalDataPlugin_h
#define qTarnelSubjectHierarchyParseLocalDataPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyParseLocalDataPluginPrivate;

/// \brief The built-in plug-in "ParseLocalData": "Create hierarchy from
/// loaded directory structure" in the scene menu moves every top-level item
/// loaded from a single file into folders named after the directories of
/// that file (the directories all loaded files share left out). It owns no
/// items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyParseLocalDataPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyParseLocalDataPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyParseLocalDataPlugin() override;

  QList<QAction*> sceneContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

public Q_SLOTS:
  void createHierarchyFromLoadedDirectoryStructure();

protected:
  QScopedPointer<qTarnelSubjectHierarchyParseLocalDataPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyParseLocalDataPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyParseLocalDataPlugin);
};

#endif

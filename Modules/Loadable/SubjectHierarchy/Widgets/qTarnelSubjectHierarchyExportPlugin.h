#ifndef qTarnelSubjectHierarchyExportPlugin_h
#define qTarnelSubjectHierarchyExportPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class qTarnelSubjectHierarchyExportPluginPrivate;
class vtkKSDLSubjectHierarchyNode;

/// \brief The built-in plug-in "Export": "Export to file..." on an item or
/// on the scene opens the node export dialog with the storable nodes of the
/// item's branch and their places in the hierarchy. It owns no items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyExportPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyExportPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyExportPlugin() override;

  QList<QAction*> itemContextMenuActions() const override;
  QList<QAction*> sceneContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

  /// How the export dialog is opened with its properties: a null function
  /// opens the IO manager's "GenericNodeExport" write dialog.
  using DialogOpener = std::function<void(const QVariantMap& properties)>;
  static void setDialogOpener(DialogOpener opener);

protected Q_SLOTS:
  /// Opens the export dialog for the handler's current item.
  void exportItems();

private:
  /// The names of the ancestors of \a itemID up to \a rootItemID (the root
  /// included), nearest first; false when the chain breaks.
  static bool getSubjectHierarchyPath(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID, vtkIdType rootItemID,
    QStringList& path);

protected:
  QScopedPointer<qTarnelSubjectHierarchyExportPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyExportPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyExportPlugin);
};

#endif

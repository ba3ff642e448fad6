#ifndef qTarnelExportNodeDialog_h
#define qTarnelExportNodeDialog_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileDialog.h"

#include <QScopedPointer>

class qTarnelExportNodeDialogPrivate;

/// \brief Exports copies of nodes to files ("GenericNodeExport", Write):
/// the node of the selected hierarchy item and, when asked, the nodes below
/// it, each with the format and options chosen for its node class, into an
/// output folder, optionally in sub-folders that follow the hierarchy (item
/// names never lead out of the output folder). The nodes' own storage is
/// not changed.
///
/// Properties of exec(): "selectedNodeID", "childIdsNonrecursive",
/// "childIdsRecursive" and "nodeIdToSubjectHierarchyPath".
class QTARNELBASEQTGUI_EXPORT qTarnelExportNodeDialog : public qTarnelFileDialog
{
  Q_OBJECT
public:
  typedef qTarnelFileDialog Superclass;
  explicit qTarnelExportNodeDialog(QObject* parent = nullptr);
  ~qTarnelExportNodeDialog() override;

  qTarnelIO::IOFileType fileType() const override;
  QString description() const override;
  qTarnelFileDialog::IOAction action() const override;
  Q_INVOKABLE bool exec(const qTarnelIO::IOProperties& properties = qTarnelIO::IOProperties()) override;

  /// The dialog window.
  QWidget* window() const;

protected:
  QScopedPointer<qTarnelExportNodeDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelExportNodeDialog);
  Q_DISABLE_COPY(qTarnelExportNodeDialog);
};

#endif

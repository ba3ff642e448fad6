#ifndef qTarnelSaveDataDialog_h
#define qTarnelSaveDataDialog_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileDialog.h"

#include <QScopedPointer>

class qTarnelSaveDataDialogPrivate;

/// \brief The save-data dialog ("Any Data", Write): the scene and every
/// storable node that can be saved, one row each, with file name, format,
/// folder, writer options and modified status; the modified rows are
/// checked in advance.
///
/// Save writes the checked nodes, each through the core IO manager, and then
/// the scene (a scene file, a scene bundle or a data-bundle folder, as the
/// scene row's format says), but the scene only when every node was written.
/// Opening and cancelling the dialog changes nothing in the scene: file
/// names follow the nodes' names and missing storage nodes are added only
/// when the data is saved.
class QTARNELBASEQTGUI_EXPORT qTarnelSaveDataDialog : public qTarnelFileDialog
{
  Q_OBJECT
public:
  typedef qTarnelFileDialog Superclass;
  explicit qTarnelSaveDataDialog(QObject* parent = nullptr);
  ~qTarnelSaveDataDialog() override;

  qTarnelIO::IOFileType fileType() const override;
  QString description() const override;
  qTarnelFileDialog::IOAction action() const override;
  /// Lists the application's scene and runs the window; true when it ended
  /// with a complete save.
  Q_INVOKABLE bool exec(const qTarnelIO::IOProperties& properties = qTarnelIO::IOProperties()) override;

  /// The dialog window.
  QWidget* window() const;

protected:
  QScopedPointer<qTarnelSaveDataDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSaveDataDialog);
  Q_DISABLE_COPY(qTarnelSaveDataDialog);
};

#endif

#ifndef qTarnelModelsDialog_p_h
#define qTarnelModelsDialog_p_h

//
//  W A R N I N G
//  -------------
//
// This file is not part of the library's public interface. It may change
// from version to version.
//

#include "qTarnelModelsDialog.h"
#include "ui_qTarnelModelsDialog.h"

#include <QDialog>
#include <QStringList>

/// The window of the add-models dialog.
class qTarnelModelsDialogPrivate : public QDialog, public Ui_qTarnelModelsDialog
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelModelsDialog);

protected:
  qTarnelModelsDialog* const q_ptr;

public:
  explicit qTarnelModelsDialogPrivate(qTarnelModelsDialog& object);
  void init();

  /// The model files of \a directory (those matching the name filters of
  /// the model readers), as full paths in name order.
  QStringList modelFiles(const QString& directory) const;

  QStringList SelectedFiles;
  QStringList LoadedNodeIDs;

public slots:
  void openAddModelFileDialog();
  void openAddModelDirectoryDialog();
};

#endif

#ifndef qTarnelModelsDialog_h
#define qTarnelModelsDialog_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileDialog.h"

#include <QScopedPointer>

class qTarnelModelsDialogPrivate;

/// \brief The read dialog of models ("ModelFile"): two large buttons, one to
/// pick model files, one to pick a folder whose model files are all added.
/// The chosen files are loaded one by one; exec() succeeds when at least
/// one loaded.
class QTARNELBASEQTGUI_EXPORT qTarnelModelsDialog : public qTarnelFileDialog
{
  Q_OBJECT
public:
  typedef qTarnelFileDialog Superclass;
  explicit qTarnelModelsDialog(QObject* parent = nullptr);
  ~qTarnelModelsDialog() override;

  qTarnelIO::IOFileType fileType() const override;
  QString description() const override;
  qTarnelFileDialog::IOAction action() const override;
  Q_INVOKABLE bool exec(const qTarnelIO::IOProperties& ioProperties = qTarnelIO::IOProperties()) override;
  QStringList loadedNodes() const override;

  /// The dialog window.
  QWidget* window() const;

protected:
  QScopedPointer<qTarnelModelsDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModelsDialog);
  Q_DISABLE_COPY(qTarnelModelsDialog);
};

#endif

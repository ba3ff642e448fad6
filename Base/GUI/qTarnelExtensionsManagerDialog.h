#ifndef qTarnelExtensionsManagerDialog_h
#define qTarnelExtensionsManagerDialog_h

#include "qTarnelBaseQTGUIWebEngineExport.h"

#include <QDialog>
#include <QScopedPointer>

class qTarnelExtensionsManagerModel;
class qTarnelExtensionsManagerDialogPrivate;

/// \brief The Extensions Manager window: the manager widget with "Restart"
/// and "Close". When the extension and module-path settings differ from what
/// they were when the dialog was made, a red notice shows and "Restart" is
/// enabled; "Restart" accepts the dialog.
class QTARNELBASEQTGUIWEBENGINE_EXPORT qTarnelExtensionsManagerDialog : public QDialog
{
  Q_OBJECT
  Q_PROPERTY(bool restartRequested READ restartRequested WRITE setRestartRequested)

public:
  explicit qTarnelExtensionsManagerDialog(QWidget* parent = nullptr);
  ~qTarnelExtensionsManagerDialog() override;

  Q_INVOKABLE qTarnelExtensionsManagerModel* extensionsManagerModel() const;
  Q_INVOKABLE void setExtensionsManagerModel(qTarnelExtensionsManagerModel* model);

  bool restartRequested() const;
  void setRestartRequested(bool value);

public slots:
  void setFocusToSearchBox();
  void accept() override;
  void reject() override;

protected slots:
  void onModelUpdated();
  void onBatchProcessingChanged();

protected:
  void closeEvent(QCloseEvent* event) override;

  QScopedPointer<qTarnelExtensionsManagerDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelExtensionsManagerDialog);
  Q_DISABLE_COPY(qTarnelExtensionsManagerDialog);
};

#endif

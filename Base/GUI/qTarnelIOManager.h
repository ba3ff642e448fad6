#ifndef qTarnelIOManager_h
#define qTarnelIOManager_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileDialog.h"

#include <qTarnelCoreIOManager.h>

#include <QList>
#include <QScopedPointer>
#include <QStringList>
#include <QUrl>

class QDragEnterEvent;
class QDropEvent;
class qTarnelIOManagerPrivate;

/// \brief The IO manager of the windowed application.
///
/// Over the core manager it keeps the file dialogs of the modules, one per
/// file type and action (the last registered wins), opens them by type and
/// action, routes data dropped on the main window to the read dialogs that
/// take it, and keeps the path history and favorite folders of every file
/// dialog (the favorites in the user settings). Every load made through it
/// (by whoever calls the core manager's loadNodes) pauses the rendering of
/// the views for its whole duration and shows a progress dialog when it
/// lasts longer than a second; the outcome of a load can be reported in a
/// message box.
class QTARNELBASEQTGUI_EXPORT qTarnelIOManager : public qTarnelCoreIOManager
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "showLoadNodesResultDialog")
public:
  typedef qTarnelCoreIOManager Superclass;
  explicit qTarnelIOManager(QObject* parent = nullptr);
  ~qTarnelIOManager() override;

  using Superclass::loadNodes;
  Q_INVOKABLE bool loadNodes(const qTarnelIO::IOFileType& fileType, const qTarnelIO::IOProperties& parameters,
    vtkCollection* loadedNodes = nullptr, vtkKSDLMessageCollection* userMessages = nullptr) override;
  /// Loads each request in turn (a failed file does not stop the list;
  /// cancelling the progress dialog does); a separator follows the messages
  /// of each file.
  bool loadNodes(const QList<qTarnelIO::IOProperties>& files, vtkCollection* loadedNodes = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr) override;

  /// Runs the dialog of \a fileType and \a action (a standard file dialog
  /// made for the occasion when none is registered) and adds the nodes it
  /// loaded to \a loadedNodes. The dialog is given an object name ("Add" or
  /// "Save", the file type, "s" for several files, "Dialog") unless
  /// \a ioProperties name one.
  Q_INVOKABLE bool openDialog(const qTarnelIO::IOFileType& fileType, qTarnelFileDialog::IOAction action,
    const qTarnelIO::IOProperties& ioProperties = qTarnelIO::IOProperties(), vtkCollection* loadedNodes = nullptr);
  Q_INVOKABLE bool isDialogRegistered(const qTarnelIO::IOFileType& fileType, qTarnelFileDialog::IOAction action) const;

  /// Takes \a dialog (the manager becomes its parent); a dialog registered
  /// before for the same file type and action is deleted later.
  void registerDialog(qTarnelFileDialog* dialog);

  /// Called by the main window: accepts a drag that a read dialog takes.
  void dragEnterEvent(QDragEnterEvent* event);
  /// Called by the main window: hands the drop to the read dialog that takes
  /// it (the user picks one when several do) and runs that dialog once the
  /// drop event has returned.
  void dropEvent(QDropEvent* event);

  void addHistory(const QString& path);
  const QStringList& history() const;
  const QList<QUrl>& favorites() const;
  /// Replaces the favorite folders and stores them in the user settings.
  void setFavorites(const QList<QUrl>& urls);

  /// Reports a load: nothing in testing mode or when it succeeded without
  /// warnings or errors; otherwise a message box with the messages as its
  /// details (also logged as a warning).
  Q_INVOKABLE static void showLoadNodesResultDialog(bool success, vtkKSDLMessageCollection* userMessages);

public slots:
  void openScreenshotDialog();
  void openSceneViewsDialog();
  bool openLoadSceneDialog();
  bool openAddSceneDialog();
  bool openAddDataDialog();
  bool openAddDataDialog(QString fileName);
  bool openAddVolumeDialog();
  bool openAddVolumesDialog();
  bool openAddModelDialog();
  bool openAddScalarOverlayDialog();
  bool openAddTransformDialog();
  bool openAddColorTableDialog();
  bool openAddFiducialDialog();
  bool openAddMarkupsDialog();
  bool openAddFiberBundleDialog();
  bool openSaveDataDialog();

protected slots:
  void updateProgressDialog();
  void execDelayedFileDialog();

protected:
  QScopedPointer<qTarnelIOManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelIOManager);
  Q_DISABLE_COPY(qTarnelIOManager);
};

#endif

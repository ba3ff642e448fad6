#ifndef qTarnelIOManager_h
#define qTarnelIOManager_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelCoreIOManager.h>

#include <QScopedPointer>

class qTarnelIOManagerPrivate;

/// \brief The IO manager of the windowed application: every load made
/// through it (by whoever calls the core manager's loadNodes) pauses the
/// rendering of the views for its whole duration and shows a progress
/// dialog when it lasts longer than a second; the outcome of a load can be
/// reported in a message box.
class QTARNELBASEQTGUI_EXPORT qTarnelIOManager : public qTarnelCoreIOManager
{
  Q_OBJECT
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

  /// Reports a load: nothing in testing mode or when it succeeded without
  /// warnings or errors; otherwise a message box with the messages as its
  /// details (also logged as a warning).
  static void showLoadNodesResultDialog(bool success, vtkKSDLMessageCollection* userMessages);

protected slots:
  void updateProgressDialog();

protected:
  QScopedPointer<qTarnelIOManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelIOManager);
  Q_DISABLE_COPY(qTarnelIOManager);
};

#endif

#ifndef qTarnelAnnotationModuleSnapShotDialog_h
#define qTarnelAnnotationModuleSnapShotDialog_h

#include "qTarnelAnnotationsModuleExport.h"

#include <qKSDLScreenShotDialog.h>

class vtkTarnelAnnotationModuleLogic;

/// \brief The scene snapshot dialog: the screenshot dialog whose capture is
/// stored, when accepted, as a snapshot node through the annotations logic
/// (a new one, or the one loaded with loadNode()).
class QTARNELANNOTATIONSMODULE_EXPORT qTarnelAnnotationModuleSnapShotDialog : public qKSDLScreenShotDialog
{
  Q_OBJECT
public:
  typedef qKSDLScreenShotDialog Superclass;
  explicit qTarnelAnnotationModuleSnapShotDialog(QWidget* parent = nullptr);
  ~qTarnelAnnotationModuleSnapShotDialog() override;

  /// The logic that stores the snapshots (not owned). Null is refused with
  /// a report; the previous logic is kept.
  Q_INVOKABLE void setLogic(vtkTarnelAnnotationModuleLogic* logic);
  Q_INVOKABLE vtkTarnelAnnotationModuleLogic* logic() const;

  /// Fills the dialog from the snapshot node \a nodeId so that it is edited:
  /// name, description, capture type, scale factor and image; the capture
  /// controls are disabled while it is edited.
  void loadNode(const char* nodeId);
  /// The same, for callers holding the ID as a QString (scripts).
  Q_INVOKABLE void loadNode(const QString& nodeId);
  /// Prepares a new capture: the proposed name is "Screenshot" (or the
  /// scene's unique variant of it when a node has that name), and a new
  /// image of the last used capture type is grabbed.
  Q_INVOKABLE void reset();

public Q_SLOTS:
  /// Stores the capture (a new snapshot node, or the loaded one changed)
  /// and closes the dialog.
  void accept() override;

private:
  vtkTarnelAnnotationModuleLogic* Logic = nullptr;
  Q_DISABLE_COPY(qTarnelAnnotationModuleSnapShotDialog);
};

#endif

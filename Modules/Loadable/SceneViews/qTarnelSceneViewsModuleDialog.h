#ifndef qTarnelSceneViewsModuleDialog_h
#define qTarnelSceneViewsModuleDialog_h

#include "qTarnelSceneViewsModuleExport.h"

#include <qKSDLScreenShotDialog.h>

#include <QScopedPointer>

class qKSDLCheckableNodeComboBox;
class qTarnelSceneViewsModuleDialogPrivate;
class vtkTarnelSceneViewsModuleLogic;

/// \brief Dialog to capture a new scene view or edit one: the screenshot
/// dialog (capture type, thumbnail, name, description) with the nodes to
/// capture, chosen by category ("Save display settings", "Save view
/// layout", "Update existing nodes") or one by one under "Advanced".
class QTARNELSCENEVIEWSMODULE_EXPORT qTarnelSceneViewsModuleDialog : public qKSDLScreenShotDialog
{
  Q_OBJECT
public:
  typedef qKSDLScreenShotDialog Superclass;
  explicit qTarnelSceneViewsModuleDialog(QWidget* parent = nullptr);
  ~qTarnelSceneViewsModuleDialog() override;

  void setLogic(vtkTarnelSceneViewsModuleLogic* logic);
  vtkTarnelSceneViewsModuleLogic* logic() const;

  /// Prepares the dialog to edit scene view \a index.
  void loadSceneViewInfo(int index);
  /// Prepares the dialog for a new capture (name "SceneView" or a unique
  /// variant of it, all display and view nodes chosen, a fresh screenshot).
  void reset();

  Q_INVOKABLE qKSDLCheckableNodeComboBox* nodeSelector() const;

public slots:
  void accept() override;

protected slots:
  void onUpdateExistingNodesClicked();
  void onCaptureDisplayNodesClicked();
  void onCaptureViewNodesClicked();
  void onNodeSelectionChanged();

protected:
  QScopedPointer<qTarnelSceneViewsModuleDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSceneViewsModuleDialog);
  Q_DISABLE_COPY(qTarnelSceneViewsModuleDialog);
};

#endif

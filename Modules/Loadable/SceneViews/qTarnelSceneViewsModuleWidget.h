#ifndef qTarnelSceneViewsModuleWidget_h
#define qTarnelSceneViewsModuleWidget_h

#include "qTarnelSceneViewsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelSceneViewsModuleDialog;
class qTarnelSceneViewsModuleWidgetPrivate;
class vtkKSDLNode;
class vtkObject;

/// \brief Panel of the Scene Views module: one row per scene view with its
/// screenshot, its name and description and the tool buttons Restore, Edit
/// and Delete (each carrying its row in the property "RowIndex"). The table
/// ("SceneViewTableWidget") sits in the collapsible section
/// "CTKCollapsibleButton"; while the panel is shown it follows the scene.
/// Delete asks nothing and records no undo state.
class QTARNELSCENEVIEWSMODULE_EXPORT qTarnelSceneViewsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelSceneViewsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelSceneViewsModuleWidget() override;

  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  /// The capture dialog, made on first use (parent: the main window).
  Q_INVOKABLE qTarnelSceneViewsModuleDialog* sceneViewDialog();

public slots:
  /// Opens the capture dialog for a new scene view (modal).
  void showSceneViewDialog();
  /// Restores the scene view whose scene view node (or browser node) has
  /// the identifier \a ksdlId; a failure is reported.
  void restoreSceneView(const QString& ksdlId);
  /// Opens the capture dialog on scene view \a index (modal), then lists
  /// the scene views again.
  void editSceneView(int index);
  /// Lists the scene views again after the scene was closed, imported or
  /// restored, or a batch of changes ended.
  void onKSDLSceneReset();

protected slots:
  /// Restores the row-th scene view node of the scene.
  void onSceneViewDoubleClicked(int row, int column);
  void onRestoreButtonClicked();
  void onEditButtonClicked();
  void onDeleteButtonClicked();
  void moveDownSelected(QString ksdlId);
  void moveUpSelected(QString ksdlId);
  void onKSDLSceneEvent(vtkObject* scene, vtkObject* node);
  /// Observes every scene view browser node of the scene not observed yet.
  void updateSceneViewObservers();
  void updateFromKSDLScene();

protected:
  void setup() override;
  void enter() override;
  void exit() override;

  QScopedPointer<qTarnelSceneViewsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSceneViewsModuleWidget);
  Q_DISABLE_COPY(qTarnelSceneViewsModuleWidget);
};

#endif

#ifndef qTarnelSceneViewsModuleWidget_h
#define qTarnelSceneViewsModuleWidget_h

#include "qTarnelSceneViewsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelSceneViewsModuleDialog;
class qTarnelSceneViewsModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Scene Views module: the scene views with their
/// screenshot, name and description, each with Restore, Edit, Delete (asks
/// first), Up and Down; "Create scene view" opens the capture dialog.
/// Double-clicking a row restores that scene view. The table
/// ("SceneViewTableWidget") sits in the collapsible section
/// "CTKCollapsibleButton".
class QTARNELSCENEVIEWSMODULE_EXPORT qTarnelSceneViewsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelSceneViewsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelSceneViewsModuleWidget() override;

  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  Q_INVOKABLE qTarnelSceneViewsModuleDialog* sceneViewDialog();
  /// When off, Delete does not ask first (automated runs).
  void setConfirmDeletion(bool confirm);

public slots:
  /// Opens the capture dialog for a new scene view (modal).
  void showSceneViewDialog();
  void restoreSceneView(int index);
  /// Restores the scene view whose scene view node (or browser node) has
  /// the identifier \a ksdlId; an unknown identifier, or a scene view whose
  /// nodes are not all in the scene any more, is reported.
  void restoreSceneView(const QString& ksdlId);
  /// Lists the scene views again after the scene was closed, imported or
  /// restored, or a batch of changes ended.
  void onKSDLSceneReset();
  void editSceneView(int index);
  void deleteSceneView(int index);
  void moveSceneViewUp(int index);
  void moveSceneViewDown(int index);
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

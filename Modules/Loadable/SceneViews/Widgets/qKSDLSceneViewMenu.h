#ifndef qKSDLSceneViewMenu_h
#define qKSDLSceneViewMenu_h

#include "qTarnelSceneViewsModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QMenu>
#include <QScopedPointer>

class qKSDLSceneViewMenuPrivate;
class vtkKSDLScene;
class vtkTarnelSceneViewsModuleLogic;

/// \brief Menu of the scene views of the scene: one sub-menu per scene view
/// with "Restore" and "Delete" (which asks first). The scene views logic is
/// looked up when needed (it may be created after the menu), and the menu is
/// rebuilt whenever the scene views change.
class QTARNELSCENEVIEWSMODULEWIDGETS_EXPORT qKSDLSceneViewMenu : public QMenu
{
  Q_OBJECT
  QVTK_OBJECT
  /// The text of the one disabled entry of a menu without scene views
  /// ("No scene views"); a change shows at the next rebuild.
  Q_PROPERTY(QString NoSceneViewText READ noSceneViewText WRITE setNoSceneViewText)
public:
  typedef QMenu Superclass;
  explicit qKSDLSceneViewMenu(QWidget* parent = nullptr);
  ~qKSDLSceneViewMenu() override;

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  /// The logic used: the one set, else the application's "SceneViews" module logic.
  Q_INVOKABLE vtkTarnelSceneViewsModuleLogic* sceneViewsLogic() const;
  void setSceneViewsLogic(vtkTarnelSceneViewsModuleLogic* logic);

  QString noSceneViewText() const;
  void setNoSceneViewText(const QString& text);

  /// When on, the confirmation of Delete is skipped (automated runs).
  void setConfirmDeletion(bool confirm);
  bool confirmDeletion() const;

public slots:
  void setKSDLScene(vtkKSDLScene* scene);
  void updateMenu();
  void restoreSceneView(int index);
  void deleteSceneView(int index);

signals:
  void sceneViewRestored(int index);

protected:
  QScopedPointer<qKSDLSceneViewMenuPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneViewMenu);
  Q_DISABLE_COPY(qKSDLSceneViewMenu);
};

#endif

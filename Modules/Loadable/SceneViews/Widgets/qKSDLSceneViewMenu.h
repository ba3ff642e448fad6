#ifndef qKSDLSceneViewMenu_h
#define qKSDLSceneViewMenu_h

#include "qTarnelSceneViewsModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QMenu>
#include <QScopedPointer>

class qKSDLSceneViewMenuPrivate;
class vtkKSDLScene;
class vtkObject;
class vtkTarnelSceneViewsModuleLogic;

/// \brief Menu of the scene views of the scene: one sub-menu
/// ("sceneViewMenu") per scene view with "Restore" and "Delete" (no
/// question asked; both record the scene for undo first). Without scene
/// views the menu holds one disabled entry with the NoSceneViewText. The
/// menu is rebuilt when a scene view's browser node is added, removed or
/// changed and when the scene views logic reports a change.
///
/// The scene views logic is the application's "SceneViews" module logic;
/// as the menu may be made before that logic, it is looked up again at each
/// scene change and each opening of the menu until it is found. Opening the
/// menu rebuilds it too.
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
  /// The logic used (null until the application has one).
  Q_INVOKABLE vtkTarnelSceneViewsModuleLogic* sceneViewsLogic() const;

  QString noSceneViewText() const;
  void setNoSceneViewText(const QString& text);

public slots:
  virtual void setKSDLScene(vtkKSDLScene* scene);

signals:
  void ksdlSceneChanged(vtkKSDLScene*);

private slots:
  /// Clears the menu and lists the logic's scene views (or the placeholder).
  void resetMenu();
  void onKSDLNodeAdded(vtkObject* ksdlScene, vtkObject* ksdlNode);
  /// Appends the sub-menu of scene view \a index (replacing the placeholder).
  void addMenuItem(int index);
  void onKSDLNodeRemoved(vtkObject* ksdlScene, vtkObject* ksdlNode);
  /// Removes the top-level entry \a index; an emptied menu gets the placeholder.
  void removeMenuItem(int index);
  /// Whether the first entry is the placeholder.
  bool hasNoSceneViewItem();
  void restoreSceneView(int index);
  void deleteSceneView(int index);
  /// Finds the logic when it was not there before, then rebuilds.
  void onAboutToShow();

protected:
  QScopedPointer<qKSDLSceneViewMenuPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneViewMenu);
  Q_DISABLE_COPY(qKSDLSceneViewMenu);
};

#endif

#ifndef qTarnelSubjectHierarchyPluginLogic_h
#define qTarnelSubjectHierarchyPluginLogic_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <qTarnelObject.h>

#include <ctkVTKObject.h>

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

#include <vtkType.h>

#include <functional>

class QAction;
class QMenu;
class qTarnelSubjectHierarchyAbstractPlugin;
class qTarnelSubjectHierarchyPluginLogicPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkObject;

/// \brief Ties the subject hierarchy plug-ins to the scene and assembles
/// their context menus.
///
/// Its constructor registers the built-in plug-ins with the plug-in
/// handler. Once it has a scene it keeps the hierarchy in step with it: every
/// visible node added to the scene gets an item through the plug-in most
/// confident about adding it, the item of a node about to be removed goes
/// with it, and after imports, closes, restores and batches of changes the
/// hierarchy is resolved and completed again.
///
/// It keeps the one view context menu, opened for a displayed object (the
/// menu event of its display node) or an empty spot of a view (the
/// application logic's request): the view-menu actions of all plug-ins,
/// ordered by their "section" property and filtered by the allowed names of
/// the application and of the clicked item.
///
/// buildMenuFromActions() is the one routine that orders plug-in actions
/// into a menu: by their "section" property, with a separator wherever the
/// rounded section grows.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyPluginLogic : public QObject,
                                                                                       public virtual qTarnelObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "buildMenuFromActions")
  QVTK_OBJECT
  Q_PROPERTY(QStringList allowedViewContextMenuActionNames READ allowedViewContextMenuActionNames WRITE
      setAllowedViewContextMenuActionNames)
  Q_PROPERTY(QStringList registeredViewContextMenuActionNames READ registeredViewContextMenuActionNames)

public:
  typedef QObject Superclass;
  explicit qTarnelSubjectHierarchyPluginLogic(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyPluginLogic() override;

  /// Registers the built-in plug-ins with the handler (called by the constructor).
  void registerCorePlugins();

  /// Observes the scene (and gives it to the plug-in handler).
  void setKSDLScene(vtkKSDLScene* scene) override;

  /// Watches a displayable node's display changes, so that the menu events
  /// of its display nodes open the view context menu.
  void observeNode(vtkKSDLNode* node);

  /// Adds every node of the scene that is not hidden from editors and has
  /// no item yet, through the earliest registered of the most confident
  /// plug-ins.
  void addSupportedDataNodesToSubjectHierarchy();

  Q_INVOKABLE qTarnelSubjectHierarchyAbstractPlugin* subjectHierarchyPluginByName(QString name) const;
  Q_INVOKABLE vtkIdType currentSubjectHierarchyItem() const;
  Q_INVOKABLE void setCurrentSubjectHierarchyItem(vtkIdType itemID);

  // ---- View context menu ----------------------------------------------------
  /// Adds an action to the view context menu (a null action is ignored).
  void registerViewContextMenuAction(QAction* action);
  /// The object names of the registered view-menu actions, in registration order.
  QStringList registeredViewContextMenuActionNames() const;
  /// Object names of the view-menu actions offered; empty offers all.
  QStringList allowedViewContextMenuActionNames() const;
  void setAllowedViewContextMenuActionNames(QStringList actionObjectNames);
  /// The allowed view-menu action names of one item (kept on the item).
  Q_INVOKABLE void setAllowedViewContextMenuActionNamesForItem(vtkIdType itemID, const QStringList& actionObjectNames);
  Q_INVOKABLE QStringList allowedViewContextMenuActionNamesForItem(vtkIdType itemID);

  /// The view context menu (its content as the last registration made it).
  QMenu* viewContextMenu() const;
  /// How the view context menu is run once prepared: a null function runs
  /// it modally at the mouse pointer; tests install their own.
  using MenuRunner = std::function<void(QMenu* menu)>;
  void setViewContextMenuRunner(MenuRunner runner);

  /// Clears \a menu and fills it with \a actions sorted by ascending
  /// "section" (absent counts as 0), skipping actions whose object name is
  /// not in \a allowedActions when that list is not empty, with a separator
  /// before an action whose rounded section (section + 0.5, truncated) is
  /// greater than that of the action before. With a null menu nothing is
  /// built and the text listing of the actions is returned: "text (section)"
  /// lines and "------ (index)" lines for the separators.
  Q_INVOKABLE static QString buildMenuFromActions(QMenu* menu, QList<QAction*> actions,
    const QStringList& allowedActions = QStringList());

protected Q_SLOTS:
  void onNodeAdded(vtkObject* scene, vtkObject* nodeObject);
  void onNodeAboutToBeRemoved(vtkObject* scene, vtkObject* nodeObject);
  void onNodeRemoved(vtkObject* scene, vtkObject* nodeObject);
  void onSceneImportEnded(vtkObject* sceneObject);
  void onSceneCloseEnded(vtkObject* sceneObject);
  void onSceneRestoreEnded(vtkObject* sceneObject);
  void onSceneBatchProcessEnded(vtkObject* sceneObject);
  void onDisplayNodeModified(vtkObject* caller, vtkObject* callData);
  void onDisplayMenuEvent(vtkObject* caller, vtkObject* callData);
  void editProperties();

protected:
  QScopedPointer<qTarnelSubjectHierarchyPluginLogicPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyPluginLogic);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyPluginLogic);
};

#endif

#ifndef qTarnelSubjectHierarchyPluginHandler_h
#define qTarnelSubjectHierarchyPluginHandler_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

#include <vtkType.h>

#include <functional>

class qKSDLSubjectHierarchyTreeView;
class qTarnelSubjectHierarchyAbstractPlugin;
class qTarnelSubjectHierarchyDefaultPlugin;
class qTarnelSubjectHierarchyPluginHandlerPrivate;
class qTarnelSubjectHierarchyPluginLogic;
class QSettings;
class vtkIdList;
class vtkKSDLAbstractViewNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSubjectHierarchyNode;
class vtkObject;

/// \brief The one registry of subject hierarchy plug-ins of the process.
///
/// It owns the registered plug-ins and the default plug-in (the fallback
/// owner, named "Default", which is not in the registered list). It chooses
/// the owner of every item added to the observed subject hierarchy: the
/// registered plug-in with the highest confidence above 0 (the user picks
/// among equal ones), else the default plug-in; the owner's name is stored
/// on the item. It also keeps the current items of the tree views and the
/// tree view whose context menu is shown.
///
/// A registered plug-in that is deleted leaves the registry; the items it
/// owned get their owner chosen again among the plug-ins left.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyPluginHandler : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "instance")
  Q_PROPERTY(bool autoDeleteSubjectHierarchyChildren READ autoDeleteSubjectHierarchyChildren WRITE
      setAutoDeleteSubjectHierarchyChildren)
  Q_PROPERTY(bool displayPatientIDInSubjectHierarchyItemName READ displayPatientIDInSubjectHierarchyItemName WRITE
      setDisplayPatientIDInSubjectHierarchyItemName)
  Q_PROPERTY(bool displayPatientBirthDateInSubjectHierarchyItemName READ
      displayPatientBirthDateInSubjectHierarchyItemName WRITE setDisplayPatientBirthDateInSubjectHierarchyItemName)
  Q_PROPERTY(bool displayStudyIDInSubjectHierarchyItemName READ displayStudyIDInSubjectHierarchyItemName WRITE
      setDisplayStudyIDInSubjectHierarchyItemName)
  Q_PROPERTY(bool displayStudyDateInSubjectHierarchyItemName READ displayStudyDateInSubjectHierarchyItemName WRITE
      setDisplayStudyDateInSubjectHierarchyItemName)

public:
  typedef QObject Superclass;

  /// The handler, created with its default plug-in on the first call; never null.
  Q_INVOKABLE static qTarnelSubjectHierarchyPluginHandler* instance();
  /// Deletes the handler (and its plug-ins); the next instance() makes a new one.
  static void cleanup();

  ~qTarnelSubjectHierarchyPluginHandler() override;

  // ---- Scene ---------------------------------------------------------------
  /// Observes the scene (removal of its subject hierarchy node) and its
  /// subject hierarchy node (owner choice of added items).
  Q_INVOKABLE void setKSDLScene(vtkKSDLScene* scene);
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  /// The scene's subject hierarchy node; null without a scene.
  Q_INVOKABLE vtkKSDLSubjectHierarchyNode* subjectHierarchyNode() const;
  /// Observes the node's item-added, owner-search and show-in-view events
  /// (and sets its scene).
  Q_INVOKABLE void observeSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode* shNode);

  /// Sets the one plug-in logic (refused once another is set) and gives it
  /// the view-menu actions of the plug-ins registered so far.
  Q_INVOKABLE void setPluginLogic(qTarnelSubjectHierarchyPluginLogic* logic);
  Q_INVOKABLE qTarnelSubjectHierarchyPluginLogic* pluginLogic() const;

  // ---- Registry -------------------------------------------------------------
  /// Registers a plug-in, which the handler owns from then on (it becomes
  /// the plug-in's parent). Refused (false) for a null plug-in, an empty
  /// name and a name already registered; the caller keeps a refused one.
  Q_INVOKABLE bool registerPlugin(qTarnelSubjectHierarchyAbstractPlugin* plugin);
  /// The registered plug-ins in registration order (without the default plug-in).
  Q_INVOKABLE QList<qTarnelSubjectHierarchyAbstractPlugin*> registeredPlugins() const;
  /// The registered plug-ins followed by the default plug-in.
  Q_INVOKABLE QList<qTarnelSubjectHierarchyAbstractPlugin*> allPlugins() const;
  Q_INVOKABLE qTarnelSubjectHierarchyDefaultPlugin* defaultPlugin() const;
  /// "Default" gives the default plug-in; an empty name null; otherwise the
  /// registered plug-in of that name (null and a warning when none).
  Q_INVOKABLE qTarnelSubjectHierarchyAbstractPlugin* pluginByName(QString name) const;

  // ---- Confidence -----------------------------------------------------------
  /// The registered plug-ins that share the highest confidence above 0 for
  /// adding the node, in registration order.
  Q_INVOKABLE QList<qTarnelSubjectHierarchyAbstractPlugin*> pluginsForAddingNodeToSubjectHierarchy(vtkKSDLNode* node,
    vtkIdType parentItemID = 0) const;
  /// The same for moving the item under the parent.
  Q_INVOKABLE QList<qTarnelSubjectHierarchyAbstractPlugin*> pluginsForReparentingItemInSubjectHierarchy(
    vtkIdType itemID, vtkIdType parentItemID) const;
  /// The plug-in that should own the item (the default plug-in when none is
  /// confident; the user chooses among equal ones); null without a subject hierarchy.
  Q_INVOKABLE qTarnelSubjectHierarchyAbstractPlugin* findOwnerPluginForSubjectHierarchyItem(vtkIdType itemID);
  /// Lets the user choose one of the candidates; the default plug-in for an
  /// empty list, the first candidate when the choice fails.
  Q_INVOKABLE qTarnelSubjectHierarchyAbstractPlugin* selectPluginFromDialog(QString textToDisplay,
    QList<qTarnelSubjectHierarchyAbstractPlugin*> candidates);
  /// Chooses the owner and stores its name on the item.
  Q_INVOKABLE qTarnelSubjectHierarchyAbstractPlugin* findAndSetOwnerPluginForSubjectHierarchyItem(vtkIdType itemID);
  /// The plug-in named by the item's owner plug-in name (never chosen anew).
  Q_INVOKABLE qTarnelSubjectHierarchyAbstractPlugin* getOwnerPluginForSubjectHierarchyItem(vtkIdType itemID);

  /// How the user is asked to choose a plug-in: given the text and the
  /// candidates' names, the chosen name (empty when cancelled). A null
  /// function restores the modal choice dialog; tests and scripted sessions
  /// install their own answer.
  using PluginChooser = std::function<QString(const QString& text, const QStringList& candidateNames)>;
  void setPluginChooser(PluginChooser chooser);

  // ---- Selection ------------------------------------------------------------
  Q_INVOKABLE void setCurrentItem(vtkIdType itemID);
  /// The single current item; 0 when none or several are current.
  Q_INVOKABLE vtkIdType currentItem() const;
  Q_INVOKABLE void setCurrentItems(QList<vtkIdType> items);
  Q_INVOKABLE QList<vtkIdType> currentItems() const;
  /// Appends the current items to \a itemIDs (not emptied first).
  Q_INVOKABLE void currentItems(vtkIdList* itemIDs) const;
  Q_INVOKABLE void setCurrentTreeView(qKSDLSubjectHierarchyTreeView* treeView);
  Q_INVOKABLE qKSDLSubjectHierarchyTreeView* currentTreeView() const;

  // ---- Views and diagnostics ----------------------------------------------
  /// Asks the owner plug-in of each listed item and of each of their
  /// descendants to show it in the view (every view for a null view node).
  Q_INVOKABLE void showItemsInView(vtkIdList* itemIDsToShow, vtkKSDLAbstractViewNode* viewNode);
  /// The item, scene, visibility and view menu actions of the registered
  /// plug-ins as text, ordered as the menus show them.
  Q_INVOKABLE QString dumpContextMenuActions();

  // ---- Settings -------------------------------------------------------------
  /// "SubjectHierarchy/AutoDeleteSubjectHierarchyChildren"; false when absent.
  bool autoDeleteSubjectHierarchyChildren() const;
  void setAutoDeleteSubjectHierarchyChildren(bool on);
  /// "SubjectHierarchy/DisplayPatientIDInSubjectHierarchyItemName"; true when absent.
  bool displayPatientIDInSubjectHierarchyItemName() const;
  void setDisplayPatientIDInSubjectHierarchyItemName(bool on);
  /// "SubjectHierarchy/DisplayPatientBirthDateInSubjectHierarchyItemName"; false when absent.
  bool displayPatientBirthDateInSubjectHierarchyItemName() const;
  void setDisplayPatientBirthDateInSubjectHierarchyItemName(bool on);
  /// "SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName"; false when absent.
  bool displayStudyIDInSubjectHierarchyItemName() const;
  void setDisplayStudyIDInSubjectHierarchyItemName(bool on);
  /// "SubjectHierarchy/DisplayStudyDateInSubjectHierarchyItemName"; true when absent.
  bool displayStudyDateInSubjectHierarchyItemName() const;
  void setDisplayStudyDateInSubjectHierarchyItemName(bool on);

  /// Time (UTC) of the last successful registration.
  QDateTime lastPluginRegistrationTime;

protected:
  qTarnelSubjectHierarchyPluginHandler(QObject* parent = nullptr);

  /// The settings the application's settings dialog edits (the user
  /// settings in a run without the dialog).
  QSettings* settings() const;
  bool setting(const char* key, bool absent) const;
  void setSetting(const char* key, bool on);

  /// A registered plug-in is being deleted: it leaves the registry and the
  /// items it owned get another owner.
  void onPluginDestroyed(QObject* plugin);

  static void onSubjectHierarchyNodeEvent(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);

  static qTarnelSubjectHierarchyPluginHandler* m_Instance;

  QScopedPointer<qTarnelSubjectHierarchyPluginHandlerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyPluginHandler);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyPluginHandler);
};

#endif

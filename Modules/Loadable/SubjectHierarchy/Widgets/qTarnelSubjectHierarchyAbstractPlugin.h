#ifndef qTarnelSubjectHierarchyAbstractPlugin_h
#define qTarnelSubjectHierarchyAbstractPlugin_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"
#include "qTarnelTerminologyMetadata.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>

#include <vtkType.h>

class QAction;
class qTarnelAbstractModuleWidget;
class vtkIdList;
class vtkKSDLAbstractViewNode;
class vtkKSDLNode;
class vtkKSDLSubjectHierarchyNode;

/// \brief Base of every subject hierarchy plug-in.
///
/// A plug-in says how confident it is that it should own an item, add a
/// node or move an item under a parent; the owner of an item supplies what
/// the views show for it: role, icons, displayed name, tooltip, visibility,
/// colour with terminology and its context-menu actions. Every operation
/// reads the scene through the plug-in handler at the time of the call.
///
/// A plug-in builds its actions once and returns the same objects from its
/// action lists; before a menu is shown all plug-ins hide their actions and
/// each shows those that apply to the clicked item.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyAbstractPlugin : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "switchToModule, setActionPosition")
  Q_PROPERTY(QString name READ name WRITE setName)
  Q_PROPERTY(QString helpText READ helpText)

public:
  typedef QObject Superclass;

  /// Groups of context-menu actions; menus are ordered by them.
  enum ActionSectionType
  {
    SectionTop = -400,
    SectionInteraction = -300,
    SectionComponent = -200,
    SectionNode = -100,
    SectionDefault = 0,
    SectionFolder = 100,
    SectionBottom = 200
  };
  Q_ENUM(ActionSectionType)

  explicit qTarnelSubjectHierarchyAbstractPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyAbstractPlugin() override;

  /// Confidence (0 to 1) that this plug-in should own the item. Base: 0.
  Q_INVOKABLE virtual double canOwnSubjectHierarchyItem(vtkIdType itemID) const;
  /// Role shown for the plug-in. Base: "N/A".
  Q_INVOKABLE virtual const QString roleForPlugin() const;
  /// Help text of the plug-in. Base: empty.
  virtual const QString helpText() const;
  /// Icon of an owned item. Base: a null icon.
  Q_INVOKABLE virtual QIcon icon(vtkIdType itemID);
  /// Icon of visibility 0 (hidden), 1 (visible) or 2 (partly visible). Base: a null icon.
  Q_INVOKABLE virtual QIcon visibilityIcon(int visible);
  /// The visibility icon drawn for an item whose parent is hidden.
  /// Base: applyParentHiddenEffect(visibilityIcon(visible)).
  Q_INVOKABLE virtual QIcon visibilityIconWithParentHidden(int visible);

  /// Whether the item's properties can be edited. Base: false until the
  /// application can name a module that edits the item's data node.
  Q_INVOKABLE virtual bool canEditProperties(vtkIdType itemID);
  /// Edits the item's properties. Base: nothing.
  Q_INVOKABLE virtual void editProperties(vtkIdType itemID);

  /// Text of the name column. Base: the item's name.
  Q_INVOKABLE virtual QString displayedItemName(vtkIdType itemID) const;
  /// Tooltip of the name column. Base: the tag name of the item's data node.
  Q_INVOKABLE virtual QString tooltip(vtkIdType itemID) const;

  /// Base: the subject hierarchy node's SetItemDisplayVisibility.
  Q_INVOKABLE virtual void setDisplayVisibility(vtkIdType itemID, int visible);
  /// Base: the subject hierarchy node's GetItemDisplayVisibility (0 without node).
  Q_INVOKABLE virtual int getDisplayVisibility(vtkIdType itemID) const;

  /// Applies the colour and the given metadata values. Base: nothing.
  Q_INVOKABLE virtual void setDisplayColor(vtkIdType itemID, QColor color,
    const qTarnelTerminologyMetadata& terminologyMetadata);
  /// The item's colour; fills the metadata values it knows and sets their
  /// "given" flags. Base: transparent black, metadata untouched.
  Q_INVOKABLE virtual QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const;

  /// Actions of the item, scene, visibility, transform and view menus. Base: none.
  Q_INVOKABLE virtual QList<QAction*> itemContextMenuActions() const;
  Q_INVOKABLE virtual QList<QAction*> sceneContextMenuActions() const;
  Q_INVOKABLE virtual QList<QAction*> visibilityContextMenuActions() const;
  Q_INVOKABLE virtual QList<QAction*> transformContextMenuActions() const;
  Q_INVOKABLE virtual QList<QAction*> viewContextMenuActions() const;
  /// Shows the actions that apply to the item. Base: nothing.
  Q_INVOKABLE virtual void showContextMenuActionsForItem(vtkIdType itemID);
  Q_INVOKABLE virtual void showVisibilityContextMenuActionsForItem(vtkIdType itemID);
  Q_INVOKABLE virtual void showTransformContextMenuActionsForItem(vtkIdType itemID);
  Q_INVOKABLE virtual void showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData);

  /// Confidence that this plug-in should add the node. Base: 0.
  Q_INVOKABLE virtual double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const;
  /// Adds an item for the node under the parent (the scene item for 0),
  /// owned by this plug-in.
  Q_INVOKABLE virtual bool addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID);
  /// Confidence that this plug-in should move the item under the parent. Base: 0.
  Q_INVOKABLE virtual double canReparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID) const;
  /// Moves the item under the parent. Base: SetItemParent with the circular check.
  Q_INVOKABLE virtual bool reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID);

  /// Shows the item in the view (in every view for a null view node) as one
  /// request for all of \a allItemsToShow. Base: makes the display node of a
  /// displayable data node (made when missing; decorations excepted) visible
  /// in that view, with an opacity of at least something visible.
  Q_INVOKABLE virtual bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
    vtkIdList* allItemsToShow);

  /// The plug-in's name (fixed by its constructor).
  virtual QString name() const;
  /// Refused: the name is set by the constructor only.
  virtual void setName(QString name);

  /// The variant of a visibility icon shown when a parent is hidden: the
  /// icon at 35% opacity with a small dark arrow in its lower right corner.
  static QIcon applyParentHiddenEffect(const QIcon& icon);

  /// Map forms of the colour operations, keyed by the model's item-data roles.
  Q_INVOKABLE void setDisplayColor(vtkIdType itemID, QColor color, QMap<int, QVariant> terminologyMetadata);
  Q_INVOKABLE QColor getDisplayColor(vtkIdType itemID, QMap<int, QVariant>& terminologyMetadata) const;
  Q_INVOKABLE QColor getDisplayColor(vtkIdType itemID) const;
  /// The colour with no metadata.
  Q_INVOKABLE void setDisplayColor(vtkIdType itemID, QColor color);

  /// Writes the colour (the selected colour with \a useSelectedColor) and the
  /// given metadata values to the display node of the item's displayable data
  /// node; only what differs is written. Scalar colouring is switched off
  /// with \a disableScalarVisibility when the colour changes.
  Q_INVOKABLE void setColorAndTerminologyToDisplayableNode(vtkIdType itemID, QColor color,
    qTarnelTerminologyMetadata terminologyMetadata, bool useSelectedColor = false, bool disableScalarVisibility = true);
  /// The colour (or selected colour) of the item's displayable data node and
  /// its terminology, name and automatic-update flags; transparent black
  /// (metadata untouched) when there is none and while the scene imports.
  Q_INVOKABLE QColor colorAndTerminologyFromDisplayableNode(vtkIdType itemID,
    qTarnelTerminologyMetadata& terminologyMetadata, bool useSelectedColor = false) const;

  /// Makes the module of that name current in the module panel (its panel
  /// created first) and returns its panel; null when no such module is loaded.
  Q_INVOKABLE static qTarnelAbstractModuleWidget* switchToModule(QString moduleName);

  /// Whether the item's owner plug-in name is this plug-in's name.
  Q_INVOKABLE bool isThisPluginOwnerOfItem(vtkIdType itemID) const;

  /// Sets every action of the scene, item, transform, visibility and view menus invisible.
  void hideAllContextMenuActions() const;

  /// Stores section + weight * 0.01 + weightAdjustment * 0.0001 in the
  /// action's "section" property, by which menus order their actions.
  Q_INVOKABLE static void setActionPosition(QAction* action, int section, int weight = 0,
    double weightAdjustment = 0.0);

Q_SIGNALS:
  /// Asks the tree views to expand the item.
  void requestExpandItem(vtkIdType itemID);
  /// Asks the tree views to filter their rows again.
  void requestInvalidateFilter();

protected:
  /// The handler's subject hierarchy node; logs ": Failed to access subject
  /// hierarchy node" after \a function when there is none.
  static vtkKSDLSubjectHierarchyNode* subjectHierarchyNode(const char* function);
  /// Whether an item's colour can be read now: false for an invalid item and
  /// without subject hierarchy node or scene (each logged after
  /// \a function), and, without message, while the scene imports.
  static bool displayColorReadable(vtkIdType itemID, const char* function);

  QString m_Name;

private:
  Q_DISABLE_COPY(qTarnelSubjectHierarchyAbstractPlugin);
};

#endif

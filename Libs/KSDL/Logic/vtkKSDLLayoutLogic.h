#ifndef vtkKSDLLayoutLogic_h
#define vtkKSDLLayoutLogic_h

#include "vtkKSDLAbstractLogic.h"

#include <map>
#include <string>
#include <vector>

class vtkCollection;
class vtkKSDLAbstractViewNode;
class vtkKSDLLayoutNode;
class vtkKSDLNode;
class vtkXMLDataElement;

/// \brief The layouts of the scene: the layout node, the standard layout
/// descriptions, the view nodes a layout needs, maximized and compare views.
///
/// The logic finds the scene's layout node (creating it when the scene has
/// none, also after the scene was closed), registers the standard layout
/// descriptions in it and follows it: whenever the current layout changes,
/// the view nodes its description names are created when missing (once:
/// later switches reuse them) and collected in GetViewNodes(). Closing the
/// scene keeps the layout that was shown. Compare
/// layouts are rebuilt from the layout node's number of compare-view rows
/// and columns.
///
/// A layout description is an XML text:
///   <layout type="horizontal|vertical|grid|tab" split="true">
///     <item splitSize="500" row="0" column="0" name="tab title" multiple="true">
///       <view class="vtkKSDLSliceNode" singletontag="Red">
///         <property name="orientation" action="default">Axial</property>
///       </view>
///     </item>
///   </layout>
/// or several named viewports: <viewports><viewport name="main">...</viewport>
/// <viewport name="..." dockable="false" label="...">...</viewport></viewports>.
/// A view element names its node by its attributes: "class" (required) and
/// "singletontag" (the layout name). Properties with action "default" are
/// applied when the logic creates the node; those with action "relayout"
/// each time a layout places the view (ApplyProperties). Known property
/// names: "orientation" (slice views), "viewlabel", "viewcolor" (#RRGGBB),
/// "viewgroup".
class KSDLLOGIC_EXPORT vtkKSDLLayoutLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLLayoutLogic* New();
  vtkTypeMacro(vtkKSDLLayoutLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  typedef std::map<std::string, std::string> ViewAttributes;
  typedef ViewAttributes ViewProperty;
  typedef std::vector<ViewProperty> ViewProperties;

  /// The scene's layout node (null without a scene).
  vtkKSDLLayoutNode* GetLayoutNode() const;

  /// View nodes shown by the current layout (maximized views taken into
  /// account), in document order. Owned by the logic.
  vtkCollection* GetViewNodes() const;

  // ---- Standard layouts -------------------------------------------------
  /// IDs of the standard layouts, ascending.
  static std::vector<int> GetStandardLayoutIds();
  /// Name of a standard layout ("Conventional", "Four-Up", ...); "" when unknown.
  static std::string GetStandardLayoutName(int layout);
  /// Description of a standard layout; compare layouts use \a compareRows
  /// and \a compareColumns views. "" for an ID that is not standard.
  static std::string GetStandardLayoutDescription(int layout, int compareRows = 1, int compareColumns = 1);
  /// Registers the standard descriptions that the layout node lacks and
  /// refreshes the compare layouts from the node's compare-view numbers.
  void AddDefaultLayouts();

  // ---- View lookups ------------------------------------------------------
  /// The view node named by the attributes of a view element ("class" and
  /// "singletontag"); created, added to the scene and given its standard
  /// label and color when missing. Null for attributes naming no view class.
  vtkKSDLNode* GetViewFromAttributes(const ViewAttributes& attributes);
  /// Every view node of the class matching the attributes (all of them when
  /// no "singletontag" is given). New collection: the caller deletes it.
  VTK_NEWINSTANCE vtkCollection* GetViewsFromAttributes(const ViewAttributes& attributes);
  vtkKSDLNode* GetViewFromElement(vtkXMLDataElement* element);
  VTK_NEWINSTANCE vtkCollection* GetViewsFromElement(vtkXMLDataElement* element);
  /// Attributes of an element (name to value).
  static ViewAttributes GetViewElementAttributes(vtkXMLDataElement* element);
  /// Property records of a view element: one per child element, its
  /// attributes plus "value" mapped to the child's text.
  static ViewProperties GetViewElementProperties(vtkXMLDataElement* element);

  /// Applies the records whose "action" equals \a action to \a view.
  void ApplyProperties(const ViewProperties& properties, vtkKSDLNode* view, const std::string& action);
  /// Applies one record (whatever its action). Returns false for an unknown
  /// property name or value (with a warning).
  bool ApplyProperty(const ViewProperty& property, vtkKSDLNode* view);

  /// Creates the view nodes that the layout \a description names and the
  /// scene lacks. Returns the number created.
  int CreateMissingViews(const std::string& description);
  /// Same for the layout node's current description.
  int CreateMissingViews();

  // ---- Maximized views ---------------------------------------------------
  /// The description in which \a viewNode fills the viewport that shows it
  /// in \a description; other viewports stay. \a description unchanged when
  /// it does not show the view.
  std::string GetMaximizedViewLayoutDescription(vtkKSDLAbstractViewNode* viewNode, const std::string& description);
  /// The current description with every maximized view of the layout node applied.
  std::string GetEffectiveLayoutDescription();
  /// Makes \a viewNode the one maximized view (null restores the layout).
  void MaximizeView(vtkKSDLAbstractViewNode* viewNode);
  void RestoreMaximizedView();

  /// Rebuilds GetViewNodes() from the effective description.
  void UpdateViewNodes();

protected:
  vtkKSDLLayoutLogic();
  ~vtkKSDLLayoutLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneChanged() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void ProcessKSDLSceneEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndBatchProcess() override;

  /// Finds or creates the layout node and follows it.
  void UpdateLayoutNode();
  void SetAndObserveLayoutNode(vtkKSDLLayoutNode* layoutNode);
  /// The layout node changed: compare layouts, missing views, view list.
  void OnLayoutNodeModified();
  static void LayoutNodeCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  /// Standard layout name, label and color of a new view node.
  static void InitializeViewNode(vtkKSDLAbstractViewNode* view);
  /// View elements of a description, in document order.
  static void CollectViewElements(vtkXMLDataElement* element, std::vector<vtkXMLDataElement*>& views);

  vtkKSDLLayoutNode* LayoutNode = nullptr;
  vtkSmartPointer<vtkCallbackCommand> LayoutNodeCallbackCommand;
  vtkCollection* ViewNodes = nullptr;
  bool UpdatingLayoutNode = false;
  /// Layout shown when the scene started closing (closing resets the node).
  int LayoutBeforeClose = -1;

private:
  vtkKSDLLayoutLogic(const vtkKSDLLayoutLogic&) = delete;
  void operator=(const vtkKSDLLayoutLogic&) = delete;
};

#endif

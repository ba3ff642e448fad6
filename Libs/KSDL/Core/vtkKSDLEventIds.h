#ifndef vtkKSDLEventIds_h
#define vtkKSDLEventIds_h

/// \file vtkKSDLEventIds.h
/// Every event number and shared constant of the scene library, in one place.
///
/// The classes' own enums (vtkKSDLScene::NodeAddedEvent,
/// vtkKSDLNode::IDChangedEvent, ...) take their values from here; code that
/// only needs a number can include this header alone. The values are part of
/// the library's contract: widgets and logics observe them by number.

namespace vtkKSDL
{

/// Events of vtkKSDLScene.
enum SceneEvents : unsigned long
{
  /// Call data: the node. Raised before the node enters the scene.
  SceneNodeAboutToBeAddedEvent = 8192,
  /// Call data: the node. Raised once the node is in the scene.
  SceneNodeAddedEvent = 8193,
  /// Call data: the node. Raised while the node is still in the scene.
  SceneNodeAboutToBeRemovedEvent = 8194,
  /// Call data: the node. Raised once the node has left the scene.
  SceneNodeRemovedEvent = 8195,
  /// A node class was registered or a type display name changed: texts built
  /// from class display names (selector labels) must be refreshed. No call data.
  SceneNodeClassRegisteredEvent = 8196,

  /// A state starts: StateEvent + the state bits (always including the batch bit).
  SceneStateEvent = 8448,
  /// A state ends: EndStateEvent + the state bits.
  SceneEndStateEvent = 8704,
  SceneStartBatchProcessEvent = 8449,
  SceneStartCloseEvent = 8451,
  SceneStartImportEvent = 8453,
  SceneStartRestoreEvent = 8457,
  SceneEndBatchProcessEvent = 8705,
  SceneEndCloseEvent = 8707,
  SceneEndImportEvent = 8709,
  SceneEndRestoreEvent = 8713,

  /// Raised at the end of Clear(): the scene is a new, empty scene.
  SceneNewSceneEvent = 66030,
  SceneMetadataAddedEvent = 66032,
  /// Call data: a double[3] {current, total, fraction} while a scene file is read.
  SceneImportProgressFeedbackEvent = 66033,
  /// Call data: a double[3] {current, total, fraction} while a scene file is written.
  SceneSaveProgressFeedbackEvent = 66034
};

/// Bits of vtkKSDLScene::GetStates(). Closing, importing and restoring always
/// come with the batch bit.
enum SceneStates : int
{
  BatchProcessState = 0x0001,
  CloseState = 0x0002,
  ImportState = 0x0004,
  RestoreState = 0x0008
};

/// Events of vtkKSDLNode and of every node class.
enum NodeEvents : unsigned long
{
  /// VTK's modified event (vtkCommand::ModifiedEvent).
  NodeModifiedEvent = 33,
  /// The node's place in a hierarchy changed (parent or children of a
  /// hierarchy node). Observed by the hierarchy scene models.
  NodeHierarchyModifiedEvent = 16000,
  /// Call data: the previous ID (const char*, null when there was none).
  NodeIDChangedEvent = 16001,
  /// A node reference was added. Call data: the referenced node (may be null).
  NodeReferenceAddedEvent = 16002,
  /// A node reference changed to another node. Call data: the new referenced node (may be null).
  NodeReferenceModifiedEvent = 16003,
  /// A node reference was removed. Call data: the previously referenced node (may be null).
  NodeReferenceRemovedEvent = 16004,
  /// Display node: a view asked for the node's context menu.
  /// Call data: a vtkKSDLInteractionEventData (from the views layer).
  DisplayNodeMenuEvent = 16100,

  /// Transformable/transform nodes: the transform to world changed. Call data: the node.
  TransformModifiedEvent = 15000,

  /// Displayable node: one of its display nodes changed. Call data: the display node.
  DisplayModifiedEvent = 17000,
  /// Model node: its mesh changed.
  MeshModifiedEvent = 17001,
  /// Plot view node: its chart reference changed.
  PlotChartNodeChangedEvent = 18000,
  /// Volume node: its image data changed.
  ImageDataModifiedEvent = 18001,

  /// Selection node.
  SelectionActivePlaceNodeIDChangedEvent = 19001,
  SelectionActivePlaceNodeClassNameChangedEvent = 19002,
  SelectionPlaceNodeClassNameListModifiedEvent = 19003,
  /// A unit node assigned to a quantity changed. Call data: the unit node (may be null).
  SelectionUnitModifiedEvent = 19004,
  SelectionActivePlaceNodePlacementValidEvent = 19005,

  /// Interaction node.
  InteractionModeChangedEvent = 19001,
  InteractionModePersistenceChangedEvent = 19002,
  InteractionEndPlacementEvent = 19003,
  /// Call data: the node to edit.
  InteractionEditNodeEvent = 19004,

  /// 3D view node: reset of the focal point asked.
  ViewResetFocalPointRequestedEvent = 19002,

  /// Markups nodes (control points; call data: the point index as int*).
  MarkupsLockModifiedEvent = 19000,
  MarkupsPointAddedEvent = 19002,
  MarkupsPointRemovedEvent = 19003,
  MarkupsPointPositionDefinedEvent = 19004,
  MarkupsPointPositionUndefinedEvent = 19005,
  MarkupsPointModifiedEvent = 19008,
  MarkupsPointPositionMissingEvent = 19012,

  /// Sequence browser node.
  SequenceBrowserIndexDisplayFormatModifiedEvent = 21002,
  SequenceBrowserProxyNodeModifiedEvent = 21003,

  /// Crosshair node: the cursor position changed.
  CrosshairCursorPositionModifiedEvent = 22000,
  /// Scene views logic.
  SceneViewsModifiedEvent = 22001,

  /// Segmentation node.
  SegmentationReferenceImageGeometryChangedEvent = 23000,
  SegmentationRebuildEvent = 23001,

  /// Camera node.
  CameraModifiedEvent = 30000,
  CameraResetCameraClippingEvent = 31000,

  /// Text node: its text changed.
  TextModifiedEvent = 51000,

  /// Subject hierarchy node (call data: vtkIdType* item ID).
  SubjectHierarchyItemAddedEvent = 62000,
  SubjectHierarchyItemAboutToBeRemovedEvent = 62001,
  SubjectHierarchyItemRemovedEvent = 62002,
  SubjectHierarchyItemModifiedEvent = 62003,
  SubjectHierarchyItemDisplayModifiedEvent = 62004,
  SubjectHierarchyItemTransformModifiedEvent = 62005,
  SubjectHierarchyItemUIDAddedEvent = 62006,
  SubjectHierarchyItemChildrenReorderedEvent = 62007,
  SubjectHierarchyItemReparentedEvent = 62008,
  SubjectHierarchyItemOwnerPluginSearchRequested = 62009,
  SubjectHierarchyItemShowInViewRequestedEvent = 62012,

  // The events of segmentations are vtkSegmentation's
  // (SegmentationEventIds, in the segmentation library below this one); the
  // segmentation node raises them again with the same numbers.

  /// Segment editor node: an effect parameter changed.
  SegmentEditorEffectParameterModified = 62200,

  /// Volume property node: the effective range changed.
  VolumePropertyEffectiveRangeModified = 62300
};

/// Events of the application logic (raised by the logic layers).
enum LogicEvents : unsigned long
{
  /// Call data: a request record {unsigned delay ms; vtkObject* caller; unsigned long event; void* callData}.
  ApplicationLogicRequestInvokeEvent = 1001,
  ApplicationLogicRequestModifiedEvent = 1002,
  ApplicationLogicRequestReadDataEvent = 1003,
  ApplicationLogicRequestWriteDataEvent = 1004,
  ApplicationLogicPauseRenderEvent = 1101,
  ApplicationLogicResumeRenderEvent = 1102,
  /// Call data: the node to edit.
  ApplicationLogicEditNodeEvent = 1103,
  ApplicationLogicShowViewContextMenuEvent = 1104
};

/// Display node visibility (also used for display visibility of
/// displayable nodes and subject hierarchy items).
enum DisplayVisibility : int
{
  Hidden = 0,
  Visible = 1,
  PartiallyVisible = 2
};

/// The invalid subject hierarchy item ID.
constexpr long long InvalidItemID = 0;

/// Status of the command-line module node.
enum CommandLineModuleStatus : int
{
  CLIIdle = 0x00,
  CLIScheduled = 0x01,
  CLIRunning = 0x02,
  CLICancelling = 0x04,
  CLICancelled = 0x08,
  CLICompleting = 0x10,
  CLICompleted = 0x20,
  CLIErrorsMask = 0x40,
  CLICompletedWithErrors = CLICompleted | CLIErrorsMask,
  CLIBusyMask = 0x17
};

/// Layout (view arrangement) identifiers used by the system.
enum LayoutArrangement : int
{
  LayoutInitialView = 0,
  LayoutDefaultView = 1,
  LayoutConventionalView = 2,
  LayoutFourUpView = 3,
  LayoutOneUp3DView = 4,
  LayoutOneUpRedSliceView = 6,
  LayoutOneUpYellowSliceView = 7,
  LayoutOneUpGreenSliceView = 8,
  LayoutTabbed3DView = 9,
  LayoutTabbedSliceView = 10,
  LayoutCompareView = 12,
  LayoutNone = 14,
  LayoutDual3DView = 15,
  LayoutConventionalWidescreenView = 16,
  LayoutCompareWidescreenView = 17,
  LayoutTriple3DView = 19,
  LayoutThreeOverThreeView = 21,
  LayoutFourOverFourView = 22,
  LayoutCompareGridView = 23,
  LayoutTwoOverTwoView = 27,
  LayoutSideBySideView = 29,
  LayoutFourByThreeSliceView = 30,
  LayoutFourByTwoSliceView = 31,
  LayoutFiveByTwoSliceView = 32,
  LayoutThreeByThreeSliceView = 33,
  LayoutFourUpTableView = 34,
  Layout3DTableView = 35,
  LayoutConventionalPlotView = 36,
  LayoutFourUpPlotView = 37,
  LayoutFourUpPlotTableView = 38,
  LayoutOneUpPlotView = 39,
  LayoutThreeOverThreePlotView = 40,
  LayoutDualMonitorFourUpView = 42,
  /// The layout manager leaves the current layout as it is.
  LayoutCustomView = 99,
  /// First ID for layouts registered by modules and users.
  LayoutUserView = 100
};

} // namespace vtkKSDL

#endif

#ifndef vtkKSDLAbstractViewNode_h
#define vtkKSDLAbstractViewNode_h

#include "vtkKSDLNode.h"

class vtkKSDLInteractionNode;
class vtkKSDLLayoutNode;

/// \brief Base of the view nodes (slice, 3D, ...): where the view sits in the
/// layout and how its frame and decorations look.
///
/// The layout name ("Red", "1", ...) is the node's singleton tag, so that a
/// scene holds one view node of a class per layout name.
class KSDLCORE_EXPORT vtkKSDLAbstractViewNode : public vtkKSDLNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLAbstractViewNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLAbstractViewNode);
  /// Resets the node (see vtkKSDLNode::Reset) except what tells the view from
  /// the other views of a layout: its layout name, label, colour and group.
  void Reset(vtkKSDLNode* defaultNode) override;

  enum OrientationMarkerTypes
  {
    OrientationMarkerTypeNone = 0,
    OrientationMarkerTypeCube,
    OrientationMarkerTypeHuman,
    OrientationMarkerTypeAxes
  };
  enum OrientationMarkerSizes
  {
    OrientationMarkerSizeSmall = 0,
    OrientationMarkerSizeMedium,
    OrientationMarkerSizeLarge
  };
  enum RulerTypes
  {
    RulerTypeNone = 0,
    RulerTypeThin,
    RulerTypeThick
  };
  enum RulerColors
  {
    RulerColorWhite = 0,
    RulerColorBlack,
    RulerColorYellow
  };

  static const char* GetParentLayoutNodeReferenceRole() { return "parentLayoutNodeRef"; }
  static const char* GetInteractionNodeReferenceRole() { return "interactionNodeRef"; }

  /// Name of the view in the layout (the singleton tag).
  const char* GetLayoutName() const { return this->GetSingletonTag(); }
  void SetLayoutName(const char* name) { this->SetSingletonTag(name); }

  /// Label shown in the view's controller bar ("R", "1", ...).
  const char* GetLayoutLabel() const { return this->LayoutLabel.c_str(); }
  void SetLayoutLabel(const char* label);
  /// Colour of the controller bar (RGB 0-1).
  vtkGetVector3Macro(LayoutColor, double);
  vtkSetVector3Macro(LayoutColor, double);

  /// Views of one group are linked together.
  vtkGetMacro(ViewGroup, int);
  vtkSetMacro(ViewGroup, int);
  /// Whether edits through this view's controller apply to all linked views.
  vtkGetMacro(LinkedControl, int);
  vtkSetMacro(LinkedControl, int);
  vtkBooleanMacro(LinkedControl, int);

  /// Whether the view is shown at all (for example not hidden by its user).
  vtkGetMacro(Visibility, int);
  vtkSetMacro(Visibility, int);
  vtkBooleanMacro(Visibility, int);
  /// Whether the current layout has a place for the view (set by the layout manager).
  vtkGetMacro(MappedInLayout, int);
  void SetMappedInLayout(int mapped);
  bool IsMappedInLayout() const { return this->MappedInLayout != 0; }
  /// Visible and mapped in the layout.
  bool IsViewVisibleInLayout() const { return this->Visibility != 0 && this->MappedInLayout != 0; }

  /// Layout node the view was explicitly placed in (reference of role
  /// "parentLayoutNodeRef"); null without that reference. Views without one
  /// are shown by the scene's layout node and get their widget as soon as
  /// they are added.
  vtkKSDLLayoutNode* GetParentLayoutNode();
  bool SetAndObserveParentLayoutNodeID(const char* layoutNodeId);
  /// The layout node (the parent layout node, else the scene's layout
  /// singleton), with whether the view is maximized in it and whether it
  /// could be (it is mapped and the layout shows more than one view).
  vtkKSDLLayoutNode* GetMaximizedState(bool& maximized, bool& canBeMaximized);

  /// Interaction node of the view (reference of role "interactionNodeRef");
  /// without that reference, the scene's interaction singleton.
  vtkKSDLInteractionNode* GetInteractionNode();
  void SetInteractionNodeID(const char* interactionNodeId);

  /// The view is the active one (set by the layout manager).
  vtkGetMacro(Active, int);
  vtkSetMacro(Active, int);

  /// Background gradient colours (RGB 0-1); equal colours give a flat background.
  vtkGetVector3Macro(BackgroundColor, double);
  vtkSetVector3Macro(BackgroundColor, double);
  vtkGetVector3Macro(BackgroundColor2, double);
  vtkSetVector3Macro(BackgroundColor2, double);

  /// Orientation marker in a corner of the view.
  vtkGetMacro(OrientationMarkerType, int);
  vtkSetClampMacro(OrientationMarkerType, int, OrientationMarkerTypeNone, OrientationMarkerTypeAxes);
  vtkGetMacro(OrientationMarkerSize, int);
  vtkSetClampMacro(OrientationMarkerSize, int, OrientationMarkerSizeSmall, OrientationMarkerSizeLarge);
  static const char* GetOrientationMarkerTypeAsString(int type);
  static int GetOrientationMarkerTypeFromString(const char* name);
  static const char* GetOrientationMarkerSizeAsString(int size);
  static int GetOrientationMarkerSizeFromString(const char* name);

  /// Ruler along the bottom of the view.
  vtkGetMacro(RulerType, int);
  vtkSetClampMacro(RulerType, int, RulerTypeNone, RulerTypeThick);
  vtkGetMacro(RulerColor, int);
  vtkSetClampMacro(RulerColor, int, RulerColorWhite, RulerColorYellow);
  static const char* GetRulerTypeAsString(int type);
  static int GetRulerTypeFromString(const char* name);
  static const char* GetRulerColorAsString(int color);
  static int GetRulerColorFromString(const char* name);

  /// Cube of the data bounds and its axis labels (3D views; slice views ignore them).
  vtkGetMacro(BoxVisible, int);
  vtkSetMacro(BoxVisible, int);
  vtkBooleanMacro(BoxVisible, int);
  vtkGetMacro(AxisLabelsVisible, int);
  vtkSetMacro(AxisLabelsVisible, int);
  vtkBooleanMacro(AxisLabelsVisible, int);

protected:
  vtkKSDLAbstractViewNode();

  /// Name of \a index in \a names ("" out of range) and index of \a name (-1 when absent):
  /// the enumerations of the view nodes are written by name in scene files.
  static const char* EnumName(const char* const* names, int count, int index);
  static int EnumIndex(const char* const* names, int count, const char* name);
  ~vtkKSDLAbstractViewNode() override;

  std::string LayoutLabel;
  double LayoutColor[3] = { 0.0, 0.0, 0.0 };
  int ViewGroup = 0;
  int LinkedControl = 0;
  int Visibility = 1;
  int MappedInLayout = 0;
  int Active = 0;
  double BackgroundColor[3] = { 0.0, 0.0, 0.0 };
  double BackgroundColor2[3] = { 0.0, 0.0, 0.0 };
  int OrientationMarkerType = OrientationMarkerTypeNone;
  int OrientationMarkerSize = OrientationMarkerSizeMedium;
  int RulerType = RulerTypeNone;
  int RulerColor = RulerColorWhite;
  int BoxVisible = 1;
  int AxisLabelsVisible = 1;

private:
  vtkKSDLAbstractViewNode(const vtkKSDLAbstractViewNode&) = delete;
  void operator=(const vtkKSDLAbstractViewNode&) = delete;
};

#endif

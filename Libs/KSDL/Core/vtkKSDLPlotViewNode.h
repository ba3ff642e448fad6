#ifndef vtkKSDLPlotViewNode_h
#define vtkKSDLPlotViewNode_h

#include "vtkKSDLAbstractViewNode.h"

class vtkKSDLPlotChartNode;

/// \brief A plot view of the layout: the chart it shows (reference of role
/// "plotChart"), what the mouse does in it and whether points may be moved.
///
/// Changing the chart reference raises PlotChartNodeChangedEvent.
class KSDLCORE_EXPORT vtkKSDLPlotViewNode : public vtkKSDLAbstractViewNode
{
public:
  static vtkKSDLPlotViewNode* New();
  vtkTypeMacro(vtkKSDLPlotViewNode, vtkKSDLAbstractViewNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "PlotView"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLPlotViewNode);

  enum
  {
    PlotChartNodeChangedEvent = vtkKSDL::PlotChartNodeChangedEvent
  };

  /// What a left-button drag does.
  enum InteractionModes
  {
    InteractionModePanView = 0,
    InteractionModeSelectPoints,
    InteractionModeFreehandSelectPoints,
    InteractionModeMovePoints,
    InteractionMode_Last
  };

  static const char* GetPlotChartNodeReferenceRole() { return "plotChart"; }

  void SetPlotChartNodeID(const char* plotChartNodeID);
  const char* GetPlotChartNodeID();
  vtkKSDLPlotChartNode* GetPlotChartNode();

  vtkGetMacro(InteractionMode, int);
  vtkSetClampMacro(InteractionMode, int, InteractionModePanView, InteractionMode_Last - 1);
  /// "pan view", "select points", "free-hand select points", "move points".
  static const char* GetInteractionModeAsString(int mode);
  /// -1 when unknown.
  static int GetInteractionModeFromString(const char* name);

  vtkGetMacro(EnablePointMoveAlongX, bool);
  vtkSetMacro(EnablePointMoveAlongX, bool);
  vtkBooleanMacro(EnablePointMoveAlongX, bool);
  vtkGetMacro(EnablePointMoveAlongY, bool);
  vtkSetMacro(EnablePointMoveAlongY, bool);
  vtkBooleanMacro(EnablePointMoveAlongY, bool);

  /// Whether the view takes over the chart selected in the application
  /// (the selection node's active plot chart).
  vtkGetMacro(DoPropagatePlotChartSelection, bool);
  vtkSetMacro(DoPropagatePlotChartSelection, bool);
  vtkBooleanMacro(DoPropagatePlotChartSelection, bool);

protected:
  vtkKSDLPlotViewNode();
  ~vtkKSDLPlotViewNode() override;

  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* referencedNode) override;
  void OnNodeReferenceModified(const std::string& role, vtkKSDLNode* referencedNode) override;
  void OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* referencedNode) override;
  /// Raises PlotChartNodeChangedEvent when \a role is the chart reference.
  void OnPlotChartReferenceChanged(const std::string& role, vtkKSDLNode* referencedNode);

  int InteractionMode = InteractionModePanView;
  bool EnablePointMoveAlongX = true;
  bool EnablePointMoveAlongY = true;
  bool DoPropagatePlotChartSelection = true;

private:
  vtkKSDLPlotViewNode(const vtkKSDLPlotViewNode&) = delete;
  void operator=(const vtkKSDLPlotViewNode&) = delete;
};

#endif

#ifndef vtkKSDLLayoutNode_h
#define vtkKSDLLayoutNode_h

#include "vtkKSDLNode.h"

#include <map>
#include <string>
#include <vector>

class vtkXMLDataElement;

/// \brief The arrangement of the views: the current layout ID, the layout
/// descriptions (XML texts by ID) known so far, the maximized views, and the
/// panel settings of the main window.
///
/// Singleton with tag "vtkKSDLLayoutNode": ID "vtkKSDLLayoutNodevtkKSDLLayoutNode".
/// The layout logic fills the descriptions.
class KSDLCORE_EXPORT vtkKSDLLayoutNode : public vtkKSDLNode
{
public:
  static vtkKSDLLayoutNode* New();
  vtkTypeMacro(vtkKSDLLayoutNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Layout"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLLayoutNode);

  static const char* GetMaximizedViewNodeReferenceRole() { return "MaximizedView"; }

  /// Standard layout IDs (the layout logic registers their descriptions).
  enum StandardLayouts
  {
    LayoutInitialView = vtkKSDL::LayoutInitialView,
    LayoutDefaultView = vtkKSDL::LayoutDefaultView,
    LayoutConventionalView = vtkKSDL::LayoutConventionalView,
    LayoutFourUpView = vtkKSDL::LayoutFourUpView,
    LayoutOneUp3DView = vtkKSDL::LayoutOneUp3DView,
    LayoutOneUpRedSliceView = vtkKSDL::LayoutOneUpRedSliceView,
    LayoutOneUpYellowSliceView = vtkKSDL::LayoutOneUpYellowSliceView,
    LayoutOneUpGreenSliceView = vtkKSDL::LayoutOneUpGreenSliceView,
    LayoutTabbed3DView = vtkKSDL::LayoutTabbed3DView,
    LayoutTabbedSliceView = vtkKSDL::LayoutTabbedSliceView,
    LayoutCompareView = vtkKSDL::LayoutCompareView,
    LayoutNone = vtkKSDL::LayoutNone,
    LayoutDual3DView = vtkKSDL::LayoutDual3DView,
    LayoutConventionalWidescreenView = vtkKSDL::LayoutConventionalWidescreenView,
    LayoutCompareWidescreenView = vtkKSDL::LayoutCompareWidescreenView,
    LayoutTriple3DView = vtkKSDL::LayoutTriple3DView,
    LayoutThreeOverThreeView = vtkKSDL::LayoutThreeOverThreeView,
    LayoutFourOverFourView = vtkKSDL::LayoutFourOverFourView,
    LayoutCompareGridView = vtkKSDL::LayoutCompareGridView,
    LayoutTwoOverTwoView = vtkKSDL::LayoutTwoOverTwoView,
    LayoutSideBySideView = vtkKSDL::LayoutSideBySideView,
    LayoutFourByThreeSliceView = vtkKSDL::LayoutFourByThreeSliceView,
    LayoutFourByTwoSliceView = vtkKSDL::LayoutFourByTwoSliceView,
    LayoutFiveByTwoSliceView = vtkKSDL::LayoutFiveByTwoSliceView,
    LayoutThreeByThreeSliceView = vtkKSDL::LayoutThreeByThreeSliceView,
    LayoutFourUpTableView = vtkKSDL::LayoutFourUpTableView,
    Layout3DTableView = vtkKSDL::Layout3DTableView,
    LayoutConventionalPlotView = vtkKSDL::LayoutConventionalPlotView,
    LayoutFourUpPlotView = vtkKSDL::LayoutFourUpPlotView,
    LayoutFourUpPlotTableView = vtkKSDL::LayoutFourUpPlotTableView,
    LayoutOneUpPlotView = vtkKSDL::LayoutOneUpPlotView,
    LayoutThreeOverThreePlotView = vtkKSDL::LayoutThreeOverThreePlotView,
    LayoutDualMonitorFourUpView = vtkKSDL::LayoutDualMonitorFourUpView,
    /// The layout manager leaves the current layout as it is.
    LayoutCustomView = vtkKSDL::LayoutCustomView,
    /// First ID for layouts registered by modules and users.
    LayoutUserView = vtkKSDL::LayoutUserView
  };

  /// Parses a layout description. Returns a new element (the caller deletes
  /// it), or null with an error message when the text is not well-formed XML.
  VTK_NEWINSTANCE static vtkXMLDataElement* ParseLayout(const std::string& description);

  vtkGetMacro(ViewArrangement, int);
  /// Sets the layout ID; the current description follows when one is known.
  void SetViewArrangement(int arrangement);

  /// Layout descriptions by ID.
  bool AddLayoutDescription(int layout, const char* description);
  bool SetLayoutDescription(int layout, const char* description);
  bool IsLayoutDescription(int layout) const;
  std::string GetLayoutDescription(int layout) const;
  std::vector<int> GetLayoutIndices() const;
  /// The description of the current layout (may be a custom one not in the list).
  const char* GetCurrentLayoutDescription() const { return this->CurrentLayoutDescription.c_str(); }
  void SetCurrentLayoutDescription(const char* description);

  /// Views shown maximized (references of role "MaximizedView").
  void AddMaximizedViewNode(vtkKSDLNode* viewNode);
  void RemoveMaximizedViewNode(vtkKSDLNode* viewNode);
  void RemoveAllMaximizedViewNodes();
  int GetNumberOfMaximizedViewNodes() const;
  vtkKSDLNode* GetMaximizedViewNode(int n);

  vtkGetMacro(NumberOfCompareViewRows, int);
  vtkSetClampMacro(NumberOfCompareViewRows, int, 1, 50);
  vtkGetMacro(NumberOfCompareViewColumns, int);
  vtkSetClampMacro(NumberOfCompareViewColumns, int, 1, 50);
  vtkGetMacro(NumberOfCompareViewLightboxRows, int);
  vtkSetClampMacro(NumberOfCompareViewLightboxRows, int, 1, 50);
  vtkGetMacro(NumberOfCompareViewLightboxColumns, int);
  vtkSetClampMacro(NumberOfCompareViewLightboxColumns, int, 1, 50);
  vtkGetMacro(GUIPanelVisibility, int);
  vtkSetMacro(GUIPanelVisibility, int);
  vtkGetMacro(BottomPanelVisibility, int);
  vtkSetMacro(BottomPanelVisibility, int);
  /// 1: panel on the left of the views, 0: on the right.
  vtkGetMacro(GUIPanelLR, int);
  vtkSetMacro(GUIPanelLR, int);
  vtkGetMacro(CollapseSliceControllers, int);
  vtkSetMacro(CollapseSliceControllers, int);

protected:
  vtkKSDLLayoutNode();
  ~vtkKSDLLayoutNode() override;

  int ViewArrangement = vtkKSDL::LayoutInitialView;
  std::map<int, std::string> LayoutDescriptions;
  std::string CurrentLayoutDescription;
  int NumberOfCompareViewRows = 1;
  int NumberOfCompareViewColumns = 1;
  int NumberOfCompareViewLightboxRows = 1;
  int NumberOfCompareViewLightboxColumns = 1;
  int GUIPanelVisibility = 1;
  int BottomPanelVisibility = 1;
  int GUIPanelLR = 0;
  int CollapseSliceControllers = 0;

private:
  vtkKSDLLayoutNode(const vtkKSDLLayoutNode&) = delete;
  void operator=(const vtkKSDLLayoutNode&) = delete;
};

#endif

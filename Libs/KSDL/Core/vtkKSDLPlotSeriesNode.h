#ifndef vtkKSDLPlotSeriesNode_h
#define vtkKSDLPlotSeriesNode_h

#include "vtkKSDLNode.h"

class vtkKSDLTableNode;

/// \brief One data series of a plot: the columns of a table node drawn as a
/// line, bar or scatter plot, with its colour and its line and marker styles.
///
/// The table is a node reference of role "table" (observed: a change of the
/// table modifies the series). Plot types: 0 line, 1 bar, 2 scatter,
/// 3 scatter bar. Line styles 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot,
/// 5 dash-dot-dot; marker styles 0 none, 1 cross, 2 plus, 3 square, 4 circle,
/// 5 diamond.
class KSDLCORE_EXPORT vtkKSDLPlotSeriesNode : public vtkKSDLNode
{
public:
  static vtkKSDLPlotSeriesNode* New();
  vtkTypeMacro(vtkKSDLPlotSeriesNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "PlotSeries"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLPlotSeriesNode);

  enum PlotType
  {
    PlotTypeLine = 0,
    PlotTypeBar,
    PlotTypeScatter,
    PlotTypeScatterBar,
    PlotType_Last
  };
  enum LineStyle
  {
    LineStyleNone = 0,
    LineStyleSolid,
    LineStyleDash,
    LineStyleDot,
    LineStyleDashDot,
    LineStyleDashDotDot,
    LineStyle_Last
  };
  enum MarkerStyle
  {
    MarkerStyleNone = 0,
    MarkerStyleCross,
    MarkerStylePlus,
    MarkerStyleSquare,
    MarkerStyleCircle,
    MarkerStyleDiamond,
    MarkerStyle_Last
  };

  static const char* GetTableNodeReferenceRole() { return "table"; }

  // ---- Table ------------------------------------------------------------
  void SetAndObserveTableNodeID(const char* tableNodeID);
  void SetAndObserveTableNodeID(const std::string& tableNodeID) { this->SetAndObserveTableNodeID(tableNodeID.c_str()); }
  const char* GetTableNodeID();
  /// The referenced table node (null when none or not in the scene).
  vtkKSDLTableNode* GetTableNode();

  /// Column names (empty when none).
  const char* GetXColumnName() const { return this->XColumnName.c_str(); }
  void SetXColumnName(const char* name);
  void SetXColumnName(const std::string& name) { this->SetXColumnName(name.c_str()); }
  const char* GetYColumnName() const { return this->YColumnName.c_str(); }
  void SetYColumnName(const char* name);
  void SetYColumnName(const std::string& name) { this->SetYColumnName(name.c_str()); }
  /// Column of point labels (string column; empty for none).
  const char* GetLabelColumnName() const { return this->LabelColumnName.c_str(); }
  void SetLabelColumnName(const char* name);
  void SetLabelColumnName(const std::string& name) { this->SetLabelColumnName(name.c_str()); }

  // ---- Plot type --------------------------------------------------------
  vtkGetMacro(PlotType, int);
  vtkSetClampMacro(PlotType, int, PlotTypeLine, PlotType_Last - 1);
  void SetPlotType(const char* type) { this->SetPlotType(GetPlotTypeFromString(type)); }
  /// "line", "bar", "scatter", "scatter bar"; "" for an unknown type.
  static const char* GetPlotTypeAsString(int type);
  /// Index of the name (case-insensitive); -1 when unknown.
  static int GetPlotTypeFromString(const char* type);
  /// Whether the plot type takes its X values from a column (scatter types);
  /// the others use the row index.
  bool IsXColumnRequired() const;

  // ---- Look -------------------------------------------------------------
  vtkGetMacro(MarkerStyle, int);
  vtkSetClampMacro(MarkerStyle, int, MarkerStyleNone, MarkerStyle_Last - 1);
  /// "none", "cross", "plus", "square", "circle", "diamond"; "" when unknown.
  static const char* GetMarkerStyleAsString(int style);
  /// -1 when unknown.
  static int GetMarkerStyleFromString(const char* style);
  vtkGetMacro(MarkerSize, float);
  vtkSetClampMacro(MarkerSize, float, 0.0f, 1000.0f);
  vtkGetMacro(LineStyle, int);
  vtkSetClampMacro(LineStyle, int, LineStyleNone, LineStyle_Last - 1);
  /// "none", "solid", "dash", "dot", "dash-dot", "dash-dot-dot"; "" when unknown.
  static const char* GetLineStyleAsString(int style);
  /// -1 when unknown.
  static int GetLineStyleFromString(const char* style);
  vtkGetMacro(LineWidth, float);
  vtkSetClampMacro(LineWidth, float, 0.0f, 1000.0f);
  /// RGB 0-1.
  vtkGetVector3Macro(Color, double);
  vtkSetVector3Macro(Color, double);
  vtkGetMacro(Opacity, double);
  vtkSetClampMacro(Opacity, double, 0.0, 1.0);

  /// Gives the series a colour no other series of the scene has: the entries
  /// of the colour node \a colorTableNodeID when given (and in the scene),
  /// otherwise a built-in palette. When every colour is taken, the palette
  /// is cycled by the number of series.
  void SetUniqueColor(const char* colorTableNodeID = nullptr);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLPlotSeriesNode();
  ~vtkKSDLPlotSeriesNode() override;

  std::string XColumnName;
  std::string YColumnName;
  std::string LabelColumnName;
  int PlotType = PlotTypeLine;
  int MarkerStyle = MarkerStyleNone;
  float MarkerSize = 7.0f;
  int LineStyle = LineStyleSolid;
  float LineWidth = 2.0f;
  double Color[3] = { 0.0, 0.0, 0.0 };
  double Opacity = 1.0;

private:
  vtkKSDLPlotSeriesNode(const vtkKSDLPlotSeriesNode&) = delete;
  void operator=(const vtkKSDLPlotSeriesNode&) = delete;
};

#endif

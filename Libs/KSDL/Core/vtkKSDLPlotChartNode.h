#ifndef vtkKSDLPlotChartNode_h
#define vtkKSDLPlotChartNode_h

#include "vtkKSDLNode.h"

class vtkKSDLPlotSeriesNode;

/// \brief A chart: the plot series it shows (references of role
/// "plotSeries", observed) and the look of the chart: title, legend, grid,
/// fonts, axis titles, log scales and axis ranges.
///
/// A change of a listed series modifies the chart, so views that draw the
/// chart follow their series.
class KSDLCORE_EXPORT vtkKSDLPlotChartNode : public vtkKSDLNode
{
public:
  static vtkKSDLPlotChartNode* New();
  vtkTypeMacro(vtkKSDLPlotChartNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "PlotChart"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLPlotChartNode);

  /// Series properties that can be read from or written to all series at once.
  enum PlotSeriesNodeProperty
  {
    PlotType = 0,
    PlotXColumnName = 1,
    PlotYColumnName = 2,
    PlotMarkerStyle = 3,
    PlotLabelColumnName = 4,
    PlotLineStyle = 5
  };

  static const char* GetPlotSeriesNodeReferenceRole() { return "plotSeries"; }

  // ---- Series -------------------------------------------------------------
  /// Appends a series (ignored when null, empty or already listed).
  void AddAndObservePlotSeriesNodeID(const char* plotSeriesNodeID);
  void RemovePlotSeriesNodeID(const char* plotSeriesNodeID);
  void RemoveAllPlotSeriesNodeIDs();
  bool HasPlotSeriesNodeID(const char* plotSeriesNodeID);
  int GetNumberOfPlotSeriesNodes();
  const char* GetNthPlotSeriesNodeID(int n);
  vtkKSDLPlotSeriesNode* GetNthPlotSeriesNode(int n);
  vtkKSDLPlotSeriesNode* GetPlotSeriesNode() { return this->GetNthPlotSeriesNode(0); }
  /// IDs of the listed series, in order.
  void GetPlotSeriesNodeIDs(std::vector<std::string>& ids);
  /// Index of the series in the list, -1 when not listed.
  int GetPlotSeriesNodeIndexFromID(const char* plotSeriesNodeID);

  /// Sets one property (PlotSeriesNodeProperty) of every listed series; the
  /// plot, marker and line styles are given by name ("bar", "circle", "dash").
  void SetPropertyToAllPlotSeriesNodes(int property, const char* value);
  /// The value of the property when every listed series has the same one
  /// (true); false when the series differ or the chart lists none.
  bool GetPropertyFromAllPlotSeriesNodes(int property, std::string& value);

  // ---- Chart look ---------------------------------------------------------
  const char* GetTitle() const { return this->Title.c_str(); }
  void SetTitle(const char* title);
  vtkGetMacro(TitleVisibility, bool);
  vtkSetMacro(TitleVisibility, bool);
  vtkBooleanMacro(TitleVisibility, bool);
  vtkGetMacro(TitleFontSize, int);
  vtkSetClampMacro(TitleFontSize, int, 1, 500);
  vtkGetMacro(LegendVisibility, bool);
  vtkSetMacro(LegendVisibility, bool);
  vtkBooleanMacro(LegendVisibility, bool);
  vtkGetMacro(LegendFontSize, int);
  vtkSetClampMacro(LegendFontSize, int, 1, 500);
  vtkGetMacro(GridVisibility, bool);
  vtkSetMacro(GridVisibility, bool);
  vtkBooleanMacro(GridVisibility, bool);
  /// Font family: "Arial", "Times", "Courier".
  const char* GetFontType() const { return this->FontType.c_str(); }
  void SetFontType(const char* font);
  vtkGetMacro(AxisTitleFontSize, int);
  vtkSetClampMacro(AxisTitleFontSize, int, 1, 500);
  vtkGetMacro(AxisLabelFontSize, int);
  vtkSetClampMacro(AxisLabelFontSize, int, 1, 500);

  // ---- Axes ---------------------------------------------------------------
  const char* GetXAxisTitle() const { return this->XAxisTitle.c_str(); }
  void SetXAxisTitle(const char* title);
  vtkGetMacro(XAxisTitleVisibility, bool);
  vtkSetMacro(XAxisTitleVisibility, bool);
  vtkBooleanMacro(XAxisTitleVisibility, bool);
  vtkGetMacro(XAxisLogScale, bool);
  vtkSetMacro(XAxisLogScale, bool);
  vtkBooleanMacro(XAxisLogScale, bool);
  vtkGetMacro(XAxisRangeAuto, bool);
  vtkSetMacro(XAxisRangeAuto, bool);
  vtkBooleanMacro(XAxisRangeAuto, bool);
  vtkGetVector2Macro(XAxisRange, double);
  vtkSetVector2Macro(XAxisRange, double);
  const char* GetYAxisTitle() const { return this->YAxisTitle.c_str(); }
  void SetYAxisTitle(const char* title);
  vtkGetMacro(YAxisTitleVisibility, bool);
  vtkSetMacro(YAxisTitleVisibility, bool);
  vtkBooleanMacro(YAxisTitleVisibility, bool);
  vtkGetMacro(YAxisLogScale, bool);
  vtkSetMacro(YAxisLogScale, bool);
  vtkBooleanMacro(YAxisLogScale, bool);
  vtkGetMacro(YAxisRangeAuto, bool);
  vtkSetMacro(YAxisRangeAuto, bool);
  vtkBooleanMacro(YAxisRangeAuto, bool);
  vtkGetVector2Macro(YAxisRange, double);
  vtkSetVector2Macro(YAxisRange, double);

  /// Whether points of the chart may be dragged along X / Y.
  vtkGetMacro(EnablePointMoveAlongX, bool);
  vtkSetMacro(EnablePointMoveAlongX, bool);
  vtkBooleanMacro(EnablePointMoveAlongX, bool);
  vtkGetMacro(EnablePointMoveAlongY, bool);
  vtkSetMacro(EnablePointMoveAlongY, bool);
  vtkBooleanMacro(EnablePointMoveAlongY, bool);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLPlotChartNode();
  ~vtkKSDLPlotChartNode() override;

  std::string Title;
  bool TitleVisibility = true;
  int TitleFontSize = 20;
  bool LegendVisibility = true;
  int LegendFontSize = 16;
  bool GridVisibility = true;
  std::string FontType = "Arial";
  int AxisTitleFontSize = 16;
  int AxisLabelFontSize = 12;
  std::string XAxisTitle = "X axis";
  bool XAxisTitleVisibility = true;
  bool XAxisLogScale = false;
  bool XAxisRangeAuto = true;
  double XAxisRange[2] = { 0.0, 1.0 };
  std::string YAxisTitle = "Y axis";
  bool YAxisTitleVisibility = true;
  bool YAxisLogScale = false;
  bool YAxisRangeAuto = true;
  double YAxisRange[2] = { 0.0, 1.0 };
  bool EnablePointMoveAlongX = true;
  bool EnablePointMoveAlongY = true;

private:
  vtkKSDLPlotChartNode(const vtkKSDLPlotChartNode&) = delete;
  void operator=(const vtkKSDLPlotChartNode&) = delete;
};

#endif

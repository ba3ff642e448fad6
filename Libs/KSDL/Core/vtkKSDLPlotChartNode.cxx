/*
 * Keeps the settings of a plot chart (title, fonts, legend, grid, axes, point moving) and its list
 * of plot series. The series are not owned: they are node references under one role, so adding,
 * removing, counting and finding them all go through the reference methods of the base class. An
 * ID can be in the list while its node is absent from the scene, so code that needs the node
 * itself skips null entries. Modified events of referenced series arrive in ProcessKSDLEvents and
 * are raised again as the chart's own. Reading XML and copying content go through the setters
 * inside a StartModify/EndModify batch, so observers get one event per operation.
 */
#include "vtkKSDLPlotChartNode.h"

#include "vtkKSDLPlotSeriesNode.h"
#include "vtkKSDLScene.h"

#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLPlotChartNode);

namespace
{
// Shared by the text setters. Null is stored as an empty string, and equal text raises no event.
// The text is copied into a local string before the member is assigned, so it may point into the
// member's own buffer.
void setString(vtkKSDLNode* node, std::string& member, const char* text)
{
  std::string value = text ? text : "";
  if (value != member)
  {
    member = value;
    node->Modified();
  }
}

// Gives a property as text, so that GetPropertyFromAllPlotSeriesNodes can compare enumerated and
// string properties in the same way. The series must not be null. A property added to the
// enumeration needs a case here as well as in SetPropertyToAllPlotSeriesNodes.
std::string seriesProperty(vtkKSDLPlotSeriesNode* series, int property)
{
  switch (property)
  {
    case vtkKSDLPlotChartNode::PlotType: return vtkKSDLPlotSeriesNode::GetPlotTypeAsString(series->GetPlotType());
    case vtkKSDLPlotChartNode::PlotXColumnName: return series->GetXColumnName();
    case vtkKSDLPlotChartNode::PlotYColumnName: return series->GetYColumnName();
    case vtkKSDLPlotChartNode::PlotMarkerStyle:
      return vtkKSDLPlotSeriesNode::GetMarkerStyleAsString(series->GetMarkerStyle());
    case vtkKSDLPlotChartNode::PlotLabelColumnName: return series->GetLabelColumnName();
    case vtkKSDLPlotChartNode::PlotLineStyle:
      return vtkKSDLPlotSeriesNode::GetLineStyleAsString(series->GetLineStyle());
    default: return std::string();
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLPlotChartNode::vtkKSDLPlotChartNode()
{
  // Assigned directly rather than through the setter, so construction raises no modified event;
  // the value equals the base class default.
  this->HideFromEditors = 0;
}

//----------------------------------------------------------------------------
vtkKSDLPlotChartNode::~vtkKSDLPlotChartNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Title: " << this->Title << "\n";
  os << indent << "NumberOfPlotSeriesNodes: " << this->GetNumberOfPlotSeriesNodes() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::AddAndObservePlotSeriesNodeID(const char* plotSeriesNodeID)
{
  // A repeated ID is dropped here, so adding the same series twice leaves one reference and one
  // observation. The series need not be in the scene yet, because only its ID is checked.
  if (!plotSeriesNodeID || !*plotSeriesNodeID || this->HasPlotSeriesNodeID(plotSeriesNodeID))
  {
    return;
  }
  vtkNew<vtkIntArray> events;
  // Only the modified event is observed, which is also the only event that ProcessKSDLEvents
  // reacts to; reacting to another one means adding it to this list too.
  events->InsertNextValue(vtkCommand::ModifiedEvent);
  this->AddAndObserveNodeReferenceID(GetPlotSeriesNodeReferenceRole(), plotSeriesNodeID, events);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::RemovePlotSeriesNodeID(const char* plotSeriesNodeID)
{
  if (!plotSeriesNodeID || !this->HasPlotSeriesNodeID(plotSeriesNodeID))
  {
    return;
  }
  // The ID comes first and the role second here, the reverse of AddAndObserveNodeReferenceID and
  // HasNodeReferenceID. Both are plain strings, so swapped arguments would still compile.
  // References to the same node under other roles stay.
  this->RemoveNodeReferenceIDsTo(plotSeriesNodeID, GetPlotSeriesNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::RemoveAllPlotSeriesNodeIDs()
{
  // The role must not be null here: a null role would remove the references of all roles.
  this->RemoveNodeReferenceIDs(GetPlotSeriesNodeReferenceRole());
}

//----------------------------------------------------------------------------
bool vtkKSDLPlotChartNode::HasPlotSeriesNodeID(const char* plotSeriesNodeID)
{
  // Compares IDs only, so the result can be true for a series that is not in the scene.
  return plotSeriesNodeID && this->HasNodeReferenceID(GetPlotSeriesNodeReferenceRole(), plotSeriesNodeID);
}

//----------------------------------------------------------------------------
int vtkKSDLPlotChartNode::GetNumberOfPlotSeriesNodes()
{
  // Counts references, not resolved nodes: with three IDs of which one has no node in the scene,
  // the result is 3. Loops up to this count must therefore expect null from GetNthPlotSeriesNode.
  return this->GetNumberOfNodeReferences(GetPlotSeriesNodeReferenceRole());
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotChartNode::GetNthPlotSeriesNodeID(int n)
{
  return this->GetNthNodeReferenceID(GetPlotSeriesNodeReferenceRole(), n);
}

//----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode* vtkKSDLPlotChartNode::GetNthPlotSeriesNode(int n)
{
  // Null has two meanings here: no node was found for the n-th reference, or the node found is not
  // a plot series.
  return vtkKSDLPlotSeriesNode::SafeDownCast(this->GetNthNodeReference(GetPlotSeriesNodeReferenceRole(), n));
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::GetPlotSeriesNodeIDs(std::vector<std::string>& ids)
{
  // Earlier contents of the vector are discarded, so the result holds just the current IDs, in
  // reference order.
  ids.clear();
  for (int i = 0; i < this->GetNumberOfPlotSeriesNodes(); ++i)
  {
    const char* id = this->GetNthPlotSeriesNodeID(i);
    if (id)
    {
      ids.emplace_back(id);
    }
  }
}

//----------------------------------------------------------------------------
int vtkKSDLPlotChartNode::GetPlotSeriesNodeIndexFromID(const char* plotSeriesNodeID)
{
  // Gives the position usable with the GetNth methods, or -1 for null and for an ID that is not
  // listed. With the IDs "A", "B", "C", looking up "C" gives 2.
  if (!plotSeriesNodeID)
  {
    return -1;
  }
  for (int i = 0; i < this->GetNumberOfPlotSeriesNodes(); ++i)
  {
    const char* id = this->GetNthPlotSeriesNodeID(i);
    if (id && !strcmp(id, plotSeriesNodeID))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::SetPropertyToAllPlotSeriesNodes(int property, const char* value)
{
  // No batch is opened here, so each series that raises its modified event makes the chart raise
  // one too. A caller that wants a single chart event holds the chart between StartModify and
  // EndModify.
  for (int i = 0; i < this->GetNumberOfPlotSeriesNodes(); ++i)
  {
    vtkKSDLPlotSeriesNode* series = this->GetNthPlotSeriesNode(i);
    if (!series)
    {
      continue;
    }
    switch (property)
    {
      case PlotType:
      {
        int type = vtkKSDLPlotSeriesNode::GetPlotTypeFromString(value);
        // A negative number marks a name that was not recognised. The value is the same for every
        // series, so the check already fails at the first resolved one and the method returns
        // before any series has changed. With no resolved series the value is not examined and no
        // error is reported.
        if (type < 0)
        {
          vtkErrorMacro("SetPropertyToAllPlotSeriesNodes: unknown plot type " << (value ? value : "(null)"));
          return;
        }
        series->SetPlotType(type);
        break;
      }
      // Column names are handed on as given, with no check that such a column exists.
      case PlotXColumnName: series->SetXColumnName(value); break;
      case PlotYColumnName: series->SetYColumnName(value); break;
      case PlotLabelColumnName: series->SetLabelColumnName(value); break;
      case PlotMarkerStyle:
      {
        int style = vtkKSDLPlotSeriesNode::GetMarkerStyleFromString(value);
        if (style < 0)
        {
          vtkErrorMacro("SetPropertyToAllPlotSeriesNodes: unknown marker style " << (value ? value : "(null)"));
          return;
        }
        series->SetMarkerStyle(style);
        break;
      }
      case PlotLineStyle:
      {
        int style = vtkKSDLPlotSeriesNode::GetLineStyleFromString(value);
        if (style < 0)
        {
          vtkErrorMacro("SetPropertyToAllPlotSeriesNodes: unknown line style " << (value ? value : "(null)"));
          return;
        }
        series->SetLineStyle(style);
        break;
      }
      default: vtkErrorMacro("SetPropertyToAllPlotSeriesNodes: unknown property " << property); return;
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLPlotChartNode::GetPropertyFromAllPlotSeriesNodes(int property, std::string& value)
{
  // Cleared up front so that every path returning false leaves an empty string, not the caller's
  // old text.
  value.clear();
  // Relies on PlotType being the lowest and PlotLineStyle the highest value of the enumeration. A
  // property placed outside these bounds would be refused here even if seriesProperty handled it.
  if (property < PlotType || property > PlotLineStyle)
  {
    vtkErrorMacro("GetPropertyFromAllPlotSeriesNodes: unknown property " << property);
    return false;
  }
  // Stays true until a resolved series supplies the value to compare with. An empty string could
  // not serve as that marker, since a column name may itself be empty.
  bool first = true;
  for (int i = 0; i < this->GetNumberOfPlotSeriesNodes(); ++i)
  {
    vtkKSDLPlotSeriesNode* series = this->GetNthPlotSeriesNode(i);
    if (!series)
    {
      continue;
    }
    std::string current = seriesProperty(series, property);
    if (first)
    {
      value = current;
      first = false;
    }
    else if (current != value)
    {
      // One difference settles the result. X columns "t", "t" give true and "t"; "t", "u" give
      // false and an empty string.
      value.clear();
      return false;
    }
  }
  // False when no series could be resolved, which tells "nothing to compare" from "all agree on an
  // empty value".
  return !first;
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::SetTitle(const char* title)
{
  setString(this, this->Title, title);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::SetFontType(const char* font)
{
  setString(this, this->FontType, font);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::SetXAxisTitle(const char* title)
{
  setString(this, this->XAxisTitle, title);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::SetYAxisTitle(const char* title)
{
  setString(this, this->YAxisTitle, title);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLPlotSeriesNode* series = vtkKSDLPlotSeriesNode::SafeDownCast(caller);
  // The role check keeps out a plot series that the chart observes under some other role.
  // Modified() is held back while a batch is open on the chart, so several series changing during
  // it add up to one event.
  if (event == vtkCommand::ModifiedEvent && series && series->GetID() && this->HasPlotSeriesNodeID(series->GetID()))
  {
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::WriteXML(ostream& of, int indent)
{
  // The attribute names below must match those compared in ReadXMLAttributes, since a name that is
  // not matched there is ignored. The series references are not among the attributes written here.
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "title", this->Title);
  WriteXMLAttribute(of, "titleVisibility", BoolToString(this->TitleVisibility));
  WriteXMLAttribute(of, "titleFontSize", std::to_string(this->TitleFontSize));
  WriteXMLAttribute(of, "legendVisibility", BoolToString(this->LegendVisibility));
  WriteXMLAttribute(of, "legendFontSize", std::to_string(this->LegendFontSize));
  WriteXMLAttribute(of, "gridVisibility", BoolToString(this->GridVisibility));
  WriteXMLAttribute(of, "fontType", this->FontType);
  WriteXMLAttribute(of, "axisTitleFontSize", std::to_string(this->AxisTitleFontSize));
  WriteXMLAttribute(of, "axisLabelFontSize", std::to_string(this->AxisLabelFontSize));
  WriteXMLAttribute(of, "xAxisTitle", this->XAxisTitle);
  WriteXMLAttribute(of, "xAxisTitleVisibility", BoolToString(this->XAxisTitleVisibility));
  WriteXMLAttribute(of, "xAxisLogScale", BoolToString(this->XAxisLogScale));
  WriteXMLAttribute(of, "xAxisRangeAuto", BoolToString(this->XAxisRangeAuto));
  WriteXMLAttribute(of, "xAxisRange", DoublesToString(this->XAxisRange, 2));
  WriteXMLAttribute(of, "yAxisTitle", this->YAxisTitle);
  WriteXMLAttribute(of, "yAxisTitleVisibility", BoolToString(this->YAxisTitleVisibility));
  WriteXMLAttribute(of, "yAxisLogScale", BoolToString(this->YAxisLogScale));
  WriteXMLAttribute(of, "yAxisRangeAuto", BoolToString(this->YAxisRangeAuto));
  WriteXMLAttribute(of, "yAxisRange", DoublesToString(this->YAxisRange, 2));
  WriteXMLAttribute(of, "enablePointMoveAlongX", BoolToString(this->EnablePointMoveAlongX));
  WriteXMLAttribute(of, "enablePointMoveAlongY", BoolToString(this->EnablePointMoveAlongY));
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::ReadXMLAttributes(const char** atts)
{
  // Opened before the superclass reads its part, so base and chart properties together raise at
  // most one modified event.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The list alternates names and values and ends with null. A name without a value also ends the
  // loop, so a[1] is never null inside it.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    double range[2] = { 0.0, 1.0 };
    // Unknown names are passed over, and properties missing from the list keep their current
    // value. A range is applied only if both numbers were read: "5" yields one, so the condition
    // fails and the old range stays. Sizes go through atoi, which gives 0 for text that does not
    // start with a number.
    if (!strcmp(name, "title"))
      this->SetTitle(value);
    else if (!strcmp(name, "titleVisibility"))
      this->SetTitleVisibility(StringToBool(value));
    else if (!strcmp(name, "titleFontSize"))
      this->SetTitleFontSize(atoi(value));
    else if (!strcmp(name, "legendVisibility"))
      this->SetLegendVisibility(StringToBool(value));
    else if (!strcmp(name, "legendFontSize"))
      this->SetLegendFontSize(atoi(value));
    else if (!strcmp(name, "gridVisibility"))
      this->SetGridVisibility(StringToBool(value));
    else if (!strcmp(name, "fontType"))
      this->SetFontType(value);
    else if (!strcmp(name, "axisTitleFontSize"))
      this->SetAxisTitleFontSize(atoi(value));
    else if (!strcmp(name, "axisLabelFontSize"))
      this->SetAxisLabelFontSize(atoi(value));
    else if (!strcmp(name, "xAxisTitle"))
      this->SetXAxisTitle(value);
    else if (!strcmp(name, "xAxisTitleVisibility"))
      this->SetXAxisTitleVisibility(StringToBool(value));
    else if (!strcmp(name, "xAxisLogScale"))
      this->SetXAxisLogScale(StringToBool(value));
    else if (!strcmp(name, "xAxisRangeAuto"))
      this->SetXAxisRangeAuto(StringToBool(value));
    else if (!strcmp(name, "xAxisRange") && StringToDoubles(value, range, 2) == 2)
      this->SetXAxisRange(range);
    else if (!strcmp(name, "yAxisTitle"))
      this->SetYAxisTitle(value);
    else if (!strcmp(name, "yAxisTitleVisibility"))
      this->SetYAxisTitleVisibility(StringToBool(value));
    else if (!strcmp(name, "yAxisLogScale"))
      this->SetYAxisLogScale(StringToBool(value));
    else if (!strcmp(name, "yAxisRangeAuto"))
      this->SetYAxisRangeAuto(StringToBool(value));
    else if (!strcmp(name, "yAxisRange") && StringToDoubles(value, range, 2) == 2)
      this->SetYAxisRange(range);
    else if (!strcmp(name, "enablePointMoveAlongX"))
      this->SetEnablePointMoveAlongX(StringToBool(value));
    else if (!strcmp(name, "enablePointMoveAlongY"))
      this->SetEnablePointMoveAlongY(StringToBool(value));
  }
  // Hands back the state StartModify returned, so a batch opened by the caller stays open and
  // raises the event later.
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotChartNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLPlotChartNode* node = vtkKSDLPlotChartNode::SafeDownCast(anode);
  // A node of another class contributes only what the superclass copied; the chart's own settings
  // stay as they are.
  if (!node)
  {
    return;
  }
  // The setters below would otherwise raise one event for each changed setting, and observers
  // would see a half-copied chart. All values are plain numbers, flags and text, so deepCopy
  // matters only to the superclass call. The series list is not touched here; references are
  // copied by CopyReferences.
  int wasModifying = this->StartModify();
  this->SetTitle(node->GetTitle());
  this->SetTitleVisibility(node->TitleVisibility);
  this->SetTitleFontSize(node->TitleFontSize);
  this->SetLegendVisibility(node->LegendVisibility);
  this->SetLegendFontSize(node->LegendFontSize);
  this->SetGridVisibility(node->GridVisibility);
  this->SetFontType(node->GetFontType());
  this->SetAxisTitleFontSize(node->AxisTitleFontSize);
  this->SetAxisLabelFontSize(node->AxisLabelFontSize);
  this->SetXAxisTitle(node->GetXAxisTitle());
  this->SetXAxisTitleVisibility(node->XAxisTitleVisibility);
  this->SetXAxisLogScale(node->XAxisLogScale);
  this->SetXAxisRangeAuto(node->XAxisRangeAuto);
  this->SetXAxisRange(node->XAxisRange);
  this->SetYAxisTitle(node->GetYAxisTitle());
  this->SetYAxisTitleVisibility(node->YAxisTitleVisibility);
  this->SetYAxisLogScale(node->YAxisLogScale);
  this->SetYAxisRangeAuto(node->YAxisRangeAuto);
  this->SetYAxisRange(node->YAxisRange);
  this->SetEnablePointMoveAlongX(node->EnablePointMoveAlongX);
  this->SetEnablePointMoveAlongY(node->EnablePointMoveAlongY);
  this->EndModify(wasModifying);
}

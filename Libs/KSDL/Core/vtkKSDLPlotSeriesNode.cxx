/*
 * Holds one plot series: the columns and look are stored as members, while the table is kept as a
 * node reference. Setters call Modified, and a Modified event from the table is passed on as the
 * series' own, so observers of the series also learn of data changes. Plot type, marker and line
 * styles are ints in memory but names in XML, converted through name arrays whose order has to
 * match the enums. SetUniqueColor looks at the other series of the scene, so the series has to be
 * in its scene before the call for those colours to count.
 */
#include "vtkKSDLPlotSeriesNode.h"

#include "vtkKSDLColorNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTableNode.h"

#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLPlotSeriesNode);

namespace
{
// The array index is the enum value: "bar" sits at index 1 because PlotTypeBar is 1. A new type
// has to be added at the same place in both. The marker and line style arrays below follow the
// same rule.
const char* const PlotTypeNames[] = { "line", "bar", "scatter", "scatter bar" };
const char* const MarkerStyleNames[] = { "none", "cross", "plus", "square", "circle", "diamond" };
const char* const LineStyleNames[] = { "none", "solid", "dash", "dot", "dash-dot", "dash-dot-dot" };

// Distinct colours for series when no colour table is given.
const double Palette[][3] = {
  { 0.122, 0.467, 0.706 },
  { 1.000, 0.498, 0.055 },
  { 0.173, 0.627, 0.173 },
  { 0.839, 0.153, 0.157 },
  { 0.580, 0.404, 0.741 },
  { 0.549, 0.337, 0.294 },
  { 0.890, 0.467, 0.761 },
  { 0.498, 0.498, 0.498 },
  { 0.737, 0.741, 0.133 },
  { 0.090, 0.745, 0.812 },
};

// Null becomes an empty string. The lambda takes unsigned char because std::tolower is undefined
// for negative char values, which non-ASCII bytes can give.
std::string lower(const char* text)
{
  std::string value = text ? text : "";
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value;
}

// Only the input is lower-cased, so the entries of the arrays have to be lower case to be found.
// The whole name has to match: "Scatter Bar" gives 3 in PlotTypeNames, while "scatter-bar", an
// empty string or null gives -1.
template <size_t N>
int indexOf(const char* const (&names)[N], const char* text)
{
  const std::string value = lower(text);
  for (size_t i = 0; i < N; ++i)
  {
    if (value == names[i])
    {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The inverse of indexOf. An index outside the array, such as the -1 of a failed lookup, gives ""
// rather than null, so the result can be streamed or compared directly.
template <size_t N>
const char* nameOf(const char* const (&names)[N], int index)
{
  return index >= 0 && index < static_cast<int>(N) ? names[index] : "";
}

// Shared by the column name setters. Null and "" both clear the member, and an unchanged value
// raises no Modified event. The text is copied before the member is assigned, so passing a pointer
// into the member itself also works.
void setString(vtkKSDLNode* node, std::string& member, const char* text)
{
  std::string value = text ? text : "";
  if (value != member)
  {
    member = value;
    node->Modified();
  }
}

// Compares with a tolerance per channel, since colours that went through text or a table may
// differ by rounding: 0.1220 and 0.1225 count as the same, 0.122 and 0.124 do not.
bool sameColor(const double a[3], const double b[3])
{
  return std::fabs(a[0] - b[0]) < 1e-3 && std::fabs(a[1] - b[1]) < 1e-3 && std::fabs(a[2] - b[2]) < 1e-3;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode::vtkKSDLPlotSeriesNode()
{
  this->HideFromEditors = 0;
}

//----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode::~vtkKSDLPlotSeriesNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PlotType: " << GetPlotTypeAsString(this->PlotType) << "\n";
  os << indent << "XColumnName: " << this->XColumnName << "\n";
  os << indent << "YColumnName: " << this->YColumnName << "\n";
  os << indent << "LabelColumnName: " << this->LabelColumnName << "\n";
  os << indent << "Color: " << this->Color[0] << " " << this->Color[1] << " " << this->Color[2] << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::SetAndObserveTableNodeID(const char* tableNodeID)
{
  // Only ModifiedEvent is listed, which is the one event ProcessKSDLEvents below acts on. Reacting
  // to another table event needs an entry here as well as a branch there.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkCommand::ModifiedEvent);
  this->SetAndObserveNodeReferenceID(GetTableNodeReferenceRole(), tableNodeID, events);
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotSeriesNode::GetTableNodeID()
{
  return this->GetNodeReferenceID(GetTableNodeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLTableNode* vtkKSDLPlotSeriesNode::GetTableNode()
{
  // The downcast also gives null when the reference points to a node that is not a table.
  return vtkKSDLTableNode::SafeDownCast(this->GetNodeReference(GetTableNodeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::SetXColumnName(const char* name)
{
  setString(this, this->XColumnName, name);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::SetYColumnName(const char* name)
{
  setString(this, this->YColumnName, name);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::SetLabelColumnName(const char* name)
{
  setString(this, this->LabelColumnName, name);
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotSeriesNode::GetPlotTypeAsString(int type)
{
  return nameOf(PlotTypeNames, type);
}

//----------------------------------------------------------------------------
int vtkKSDLPlotSeriesNode::GetPlotTypeFromString(const char* type)
{
  return indexOf(PlotTypeNames, type);
}

//----------------------------------------------------------------------------
bool vtkKSDLPlotSeriesNode::IsXColumnRequired() const
{
  return this->PlotType == PlotTypeScatter || this->PlotType == PlotTypeScatterBar;
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotSeriesNode::GetMarkerStyleAsString(int style)
{
  return nameOf(MarkerStyleNames, style);
}

//----------------------------------------------------------------------------
int vtkKSDLPlotSeriesNode::GetMarkerStyleFromString(const char* style)
{
  return indexOf(MarkerStyleNames, style);
}

//----------------------------------------------------------------------------
const char* vtkKSDLPlotSeriesNode::GetLineStyleAsString(int style)
{
  return nameOf(LineStyleNames, style);
}

//----------------------------------------------------------------------------
int vtkKSDLPlotSeriesNode::GetLineStyleFromString(const char* style)
{
  return indexOf(LineStyleNames, style);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::SetUniqueColor(const char* colorTableNodeID)
{
  // The colours to try, in order of preference. They are copied into one list so that the search
  // below is the same for a colour table and for the palette.
  std::vector<std::vector<double>> candidates;
  vtkKSDLColorNode* colorNode = nullptr;
  if (this->Scene && colorTableNodeID && *colorTableNodeID)
  {
    colorNode = vtkKSDLColorNode::SafeDownCast(this->Scene->GetNodeByID(colorTableNodeID));
    if (!colorNode)
    {
      vtkWarningMacro("SetUniqueColor: no color node " << colorTableNodeID << ", using the default colors");
    }
  }
  if (colorNode)
  {
    for (int i = 0; i < colorNode->GetNumberOfColors(); ++i)
    {
      double rgba[4] = { 0.0, 0.0, 0.0, 1.0 };
      // Entries for which GetColor reports failure are skipped, and alpha is dropped because the
      // series keeps its opacity separately.
      if (colorNode->GetColor(i, rgba))
      {
        candidates.push_back({ rgba[0], rgba[1], rgba[2] });
      }
    }
  }
  // Reached without a colour node, but also when the node yields no usable entry. It keeps the
  // list non-empty, which the modulo at the end depends on.
  if (candidates.empty())
  {
    for (const auto& c : Palette)
    {
      candidates.push_back({ c[0], c[1], c[2] });
    }
  }

  std::vector<vtkKSDLPlotSeriesNode*> others;
  if (this->Scene)
  {
    std::vector<vtkKSDLNode*> nodes;
    this->Scene->GetNodesByClass("vtkKSDLPlotSeriesNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      // The series leaves itself out; otherwise its present colour would count as taken and a
      // repeated call could move it to another one. The static_cast relies on the class filter of
      // the query above.
      if (node != this)
      {
        others.push_back(static_cast<vtkKSDLPlotSeriesNode*>(node));
      }
    }
  }
  for (const auto& candidate : candidates)
  {
    bool used = false;
    for (vtkKSDLPlotSeriesNode* other : others)
    {
      if (sameColor(other->GetColor(), candidate.data()))
      {
        used = true;
        break;
      }
    }
    if (!used)
    {
      this->SetColor(candidate[0], candidate[1], candidate[2]);
      return;
    }
  }
  // With 12 other series and the 10 palette colours taken, 12 % 10 = 2 picks the third palette
  // entry. The result is then shared with another series.
  const auto& cycled = candidates[others.size() % candidates.size()];
  this->SetColor(cycled[0], cycled[1], cycled[2]);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  // The caller is compared with the table referenced now, so events from other nodes are ignored.
  // The null check matters because a null caller would otherwise equal the null of a series
  // without a table.
  if (event == vtkCommand::ModifiedEvent && caller && caller == this->GetTableNode())
  {
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Types and styles are written as names, so saved text does not depend on the enum numbers.
  // Renaming an entry of the name arrays, or an attribute here, makes ReadXMLAttributes skip what
  // was saved earlier.
  WriteXMLAttribute(of, "plotType", GetPlotTypeAsString(this->PlotType));
  WriteXMLAttribute(of, "xColumnName", this->XColumnName);
  WriteXMLAttribute(of, "yColumnName", this->YColumnName);
  WriteXMLAttribute(of, "labelColumnName", this->LabelColumnName);
  WriteXMLAttribute(of, "markerStyle", GetMarkerStyleAsString(this->MarkerStyle));
  WriteXMLAttribute(of, "markerSize", DoubleToString(this->MarkerSize));
  WriteXMLAttribute(of, "lineStyle", GetLineStyleAsString(this->LineStyle));
  WriteXMLAttribute(of, "lineWidth", DoubleToString(this->LineWidth));
  WriteXMLAttribute(of, "color", DoublesToString(this->Color, 3));
  WriteXMLAttribute(of, "opacity", DoubleToString(this->Opacity));
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // atts alternates names and values and ends with a null; a trailing name without a value also
  // ends the loop. Attributes that are absent leave their members as they were.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    if (!strcmp(name, "plotType"))
    {
      int type = GetPlotTypeFromString(value);
      // An unknown name is ignored. Without this test the -1 would be clamped by SetPlotType to 0,
      // turning the series into a line plot. The two style attributes below are guarded for the
      // same reason.
      if (type >= 0)
      {
        this->SetPlotType(type);
      }
    }
    else if (!strcmp(name, "xColumnName"))
    {
      this->SetXColumnName(value);
    }
    else if (!strcmp(name, "yColumnName"))
    {
      this->SetYColumnName(value);
    }
    else if (!strcmp(name, "labelColumnName"))
    {
      this->SetLabelColumnName(value);
    }
    else if (!strcmp(name, "markerStyle"))
    {
      int style = GetMarkerStyleFromString(value);
      if (style >= 0)
      {
        this->SetMarkerStyle(style);
      }
    }
    else if (!strcmp(name, "markerSize"))
    {
      // atof gives 0 for text that is not a number, and the setter clamps to 0-1000, so "2000" is
      // stored as 1000.
      this->SetMarkerSize(static_cast<float>(atof(value)));
    }
    else if (!strcmp(name, "lineStyle"))
    {
      int style = GetLineStyleFromString(value);
      if (style >= 0)
      {
        this->SetLineStyle(style);
      }
    }
    else if (!strcmp(name, "lineWidth"))
    {
      this->SetLineWidth(static_cast<float>(atof(value)));
    }
    else if (!strcmp(name, "color"))
    {
      double color[3] = { 0.0, 0.0, 0.0 };
      // The colour is taken only when three numbers were parsed, so a short value such as "0.5
      // 0.5" keeps the previous colour instead of filling in zeros.
      if (StringToDoubles(value, color, 3) == 3)
      {
        this->SetColor(color);
      }
    }
    else if (!strcmp(name, "opacity"))
    {
      this->SetOpacity(atof(value));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotSeriesNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The superclass part is copied even when the source is of another class; the cast below then
  // ends the copy before the series members.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLPlotSeriesNode* node = vtkKSDLPlotSeriesNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  // The value from StartModify has to be handed back to EndModify on leaving, so no return may be
  // placed between the two. Going through the setters keeps their clamping and change checks. The
  // table reference is not among the members copied here.
  int wasModifying = this->StartModify();
  this->SetPlotType(node->PlotType);
  this->SetXColumnName(node->XColumnName);
  this->SetYColumnName(node->YColumnName);
  this->SetLabelColumnName(node->LabelColumnName);
  this->SetMarkerStyle(node->MarkerStyle);
  this->SetMarkerSize(node->MarkerSize);
  this->SetLineStyle(node->LineStyle);
  this->SetLineWidth(node->LineWidth);
  this->SetColor(node->Color);
  this->SetOpacity(node->Opacity);
  this->EndModify(wasModifying);
}

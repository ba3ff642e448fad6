/*
 * Turns layout numbers into XML layout descriptions and keeps the scene's view nodes in step with
 * the current one. Small string builders assemble views, items and boxes into texts, which are
 * stored in the layout node the logic observes. When that node changes, its current text is
 * parsed, views the scene lacks are created, and the list of shown views is rebuilt with maximized
 * views applied. The UpdatingLayoutNode flag keeps the logic's own writes to the node from
 * starting this work again. During a scene's batch processing the work is put off and caught up at
 * its end.
 */
#include "vtkKSDLLayoutLogic.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLColors.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkXMLDataElement.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

vtkStandardNewMacro(vtkKSDLLayoutLogic);

namespace
{
typedef vtkKSDLLayoutNode L;

// These names serve both as the class attribute in the XML and as the keys lookOf() compares with,
// so one spelling has to fit both uses.
const char* const SliceClass = "vtkKSDLSliceNode";
const char* const ThreeDClass = "vtkKSDLViewNode";
const char* const PlotClass = "vtkKSDLPlotViewNode";
const char* const TableClass = "vtkKSDLTableViewNode";

// ---- Standard look of the views by layout name ---------------------------

struct ViewLook
{
  // Written as the viewlabel property and set as the layout label of a new view.
  std::string Label;
  // Red, green and blue as fractions from 0 to 1, the range colorToHex() expects.
  double Color[3];
};

const vtkColor3d RedColor = vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceRed());
const vtkColor3d YellowColor = vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceYellow());
const vtkColor3d GreenColor = vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceGreen());
const vtkColor3d OrangeColor = vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceOrange());
const vtkColor3d GrayColor = vtkKSDLColors::toUnitRange(vtkKSDLColors::sliceGray());
const vtkColor3d BlueColor = vtkKSDLColors::toUnitRange(vtkKSDLColors::threeDViewBlue());
const double PlotColor[3] = { 0.105882, 0.776471, 0.811765 };  // #1BC6CF
const double TableColor[3] = { 0.701961, 0.701961, 0.701961 }; // #B3B3B3

// A text shorter than the prefix simply compares unequal, and position 0 is valid even in an empty
// text, so no length check is needed.
bool startsWith(const std::string& text, const char* prefix)
{
  return text.compare(0, strlen(prefix), prefix) == 0;
}

// Derives label and color from the exact class name and the layout name. A slice "Compare3" gets
// "C3" in orange, "Slice4" gets "4" in gray, a plot view "PlotView2" gets "P2". Both view() and
// InitializeViewNode() ask here, so a description and a freshly made node agree on the look.
ViewLook lookOf(const std::string& className, const std::string& name)
{
  // The fallback for other slice names and for classes not listed below: the whole name as label,
  // in gray.
  ViewLook look{ name, { GrayColor[0], GrayColor[1], GrayColor[2] } };
  auto set = [&look](const char* label, const auto& c) { // standard colors and plain arrays
    // The label may point into a temporary string of the caller, which lives until the call ends;
    // the text is copied into Label before that.
    look.Label = label;
    look.Color[0] = c[0], look.Color[1] = c[1], look.Color[2] = c[2];
  };
  // The classes are compared by name, so a subclass with its own class name does not match and
  // keeps the fallback look.
  if (className == SliceClass)
  {
    if (name == "Red")
      set("R", RedColor);
    else if (name == "Yellow")
      set("Y", YellowColor);
    else if (name == "Green")
      set("G", GreenColor);
    else if (startsWith(name, "Compare"))
      set(("C" + name.substr(7)).c_str(), OrangeColor);
    else if (startsWith(name, "Slice"))
      set(name.substr(5).c_str(), GrayColor);
  }
  else if (className == ThreeDClass)
  {
    set(name.c_str(), BlueColor);
  }
  else if (className == PlotClass)
  {
    set(startsWith(name, "PlotView") ? ("P" + name.substr(8)).c_str() : name.c_str(), PlotColor);
  }
  else if (className == TableClass)
  {
    set(startsWith(name, "TableView") ? ("T" + name.substr(9)).c_str() : name.c_str(), TableColor);
  }
  return look;
}

std::string colorToHex(const double c[3])
{
  // Room for the number sign, six hex digits and the terminating null.
  char text[8];
  // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, printed as 80. Components
  // have to lie within 0 to 1, since a larger one would need three digits and push the text past
  // the buffer's length, where snprintf cuts it.
  snprintf(text, sizeof(text), "#%02X%02X%02X", static_cast<int>(c[0] * 255.0 + 0.5),
    static_cast<int>(c[1] * 255.0 + 0.5), static_cast<int>(c[2] * 255.0 + 0.5));
  return text;
}

// The reverse of colorToHex(). On false, c may already hold the first components ("#12G456" fails
// at the second one), so callers use it only after true.
bool hexToColor(const std::string& text, double c[3])
{
  if (text.size() != 7 || text[0] != '#')
  {
    return false;
  }
  for (int i = 0; i < 3; ++i)
  {
    // The pairs start at positions 1, 3 and 5. For "#1BC6CF" the first part is "1B", which is 27,
    // and 27 / 255 gives 0.105882.
    const std::string part = text.substr(1 + 2 * i, 2);
    // Both characters are tested first because stoi throws when it finds no digit and otherwise
    // stops quietly at the first bad one: "1G" would pass as 1.
    if (!isxdigit(static_cast<unsigned char>(part[0])) || !isxdigit(static_cast<unsigned char>(part[1])))
    {
      return false;
    }
    c[i] = static_cast<double>(std::stoi(part, nullptr, 16)) / 255.0;
  }
  return true;
}

// ---- Pieces of layout descriptions -----------------------------------------

std::string property(const char* name, const std::string& value)
{
  // The action "default" is the one CreateMissingViews() applies to new views. The value goes into
  // the XML as it is, without escaping, so it has to be free of markup characters.
  return std::string("<property name=\"") + name + "\" action=\"default\">" + value + "</property>";
}

// Builds one view element. The tag is the view's layout name: CreateMissingViews() looks the node
// up by it, and gives it to the node it creates when there is none.
std::string view(const char* className, const std::string& tag, const std::string& orientation = std::string())
{
  const ViewLook look = lookOf(className, tag);
  std::string text = std::string("<view class=\"") + className + "\" singletontag=\"" + tag + "\">";
  // Left out for views other than slices, because ApplyProperty() rejects an orientation on them
  // with a warning.
  if (!orientation.empty())
  {
    text += property("orientation", orientation);
  }
  text += property("viewlabel", look.Label);
  text += property("viewcolor", colorToHex(look.Color));
  return text + "</view>";
}

std::string slice(const std::string& tag, const std::string& orientation)
{
  return view(SliceClass, tag, orientation);
}
std::string red()
{
  return slice("Red", "Axial");
}
std::string yellow()
{
  return slice("Yellow", "Sagittal");
}
std::string green()
{
  return slice("Green", "Coronal");
}
std::string threeD(const std::string& tag)
{
  return view(ThreeDClass, tag);
}
// The number is appended to the prefix that lookOf() strips again: plot(2) is the view "PlotView2"
// with the label "P2".
std::string plot(int n)
{
  return view(PlotClass, "PlotView" + std::to_string(n));
}
std::string table(int n)
{
  return view(TableClass, "TableView" + std::to_string(n));
}

/// A view, or a further layout, in its item.
std::string item(const std::string& content, const std::string& attributes = std::string())
{
  // The blank is added only with attributes, so a plain item gets a bare start tag.
  return "<item" + (attributes.empty() ? std::string() : " " + attributes) + ">" + content + "</item>";
}

// Puts each content in its own item without a splitSize, unlike rows(). The standard layouts that
// show a single view pass split = false, as there is nothing to divide.
std::string box(const char* type, const std::vector<std::string>& contents, bool split = true)
{
  std::string text = std::string("<layout type=\"") + type + "\"" + (split ? " split=\"true\"" : "") + ">";
  for (const std::string& content : contents)
  {
    text += item(content);
  }
  return text + "</layout>";
}

/// Two rows, the first \a topSize and the second \a bottomSize in height.
std::string rows(const std::string& top, const std::string& bottom, int topSize = 500, int bottomSize = 500)
{
  // The sizes are written as splitSize on the two items. The default 500 and 500 gives both rows
  // the same number; 500 and 300 makes the upper one larger.
  return "<layout type=\"vertical\" split=\"true\">" + item(top, "splitSize=\"" + std::to_string(topSize) + "\"") +
         item(bottom, "splitSize=\"" + std::to_string(bottomSize) + "\"") + "</layout>";
}

/// A grid of views, row by row.
std::string grid(const std::vector<std::string>& views, int columns)
{
  // Columns has to be at least 1, as it is the divisor below; the callers pass fixed counts or a
  // number already raised to 1.
  std::string text = "<layout type=\"grid\">";
  for (size_t i = 0; i < views.size(); ++i)
  {
    // The quotient is the row and the remainder the column: with 4 columns, the view at index 5
    // goes to row 1, column 1.
    text +=
      item(views[i], "row=\"" + std::to_string(i / columns) + "\" column=\"" + std::to_string(i % columns) + "\"");
  }
  return text + "</layout>";
}

// The list is filled row by row, so Red and topRight form the upper row, Yellow and bottomRight
// the lower one. The default argument lets a table or another view take the place of Green.
std::string fourUp(const std::string& topRight, const std::string& bottomRight = green())
{
  return grid({ red(), topRight, yellow(), bottomRight }, 2);
}

std::string threeSlices()
{
  return box("horizontal", { red(), yellow(), green() });
}

/// Red, Yellow, Green, then "Slice4", "Slice5", ... cycling the orientations.
std::vector<std::string> slices(int count)
{
  // In the same order as the orientations of Red, Yellow and Green, so the cycle carries on from
  // the first three views: index 3 is "Slice4" and 3 % 3 = 0 makes it Axial, index 4 is "Slice5"
  // and Sagittal. In rows of three, each column therefore keeps one orientation.
  static const char* const orientations[] = { "Axial", "Sagittal", "Coronal" };
  std::vector<std::string> views;
  for (int i = 0; i < count; ++i)
  {
    if (i == 0)
      views.push_back(red());
    else if (i == 1)
      views.push_back(yellow());
    else if (i == 2)
      views.push_back(green());
    else
      views.push_back(slice("Slice" + std::to_string(i + 1), orientations[i % 3]));
  }
  return views;
}

// Counts from 1, so the labels run "C1", "C2" and so on. All of them are axial, which makes the
// views comparable with each other.
std::vector<std::string> compareViews(int count)
{
  std::vector<std::string> views;
  for (int i = 1; i <= count; ++i)
  {
    views.push_back(slice("Compare" + std::to_string(i), "Axial"));
  }
  return views;
}

// In each pair, the first text is the name of the tab and the second the XML of its content.
std::string tabs(const std::vector<std::pair<std::string, std::string>>& pages)
{
  std::string text = "<layout type=\"tab\">";
  for (const auto& page : pages)
  {
    text += item(page.second, "name=\"" + page.first + "\"");
  }
  return text + "</layout>";
}

struct StandardLayout
{
  int Id;
  const char* Name;
};

// An entry here makes a layout known by id and name, while its text comes from the switch in
// GetStandardLayoutDescription(). A new layout needs both: with an entry alone,
// AddDefaultLayouts() would register an empty description for it.
const StandardLayout StandardLayouts[] = {
  { L::LayoutDefaultView, "Default" },
  { L::LayoutConventionalView, "Conventional" },
  { L::LayoutFourUpView, "Four-Up" },
  { L::LayoutOneUp3DView, "3D only" },
  { L::LayoutOneUpRedSliceView, "Red slice only" },
  { L::LayoutOneUpYellowSliceView, "Yellow slice only" },
  { L::LayoutOneUpGreenSliceView, "Green slice only" },
  { L::LayoutTabbed3DView, "Tabbed 3D" },
  { L::LayoutTabbedSliceView, "Tabbed slice" },
  { L::LayoutCompareView, "Compare" },
  { L::LayoutNone, "None" },
  { L::LayoutDual3DView, "Dual 3D" },
  { L::LayoutConventionalWidescreenView, "Conventional Widescreen" },
  { L::LayoutCompareWidescreenView, "Compare Widescreen" },
  { L::LayoutTriple3DView, "Triple 3D" },
  { L::LayoutThreeOverThreeView, "Three over three" },
  { L::LayoutFourOverFourView, "Four over four" },
  { L::LayoutCompareGridView, "Compare Grid" },
  { L::LayoutTwoOverTwoView, "Two over two" },
  { L::LayoutSideBySideView, "Side by side" },
  { L::LayoutFourByThreeSliceView, "Four by three slice" },
  { L::LayoutFourByTwoSliceView, "Four by two slice" },
  { L::LayoutFiveByTwoSliceView, "Five by two slice" },
  { L::LayoutThreeByThreeSliceView, "Three by three slice" },
  { L::LayoutFourUpTableView, "Four-Up Table" },
  { L::Layout3DTableView, "3D Table" },
  { L::LayoutConventionalPlotView, "Conventional Plot" },
  { L::LayoutFourUpPlotView, "Four-Up Plot" },
  { L::LayoutFourUpPlotTableView, "Four-Up Quantitative" },
  { L::LayoutOneUpPlotView, "Plot only" },
  { L::LayoutThreeOverThreePlotView, "Three over three Plot" },
  { L::LayoutDualMonitorFourUpView, "Dual-monitor Four-Up" },
};

// These are the layouts whose text depends on the numbers of compare rows and columns, so a stored
// description goes out of date when those numbers change.
bool isCompareLayout(int layout)
{
  return layout == L::LayoutCompareView || layout == L::LayoutCompareWidescreenView ||
         layout == L::LayoutCompareGridView;
}

bool isViewElement(vtkXMLDataElement* element)
{
  return element && element->GetName() && !strcmp(element->GetName(), "view");
}

/// The view element (below \a element) that shows \a viewNode; null when none.
vtkXMLDataElement* findViewElement(vtkXMLDataElement* element, vtkKSDLAbstractViewNode* viewNode)
{
  // Searches depth first, so the first match in document order wins.
  if (!element)
  {
    return nullptr;
  }
  // A view element ends the descent, because what it nests are properties and not further views.
  if (isViewElement(element))
  {
    const char* className = element->GetAttribute("class");
    const char* tag = element->GetAttribute("singletontag");
    const char* name = viewNode->GetLayoutName();
    // IsA() alone would also accept a subclass, so the exact class name is compared too. The tag
    // has to equal the layout name; an element without a tag matches only a view without a layout
    // name.
    if (className && viewNode->IsA(className) && !strcmp(viewNode->GetClassName(), className) &&
        ((tag && name && !strcmp(tag, name)) || (!tag && !name)))
    {
      return element;
    }
    return nullptr;
  }
  for (int i = 0; i < element->GetNumberOfNestedElements(); ++i)
  {
    if (vtkXMLDataElement* found = findViewElement(element->GetNestedElement(i), viewNode))
    {
      return found;
    }
  }
  return nullptr;
}

// Writes the element with all it nests as text and cuts line breaks and blanks from the end, so
// the result ends with the closing tag.
std::string toString(vtkXMLDataElement* element)
{
  std::ostringstream os;
  element->PrintXML(os, vtkIndent());
  std::string text = os.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
  {
    text.pop_back();
  }
  return text;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLLayoutLogic::vtkKSDLLayoutLogic()
{
  // New() gives the logic its own reference, which the destructor returns with Delete().
  this->ViewNodes = vtkCollection::New();
  this->LayoutNodeCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  // The command keeps a bare pointer to this logic, so the observer has to be removed before the
  // logic goes away; the destructor does so by detaching the layout node.
  this->LayoutNodeCallbackCommand->SetClientData(this);
  this->LayoutNodeCallbackCommand->SetCallback(&vtkKSDLLayoutLogic::LayoutNodeCallback);
}

//----------------------------------------------------------------------------
vtkKSDLLayoutLogic::~vtkKSDLLayoutLogic()
{
  // Detaching empties ViewNodes as well, which is why the collection is deleted last.
  this->SetAndObserveLayoutNode(nullptr);
  this->SetKSDLScene(nullptr);
  this->ViewNodes->Delete();
  this->ViewNodes = nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LayoutNode: " << (this->LayoutNode ? this->LayoutNode->GetID() : "(none)") << "\n";
  os << indent << "NumberOfViewNodes: " << this->ViewNodes->GetNumberOfItems() << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLLayoutNode* vtkKSDLLayoutLogic::GetLayoutNode() const
{
  return this->LayoutNode;
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLLayoutLogic::GetViewNodes() const
{
  // This is the logic's own collection, not a copy. UpdateViewNodes() empties and refills it in
  // place, so a caller that needs a lasting list has to copy it.
  return this->ViewNodes;
}

//----------------------------------------------------------------------------
std::vector<int> vtkKSDLLayoutLogic::GetStandardLayoutIds()
{
  std::vector<int> ids;
  for (const StandardLayout& layout : StandardLayouts)
  {
    ids.push_back(layout.Id);
  }
  // The order of the table carries no meaning, so the ids are returned in ascending order.
  std::sort(ids.begin(), ids.end());
  return ids;
}

//----------------------------------------------------------------------------
std::string vtkKSDLLayoutLogic::GetStandardLayoutName(int layout)
{
  for (const StandardLayout& standard : StandardLayouts)
  {
    if (standard.Id == layout)
    {
      return standard.Name;
    }
  }
  // An id outside the table gives an empty name and no error.
  return std::string();
}

//----------------------------------------------------------------------------
std::string vtkKSDLLayoutLogic::GetStandardLayoutDescription(int layout, int compareRows, int compareColumns)
{
  // Zero or negative numbers count as 1. Without this, a compare grid with no columns would divide
  // by zero in grid().
  compareRows = std::max(1, compareRows);
  compareColumns = std::max(1, compareColumns);
  switch (layout)
  {
    // The default layout shares the text of the conventional one, under its own id.
    case L::LayoutDefaultView:
    case L::LayoutConventionalView: return rows(threeD("1"), threeSlices());
    case L::LayoutConventionalWidescreenView:
      // Written out because rows() builds a vertical layout and this one splits side by side, with
      // sizes 1000 to 400.
      return "<layout type=\"horizontal\" split=\"true\">" + item(threeD("1"), "splitSize=\"1000\"") +
             item(box("vertical", { red(), yellow(), green() }), "splitSize=\"400\"") + "</layout>";
    case L::LayoutFourUpView: return fourUp(threeD("1"));
    case L::LayoutOneUp3DView: return box("horizontal", { threeD("1") }, false);
    case L::LayoutOneUpRedSliceView: return box("horizontal", { red() }, false);
    case L::LayoutOneUpYellowSliceView: return box("horizontal", { yellow() }, false);
    case L::LayoutOneUpGreenSliceView: return box("horizontal", { green() }, false);
    case L::LayoutTabbed3DView:
      return rows(tabs({ { "3D View 1", threeD("1") }, { "3D View 2", threeD("2") } }), threeSlices());
    case L::LayoutTabbedSliceView:
      return box("horizontal",
        { threeD("1"), tabs({ { "Red slice", red() }, { "Yellow slice", yellow() }, { "Green slice", green() } }) });
    // Only the number of rows counts here and in the widescreen variant; the number of columns
    // matters for the compare grid alone.
    case L::LayoutCompareView: return rows(red(), box("horizontal", compareViews(compareRows)));
    case L::LayoutCompareWidescreenView:
      return "<layout type=\"horizontal\" split=\"true\">" + item(red(), "splitSize=\"1000\"") +
             item(box("vertical", compareViews(compareRows)), "splitSize=\"400\"") + "</layout>";
    case L::LayoutCompareGridView:
      // 2 rows and 3 columns give six views, "Compare1" to "Compare6", with "Compare4" starting
      // the second row.
      return rows(threeSlices(), grid(compareViews(compareRows * compareColumns), compareColumns));
    // A layout without items, yet not an empty text: an empty one stands for an unknown id and
    // makes CreateMissingViews() and UpdateViewNodes() stop early.
    case L::LayoutNone: return "<layout type=\"horizontal\"></layout>";
    case L::LayoutDual3DView: return rows(box("horizontal", { threeD("1"), threeD("2") }), threeSlices());
    case L::LayoutTriple3DView:
      return rows(box("horizontal", { threeD("1"), threeD("2"), threeD("3") }), threeSlices());
    case L::LayoutThreeOverThreeView:
    {
      // The views are made in one call so that the numbering and the cycle of orientations run on
      // from the upper row into the lower one.
      std::vector<std::string> views = slices(6);
      return rows(box("horizontal", { views[0], views[1], views[2] }),
        box("horizontal", { views[3], views[4], views[5] }));
    }
    case L::LayoutFourOverFourView:
    {
      std::vector<std::string> views = slices(8);
      return rows(box("horizontal", { views[0], views[1], views[2], views[3] }),
        box("horizontal", { views[4], views[5], views[6], views[7] }));
    }
    case L::LayoutTwoOverTwoView:
      return rows(box("horizontal", { threeD("1"), threeD("2") }), box("horizontal", { red(), yellow() }));
    case L::LayoutSideBySideView: return box("horizontal", { red(), yellow() });
    case L::LayoutFourByThreeSliceView: return grid(slices(12), 4);
    case L::LayoutFourByTwoSliceView: return grid(slices(8), 4);
    case L::LayoutFiveByTwoSliceView: return grid(slices(10), 5);
    case L::LayoutThreeByThreeSliceView: return grid(slices(9), 3);
    case L::LayoutFourUpTableView: return fourUp(threeD("1"), table(1));
    case L::Layout3DTableView: return box("horizontal", { threeD("1"), table(1) });
    case L::LayoutConventionalPlotView: return rows(box("horizontal", { threeD("1"), plot(1) }), threeSlices());
    case L::LayoutFourUpPlotView: return fourUp(plot(1));
    case L::LayoutFourUpPlotTableView:
      return rows(fourUp(threeD("1")), box("horizontal", { table(1), plot(1) }), 500, 300);
    case L::LayoutOneUpPlotView: return box("horizontal", { plot(1) }, false);
    case L::LayoutThreeOverThreePlotView: return rows(box("horizontal", { plot(1), plot(2), plot(3) }), threeSlices());
    case L::LayoutDualMonitorFourUpView:
      // The root is a viewports element with one layout for each viewport, a case
      // GetMaximizedViewLayoutDescription() treats separately. The second viewport uses tags that
      // the first one does not, because class and tag together name one node. Slice4 to Slice6
      // have the same orientations slices() gives them.
      return "<viewports><viewport name=\"main\">" + fourUp(threeD("1")) +
             "</viewport><viewport name=\"SecondaryViewport\" dockable=\"false\" label=\"Second monitor\">" +
             grid({ slice("Slice4", "Axial"), threeD("2"), slice("Slice5", "Sagittal"), slice("Slice6", "Coronal") },
               2) +
             "</viewport></viewports>";
    // Unknown ids give an empty description, which callers can test for.
    default: return std::string();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::AddDefaultLayouts()
{
  vtkKSDLLayoutNode* layoutNode = this->LayoutNode;
  if (!layoutNode)
  {
    return;
  }
  // The earlier value is kept and put back at the end, so a call made while the flag is already
  // set does not lift that outer guard.
  const bool wasUpdating = this->UpdatingLayoutNode;
  this->UpdatingLayoutNode = true;
  int wasModifying = layoutNode->StartModify();
  const int rows = layoutNode->GetNumberOfCompareViewRows();
  const int columns = layoutNode->GetNumberOfCompareViewColumns();
  for (const StandardLayout& standard : StandardLayouts)
  {
    // Rewritten on each call, because the text depends on the node's compare-view numbers.
    if (isCompareLayout(standard.Id))
    {
      layoutNode->SetLayoutDescription(standard.Id, GetStandardLayoutDescription(standard.Id, rows, columns).c_str());
    }
    else if (!layoutNode->IsLayoutDescription(standard.Id))
    {
      layoutNode->AddLayoutDescription(standard.Id, GetStandardLayoutDescription(standard.Id).c_str());
    }
  }
  // A current layout that has a description but no current text yet (for
  // example a layout node just read from a scene file) takes it now.
  const int current = layoutNode->GetViewArrangement();
  if (layoutNode->IsLayoutDescription(current) &&
      (!*layoutNode->GetCurrentLayoutDescription() || isCompareLayout(current)))
  {
    // For a compare layout this is needed even when there is a current text, since the loop above
    // has just rebuilt the description from the present numbers.
    layoutNode->SetCurrentLayoutDescription(layoutNode->GetLayoutDescription(current).c_str());
  }
  // Runs while the flag is still set, so a change reported at this point does not reach the body
  // of OnLayoutNodeModified(). That is why the callers of this method call OnLayoutNodeModified()
  // themselves afterwards.
  layoutNode->EndModify(wasModifying);
  this->UpdatingLayoutNode = wasUpdating;
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::StartCloseEvent);
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndBatchProcessEvent);
  // Done before the new scene is observed, so neither the observer nor the view list of the old
  // scene's layout node carries over.
  this->SetAndObserveLayoutNode(nullptr);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnKSDLSceneChanged()
{
  this->UpdateLayoutNode();
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // The first layout node is kept; another one added later does not replace it here.
  // UpdateLayoutNode() relies on this handler when it adds a node of its own.
  if (!this->LayoutNode && vtkKSDLLayoutNode::SafeDownCast(node))
  {
    this->SetAndObserveLayoutNode(vtkKSDLLayoutNode::SafeDownCast(node));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // No replacement is made at this point; the next UpdateLayoutNode() finds or creates one.
  if (node && node == this->LayoutNode)
  {
    this->SetAndObserveLayoutNode(nullptr);
    return;
  }
  // The collection holds a reference to its items, so without this a removed view would stay alive
  // and listed as shown.
  if (node && this->ViewNodes->IsItemPresent(node))
  {
    this->ViewNodes->RemoveItem(node);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::ProcessKSDLSceneEvents(vtkObject* caller, unsigned long event, void* callData)
{
  // The arrangement has to be noted before closing resets the layout node; -1 stands for no layout
  // node. The event ends here and is not passed to the superclass.
  if (event == vtkKSDLScene::StartCloseEvent)
  {
    this->LayoutBeforeClose = this->LayoutNode ? this->LayoutNode->GetViewArrangement() : -1;
    return;
  }
  this->Superclass::ProcessKSDLSceneEvents(caller, event, callData);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnKSDLSceneEndClose()
{
  // Taken and cleared at once, so the remembered layout serves for one close only.
  const int previous = this->LayoutBeforeClose;
  this->LayoutBeforeClose = -1;
  // Comes first because it supplies the layout node and the standard descriptions that the test
  // below needs.
  this->UpdateLayoutNode();
  // Closing resets the layout node; the user keeps the layout they had.
  vtkKSDLLayoutNode* layoutNode = this->LayoutNode;
  // The earlier layout returns only if the node is at its initial arrangement, so a layout chosen
  // in the meantime is kept. The test for a description leaves out a custom layout whose text is
  // no longer there.
  if (layoutNode && previous >= 0 && layoutNode->GetViewArrangement() == vtkKSDLLayoutNode::LayoutInitialView &&
      layoutNode->IsLayoutDescription(previous))
  {
    layoutNode->SetViewArrangement(previous);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnKSDLSceneEndImport()
{
  // An import can bring a layout node or change the present one, so the node is looked up again
  // and its descriptions completed.
  this->UpdateLayoutNode();
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnKSDLSceneEndBatchProcess()
{
  if (!this->LayoutNode)
  {
    this->UpdateLayoutNode();
    return;
  }
  // OnLayoutNodeModified() returns early during a batch, so changes made in that time are caught
  // up here.
  this->OnLayoutNodeModified();
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::UpdateLayoutNode()
{
  // Finds the scene's layout node or makes one, then brings descriptions and views up to date.
  // Without a scene it only lets go of the present node.
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    this->SetAndObserveLayoutNode(nullptr);
    return;
  }
  // The singleton has precedence; any other layout node is taken only when there is none.
  vtkKSDLLayoutNode* layoutNode =
    vtkKSDLLayoutNode::SafeDownCast(scene->GetSingletonNode("vtkKSDLLayoutNode", "vtkKSDLLayoutNode"));
  if (!layoutNode)
  {
    layoutNode = vtkKSDLLayoutNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  }
  if (!layoutNode)
  {
    if (scene->IsBatchProcessing())
    {
      // Made at the end of the batch (a scene being read may bring one).
      this->SetAndObserveLayoutNode(nullptr);
      return;
    }
    vtkNew<vtkKSDLLayoutNode> newNode;
    // A new layout node would show nothing: start with the conventional layout.
    newNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutConventionalView);
    // The node returned by the scene is used from here on, not newNode; null means the scene did
    // not take it.
    layoutNode = vtkKSDLLayoutNode::SafeDownCast(scene->AddNode(newNode));
    if (!layoutNode)
    {
      vtkErrorMacro("UpdateLayoutNode: the scene refused the layout node");
      return;
    }
    // Adding the node made it the layout node (node added event).
  }
  if (layoutNode != this->LayoutNode)
  {
    this->SetAndObserveLayoutNode(layoutNode);
  }
  else
  {
    // SetAndObserveLayoutNode() returns at once for the node it already has, so its two update
    // steps are repeated here.
    this->AddDefaultLayouts();
    this->OnLayoutNodeModified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::SetAndObserveLayoutNode(vtkKSDLLayoutNode* layoutNode)
{
  // Setting the same node again does nothing, not even an update; this also ends the nested calls
  // made while the logic is destroyed.
  if (layoutNode == this->LayoutNode)
  {
    return;
  }
  if (this->LayoutNode)
  {
    this->LayoutNode->RemoveObserver(this->LayoutNodeCallbackCommand);
  }
  this->LayoutNode = layoutNode;
  // The list describes the previous node's layout, so it is emptied even when no new node follows.
  this->ViewNodes->RemoveAllItems();
  if (this->LayoutNode)
  {
    this->LayoutNode->AddObserver(vtkCommand::ModifiedEvent, this->LayoutNodeCallbackCommand);
    // The descriptions have to be in place before the update that follows, since that update reads
    // the current one to find the views.
    this->AddDefaultLayouts();
    this->OnLayoutNodeModified();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::LayoutNodeCallback(vtkObject* caller, unsigned long event, void* clientData, void*)
{
  // The client data is the pointer set in the constructor. Comparing the caller with LayoutNode
  // drops an event from a node that is no longer the current one.
  vtkKSDLLayoutLogic* self = static_cast<vtkKSDLLayoutLogic*>(clientData);
  if (self && event == vtkCommand::ModifiedEvent && caller == self->LayoutNode)
  {
    self->OnLayoutNodeModified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::OnLayoutNodeModified()
{
  vtkKSDLLayoutNode* layoutNode = this->LayoutNode;
  vtkKSDLScene* scene = this->GetKSDLScene();
  // The flag stops recursion: the writes below modify the very node whose ModifiedEvent leads
  // here. A change during a batch is not lost, as OnKSDLSceneEndBatchProcess() calls this method
  // again.
  if (!layoutNode || !scene || this->UpdatingLayoutNode || scene->IsBatchProcessing())
  {
    return;
  }
  this->UpdatingLayoutNode = true;
  // Compare layouts follow the compare-view numbers.
  const int rows = layoutNode->GetNumberOfCompareViewRows();
  const int columns = layoutNode->GetNumberOfCompareViewColumns();
  for (int id : { L::LayoutCompareView, L::LayoutCompareWidescreenView, L::LayoutCompareGridView })
  {
    const std::string description = GetStandardLayoutDescription(id, rows, columns);
    // Writing only a text that differs avoids needless changes to the node.
    if (layoutNode->GetLayoutDescription(id) != description)
    {
      layoutNode->SetLayoutDescription(id, description.c_str());
    }
  }
  // Views the layout needs exist before anyone lays it out.
  this->CreateMissingViews(layoutNode->GetCurrentLayoutDescription());
  // Has to follow the creation of views, because it lists nodes already in the scene and makes
  // none itself.
  this->UpdateViewNodes();
  this->UpdatingLayoutNode = false;
}

//----------------------------------------------------------------------------
vtkKSDLLayoutLogic::ViewAttributes vtkKSDLLayoutLogic::GetViewElementAttributes(vtkXMLDataElement* element)
{
  // A null element gives an empty map, as the loop condition tests it. An attribute without a
  // value is kept with an empty text.
  ViewAttributes attributes;
  for (int i = 0; element && i < element->GetNumberOfAttributes(); ++i)
  {
    const char* name = element->GetAttributeName(i);
    const char* value = element->GetAttributeValue(i);
    if (name)
    {
      attributes[name] = value ? value : "";
    }
  }
  return attributes;
}

//----------------------------------------------------------------------------
vtkKSDLLayoutLogic::ViewProperties vtkKSDLLayoutLogic::GetViewElementProperties(vtkXMLDataElement* element)
{
  ViewProperties properties;
  // Makes one record for each nested element, in document order: its attributes plus the entry
  // "value" with its text. A nested orientation property with the text Axial becomes name =
  // orientation, action = default, value = Axial.
  for (int i = 0; element && i < element->GetNumberOfNestedElements(); ++i)
  {
    vtkXMLDataElement* child = element->GetNestedElement(i);
    ViewProperty record = GetViewElementAttributes(child);
    const char* text = child->GetCharacterData();
    std::string value = text ? text : "";
    // Character data keeps the surrounding white space of the XML text.
    const size_t first = value.find_first_not_of(" \t\r\n");
    const size_t last = value.find_last_not_of(" \t\r\n");
    // For a line break, two blanks and "Axial", first is 3 and last is 7, so 7 - 3 + 1 = 5
    // characters are kept. A text of white space alone gives npos and becomes empty.
    record["value"] = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    properties.push_back(record);
  }
  return properties;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLLayoutLogic::GetViewFromAttributes(const ViewAttributes& attributes)
{
  // Returns the view that class and tag name, and creates it when the scene has none. Null means
  // no scene, no class, or a class that is not a view.
  vtkKSDLScene* scene = this->GetKSDLScene();
  auto classIt = attributes.find("class");
  if (!scene || classIt == attributes.end() || classIt->second.empty())
  {
    return nullptr;
  }
  const std::string& className = classIt->second;
  auto tagIt = attributes.find("singletontag");
  // Without a tag there is no name to give a new node, so the first node of the class is returned,
  // or null; nothing is created.
  if (tagIt == attributes.end() || tagIt->second.empty())
  {
    vtkKSDLNode* first = scene->GetFirstNodeByClass(className.c_str());
    return vtkKSDLAbstractViewNode::SafeDownCast(first);
  }
  const std::string& tag = tagIt->second;
  if (vtkKSDLNode* existing = scene->GetSingletonNode(tag.c_str(), className.c_str()))
  {
    return vtkKSDLAbstractViewNode::SafeDownCast(existing);
  }
  // Take() adopts the reference that comes with the new node, so the node is released on the error
  // return as well.
  vtkSmartPointer<vtkKSDLNode> created =
    vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(className.c_str()));
  vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(created);
  if (!viewNode)
  {
    vtkWarningMacro("GetViewFromAttributes: " << className << " is not a view node class known to the scene");
    return nullptr;
  }
  // The layout name has to be set before InitializeViewNode(), which does nothing without it. Both
  // come before AddNode(), so the scene receives a finished view.
  viewNode->SetLayoutName(tag.c_str());
  viewNode->SetName(tag.c_str());
  InitializeViewNode(viewNode);
  return vtkKSDLAbstractViewNode::SafeDownCast(scene->AddNode(viewNode));
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLLayoutLogic::GetViewsFromAttributes(const ViewAttributes& attributes)
{
  // The caller owns the returned collection and has to release it. It is empty, not null, when
  // there is no scene, no class or no match.
  vtkCollection* views = vtkCollection::New();
  vtkKSDLScene* scene = this->GetKSDLScene();
  auto classIt = attributes.find("class");
  if (!scene || classIt == attributes.end() || classIt->second.empty())
  {
    return views;
  }
  auto tagIt = attributes.find("singletontag");
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass(classIt->second.c_str(), nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(node);
    if (!viewNode)
    {
      continue;
    }
    // Without a tag, all view nodes of the class pass. With one, the layout name has to equal it,
    // and a view that has no layout name is skipped.
    if (tagIt != attributes.end() && !tagIt->second.empty() &&
        (!viewNode->GetLayoutName() || tagIt->second != viewNode->GetLayoutName()))
    {
      continue;
    }
    views->AddItem(viewNode);
  }
  return views;
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLLayoutLogic::GetViewFromElement(vtkXMLDataElement* element)
{
  return this->GetViewFromAttributes(GetViewElementAttributes(element));
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLLayoutLogic::GetViewsFromElement(vtkXMLDataElement* element)
{
  return this->GetViewsFromAttributes(GetViewElementAttributes(element));
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::ApplyProperties(const ViewProperties& properties, vtkKSDLNode* view, const std::string& action)
{
  if (!view)
  {
    return;
  }
  // Lives until the method returns, so it spans the changes of all the properties.
  KSDLNodeModifyBlocker blocker(view);
  for (const ViewProperty& property : properties)
  {
    auto actionIt = property.find("action");
    // A property without an action counts as having an empty one, so it is applied only when the
    // caller asks for the empty action.
    const std::string propertyAction = actionIt == property.end() ? std::string() : actionIt->second;
    if (propertyAction == action)
    {
      // The result is not used: a property that cannot be applied gives its warning and the next
      // ones still follow.
      this->ApplyProperty(property, view);
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLLayoutLogic::ApplyProperty(const ViewProperty& property, vtkKSDLNode* view)
{
  // Returns true only when a known property was applied. Except for a node that is not a view,
  // each refusal also gives a warning.
  vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(view);
  if (!viewNode)
  {
    return false;
  }
  auto nameIt = property.find("name");
  auto valueIt = property.find("value");
  const std::string name = nameIt == property.end() ? std::string() : nameIt->second;
  const std::string value = valueIt == property.end() ? std::string() : valueIt->second;
  if (name == "orientation")
  {
    vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode);
    if (!sliceNode)
    {
      vtkWarningMacro("ApplyProperty: orientation applies to slice views only, not to " << viewNode->GetClassName());
      return false;
    }
    if (!sliceNode->SetOrientation(value.c_str()))
    {
      vtkWarningMacro("ApplyProperty: unknown orientation '" << value << "'");
      return false;
    }
    return true;
  }
  if (name == "viewlabel")
  {
    viewNode->SetLayoutLabel(value.c_str());
    return true;
  }
  if (name == "viewcolor")
  {
    // Left unset here, as hexToColor() fills it; it is read only after that has succeeded.
    double color[3];
    if (!hexToColor(value, color))
    {
      vtkWarningMacro("ApplyProperty: invalid view color '" << value << "' (expected #RRGGBB)");
      return false;
    }
    viewNode->SetLayoutColor(color);
    return true;
  }
  if (name == "viewgroup")
  {
    char* end = nullptr;
    const long group = strtol(value.c_str(), &end, 10);
    // After strtol, end points to the first character not read, so "12a" is refused at the "a". An
    // empty text needs its own test, because strtol would return 0 for it with nothing left over.
    if (value.empty() || (end && *end))
    {
      vtkWarningMacro("ApplyProperty: invalid view group '" << value << "'");
      return false;
    }
    viewNode->SetViewGroup(static_cast<int>(group));
    return true;
  }
  vtkWarningMacro("ApplyProperty: unknown view property '" << name << "'");
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::CollectViewElements(vtkXMLDataElement* element, std::vector<vtkXMLDataElement*>& views)
{
  // Appends the view elements in document order. The pointers belong to the parsed tree, so the
  // root has to outlive the list.
  if (!element)
  {
    return;
  }
  if (isViewElement(element))
  {
    views.push_back(element);
    return;
  }
  for (int i = 0; i < element->GetNumberOfNestedElements(); ++i)
  {
    CollectViewElements(element->GetNestedElement(i), views);
  }
}

//----------------------------------------------------------------------------
int vtkKSDLLayoutLogic::CreateMissingViews(const std::string& description)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || description.empty())
  {
    return 0;
  }
  // Take() adopts the parsed tree, which the loop below needs until its end because the elements
  // point into it.
  vtkSmartPointer<vtkXMLDataElement> root =
    vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(description));
  if (!root)
  {
    return 0;
  }
  std::vector<vtkXMLDataElement*> elements;
  CollectViewElements(root, elements);
  int created = 0;
  for (vtkXMLDataElement* element : elements)
  {
    const char* className = element->GetAttribute("class");
    const char* tag = element->GetAttribute("singletontag");
    // An element without a tag cannot name a new node, so it is skipped. A view that exists
    // already is left alone, and the defaults of the description do not overwrite what was changed
    // on it.
    if (!className || !tag || !*tag || scene->GetSingletonNode(tag, className))
    {
      continue;
    }
    vtkSmartPointer<vtkKSDLNode> node = vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(className));
    vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(node);
    if (!viewNode)
    {
      vtkWarningMacro("CreateMissingViews: " << className << " is not a view node class known to the scene");
      // One unknown class does not keep the other views of the layout from being made.
      continue;
    }
    viewNode->SetLayoutName(tag);
    viewNode->SetName(tag);
    InitializeViewNode(viewNode);
    // Follows InitializeViewNode(), so label, color and orientation from the description win over
    // the standard look.
    this->ApplyProperties(GetViewElementProperties(element), viewNode, "default");
    // Counted only when the scene took the node.
    if (scene->AddNode(viewNode))
    {
      ++created;
    }
  }
  return created;
}

//----------------------------------------------------------------------------
int vtkKSDLLayoutLogic::CreateMissingViews()
{
  return this->LayoutNode ? this->CreateMissingViews(this->LayoutNode->GetCurrentLayoutDescription()) : 0;
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::InitializeViewNode(vtkKSDLAbstractViewNode* view)
{
  // Needs the layout name, since label, color and orientation are all derived from it.
  if (!view || !view->GetLayoutName())
  {
    return;
  }
  const std::string name = view->GetLayoutName();
  const ViewLook look = lookOf(view->GetClassName(), name);
  view->SetLayoutLabel(look.Label.c_str());
  view->SetLayoutColor(const_cast<double*>(look.Color));
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(view);
  // Only these two names change the orientation here. Other slices keep the one the node came with
  // until a property sets it, as the description does for "Slice5" with Sagittal.
  if (sliceNode && name == "Yellow")
  {
    sliceNode->SetOrientationToSagittal();
  }
  else if (sliceNode && name == "Green")
  {
    sliceNode->SetOrientationToCoronal();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLLayoutLogic::GetMaximizedViewLayoutDescription(vtkKSDLAbstractViewNode* viewNode,
  const std::string& description)
{
  // Each case that cannot be handled returns the description unchanged, so the caller can go on
  // with the result without a check.
  if (!viewNode || description.empty())
  {
    return description;
  }
  vtkSmartPointer<vtkXMLDataElement> root =
    vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(description));
  if (!root)
  {
    return description;
  }
  vtkXMLDataElement* viewElement = findViewElement(root, viewNode);
  if (!viewElement)
  {
    return description;
  }
  // The maximized view keeps its element (attributes and properties).
  vtkNew<vtkXMLDataElement> maximizedLayout;
  maximizedLayout->SetName("layout");
  maximizedLayout->SetAttribute("type", "vertical");
  vtkNew<vtkXMLDataElement> itemElement;
  itemElement->SetName("item");
  vtkNew<vtkXMLDataElement> viewCopy;
  // A copy is needed because the original element stays part of the parsed tree, and in the
  // viewports case it is removed from there before the new layout goes in.
  viewCopy->DeepCopy(viewElement);
  itemElement->AddNestedElement(viewCopy);
  maximizedLayout->AddNestedElement(itemElement);

  if (root->GetName() && !strcmp(root->GetName(), "viewports"))
  {
    // Only the viewport that shows the view changes.
    for (int i = 0; i < root->GetNumberOfNestedElements(); ++i)
    {
      vtkXMLDataElement* viewport = root->GetNestedElement(i);
      // Finds the viewport to change: maximizing "Slice5" in the dual-monitor layout replaces the
      // content of the second viewport and leaves "main" as it was.
      if (findViewElement(viewport, viewNode))
      {
        viewport->RemoveAllNestedElements();
        viewport->AddNestedElement(maximizedLayout);
        // The first viewport that shows the view is the one changed, the same one viewElement was
        // found in.
        break;
      }
    }
    return toString(root);
  }
  // With a single layout, the maximized view takes the place of the whole description.
  return toString(maximizedLayout);
}

//----------------------------------------------------------------------------
std::string vtkKSDLLayoutLogic::GetEffectiveLayoutDescription()
{
  vtkKSDLLayoutNode* layoutNode = this->LayoutNode;
  if (!layoutNode)
  {
    return std::string();
  }
  std::string description = layoutNode->GetCurrentLayoutDescription();
  for (int i = 0; i < layoutNode->GetNumberOfMaximizedViewNodes(); ++i)
  {
    vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(layoutNode->GetMaximizedViewNode(i));
    if (viewNode)
    {
      // Each result is the input of the next step, so every viewport can have its own maximized
      // view. If two of them belong to the same layout, the first one wins: the second is no
      // longer found in the new text and changes nothing.
      description = this->GetMaximizedViewLayoutDescription(viewNode, description);
    }
  }
  return description;
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::MaximizeView(vtkKSDLAbstractViewNode* viewNode)
{
  vtkKSDLLayoutNode* layoutNode = this->LayoutNode;
  if (!layoutNode)
  {
    vtkWarningMacro("MaximizeView: no layout node");
    return;
  }
  // Removal and addition are bracketed together, so the node is not reported as changed with the
  // old view gone and the new one not yet set.
  int wasModifying = layoutNode->StartModify();
  layoutNode->RemoveAllMaximizedViewNodes();
  // A null view leaves the list empty, which restores the full layout; RestoreMaximizedView() uses
  // this.
  if (viewNode)
  {
    layoutNode->AddMaximizedViewNode(viewNode);
  }
  layoutNode->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::RestoreMaximizedView()
{
  this->MaximizeView(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogic::UpdateViewNodes()
{
  // Emptied first, so the early returns below leave an empty list and not the views of an earlier
  // layout.
  this->ViewNodes->RemoveAllItems();
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Uses the text with maximized views applied, so views hidden by a maximized one are not listed,
  // although their nodes stay in the scene.
  const std::string description = this->GetEffectiveLayoutDescription();
  if (!scene || description.empty())
  {
    return;
  }
  vtkSmartPointer<vtkXMLDataElement> root =
    vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(description));
  if (!root)
  {
    return;
  }
  std::vector<vtkXMLDataElement*> elements;
  CollectViewElements(root, elements);
  for (vtkXMLDataElement* element : elements)
  {
    // Take() adopts the collection that GetViewsFromElement() created, and releases it after each
    // element.
    vtkSmartPointer<vtkCollection> views = vtkSmartPointer<vtkCollection>::Take(this->GetViewsFromElement(element));
    for (int i = 0; i < views->GetNumberOfItems(); ++i)
    {
      vtkObject* view = views->GetItemAsObject(i);
      // Elements can match the same node, for instance one without a tag that matches a whole
      // class. Each node is listed once, at the place of its first match.
      if (!this->ViewNodes->IsItemPresent(view))
      {
        this->ViewNodes->AddItem(view);
      }
    }
  }
}

/*
 * Keeps the display settings of a markups node and carries them through printing, XML and copying.
 * Most plain settings sit in four tables that pair an attribute name with a member; writing,
 * reading and copying loop over all four, printing over the numbers and switches only. The glyph
 * type, snap mode and curve line size mode are handled apart from the tables, because they are
 * stored by name and turned back into numbers on reading. The text property is one object that the
 * node creates, observes and releases itself: a change to it arrives in ProcessKSDLEvents and
 * marks the node as modified. In XML it becomes a single style string, built and parsed by a
 * matching pair of methods.
 */
#include "vtkKSDLMarkupsDisplayNode.h"

#include "vtkKSDLMarkupsNode.h"
#include "vtkKSDLMarkupsPlaneNode.h"
#include "vtkKSDLMarkupsROINode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkTextProperty.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsDisplayNode);

//----------------------------------------------------------------------------
struct vtkKSDLMarkupsDisplayNode::Fields
{
  using Node = vtkKSDLMarkupsDisplayNode;
  // One row for a number: Member is a pointer to member, so the same row works on any node, as in
  // this->*field.Member = node->*field.Member when copying.
  struct DoubleField
  {
    // Serves both as the XML attribute name and as the label in PrintSelf. Renaming it means that
    // values saved under the old name are no longer matched on reading.
    const char* Name;
    double Node::*Member;
  };
  struct BoolField
  {
    const char* Name;
    bool Node::*Member;
  };
  struct ColorField
  {
    const char* Name;
    // Points to a whole array of three components, so dereferencing it gives an array that decays
    // to a pointer to the first component.
    double (Node::*Member)[3];
  };
  struct FlagsField
  {
    const char* Name;
    // Four switches per kind of handle, written and read as four numbers in index order.
    bool (Node::*Member)[4];
  };
  static const std::vector<DoubleField>& Doubles()
  {
    // Built at the first call and shared by all nodes afterwards, since the rows hold no node
    // data. A number added here is printed, written, read and copied without further code.
    static const std::vector<DoubleField> fields = {
      { "glyphScale", &Node::GlyphScale },
      { "glyphSize", &Node::GlyphSize },
      { "textScale", &Node::TextScale },
      { "lineThickness", &Node::LineThickness },
      { "lineDiameter", &Node::LineDiameter },
      { "lineColorFadingStart", &Node::LineColorFadingStart },
      { "lineColorFadingEnd", &Node::LineColorFadingEnd },
      { "lineColorFadingSaturation", &Node::LineColorFadingSaturation },
      { "lineColorFadingHueOffset", &Node::LineColorFadingHueOffset },
      { "fillOpacity", &Node::FillOpacity },
      { "outlineOpacity", &Node::OutlineOpacity },
      { "occludedOpacity", &Node::OccludedOpacity },
      { "lineDirectionMarkerScale", &Node::LineDirectionMarkerScale },
      { "lineDirectionMarkerSpacingScale", &Node::LineDirectionMarkerSpacingScale },
      { "sliceProjectionOpacity", &Node::SliceProjectionOpacity },
      { "interactionHandleScale", &Node::InteractionHandleScale },
    };
    return fields;
  }
  static const std::vector<BoolField>& Bools()
  {
    // Names must stay distinct across the four tables: ReadXMLAttributes stops at the first table
    // that accepts a name, so a duplicate in a later table would not be filled.
    static const std::vector<BoolField> fields = {
      { "useGlyphScale", &Node::UseGlyphScale },
      { "propertiesLabelVisibility", &Node::PropertiesLabelVisibility },
      { "pointLabelsVisibility", &Node::PointLabelsVisibility },
      { "fillVisibility", &Node::FillVisibility },
      { "outlineVisibility", &Node::OutlineVisibility },
      { "occludedVisibility", &Node::OccludedVisibility },
      { "lineDirectionVisibility", &Node::LineDirectionVisibility },
      { "lineDirectionVisibility2D", &Node::LineDirectionVisibility2D },
      { "lineDirectionVisibility3D", &Node::LineDirectionVisibility3D },
      { "lineDirectionMarkerForward", &Node::LineDirectionMarkerForward },
      { "lineSliceIntersectionPointVisibility", &Node::LineSliceIntersectionPointVisibility },
      { "sliceProjection", &Node::SliceProjection },
      { "sliceProjectionUseFiducialColor", &Node::SliceProjectionUseFiducialColor },
      { "sliceProjectionOutlinedBehindSlicePlane", &Node::SliceProjectionOutlinedBehindSlicePlane },
      { "handlesInteractive", &Node::HandlesInteractive },
      { "translationHandleVisibility", &Node::TranslationHandleVisibility },
      { "rotationHandleVisibility", &Node::RotationHandleVisibility },
      { "scaleHandleVisibility", &Node::ScaleHandleVisibility },
    };
    return fields;
  }
  static const std::vector<ColorField>& Colors()
  {
    // Colours are written as three numbers separated by spaces, and all three have to be readable
    // for a stored colour to be taken over.
    static const std::vector<ColorField> fields = {
      { "activeColor", &Node::ActiveColor },
      { "sliceProjectionColor", &Node::SliceProjectionColor },
    };
    return fields;
  }
  static const std::vector<FlagsField>& Flags()
  {
    static const std::vector<FlagsField> fields = {
      { "translationHandleComponentVisibility", &Node::TranslationHandleComponentVisibility },
      { "rotationHandleComponentVisibility", &Node::RotationHandleComponentVisibility },
      { "scaleHandleComponentVisibility", &Node::ScaleHandleComponentVisibility },
    };
    return fields;
  }
};

namespace
{
// The order must follow the glyph type enumeration without gaps from Vertex2D to Diamond3D,
// because names are looked up by their offset from Vertex2D: "Circle2D" at index 6 stands for
// Vertex2D + 6.
const char* const GlyphTypeNames[] = { "Vertex2D", "Dash2D", "Cross2D", "ThickCross2D", "Triangle2D", "Square2D",
  "Circle2D", "Diamond2D", "Arrow2D", "ThickArrow2D", "HookedArrow2D", "StarBurst2D", "Sphere3D", "Diamond3D" };
// Indexed directly by the mode value, so the order must match the enumeration. The names are also
// what is written to XML.
const char* const SnapModeNames[] = { "unconstrained", "toVisibleSurface" };
const char* const CurveLineSizeModeNames[] = { "UseLineThickness", "UseLineDiameter" };

// Reads count numbers separated by white space; null counts as empty text. Whatever follows the
// last number is ignored, which is how "14px" yields 14. On failure some of the values may already
// be overwritten, so callers parse into a temporary and use it only when the result is true.
bool parseNumbers(const char* text, double* values, int count)
{
  std::istringstream stream(text ? text : "");
  for (int i = 0; i < count; ++i)
  {
    if (!(stream >> values[i]))
    {
      return false;
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode::vtkKSDLMarkupsDisplayNode()
{
  // Unselected points in the main colour, selected ones in the selected colour.
  this->Color[0] = 0.4;
  this->Color[1] = 1.0;
  this->Color[2] = 1.0;
  this->SelectedColor[0] = 1.0;
  this->SelectedColor[1] = 0.5;
  this->SelectedColor[2] = 0.5;
  // The node holds the reference from New() until the destructor, and the methods here change the
  // contents of this object but never replace it.
  this->TextProperty = vtkTextProperty::New();
  this->TextProperty->SetFontFamilyToArial();
  this->TextProperty->SetFontSize(14);
  this->TextProperty->ShadowOn();
  this->TextProperty->SetBackgroundOpacity(0.0);
  // Added after the defaults are set, so that setting them does not call back into a node still
  // under construction.
  this->TextProperty->AddObserver(vtkCommand::ModifiedEvent, this->KSDLCallbackCommand);
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode::~vtkKSDLMarkupsDisplayNode()
{
  if (this->TextProperty)
  {
    // The property can outlive the node if something else holds a reference to it. Without this
    // step its next change would call back into a destroyed node.
    this->TextProperty->RemoveObservers(vtkCommand::ModifiedEvent, this->KSDLCallbackCommand);
    this->TextProperty->Delete();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "GlyphType: " << GetGlyphTypeAsString(this->GlyphType) << "\n";
  os << indent << "SnapMode: " << GetSnapModeAsString(this->SnapMode) << "\n";
  os << indent << "CurveLineSizeMode: " << GetCurveLineSizeModeAsString(this->CurveLineSizeMode) << "\n";
  for (const auto& field : Fields::Doubles())
  {
    os << indent << field.Name << ": " << this->*field.Member << "\n";
  }
  for (const auto& field : Fields::Bools())
  {
    os << indent << field.Name << ": " << this->*field.Member << "\n";
  }
  os << indent << "TextProperty: " << GetTextPropertyAsString(this->TextProperty) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  // A change inside the text property counts as a change of this node, so observers of the node
  // need not watch the property. The event is finished here; everything else goes to the
  // superclass.
  if (caller && caller == this->TextProperty && event == vtkCommand::ModifiedEvent)
  {
    this->Modified();
    return;
  }
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsDisplayNode::GetGlyphTypeAsString(int glyphType)
{
  if (glyphType < Vertex2D || glyphType > Diamond3D)
  {
    // This text is not in the name table, so reading it back by name gives GlyphTypeInvalid again.
    return "GlyphTypeInvalid";
  }
  return GlyphTypeNames[glyphType - Vertex2D];
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(const char* name)
{
  const int index =
    vtkKSDLMarkupsNode::GetIndexOfName(GlyphTypeNames, static_cast<int>(std::size(GlyphTypeNames)), name);
  // Adds the offset that GetGlyphTypeAsString subtracts. A negative index means that the name is
  // not in the table.
  return index < 0 ? GlyphTypeInvalid : index + Vertex2D;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::SetGlyphType(int glyphType)
{
  // An out-of-range value is reported and the current type kept, so it cannot be set through here.
  if (glyphType < Vertex2D || glyphType > Diamond3D)
  {
    vtkErrorMacro("SetGlyphType: " << glyphType << " is no glyph type");
    return;
  }
  if (this->GlyphType != glyphType)
  {
    this->GlyphType = glyphType;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::SetGlyphTypeFromString(const char* name)
{
  const int glyphType = GetGlyphTypeFromString(name);
  // Checked here so that the error shows the unknown name rather than just the number it maps to.
  if (glyphType == GlyphTypeInvalid)
  {
    vtkErrorMacro("SetGlyphTypeFromString: unknown glyph type " << (name ? name : "(null)"));
    return;
  }
  this->SetGlyphType(glyphType);
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsDisplayNode::GetSnapModeAsString(int mode)
{
  // An out-of-range mode gives an empty string, not null, so the result can be streamed directly.
  return mode >= 0 && mode < SnapMode_Last ? SnapModeNames[mode] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsDisplayNode::GetSnapModeFromString(const char* name)
{
  // Unlike the glyph types, the modes start at 0, so the index is the mode itself.
  // ReadXMLAttributes treats a negative result as unknown.
  return vtkKSDLMarkupsNode::GetIndexOfName(SnapModeNames, static_cast<int>(std::size(SnapModeNames)), name);
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeAsString(int mode)
{
  return mode >= 0 && mode < CurveLineSizeMode_Last ? CurveLineSizeModeNames[mode] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeFromString(const char* name)
{
  return vtkKSDLMarkupsNode::GetIndexOfName(CurveLineSizeModeNames, static_cast<int>(std::size(CurveLineSizeModeNames)),
    name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::SetTextProperty(vtkTextProperty* property)
{
  // Null is ignored, so the node is never left without a text property.
  if (!property || property == this->TextProperty)
  {
    return;
  }
  // Copies the settings into the node's own object instead of taking over the pointer. The
  // observer added in the constructor therefore stays attached, and later changes to the caller's
  // object do not affect the node.
  this->TextProperty->ShallowCopy(property);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(vtkTextProperty* property)
{
  if (!property)
  {
    return std::string();
  }
  // Each entry has the form "key:value;", which UpdateTextPropertyFromString splits again at the
  // semicolon and the first colon. A change to a key or a value format has to be made in both
  // methods.
  std::ostringstream text;
  const double* color = property->GetColor();
  const double* background = property->GetBackgroundColor();
  // Colour components are scaled to 0 to 255 and rounded: 0.5 gives 127.5 + 0.5 = 128, which reads
  // back as 128 / 255, about 0.502. A colour can thus shift slightly on its way through the text,
  // while the opacity is written unscaled.
  text << "font-family:" << (property->GetFontFamilyAsString() ? property->GetFontFamilyAsString() : "Arial") << ";"
       << "font-size:" << property->GetFontSize() << "px;"
       << "font-style:" << (property->GetItalic() ? "italic" : "normal") << ";"
       << "font-weight:" << (property->GetBold() ? "bold" : "normal") << ";"
       << "color:rgba(" << int(color[0] * 255 + 0.5) << "," << int(color[1] * 255 + 0.5) << ","
       << int(color[2] * 255 + 0.5) << "," << property->GetOpacity() << ");"
       << "background-color:rgba(" << int(background[0] * 255 + 0.5) << "," << int(background[1] * 255 + 0.5) << ","
       << int(background[2] * 255 + 0.5) << "," << property->GetBackgroundOpacity()
       << ");"
       // A label without a frame has no border: width 0, whatever width a
       // frame would have (the reader turns the frame on for a wider border).
       << "border-width:" << (property->GetFrame() ? property->GetFrameWidth() : 0) << "px;"
       << "text-shadow:" << (property->GetShadow() ? "1" : "0") << ";";
  return text.str();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(const std::string& text, vtkTextProperty* property)
{
  // Only the settings named in the text are changed; the others keep their current values. Unknown
  // keys are skipped, and so are numbers and colours that cannot be parsed.
  if (!property)
  {
    return;
  }
  std::istringstream fields(text);
  std::string field;
  while (std::getline(fields, field, ';'))
  {
    const size_t colon = field.find(':');
    // Skips pieces without a key, such as blank text after the last semicolon.
    if (colon == std::string::npos)
    {
      continue;
    }
    auto trim = [](std::string s) {
      const size_t first = s.find_first_not_of(" \t");
      const size_t last = s.find_last_not_of(" \t");
      // Text made up of blanks only has no first character to keep and becomes empty; substr would
      // throw for that position.
      return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    const std::string key = trim(field.substr(0, colon));
    const std::string value = trim(field.substr(colon + 1));
    // Accepts only the form "rgba(r,g,b,a)" with four readable numbers. When it returns false, the
    // branch that called it is not taken and the property stays as it was.
    auto rgba = [&value](double out[4]) {
      const size_t open = value.find('(');
      const size_t close = value.find(')');
      if (value.compare(0, 4, "rgba") != 0 || open == std::string::npos || close == std::string::npos)
      {
        return false;
      }
      std::string inner = value.substr(open + 1, close - open - 1);
      for (char& c : inner)
      {
        // Commas become spaces because stream extraction skips white space but would stop at a
        // comma.
        c = c == ',' ? ' ' : c;
      }
      return parseNumbers(inner.c_str(), out, 4);
    };
    double numbers[4];
    if (key == "font-family")
    {
      const int family = vtkTextProperty::GetFontFamilyFromString(value.c_str());
      // An unknown family name leaves the current font in place.
      if (family != VTK_UNKNOWN_FONT)
      {
        property->SetFontFamily(family);
      }
    }
    else if (key == "font-size" && parseNumbers(value.c_str(), numbers, 1))
    {
      // Fractions are cut off, not rounded: "14.7px" sets 14.
      property->SetFontSize(static_cast<int>(numbers[0]));
    }
    else if (key == "border-width" && parseNumbers(value.c_str(), numbers, 1))
    {
      // A border of width 0 is no frame; the width a frame would have is kept.
      const int width = static_cast<int>(numbers[0]);
      // The test uses the truncated width, so "0.5px" becomes 0 and turns the frame off.
      if (width > 0)
      {
        property->SetFrameWidth(width);
      }
      property->SetFrame(width > 0);
    }
    else if (key == "font-style")
    {
      // Any value other than "italic" turns italics off; "font-weight" treats "bold" the same way.
      property->SetItalic(value == "italic");
    }
    else if (key == "font-weight")
    {
      property->SetBold(value == "bold");
    }
    else if (key == "text-shadow")
    {
      // Any other value turns the shadow on, so a style such as "1px 1px 2px" works as well as the
      // "1" written by GetTextPropertyAsString.
      property->SetShadow(value != "0" && value != "none");
    }
    else if (key == "color" && rgba(numbers))
    {
      // Undoes the scaling of the three colour components; the fourth number is already an opacity
      // and is used unscaled.
      property->SetColor(numbers[0] / 255.0, numbers[1] / 255.0, numbers[2] / 255.0);
      property->SetOpacity(numbers[3]);
    }
    else if (key == "background-color" && rgba(numbers))
    {
      property->SetBackgroundColor(numbers[0] / 255.0, numbers[1] / 255.0, numbers[2] / 255.0);
      property->SetBackgroundOpacity(numbers[3]);
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayNode::GetScaleHandlesSupported()
{
  vtkKSDLDisplayableNode* node = this->GetDisplayableNode();
  // The cast decides by class, so classes derived from the ROI or plane node count too. Without a
  // displayable node both casts give null and the answer is false.
  return vtkKSDLMarkupsROINode::SafeDownCast(node) || vtkKSDLMarkupsPlaneNode::SafeDownCast(node);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsDisplayNode::GetHandleVisibility(int handleType)
{
  // Reports just the switch for this kind of handle. HandlesInteractive and the switches for
  // single components are not considered, and any other handle type gives false.
  switch (handleType)
  {
    case ComponentRotationHandle: return this->RotationHandleVisibility;
    case ComponentTranslationHandle: return this->TranslationHandleVisibility;
    case ComponentScaleHandle: return this->ScaleHandleVisibility;
    default: return false;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::SetHandleVisibility(int handleType, bool visible)
{
  switch (handleType)
  {
    // Goes through the setters rather than the members, so a change made here is handled like a
    // direct call to them. Other handle types are ignored.
    case ComponentRotationHandle: this->SetRotationHandleVisibility(visible); break;
    case ComponentTranslationHandle: this->SetTranslationHandleVisibility(visible); break;
    case ComponentScaleHandle: this->SetScaleHandleVisibility(visible); break;
    default: break;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "glyphType", GetGlyphTypeAsString(this->GlyphType));
  WriteXMLAttribute(of, "snapMode", GetSnapModeAsString(this->SnapMode));
  WriteXMLAttribute(of, "curveLineSizeMode", GetCurveLineSizeModeAsString(this->CurveLineSizeMode));
  for (const auto& field : Fields::Doubles())
  {
    std::ostringstream value;
    // 17 significant digits are enough for a double to return from the text with exactly the same
    // value; the default of 6 would lose digits.
    value.precision(17);
    value << this->*field.Member;
    WriteXMLAttribute(of, field.Name, value.str());
  }
  for (const auto& field : Fields::Bools())
  {
    WriteXMLAttribute(of, field.Name, BoolToString(this->*field.Member));
  }
  for (const auto& field : Fields::Colors())
  {
    std::ostringstream value;
    value.precision(17);
    const double* color = this->*field.Member;
    value << color[0] << " " << color[1] << " " << color[2];
    WriteXMLAttribute(of, field.Name, value.str());
  }
  for (const auto& field : Fields::Flags())
  {
    const bool* flags = this->*field.Member;
    std::string value;
    for (int i = 0; i < 4; ++i)
    {
      // Gives text such as "1 1 0 1", with a space before every value except the first, which
      // parseNumbers can split again.
      value += std::string(i ? " " : "") + (flags[i] ? "1" : "0");
    }
    WriteXMLAttribute(of, field.Name, value);
  }
  WriteXMLAttribute(of, "textProperty", GetTextPropertyAsString(this->TextProperty));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::ReadXMLAttributes(const char** atts)
{
  // The value returned here has to be passed to EndModify at the end, so no path through the loop
  // may return early.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes come as name and value pairs in one array that ends with a null name, hence the
  // step of two.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    if (!strcmp(name, "glyphType"))
    {
      // Older files store the number.
      int glyphType = GetGlyphTypeFromString(value);
      if (glyphType == GlyphTypeInvalid)
      {
        // atoi gives 0 for text that is not a number, so the range check below decides whether the
        // result is used. It also keeps SetGlyphType from reporting an error for an unusable
        // stored value.
        glyphType = atoi(value);
      }
      if (glyphType >= Vertex2D && glyphType <= Diamond3D)
      {
        this->SetGlyphType(glyphType);
      }
      continue;
    }
    if (!strcmp(name, "snapMode"))
    {
      const int mode = GetSnapModeFromString(value);
      // An unknown name keeps the current mode.
      if (mode >= 0)
      {
        this->SetSnapMode(mode);
      }
      continue;
    }
    if (!strcmp(name, "curveLineSizeMode"))
    {
      const int mode = GetCurveLineSizeModeFromString(value);
      if (mode >= 0)
      {
        this->SetCurveLineSizeMode(mode);
      }
      continue;
    }
    if (!strcmp(name, "textProperty"))
    {
      // Fills the existing object, so the observer stays in place and settings absent from the
      // text are kept.
      UpdateTextPropertyFromString(value, this->TextProperty);
      continue;
    }
    // Set once a table has taken the attribute, which makes the later tables skip it. A known name
    // whose value cannot be parsed matches nowhere else and leaves its member unchanged.
    bool found = false;
    for (const auto& field : Fields::Doubles())
    {
      double number = 0.0;
      if (!strcmp(name, field.Name) && parseNumbers(value, &number, 1))
      {
        // Written straight to the member without calling a setter; the Modified() call after the
        // loop announces these changes.
        this->*field.Member = number;
        found = true;
        break;
      }
    }
    for (const auto& field : Fields::Bools())
    {
      if (!found && !strcmp(name, field.Name))
      {
        this->*field.Member = StringToBool(value);
        found = true;
        break;
      }
    }
    for (const auto& field : Fields::Colors())
    {
      // Parsed into a temporary, so that a value with only two readable numbers does not leave the
      // member half changed.
      double color[3];
      if (!found && !strcmp(name, field.Name) && parseNumbers(value, color, 3))
      {
        std::copy(color, color + 3, this->*field.Member);
        found = true;
        break;
      }
    }
    for (const auto& field : Fields::Flags())
    {
      double flags[4];
      // All four numbers are required: "1 1 0" is ignored as a whole. Any nonzero number counts as
      // on.
      if (!found && !strcmp(name, field.Name) && parseNumbers(value, flags, 4))
      {
        for (int i = 0; i < 4; ++i)
        {
          (this->*field.Member)[i] = flags[i] != 0.0;
        }
        found = true;
        break;
      }
    }
  }
  // Needed because the table members were assigned directly. It is called even if no attribute
  // matched.
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  // The superclass part is copied whatever the type of the source; the settings below only when
  // the source is a markups display node too.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsDisplayNode* node = vtkKSDLMarkupsDisplayNode::SafeDownCast(anode);
  if (node)
  {
    // These three are not in the tables and must be listed by hand, as would any new setting kept
    // outside them.
    this->GlyphType = node->GlyphType;
    this->SnapMode = node->SnapMode;
    this->CurveLineSizeMode = node->CurveLineSizeMode;
    for (const auto& field : Fields::Doubles())
    {
      this->*field.Member = node->*field.Member;
    }
    for (const auto& field : Fields::Bools())
    {
      this->*field.Member = node->*field.Member;
    }
    for (const auto& field : Fields::Colors())
    {
      // Arrays cannot be assigned as a whole, so the three components are copied one by one.
      std::copy(node->*field.Member, node->*field.Member + 3, this->*field.Member);
    }
    for (const auto& field : Fields::Flags())
    {
      std::copy(node->*field.Member, node->*field.Member + 4, this->*field.Member);
    }
    // Copies the settings, not the pointer, regardless of deepCopy. Each node keeps its own text
    // property, so editing one later does not change the other.
    this->TextProperty->ShallowCopy(node->TextProperty);
    this->Modified();
  }
  this->EndModify(wasModifying);
}

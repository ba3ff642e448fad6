/*
 * Keeps the settings for drawing a transform as glyphs, a grid or contours, and those of its
 * interactive editor handles. The node draws nothing itself: it stores values, reports changes
 * through Modified, and also passes on changes of the region and glyph points nodes it refers to.
 * Settings are saved as XML attributes, read back through tables that pair attribute names with
 * fields, and copied field by field, so these three methods must stay in step. The color map is
 * one object owned by the node for its whole life and refilled in place.
 */
#include "vtkKSDLTransformDisplayNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"

#include <vtkColorTransferFunction.h>
#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLTransformDisplayNode);

namespace
{
// Indexed by the VIS_MODE_* values, so the order must follow that enum. The names are written to
// the scene; renaming one makes saved scenes lose that setting.
const char* const VisualizationModeNames[] = { "glyph", "grid", "contour" };
// Indexed by the GLYPH_TYPE_* values, under the same rule.
const char* const GlyphTypeNames[] = { "arrow", "cone", "sphere" };

// Joins exactly four flags with blanks: { true, false, true, true } becomes "true false true
// true". StringToFlags reads this form back.
std::string FlagsToString(const bool* flags)
{
  std::string text;
  for (int i = 0; i < 4; ++i)
  {
    text += (i ? " " : "");
    text += flags[i] ? "true" : "false";
  }
  return text;
}

// Reads four words, where "true" and "1" mean true and another word means false. "1 0 true false"
// gives true, false, true, false. With fewer than four words it returns false; words after the
// fourth are ignored.
bool StringToFlags(const char* text, bool* flags)
{
  std::istringstream in(text ? text : "");
  std::string word;
  // Collected apart from the output, so a text that is too short, such as "true true", leaves the
  // caller's flags unchanged.
  bool values[4];
  int n = 0;
  while (n < 4 && in >> word)
  {
    values[n++] = (word == "true" || word == "1");
  }
  if (n != 4)
  {
    return false;
  }
  std::copy(values, values + 4, flags);
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLTransformDisplayNode::vtkKSDLTransformDisplayNode()
{
  // A transform is not drawn until the user asks for it.
  this->Visibility = 0;
  this->ContourLevelsMm = { 1.0, 2.0, 3.0, 4.0, 5.0 };
  // The node holds this reference until its destructor. Other methods change the content of the
  // map and not the pointer, so the pointer is never null in between.
  this->ColorMap = vtkColorTransferFunction::New();
  SetDefaultColorMap(this->ColorMap);
}

//----------------------------------------------------------------------------
vtkKSDLTransformDisplayNode::~vtkKSDLTransformDisplayNode()
{
  // Gives up the node's own reference; the map lives on if another object still holds one.
  this->ColorMap->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "VisualizationMode: " << GetVisualizationModeAsString(this->VisualizationMode) << "\n";
  os << indent << "GlyphType: " << GetGlyphTypeAsString(this->GlyphType) << "\n";
  os << indent << "GlyphSpacingMm: " << this->GlyphSpacingMm << "\n";
  os << indent << "GridSpacingMm: " << this->GridSpacingMm << "\n";
  os << indent << "ContourLevelsMm: " << this->GetContourLevelsMmAsString() << "\n";
  os << indent << "EditorVisibility: " << this->EditorVisibility << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLTransformDisplayNode::GetVisualizationModeAsString(int mode)
{
  // The range test guards the array access; a mode outside it gives an empty string, not null.
  return (mode >= VIS_MODE_GLYPH && mode <= VIS_MODE_CONTOUR) ? VisualizationModeNames[mode] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLTransformDisplayNode::GetVisualizationModeFromString(const char* name)
{
  // A null name ends the loop at once and gives -1. The comparison is case sensitive: "grid" is
  // found, "Grid" is not.
  for (int i = VIS_MODE_GLYPH; name && i <= VIS_MODE_CONTOUR; ++i)
  {
    if (!strcmp(name, VisualizationModeNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
const char* vtkKSDLTransformDisplayNode::GetGlyphTypeAsString(int type)
{
  return (type >= GLYPH_TYPE_ARROW && type <= GLYPH_TYPE_SPHERE) ? GlyphTypeNames[type] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLTransformDisplayNode::GetGlyphTypeFromString(const char* name)
{
  // Works as the mode lookup does: -1 for null or an unknown name, which lets ReadXMLAttributes
  // keep the present type.
  for (int i = GLYPH_TYPE_ARROW; name && i <= GLYPH_TYPE_SPHERE; ++i)
  {
    if (!strcmp(name, GlyphTypeNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkKSDLTransformDisplayNode::GetTransformNode()
{
  // Null when there is no displayable node or it is not a transform node.
  return vtkKSDLTransformNode::SafeDownCast(this->GetDisplayableNode());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLTransformDisplayNode::GetRegionNode()
{
  return this->GetNodeReference(GetRegionNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::SetAndObserveRegionNode(vtkKSDLNode* node)
{
  const char* id = node ? node->GetID() : nullptr;
  const char* current = this->GetNodeReferenceID(GetRegionNodeReferenceRole());
  // Compares IDs, not pointers. A node that has no ID yet counts as null here, so passing one
  // clears the reference.
  if ((!id && !current) || (id && current && !strcmp(id, current)))
  {
    return;
  }
  // Nodes set here are the ones ProcessKSDLEvents compares its caller with.
  this->SetAndObserveNodeReferenceID(GetRegionNodeReferenceRole(), id);
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLTransformDisplayNode::GetGlyphPointsNode()
{
  return this->GetNodeReference(GetGlyphPointsNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::SetAndObserveGlyphPointsNode(vtkKSDLNode* node)
{
  const char* id = node ? node->GetID() : nullptr;
  const char* current = this->GetNodeReferenceID(GetGlyphPointsNodeReferenceRole());
  // The same rule as for the region: setting the ID already held, or clearing an empty reference,
  // reports no change.
  if ((!id && !current) || (id && current && !strcmp(id, current)))
  {
    return;
  }
  this->SetAndObserveNodeReferenceID(GetGlyphPointsNodeReferenceRole(), id);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  // The region or the glyph points moved: the drawing changes with them.
  if (caller && (caller == this->GetRegionNode() || caller == this->GetGlyphPointsNode()))
  {
    // The kind of event is not looked at: whatever arrives from either node is passed on as a
    // change of this display node.
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::SetContourLevelsMm(const std::vector<double>& levels)
{
  // The comparison has a tolerance, so levels that differ by rounding alone neither replace the
  // old list nor report a change.
  if (IsContourLevelEqual(levels, this->ContourLevelsMm))
  {
    return;
  }
  this->ContourLevelsMm = levels;
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLTransformDisplayNode::GetContourLevelsMmAsString() const
{
  // The stream's default precision applies, which is six significant digits: 12.3456789 becomes
  // "12.3457".
  std::ostringstream out;
  for (size_t i = 0; i < this->ContourLevelsMm.size(); ++i)
  {
    out << (i ? " " : "") << this->ContourLevelsMm[i];
  }
  return out.str();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::SetContourLevelsMmFromString(const char* text)
{
  // Null or unreadable text gives an empty list, which removes all levels.
  this->SetContourLevelsMm(ConvertContourLevelsFromString(text));
}

//----------------------------------------------------------------------------
std::vector<double> vtkKSDLTransformDisplayNode::ConvertContourLevelsFromString(const char* text)
{
  // Reads numbers parted by blanks or tabs and stops at the first thing that is not a finite
  // number, keeping those before it: "1 2.5 x 4" gives { 1, 2.5 }. ReadXMLAttributes also uses it
  // for the color map.
  std::vector<double> levels;
  const char* p = text ? text : "";
  while (*p)
  {
    while (*p == ' ' || *p == '\t')
    {
      ++p;
    }
    // Reached when the text ends in blanks.
    if (!*p)
    {
      break;
    }
    char* end = nullptr;
    const double value = strtod(p, &end);
    // When no number could be read, end stays at p; leaving the loop here is also what prevents it
    // from running forever.
    if (end == p || !std::isfinite(value))
    {
      break;
    }
    levels.push_back(value);
    p = end;
  }
  return levels;
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformDisplayNode::IsContourLevelEqual(const std::vector<double>& a, const std::vector<double>& b)
{
  if (a.size() != b.size())
  {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i)
  {
    // The tolerance is 1e-6 up to a magnitude of 1 and grows with the first value beyond that. For
    // a[i] = 0.5 it is 0.000001; for a[i] = 2000 it is 0.002. Order matters, since levels are
    // compared by position.
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i])))
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
vtkColorTransferFunction* vtkKSDLTransformDisplayNode::GetColorMap()
{
  // Hands out the node's own map, without an added reference. After editing it in place, pass it
  // to SetColorMap to report the change.
  return this->ColorMap;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::SetColorMap(vtkColorTransferFunction* colorMap)
{
  // The map from GetColorMap may have been edited in place. There is nothing to copy then, but
  // observers still have to be told.
  if (colorMap == this->ColorMap)
  {
    this->Modified();
    return;
  }
  if (colorMap)
  {
    // The content is copied, so the caller keeps its object, and later edits to that object do not
    // reach this node.
    this->ColorMap->DeepCopy(colorMap);
  }
  else
  {
    // Null means "back to the default colors", not "no map".
    SetDefaultColorMap(this->ColorMap);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::SetDefaultColorMap(vtkColorTransferFunction* colorMap)
{
  if (!colorMap)
  {
    return;
  }
  // Old points must go first, otherwise they would stay mixed in with the default ones.
  colorMap->RemoveAllPoints();
  colorMap->SetColorSpaceToRGB();
  // Arguments are the position, then red, green and blue from 0 to 1. Colors run from blue at 0 to
  // yellow at 5 and red at 10, blended linearly between points: 7.5 lies halfway between yellow
  // and red and gives (1, 0.5, 0).
  colorMap->AddRGBPoint(0.0, 0.0, 0.0, 1.0);
  colorMap->AddRGBPoint(1.0, 0.0, 0.6, 1.0);
  colorMap->AddRGBPoint(2.0, 0.0, 1.0, 0.2);
  colorMap->AddRGBPoint(5.0, 1.0, 1.0, 0.0);
  colorMap->AddRGBPoint(10.0, 1.0, 0.0, 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::WriteXML(ostream& of, int indent)
{
  // The attribute names below must match those in ReadXMLAttributes, where an unknown name is
  // passed over silently. Mode and glyph type are saved as names, not numbers, so saved scenes do
  // not depend on the enum values.
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "visualizationMode", GetVisualizationModeAsString(this->VisualizationMode));
  WriteXMLAttribute(of, "glyphSpacingMm", DoubleToString(this->GlyphSpacingMm));
  WriteXMLAttribute(of, "glyphScalePercent", DoubleToString(this->GlyphScalePercent));
  WriteXMLAttribute(of, "glyphDisplayRangeMaxMm", DoubleToString(this->GlyphDisplayRangeMaxMm));
  WriteXMLAttribute(of, "glyphDisplayRangeMinMm", DoubleToString(this->GlyphDisplayRangeMinMm));
  WriteXMLAttribute(of, "glyphType", GetGlyphTypeAsString(this->GlyphType));
  WriteXMLAttribute(of, "glyphTipLengthPercent", DoubleToString(this->GlyphTipLengthPercent));
  WriteXMLAttribute(of, "glyphDiameterMm", DoubleToString(this->GlyphDiameterMm));
  WriteXMLAttribute(of, "glyphShaftDiameterPercent", DoubleToString(this->GlyphShaftDiameterPercent));
  WriteXMLAttribute(of, "glyphResolution", std::to_string(this->GlyphResolution));
  WriteXMLAttribute(of, "glyphTipLengthPercent2D", DoubleToString(this->GlyphTipLengthPercent2D));
  WriteXMLAttribute(of, "glyphResolution2D", std::to_string(this->GlyphResolution2D));
  WriteXMLAttribute(of, "gridScalePercent", DoubleToString(this->GridScalePercent));
  WriteXMLAttribute(of, "gridSpacingMm", DoubleToString(this->GridSpacingMm));
  WriteXMLAttribute(of, "gridLineDiameterMm", DoubleToString(this->GridLineDiameterMm));
  WriteXMLAttribute(of, "gridResolutionMm", DoubleToString(this->GridResolutionMm));
  WriteXMLAttribute(of, "gridShowNonWarped", BoolToString(this->GridShowNonWarped));
  WriteXMLAttribute(of, "contourLevelsMm", this->GetContourLevelsMmAsString());
  WriteXMLAttribute(of, "contourResolutionMm", DoubleToString(this->ContourResolutionMm));
  WriteXMLAttribute(of, "contourOpacity", DoubleToString(this->ContourOpacity));
  std::string colorMap;
  for (int i = 0; i < this->ColorMap->GetSize(); ++i)
  {
    // GetNodeValue fills six numbers: position, red, green, blue, midpoint and sharpness. The
    // array needs all six places although the first four are saved.
    double node[6];
    this->ColorMap->GetNodeValue(i, node);
    // All points form one flat list of numbers, four to a point; the five default points give 20
    // numbers.
    colorMap += (i ? " " : "") + DoublesToString(node, 4);
  }
  WriteXMLAttribute(of, "colorMap", colorMap);
  WriteXMLAttribute(of, "editorVisibility", BoolToString(this->EditorVisibility));
  WriteXMLAttribute(of, "editorVisibility3D", BoolToString(this->EditorVisibility3D));
  WriteXMLAttribute(of, "editorSliceIntersectionVisibility", BoolToString(this->EditorSliceIntersectionVisibility));
  WriteXMLAttribute(of, "editorTranslationEnabled", BoolToString(this->EditorTranslationEnabled));
  WriteXMLAttribute(of, "editorRotationEnabled", BoolToString(this->EditorRotationEnabled));
  WriteXMLAttribute(of, "editorScalingEnabled", BoolToString(this->EditorScalingEnabled));
  WriteXMLAttribute(of, "editorTranslationSliceEnabled", BoolToString(this->EditorTranslationSliceEnabled));
  WriteXMLAttribute(of, "editorRotationSliceEnabled", BoolToString(this->EditorRotationSliceEnabled));
  WriteXMLAttribute(of, "editorScalingSliceEnabled", BoolToString(this->EditorScalingSliceEnabled));
  // The four flags of a handle share one attribute, in array order.
  WriteXMLAttribute(of, "translationHandleComponentVisibility3D",
    FlagsToString(this->TranslationHandleComponentVisibility3D));
  WriteXMLAttribute(of, "rotationHandleComponentVisibility3D",
    FlagsToString(this->RotationHandleComponentVisibility3D));
  WriteXMLAttribute(of, "scaleHandleComponentVisibility3D", FlagsToString(this->ScaleHandleComponentVisibility3D));
  WriteXMLAttribute(of, "translationHandleComponentVisibilitySlice",
    FlagsToString(this->TranslationHandleComponentVisibilitySlice));
  WriteXMLAttribute(of, "rotationHandleComponentVisibilitySlice",
    FlagsToString(this->RotationHandleComponentVisibilitySlice));
  WriteXMLAttribute(of, "scaleHandleComponentVisibilitySlice",
    FlagsToString(this->ScaleHandleComponentVisibilitySlice));
  WriteXMLAttribute(of, "interactionSizePercent", DoubleToString(this->InteractionSizePercent));
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::ReadXMLAttributes(const char** atts)
{
  // Many fields may change below; observers should hear of them once, when EndModify closes the
  // group.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Pairs an attribute name with the field it fills, so that one loop serves all entries. The
  // pointers refer to this node's members, and the table lives no longer than this call.
  struct DoubleAttribute
  {
    const char* Name;
    double* Value;
  };
  // Values are stored straight into the fields, without their setters. A new setting of this type
  // needs an entry here, a line in WriteXML and one in CopyContent.
  const DoubleAttribute doubles[] = { { "glyphSpacingMm", &this->GlyphSpacingMm },
    { "glyphScalePercent", &this->GlyphScalePercent }, { "glyphDisplayRangeMaxMm", &this->GlyphDisplayRangeMaxMm },
    { "glyphDisplayRangeMinMm", &this->GlyphDisplayRangeMinMm },
    { "glyphTipLengthPercent", &this->GlyphTipLengthPercent }, { "glyphDiameterMm", &this->GlyphDiameterMm },
    { "glyphShaftDiameterPercent", &this->GlyphShaftDiameterPercent },
    { "glyphTipLengthPercent2D", &this->GlyphTipLengthPercent2D }, { "gridScalePercent", &this->GridScalePercent },
    { "gridSpacingMm", &this->GridSpacingMm }, { "gridLineDiameterMm", &this->GridLineDiameterMm },
    { "gridResolutionMm", &this->GridResolutionMm }, { "contourResolutionMm", &this->ContourResolutionMm },
    { "interactionSizePercent", &this->InteractionSizePercent } };
  struct BoolAttribute
  {
    const char* Name;
    bool* Value;
  };
  const BoolAttribute bools[] = { { "gridShowNonWarped", &this->GridShowNonWarped },
    { "editorVisibility", &this->EditorVisibility }, { "editorVisibility3D", &this->EditorVisibility3D },
    { "editorSliceIntersectionVisibility", &this->EditorSliceIntersectionVisibility },
    { "editorTranslationEnabled", &this->EditorTranslationEnabled },
    { "editorRotationEnabled", &this->EditorRotationEnabled }, { "editorScalingEnabled", &this->EditorScalingEnabled },
    { "editorTranslationSliceEnabled", &this->EditorTranslationSliceEnabled },
    { "editorRotationSliceEnabled", &this->EditorRotationSliceEnabled },
    { "editorScalingSliceEnabled", &this->EditorScalingSliceEnabled } };
  struct FlagsAttribute
  {
    const char* Name;
    bool* Value;
  };
  // Value points to the first of four flags, the number StringToFlags fills.
  const FlagsAttribute flags[] = { { "translationHandleComponentVisibility3D",
                                     this->TranslationHandleComponentVisibility3D },
    { "rotationHandleComponentVisibility3D", this->RotationHandleComponentVisibility3D },
    { "scaleHandleComponentVisibility3D", this->ScaleHandleComponentVisibility3D },
    { "translationHandleComponentVisibilitySlice", this->TranslationHandleComponentVisibilitySlice },
    { "rotationHandleComponentVisibilitySlice", this->RotationHandleComponentVisibilitySlice },
    { "scaleHandleComponentVisibilitySlice", this->ScaleHandleComponentVisibilitySlice } };

  // The attributes come as name and value in turn, ending with a null pointer; a null list is
  // accepted.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    bool handled = false;
    for (const DoubleAttribute& attribute : doubles)
    {
      if (!strcmp(a[0], attribute.Name))
      {
        char* end = nullptr;
        const double value = strtod(a[1], &end);
        // Text without a leading number, or an infinite value, leaves the field as it was. Text
        // after a number is ignored, so "5mm" gives 5.
        if (end != a[1] && std::isfinite(value))
        {
          *attribute.Value = value;
        }
        // Set even when the value was refused: the name is known, so the later tests can be
        // skipped.
        handled = true;
        break;
      }
    }
    for (const BoolAttribute& attribute : bools)
    {
      if (!handled && !strcmp(a[0], attribute.Name))
      {
        *attribute.Value = StringToBool(a[1]);
        handled = true;
      }
    }
    for (const FlagsAttribute& attribute : flags)
    {
      if (!handled && !strcmp(a[0], attribute.Name))
      {
        // The result is not needed, because a text with fewer than four words leaves the flags as
        // they were.
        StringToFlags(a[1], attribute.Value);
        handled = true;
      }
    }
    if (handled)
    {
      continue;
    }
    if (!strcmp(a[0], "visualizationMode"))
    {
      const int mode = GetVisualizationModeFromString(a[1]);
      // An unknown name gives -1 and the present mode stays, so the field never becomes an invalid
      // index from here.
      if (mode >= 0)
      {
        this->VisualizationMode = mode;
      }
    }
    else if (!strcmp(a[0], "glyphType"))
    {
      const int type = GetGlyphTypeFromString(a[1]);
      if (type >= 0)
      {
        this->GlyphType = type;
      }
    }
    else if (!strcmp(a[0], "glyphResolution"))
    {
      // Resolutions and contour opacity go through their setters, unlike the values in the tables.
      this->SetGlyphResolution(atoi(a[1]));
    }
    else if (!strcmp(a[0], "glyphResolution2D"))
    {
      this->SetGlyphResolution2D(atoi(a[1]));
    }
    else if (!strcmp(a[0], "contourLevelsMm"))
    {
      // Replaces the list directly, without the tolerance test of SetContourLevelsMm. An empty
      // attribute gives an empty list, so a scene saved without levels does not get the default
      // ones back.
      this->ContourLevelsMm = ConvertContourLevelsFromString(a[1]);
    }
    else if (!strcmp(a[0], "contourOpacity"))
    {
      this->SetContourOpacity(atof(a[1]));
    }
    else if (!strcmp(a[0], "colorMap"))
    {
      const std::vector<double> values = ConvertContourLevelsFromString(a[1]);
      // Points are read in fours: 8 numbers give two points, while 7 numbers or none leave the
      // present map as it is. The test comes before RemoveAllPoints so that refused text cannot
      // empty the map.
      if (!values.empty() && values.size() % 4 == 0)
      {
        this->ColorMap->RemoveAllPoints();
        for (size_t i = 0; i + 3 < values.size(); i += 4)
        {
          this->ColorMap->AddRGBPoint(values[i], values[i + 1], values[i + 2], values[i + 3]);
        }
      }
    }
  }
  // Fields written directly above reported nothing themselves, so the change is reported here,
  // whether or not a value differs.
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTransformDisplayNode* node = vtkKSDLTransformDisplayNode::SafeDownCast(anode);
  // A source of another class passes on its superclass content and nothing more.
  if (!node)
  {
    return;
  }
  // Started after the superclass copy, so it groups the changes made below.
  int wasModifying = this->StartModify();
  this->VisualizationMode = node->VisualizationMode;
  this->GlyphSpacingMm = node->GlyphSpacingMm;
  this->GlyphScalePercent = node->GlyphScalePercent;
  this->GlyphDisplayRangeMaxMm = node->GlyphDisplayRangeMaxMm;
  this->GlyphDisplayRangeMinMm = node->GlyphDisplayRangeMinMm;
  this->GlyphType = node->GlyphType;
  this->GlyphTipLengthPercent = node->GlyphTipLengthPercent;
  this->GlyphDiameterMm = node->GlyphDiameterMm;
  this->GlyphShaftDiameterPercent = node->GlyphShaftDiameterPercent;
  this->GlyphResolution = node->GlyphResolution;
  this->GlyphTipLengthPercent2D = node->GlyphTipLengthPercent2D;
  this->GlyphResolution2D = node->GlyphResolution2D;
  this->GridScalePercent = node->GridScalePercent;
  this->GridSpacingMm = node->GridSpacingMm;
  this->GridLineDiameterMm = node->GridLineDiameterMm;
  this->GridResolutionMm = node->GridResolutionMm;
  this->GridShowNonWarped = node->GridShowNonWarped;
  this->ContourLevelsMm = node->ContourLevelsMm;
  this->ContourResolutionMm = node->ContourResolutionMm;
  this->ContourOpacity = node->ContourOpacity;
  // The content is copied regardless of deepCopy. Sharing the pointer would let two nodes edit,
  // and later release, the same map.
  this->ColorMap->DeepCopy(node->ColorMap);
  this->EditorVisibility = node->EditorVisibility;
  this->EditorVisibility3D = node->EditorVisibility3D;
  this->EditorSliceIntersectionVisibility = node->EditorSliceIntersectionVisibility;
  this->EditorTranslationEnabled = node->EditorTranslationEnabled;
  this->EditorRotationEnabled = node->EditorRotationEnabled;
  this->EditorScalingEnabled = node->EditorScalingEnabled;
  this->EditorTranslationSliceEnabled = node->EditorTranslationSliceEnabled;
  this->EditorRotationSliceEnabled = node->EditorRotationSliceEnabled;
  this->EditorScalingSliceEnabled = node->EditorScalingSliceEnabled;
  // Arrays cannot be assigned whole, so the six sets of four flags are copied element by element.
  for (int i = 0; i < 4; ++i)
  {
    this->TranslationHandleComponentVisibility3D[i] = node->TranslationHandleComponentVisibility3D[i];
    this->RotationHandleComponentVisibility3D[i] = node->RotationHandleComponentVisibility3D[i];
    this->ScaleHandleComponentVisibility3D[i] = node->ScaleHandleComponentVisibility3D[i];
    this->TranslationHandleComponentVisibilitySlice[i] = node->TranslationHandleComponentVisibilitySlice[i];
    this->RotationHandleComponentVisibilitySlice[i] = node->RotationHandleComponentVisibilitySlice[i];
    this->ScaleHandleComponentVisibilitySlice[i] = node->ScaleHandleComponentVisibilitySlice[i];
  }
  this->InteractionSizePercent = node->InteractionSizePercent;
  // The assignments above bypass the setters; this call is what tells observers about them.
  this->Modified();
  this->EndModify(wasModifying);
}

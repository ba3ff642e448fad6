#ifndef vtkKSDLMarkupsJsonProperties_h
#define vtkKSDLMarkupsJsonProperties_h

// What a JSON markups file holds of a markups node besides its control
// points: the list's label format and fixed number of points, the position
// state of each point, the settings of its type (plane type, size and
// normal, ROI type and size, curve type, angle mode and axis), its
// measurements' switches and its display properties.

#include "vtkTarnelMarkupsModuleKSDLExport.h"

#include <vtk_jsoncpp.h>

#include <string>

class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;

namespace vtkKSDLMarkupsJsonProperties
{
/// Adds to the markups entry of \a markups what its control points do not
/// hold; directions are written in LPS when \a lps.
VTKTARNELMARKUPSMODULEKSDL_EXPORT void Write(vtkKSDLMarkupsNode* markups, bool lps, Json::Value& entry);
/// Why the entry's own settings cannot be read (a size, normal or axis that
/// is no list of finite numbers); empty when they can. Values of other
/// types than the format's are passed over by Apply, not refused here.
VTKTARNELMARKUPSMODULEKSDL_EXPORT std::string Check(const Json::Value& entry);
/// Sets what Check accepted on \a markups, whose control points are those of
/// the entry, in its order (directions read in LPS when \a lps).
VTKTARNELMARKUPSMODULEKSDL_EXPORT void Apply(const Json::Value& entry, bool lps, vtkKSDLMarkupsNode* markups);
/// The display properties of the entry's "display" object on \a display
/// (values of other types or unknown names are passed over).
VTKTARNELMARKUPSMODULEKSDL_EXPORT void ApplyDisplay(const Json::Value& display, vtkKSDLMarkupsDisplayNode* node);
} // namespace vtkKSDLMarkupsJsonProperties

#endif

/*
 * Holds the pose and pixel geometry of a slice view and turns them into matrices that map view
 * pixels (XY) and slice model pixels (UVW) to RAS. SliceToRAS is the pose: columns 0 to 2 are
 * screen right, screen up and the plane normal, column 3 the origin. XYToRAS and UVWToRAS are
 * derived from it and from the extents and dimensions; UpdateMatrices() rebuilds them and then
 * calls Modified(). SetSliceToRAS() leaves that call to its caller, while changes of offset, field
 * of view, dimensions and grid make it themselves. The orientation name is not stored but found by
 * comparing SliceToRAS with the named presets. XML reading, reset and copying go through the same
 * state and end with one rebuild.
 */
#include "vtkKSDLSliceNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

#include <cmath>
#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLSliceNode);

namespace
{
// The index is the reconstruction type value and the text is what WriteXML() stores, so reordering
// or renaming entries changes how saved scenes are read. The bound 4 in the two lookup functions
// below has to follow the length of this array.
const char* const SlabTypeNames[] = { "Min", "Max", "Mean", "Sum" };

// Writes the three axes as columns, the layout that the rest of the code reads back with
// GetElement(row, axis).
void SetRotation(vtkMatrix3x3* m, const double x[3], const double y[3], const double n[3])
{
  for (int r = 0; r < 3; ++r)
  {
    m->SetElement(r, 0, x[r]);
    m->SetElement(r, 1, y[r]);
    m->SetElement(r, 2, n[r]);
  }
}

// Compares directions only: column lengths are divided out and the translation is ignored, so a
// scaled or shifted plane still matches. Signs count, so a mirrored axis does not match. The
// tolerance is per element: a turn of 0.05 degrees about the normal changes elements by about
// 0.0009 and still matches, one of 0.1 degrees gives about 0.0017 and does not.
bool RotationsMatch(vtkMatrix4x4* sliceToRAS, vtkMatrix3x3* preset)
{
  for (int c = 0; c < 3; ++c)
  {
    double column[3] = { sliceToRAS->GetElement(0, c), sliceToRAS->GetElement(1, c), sliceToRAS->GetElement(2, c) };
    double norm = vtkMath::Norm(column);
    // A column of zero length has no direction and would make the division below yield NaN.
    if (norm <= 0.0)
    {
      return false;
    }
    for (int r = 0; r < 3; ++r)
    {
      if (std::fabs(column[r] / norm - preset->GetElement(r, c)) > 1e-3)
      {
        return false;
      }
    }
  }
  return true;
}

// Row-major order: element 7 is row 1, column 3, the A component of the origin.
// ReadXMLAttributes() relies on this order when it passes the 16 numbers to DeepCopy().
std::string MatrixToString(vtkMatrix4x4* m)
{
  double values[16];
  for (int i = 0; i < 16; ++i)
  {
    values[i] = m->GetElement(i / 4, i % 4);
  }
  return vtkKSDLNode::DoublesToString(values, 16);
}

// Row-major like MatrixToString(), with 9 values; used for the presets in WriteXML().
std::string Matrix3ToString(vtkMatrix3x3* m)
{
  double values[9];
  for (int i = 0; i < 9; ++i)
  {
    values[i] = m->GetElement(i / 3, i % 3);
  }
  return vtkKSDLNode::DoublesToString(values, 9);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLSliceNode::vtkKSDLSliceNode()
{
  this->SliceToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
  this->XYToSlice = vtkSmartPointer<vtkMatrix4x4>::New();
  this->XYToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
  this->UVWToSlice = vtkSmartPointer<vtkMatrix4x4>::New();
  this->UVWToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
  // The presets have to exist before the lookup on the next line, which would otherwise return
  // null and be dereferenced in the loop.
  AddDefaultSliceOrientationPresets(this);
  vtkMatrix3x3* axial = this->GetSliceOrientationPreset("Axial");
  // Only the rotation is copied; a new vtkMatrix4x4 is the identity, so the origin stays at RAS 0,
  // 0, 0.
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      this->SliceToRAS->SetElement(r, c, axial->GetElement(r, c));
    }
  }
  this->OrientationReference = "Axial";
  // Fills the derived matrices directly, without the Modified() call that UpdateMatrices() would
  // add.
  this->ComputeXYToSlice();
}

//----------------------------------------------------------------------------
vtkKSDLSliceNode::~vtkKSDLSliceNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Orientation: " << this->GetOrientationString() << "\n";
  os << indent << "FieldOfView: " << DoublesToString(this->FieldOfView, 3) << "\n";
  os << indent << "Dimensions: " << this->Dimensions[0] << " " << this->Dimensions[1] << " " << this->Dimensions[2]
     << "\n";
  os << indent << "SliceToRAS: " << MatrixToString(this->SliceToRAS) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::SetSliceToRAS(vtkMatrix4x4* matrix)
{
  // The values are copied, so the caller keeps its matrix. Nothing else happens here: XYToRAS and
  // UVWToRAS keep their previous values and no Modified() is raised until UpdateMatrices() is
  // called. This lets a caller change several things before one rebuild.
  if (!matrix)
  {
    vtkErrorMacro("SetSliceToRAS: null matrix");
    return;
  }
  this->SliceToRAS->DeepCopy(matrix);
}

//----------------------------------------------------------------------------
// Orientation presets
//----------------------------------------------------------------------------
void vtkKSDLSliceNode::GetAxialSliceToRASMatrix(vtkMatrix3x3* m, bool patientRightIsScreenLeft)
{
  // Screen right: patient left; screen up: anterior; normal: superior.
  double s = patientRightIsScreenLeft ? -1.0 : 1.0;
  // The directions above hold when patientRightIsScreenLeft is true; false flips X only, so screen
  // right becomes patient right. With true, X = (-1, 0, 0) and Y = (0, 1, 0) have the cross
  // product (0, 0, -1), opposite to the normal: the matrix is left-handed with determinant -1, so
  // code using it must not assume a pure rotation.
  const double x[3] = { s, 0, 0 }, y[3] = { 0, 1, 0 }, n[3] = { 0, 0, 1 };
  SetRotation(m, x, y, n);
}

void vtkKSDLSliceNode::GetSagittalSliceToRASMatrix(vtkMatrix3x3* m, bool patientRightIsScreenLeft)
{
  // Screen right: posterior; screen up: superior; normal: right.
  double s = patientRightIsScreenLeft ? 1.0 : -1.0;
  // With s = 1, X = (0, -1, 0) is posterior and the matrix is left-handed, as in the axial case.
  // With s = -1, X points to anterior and the normal stays the same.
  const double x[3] = { 0, -s, 0 }, y[3] = { 0, 0, 1 }, n[3] = { 1, 0, 0 };
  SetRotation(m, x, y, n);
}

void vtkKSDLSliceNode::GetCoronalSliceToRASMatrix(vtkMatrix3x3* m, bool patientRightIsScreenLeft)
{
  // Screen right: patient left; screen up: superior; normal: anterior.
  double s = patientRightIsScreenLeft ? -1.0 : 1.0;
  // Unlike the axial and sagittal matrices, this one is right-handed when the flag is true: (-1,
  // 0, 0) x (0, 0, 1) = (0, 1, 0), which is the normal. With false it becomes left-handed.
  const double x[3] = { s, 0, 0 }, y[3] = { 0, 0, 1 }, n[3] = { 0, 1, 0 };
  SetRotation(m, x, y, n);
}

// Presets that already carry one of the three names are overwritten in place, while presets with
// other names are kept. SliceToRAS is not touched.
void vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(vtkKSDLSliceNode* node, bool patientRightIsScreenLeft)
{
  if (!node)
  {
    return;
  }
  vtkNew<vtkMatrix3x3> axial, sagittal, coronal;
  GetAxialSliceToRASMatrix(axial, patientRightIsScreenLeft);
  GetSagittalSliceToRASMatrix(sagittal, patientRightIsScreenLeft);
  GetCoronalSliceToRASMatrix(coronal, patientRightIsScreenLeft);
  // The order of these calls is the order in which GetSliceOrientationPresetNames() lists new
  // presets and in which GetOrientationString() tries them.
  node->AddSliceOrientationPreset("Axial", axial);
  node->AddSliceOrientationPreset("Sagittal", sagittal);
  node->AddSliceOrientationPreset("Coronal", coronal);
}

void vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(vtkKSDLScene* scene, bool patientRightIsScreenLeft)
{
  if (!scene)
  {
    return;
  }
  // The scene's default slice node is the template of new slice nodes: it
  // gets the presets first (made when the scene has none yet).
  if (!vtkKSDLSliceNode::SafeDownCast(scene->GetDefaultNodeByClass("vtkKSDLSliceNode")))
  {
    // This pointer's reference ends with the block, so the node lives on through the scene, and
    // the code below looks it up again instead of using the local variable.
    vtkNew<vtkKSDLSliceNode> defaultNode;
    scene->AddDefaultNode(defaultNode);
  }
  AddDefaultSliceOrientationPresets(vtkKSDLSliceNode::SafeDownCast(scene->GetDefaultNodeByClass("vtkKSDLSliceNode")),
    patientRightIsScreenLeft);
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSliceNode", nodes);
  // Existing nodes get new preset matrices but keep their pose. If the flag differs from the one
  // used before, a node that showed "Axial" with X = (-1, 0, 0) no longer matches the new X = (1,
  // 0, 0) and can then report "Reformat" until SetOrientation() is called.
  for (vtkKSDLNode* node : nodes)
  {
    AddDefaultSliceOrientationPresets(vtkKSDLSliceNode::SafeDownCast(node), patientRightIsScreenLeft);
  }
}

// A null name and any name other than "Yellow" and "Green" give "Axial".
std::string vtkKSDLSliceNode::GetDefaultOrientationForLayoutName(const char* layoutName)
{
  std::string name = layoutName ? layoutName : "";
  if (name == "Yellow")
  {
    return "Sagittal";
  }
  if (name == "Green")
  {
    return "Coronal";
  }
  return "Axial";
}

bool vtkKSDLSliceNode::SetOrientationToDefault()
{
  // The reference is the last orientation chosen by name, so it survives a free rotation of the
  // plane. It may be empty or name a preset that has since been removed; then the layout name
  // decides, and SetOrientation() stores that choice as the new reference.
  if (this->HasSliceOrientationPreset(this->OrientationReference))
  {
    return this->SetOrientation(this->OrientationReference.c_str());
  }
  return this->SetOrientation(GetDefaultOrientationForLayoutName(this->GetLayoutName()).c_str());
}

bool vtkKSDLSliceNode::AddSliceOrientationPreset(const std::string& name, vtkMatrix3x3* orientationMatrix)
{
  // "Reformat" is reserved because GetOrientationString() returns it when no preset matches; a
  // preset of that name could not be told apart from that answer.
  if (name.empty() || !orientationMatrix || name == GetReformatOrientationName())
  {
    vtkErrorMacro("AddSliceOrientationPreset: a name other than \"Reformat\" and a matrix are needed");
    return false;
  }
  // A known name keeps its place in the list and only its matrix changes. The place matters when
  // two presets hold the same rotation, since the first match gives the name.
  for (auto& preset : this->OrientationPresets)
  {
    if (preset.first == name)
    {
      preset.second->DeepCopy(orientationMatrix);
      this->Modified();
      return true;
    }
  }
  // The node stores its own copy, so later changes to the caller's matrix do not alter the preset.
  vtkSmartPointer<vtkMatrix3x3> copy = vtkSmartPointer<vtkMatrix3x3>::New();
  copy->DeepCopy(orientationMatrix);
  this->OrientationPresets.emplace_back(name, copy);
  this->Modified();
  return true;
}

bool vtkKSDLSliceNode::RemoveSliceOrientationPreset(const std::string& name)
{
  for (auto it = this->OrientationPresets.begin(); it != this->OrientationPresets.end(); ++it)
  {
    if (it->first == name)
    {
      // The erase invalidates the iterator, so the loop has to end here. OrientationReference may
      // still hold the removed name; SetOrientationToDefault() checks for that before using it.
      this->OrientationPresets.erase(it);
      this->Modified();
      return true;
    }
  }
  return false;
}

bool vtkKSDLSliceNode::RenameSliceOrientationPreset(const std::string& name, const std::string& updatedName)
{
  // Names stay unique, which the first-match lookups depend on. Renaming a preset to its current
  // name also returns false, since that name is taken.
  if (updatedName.empty() || this->HasSliceOrientationPreset(updatedName))
  {
    return false;
  }
  for (auto& preset : this->OrientationPresets)
  {
    if (preset.first == name)
    {
      preset.first = updatedName;
      // The reference follows the rename; otherwise SetOrientationToDefault() would no longer find
      // the preset and would fall back to the layout name.
      if (this->OrientationReference == name)
      {
        this->OrientationReference = updatedName;
      }
      this->Modified();
      return true;
    }
  }
  return false;
}

bool vtkKSDLSliceNode::HasSliceOrientationPreset(const std::string& name)
{
  return this->GetSliceOrientationPreset(name) != nullptr;
}

vtkMatrix3x3* vtkKSDLSliceNode::GetSliceOrientationPreset(const std::string& name)
{
  for (auto& preset : this->OrientationPresets)
  {
    if (preset.first == name)
    {
      // Returns the node's own matrix, not a copy: writing to it changes the preset without a
      // Modified() call, and the caller must not delete it. It can go away when the preset is
      // removed or the list is rebuilt.
      return preset.second;
    }
  }
  return nullptr;
}

void vtkKSDLSliceNode::GetSliceOrientationPresetNames(vtkStringArray* names)
{
  if (!names)
  {
    return;
  }
  // Earlier content of the caller's array is dropped. The result follows the preset order and has
  // no entry for "Reformat" unless a preset bears that name.
  names->Reset();
  names->SetNumberOfValues(0);
  for (auto& preset : this->OrientationPresets)
  {
    names->InsertNextValue(preset.first);
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLSliceNode::GetOrientationString()
{
  // Computed from the matrix on each call, so it stays right after any change of pose. When
  // several presets match within the tolerance, the earliest in the list wins.
  for (auto& preset : this->OrientationPresets)
  {
    if (RotationsMatch(this->SliceToRAS, preset.second))
    {
      return preset.first;
    }
  }
  return GetReformatOrientationName();
}

const char* vtkKSDLSliceNode::GetOrientation()
{
  // The string is kept in a member because the temporary would be gone on return. The returned
  // pointer is good until the next call on this node or the node's destruction, so copy it to keep
  // it longer.
  this->OrientationCache = this->GetOrientationString();
  return this->OrientationCache.c_str();
}

bool vtkKSDLSliceNode::SetOrientation(const char* orientation)
{
  // "Reformat" names no matrix of its own: any rotation that matches no
  // preset. Choosing it (as orientation selectors list it for such a node)
  // keeps the node as it is.
  if (orientation && std::string(GetReformatOrientationName()) == orientation)
  {
    // Nothing is changed on this path. The result is true if the plane already matches no preset,
    // and false, without an error message, if it lies on one.
    return this->GetOrientationString() == GetReformatOrientationName();
  }
  vtkMatrix3x3* preset = orientation ? this->GetSliceOrientationPreset(orientation) : nullptr;
  if (!preset)
  {
    vtkErrorMacro("SetOrientation: unknown orientation \"" << (orientation ? orientation : "(null)") << "\"");
    return false;
  }
  // Groups the Modified() calls made by SetOrientationReference() and UpdateMatrices(); the saved
  // value goes back to EndModify() so that this also works inside an outer StartModify().
  int wasModifying = this->StartModify();
  // Only the rotation is replaced and the origin stays, so the plane turns about it. The slice
  // offset therefore changes: with the origin at (10, 20, 30) it is 30 in the axial preset and 10
  // in the sagittal one.
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      this->SliceToRAS->SetElement(r, c, preset->GetElement(r, c));
    }
  }
  this->SetOrientationReference(orientation);
  this->UpdateMatrices();
  this->EndModify(wasModifying);
  return true;
}

// A null name clears the reference. The name is not checked against the presets, which lets
// ReadXMLAttributes() set it before the presets have been read.
void vtkKSDLSliceNode::SetOrientationReference(const char* name)
{
  // Taken as a copy because the argument can point into OrientationReference itself, as when
  // SetOrientationToDefault() passes its c_str() through SetOrientation().
  std::string value = name ? name : "";
  if (value == this->OrientationReference)
  {
    return;
  }
  this->OrientationReference = value;
  this->Modified();
}

void vtkKSDLSliceNode::SetSliceToRASByNTP(double nx, double ny, double nz, double tx, double ty, double tz, double px,
  double py, double pz, int orientation)
{
  // The directions may have any length other than zero. Work is done on local copies, and
  // SliceToRAS is written only after all checks have passed, so an error leaves the plane as it
  // was.
  double n[3] = { nx, ny, nz }, t[3] = { tx, ty, tz };
  if (vtkMath::Normalize(n) == 0.0 || vtkMath::Normalize(t) == 0.0)
  {
    vtkErrorMacro("SetSliceToRASByNTP: zero normal or transverse direction");
    return;
  }
  double b[3];
  vtkMath::Cross(n, t, b);
  if (vtkMath::Normalize(b) == 0.0)
  {
    vtkErrorMacro("SetSliceToRASByNTP: normal and transverse directions are parallel");
    return;
  }
  // Makes the transverse axis perpendicular to the normal, so the input only needs to be roughly
  // in the plane. For n = (0, 0, 1) and t = (1, 0, 1), b becomes (0, 1, 0) and t becomes (1, 0,
  // 0). No further normalizing is needed, as b and n are perpendicular unit vectors.
  vtkMath::Cross(b, n, t);
  const double* x = t;
  const double* y = b;
  // Any value other than 1 keeps X along t and Y along b, a right-handed frame; 1 swaps them and
  // makes it left-handed. For n = (1, 0, 0) and t = (0, 0, 1), b is (0, -1, 0), and the swap gives
  // exactly the sagittal preset for patientRightIsScreenLeft = true.
  if (orientation == 1)
  {
    // Sagittal-like: X along the binormal, Y along the transverse axis.
    x = b;
    y = t;
  }
  for (int r = 0; r < 3; ++r)
  {
    this->SliceToRAS->SetElement(r, 0, x[r]);
    this->SliceToRAS->SetElement(r, 1, y[r]);
    this->SliceToRAS->SetElement(r, 2, n[r]);
  }
  this->SliceToRAS->SetElement(0, 3, px);
  this->SliceToRAS->SetElement(1, 3, py);
  this->SliceToRAS->SetElement(2, 3, pz);
  // OrientationReference is left alone, so SetOrientationToDefault() can return to the orientation
  // chosen before this call.
  this->UpdateMatrices();
}

//----------------------------------------------------------------------------
std::string vtkKSDLSliceNode::GetDirectionLabel(const double direction[3], bool positive, double tolerance)
{
  static const char* const PositiveLabels[3] = { "R", "A", "S" };
  static const char* const NegativeLabels[3] = { "L", "P", "I" };
  // Works on a copy so that asking for the opposite end of an axis, with positive set to false,
  // only flips signs here. The direction does not have to be normalized, because components are
  // compared with the largest one.
  double d[3] = { direction[0], direction[1], direction[2] };
  if (!positive)
  {
    d[0] = -d[0];
    d[1] = -d[1];
    d[2] = -d[2];
  }
  int largest = 0;
  for (int i = 1; i < 3; ++i)
  {
    // The strict comparison keeps the earlier axis on a tie, in the order R/L, A/P, S/I.
    if (std::fabs(d[i]) > std::fabs(d[largest]))
    {
      largest = i;
    }
  }
  double largestValue = std::fabs(d[largest]);
  // A zero vector has no direction and gives an empty label.
  if (largestValue <= 0.0)
  {
    return std::string();
  }
  std::string label = d[largest] > 0 ? PositiveLabels[largest] : NegativeLabels[largest];
  // The tolerance is a fraction of the largest component. For (-0.8, 0.6, 0) and 0.5 the limit is
  // 0.4, so the label is "LA", and "RP" with positive false. Only the first letter goes by size;
  // the others follow axis order, so (0.5, 0.8, 0.6) gives "ARS". A tolerance above 1 leaves a
  // single letter.
  for (int i = 0; i < 3; ++i)
  {
    // The test for a nonzero component matters when tolerance is 0: without it, a zero component
    // would pass and add a letter for the negative side.
    if (i != largest && std::fabs(d[i]) > 0.0 && std::fabs(d[i]) >= tolerance * largestValue)
    {
      label += d[i] > 0 ? PositiveLabels[i] : NegativeLabels[i];
    }
  }
  return label;
}

//----------------------------------------------------------------------------
bool vtkKSDLSliceNode::RotateToVolumePlane(vtkKSDLVolumeNode* volumeNode, bool forceSlicePlaneToSingleSlice)
{
  if (!volumeNode)
  {
    vtkErrorMacro("RotateToVolumePlane: no volume");
    return false;
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volumeNode->GetIJKToRASMatrix(ijkToRAS);
  // The rotation has to come first: it puts the normal along one of the volume's axes, and the
  // snapping below needs that to round a single index.
  if (!this->RotateToAxes(ijkToRAS))
  {
    return false;
  }
  if (forceSlicePlaneToSingleSlice)
  {
    // Put the plane through voxel centres: the offset along the normal in
    // IJK units becomes an integer.
    vtkNew<vtkMatrix4x4> rasToIJK;
    vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
    double origin[4] = { this->SliceToRAS->GetElement(0, 3), this->SliceToRAS->GetElement(1, 3),
      this->SliceToRAS->GetElement(2, 3), 1.0 };
    double ijk[4];
    rasToIJK->MultiplyPoint(origin, ijk);
    double normal[3] = { this->SliceToRAS->GetElement(0, 2), this->SliceToRAS->GetElement(1, 2),
      this->SliceToRAS->GetElement(2, 2) };
    // Finds the volume axis that the normal follows. The columns are normalized so that a large
    // voxel spacing does not win over a better aligned axis, and the sign is ignored because the
    // normal may point against the axis.
    int axis = 0;
    double best = -1.0;
    for (int k = 0; k < 3; ++k)
    {
      double column[3] = { ijkToRAS->GetElement(0, k), ijkToRAS->GetElement(1, k), ijkToRAS->GetElement(2, k) };
      vtkMath::Normalize(column);
      double dot = std::fabs(vtkMath::Dot(column, normal));
      if (dot > best)
      {
        best = dot;
        axis = k;
      }
    }
    // Rounds to the nearest layer, halves upward: 12.5 becomes 13 and -2.5 becomes -2. With layers
    // 3 apart starting at 0 along the normal, a plane at offset 10 has index 3.33, goes to layer 3
    // and ends at offset 9.
    ijk[axis] = std::floor(ijk[axis] + 0.5);
    double ras[4];
    ijkToRAS->MultiplyPoint(ijk, ras);
    // Jumping by offsetting uses only the part of the point along the normal, so the origin does
    // not shift within the plane.
    this->JumpSliceByOffsetting(ras[0], ras[1], ras[2]);
  }
  return true;
}

bool vtkKSDLSliceNode::RotateToAxes(vtkMatrix4x4* referenceToRAS, int sliceNormalAxisIndex)
{
  if (!referenceToRAS)
  {
    vtkErrorMacro("RotateToAxes: no matrix");
    return false;
  }
  // The reference axes are the matrix columns. Their lengths, such as voxel spacings, are divided
  // out, and a zero column ends the call before SliceToRAS is changed.
  double axes[3][3];
  for (int k = 0; k < 3; ++k)
  {
    for (int r = 0; r < 3; ++r)
    {
      axes[k][r] = referenceToRAS->GetElement(r, k);
    }
    if (vtkMath::Normalize(axes[k]) == 0.0)
    {
      vtkErrorMacro("RotateToAxes: degenerate matrix");
      return false;
    }
  }
  // Current slice axes: normal first, then X, then Y, each to the closest
  // remaining reference axis, keeping the direction of the current axis.
  const int order[3] = { 2, 0, 1 };
  // Each reference axis can serve one slice axis only; without this, a plane at an oblique angle
  // could get the same direction twice.
  bool used[3] = { false, false, false };
  double chosen[3][3];
  for (int o = 0; o < 3; ++o)
  {
    int sliceAxis = order[o];
    double current[3] = { this->SliceToRAS->GetElement(0, sliceAxis), this->SliceToRAS->GetElement(1, sliceAxis),
      this->SliceToRAS->GetElement(2, sliceAxis) };
    vtkMath::Normalize(current);
    int best = -1;
    double bestDot = 0.0;
    for (int k = 0; k < 3; ++k)
    {
      if (used[k])
      {
        continue;
      }
      // An index from 0 to 2 forces that reference axis to be the normal. Any other value leaves
      // the choice to the closest match, and X and Y are never restricted.
      if (sliceAxis == 2 && sliceNormalAxisIndex >= 0 && sliceNormalAxisIndex < 3 && k != sliceNormalAxisIndex)
      {
        continue;
      }
      double dot = vtkMath::Dot(axes[k], current);
      // The first free axis is taken whatever its dot product, even 0, so best is a valid index
      // when the loop ends. The absolute value is compared because an axis pointing the opposite
      // way is just as close.
      if (best < 0 || std::fabs(dot) > std::fabs(bestDot))
      {
        best = k;
        bestDot = dot;
      }
    }
    used[best] = true;
    // Turning the reference axis toward the current one keeps the view from being mirrored. An
    // axial plane with X = (-1, 0, 0) and an identity reference has the dot product -1, and so
    // keeps X = (-1, 0, 0).
    double sign = bestDot < 0 ? -1.0 : 1.0;
    for (int r = 0; r < 3; ++r)
    {
      chosen[sliceAxis][r] = sign * axes[best][r];
    }
  }
  // The origin in column 3 is kept, so the plane turns in place. OrientationReference is not
  // changed either.
  for (int c = 0; c < 3; ++c)
  {
    for (int r = 0; r < 3; ++r)
    {
      this->SliceToRAS->SetElement(r, c, chosen[c][r]);
    }
  }
  this->UpdateMatrices();
  return true;
}

//----------------------------------------------------------------------------
// Offset and jumps
//----------------------------------------------------------------------------
double vtkKSDLSliceNode::GetSliceOffset()
{
  // The offset is the signed distance of the plane from the RAS origin along the unit normal. It
  // is computed from SliceToRAS, not stored, and a plane without a normal reports 0.
  double n[3] = { this->SliceToRAS->GetElement(0, 2), this->SliceToRAS->GetElement(1, 2),
    this->SliceToRAS->GetElement(2, 2) };
  double t[3] = { this->SliceToRAS->GetElement(0, 3), this->SliceToRAS->GetElement(1, 3),
    this->SliceToRAS->GetElement(2, 3) };
  if (vtkMath::Normalize(n) == 0.0)
  {
    return 0.0;
  }
  return vtkMath::Dot(n, t);
}

void vtkKSDLSliceNode::SetSliceOffset(double offset)
{
  double n[3] = { this->SliceToRAS->GetElement(0, 2), this->SliceToRAS->GetElement(1, 2),
    this->SliceToRAS->GetElement(2, 2) };
  if (vtkMath::Normalize(n) == 0.0)
  {
    vtkErrorMacro("SetSliceOffset: the slice has no normal");
    return;
  }
  double change = offset - this->GetSliceOffset();
  // Rounding noise in the offset would otherwise cause a rebuild and a Modified() call for a plane
  // that has not moved.
  if (std::fabs(change) < 1e-12)
  {
    return;
  }
  // Adds a step along the unit normal instead of setting a coordinate, so it works for oblique
  // planes and keeps the position within the plane.
  for (int r = 0; r < 3; ++r)
  {
    this->SliceToRAS->SetElement(r, 3, this->SliceToRAS->GetElement(r, 3) + change * n[r]);
  }
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::JumpSlice(double r, double a, double s)
{
  if (this->JumpMode == CenteredJumpSlice)
  {
    this->JumpSliceByCentering(r, a, s);
  }
  else
  {
    this->JumpSliceByOffsetting(r, a, s);
  }
}

void vtkKSDLSliceNode::JumpSliceByOffsetting(double r, double a, double s)
{
  double n[3] = { this->SliceToRAS->GetElement(0, 2), this->SliceToRAS->GetElement(1, 2),
    this->SliceToRAS->GetElement(2, 2) };
  // Returns before SetSliceOffset(), which would report an error for the same condition.
  if (vtkMath::Normalize(n) == 0.0)
  {
    return;
  }
  double p[3] = { r, a, s };
  // The dot product is the offset of the parallel plane through the point. The plane moves along
  // its normal until it contains the point, which need not end up in the middle of the view.
  this->SetSliceOffset(vtkMath::Dot(n, p));
}

void vtkKSDLSliceNode::JumpSliceByOffsetting(int k, double r, double a, double s)
{
  // Lightbox: pane k shows the plane k * spacing behind the first one.
  double n[3] = { this->SliceToRAS->GetElement(0, 2), this->SliceToRAS->GetElement(1, 2),
    this->SliceToRAS->GetElement(2, 2) };
  if (vtkMath::Normalize(n) == 0.0)
  {
    return;
  }
  // The same spacing that ComputeXYToSlice() puts between panes.
  double spacing = this->Dimensions[2] > 0 ? this->FieldOfView[2] / this->Dimensions[2] : 1.0;
  double p[3] = { r, a, s };
  // Moves the first plane back so that pane k, not pane 0, contains the point. With a depth of 8
  // over 4 panes the spacing is 2; for pane 3 and a point at 50 along the normal, the offset
  // becomes 44 and pane 3 shows 44 + 6 = 50.
  this->SetSliceOffset(vtkMath::Dot(n, p) - k * spacing);
}

void vtkKSDLSliceNode::JumpSliceByCentering(double r, double a, double s)
{
  double current[3] = { this->SliceToRAS->GetElement(0, 3), this->SliceToRAS->GetElement(1, 3),
    this->SliceToRAS->GetElement(2, 3) };
  // An exact comparison is enough to stop a repeated jump to the same point from raising
  // Modified() again.
  if (current[0] == r && current[1] == a && current[2] == s)
  {
    return;
  }
  // Makes the point the slice origin, which the view shows at its centre while XYZOrigin is 0.
  // Both the offset and the position within the plane change; the rotation stays.
  this->SliceToRAS->SetElement(0, 3, r);
  this->SliceToRAS->SetElement(1, 3, a);
  this->SliceToRAS->SetElement(2, 3, s);
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::JumpAllSlices(vtkKSDLScene* scene, double r, double a, double s, int jumpMode, int viewGroup,
  vtkKSDLSliceNode* exclude)
{
  if (!scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSliceNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLSliceNode* slice = vtkKSDLSliceNode::SafeDownCast(node);
    // A negative viewGroup addresses the slice nodes of all groups. The node given as exclude is
    // left where it is, and null excludes none.
    if (!slice || slice == exclude || (viewGroup >= 0 && slice->GetViewGroup() != viewGroup))
    {
      continue;
    }
    // A negative jumpMode lets each slice node follow its own setting, so one call can centre some
    // views and only offset others.
    int mode = jumpMode >= 0 ? jumpMode : slice->GetJumpMode();
    if (mode == CenteredJumpSlice)
    {
      slice->JumpSliceByCentering(r, a, s);
    }
    else
    {
      slice->JumpSliceByOffsetting(r, a, s);
    }
  }
}

//----------------------------------------------------------------------------
// Geometry
//----------------------------------------------------------------------------
void vtkKSDLSliceNode::SetFieldOfView(double x, double y, double z)
{
  // Written as a negated comparison so that NaN is refused too; x <= 0.0 would be false for NaN
  // and let it into the matrices.
  if (!(x > 0.0) || !(y > 0.0) || !(z > 0.0))
  {
    vtkErrorMacro("SetFieldOfView: the field of view must be positive, got " << x << " " << y << " " << z);
    return;
  }
  if (x == this->FieldOfView[0] && y == this->FieldOfView[1] && z == this->FieldOfView[2])
  {
    return;
  }
  this->FieldOfView[0] = x;
  this->FieldOfView[1] = y;
  this->FieldOfView[2] = z;
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::SetDimensions(int x, int y, int z)
{
  // The dimensions are divisors in ComputeXYToSlice(), so 0 must not be stored. One bad value
  // rejects the whole call and leaves all three as they were.
  if (x < 1 || y < 1 || z < 1)
  {
    vtkErrorMacro("SetDimensions: dimensions must be at least 1, got " << x << " " << y << " " << z);
    return;
  }
  if (x == this->Dimensions[0] && y == this->Dimensions[1] && z == this->Dimensions[2])
  {
    return;
  }
  this->Dimensions[0] = x;
  this->Dimensions[1] = y;
  this->Dimensions[2] = z;
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::SetDimensionsAndFieldOfView(int x, int y, int z, double fovX, double fovY, double fovZ)
{
  // The two setters check their values separately: if one set is refused, the other still takes
  // effect.
  int wasModifying = this->StartModify();
  this->SetDimensions(x, y, z);
  this->SetFieldOfView(fovX, fovY, fovZ);
  this->EndModify(wasModifying);
}

void vtkKSDLSliceNode::SetXYZOrigin(double x, double y, double z)
{
  if (x == this->XYZOrigin[0] && y == this->XYZOrigin[1] && z == this->XYZOrigin[2])
  {
    return;
  }
  // Shifts the view window in slice coordinates. SliceToRAS stays as it is, so GetSliceOffset()
  // does not change, even for a nonzero z that moves the displayed planes along the normal.
  this->XYZOrigin[0] = x;
  this->XYZOrigin[1] = y;
  this->XYZOrigin[2] = z;
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::SetUVWExtents(double x, double y, double z)
{
  if (!(x > 0.0) || !(y > 0.0) || !(z > 0.0))
  {
    vtkErrorMacro("SetUVWExtents: extents must be positive");
    return;
  }
  if (x == this->UVWExtents[0] && y == this->UVWExtents[1] && z == this->UVWExtents[2])
  {
    return;
  }
  this->UVWExtents[0] = x;
  this->UVWExtents[1] = y;
  this->UVWExtents[2] = z;
  // In the SliceResolutionMatch2DView mode this call replaces the extents just stored with the
  // field of view, so values set here last only in the other modes.
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::SetUVWDimensions(int x, int y, int z)
{
  // Out of range values are clamped, not refused as in SetDimensions(): with a maximum of 512, a
  // request for 1000 gives 512 and one for 0 gives 1.
  x = std::max(1, std::min(x, this->UVWMaximumDimensions[0]));
  y = std::max(1, std::min(y, this->UVWMaximumDimensions[1]));
  z = std::max(1, std::min(z, this->UVWMaximumDimensions[2]));
  if (x == this->UVWDimensions[0] && y == this->UVWDimensions[1] && z == this->UVWDimensions[2])
  {
    return;
  }
  this->UVWDimensions[0] = x;
  this->UVWDimensions[1] = y;
  this->UVWDimensions[2] = z;
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::SetUVWMaximumDimensions(int x, int y, int z)
{
  if (x < 1 || y < 1 || z < 1)
  {
    return;
  }
  this->UVWMaximumDimensions[0] = x;
  this->UVWMaximumDimensions[1] = y;
  this->UVWMaximumDimensions[2] = z;
  // Passes the current dimensions through the setter again so that they are clamped to the new
  // maximum. It returns early if they already fit, which is why Modified() is called here as well.
  this->SetUVWDimensions(this->UVWDimensions[0], this->UVWDimensions[1], this->UVWDimensions[2]);
  this->Modified();
}

void vtkKSDLSliceNode::SetUVWOrigin(double x, double y, double z)
{
  if (x == this->UVWOrigin[0] && y == this->UVWOrigin[1] && z == this->UVWOrigin[2])
  {
    return;
  }
  this->UVWOrigin[0] = x;
  this->UVWOrigin[1] = y;
  this->UVWOrigin[2] = z;
  this->UpdateMatrices();
}

void vtkKSDLSliceNode::SetSliceResolutionMode(int mode)
{
  // The clamp relies on SliceResolutionMatchVolumes being the lowest mode value and
  // SliceResolutionCustom the highest; a mode added outside that range would not be selectable.
  mode = std::max<int>(SliceResolutionMatchVolumes, std::min<int>(mode, SliceResolutionCustom));
  if (mode == this->SliceResolutionMode)
  {
    return;
  }
  // Stored before the setters below, because UpdateMatrices() reads the mode and from then on
  // keeps the UVW values in step with the view.
  this->SliceResolutionMode = mode;
  if (mode == SliceResolutionMatch2DView)
  {
    // The slice model follows the view.
    int wasModifying = this->StartModify();
    this->SetUVWExtents(this->FieldOfView);
    this->SetUVWDimensions(this->Dimensions);
    this->EndModify(wasModifying);
  }
  this->Modified();
}

void vtkKSDLSliceNode::ComputeXYToSlice()
{
  this->XYToSlice->Identity();
  for (int i = 0; i < 3; ++i)
  {
    // A field of view of 200 over 100 pixels gives a spacing of 2 and a shift of -100 + 1 = -99,
    // so pixel 0 maps to -99 and pixel 99 to 99, symmetric about the slice origin. The third axis
    // has no such shift: pane 0 lies on the slice plane itself and pane k at k * spacing along the
    // normal.
    double spacing = this->FieldOfView[i] / this->Dimensions[i];
    this->XYToSlice->SetElement(i, i, spacing);
    // Pixel centres at integer XY: pixel 0 starts at -FOV/2.
    this->XYToSlice->SetElement(i, 3,
      i < 2 ? (-0.5 * this->FieldOfView[i] + 0.5 * spacing + this->XYZOrigin[i]) : this->XYZOrigin[i]);
  }
  // The right-hand matrix applies first: pixel to slice, then slice to RAS. Swapping the factors
  // would rotate about the wrong origin.
  vtkMatrix4x4::Multiply4x4(this->SliceToRAS, this->XYToSlice, this->XYToRAS);

  // The same mapping for the slice model, whose extents and pixel counts can differ from the
  // view's. Both grids share SliceToRAS and so lie in the same plane.
  this->UVWToSlice->Identity();
  for (int i = 0; i < 3; ++i)
  {
    double spacing = this->UVWExtents[i] / this->UVWDimensions[i];
    this->UVWToSlice->SetElement(i, i, spacing);
    this->UVWToSlice->SetElement(i, 3,
      i < 2 ? (-0.5 * this->UVWExtents[i] + 0.5 * spacing + this->UVWOrigin[i]) : this->UVWOrigin[i]);
  }
  vtkMatrix4x4::Multiply4x4(this->SliceToRAS, this->UVWToSlice, this->UVWToRAS);
}

void vtkKSDLSliceNode::UpdateMatrices()
{
  if (this->SliceResolutionMode == SliceResolutionMatch2DView)
  {
    // The members are written directly because the UVW setters would call back into this method.
    for (int i = 0; i < 3; ++i)
    {
      this->UVWExtents[i] = this->FieldOfView[i];
      // The extent follows the view in full while the pixel count is capped: a view 1000 pixels
      // wide with a maximum of 500 gets slice model pixels twice as wide over the same area.
      this->UVWDimensions[i] = std::min(this->Dimensions[i], this->UVWMaximumDimensions[i]);
    }
  }
  this->ComputeXYToSlice();
  // Comes last so that observers reading the matrices in response find the new values.
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::SetLayoutGridRows(int rows)
{
  this->SetLayoutGrid(rows, this->LayoutGridColumns);
}

void vtkKSDLSliceNode::SetLayoutGridColumns(int columns)
{
  this->SetLayoutGrid(this->LayoutGridRows, columns);
}

void vtkKSDLSliceNode::SetLayoutGrid(int rows, int columns)
{
  // Counts below 1 become 1, which keeps Dimensions[2], a divisor in ComputeXYToSlice(), at 1 or
  // more.
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  if (rows == this->LayoutGridRows && columns == this->LayoutGridColumns)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->LayoutGridRows = rows;
  this->LayoutGridColumns = columns;
  // One pane per grid cell; the pane dimensions follow the view's.
  this->Dimensions[2] = rows * columns;
  // FieldOfView[2] is not scaled with the grid, so the distance between panes changes too: a depth
  // of 6 gives a spacing of 6 with one pane and of 1 in a 2 x 3 grid.
  this->UpdateMatrices();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
const char* vtkKSDLSliceNode::GetSlabReconstructionTypeAsString(int type)
{
  // An unknown type is written to XML as an empty string, which the reverse lookup answers with -1
  // and ReadXMLAttributes() then ignores.
  return (type >= 0 && type < 4) ? SlabTypeNames[type] : "";
}

int vtkKSDLSliceNode::GetSlabReconstructionTypeFromString(const char* name)
{
  // The test of name in the loop condition makes a null name return -1. The comparison is
  // case-sensitive.
  for (int i = 0; name && i < 4; ++i)
  {
    if (!strcmp(name, SlabTypeNames[i]))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "fieldOfView", DoublesToString(this->FieldOfView, 3));
  WriteXMLAttribute(of, "dimensions", IntsToString({ this->Dimensions[0], this->Dimensions[1], this->Dimensions[2] }));
  WriteXMLAttribute(of, "xyzOrigin", DoublesToString(this->XYZOrigin, 3));
  WriteXMLAttribute(of, "uvwExtents", DoublesToString(this->UVWExtents, 3));
  WriteXMLAttribute(of, "uvwDimensions",
    IntsToString({ this->UVWDimensions[0], this->UVWDimensions[1], this->UVWDimensions[2] }));
  WriteXMLAttribute(of, "uvwMaximumDimensions",
    IntsToString({ this->UVWMaximumDimensions[0], this->UVWMaximumDimensions[1], this->UVWMaximumDimensions[2] }));
  WriteXMLAttribute(of, "uvwOrigin", DoublesToString(this->UVWOrigin, 3));
  WriteXMLAttribute(of, "sliceResolutionMode", std::to_string(this->SliceResolutionMode));
  // The current orientation name is not written, as it follows from this matrix and the presets.
  // Only the reference below has to be saved by name.
  WriteXMLAttribute(of, "sliceToRAS", MatrixToString(this->SliceToRAS));
  WriteXMLAttribute(of, "orientationReference", this->OrientationReference);
  std::string presets;
  for (auto& preset : this->OrientationPresets)
  {
    if (!presets.empty())
    {
      presets += ";";
    }
    // Each item is a name, a colon and nine numbers, and items are joined by semicolons. The
    // reader splits at ';' and at the first ':', so the name goes through EncodeListItem() here
    // and DecodeListItem() there. The order of the presets is kept.
    presets += EncodeListItem(preset.first) + ":" + Matrix3ToString(preset.second);
  }
  WriteXMLAttribute(of, "orientationMatrices", presets);
  WriteXMLAttribute(of, "jumpMode", std::to_string(this->JumpMode));
  WriteXMLAttribute(of, "sliceSpacingMode", std::to_string(this->SliceSpacingMode));
  WriteXMLAttribute(of, "prescribedSliceSpacing", DoublesToString(this->PrescribedSliceSpacing, 3));
  WriteXMLAttribute(of, "layoutGridRows", std::to_string(this->LayoutGridRows));
  WriteXMLAttribute(of, "layoutGridColumns", std::to_string(this->LayoutGridColumns));
  WriteXMLAttribute(of, "activeSlice", std::to_string(this->ActiveSlice));
  // SliceVisible and the other integer flags are saved as booleans, so any nonzero value comes
  // back as 1.
  WriteXMLAttribute(of, "sliceVisibility", BoolToString(this->SliceVisible != 0));
  WriteXMLAttribute(of, "sliceEdgeVisibility3D", BoolToString(this->SliceEdgeVisibility3D));
  WriteXMLAttribute(of, "widgetVisibility", BoolToString(this->WidgetVisible != 0));
  WriteXMLAttribute(of, "widgetOutlineVisibility", BoolToString(this->WidgetOutlineVisible != 0));
  WriteXMLAttribute(of, "widgetNormalLockedToCamera", BoolToString(this->WidgetNormalLockedToCamera != 0));
  WriteXMLAttribute(of, "useLabelOutline", BoolToString(this->UseLabelOutline != 0));
  WriteXMLAttribute(of, "slabReconstructionEnabled", BoolToString(this->SlabReconstructionEnabled));
  WriteXMLAttribute(of, "slabReconstructionType", GetSlabReconstructionTypeAsString(this->SlabReconstructionType));
  WriteXMLAttribute(of, "slabReconstructionThickness", DoubleToString(this->SlabReconstructionThickness));
  WriteXMLAttribute(of, "slabReconstructionOversamplingFactor",
    DoubleToString(this->SlabReconstructionOversamplingFactor));
}

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::ReadXMLAttributes(const char** atts)
{
  // Holds the notifications of the many setters together until the matrices have been rebuilt at
  // the end.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    double v[16];
    // A list with too few readable numbers matches no branch, so the attribute is skipped and the
    // node keeps its current value. The same holds for the other numeric lists.
    if (!strcmp(name, "fieldOfView") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetFieldOfView(v);
    }
    else if (!strcmp(name, "dimensions") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetDimensions(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
    }
    else if (!strcmp(name, "xyzOrigin") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetXYZOrigin(v);
    }
    else if (!strcmp(name, "uvwExtents") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetUVWExtents(v);
    }
    else if (!strcmp(name, "uvwMaximumDimensions") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetUVWMaximumDimensions(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
    }
    else if (!strcmp(name, "uvwDimensions") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetUVWDimensions(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]));
    }
    else if (!strcmp(name, "uvwOrigin") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetUVWOrigin(v);
    }
    else if (!strcmp(name, "sliceResolutionMode"))
    {
      this->SetSliceResolutionMode(atoi(value));
    }
    else if (!strcmp(name, "sliceToRAS") && StringToDoubles(value, v, 16) == 16)
    {
      // Copied without a rebuild; the UpdateMatrices() call after the loop brings XYToRAS and
      // UVWToRAS in line with it.
      this->SliceToRAS->DeepCopy(v);
    }
    else if (!strcmp(name, "orientationReference"))
    {
      this->SetOrientationReference(value);
    }
    else if (!strcmp(name, "orientationMatrices"))
    {
      // The saved list replaces the presets made by the constructor, so one removed before saving
      // does not come back. Without this attribute the existing presets stay.
      this->OrientationPresets.clear();
      std::stringstream items(value);
      std::string item;
      while (std::getline(items, item, ';'))
      {
        size_t colon = item.find(':');
        // A malformed item is skipped on its own and the rest of the list is still read.
        if (colon == std::string::npos || StringToDoubles(item.c_str() + colon + 1, v, 9) != 9)
        {
          continue;
        }
        vtkNew<vtkMatrix3x3> m;
        m->DeepCopy(v);
        this->AddSliceOrientationPreset(DecodeListItem(item.substr(0, colon)), m);
      }
    }
    else if (!strcmp(name, "jumpMode"))
    {
      this->SetJumpMode(atoi(value));
    }
    else if (!strcmp(name, "sliceSpacingMode"))
    {
      this->SetSliceSpacingMode(atoi(value));
    }
    else if (!strcmp(name, "prescribedSliceSpacing") && StringToDoubles(value, v, 3) == 3)
    {
      this->SetPrescribedSliceSpacing(v);
    }
    else if (!strcmp(name, "layoutGridRows"))
    {
      // Rows and columns arrive one at a time, and each call sets Dimensions[2] from the other
      // count as it stands. Starting from 1 x 1, a 2 x 3 grid passes through 2 panes before
      // reaching 6.
      this->SetLayoutGridRows(atoi(value));
    }
    else if (!strcmp(name, "layoutGridColumns"))
    {
      this->SetLayoutGridColumns(atoi(value));
    }
    else if (!strcmp(name, "activeSlice"))
    {
      this->SetActiveSlice(atoi(value));
    }
    else if (!strcmp(name, "sliceVisibility"))
    {
      this->SetSliceVisible(StringToBool(value) ? 1 : 0);
    }
    else if (!strcmp(name, "sliceEdgeVisibility3D"))
    {
      this->SetSliceEdgeVisibility3D(StringToBool(value));
    }
    else if (!strcmp(name, "widgetVisibility"))
    {
      this->SetWidgetVisible(StringToBool(value) ? 1 : 0);
    }
    else if (!strcmp(name, "widgetOutlineVisibility"))
    {
      this->SetWidgetOutlineVisible(StringToBool(value) ? 1 : 0);
    }
    else if (!strcmp(name, "widgetNormalLockedToCamera"))
    {
      this->SetWidgetNormalLockedToCamera(StringToBool(value) ? 1 : 0);
    }
    else if (!strcmp(name, "useLabelOutline"))
    {
      this->SetUseLabelOutline(StringToBool(value) ? 1 : 0);
    }
    else if (!strcmp(name, "slabReconstructionEnabled"))
    {
      this->SetSlabReconstructionEnabled(StringToBool(value));
    }
    else if (!strcmp(name, "slabReconstructionType"))
    {
      int type = GetSlabReconstructionTypeFromString(value);
      // An unknown name leaves the current type in place.
      if (type >= 0)
      {
        this->SetSlabReconstructionType(type);
      }
    }
    else if (!strcmp(name, "slabReconstructionThickness"))
    {
      this->SetSlabReconstructionThickness(atof(value));
    }
    else if (!strcmp(name, "slabReconstructionOversamplingFactor"))
    {
      this->SetSlabReconstructionOversamplingFactor(atof(value));
    }
  }
  this->UpdateMatrices();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::Reset(vtkKSDLNode* defaultNode)
{
  // Taken as copies before the superclass reset, since the members may hold the default node's
  // values afterwards.
  const std::string orientation = this->OrientationReference;
  int dimensions[3] = { this->Dimensions[0], this->Dimensions[1], this->Dimensions[2] };
  const int wasModifying = this->StartModify();
  this->Superclass::Reset(defaultNode);
  // The reset can change the list of presets, so the name is checked again; SetOrientation() would
  // report an error for a missing one. It restores the rotation only, not the earlier position.
  if (!orientation.empty() && this->HasSliceOrientationPreset(orientation))
  {
    this->SetOrientation(orientation.c_str());
  }
  // The view keeps its size in pixels: the field of view keeps the width and
  // the pixel shape of the reset one, its height follows the view's shape
  // (the reset height of another shape would stretch the pixels).
  const double pixelAspect =
    (this->FieldOfView[1] / this->Dimensions[1]) / (this->FieldOfView[0] / this->Dimensions[0]);
  // If the reset values are 250 x 250 over 250 x 250 pixels, the aspect is 1. A view of 500 x 300
  // pixels then gets a width of 250 and a height of 250 / 500 * 1 * 300 = 150, so its pixels are
  // 0.5 x 0.5 and stay square.
  this->SetDimensionsAndFieldOfView(dimensions[0], dimensions[1], dimensions[2], this->FieldOfView[0],
    this->FieldOfView[0] / dimensions[0] * pixelAspect * dimensions[1], this->FieldOfView[2]);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSliceNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSliceNode* node = vtkKSDLSliceNode::SafeDownCast(anode);
  // With a source of another type, only the superclass content is copied.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->OrientationPresets.clear();
  for (auto& preset : node->OrientationPresets)
  {
    // Adds a deep copy of each matrix, so the two nodes do not share presets, whatever deepCopy
    // says; that flag is only passed to the superclass.
    this->AddSliceOrientationPreset(preset.first, preset.second);
  }
  this->OrientationReference = node->OrientationReference;
  this->SliceToRAS->DeepCopy(node->SliceToRAS);
  // Members are assigned directly because the setters depend on each other: SetUVWDimensions(),
  // for one, would clamp the source's values to this node's old maximum.
  for (int i = 0; i < 3; ++i)
  {
    this->FieldOfView[i] = node->FieldOfView[i];
    this->Dimensions[i] = node->Dimensions[i];
    this->XYZOrigin[i] = node->XYZOrigin[i];
    this->UVWExtents[i] = node->UVWExtents[i];
    this->UVWDimensions[i] = node->UVWDimensions[i];
    this->UVWMaximumDimensions[i] = node->UVWMaximumDimensions[i];
    this->UVWOrigin[i] = node->UVWOrigin[i];
    this->PrescribedSliceSpacing[i] = node->PrescribedSliceSpacing[i];
  }
  this->SliceResolutionMode = node->SliceResolutionMode;
  this->SliceSpacingMode = node->SliceSpacingMode;
  this->LayoutGridRows = node->LayoutGridRows;
  this->LayoutGridColumns = node->LayoutGridColumns;
  this->ActiveSlice = node->ActiveSlice;
  this->JumpMode = node->JumpMode;
  this->SliceVisible = node->SliceVisible;
  this->SliceEdgeVisibility3D = node->SliceEdgeVisibility3D;
  this->WidgetVisible = node->WidgetVisible;
  this->WidgetOutlineVisible = node->WidgetOutlineVisible;
  this->WidgetNormalLockedToCamera = node->WidgetNormalLockedToCamera;
  this->UseLabelOutline = node->UseLabelOutline;
  this->SlabReconstructionEnabled = node->SlabReconstructionEnabled;
  this->SlabReconstructionType = node->SlabReconstructionType;
  this->SlabReconstructionThickness = node->SlabReconstructionThickness;
  this->SlabReconstructionOversamplingFactor = node->SlabReconstructionOversamplingFactor;
  // The derived matrices are not copied but rebuilt from the copied inputs, once all of them are
  // in place.
  this->UpdateMatrices();
  this->EndModify(wasModifying);
}

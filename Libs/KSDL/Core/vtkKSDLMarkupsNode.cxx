/*
 * Keeps an ordered list of control points, each with a position, a status, flags and texts, and
 * the measurements derived from them. Points come in singly through InsertControlPoint or as a
 * whole list through ReplaceControlPoints, and a change marks the stored data, refreshes the
 * measurements and then sends events. Positions are held in the node's own coordinates; the World
 * methods convert through the parent transform. Inside StartModify/EndModify the measurements are
 * only marked as pending and are computed when the block closes. A lookup from identifier to index
 * is built on demand and dropped when indices shift.
 */
#include "vtkKSDLMarkupsNode.h"

#include "vtkKSDLMarkupsDisplayNode.h"
#include "vtkKSDLMeasurement.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSelectionNode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLUnitNode.h"

#include <vtkAbstractTransform.h>
#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

//----------------------------------------------------------------------------
vtkKSDLMarkupsNode::vtkKSDLMarkupsNode()
{
  // New gives the one reference that the destructor releases. The collection must exist before a
  // subclass constructor adds its measurements.
  this->Measurements = vtkCollection::New();
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsNode::~vtkKSDLMarkupsNode()
{
  this->Measurements->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Locked: " << this->Locked << "\n";
  os << indent << "MaximumNumberOfControlPoints: " << this->MaximumNumberOfControlPoints << "\n";
  os << indent << "FixedNumberOfControlPoints: " << this->FixedNumberOfControlPoints << "\n";
  os << indent << "ControlPointLabelFormat: " << this->ControlPointLabelFormat << "\n";
  os << indent << "ControlPoints: " << this->ControlPoints.size() << "\n";
  for (const ControlPoint& point : this->ControlPoints)
  {
    os << indent.GetNextIndent() << point.Label << " (" << point.Position[0] << ", " << point.Position[1] << ", "
       << point.Position[2] << ") " << GetPositionStatusAsString(point.PositionStatus) << "\n";
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsNode::GetPositionStatusAsString(int status)
{
  // GetPositionStatusFromString compares against these texts, so changing one changes what is
  // recognised there. An unknown value gives empty text, not null, and can go straight to a stream
  // or strcmp.
  switch (status)
  {
    case PositionUndefined: return "undefined";
    case PositionPreview: return "preview";
    case PositionDefined: return "defined";
    case PositionMissing: return "missing";
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetPositionStatusFromString(const char* name)
{
  // Tries each status from first to last against the names above, so the two directions cannot
  // drift apart. This needs the status values to be consecutive, with PositionUndefined first and
  // PositionMissing last. A null or unknown name gives -1.
  for (int status = PositionUndefined; status <= PositionMissing; ++status)
  {
    if (name && !strcmp(name, GetPositionStatusAsString(status)))
    {
      return status;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GetDefaultStorageNodeClassName(const char* fileName)
{
  // Markups are saved as JSON markups files once the markups library has
  // entered its storage node into the scene; point-list files (.fcsv) and
  // scenes without that library keep the point-list storage.
  std::string name = fileName ? fileName : "";
  // Lower case lets "Points.FCSV" match too. The lambda takes unsigned char because tolower is
  // undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string pointList = ".fcsv";
  // The length is tested first because the subtraction is unsigned and would wrap for a name
  // shorter than five characters. For "list.fcsv" (9 characters) the comparison starts at 4.
  const bool pointListFile =
    name.size() >= pointList.size() && name.compare(name.size() - pointList.size(), pointList.size(), pointList) == 0;
  if (!pointListFile && this->GetScene() && this->GetScene()->IsNodeClassRegistered("vtkKSDLMarkupsJsonStorageNode"))
  {
    return "vtkKSDLMarkupsJsonStorageNode";
  }
  return "vtkKSDLMarkupsFiducialStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::ApplyTransform(vtkAbstractTransform* transform)
{
  // Changes the stored coordinates themselves, in the node's own system, for points of any status;
  // the parent transform is not involved. A null transform leaves the points alone.
  if (!transform)
  {
    return;
  }
  // The block makes the measurements run once after the last point has moved, not once per point
  // on a half-moved list.
  int wasModifying = this->StartModify();
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    ControlPoint& point = this->ControlPoints[n];
    // The result goes to a separate array so that the transform does not write over coordinates it
    // is still reading.
    double moved[3];
    transform->TransformPoint(point.Position, moved);
    std::copy(moved, moved + 3, point.Position);
    this->PointModified(n);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::GetBounds(double bounds[6])
{
  // With no usable point the bounds stay uninitialized (minimum above maximum), which tells the
  // caller there is no box. Otherwise the first usable point seeds both ends and later ones widen
  // them: (1, 5, 0) and (3, 2, 0) give 1, 3, 2, 5, 0, 0.
  vtkMath::UninitializeBounds(bounds);
  bool first = true;
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    // Undefined and missing points still carry old or default coordinates, which would stretch the
    // box if they took part.
    const int status = this->ControlPoints[n].PositionStatus;
    if (status != PositionDefined && status != PositionPreview)
    {
      continue;
    }
    const double* p = this->ControlPoints[n].Position;
    for (int i = 0; i < 3; ++i)
    {
      bounds[2 * i] = first ? p[i] : std::min(bounds[2 * i], p[i]);
      bounds[2 * i + 1] = first ? p[i] : std::max(bounds[2 * i + 1], p[i]);
    }
    first = false;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::GetRASBounds(double bounds[6])
{
  // Same procedure as GetBounds, but on world positions. Each point is transformed before the
  // minimum and maximum are taken; transforming the corners of the local box would give too large
  // a box under a rotation.
  vtkMath::UninitializeBounds(bounds);
  bool first = true;
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    const int status = this->ControlPoints[n].PositionStatus;
    if (status != PositionDefined && status != PositionPreview)
    {
      continue;
    }
    double p[3];
    // The index comes from the loop, so the call cannot fail and its result is not tested.
    this->GetNthControlPointPositionWorld(n, p);
    for (int i = 0; i < 3; ++i)
    {
      bounds[2 * i] = first ? p[i] : std::min(bounds[2 * i], p[i]);
      bounds[2 * i + 1] = first ? p[i] : std::max(bounds[2 * i + 1], p[i]);
    }
    first = false;
  }
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetNumberOfDefinedControlPoints(bool includePreview) const
{
  int count = 0;
  for (const ControlPoint& point : this->ControlPoints)
  {
    // The condition adds 0 or 1. Two defined points and one preview point count as 2, or as 3 with
    // includePreview.
    count += point.PositionStatus == PositionDefined || (includePreview && point.PositionStatus == PositionPreview);
  }
  return count;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetControlPointPlacementComplete() const
{
  // A negative maximum means no limit, and such a markup never reports completion. With a maximum
  // of 2, one defined and one undefined point are not enough: the status decides, not the length
  // of the list.
  return this->MaximumNumberOfControlPoints >= 0 &&
         this->GetNumberOfDefinedControlPoints() >= this->MaximumNumberOfControlPoints;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetMaximumNumberOfControlPoints(int maximum)
{
  if (maximum == this->MaximumNumberOfControlPoints)
  {
    return;
  }
  // Groups the removals below with the change of the limit, so observers hear of them when the
  // block ends.
  int wasModifying = this->StartModify();
  this->MaximumNumberOfControlPoints = maximum;
  // Surplus points go from the end: five points and a new maximum of 3 lose index 4, then index 3.
  // A negative maximum skips the loop.
  while (maximum >= 0 && this->GetNumberOfControlPoints() > maximum)
  {
    // RemoveNthControlPoint refuses while the number is fixed, and the loop would then never end.
    // The flag is lifted for each removal and put back right after.
    const bool fixed = this->FixedNumberOfControlPoints;
    this->FixedNumberOfControlPoints = false;
    this->RemoveNthControlPoint(this->GetNumberOfControlPoints() - 1);
    this->FixedNumberOfControlPoints = fixed;
  }
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetLocked(int locked)
{
  // Setting the value it already has sends nothing. A real change sends the general modified event
  // first and LockModifiedEvent after it.
  if (this->Locked == locked)
  {
    return;
  }
  this->Locked = locked;
  this->Modified();
  this->InvokeCustomModifiedEvent(LockModifiedEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetControlPointLabelFormat(const std::string& format)
{
  // Existing labels stay as they are; the new format applies to points inserted later without a
  // label.
  if (format == this->ControlPointLabelFormat)
  {
    return;
  }
  this->ControlPointLabelFormat = format;
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GenerateControlPointLabel(int number)
{
  // Replaces "%N" by the node name and "%d" by the number in a single pass, and copies other
  // characters. With the name "F" and the number 3, "%N-%d" gives "F-3". A "%" at the end or
  // before another letter stays as written, and a "%d" inside the node name is not expanded. The
  // format never reaches a printf call, so arbitrary text in it does no more than appear in the
  // label.
  std::string label;
  const std::string& format = this->ControlPointLabelFormat;
  for (std::string::size_type i = 0; i < format.size(); ++i)
  {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'N')
    {
      // A node without a name has a null name, which must not be appended to a string.
      label += this->GetName() ? this->GetName() : "";
      ++i;
    }
    else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd')
    {
      label += std::to_string(number);
      ++i;
    }
    else
    {
      label += format[i];
    }
  }
  return label;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetControlPointPlacementStartIndex(int index)
{
  // Clamped before the comparison, so that -5 on a node already at 0 counts as no change.
  index = std::max(0, index);
  if (index == this->ControlPointPlacementStartIndex)
  {
    return;
  }
  this->ControlPointPlacementStartIndex = index;
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::NewControlPointID()
{
  // Counts up until the number is not in use. With the counter at 2 and a point that brought the
  // identifier "3", the result is "4". Removing points does not lower the counter, so a removed
  // point's generated identifier is not handed out again.
  std::string id;
  do
  {
    id = std::to_string(++this->LastControlPointID);
  } while (this->GetNthControlPointIndexByID(id.c_str()) >= 0);
  return id;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::InsertControlPoint(ControlPoint point)
{
  // The single-point add methods all end here, so the limits are enforced in one place. A fixed or
  // full list gives -1 and stays unchanged; a negative maximum means no limit. The point is passed
  // by value because its identifier and label may be filled in below.
  if (this->FixedNumberOfControlPoints || (this->MaximumNumberOfControlPoints >= 0 &&
                                            this->GetNumberOfControlPoints() >= this->MaximumNumberOfControlPoints))
  {
    return -1;
  }
  // An identifier the point brings is kept if it is free. One already in the list is replaced,
  // since a search by identifier returns a single index.
  if (point.ID.empty() || this->GetNthControlPointIndexByID(point.ID.c_str()) >= 0)
  {
    point.ID = this->NewControlPointID();
  }
  // Every new point takes the next number, named or not.
  ++this->LastControlPointNumber;
  // If the first two points were named by the caller, the third one without a label gets number 3,
  // not 1.
  if (point.Label.empty())
  {
    point.Label = this->GenerateControlPointLabel(this->LastControlPointNumber);
  }
  this->ControlPoints.push_back(point);
  int n = this->GetNumberOfControlPoints() - 1;
  // Appending shifts no index, so the valid lookup is extended in place. Leaving the new point out
  // would make it impossible to find by identifier.
  if (this->IndexByIDValid)
  {
    this->IndexByID[point.ID] = n;
  }
  // Measurements are refreshed before the events go out, so an observer reads values that match
  // the new list. PointAddedEvent comes last, when the index n is already usable.
  this->StorableModified();
  this->UpdateMeasurements();
  this->Modified();
  this->InvokePointEvent(PointAddedEvent, n);
  return n;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::AddControlPoint(const double position[3], const std::string& label)
{
  // The point is complete before it is inserted, so a single PointAddedEvent announces it and no
  // separate position event follows.
  ControlPoint point;
  point.Label = label;
  std::copy(position, position + 3, point.Position);
  point.PositionStatus = PositionDefined;
  return this->InsertControlPoint(point);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::AddControlPoint(double x, double y, double z, const std::string& label)
{
  const double position[3] = { x, y, z };
  return this->AddControlPoint(position, label);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::AddControlPointWorld(const double position[3], const std::string& label)
{
  // Appends the point first and then lets the position setter do the conversion from world
  // coordinates. Outside a modify block, PointAddedEvent is therefore sent before the position is
  // there. A full or fixed list gives -1 and nothing is set.
  int n = this->AddControlPointUndefined(label);
  if (n >= 0)
  {
    this->SetNthControlPointPositionWorld(n, position);
  }
  return n;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::AddControlPointUndefined(const std::string& label)
{
  // Position and status stay at the defaults of ControlPoint; just the label is given.
  ControlPoint point;
  point.Label = label;
  return this->InsertControlPoint(point);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::RemoveLastUnplacedControlPoint()
{
  // For an empty list n is -1, and the status getter answers PositionUndefined for it. The test n
  // < 0 below is what stops that case from passing as an unplaced point.
  const int n = this->GetNumberOfControlPoints() - 1;
  const int status = this->GetNthControlPointPositionStatus(n);
  // The removal stands last in the condition, so it runs only for a last point that is undefined
  // or in preview.
  if (n < 0 || (status != PositionUndefined && status != PositionPreview) || !this->RemoveNthControlPoint(n))
  {
    return false;
  }
  // Gives the number back: if the third point is abandoned before it is placed, the next one is
  // labelled 3 again, not 4.
  this->LastControlPointNumber = std::max(0, this->LastControlPointNumber - 1);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::RemoveNthControlPoint(int n)
{
  // Covers an index outside the list and a fixed list; neither changes anything or sends an event.
  // Methods that must shrink a fixed list lift the flag around this call.
  if (!this->ControlPointExists(n) || this->FixedNumberOfControlPoints)
  {
    return false;
  }
  // Copied now, because the point is gone by the time the lookup needs its identifier.
  const std::string removedID = this->ControlPoints[n].ID;
  this->ControlPoints.erase(this->ControlPoints.begin() + n);
  // After the erase the size equals n exactly when the last point was removed: four points without
  // index 3 leave a size of 3. Removing index 1 instead moves the points at 2 and 3 down by one,
  // so their entries would be wrong and the lookup has to be rebuilt.
  if (n == this->GetNumberOfControlPoints() && this->IndexByIDValid)
  {
    // The last point: the others keep their indices.
    this->IndexByID.erase(removedID);
  }
  else
  {
    this->InvalidateIndexByID();
  }
  this->StorableModified();
  this->UpdateMeasurements();
  this->Modified();
  // The index is where the point used to be. By now it names the point that followed, or lies just
  // past the end, so a receiver must not read the removed point through it.
  this->InvokePointEvent(PointRemovedEvent, n);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::RemoveAllControlPoints()
{
  // An empty list returns before the label number and the start index are reset below.
  if (this->ControlPoints.empty())
  {
    return;
  }
  int wasModifying = this->StartModify();
  const bool fixed = this->FixedNumberOfControlPoints;
  this->FixedNumberOfControlPoints = false;
  // Taking points from the end shifts no others and keeps the lookup usable at each step. The
  // fixed flag is lifted above because the removal would otherwise fail and the loop would not
  // end.
  while (!this->ControlPoints.empty())
  {
    this->RemoveNthControlPoint(this->GetNumberOfControlPoints() - 1);
  }
  this->FixedNumberOfControlPoints = fixed;
  // Labels start from 1 again. The identifier counter is left alone, so new points do not take
  // over identifiers generated for the removed ones.
  this->LastControlPointNumber = 0;
  this->ControlPointPlacementStartIndex = 0;
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::ReplaceControlPoints(std::vector<ControlPoint>&& points)
{
  // Exchanges the whole list in one step instead of inserting point by point. The maximum and the
  // fixed flag are not consulted, so the caller must pass a list that suits the node.
  int wasModifying = this->StartModify();
  const bool hadPoints = !this->ControlPoints.empty();
  {
    // The identifiers the points bring; the first point with one keeps it,
    // the others get new ones, which follow each other and pass over these.
    std::unordered_set<std::string> given;
    // The identifiers are collected before any is generated; otherwise a new one could take a
    // value that a later point brings. With the counter at 0, the identifiers "1", "", "1" become
    // "1", "2", "3".
    for (const ControlPoint& point : points)
    {
      if (!point.ID.empty())
      {
        given.insert(point.ID);
      }
    }
    std::unordered_set<std::string> kept;
    for (ControlPoint& point : points)
    {
      // The insertion reports false for an identifier seen earlier in the list, and that point
      // then falls through to the numbering below.
      if (!point.ID.empty() && kept.insert(point.ID).second)
      {
        continue;
      }
      do
      {
        // Checking against the given identifiers is enough: the counter only rises, so generated
        // ones cannot repeat each other.
        point.ID = std::to_string(++this->LastControlPointID);
      } while (given.count(point.ID));
    }
  }
  this->ControlPoints = std::move(points);
  // A vector that has been moved from is left in an unspecified state; clearing it leaves the
  // caller with an empty one.
  points.clear();
  this->ControlPoints.shrink_to_fit();
  // Every index may now mean another point. The flag forces a rebuild at the next search, and
  // clearing frees the old entries already.
  this->InvalidateIndexByID();
  this->IndexByID.clear();
  // Numbering goes on from the size of the list: after five points have been loaded, the next one
  // gets number 6, whatever the labels say.
  this->LastControlPointNumber = this->GetNumberOfControlPoints();
  this->ControlPointPlacementStartIndex = 0;
  this->StorableModified();
  this->UpdateMeasurements();
  this->Modified();
  // One removed and one added event stand for the entire exchange. The modify block is still open,
  // so they carry no index and receivers update the whole list. An empty list replaced by an empty
  // list sends neither.
  if (hadPoints)
  {
    this->InvokePointEvent(PointRemovedEvent, 0);
  }
  if (!this->ControlPoints.empty())
  {
    this->InvokePointEvent(PointAddedEvent, this->GetNumberOfControlPoints() - 1);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::UnsetAllControlPoints()
{
  // The points stay in the list with their labels, identifiers and last coordinates; just the
  // status changes. RemoveAllControlPoints is the method that empties the list.
  int wasModifying = this->StartModify();
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    this->UnsetNthControlPointPosition(n);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SwapControlPoints(int m, int n)
{
  // An index outside the list, or the same index twice, is ignored without an event.
  if (!this->ControlPointExists(m) || !this->ControlPointExists(n) || m == n)
  {
    return;
  }
  std::swap(this->ControlPoints[m], this->ControlPoints[n]);
  // The swap exchanges entire records, identifiers included, so both lookup entries are now wrong.
  // They are invalidated before the events because an observer may search by identifier.
  this->InvalidateIndexByID();
  int wasModifying = this->StartModify();
  this->PointModified(m);
  this->PointModified(n);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::InvokePointEvent(int event, int n)
{
  // Inside StartModify/EndModify the event is held back and sent once at
  // EndModify, for every point changed meanwhile: it then carries no index
  // (receivers update all points), and never the address of this frame's
  // index, which is gone by then.
  this->InvokeCustomModifiedEvent(event, this->GetDisableModifiedEvent() ? nullptr : &n);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::PointModified(int n, int statusEvent)
{
  // Common ending of changes to an existing point: storage mark, measurements, general event, then
  // the point events. A statusEvent of 0 means the status did not change and is not sent;
  // otherwise it precedes PointModifiedEvent.
  this->StorableModified();
  this->UpdateMeasurements();
  this->Modified();
  if (statusEvent)
  {
    this->InvokePointEvent(statusEvent, n);
  }
  this->InvokePointEvent(PointModifiedEvent, n);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetNthControlPointPosition(int n, double position[3]) const
{
  // The output is filled even on failure, so a caller that ignores the result reads the origin and
  // not uninitialized memory.
  if (!this->ControlPointExists(n))
  {
    position[0] = position[1] = position[2] = 0.0;
    return false;
  }
  std::copy(this->ControlPoints[n].Position, this->ControlPoints[n].Position + 3, position);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointPosition(int n, double x, double y, double z, int status)
{
  // A status outside the known range is dropped along with the position; the point is left as it
  // was.
  if (!this->ControlPointExists(n) || status < PositionUndefined || status > PositionMissing)
  {
    return;
  }
  ControlPoint& point = this->ControlPoints[n];
  // Compared exactly, with no tolerance. Repeating a position and status sends no events, while
  // the same position with another status does go through.
  if (point.Position[0] == x && point.Position[1] == y && point.Position[2] == z && point.PositionStatus == status)
  {
    return;
  }
  // Has to be determined before the status is overwritten below.
  const bool statusChanged = point.PositionStatus != status;
  point.Position[0] = x;
  point.Position[1] = y;
  point.Position[2] = z;
  point.PositionStatus = status;
  int statusEvent = 0;
  if (statusChanged)
  {
    // Preview has no event of its own and shares the one for undefined: going from defined to
    // preview sends PointPositionUndefinedEvent.
    statusEvent = status == PositionDefined
                    ? PointPositionDefinedEvent
                    : (status == PositionMissing ? PointPositionMissingEvent : PointPositionUndefinedEvent);
  }
  this->PointModified(n, statusEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointPosition(int n, const double position[3], int status)
{
  this->SetNthControlPointPosition(n, position[0], position[1], position[2], status);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetNthControlPointPositionWorld(int n, double position[3])
{
  // On failure the position is the origin, set by the local getter and not transformed.
  if (!this->GetNthControlPointPosition(n, position))
  {
    return false;
  }
  // Without a parent the node's own coordinates are world coordinates, and the position is
  // returned as read.
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (parent)
  {
    // A general transform can hold a chain that includes non-linear parents, which a single matrix
    // could not.
    vtkNew<vtkGeneralTransform> toWorld;
    parent->GetTransformToWorld(toWorld);
    double world[3];
    toWorld->TransformPoint(position, world);
    std::copy(world, world + 3, position);
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointPositionWorld(int n, const double position[3], int status)
{
  // Starts as a copy, so the world position is stored directly when there is no parent. What is
  // stored is local; a later change of the parent transform moves the point in the world.
  double local[3] = { position[0], position[1], position[2] };
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (parent)
  {
    vtkNew<vtkGeneralTransform> fromWorld;
    parent->GetTransformFromWorld(fromWorld);
    fromWorld->TransformPoint(position, local);
  }
  this->SetNthControlPointPosition(n, local, status);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetNthControlPointPositionStatus(int n) const
{
  // An index outside the list counts as undefined instead of being an error. GetDefinedPointWorld
  // relies on this to reject points that do not exist yet.
  return this->ControlPointExists(n) ? this->ControlPoints[n].PositionStatus : PositionUndefined;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetPointStatus(int n, int status, int event)
{
  // Changes the status and leaves the coordinates alone, which is what lets a point be unset and
  // restored. A status already in place sends no event.
  if (!this->ControlPointExists(n) || this->ControlPoints[n].PositionStatus == status)
  {
    return;
  }
  this->ControlPoints[n].PositionStatus = status;
  this->PointModified(n, event);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::UnsetNthControlPointPosition(int n)
{
  // The last position stays for a later restore.
  this->SetPointStatus(n, PositionUndefined, PointPositionUndefinedEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::ResetNthControlPointPosition(int n)
{
  // Unlike unsetting, this leaves the point in preview, so measurements and bounds still use its
  // coordinates, although the event sent is the one for undefined.
  this->SetPointStatus(n, PositionPreview, PointPositionUndefinedEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::RestoreNthControlPointPosition(int n)
{
  // Counterpart of UnsetNthControlPointPosition: the point is defined again at the coordinates it
  // kept.
  this->SetPointStatus(n, PositionDefined, PointPositionDefinedEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointPositionMissing(int n)
{
  this->SetPointStatus(n, PositionMissing, PointPositionMissingEvent);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GetNthControlPointLabel(int n) const
{
  // No such point and an empty label give the same result; a caller that must tell them apart has
  // to check the index.
  return this->ControlPointExists(n) ? this->ControlPoints[n].Label : std::string();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointLabel(int n, const std::string& label)
{
  // The member pointer selects which field of the point is set; the other plain fields below use
  // the same helper.
  this->SetPointField(n, &ControlPoint::Label, label);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GetNthControlPointDescription(int n) const
{
  return this->ControlPointExists(n) ? this->ControlPoints[n].Description : std::string();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointDescription(int n, const std::string& description)
{
  this->SetPointField(n, &ControlPoint::Description, description);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GetNthControlPointID(int n) const
{
  return this->ControlPointExists(n) ? this->ControlPoints[n].ID : std::string();
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetNthControlPointIndexByID(const char* id) const
{
  // A const method that may still fill the cached lookup. The first search after an invalidation
  // goes through the whole list, and later ones use the map.
  if (!id)
  {
    return -1;
  }
  if (!this->IndexByIDValid)
  {
    this->IndexByID.clear();
    // The first of points that share an identifier is the one found.
    for (int n = this->GetNumberOfControlPoints() - 1; n >= 0; --n)
    {
      // Going downwards lets the lower index overwrite the higher: if points 0 and 2 share an
      // identifier, 2 is stored first and then 0 replaces it.
      this->IndexByID[this->ControlPoints[n].ID] = n;
    }
    this->IndexByIDValid = true;
  }
  auto found = this->IndexByID.find(id);
  return found == this->IndexByID.end() ? -1 : found->second;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetNthControlPointSelected(int n) const
{
  // The flag getters answer false for an index outside the list, so a nonexistent point is also
  // reported as invisible.
  return this->ControlPointExists(n) && this->ControlPoints[n].Selected;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointSelected(int n, bool selected)
{
  this->SetPointField(n, &ControlPoint::Selected, selected);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetNthControlPointLocked(int n) const
{
  return this->ControlPointExists(n) && this->ControlPoints[n].Locked;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointLocked(int n, bool locked)
{
  this->SetPointField(n, &ControlPoint::Locked, locked);
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetNthControlPointVisibility(int n) const
{
  return this->ControlPointExists(n) && this->ControlPoints[n].Visibility;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthControlPointVisibility(int n, bool visible)
{
  this->SetPointField(n, &ControlPoint::Visibility, visible);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::WriteXML(ostream& of, int indent)
{
  // Writes settings of the list; the points and the measurements are not among the attributes
  // added here. The names must match those in ReadXMLAttributes.
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "locked", std::to_string(this->Locked));
  WriteXMLAttribute(of, "fixedNumberOfControlPoints", this->FixedNumberOfControlPoints ? "true" : "false");
  WriteXMLAttribute(of, "maximumNumberOfControlPoints", std::to_string(this->MaximumNumberOfControlPoints));
  WriteXMLAttribute(of, "controlPointLabelFormat", this->ControlPointLabelFormat);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name and value pairs ending with a null name, hence the step of two. The
  // tests also cover a null array and a name without a value.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "locked"))
    {
      this->SetLocked(atoi(a[1]));
    }
    else if (!strcmp(a[0], "fixedNumberOfControlPoints"))
    {
      // The exact text "true" sets the flag; other text, such as "1", clears it.
      this->SetFixedNumberOfControlPoints(!strcmp(a[1], "true"));
    }
    else if (!strcmp(a[0], "maximumNumberOfControlPoints"))
    {
      // The type's own maximum is not widened by a file.
      const int maximum = atoi(a[1]);
      // With a maximum of 2, file values of 5 and -1 are passed over and 1 is taken. A node
      // without a limit takes the file's value.
      if (this->MaximumNumberOfControlPoints < 0 || (maximum >= 0 && maximum < this->MaximumNumberOfControlPoints))
      {
        this->SetMaximumNumberOfControlPoints(maximum);
      }
    }
    else if (!strcmp(a[0], "controlPointLabelFormat"))
    {
      this->SetControlPointLabelFormat(a[1]);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(anode);
  // A source that is not a markups node contributes what the superclass copied and nothing more.
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Assigned directly, not inserted, so identifiers and labels stay those of the source and the
  // limits of this node do not cut the list.
  this->ControlPoints = node->ControlPoints;
  this->InvalidateIndexByID();
  // Set without the setter, which would trim points and send its own event; the single Modified
  // below covers these fields.
  this->MaximumNumberOfControlPoints = node->MaximumNumberOfControlPoints;
  this->FixedNumberOfControlPoints = node->FixedNumberOfControlPoints;
  this->SetLocked(node->Locked);
  this->ControlPointLabelFormat = node->ControlPointLabelFormat;
  this->ControlPointPlacementStartIndex = node->ControlPointPlacementStartIndex;
  // The counters go along with the points, so points added to the copy continue the numbering of
  // the source.
  this->LastControlPointNumber = node->LastControlPointNumber;
  this->LastControlPointID = node->LastControlPointID;
  for (int i = 0; i < node->Measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* source = vtkKSDLMeasurement::SafeDownCast(node->Measurements->GetItemAsObject(i));
    if (!source)
    {
      continue;
    }
    // Measurements are matched by name. A match is updated in place, so pointers to this node's
    // measurement stay valid, and the search stops at the first match. Measurements the source
    // does not have remain.
    vtkKSDLMeasurement* own = nullptr;
    for (int j = 0; j < this->Measurements->GetNumberOfItems() && !own; ++j)
    {
      vtkKSDLMeasurement* candidate = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(j));
      own = candidate && !strcmp(candidate->GetName(), source->GetName()) ? candidate : nullptr;
    }
    if (!own)
    {
      vtkNew<vtkKSDLMeasurement> copy;
      // The collection takes its own reference, which keeps the object alive when the vtkNew goes
      // out of scope just before Copy is called.
      this->Measurements->AddItem(copy);
      own = copy;
    }
    own->Copy(source);
  }
  this->StorableModified();
  // The copied values belong to the source, whose parent transform may differ. The block is open,
  // so this marks them pending and EndModify has them computed anew for this node.
  this->UpdateMeasurements();
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::AddControlPoint(vtkVector3d position, const std::string& label)
{
  return this->AddControlPoint(position.GetData(), label);
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::AddControlPointWorld(vtkVector3d position, const std::string& label)
{
  return this->AddControlPointWorld(position.GetData(), label);
}

//----------------------------------------------------------------------------
vtkVector3d vtkKSDLMarkupsNode::GetNthControlPointPositionVector(int n) const
{
  // Starts at the origin, which is also the result for an index outside the list.
  vtkVector3d position(0.0, 0.0, 0.0);
  this->GetNthControlPointPosition(n, position.GetData());
  return position;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::CreateDefaultDisplayNodes()
{
  // Calling this again has no effect once a markups display node is attached, and without a scene
  // there is nowhere to add one.
  if (this->GetMarkupsDisplayNode() || !this->GetScene())
  {
    return;
  }
  vtkNew<vtkKSDLMarkupsDisplayNode> displayNode;
  // The display node goes into the scene before its ID is read, since the reference below is made
  // by ID.
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* vtkKSDLMarkupsNode::GetMarkupsDisplayNode()
{
  // Null when there is no display node or when it is of another type.
  return vtkKSDLMarkupsDisplayNode::SafeDownCast(this->GetDisplayNode());
}

//----------------------------------------------------------------------------
vtkCollection* vtkKSDLMarkupsNode::GetMeasurements()
{
  // Brings the values up to date first; inside a modify block they are merely marked pending and
  // may be old. The result is the node's own collection, not a copy.
  this->UpdateMeasurements();
  return this->Measurements;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetNumberOfMeasurements()
{
  return this->Measurements->GetNumberOfItems();
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetNumberOfEnabledMeasurements()
{
  int count = 0;
  for (int i = 0; i < this->Measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(i));
    // An item that is not a measurement adds 0.
    count += measurement && measurement->GetEnabled() ? 1 : 0;
  }
  return count;
}

//----------------------------------------------------------------------------
vtkKSDLMeasurement* vtkKSDLMarkupsNode::GetNthMeasurement(int n)
{
  // Checked before the update, so a bad index costs no computation.
  if (n < 0 || n >= this->Measurements->GetNumberOfItems())
  {
    return nullptr;
  }
  this->UpdateMeasurements();
  return vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(n));
}

//----------------------------------------------------------------------------
vtkKSDLMeasurement* vtkKSDLMarkupsNode::GetMeasurement(const char* name)
{
  if (!name)
  {
    return nullptr;
  }
  for (int i = 0; i < this->Measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(i));
    // Names are compared exactly, including case. The update runs only once a match is found, and
    // the returned object still belongs to the collection.
    if (measurement && !strcmp(measurement->GetName(), name))
    {
      this->UpdateMeasurements();
      return measurement;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::AddMeasurement(vtkKSDLMeasurement* measurement)
{
  if (!measurement)
  {
    return;
  }
  // Keeps names unique: a measurement with a known name takes the old one's place at the same
  // index, so the order does not change. The name is the key and must be set before this call.
  for (int i = 0; i < this->Measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* existing = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(i));
    if (existing && !strcmp(existing->GetName(), measurement->GetName()))
    {
      this->Measurements->ReplaceItem(i, measurement);
      this->UpdateMeasurements();
      this->Modified();
      return;
    }
  }
  this->Measurements->AddItem(measurement);
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetNthMeasurementEnabled(int n, bool enabled)
{
  // vtkCollection returns null for an index outside its range, so the test below covers a bad
  // index as well.
  vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(n));
  if (!measurement || measurement->GetEnabled() == enabled)
  {
    return;
  }
  measurement->SetEnabled(enabled);
  // Enabling needs a fresh value and disabling has to clear the old one; SetMeasurementValue does
  // both according to the flag.
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::UpdateMeasurements()
{
  // UpdateMeasurementsInternal may use getters that lead back here, and the flag ends that
  // recursion. A node without measurements has nothing to compute.
  if (this->UpdatingMeasurements || this->Measurements->GetNumberOfItems() == 0)
  {
    return;
  }
  // Put off until the block closes: a hundred points added in one block cause one computation, not
  // a hundred.
  if (this->GetDisableModifiedEvent())
  {
    this->MeasurementsPending = true;
    return;
  }
  // Cleared before the computation, so a request noted from here on is not lost.
  this->MeasurementsPending = false;
  this->UpdatingMeasurements = true;
  this->UpdateMeasurementsInternal();
  this->UpdatingMeasurements = false;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::InvokePendingModifiedEvent()
{
  // Runs before the superclass sends the held events, so observers find values that match the
  // final points. While an outer block is still open, the update keeps waiting.
  if (this->MeasurementsPending && !this->GetDisableModifiedEvent())
  {
    this->UpdateMeasurements();
  }
  return this->Superclass::InvokePendingModifiedEvent();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetMeasurementValue(const char* name, bool defined, double value)
{
  // Stores the outcome of a computation under its name; a name that is not in the collection is
  // ignored. It does not mark this node as modified, which is left to the methods that changed
  // something.
  for (int i = 0; i < this->Measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(i));
    if (!measurement || strcmp(measurement->GetName(), name) != 0)
    {
      continue;
    }
    // Tested before the value is used: a disabled measurement holds no value even if one was
    // computed.
    if (!measurement->GetEnabled())
    {
      measurement->ClearValue();
      measurement->SetLastComputationResult(vtkKSDLMeasurement::NoChange);
    }
    else if (defined)
    {
      measurement->SetValue(value);
      measurement->SetLastComputationResult(vtkKSDLMeasurement::OK);
    }
    else
    {
      // Clearing keeps an earlier value from being shown after a point was unset; the result code
      // tells this case apart from a disabled measurement.
      measurement->ClearValue();
      measurement->SetLastComputationResult(vtkKSDLMeasurement::InsufficientInput);
    }
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::GetDefinedPointWorld(int n, double position[3])
{
  const int status = this->GetNthControlPointPositionStatus(n);
  // Preview points are accepted, so a measurement already has a value before its last point is
  // fixed. On false the position is not written and must not be used.
  if (status != PositionDefined && status != PositionPreview)
  {
    return false;
  }
  return this->GetNthControlPointPositionWorld(n, position);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GetPropertiesLabelText()
{
  this->UpdateMeasurements();
  std::string text;
  for (int i = 0; i < this->Measurements->GetNumberOfItems(); ++i)
  {
    vtkKSDLMeasurement* measurement = vtkKSDLMeasurement::SafeDownCast(this->Measurements->GetItemAsObject(i));
    if (!measurement || !measurement->GetEnabled() || !measurement->GetValueDefined())
    {
      continue;
    }
    // The line break goes in front of each entry but the first, so the text has no empty line at
    // either end. Two measurements give two lines of the form "name: value".
    text += (text.empty() ? "" : "\n") + std::string(measurement->GetName()) + ": " +
            this->GetMeasurementValueAsDisplayString(measurement);
  }
  return text;
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsNode::GetMeasurementValueAsDisplayString(vtkKSDLMeasurement* measurement)
{
  if (!measurement || !measurement->GetValueDefined())
  {
    return std::string();
  }
  vtkKSDLUnitNode* unit = vtkKSDLSelectionNode::GetUnitNodeInScene(this->GetScene(), "length");
  // Lengths are computed in scene coordinates, millimetres.
  if (!unit || strcmp(measurement->GetUnits(), "mm") != 0)
  {
    // The unit node is for lengths, so a measurement in degrees, for example, is printed with its
    // own unit. The same text serves when the scene has no length unit.
    return measurement->GetValueWithUnitsAsPrintableString();
  }
  return unit->GetDisplayStringFromValue(measurement->GetValue());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::GetControlPointLabels(vtkStringArray* labels)
{
  if (!labels)
  {
    return;
  }
  // Emptied first, so the array ends with one label per point, in list order and whatever the
  // status, and index n means the same in both.
  labels->Initialize();
  for (const ControlPoint& point : this->ControlPoints)
  {
    labels->InsertNextValue(point.Label);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::SetControlPointLabels(vtkStringArray* labels, vtkPoints* points)
{
  if (!labels)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Positions come first because they decide how many points there are to label. If they are
  // refused, the labels are not touched either.
  if (points && !this->SetControlPointPositionsWorld(points))
  {
    // The early return must close the block too, or the node would go on holding back its events.
    this->EndModify(wasModifying);
    return;
  }
  // Surplus labels are dropped and surplus points keep theirs: two labels for three points leave
  // the third as it is.
  const int count = std::min(static_cast<int>(labels->GetNumberOfValues()), this->GetNumberOfControlPoints());
  for (int n = 0; n < count; ++n)
  {
    this->SetNthControlPointLabel(n, labels->GetValue(n));
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNode::GetControlPointPositionsWorld(vtkPoints* points)
{
  if (!points)
  {
    return;
  }
  points->Initialize();
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    // Points without a usable position are entered as the origin instead of being skipped, which
    // keeps the indices of both lists equal. A caller has to check the status before trusting an
    // entry.
    double position[3] = { 0.0, 0.0, 0.0 };
    if (this->ControlPoints[n].PositionStatus == PositionDefined ||
        this->ControlPoints[n].PositionStatus == PositionPreview)
    {
      this->GetNthControlPointPositionWorld(n, position);
    }
    points->InsertNextPoint(position);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsNode::SetControlPointPositionsWorld(vtkPoints* points)
{
  // A null argument counts as no points: the list is emptied and the result is true.
  const int count = points ? static_cast<int>(points->GetNumberOfPoints()) : 0;
  // Refused before anything is changed, so a list that is too long leaves the present points
  // intact.
  if (this->MaximumNumberOfControlPoints >= 0 && count > this->MaximumNumberOfControlPoints)
  {
    vtkErrorMacro("SetControlPointPositionsWorld: " << count << " points, the markup takes at most "
                                                    << this->MaximumNumberOfControlPoints);
    return false;
  }
  int wasModifying = this->StartModify();
  const bool fixed = this->FixedNumberOfControlPoints;
  // A fixed number would block the removals and insertions below, and the first loop would then
  // not end. The flag is put back before the block closes.
  this->FixedNumberOfControlPoints = false;
  while (this->GetNumberOfControlPoints() > count)
  {
    this->RemoveNthControlPoint(this->GetNumberOfControlPoints() - 1);
  }
  for (int n = 0; n < count; ++n)
  {
    double position[3];
    points->GetPoint(n, position);
    // Points already there are moved and keep their identifiers, labels and flags. With two points
    // in the list and four given, two are moved and two are appended.
    if (n < this->GetNumberOfControlPoints())
    {
      this->SetNthControlPointPositionWorld(n, position);
    }
    else
    {
      // The insertion finds room here, since the maximum was checked above and the fixed flag is
      // off.
      this->AddControlPointWorld(position);
    }
  }
  this->FixedNumberOfControlPoints = fixed;
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetIndexOfName(const char* const* names, int count, const char* name)
{
  // A null name fails the loop condition at once and gives -1, like a name that is not found. The
  // entries of names themselves must not be null.
  for (int i = 0; name && i < count; ++i)
  {
    if (!strcmp(names[i], name))
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsNode::GetClosestControlPointIndexToPositionWorld(const double position[3], bool visibleOnly)
{
  if (!position)
  {
    return -1;
  }
  int closest = -1;
  double closestDistance2 = 0.0;
  vtkNew<vtkPoints> points;
  // Fetched together in world coordinates, with entry n belonging to point n. vtkPoints holds
  // single precision by default, so distances are compared at that precision.
  this->GetControlPointPositionsWorld(points);
  for (int n = 0; n < this->GetNumberOfControlPoints() && n < points->GetNumberOfPoints(); ++n)
  {
    const int status = this->ControlPoints[n].PositionStatus;
    // Without the status test, the origin entered for an unplaced point could win as the closest
    // one.
    if ((status != PositionDefined && status != PositionPreview) || (visibleOnly && !this->ControlPoints[n].Visibility))
    {
      continue;
    }
    double p[3];
    points->GetPoint(n, p);
    const double distance2 = vtkMath::Distance2BetweenPoints(p, position);
    // The first usable point is taken whatever its distance. The strict comparison keeps the lower
    // index on a tie: squared distances of 9, 4 and 4 give index 1. Squares order the points just
    // as distances do, without a root.
    if (closest < 0 || distance2 < closestDistance2)
    {
      closest = n;
      closestDistance2 = distance2;
    }
  }
  // Still -1 if no point passed the tests above.
  return closest;
}

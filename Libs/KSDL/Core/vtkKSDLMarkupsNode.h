#ifndef vtkKSDLMarkupsNode_h
#define vtkKSDLMarkupsNode_h

#include "vtkKSDLDisplayableNode.h"

#include <vtkVector.h>

#include <string>
#include <unordered_map>
#include <vector>

class vtkAbstractTransform;
class vtkCollection;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMeasurement;
class vtkPoints;
class vtkStringArray;

/// \brief Base of the markups: an ordered list of control points in the
/// node's coordinates (RAS before the parent transform).
///
/// Each control point has a label, a description, selected, locked and
/// visibility flags and a position status: undefined (no position yet),
/// preview (being placed), defined, or missing (skipped on purpose). Only
/// preview and defined points have a position that counts. A point added
/// with a position is defined.
///
/// Events, with the point index (an int*) as call data where one point is
/// concerned: PointAddedEvent, PointRemovedEvent, PointModifiedEvent (any
/// property of one point), PointPositionDefinedEvent,
/// PointPositionUndefinedEvent, PointPositionMissingEvent, and the modified
/// event for every change. LockModifiedEvent when the whole list is locked
/// or unlocked.
///
/// Subclasses fix the markup type, its display name and how many points the
/// type takes (MaximumNumberOfControlPoints, negative for no limit).
class KSDLCORE_EXPORT vtkKSDLMarkupsNode : public vtkKSDLDisplayableNode
{
public:
  vtkTypeMacro(vtkKSDLMarkupsNode, vtkKSDLDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsNode);

  enum
  {
    LockModifiedEvent = vtkKSDL::MarkupsLockModifiedEvent,
    PointAddedEvent = vtkKSDL::MarkupsPointAddedEvent,
    PointRemovedEvent = vtkKSDL::MarkupsPointRemovedEvent,
    PointPositionDefinedEvent = vtkKSDL::MarkupsPointPositionDefinedEvent,
    PointPositionUndefinedEvent = vtkKSDL::MarkupsPointPositionUndefinedEvent,
    PointModifiedEvent = vtkKSDL::MarkupsPointModifiedEvent,
    PointPositionMissingEvent = vtkKSDL::MarkupsPointPositionMissingEvent
  };

  enum PositionStatus
  {
    PositionUndefined = 0,
    PositionPreview = 1,
    PositionDefined = 2,
    PositionMissing = 3
  };
  static const char* GetPositionStatusAsString(int status);
  /// -1 for a name that is no status.
  static int GetPositionStatusFromString(const char* name);
#ifndef __VTK_WRAP__
  /// Index of \a name in the \a count names (the names of an enumeration,
  /// in value order); -1 for null or a name not listed.
  static int GetIndexOfName(const char* const* names, int count, const char* name);
#endif

  /// Name of the markup type ("Fiducial", "Line", ...).
  virtual const char* GetMarkupType()
  {
    return "Markup";
  }
  /// Name of the type shown to users ("Point List", "Line", ...).
  std::string GetTypeDisplayName() override
  {
    return "Markup";
  }
  /// Default base name of new nodes of the type ("F", "L", ...).
  std::string GetDefaultNodeNamePrefix() override
  {
    return "M";
  }

  /// "vtkKSDLMarkupsJsonStorageNode" when the scene has that class registered
  /// (by the markups logic) and \a fileName is no point-list file (.fcsv);
  /// otherwise "vtkKSDLMarkupsFiducialStorageNode".
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;
  bool CanApplyNonLinearTransforms() const override
  {
    return true;
  }
  void ApplyTransform(vtkAbstractTransform* transform) override;
  void GetRASBounds(double bounds[6]) override;
  void GetBounds(double bounds[6]) override;

  /// Gives the node a markups display node when it has none (a scene is needed).
  void CreateDefaultDisplayNodes() override;
  /// The first display node when it is a markups display node.
  vtkKSDLMarkupsDisplayNode* GetMarkupsDisplayNode();

  /// Resource paths of the icons of the type: "add a node" and "place a
  /// point and add" (the place-mode icon).
  virtual const char* GetIcon()
  {
    return ":/Icons/MarkupsGeneric.png";
  }
  virtual const char* GetAddIcon()
  {
    return ":/Icons/MarkupsGeneric.png";
  }
  virtual const char* GetPlaceAddIcon()
  {
    return ":/Icons/MarkupsGenericMouseModePlace.png";
  }

  // ---- Measurements -------------------------------------------------------
  /// The measurements of the markup (vtkKSDLMeasurement items), recomputed
  /// whenever the points change.
  vtkCollection* GetMeasurements();
  int GetNumberOfMeasurements();
  int GetNumberOfEnabledMeasurements();
  vtkKSDLMeasurement* GetNthMeasurement(int n);
  /// The measurement of that name, or null.
  vtkKSDLMeasurement* GetMeasurement(const char* name);
  /// Adds a measurement; one of the same name is replaced.
  void AddMeasurement(vtkKSDLMeasurement* measurement);
  void SetNthMeasurementEnabled(int n, bool enabled);
  /// Computes the enabled measurements from the points now (world coordinates).
  void UpdateMeasurements();
  int InvokePendingModifiedEvent() override;
  /// The value of the measurement with its unit as the scene shows it: a
  /// length (a measurement in "mm", the scene's coordinates) in the scene's
  /// length unit, with that unit's prefix, precision, suffix and scaling
  /// ("5.0000 cm"); other measurements, or a scene without a length unit, as
  /// the measurement prints itself. Empty while the value is undefined. The
  /// measurement's own value stays in scene units.
  std::string GetMeasurementValueAsDisplayString(vtkKSDLMeasurement* measurement);
  /// Every enabled measurement on its own line ("length: 12.340 mm"), each
  /// value as GetMeasurementValueAsDisplayString gives it.
  std::string GetPropertiesLabelText();

  // ---- The list ---------------------------------------------------------
  int GetNumberOfControlPoints() const
  {
    return static_cast<int>(this->ControlPoints.size());
  }
  /// Points whose position is defined or previewed.
  int GetNumberOfDefinedControlPoints(bool includePreview = false) const;
  /// Whether the list takes no more points (its maximum is reached).
  bool GetControlPointPlacementComplete() const;
  /// Largest number of points (negative: no limit). Points beyond a new,
  /// smaller maximum are removed.
  vtkGetMacro(MaximumNumberOfControlPoints, int);
  void SetMaximumNumberOfControlPoints(int maximum);
  /// Whether points may be added or removed (positions still change).
  vtkGetMacro(FixedNumberOfControlPoints, bool);
  vtkSetMacro(FixedNumberOfControlPoints, bool);
  /// A locked list cannot be edited in the views.
  vtkGetMacro(Locked, int);
  void SetLocked(int locked);
  /// Label of new points: "%N" is the node name, "%d" the point number.
  const char* GetControlPointLabelFormat() const
  {
    return this->ControlPointLabelFormat.c_str();
  }
  void SetControlPointLabelFormat(const std::string& format);
  /// The label the point with number \a number gets from the format.
  std::string GenerateControlPointLabel(int number);
  /// Index from which the views place the next points.
  int GetControlPointPlacementStartIndex() const
  {
    return this->ControlPointPlacementStartIndex;
  }
  void SetControlPointPlacementStartIndex(int index);

  /// Adds a defined point at \a position (node coordinates). Returns its
  /// index, -1 when the list is full or of fixed size.
  int AddControlPoint(const double position[3], const std::string& label = std::string());
  int AddControlPoint(double x, double y, double z, const std::string& label = std::string());
  /// Adds a point at \a position given in world coordinates.
  int AddControlPointWorld(const double position[3], const std::string& label = std::string());
  /// The same with the position as a vector.
  int AddControlPoint(vtkVector3d position, const std::string& label = std::string());
  int AddControlPointWorld(vtkVector3d position, const std::string& label = std::string());
  /// Adds a point without position (undefined). -1 when the list is full.
  int AddControlPointUndefined(const std::string& label = std::string());
  /// Removes point \a n; later points move down. False for no such point
  /// or a list of fixed size.
  bool RemoveNthControlPoint(int n);
  void RemoveAllControlPoints();
  /// Removes the last point when it has no placed position yet (undefined or
  /// preview: a point the views added while placing and nobody placed), and
  /// gives its number back to the next point. False when the last point is
  /// placed, or there is none.
  bool RemoveLastUnplacedControlPoint();
  /// Makes every point undefined (the list keeps its length).
  void UnsetAllControlPoints();
  /// Exchanges two points; nothing when an index is outside the list.
  void SwapControlPoints(int m, int n);

#ifndef __VTK_WRAP__
  /// One control point of the list, as the list keeps it.
  struct ControlPoint
  {
    std::string ID;
    std::string Label;
    std::string Description;
    double Position[3] = { 0.0, 0.0, 0.0 };
    int PositionStatus = PositionUndefined;
    bool Selected = true;
    bool Locked = false;
    bool Visibility = true;
  };
  /// Makes the list \a points, moved in, in one step: the whole list a
  /// reader read (a million points are held once, and observers hear of the
  /// change once, the measurements are computed once). Labels are taken as
  /// they are; a point without an identifier, or with one an earlier point
  /// has, gets a new one. The caller checks the list's maximum and fixed
  /// size.
  void ReplaceControlPoints(std::vector<ControlPoint>&& points);
#endif

  /// Labels of all points, in order (the array is refilled).
  void GetControlPointLabels(vtkStringArray* labels);
  /// Labels of the first points from \a labels (extra labels are ignored).
  void SetControlPointLabels(vtkStringArray* labels, vtkPoints* points = nullptr);
  /// World positions of all points, in order (the points are refilled;
  /// undefined points give the origin).
  void GetControlPointPositionsWorld(vtkPoints* points);
  /// Makes the list the given points (world coordinates), all defined,
  /// keeping the labels and properties of the first ones. False when the
  /// number exceeds the maximum.
  bool SetControlPointPositionsWorld(vtkPoints* points);

  // ---- One point --------------------------------------------------------
  bool ControlPointExists(int n) const
  {
    return n >= 0 && n < this->GetNumberOfControlPoints();
  }
  /// Position in the node's coordinates; false (zeros) for no such point.
  bool GetNthControlPointPosition(int n, double position[3]) const;
  /// The same as a vector ((0,0,0) for no such point).
  vtkVector3d GetNthControlPointPositionVector(int n) const;
  /// Sets the position; the point becomes defined (or keeps \a status).
  void SetNthControlPointPosition(int n, double x, double y, double z, int status = PositionDefined);
  void SetNthControlPointPosition(int n, const double position[3], int status = PositionDefined);
  /// Position in world coordinates (through the parent transforms).
  bool GetNthControlPointPositionWorld(int n, double position[3]);
  void SetNthControlPointPositionWorld(int n, const double position[3], int status = PositionDefined);
  int GetNthControlPointPositionStatus(int n) const;
  /// Undefined: the point loses its position.
  void UnsetNthControlPointPosition(int n);
  /// Preview: the point is the next one placed.
  void ResetNthControlPointPosition(int n);
  /// Defined again at its last position.
  void RestoreNthControlPointPosition(int n);
  /// Missing: skipped on purpose.
  void SetNthControlPointPositionMissing(int n);

  std::string GetNthControlPointLabel(int n) const;
  void SetNthControlPointLabel(int n, const std::string& label);
  std::string GetNthControlPointDescription(int n) const;
  void SetNthControlPointDescription(int n, const std::string& description);
  std::string GetNthControlPointID(int n) const;
  /// Index of the point with that identifier, -1 when none.
  int GetNthControlPointIndexByID(const char* id) const;
  bool GetNthControlPointSelected(int n) const;
  void SetNthControlPointSelected(int n, bool selected);
  bool GetNthControlPointLocked(int n) const;
  void SetNthControlPointLocked(int n, bool locked);
  bool GetNthControlPointVisibility(int n) const;
  void SetNthControlPointVisibility(int n, bool visible);
  /// Index of the placed (preview or defined) point nearest to \a position
  /// (world coordinates), only visible points with \a visibleOnly; the
  /// first of equally near points. -1 when no point qualifies.
  int GetClosestControlPointIndexToPositionWorld(const double position[3], bool visibleOnly = false);

protected:
  vtkKSDLMarkupsNode();
  ~vtkKSDLMarkupsNode() override;

  int InsertControlPoint(ControlPoint point);
#ifndef __VTK_WRAP__
  /// Sets one property of point \a n, announcing a change.
  template <typename T, typename V>
  void SetPointField(int n, T ControlPoint::*field, const V& value)
  {
    if (this->ControlPointExists(n) && !(this->ControlPoints[n].*field == value))
    {
      this->ControlPoints[n].*field = value;
      this->PointModified(n);
    }
  }
#endif
  /// Gives point \a n a position status, announcing it with \a event.
  void SetPointStatus(int n, int status, int event);
  void PointModified(int n, int statusEvent = 0);
  /// Sends a point event with the point's index as call data.
  void InvokePointEvent(int event, int n);
  std::string NewControlPointID();

  std::vector<ControlPoint> ControlPoints;
  /// Index of each point by its identifier, kept up to date by insertions
  /// and rebuilt on the next look-up after any other change of the list
  /// (identifiers are looked up on every insertion: a linear search made
  /// loading N points take N^2 steps).
  mutable std::unordered_map<std::string, int> IndexByID;
  mutable bool IndexByIDValid = true;
  void InvalidateIndexByID()
  {
    this->IndexByIDValid = false;
  }
  int MaximumNumberOfControlPoints = -1;
  bool FixedNumberOfControlPoints = false;
  int Locked = 0;
  std::string ControlPointLabelFormat = "%N-%d";
  int ControlPointPlacementStartIndex = 0;
  int LastControlPointNumber = 0;
  int LastControlPointID = 0;

  /// Computes the measurements of the type into this->Measurements; the
  /// base has none.
  virtual void UpdateMeasurementsInternal() {}
  /// World position of point n when it is preview or defined.
  bool GetDefinedPointWorld(int n, double position[3]);
  /// Sets \a name (when enabled) from \a value, or InsufficientInput.
  void SetMeasurementValue(const char* name, bool defined, double value);

  vtkCollection* Measurements = nullptr;
  bool UpdatingMeasurements = false;
  /// Measurements asked for inside a modification batch are computed once,
  /// when the batch ends (a curve's length takes all its points: computed
  /// per added point, loading N points took N^2 steps).
  bool MeasurementsPending = false;

  friend class vtkKSDLMarkupsFiducialStorageNode;

private:
  vtkKSDLMarkupsNode(const vtkKSDLMarkupsNode&) = delete;
  void operator=(const vtkKSDLMarkupsNode&) = delete;
};

#endif

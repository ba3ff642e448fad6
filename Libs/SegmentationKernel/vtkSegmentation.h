#ifndef vtkSegmentation_h
#define vtkSegmentation_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include "vtkSegmentationConverter.h"

#include <map>
#include <string>
#include <vector>

class vtkCallbackCommand;
class vtkDataObject;
class vtkOrientedImageData;
class vtkSegment;
class vtkSegmentationConversionParameters;
class vtkSegmentationConversionPath;
class vtkSegmentationConversionPaths;
class vtkSegmentationConverter;
class vtkStringArray;

/// An ordered set of segments, identified by unique string IDs, that all hold
/// the segmentation's source representation ("Binary labelmap" unless set
/// otherwise) and may hold others made from it by the converter.
///
/// Events (SegmentationEventIds; the segmentation node re-raises them with
/// the same numbers, which are defined here only). The call data is the
/// segment ID as a UTF-8 `const char*`, or null where said:
///   - SourceRepresentationModified: the source representation's name
///     changed (null), or a segment's source data changed (its ID);
///   - ContainedRepresentationNamesModified: representations were created or
///     removed (null);
///   - SegmentAdded, SegmentRemoved: after the change;
///   - SegmentModified: name, colour, tags or representations of a segment
///     changed;
///   - RepresentationModified: a representation of the segment was created,
///     re-created or removed by the segmentation (null when for all);
///   - SegmentsOrderModified: the order changed (null).
class SEGMENTATIONKERNEL_EXPORT vtkSegmentation : public vtkObject
{
public:
  static vtkSegmentation* New();
  vtkTypeMacro(vtkSegmentation, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum SegmentationEventIds
  {
    SourceRepresentationModified = 62100,
    ContainedRepresentationNamesModified = 62101,
    SegmentAdded = 62102,
    SegmentRemoved = 62103,
    SegmentModified = 62104,
    RepresentationModified = 62105,
    SegmentsOrderModified = 62106
  };

  /// How DetermineCommonLabelmapGeometry chooses the extent.
  enum ExtentComputationMode
  {
    EXTENT_REFERENCE_GEOMETRY = 0,
    EXTENT_UNION_OF_SEGMENTS = 1,
    EXTENT_UNION_OF_SEGMENTS_PADDED = 2,
    EXTENT_UNION_OF_EFFECTIVE_SEGMENTS = 3,
    EXTENT_UNION_OF_EFFECTIVE_SEGMENTS_PADDED = 4,
    /// The reference geometry's extent grown to hold the effective extent of
    /// every segment (the union of effective segments without a reference).
    EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS = 5
  };

  /// Copies segments (deep, shared labelmaps stay shared), their order, the
  /// source representation name and the conversion parameters.
  void DeepCopy(vtkSegmentation* source);
  void CopyConversionParameters(vtkSegmentation* source);

  // Segments --------------------------------------------------------------

  /// Adds \a segment under \a segmentId (a new unique ID when empty) before
  /// \a insertBeforeSegmentId (at the end when empty or unknown). A segment
  /// without the source representation is converted to it (an empty one is
  /// made when it holds nothing); representations every other segment holds
  /// are made for it too. False when the ID is taken, the segment is already
  /// here or cannot be converted.
  bool AddSegment(vtkSegment* segment, const std::string& segmentId = "",
    const std::string& insertBeforeSegmentId = "");

  /// Adds an empty segment. \a segmentId is made unique ("Segment_1", ... when
  /// empty); the name defaults to the ID (and is then marked auto-generated);
  /// without \a color a colour is picked (marked auto-generated). Returns the
  /// new ID, empty when nothing was added.
  std::string AddEmptySegment(std::string segmentId = "", std::string segmentName = "", double* color = nullptr);
  /// The colour AddEmptySegment picks for a segment added after \a index
  /// others: a palette of twelve, then colours that differ from every one
  /// before.
  static void GetDefaultSegmentColor(unsigned int index, double color[3]);

  void RemoveSegment(const std::string& segmentId);
  void RemoveSegment(vtkSegment* segment);
  void RemoveAllSegments();

  /// Null when there is no such segment.
  vtkSegment* GetSegment(const std::string& segmentId);
  vtkSegment* GetNthSegment(unsigned int index);
  /// Empty for an index out of range.
  std::string GetNthSegmentID(unsigned int index);
  int GetNumberOfSegments();
  /// Position of the segment in the order, -1 when absent.
  int GetSegmentIndex(const std::string& segmentId);
  /// Moves a segment to \a newIndex (0 to count - 1).
  bool SetSegmentIndex(const std::string& segmentId, unsigned int newIndex);
  /// Moves the listed segments, in the given order, before
  /// \a insertBeforeSegmentId (to the end when empty).
  bool ReorderSegments(std::vector<std::string> segmentIdsToMove, std::string insertBeforeSegmentId = "");

  /// IDs in segment order.
  void GetSegmentIDs(std::vector<std::string>& segmentIds);
  void GetSegmentIDs(vtkStringArray* segmentIds);
  /// IDs of the segments having \a tag (with value \a value unless empty).
  void GetSegmentIDsByTag(std::vector<std::string>& segmentIds, const std::string& tag, const std::string& value = "");
  /// Empty when the segment is not in this segmentation.
  std::string GetSegmentIdBySegment(vtkSegment* segment);

  /// \a base when free, else base_1, base_2, ...; an empty base gives
  /// "Segment_1", "Segment_2", ...
  std::string GenerateUniqueSegmentID(std::string base = "");

  /// True when the segment can be added as it is: this segmentation has no
  /// segment yet, or the segment holds the source representation (or nothing).
  bool CanAcceptSegment(vtkSegment* segment);
  /// Copies a segment of \a fromSegmentation into this one (same ID when
  /// free), then removes it from the source when asked.
  bool CopySegmentFromSegmentation(vtkSegmentation* fromSegmentation, std::string segmentId,
    bool removeFromSource = false);

  // Representations -------------------------------------------------------

  std::string GetSourceRepresentationName() { return this->SourceRepresentationName; }
  /// Names the source representation. The data of the segments is kept.
  void SetSourceRepresentationName(const std::string& representationName);

  /// True when there is a segment and every segment holds the representation.
  bool ContainsRepresentation(const std::string& representationName);
  /// Representations held by every segment (sorted).
  void GetContainedRepresentationNames(std::vector<std::string>& representationNames);

  /// Makes the representation for every segment by the cheapest path from
  /// the source, with the stored conversion parameters. Without
  /// \a alwaysConvert nothing is done when it is already there. While many
  /// segments are converted, the segmentation invokes
  /// vtkCommand::ProgressEvent with the fraction done (a double); an observer
  /// that sets its abort flag cancels the conversion: the representation is
  /// then taken from every segment and false returned.
  bool CreateRepresentation(const std::string& targetRepresentationName, bool alwaysConvert = false);
  /// Converts along \a path with \a parameters (values missing there come
  /// from the stored ones).
  bool CreateRepresentation(vtkSegmentationConversionPath* path, vtkSegmentationConversionParameters* parameters);
  /// Removes a representation from every segment; the source cannot be removed.
  bool RemoveRepresentation(const std::string& representationName);
  /// Every conversion path from the source representation to the target.
  void GetPossibleConversions(const std::string& targetRepresentationName, vtkSegmentationConversionPaths* paths);

  vtkSegmentationConverter* GetConverter() { return this->Converter; }

  /// Re-makes the non-source representations of a segment (of every segment
  /// when empty) from its source and invokes SourceRepresentationModified.
  /// Runs by itself when source data change, unless switched off below.
  void UpdateNonSourceRepresentations(const std::string& segmentId = "");
  /// Switches the automatic update above; returns the previous state.
  bool SetSourceRepresentationModifiedEnabled(bool enabled);

  // Shared labelmap layers ------------------------------------------------

  /// Number of distinct data objects of the representation among the segments.
  int GetNumberOfLayers(const std::string& representationName = "Binary labelmap");
  /// Layer of the segment (order of first use), -1 when it has none.
  int GetLayerIndex(const std::string& segmentId, const std::string& representationName = "Binary labelmap");

  /// Puts the binary labelmaps of the segments into as few shared layers as
  /// possible: a segment joins the first layer where it overlaps no other
  /// segment, with the next free label value (layers hold up to 255). With
  /// \a forceToSingleLayer all go into one layer (a later segment wins where
  /// they overlap; 16-bit labels beyond 255 segments). The layers take the
  /// common labelmap geometry: the shapes are kept, resampled only for a
  /// segment on another grid. False when the source representation is not a
  /// labelmap.
  bool CollapseBinaryLabelmaps(bool forceToSingleLayer = false);
  /// Gives a segment of a shared layer a labelmap of its own (label value 1);
  /// its voxels are cleared from the shared layer.
  bool SeparateSegmentLabelmap(const std::string& segmentId);

  // Geometry --------------------------------------------------------------

  /// Serialised geometry (see vtkSegmentationConverter) that holds the
  /// labelmaps of \a segmentIds (all when empty): the reference image
  /// geometry when set, else the first labelmap's grid; the extent by
  /// \a extentComputationMode. Empty when there is no geometry at all.
  std::string DetermineCommonLabelmapGeometry(int extentComputationMode = EXTENT_UNION_OF_SEGMENTS,
    const std::vector<std::string>& segmentIds = {});
  /// The extent part of the above, in the index space of \a geometryImage.
  void DetermineCommonLabelmapExtent(int commonExtent[6], vtkOrientedImageData* geometryImage,
    const std::vector<std::string>& segmentIds = {}, bool computeEffectiveExtent = false, bool addPadding = false);

protected:
  vtkSegmentation();
  ~vtkSegmentation() override;

  static void OnSegmentModified(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  static void OnSourceDataModified(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  /// Observes exactly the source data objects the segments hold.
  void UpdateSourceObservers();
  /// An empty object for a representation (labelmaps get the reference geometry).
  vtkSmartPointer<vtkDataObject> CreateEmptyRepresentation(const std::string& representationName);
  /// Converts one segment to a representation it lacks, from any it holds.
  bool ConvertSegment(vtkSegment* segment, const std::string& targetRepresentationName);
  /// Runs the rules of \a path in turn on \a segments.
  bool ApplyConversionPath(vtkSegmentationConversionPath* path, vtkSegmentationConversionParameters* parameters,
    const std::vector<vtkSegment*>& segments);

  std::map<std::string, vtkSmartPointer<vtkSegment>> Segments;
  std::vector<std::string> SegmentIds;
  std::map<vtkSegment*, unsigned long> SegmentObservers;
  std::map<vtkSmartPointer<vtkDataObject>, unsigned long> SourceObservers;
  std::string SourceRepresentationName;
  vtkSmartPointer<vtkSegmentationConverter> Converter;
  vtkSmartPointer<vtkCallbackCommand> SegmentCallback;
  vtkSmartPointer<vtkCallbackCommand> SourceCallback;
  bool SegmentModifiedEnabled{ true };
  bool SourceRepresentationModifiedEnabled{ true };
  bool UpdatingRepresentations{ false };

private:
  vtkSegmentation(const vtkSegmentation&) = delete;
  void operator=(const vtkSegmentation&) = delete;
};

#endif

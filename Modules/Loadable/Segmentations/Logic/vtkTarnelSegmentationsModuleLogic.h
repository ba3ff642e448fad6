#ifndef vtkTarnelSegmentationsModuleLogic_h
#define vtkTarnelSegmentationsModuleLogic_h

#include "vtkTarnelModuleLogic.h"
#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkWeakPointer.h>

#include <functional>
#include <string>
#include <vector>

class vtkKSDLColorTableNode;
class vtkKSDLLabelMapVolumeNode;
class vtkKSDLMessageCollection;
class vtkKSDLModelNode;
class vtkKSDLScene;
class vtkKSDLSegmentationNode;
class vtkKSDLVolumeNode;
class vtkOrientedImageData;
class vtkSegment;
class vtkSegmentation;
class vtkStringArray;
class vtkTarnelTerminologiesModuleLogic;

/// \brief Logic of the Segmentations module: the editing status of segments
/// (kept as a segment tag), the import of label map volumes and models as
/// segments, and the export of segments to label map volumes, models and
/// files.
///
/// Imports add all their segments or none: when one cannot be added the
/// segmentation is left as it was. Label map imports give one segment per
/// label value present, named and coloured after the label map's colour
/// table entry when it has one, with their voxels in the segmentation's
/// labelmap geometry (resampled, nearest neighbour, when the label map's
/// grid differs).
///
/// Exports read the segments' representations in world (RAS) space. Label map
/// exports give every exported segment its own label value: the index of the
/// colour-table entry named like the segment when a colour table is given,
/// else its position in the exported list plus one. Segments that overlap are
/// written in list order, later segments over earlier ones.
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelSegmentationsModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelSegmentationsModuleLogic* New();
  vtkTypeMacro(vtkTarnelSegmentationsModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum SegmentStatus
  {
    NotStarted = 0,
    InProgress = 1,
    Completed = 2,
    Flagged = 3,
    LastStatus
  };

  /// Name of the segment tag that holds the status.
  static const char* GetStatusTagName() { return "Segmentation.Status"; }
  /// "notstarted", "inprogress", "completed", "flagged"; empty for others.
  static const char* GetSegmentStatusAsMachineReadableString(int status);
  /// "Not started", "In progress", "Completed", "Flagged"; empty for others.
  static const char* GetSegmentStatusAsHumanReadableString(int status);
  /// The status of a machine-readable name; -1 for an unknown name.
  static int GetSegmentStatusFromMachineReadableString(const std::string& name);
  /// Status of the segment (NotStarted when no tag or an unknown tag value;
  /// -1 for no segment).
  static int GetSegmentStatus(vtkSegment* segment);
  static void SetSegmentStatus(vtkSegment* segment, int status);

  /// Reads a segmentation file (.seg.nrrd, .seg.nhdr, .nrrd, .nhdr, the
  /// closed-surface .seg.vtm or a .nii/.nii.gz/.hdr label image) into a new
  /// segmentation node of the scene, named \a nodeName when given (else after
  /// the file), with its storage and display nodes. With \a autoOpacities a
  /// segment that holds others is shown more transparent in 3D the more
  /// levels of segments it holds (SetSegmentOpacities3DByContainment). With a
  /// colour table, segments read from a plain label image take the name and
  /// colour of their label value's entry. Null when the file cannot be read
  /// whole: nothing is added, and the reasons are in \a userMessages.
  vtkKSDLSegmentationNode* LoadSegmentationFromFile(const char* fileName, bool autoOpacities = true,
    const char* nodeName = nullptr, vtkKSDLColorTableNode* colorTableNode = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);

  /// Sets the 3D opacity of every segment from the segments it holds: a
  /// segment whose bounds hold the bounds of others gets 1 / (1 + depth),
  /// depth being the longest chain of segments nested inside it; a segment
  /// that holds none stays opaque. False without a display node.
  static bool SetSegmentOpacities3DByContainment(vtkKSDLSegmentationNode* segmentationNode);

  /// Whether new segmentations of the scene smooth their closed surfaces:
  /// kept in the scene's default segmentation node (its "Smoothing factor"
  /// conversion parameter, negative when off).
  void SetDefaultSurfaceSmoothingEnabled(bool enabled);
  bool GetDefaultSurfaceSmoothingEnabled();
  /// The overwrite mode of new segment editor nodes of the scene (kept in
  /// the scene's default segment editor node).
  void SetDefaultOverwriteMode(int mode);
  int GetDefaultOverwriteMode();

  /// Empties the segment: its labelmap voxels (only its own label value in a
  /// shared layer) or its surface. False when node or segment is missing.
  static bool ClearSegment(vtkKSDLSegmentationNode* segmentationNode, const std::string& segmentID);

  /// Geometry of a volume node as an oriented image (image-to-world matrix
  /// and extent, no scalars). False when the volume has no image or its
  /// IJK-to-RAS matrix has a zero spacing or collapsed axes.
  static bool GetVolumeGeometry(vtkKSDLVolumeNode* volumeNode, vtkOrientedImageData* geometry);

  /// Merges the binary labelmaps of \a segmentIDs (all when empty) into one
  /// label image. The grid is the reference volume's when one is given, else
  /// the segmentation's common labelmap geometry with the extent chosen by
  /// \a extentComputationMode (vtkSegmentation::ExtentComputationMode).
  /// Segments without a binary labelmap are converted first. False (and
  /// \a labelImage emptied) on failure.
  static bool GenerateMergedLabelmap(vtkKSDLSegmentationNode* segmentationNode,
    const std::vector<std::string>& segmentIDs, vtkOrientedImageData* labelImage,
    vtkKSDLVolumeNode* referenceVolumeNode = nullptr, int extentComputationMode = 3,
    vtkKSDLColorTableNode* colorTableNode = nullptr);

  /// A new colour table node in \a scene, named after \a name (made unique),
  /// with one entry per segment of \a segmentIDs (all when empty): entry
  /// i + 1 the name and colour of the i-th, entry 0 the transparent
  /// background. Null without scene or segmentation.
  static vtkKSDLColorTableNode* AddSegmentsColorTableNode(vtkKSDLScene* scene, vtkSegmentation* segmentation,
    const std::vector<std::string>& segmentIDs, const std::string& name);

  /// Fills \a labelmapNode with the merged labelmap of the segments (its
  /// image, IJK-to-RAS matrix and colour node). The colour node is
  /// \a colorTableNode when given (the segments take the values of their
  /// names in it); otherwise, for a label map in a scene, a new colour table
  /// whose entries 1, 2, ... carry the exported segments' names and colours,
  /// named after the label map.
  static bool ExportSegmentsToLabelmapNode(vtkKSDLSegmentationNode* segmentationNode,
    const std::vector<std::string>& segmentIDs, vtkKSDLLabelMapVolumeNode* labelmapNode,
    vtkKSDLVolumeNode* referenceVolumeNode = nullptr, int extentComputationMode = 3,
    vtkKSDLColorTableNode* colorTableNode = nullptr);
  static bool ExportAllSegmentsToLabelmapNode(vtkKSDLSegmentationNode* segmentationNode,
    vtkKSDLLabelMapVolumeNode* labelmapNode, int extentComputationMode = 3);

  /// The visible segments of the segmentation's display node (none without
  /// one). False when no segment is visible.
  static bool ExportVisibleSegmentsToLabelmapNode(vtkKSDLSegmentationNode* segmentationNode,
    vtkKSDLLabelMapVolumeNode* labelmapNode, vtkKSDLVolumeNode* referenceVolumeNode = nullptr,
    int extentComputationMode = 3, vtkKSDLColorTableNode* colorTableNode = nullptr);

  /// Adds one model node per segment to the segmentation node's scene with
  /// the segment's closed surface (created when missing), name and colour.
  /// The new nodes are appended to \a modelNodes when given. On failure no
  /// model is left behind.
  static bool ExportSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
    const std::vector<std::string>& segmentIDs, std::vector<vtkKSDLModelNode*>* modelNodes = nullptr);
  /// The same, with the models placed under the subject hierarchy item
  /// \a folderItemId (a folder, study or patient item of the scene's
  /// subject hierarchy). False (nothing added) when the item is not there.
  static bool ExportSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
    const std::vector<std::string>& segmentIDs, vtkIdType folderItemId);
  static bool ExportVisibleSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode, vtkIdType folderItemId);
#ifndef __VTK_WRAP__
  /// How far an export of models has come: called with the number of models
  /// made and the number to make, after each one; answers false to cancel.
  using ExportProgress = std::function<bool(int done, int total)>;
  /// ExportSegmentsToModels into the item \a folderItemId, telling
  /// \a progress. A cancelled export takes back the models it made and
  /// returns false.
  static bool ExportSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode,
    const std::vector<std::string>& segmentIDs, vtkIdType folderItemId, const ExportProgress& progress);
  static bool ExportVisibleSegmentsToModels(vtkKSDLSegmentationNode* segmentationNode, vtkIdType folderItemId,
    const ExportProgress& progress);
#endif

  /// Adds one segment per label value (other than 0) present in the label
  /// map, before the segment \a insertBeforeSegmentId (at the end when empty
  /// or unknown). Label values must be whole numbers. False, with the reason
  /// in \a userMessages when given, for missing nodes, a label map without
  /// voxels or without any label, values that are not labels, a grid that
  /// cannot be resampled, or segments that cannot be added; the segmentation
  /// is then unchanged. While the segments are added, the segmentation
  /// invokes vtkCommand::ProgressEvent with the fraction added (a double).
  static bool ImportLabelmapToSegmentationNode(vtkKSDLLabelMapVolumeNode* labelmapNode,
    vtkKSDLSegmentationNode* segmentationNode, const std::string& insertBeforeSegmentId = "",
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// The same, and each new segment whose name (from the colour table) is
  /// the label or code meaning of a type of the loaded terminology context
  /// \a terminologyContextName (letter case, '_' and ' ' not told apart)
  /// gets that terminology entry; a colour-table entry that carries its own
  /// terminology gives that one. An empty or unknown context name maps no
  /// names (an unknown one adds a warning to \a userMessages).
  bool ImportLabelmapToSegmentationNodeWithTerminology(vtkKSDLLabelMapVolumeNode* labelmapNode,
    vtkKSDLSegmentationNode* segmentationNode, const std::string& terminologyContextName,
    const std::string& insertBeforeSegmentId = "", vtkKSDLMessageCollection* userMessages = nullptr);

  /// Adds the model's surface (in the segmentation's coordinates) as a
  /// closed-surface segment named and coloured like the model. An empty
  /// segmentation takes "Closed surface" as its source representation; one
  /// with another source gets the segment converted to it. False (nothing
  /// added) for a model without points or a surface that cannot be
  /// converted: points that are not finite, or a surface that covers no
  /// voxel of a labelmap segmentation's grid (an open surface, or one
  /// smaller than a voxel). The reason goes into \a userMessages when given.
  static bool ImportModelToSegmentationNode(vtkKSDLModelNode* modelNode, vtkKSDLSegmentationNode* segmentationNode,
    const std::string& insertBeforeSegmentId = "", vtkKSDLMessageCollection* userMessages = nullptr);
  /// Imports every model below the subject hierarchy item \a folderItemId
  /// (at any depth, in hierarchy order). False, nothing added, when the item
  /// holds no model or one of them cannot be imported.
  static bool ImportModelsToSegmentationNode(vtkIdType folderItemId, vtkKSDLSegmentationNode* segmentationNode,
    const std::string& insertBeforeSegmentId = "");

  /// The segmentation node of \a scene that holds \a segmentation; null when
  /// none does.
  static vtkKSDLSegmentationNode* GetSegmentationNodeForSegmentation(vtkKSDLScene* scene,
    vtkSegmentation* segmentation);
  /// The segmentation node that a subject hierarchy item stands for: the
  /// item's own data node, or for a segment item the segmentation node of
  /// its parent. Null otherwise.
  static vtkKSDLSegmentationNode* GetSegmentationNodeForSegmentSubjectHierarchyItem(vtkIdType itemId,
    vtkKSDLScene* scene);
  /// The segment that a segment item (an item with a "segmentID" attribute
  /// under the item of a segmentation node) stands for; null otherwise.
  static vtkSegment* GetSegmentForSegmentSubjectHierarchyItem(vtkIdType itemId, vtkKSDLScene* scene);

  /// Puts the segments' binary labelmaps into as few shared layers as
  /// possible (vtkSegmentation::CollapseBinaryLabelmaps); with
  /// \a forceToSingleLayer into one, where later segments win over earlier
  /// ones they overlap. False without a segmentation or when its source
  /// representation is not a binary labelmap.
  static bool CollapseBinaryLabelmaps(vtkKSDLSegmentationNode* segmentationNode, bool forceToSingleLayer);

  /// The Terminologies logic that maps imported labels to terminology
  /// entries. Unless set, the logic registered as module "Terminologies"
  /// with the application logic. Held weakly.
  void SetTerminologiesLogic(vtkTarnelTerminologiesModuleLogic* logic);
  vtkTarnelTerminologiesModuleLogic* GetTerminologiesLogic();

  /// Writes the closed surfaces of the segments into \a destinationFolder as
  /// "STL" or "OBJ" files, one per segment named after the segment (or one
  /// file named after the node when \a merge), in LPS or RAS coordinates,
  /// scaled by \a sizeScale. No \a segmentIDs means every segment, an empty
  /// list none (nothing is written). False when anything could not be written.
  static bool ExportSegmentsClosedSurfaceRepresentationToFiles(const std::string& destinationFolder,
    vtkKSDLSegmentationNode* segmentationNode, vtkStringArray* segmentIDs = nullptr,
    const std::string& fileFormat = "STL", bool lps = true, double sizeScale = 1.0, bool merge = false);

  /// Writes the merged labelmap of the segments into \a destinationFolder as
  /// one volume file named after the segmentation node with \a extension
  /// (no \a segmentIDs means every segment; an empty list writes nothing and
  /// fails)
  /// (".nrrd", ".nhdr", ".nii.gz", ...).
  static bool ExportSegmentsBinaryLabelmapRepresentationToFiles(const std::string& destinationFolder,
    vtkKSDLSegmentationNode* segmentationNode, vtkStringArray* segmentIDs = nullptr,
    const std::string& extension = ".nrrd", bool useCompression = false,
    vtkKSDLVolumeNode* referenceVolumeNode = nullptr, int extentComputationMode = 3,
    vtkKSDLColorTableNode* colorTableNode = nullptr);

  /// A segment or node name made safe as a file name: path separators,
  /// control and reserved characters become '_', leading dots are dropped,
  /// reserved device names get a '_' appended; never empty.
  static std::string SafeFileName(const std::string& name);

  /// True when the effective (non-zero) extent of the segments' labelmaps
  /// reaches outside the reference geometry.
  static bool IsSegmentationExentOutsideReferenceGeometry(vtkOrientedImageData* referenceGeometry,
    vtkOrientedImageData* segmentationGeometry);
  static bool IsEffectiveExentOutsideReferenceVolume(vtkKSDLVolumeNode* referenceVolumeNode,
    vtkKSDLSegmentationNode* segmentationNode, vtkStringArray* segmentIDs = nullptr);

protected:
  vtkTarnelSegmentationsModuleLogic();
  ~vtkTarnelSegmentationsModuleLogic() override;

  /// The import of ImportLabelmapToSegmentationNode; gives the IDs of the
  /// new segments and their label values, in the same order.
  static bool ImportLabelmap(vtkKSDLLabelMapVolumeNode* labelmapNode, vtkKSDLSegmentationNode* segmentationNode,
    const std::string& insertBeforeSegmentId, vtkKSDLMessageCollection* userMessages,
    std::vector<std::string>& addedIds, std::vector<int>& addedLabels);

  /// Puts the default smoothing and overwrite mode into the new scene.
  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void UpdateDefaultNodes();

  bool DefaultSurfaceSmoothingEnabled = true;
  int DefaultOverwriteMode = 0;
  vtkWeakPointer<vtkTarnelTerminologiesModuleLogic> TerminologiesLogic;

private:
  vtkTarnelSegmentationsModuleLogic(const vtkTarnelSegmentationsModuleLogic&) = delete;
  void operator=(const vtkTarnelSegmentationsModuleLogic&) = delete;
};

#endif

#ifndef vtkTarnelVolumesLogic_h
#define vtkTarnelVolumesLogic_h

#include "vtkTarnelVolumesModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkKSDLLabelMapVolumeNode;
class vtkKSDLMessageCollection;
class vtkKSDLScalarVolumeNode;
class vtkKSDLScene;
class vtkKSDLScalarVolumeDisplayNode;
class vtkKSDLStorageNode;
class vtkKSDLVolumeDisplayNode;
class vtkKSDLVolumeNode;
class vtkStringArray;

/// \brief Logic of the Volumes module: reads volume files into the scene and
/// converts volumes between scalar volumes and label maps.
///
/// A volume file becomes a volume node of the kind its content asks for
/// (diffusion-weighted and diffusion-tensor NRRD files, images of several
/// components per voxel, scalar images, scalar images as label maps), with
/// its display node and the storage node it was read through. A file that
/// cannot be read adds nothing to the scene.
class VTKTARNELVOLUMESMODULELOGIC_EXPORT vtkTarnelVolumesLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelVolumesLogic* New();
  vtkTypeMacro(vtkTarnelVolumesLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Bits of the loading options of AddArchetypeVolume().
  enum LoadingOptions
  {
    LabelMap = 1,           ///< a label map volume
    CenterImage = 2,        ///< the volume centred on the origin
    SingleFile = 4,         ///< only the named file, no series
    AutoWindowLevel = 8,    ///< window and level computed from the voxels
    DiscardOrientation = 16 ///< the axis directions of the header ignored
  };

  /// Reads \a fileName (or the series it belongs to; \a fileList, when not
  /// null, names the files of the series) into a new volume node named
  /// after \a volumeName (made unique in the scene). Returns the node, or
  /// null when the file could not be read: the reasons are then kept in the
  /// messages (GetLastReadMessages()) and the scene is as it was.
  vtkKSDLVolumeNode* AddArchetypeVolume(const char* fileName, const char* volumeName, int loadingOptions = 0,
    vtkStringArray* fileList = nullptr);
  /// The nodes a node-set factory makes for one volume file: the volume,
  /// its display and its storage node (already in the scene and referenced
  /// by the volume).
  struct ArchetypeVolumeNodeSet
  {
    explicit ArchetypeVolumeNodeSet(vtkKSDLScene* scene = nullptr);
    vtkSmartPointer<vtkKSDLVolumeNode> Node;
    vtkSmartPointer<vtkKSDLVolumeDisplayNode> DisplayNode;
    vtkSmartPointer<vtkKSDLStorageNode> StorageNode;
    vtkSmartPointer<vtkKSDLScene> Scene;
    bool LabelMap = false;
  };
#ifndef __VTK_WRAP__
  /// Makes the node set for the volume \a volumeName in \a scene, given the
  /// loading options of AddArchetypeVolume().
  typedef ArchetypeVolumeNodeSet (
    *ArchetypeVolumeNodeSetFactory)(std::string& volumeName, vtkKSDLScene* scene, int loadingOptions);
  /// Adds a factory that AddArchetypeVolume() tries, latest first, before
  /// its own kinds of volume: when the factory's storage node reads the file
  /// its nodes are the result, otherwise they are removed again and the
  /// next way is tried. A factory is added once.
  void PreRegisterArchetypeVolumeNodeSetFactory(ArchetypeVolumeNodeSetFactory factory);
#endif
  /// How many node-set factories were pre-registered.
  int GetNumberOfPreRegisteredArchetypeVolumeNodeSetFactories() const;

  /// The messages of the latest AddArchetypeVolume().
  vtkKSDLMessageCollection* GetLastReadMessages() const;

  /// Fills \a labelNode with the voxels (cast to a signed short integer type
  /// when they are not integers), geometry and transform of \a inputVolume
  /// and gives it a label map display. Returns \a labelNode, or null when
  /// either node is missing or the input holds no image.
  vtkKSDLLabelMapVolumeNode* CreateLabelVolumeFromVolume(vtkKSDLScene* scene, vtkKSDLLabelMapVolumeNode* labelNode,
    vtkKSDLVolumeNode* inputVolume);
  /// Fills \a scalarNode with the voxels, geometry and transform of
  /// \a inputVolume and gives it a greyscale display. Returns \a scalarNode,
  /// or null when either node is missing or the input holds no image.
  vtkKSDLScalarVolumeNode* CreateScalarVolumeFromVolume(vtkKSDLScene* scene, vtkKSDLScalarVolumeNode* scalarNode,
    vtkKSDLVolumeNode* inputVolume);

  /// A one-click display setting of scalar volumes (window/level and,
  /// when not empty, a colour table).
  struct VolumeDisplayPreset
  {
    std::string id;
    std::string name;
    std::string description;
    std::string icon;
    double window = 0.0;
    double level = 0.0;
    std::string colorNodeID;
  };
  /// The presets offered, in display order.
  std::vector<std::string> GetVolumeDisplayPresetIDs() const;
  /// The preset of that identifier (an empty record when unknown).
  VolumeDisplayPreset GetVolumeDisplayPreset(const std::string& presetId) const;
  /// Sets the preset's fixed window/level (and colour table, when the scene
  /// has it) on \a displayNode. False for a missing node or unknown preset.
  bool ApplyVolumeDisplayPreset(vtkKSDLScalarVolumeDisplayNode* displayNode, const std::string& presetId);
  /// The identifier of the preset \a displayNode shows: the first whose
  /// window and level it has (automatic window/level off) and, for a preset
  /// with a colour table present in the scene, whose colour table it uses.
  /// Empty when none matches or the node is not a scalar volume display.
  std::string GetAppliedVolumeDisplayPresetId(vtkKSDLVolumeDisplayNode* displayNode) const;

protected:
  vtkTarnelVolumesLogic();
  ~vtkTarnelVolumesLogic() override;

private:
  /// How a read as one kind of volume ended.
  enum class ReadOutcome
  {
    Read,
    /// A scalar read refused a file of several components per voxel.
    RefusedComponents,
    Failed
  };
  /// Creates a node of \a nodeClass with a storage node of \a storageClass
  /// and reads the file into \a volume; adds nothing when the read fails.
  ReadOutcome ReadVolume(const std::string& nodeClass, const std::string& storageClass, const char* fileName,
    const char* volumeName, int loadingOptions, vtkStringArray* fileList, vtkKSDLVolumeNode*& volume);
  /// Reads the file through a pre-registered factory's nodes; null (and the
  /// nodes removed) when its storage node does not read the file.
  vtkKSDLVolumeNode* ReadVolumeWithFactory(int factoryIndex, const char* fileName, const char* volumeName,
    int loadingOptions, vtkStringArray* fileList);
  void SetDefaultDisplay(vtkKSDLVolumeNode* volume, int loadingOptions);
  bool CopyVolumeContent(vtkKSDLScene* scene, vtkKSDLVolumeNode* output, vtkKSDLVolumeNode* input, bool toLabels);

  vtkKSDLMessageCollection* LastReadMessages;
#ifndef __VTK_WRAP__
  std::vector<ArchetypeVolumeNodeSetFactory> PreRegisteredFactories;
#endif

  vtkTarnelVolumesLogic(const vtkTarnelVolumesLogic&) = delete;
  void operator=(const vtkTarnelVolumesLogic&) = delete;
};

#endif

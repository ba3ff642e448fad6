#ifndef vtkTarnelMultiVolumeExplorerLogic_h
#define vtkTarnelMultiVolumeExplorerLogic_h

#include "vtkTarnelMultiVolumeExplorerModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>
#include <vector>

class vtkTarnelVolumesLogic;

/// \brief Logic of the Multi-Volume Explorer: registers the multi-volume
/// node classes with the scene, makes the Volumes logic read multi-frame
/// NRRD files ("MultiVolume.NumberOfFrames" in the header) into
/// multi-volume nodes, and stores a list of image files as one volume file.
///
/// It keeps no state of its own; its operations besides the node
/// registration are there for scripts and the module's panel.
class VTKTARNELMULTIVOLUMEEXPLORERMODULELOGIC_EXPORT vtkTarnelMultiVolumeExplorerLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelMultiVolumeExplorerLogic* New();
  vtkTypeMacro(vtkTarnelMultiVolumeExplorerLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Registers vtkKSDLMultiVolumeNode, vtkKSDLMultiVolumeDisplayNode and
  /// vtkKSDLMultiVolumeStorageNode with the scene (nothing without a scene).
  virtual void RegisterNodes();

  /// Observes the scene's node-added, node-removed and end-of-batch events
  /// (nothing to do on them).
  void InitializeEventListeners();

  /// Makes \a volumesLogic read multi-volume files into multi-volume nodes
  /// (nothing when it is null).
  void RegisterArchetypeVolumeNodeSetFactory(vtkTarnelVolumesLogic* volumesLogic);

  /// Reads the image files \a fileNames, in order, as one volume (one slice
  /// per file, or one volume when the list names one volume file) and
  /// writes it to \a outputFileName as NRRD. Returns false, with the reason
  /// in the error output, when the list is empty or the read or the write
  /// fails; a failed write leaves an existing output file as it was.
  bool StoreVolumeNode(const std::vector<std::string>& fileNames, const std::string& outputFileName);

protected:
  vtkTarnelMultiVolumeExplorerLogic();
  ~vtkTarnelMultiVolumeExplorerLogic() override;

  /// Keeps the scene, observes its events (InitializeEventListeners) and
  /// registers the node classes.
  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  /// After a batch of scene changes: the logic keeps no state to update.
  virtual void UpdateFromKSDLScene();
  void OnKSDLSceneEndBatchProcess() override { this->UpdateFromKSDLScene(); }

private:
  vtkTarnelMultiVolumeExplorerLogic(const vtkTarnelMultiVolumeExplorerLogic&) = delete;
  void operator=(const vtkTarnelMultiVolumeExplorerLogic&) = delete;
};

#endif

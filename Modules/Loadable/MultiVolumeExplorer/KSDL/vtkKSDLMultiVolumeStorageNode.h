#ifndef vtkKSDLMultiVolumeStorageNode_h
#define vtkKSDLMultiVolumeStorageNode_h

#include "vtkTarnelMultiVolumeExplorerModuleKSDLExport.h"

#include <vtkKSDLNRRDStorageNode.h>

/// \brief Reads and writes multi-volumes as NRRD files whose header carries
/// "MultiVolume.NumberOfFrames": the frames are the file's non-spatial axis
/// (the components of the image).
///
/// A NRRD file without that key is not read by this node (the read fails
/// without a message, so that the file can be read as another kind of
/// volume). Every header key of the file becomes an attribute of the node.
/// Writing puts the frames on a "list" axis and writes the node's
/// "MultiVolume." attributes back as header keys, the number of frames set
/// to the image's components.
class VTKTARNELMULTIVOLUMEEXPLORERMODULEKSDL_EXPORT vtkKSDLMultiVolumeStorageNode : public vtkKSDLNRRDStorageNode
{
public:
  static vtkKSDLMultiVolumeStorageNode* New();
  vtkTypeMacro(vtkKSDLMultiVolumeStorageNode, vtkKSDLNRRDStorageNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MultiVolumeStorage"; }

  /// True exactly for multi-volume nodes.
  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "nrrd"; }

  /// The header key that marks a multi-volume file.
  static const char* GetNumberOfFramesKey() { return "MultiVolume.NumberOfFrames"; }

protected:
  vtkKSDLMultiVolumeStorageNode();
  ~vtkKSDLMultiVolumeStorageNode() override;

  int ReadDataInternal(vtkKSDLNode* refNode) override;
  bool PrepareWriter(vtkNrrdBridgeNRRDWriter* writer, vtkKSDLVolumeNode* volume) override;

private:
  vtkKSDLMultiVolumeStorageNode(const vtkKSDLMultiVolumeStorageNode&) = delete;
  void operator=(const vtkKSDLMultiVolumeStorageNode&) = delete;
};

#endif

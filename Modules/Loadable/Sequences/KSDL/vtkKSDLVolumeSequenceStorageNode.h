#ifndef vtkKSDLVolumeSequenceStorageNode_h
#define vtkKSDLVolumeSequenceStorageNode_h

#include "vtkTarnelSequencesModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

#include <string>

/// \brief Reads and writes a sequence of scalar volumes as one 4-D NRRD
/// file (".seq.nrrd", ".seq.nhdr"; plain ".nrrd" and ".nhdr" files of four
/// or five axes are read too).
///
/// The axis that is not spatial (kind "list" or "time", or the one without a
/// space direction) runs over the items, whether it comes first or last in
/// the file. Index values come from the header key "axis N index values"
/// (values separated by ';'), else from the axis' "axis mins" and
/// "spacings", else they are the item numbers 0, 1, 2, ... The index name
/// and unit come from the keys "axis N index name" and "axis N index unit"
/// or the axis' "labels" and "units".
///
/// Files of five axes hold volumes of several components (vector volumes):
/// one non-spatial axis runs over the items (kind "time", else the axis the
/// "axis N index" keys describe, else kind "list", else the first of the
/// two), the other over the components of each voxel, in either order and
/// wherever they are stored.
///
/// Items are named from the key "DataNodeNames" (names separated by ';', in
/// the order of the index values); files without it, and items it leaves
/// without a name, get the name GetDefaultDataNodeName() makes from the
/// sequence's name (the file's name without its extension when the
/// sequence has none) and the item's index value. Writing keeps in that key
/// only the names that differ from those.
///
/// Written files put the item axis first, with kind "list", and the keys
/// above; sequences of vector volumes get five axes, the item axis followed
/// by the component axis (kind "vector"). Every item must be a volume with
/// the grid, scalar type and number of components of the first.
class VTKTARNELSEQUENCESMODULEKSDL_EXPORT vtkKSDLVolumeSequenceStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLVolumeSequenceStorageNode* New();
  vtkTypeMacro(vtkKSDLVolumeSequenceStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VolumeSequenceStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "seq.nrrd"; }

  /// The name of an item of a sequence that the file does not name: the
  /// sequence's name, "_" and the item's index value ("Cine_12.5").
  static std::string GetDefaultDataNodeName(const std::string& sequenceName, const std::string& indexValue);

protected:
  vtkKSDLVolumeSequenceStorageNode();
  ~vtkKSDLVolumeSequenceStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLVolumeSequenceStorageNode(const vtkKSDLVolumeSequenceStorageNode&) = delete;
  void operator=(const vtkKSDLVolumeSequenceStorageNode&) = delete;
};

#endif

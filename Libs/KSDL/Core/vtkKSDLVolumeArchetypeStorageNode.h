#ifndef vtkKSDLVolumeArchetypeStorageNode_h
#define vtkKSDLVolumeArchetypeStorageNode_h

#include "vtkKSDLStorageNode.h"

#include <map>

/// \brief Reads and writes scalar, label map and vector volumes in the image
/// formats of the toolkit bridge: NRRD, NIfTI, MetaImage, DICOM series and the
/// other formats ITK reads.
///
/// The file's LPS geometry becomes the volume's IJK-to-RAS matrix. The file
/// name is the archetype: with SingleFile off a DICOM file or a numbered 2-D
/// file brings its whole series; further file names give an explicit slice
/// list. CenterImage moves the volume's centre to RAS (0, 0, 0).
///
/// A failed read leaves the node as it was and says why in the user messages.
class KSDLCORE_EXPORT vtkKSDLVolumeArchetypeStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLVolumeArchetypeStorageNode* New();
  vtkTypeMacro(vtkKSDLVolumeArchetypeStorageNode, vtkKSDLStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VolumeArchetypeStorage"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLVolumeArchetypeStorageNode);

  /// The file names and the data files their headers name (detached NRRD
  /// data, MetaImage data files).
  std::vector<std::string> GetFilesToRead() override;
  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "nrrd"; }

  /// Centre the volume on RAS (0, 0, 0) when reading.
  vtkGetMacro(CenterImage, int);
  vtkSetMacro(CenterImage, int);
  vtkBooleanMacro(CenterImage, int);
  /// Read the volume as a label map (integer voxels kept, no rescaling).
  vtkGetMacro(LabelMap, int);
  vtkSetMacro(LabelMap, int);
  vtkBooleanMacro(LabelMap, int);
  /// Keep the file's axis directions (off: axis-aligned, spacing kept).
  vtkGetMacro(UseOrientationFromFile, int);
  vtkSetMacro(UseOrientationFromFile, int);
  vtkBooleanMacro(UseOrientationFromFile, int);

  /// The header keys of the last file read (DICOM tags "gggg|eeee", NRRD keys, ...).
  const std::map<std::string, std::string>& GetHeaderKeys() const { return this->HeaderKeys; }

  /// How the last ReadData() ended, for callers that try another kind of
  /// node when a file is not of this node's kind (the user messages say why
  /// in words).
  enum ReadResult
  {
    ReadSucceeded = 0,
    /// The file holds several components per voxel and the node is a
    /// scalar volume: it may be read as a vector volume.
    ReadRefusedComponents,
    /// Any other failure.
    ReadFailed
  };
  vtkGetMacro(LastReadResult, int);
  int ReadData(vtkKSDLNode* refNode, bool temporaryFile = false) override;

protected:
  vtkKSDLVolumeArchetypeStorageNode();
  ~vtkKSDLVolumeArchetypeStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  int CenterImage = 0;
  int LabelMap = 0;
  int UseOrientationFromFile = 1;
  int LastReadResult = ReadSucceeded;
  std::map<std::string, std::string> HeaderKeys;

private:
  vtkKSDLVolumeArchetypeStorageNode(const vtkKSDLVolumeArchetypeStorageNode&) = delete;
  void operator=(const vtkKSDLVolumeArchetypeStorageNode&) = delete;
};

#endif

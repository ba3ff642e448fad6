#ifndef vtkKSDLNRRDStorageNode_h
#define vtkKSDLNRRDStorageNode_h

#include "vtkKSDLStorageNode.h"

class vtkNrrdBridgeNRRDWriter;
class vtkKSDLVolumeNode;

/// \brief Reads and writes volumes as NRRD (.nrrd, .nhdr) through the NRRD
/// bridge: scalar, vector, diffusion-weighted (gradients, b-values,
/// measurement frame) and diffusion-tensor volumes.
///
/// Diffusion-weighted files ("modality:=DWMRI") read only into
/// diffusion-weighted volume nodes and tensor files only into tensor
/// nodes, so that nothing of the file is lost. Compression is gzip (level
/// from the compression parameter "1".."9"). A failed read leaves the node
/// as it was.
class KSDLCORE_EXPORT vtkKSDLNRRDStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLNRRDStorageNode* New();
  vtkTypeMacro(vtkKSDLNRRDStorageNode, vtkKSDLStorageNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "NRRDStorage"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLNRRDStorageNode);

  /// The file names and the data files their headers name (detached NRRD
  /// data, MetaImage data files).
  std::vector<std::string> GetFilesToRead() override;
  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "nhdr"; }
  std::vector<std::pair<std::string, std::string>> GetCompressionPresets() override;

  vtkGetMacro(CenterImage, int);
  vtkSetMacro(CenterImage, int);
  vtkBooleanMacro(CenterImage, int);

  /// The kind of node a NRRD file reads into: "vtkKSDLDiffusionWeightedVolumeNode",
  /// "vtkKSDLDiffusionTensorVolumeNode", "vtkKSDLVectorVolumeNode" or
  /// "vtkKSDLScalarVolumeNode"; empty when the header cannot be read.
  static std::string GetNodeClassForFile(const char* fileName);

protected:
  vtkKSDLNRRDStorageNode();
  ~vtkKSDLNRRDStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;
  /// Called by WriteDataInternal once the writer has the image, geometry,
  /// compression and diffusion information of \a volume: subclasses add
  /// what their kind of volume writes besides (header keys, the kind of the
  /// component axis). Returning false fails the write (with a user message).
  virtual bool PrepareWriter(vtkNrrdBridgeNRRDWriter* writer, vtkKSDLVolumeNode* volume);

  int CenterImage = 0;

private:
  vtkKSDLNRRDStorageNode(const vtkKSDLNRRDStorageNode&) = delete;
  void operator=(const vtkKSDLNRRDStorageNode&) = delete;
};

#endif

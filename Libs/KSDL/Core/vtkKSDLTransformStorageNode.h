#ifndef vtkKSDLTransformStorageNode_h
#define vtkKSDLTransformStorageNode_h

#include "vtkKSDLStorageNode.h"

class vtkImageData;
class vtkMatrix4x4;

/// \brief Reads and writes transforms: ITK transform files (.h5, .hdf5,
/// .he5, .tfm, .txt, .mat: affine, rigid, similarity, translation, composite and
/// displacement-field transforms) and displacement fields stored as vector
/// images (.nrrd, .nhdr, .nii, .nii.gz, .mha, .mhd).
///
/// Files hold the resampling transform in LPS: it maps points of the fixed
/// (parent) space to the moving space, so it is the node's transform from
/// parent, converted from LPS to RAS (and back when writing). Displacement
/// vectors are converted the same way.
///
/// A failed read leaves the node as it was. Files are written under a
/// temporary name and renamed when complete.
class KSDLCORE_EXPORT vtkKSDLTransformStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLTransformStorageNode* New();
  vtkTypeMacro(vtkKSDLTransformStorageNode, vtkKSDLStorageNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "TransformStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "h5"; }
  /// The file, and for a displacement field image the data files its
  /// header names.
  std::vector<std::string> GetFilesToRead() override;

  /// Largest transform text/matrix file read (bytes).
  static constexpr long long MaximumTextFileSize = 256LL * 1024 * 1024;

  /// Whether the file name names a displacement-field image rather than an
  /// ITK transform file.
  static bool IsImageFileName(const std::string& fileName);
  /// The extensions of the transform files and displacement field images
  /// read and written (lower case, with the dot), in the order offered.
  static std::vector<std::string> GetFileExtensions();
  /// Whether a (lower-case) extension names an HDF5 transform file.
  static bool IsHDF5Extension(const std::string& extension);
  /// The LPS<->RAS conversion of a 4x4 matrix (its own inverse).
  static void ConvertBetweenRASAndLPS(vtkMatrix4x4* in, vtkMatrix4x4* out);

protected:
  vtkKSDLTransformStorageNode();
  ~vtkKSDLTransformStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  int ReadTransformFile(vtkKSDLNode* refNode, const std::string& fileName);
  int ReadDisplacementImage(vtkKSDLNode* refNode, const std::string& fileName);
  int WriteTransformFile(vtkKSDLNode* refNode, const std::string& fileName);
  int WriteDisplacementImage(vtkKSDLNode* refNode, const std::string& fileName);
  /// Sets a displacement field (RAS vectors) as the node's transform from parent.
  bool SetFieldOnNode(vtkKSDLNode* refNode, vtkImageData* field, vtkMatrix4x4* gridToRAS);

private:
  vtkKSDLTransformStorageNode(const vtkKSDLTransformStorageNode&) = delete;
  void operator=(const vtkKSDLTransformStorageNode&) = delete;
};

#endif

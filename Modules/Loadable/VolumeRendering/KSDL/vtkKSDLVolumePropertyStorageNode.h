#ifndef vtkKSDLVolumePropertyStorageNode_h
#define vtkKSDLVolumePropertyStorageNode_h

#include "vtkTarnelVolumeRenderingModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkKSDLMessageCollection;
class vtkKSDLVolumePropertyNode;

/// \brief Reads and writes volume property nodes as transfer function files.
///
/// Two formats:
/// - ".vp", text: nine lines, the interpolation type (0 nearest, 1 linear),
///   shading (0 or 1), diffuse, ambient, specular and specular power
///   coefficients, then the scalar opacity, the gradient opacity and the
///   colour function, each as a value count followed by the values
///   (x y pairs for opacities, x r g b for colours);
/// - ".vp.json", JSON: an object whose "volumeProperties" array holds one
///   object per property, with "name", "effectiveRange", "interpolationType"
///   ("nearest" or "linear"), "independentComponents" and "components", each
///   component with "componentWeight", "shade", "lighting" (diffuse,
///   ambient, specular, specularPower), "rgbTransferFunction",
///   "scalarOpacity" and "gradientOpacity" (objects with "points": x and
///   "color" or "y", with optional "midpoint" and "sharpness").
///
/// A file is read whole before anything changes: a file that is cut short,
/// holds a number that is not finite or a list whose count does not match
/// changes no node. The storage node reads the first property of a JSON
/// file; ReadVolumePropertyFile gives all of them.
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLVolumePropertyStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLVolumePropertyStorageNode* New();
  vtkTypeMacro(vtkKSDLVolumePropertyStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VolumePropertyStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;

  /// Reads every volume property of \a fileName (".vp" or ".vp.json") into
  /// new nodes (not added to a scene), named from the file when it gives a
  /// name. False, with the reason in \a messages, when the file cannot be
  /// read whole; \a nodes is then empty.
  static bool ReadVolumePropertyFile(const std::string& fileName,
    std::vector<vtkSmartPointer<vtkKSDLVolumePropertyNode>>& nodes, vtkKSDLMessageCollection* messages);
  /// Writes \a nodes to \a fileName, the format chosen by its extension
  /// (".vp" holds the first node only). The old file stays when the write fails.
  static bool WriteVolumePropertyFile(const std::string& fileName, const std::vector<vtkKSDLVolumePropertyNode*>& nodes,
    vtkKSDLMessageCollection* messages);

  /// Largest transfer function file read (bytes).
  static constexpr long long MaximumFileSize = 64LL * 1024 * 1024;

protected:
  vtkKSDLVolumePropertyStorageNode();
  ~vtkKSDLVolumePropertyStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLVolumePropertyStorageNode(const vtkKSDLVolumePropertyStorageNode&) = delete;
  void operator=(const vtkKSDLVolumePropertyStorageNode&) = delete;
};

#endif

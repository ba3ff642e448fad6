#ifndef vtkKSDLShaderPropertyStorageNode_h
#define vtkKSDLShaderPropertyStorageNode_h

#include "vtkTarnelVolumeRenderingModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief Reads and writes shader property nodes as shader property files
/// (".sp"): the JSON text of vtkKSDLShaderPropertyNode::ShaderPropertyToJson
/// inside an object with "@schema" and "shaderProperty". A file that is
/// not complete and valid changes nothing.
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLShaderPropertyStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLShaderPropertyStorageNode* New();
  vtkTypeMacro(vtkKSDLShaderPropertyStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ShaderPropertyStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;

  /// Largest shader property file read (bytes).
  static constexpr long long MaximumFileSize = 16LL * 1024 * 1024;

protected:
  vtkKSDLShaderPropertyStorageNode();
  ~vtkKSDLShaderPropertyStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLShaderPropertyStorageNode(const vtkKSDLShaderPropertyStorageNode&) = delete;
  void operator=(const vtkKSDLShaderPropertyStorageNode&) = delete;
};

#endif

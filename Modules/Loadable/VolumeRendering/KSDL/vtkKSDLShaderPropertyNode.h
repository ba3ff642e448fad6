#ifndef vtkKSDLShaderPropertyNode_h
#define vtkKSDLShaderPropertyNode_h

#include "vtkTarnelVolumeRenderingModuleKSDLExport.h"

#include <vtkKSDLStorableNode.h>

class vtkShaderProperty;

/// \brief Custom shader code for a volume rendering: the shader codes,
/// replacements and uniform variables of a vtkShaderProperty, which the
/// GPU ray cast renderer applies to the volumes whose display node refers
/// to the node. Saved in shader property files (".sp").
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLShaderPropertyNode : public vtkKSDLStorableNode
{
public:
  static vtkKSDLShaderPropertyNode* New();
  vtkTypeMacro(vtkKSDLShaderPropertyNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ShaderProperty"; }
  std::string GetDefaultNodeNamePrefix() override { return "ShaderProperty"; }
  std::string GetTypeDisplayName() override { return "Shader Property"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLShaderPropertyNode);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  /// The shader property; null only when the rendering library is missing.
  vtkShaderProperty* GetShaderProperty() const;

  /// JSON text of a shader property: "vertexShaderCode",
  /// "fragmentShaderCode", "geometryShaderCode" (texts), "replacements" (a
  /// list of objects with "shaderType" "Vertex", "Fragment" or "Geometry",
  /// "original", "replaceFirst", "replacement", "replaceAll") and
  /// "vertexUniforms", "fragmentUniforms", "geometryUniforms" (lists of
  /// objects with "name", "tupleType", "scalarType", "numberOfComponents",
  /// "values").
  static std::string ShaderPropertyToJson(vtkShaderProperty* property);
  /// Reads the JSON text into \a property, which is left as it was (and
  /// \a problem says why) when the text is not complete and valid.
  static bool ShaderPropertyFromJson(const std::string& text, vtkShaderProperty* property, std::string& problem);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLShaderPropertyNode();
  ~vtkKSDLShaderPropertyNode() override;

  vtkShaderProperty* ShaderProperty = nullptr;
  unsigned long ShaderPropertyObserverTag = 0;

private:
  vtkKSDLShaderPropertyNode(const vtkKSDLShaderPropertyNode&) = delete;
  void operator=(const vtkKSDLShaderPropertyNode&) = delete;
};

#endif

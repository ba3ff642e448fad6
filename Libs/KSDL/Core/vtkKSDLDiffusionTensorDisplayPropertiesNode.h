#ifndef vtkKSDLDiffusionTensorDisplayPropertiesNode_h
#define vtkKSDLDiffusionTensorDisplayPropertiesNode_h

#include "vtkKSDLNode.h"

/// \brief How diffusion tensors are turned into scalars for display: the
/// scalar invariant (values of vtkKSDLDiffusionTensorVolumeDisplayNode's
/// ScalarInvariant enumeration).
class KSDLCORE_EXPORT vtkKSDLDiffusionTensorDisplayPropertiesNode : public vtkKSDLNode
{
public:
  static vtkKSDLDiffusionTensorDisplayPropertiesNode* New();
  vtkTypeMacro(vtkKSDLDiffusionTensorDisplayPropertiesNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionTensorDisplayProperties"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDiffusionTensorDisplayPropertiesNode);

  vtkGetMacro(ScalarInvariant, int);
  /// Values outside the enumeration are refused.
  void SetScalarInvariant(int invariant);

  /// The display name of an invariant ("" for an unknown value).
  static const char* GetScalarEnumAsString(int invariant);

protected:
  vtkKSDLDiffusionTensorDisplayPropertiesNode();
  ~vtkKSDLDiffusionTensorDisplayPropertiesNode() override;

  int ScalarInvariant;

private:
  vtkKSDLDiffusionTensorDisplayPropertiesNode(const vtkKSDLDiffusionTensorDisplayPropertiesNode&) = delete;
  void operator=(const vtkKSDLDiffusionTensorDisplayPropertiesNode&) = delete;
};

#endif

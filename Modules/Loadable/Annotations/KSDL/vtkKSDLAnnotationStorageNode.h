#ifndef vtkKSDLAnnotationStorageNode_h
#define vtkKSDLAnnotationStorageNode_h

#include "vtkTarnelAnnotationsModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief The file of an annotation node of an older scene (.acsv).
///
/// Kept so that such a scene is read and written again with its file
/// references. The file itself is not read into the annotation node: the
/// Markups module reads it as a point list, a line or an ROI when it is
/// added as data, so reading it here fails with that advice.
class VTKTARNELANNOTATIONSMODULEKSDL_EXPORT vtkKSDLAnnotationStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLAnnotationStorageNode* New();
  vtkTypeMacro(vtkKSDLAnnotationStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "AnnotationStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;

protected:
  vtkKSDLAnnotationStorageNode();
  ~vtkKSDLAnnotationStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLAnnotationStorageNode(const vtkKSDLAnnotationStorageNode&) = delete;
  void operator=(const vtkKSDLAnnotationStorageNode&) = delete;
};

#endif

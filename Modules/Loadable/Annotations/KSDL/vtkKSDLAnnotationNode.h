#ifndef vtkKSDLAnnotationNode_h
#define vtkKSDLAnnotationNode_h

#include "vtkTarnelAnnotationsModuleKSDLExport.h"

#include <vtkKSDLDisplayableNode.h>

#include <string>

/// \brief Base of the annotation nodes of older scenes (their points,
/// rulers and regions are markups now) and of the scene snapshots.
///
/// It keeps the annotation's text and its locked flag so that a scene that
/// holds such nodes is read and written again without loss.
class VTKTARNELANNOTATIONSMODULEKSDL_EXPORT vtkKSDLAnnotationNode : public vtkKSDLDisplayableNode
{
public:
  static vtkKSDLAnnotationNode* New();
  vtkTypeMacro(vtkKSDLAnnotationNode, vtkKSDLDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Annotation"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLAnnotationNode);

  const char* GetText() const { return this->Text.c_str(); }
  void SetText(const std::string& text);
  vtkGetMacro(Locked, int);
  void SetLocked(int locked);

protected:
  vtkKSDLAnnotationNode();
  ~vtkKSDLAnnotationNode() override;

  std::string Text;
  int Locked = 0;

private:
  vtkKSDLAnnotationNode(const vtkKSDLAnnotationNode&) = delete;
  void operator=(const vtkKSDLAnnotationNode&) = delete;
};

#endif

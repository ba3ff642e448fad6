/*
 * Declares a display node that differs from the markups display in its type, its tag name and the
 * defaults set by its constructor; it adds no data members.
 */
#ifndef vtkKSDLMarkupsROIDisplayNode_h
#define vtkKSDLMarkupsROIDisplayNode_h

#include "vtkKSDLMarkupsDisplayNode.h"

/// \brief Display of an ROI markup: the box is filled half transparent and
/// can be resized with handles.
class KSDLCORE_EXPORT vtkKSDLMarkupsROIDisplayNode : public vtkKSDLMarkupsDisplayNode
{
public:
  static vtkKSDLMarkupsROIDisplayNode* New();
  vtkTypeMacro(vtkKSDLMarkupsROIDisplayNode, vtkKSDLMarkupsDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  // Kept distinct from the tag of the plane display node, so that the two kinds can be told apart
  // by name.
  const char* GetNodeTagName() override { return "MarkupsROIDisplay"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsROIDisplayNode);

protected:
  vtkKSDLMarkupsROIDisplayNode();
  ~vtkKSDLMarkupsROIDisplayNode() override;

private:
  // Copying as a C++ object is ruled out; CopyContent does it between nodes.
  vtkKSDLMarkupsROIDisplayNode(const vtkKSDLMarkupsROIDisplayNode&) = delete;
  void operator=(const vtkKSDLMarkupsROIDisplayNode&) = delete;
};

#endif

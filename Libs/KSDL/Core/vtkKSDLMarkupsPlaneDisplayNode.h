/*
 * Declares the display node that gives plane markups a switch and an opacity for the normal arrow,
 * with generated accessors and hand-written printing, XML and copying.
 */
#ifndef vtkKSDLMarkupsPlaneDisplayNode_h
#define vtkKSDLMarkupsPlaneDisplayNode_h

#include "vtkKSDLMarkupsDisplayNode.h"

/// \brief Display of a plane markup: the markups display properties and the
/// normal arrow.
class KSDLCORE_EXPORT vtkKSDLMarkupsPlaneDisplayNode : public vtkKSDLMarkupsDisplayNode
{
public:
  static vtkKSDLMarkupsPlaneDisplayNode* New();
  vtkTypeMacro(vtkKSDLMarkupsPlaneDisplayNode, vtkKSDLMarkupsDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsPlaneDisplay"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsPlaneDisplayNode);

  /// Whether the normal arrow is drawn, and its opacity.
  vtkGetMacro(NormalVisibility, bool);
  vtkSetMacro(NormalVisibility, bool);
  vtkBooleanMacro(NormalVisibility, bool);
  vtkGetMacro(NormalOpacity, double);
  // Values outside the range are clamped: 1.5 becomes 1.0 and -0.2 becomes 0.0.
  vtkSetClampMacro(NormalOpacity, double, 0.0, 1.0);

protected:
  vtkKSDLMarkupsPlaneDisplayNode();
  ~vtkKSDLMarkupsPlaneDisplayNode() override;

  // These defaults also stand after reading attributes that lack the two names into a new node.
  bool NormalVisibility = true;
  double NormalOpacity = 1.0;

private:
  // Nodes are not copied as C++ objects; CopyContent carries the values over.
  vtkKSDLMarkupsPlaneDisplayNode(const vtkKSDLMarkupsPlaneDisplayNode&) = delete;
  void operator=(const vtkKSDLMarkupsPlaneDisplayNode&) = delete;
};

#endif

#ifndef vtkTarnelColorLogic_h
#define vtkTarnelColorLogic_h

#include "vtkTarnelColorsModuleLogicExport.h"

#include <vtkKSDLColorLogic.h>

class vtkKSDLColorLegendDisplayNode;
class vtkKSDLDisplayNode;
class vtkKSDLDisplayableNode;

/// \brief Logic of the Colors module: the colour logic of the scene (default
/// tables, colour table files, the user's extra colour files) for the
/// module's panel, reader and writer, and the colour legends of displayable
/// nodes.
class VTKTARNELCOLORSMODULELOGIC_EXPORT vtkTarnelColorLogic : public vtkKSDLColorLogic
{
public:
  static vtkTarnelColorLogic* New();
  vtkTypeMacro(vtkTarnelColorLogic, vtkKSDLColorLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The first colour legend display node of \a displayableNode; null when
  /// it has none.
  static vtkKSDLColorLegendDisplayNode* GetColorLegendDisplayNode(vtkKSDLDisplayableNode* displayableNode);
  /// The same for the displayable node of \a displayNode.
  static vtkKSDLColorLegendDisplayNode* GetColorLegendDisplayNode(vtkKSDLDisplayNode* displayNode);
  /// The colour legend of \a displayableNode, made when it has none: added to
  /// its scene, titled with the node's name, shown in the views of the
  /// node's primary display node, labelled with colour names for label
  /// maps. Null for a node outside a scene or without display node.
  static vtkKSDLColorLegendDisplayNode* AddDefaultColorLegendDisplayNode(vtkKSDLDisplayableNode* displayableNode);
  static vtkKSDLColorLegendDisplayNode* AddDefaultColorLegendDisplayNode(vtkKSDLDisplayNode* displayNode);

protected:
  vtkTarnelColorLogic();
  ~vtkTarnelColorLogic() override;

private:
  vtkTarnelColorLogic(const vtkTarnelColorLogic&) = delete;
  void operator=(const vtkTarnelColorLogic&) = delete;
};

#endif

#ifndef vtkTarnelViewControllersLogic_h
#define vtkTarnelViewControllersLogic_h

#include "vtkTarnelViewControllersModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

class vtkKSDLAbstractViewNode;
class vtkKSDLPlotViewNode;
class vtkKSDLSliceNode;
class vtkKSDLViewNode;

/// \brief Logic of the View Controllers module: the scene's default view
/// nodes, from which the scene builds every new slice, 3D and plot view node.
///
/// A default node is made (and given to the scene) the first time it is
/// asked for. ResetAllViewNodesToDefault() gives every view node of the scene
/// the values of its default node while the node keeps what makes it one
/// view among others: its layout name, label, colour and view group, and for
/// a slice view its place (orientation, offset, size and field of view).
class VTKTARNELVIEWCONTROLLERSMODULELOGIC_EXPORT vtkTarnelViewControllersLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelViewControllersLogic* New();
  vtkTypeMacro(vtkTarnelViewControllersLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The scene's default node of each view class; null without a scene.
  vtkKSDLSliceNode* GetDefaultSliceViewNode();
  vtkKSDLViewNode* GetDefaultThreeDViewNode();
  vtkKSDLPlotViewNode* GetDefaultPlotViewNode();

  /// Every slice, 3D and plot view node of the scene takes the values of the
  /// default node of its class. Nothing happens without a scene.
  void ResetAllViewNodesToDefault();

protected:
  vtkTarnelViewControllersLogic();
  ~vtkTarnelViewControllersLogic() override;

  /// The scene's default node of \a className, made from a new node of that
  /// class when the scene has none.
  vtkKSDLAbstractViewNode* GetDefaultViewNode(const char* className);
  /// Resets \a node to \a defaultNode keeping the node's own place.
  static void ResetViewNode(vtkKSDLAbstractViewNode* node, vtkKSDLAbstractViewNode* defaultNode);

private:
  vtkTarnelViewControllersLogic(const vtkTarnelViewControllersLogic&) = delete;
  void operator=(const vtkTarnelViewControllersLogic&) = delete;
};

#endif

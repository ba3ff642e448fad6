#ifndef vtkTarnelModelsLogic_h
#define vtkTarnelModelsLogic_h

#include "vtkTarnelModelsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

class vtkKSDLMessageCollection;
class vtkKSDLModelNode;

/// \brief Logic of the Models module: reads surface mesh files into model
/// nodes of the scene.
class VTKTARNELMODELSMODULELOGIC_EXPORT vtkTarnelModelsLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelModelsLogic* New();
  vtkTypeMacro(vtkTarnelModelsLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Reads \a fileName into a new model node (named after the file, made
  /// unique) with its display and storage nodes. \a coordinateSystem
  /// (vtkKSDLStorageNode::CoordinateSystemRAS or CoordinateSystemLPS; any
  /// other value means LPS) is the system of files that do not name one.
  /// Returns the node, or null when the file cannot be read: the scene is
  /// then as it was and the reasons are in \a userMessages (when given).
  vtkKSDLModelNode* AddModel(const char* fileName, int coordinateSystem = 1,
    vtkKSDLMessageCollection* userMessages = nullptr);

  /// Shows (1) or hides (0) every model of the scene: the visibility of
  /// each model display node of each model node (folders and colour legends
  /// are left as they are).
  void SetAllModelsVisibility(int visible);

protected:
  vtkTarnelModelsLogic();
  ~vtkTarnelModelsLogic() override;

private:
  vtkTarnelModelsLogic(const vtkTarnelModelsLogic&) = delete;
  void operator=(const vtkTarnelModelsLogic&) = delete;
};

#endif

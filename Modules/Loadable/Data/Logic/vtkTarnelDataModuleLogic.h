#ifndef vtkTarnelDataModuleLogic_h
#define vtkTarnelDataModuleLogic_h

#include "vtkTarnelDataModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

/// \brief Logic of the Data module. Scenes are read and written by the scene
/// itself and the application logic; the module keeps no state of its own.
class VTKTARNELDATAMODULELOGIC_EXPORT vtkTarnelDataModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelDataModuleLogic* New();
  vtkTypeMacro(vtkTarnelDataModuleLogic, vtkTarnelModuleLogic);

protected:
  vtkTarnelDataModuleLogic() = default;
  ~vtkTarnelDataModuleLogic() override = default;

private:
  vtkTarnelDataModuleLogic(const vtkTarnelDataModuleLogic&) = delete;
  void operator=(const vtkTarnelDataModuleLogic&) = delete;
};

#endif

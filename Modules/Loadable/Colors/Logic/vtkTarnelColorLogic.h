#ifndef vtkTarnelColorLogic_h
#define vtkTarnelColorLogic_h

#include "vtkTarnelColorsModuleLogicExport.h"

#include <vtkKSDLColorLogic.h>

/// \brief Logic of the Colors module: the colour logic of the scene (default
/// tables, colour table files, the user's extra colour files) for the
/// module's panel, reader and writer.
class VTKTARNELCOLORSMODULELOGIC_EXPORT vtkTarnelColorLogic : public vtkKSDLColorLogic
{
public:
  static vtkTarnelColorLogic* New();
  vtkTypeMacro(vtkTarnelColorLogic, vtkKSDLColorLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
  vtkTarnelColorLogic();
  ~vtkTarnelColorLogic() override;

private:
  vtkTarnelColorLogic(const vtkTarnelColorLogic&) = delete;
  void operator=(const vtkTarnelColorLogic&) = delete;
};

#endif

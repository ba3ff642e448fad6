#ifndef vtkTarnelTextsLogic_h
#define vtkTarnelTextsLogic_h

#include "vtkTarnelTextsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

/// \brief Logic of the Texts module. Text nodes keep their text themselves
/// and their storage node reads and writes it; the scene knows both classes
/// from the start, so the logic has nothing of its own to do yet.
class VTKTARNELTEXTSMODULELOGIC_EXPORT vtkTarnelTextsLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelTextsLogic* New();
  vtkTypeMacro(vtkTarnelTextsLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
  vtkTarnelTextsLogic();
  ~vtkTarnelTextsLogic() override;

private:
  vtkTarnelTextsLogic(const vtkTarnelTextsLogic&) = delete;
  void operator=(const vtkTarnelTextsLogic&) = delete;
};

#endif

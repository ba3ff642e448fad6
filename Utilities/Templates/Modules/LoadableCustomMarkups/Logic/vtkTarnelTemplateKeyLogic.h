#ifndef vtkTarnelTemplateKeyLogic_h
#define vtkTarnelTemplateKeyLogic_h

#include "vtkTarnelTemplateKeyModuleLogicExport.h"

#include <vtkTarnelMarkupsLogic.h>

/// \brief Logic of the custom-markups example: a markups logic that, when
/// it gets its scene, registers the "TestLine" type (its node and its
/// widget, with a create button) with the "Markups" module logic, and the
/// test-line node class with the scene.
///
/// A module that adds a markups type of its own makes such a logic its
/// module logic; the Markups module must be loaded first.
class VTKTARNELTEMPLATEKEYMODULELOGIC_EXPORT vtkTarnelTemplateKeyLogic : public vtkTarnelMarkupsLogic
{
public:
  static vtkTarnelTemplateKeyLogic* New();
  vtkTypeMacro(vtkTarnelTemplateKeyLogic, vtkTarnelMarkupsLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Registers the type; reports an error and registers nothing without a
  /// scene or without the "Markups" module logic.
  void RegisterNodes() override;

protected:
  vtkTarnelTemplateKeyLogic();
  ~vtkTarnelTemplateKeyLogic() override;

private:
  vtkTarnelTemplateKeyLogic(const vtkTarnelTemplateKeyLogic&) = delete;
  void operator=(const vtkTarnelTemplateKeyLogic&) = delete;
};

#endif

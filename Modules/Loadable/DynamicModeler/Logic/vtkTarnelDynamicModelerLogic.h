#ifndef vtkTarnelDynamicModelerLogic_h
#define vtkTarnelDynamicModelerLogic_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <vtkSmartPointer.h>

#include <map>
#include <string>

class vtkCallbackCommand;
class vtkKSDLDynamicModelerNode;
class vtkTarnelDynamicModelerTool;

/// \brief Logic of the Dynamic Modeler module.
///
/// Registers the parameter node class, keeps one tool instance per
/// parameter node of the scene, lets each node observe the input events
/// its tool lists, runs a node's tool on request and, with continuous
/// update on, whenever the node or one of its inputs changes. Continuous
/// update is switched off when a tool's output is also one of its inputs.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelDynamicModelerLogic* New();
  vtkTypeMacro(vtkTarnelDynamicModelerLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The tool instance of \a parameterNode, or null.
  vtkTarnelDynamicModelerTool* GetDynamicModelerTool(vtkKSDLDynamicModelerNode* parameterNode);
  /// Makes the node's tool match its tool name and observes the input
  /// events the tool lists.
  void UpdateDynamicModelerTool(vtkKSDLDynamicModelerNode* parameterNode);
  /// Runs the node's tool once when it has its required inputs.
  void RunDynamicModelerTool(vtkKSDLDynamicModelerNode* parameterNode);
  /// Whether an output of the node's tool is also one of its inputs (first
  /// references of each role).
  bool HasCircularReference(vtkKSDLDynamicModelerNode* parameterNode);

  /// Registers the parameter node class with the scene.
  void RegisterNodes();

protected:
  vtkTarnelDynamicModelerLogic();
  ~vtkTarnelDynamicModelerLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndImport() override;
  /// Events of the observed parameter nodes.
  virtual void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData);

  bool IsImporting();
  void ObserveParameterNode(vtkKSDLDynamicModelerNode* node);
  static void ParameterNodeCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  std::map<std::string, vtkSmartPointer<vtkTarnelDynamicModelerTool>> ToolByNodeID;
  vtkSmartPointer<vtkCallbackCommand> ParameterNodeCallbackCommand;

private:
  vtkTarnelDynamicModelerLogic(const vtkTarnelDynamicModelerLogic&) = delete;
  void operator=(const vtkTarnelDynamicModelerLogic&) = delete;
};

#endif

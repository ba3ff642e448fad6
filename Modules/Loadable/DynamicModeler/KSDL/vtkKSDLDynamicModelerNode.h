#ifndef vtkKSDLDynamicModelerNode_h
#define vtkKSDLDynamicModelerNode_h

#include "vtkTarnelDynamicModelerModuleKSDLExport.h"

#include <vtkKSDLNode.h>

/// \brief One use of a dynamic modeler tool: which tool, whether it reruns by
/// itself, its input and output nodes and its parameter values.
///
/// The tool is named by its display name (ToolName). Inputs and outputs are
/// node references under the tool's reference roles ("PlaneCut.InputModel"),
/// parameters are text attributes ("CapSurface"). Events of the observed
/// input references come back as InputNodeModifiedEvent with the input node
/// as call data. Scene files: element "DynamicModeler" with the attributes
/// toolName and continuousUpdate.
class VTKTARNELDYNAMICMODELERMODULEKSDL_EXPORT vtkKSDLDynamicModelerNode : public vtkKSDLNode
{
public:
  static vtkKSDLDynamicModelerNode* New();
  vtkTypeMacro(vtkKSDLDynamicModelerNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    InputNodeModifiedEvent = 18000
  };

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  /// Copies the base state and, from another dynamic modeler node, the tool
  /// name and the continuous-update flag.
  void Copy(vtkKSDLNode* node) override;
  const char* GetNodeTagName() override { return "DynamicModeler"; }
  /// Turns every event of an observed input node into InputNodeModifiedEvent.
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /// Display name of the tool ("Plane cut"); null when none.
  virtual const char* GetToolName() { return this->ToolName; }
  virtual void SetToolName(const char* name);

  virtual bool GetContinuousUpdate() { return this->ContinuousUpdate; }
  virtual void SetContinuousUpdate(bool continuousUpdate);
  virtual void ContinuousUpdateOn() { this->SetContinuousUpdate(true); }
  virtual void ContinuousUpdateOff() { this->SetContinuousUpdate(false); }

protected:
  vtkKSDLDynamicModelerNode();
  ~vtkKSDLDynamicModelerNode() override;

  char* ToolName = nullptr;
  bool ContinuousUpdate = false;

private:
  vtkKSDLDynamicModelerNode(const vtkKSDLDynamicModelerNode&) = delete;
  void operator=(const vtkKSDLDynamicModelerNode&) = delete;
};

#endif

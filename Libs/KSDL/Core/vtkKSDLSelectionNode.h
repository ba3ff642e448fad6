#ifndef vtkKSDLSelectionNode_h
#define vtkKSDLSelectionNode_h

#include "vtkKSDLNode.h"

#include <string>
#include <vector>

/// \brief What is active in the application: volumes, label volume, table,
/// plot chart, place node, units per quantity, and the list of classes that
/// can be placed.
///
/// Singleton with tag "Singleton": its ID is "vtkKSDLSelectionNodeSingleton".
/// The active nodes are references, so that IDs renamed on import follow.
class vtkKSDLUnitNode;

class KSDLCORE_EXPORT vtkKSDLSelectionNode : public vtkKSDLNode
{
public:
  static vtkKSDLSelectionNode* New();
  vtkTypeMacro(vtkKSDLSelectionNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Selection"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSelectionNode);

  enum
  {
    ActivePlaceNodeIDChangedEvent = vtkKSDL::SelectionActivePlaceNodeIDChangedEvent,
    ActivePlaceNodeClassNameChangedEvent = vtkKSDL::SelectionActivePlaceNodeClassNameChangedEvent,
    PlaceNodeClassNameListModifiedEvent = vtkKSDL::SelectionPlaceNodeClassNameListModifiedEvent,
    UnitModifiedEvent = vtkKSDL::SelectionUnitModifiedEvent,
    ActivePlaceNodePlacementValidEvent = vtkKSDL::SelectionActivePlaceNodePlacementValidEvent
  };

#define vtkKSDLSelectionActiveIDMacro(Name)          \
  const char* GetActive##Name##ID() const            \
  {                                                  \
    return this->GetNodeReferenceID("Active" #Name); \
  }                                                  \
  void SetActive##Name##ID(const char* id)           \
  {                                                  \
    this->SetNodeReferenceID("Active" #Name, id);    \
  }                                                  \
  void SetReferenceActive##Name##ID(const char* id)  \
  {                                                  \
    this->SetActive##Name##ID(id);                   \
  }

  vtkKSDLSelectionActiveIDMacro(Volume);
  vtkKSDLSelectionActiveIDMacro(SecondaryVolume);
  vtkKSDLSelectionActiveIDMacro(LabelVolume);
  vtkKSDLSelectionActiveIDMacro(Table);
  vtkKSDLSelectionActiveIDMacro(PlotChart);
  vtkKSDLSelectionActiveIDMacro(ROIList);
  vtkKSDLSelectionActiveIDMacro(Camera);
  vtkKSDLSelectionActiveIDMacro(View);
  vtkKSDLSelectionActiveIDMacro(Layout);
#undef vtkKSDLSelectionActiveIDMacro

  /// The active place node (a markups list); raises ActivePlaceNodeIDChangedEvent.
  const char* GetActivePlaceNodeID() const
  {
    return this->GetNodeReferenceID("ActivePlace");
  }
  void SetActivePlaceNodeID(const char* id);
  /// The class of nodes to place; raises ActivePlaceNodeClassNameChangedEvent.
  const char* GetActivePlaceNodeClassName() const
  {
    return this->ActivePlaceNodeClassName.c_str();
  }
  void SetActivePlaceNodeClassName(const char* className);
  void SetReferenceActivePlaceNodeClassName(const char* className)
  {
    this->SetActivePlaceNodeClassName(className);
  }
  /// Whether a point can be placed into the active place node now.
  bool GetActivePlaceNodePlacementValid() const
  {
    return this->ActivePlaceNodePlacementValid;
  }
  void SetActivePlaceNodePlacementValid(bool valid);

  /// Classes that can be placed, with their icon resource and icon name.
  void AddNewPlaceNodeClassNameToList(const char* className, const char* resource = nullptr,
    const char* iconName = nullptr);
  void RemovePlaceNodeClassNameFromList(const char* className);
  int GetNumberOfPlaceNodeClassNamesInList() const
  {
    return static_cast<int>(this->PlaceNodeClasses.size());
  }
  std::string GetPlaceNodeClassNameByIndex(int n) const;
  std::string GetPlaceNodeResourceByIndex(int n) const;
  std::string GetPlaceNodeIconNameByIndex(int n) const;
  std::string GetPlaceNodeResourceByClassName(const std::string& className) const;
  int PlaceNodeClassNameInList(const std::string& className) const;

  /// Unit node assigned to a quantity ("length", "time", ...); raises UnitModifiedEvent.
  const char* GetUnitNodeID(const char* quantity) const;
  void SetUnitNodeID(const char* quantity, const char* unitNodeID);
  /// Quantities that have a unit node, with the unit node IDs.
  void GetUnitNodeIDs(std::vector<std::string>& quantities, std::vector<std::string>& unitNodeIDs) const;
  /// Unit nodes present in the scene (one per quantity).
  void GetUnitNodes(std::vector<vtkKSDLNode*>& units);
  /// The unit node of \a quantity in the node's scene (null when none).
  vtkKSDLUnitNode* GetUnitNode(const char* quantity);
  /// The unit node of \a quantity that the scene's selection node names
  /// (null without a scene, a selection node or a unit for the quantity).
  static vtkKSDLUnitNode* GetUnitNodeInScene(vtkKSDLScene* scene, const char* quantity);
  /// The scene's selection node ("vtkKSDLSelectionNodeSingleton"; null when none).
  static vtkKSDLSelectionNode* GetSelectionNodeInScene(vtkKSDLScene* scene);

  /// A modification of an assigned unit node is reported as UnitModifiedEvent
  /// (with the unit node as call data).
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLSelectionNode();
  ~vtkKSDLSelectionNode() override;

  /// A unit reference set, changed or cleared by any path (SetUnitNodeID,
  /// a copy, a scene read) raises UnitModifiedEvent.
  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* referencedNode) override;
  void OnNodeReferenceModified(const std::string& role, vtkKSDLNode* referencedNode) override;
  void OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* referencedNode) override;
  void OnUnitReferenceChanged(const std::string& role, vtkKSDLNode* referencedNode);

  struct PlaceNodeClass
  {
    std::string ClassName;
    std::string Resource;
    std::string IconName;
  };
  std::vector<PlaceNodeClass> PlaceNodeClasses;
  std::string ActivePlaceNodeClassName;
  bool ActivePlaceNodePlacementValid = false;

private:
  vtkKSDLSelectionNode(const vtkKSDLSelectionNode&) = delete;
  void operator=(const vtkKSDLSelectionNode&) = delete;
};

#endif

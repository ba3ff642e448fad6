#ifndef vtkKSDLMarkupsTestLineNode_h
#define vtkKSDLMarkupsTestLineNode_h

#include "vtkTarnelTemplateKeyModuleKSDLExport.h"

#include <vtkKSDLMarkupsLineNode.h>

#include <vtkWeakPointer.h>

class vtkDataObject;

/// \brief The markups type "TestLine" of the custom-markups example: a line
/// (everything of the line node: two points, the length measurement,
/// storage, display) that its widget draws with a point in its middle and,
/// in 3D views, the contour where the plane through that point, normal to
/// the line, cuts the node's cut target.
///
/// The cut target is a data set the 3D views cut (a model's polydata, for
/// example); the node does not keep it alive and does not save it.
class VTKTARNELTEMPLATEKEYMODULEKSDL_EXPORT vtkKSDLMarkupsTestLineNode : public vtkKSDLMarkupsLineNode
{
public:
  static vtkKSDLMarkupsTestLineNode* New();
  vtkTypeMacro(vtkKSDLMarkupsTestLineNode, vtkKSDLMarkupsLineNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsTestLine"; }
  const char* GetMarkupType() override { return "TestLine"; }
  std::string GetTypeDisplayName() override;
  std::string GetDefaultNodeNamePrefix() override;
  /// A line with its middle point (the icons are resources of the module's
  /// widgets library).
  const char* GetIcon() override { return ":/Icons/MarkupsTestLine.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsTestLineMouseModePlace.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsTestLineMouseModePlace.png"; }

  /// Copies the cut target too; claimed by this class only (a subclass
  /// copies its own content).
  void CopyContent(vtkKSDLNode* node, bool deepCopy = true) override;
  bool HasCopyContent() const override;

  /// The data set the 3D views cut with the plane through the middle point
  /// (not owned; null when none).
  vtkDataObject* GetCutTarget() const;
  void SetCutTarget(vtkDataObject* target);

protected:
  vtkKSDLMarkupsTestLineNode();
  ~vtkKSDLMarkupsTestLineNode() override;

  vtkWeakPointer<vtkDataObject> CutTarget;

private:
  vtkKSDLMarkupsTestLineNode(const vtkKSDLMarkupsTestLineNode&) = delete;
  void operator=(const vtkKSDLMarkupsTestLineNode&) = delete;
};

#endif

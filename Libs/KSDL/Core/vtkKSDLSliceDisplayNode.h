#ifndef vtkKSDLSliceDisplayNode_h
#define vtkKSDLSliceDisplayNode_h

#include "vtkKSDLModelDisplayNode.h"

/// \brief Display of a slice view's plane model and of how the view's slice
/// intersections behave in the other views: shown, interactive, and which
/// handles (translation, rotation, thick slab) the interaction offers.
class KSDLCORE_EXPORT vtkKSDLSliceDisplayNode : public vtkKSDLModelDisplayNode
{
public:
  static vtkKSDLSliceDisplayNode* New();
  vtkTypeMacro(vtkKSDLSliceDisplayNode, vtkKSDLModelDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SliceDisplay"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSliceDisplayNode);

  /// Interaction modes of the intersections.
  enum IntersectingSlicesInteractiveMode
  {
    ModeTranslation = 0,
    ModeRotation,
    ModeThickSlab
  };

  vtkGetMacro(IntersectingSlicesVisibility, bool);
  vtkSetMacro(IntersectingSlicesVisibility, bool);
  vtkBooleanMacro(IntersectingSlicesVisibility, bool);
  vtkGetMacro(IntersectingSlicesInteractive, bool);
  vtkSetMacro(IntersectingSlicesInteractive, bool);
  vtkBooleanMacro(IntersectingSlicesInteractive, bool);
  vtkGetMacro(IntersectingSlicesTranslationEnabled, bool);
  vtkSetMacro(IntersectingSlicesTranslationEnabled, bool);
  vtkGetMacro(IntersectingSlicesRotationEnabled, bool);
  vtkSetMacro(IntersectingSlicesRotationEnabled, bool);
  /// Thick-slab handles on the intersections (drag to change the slab thickness).
  vtkGetMacro(IntersectingThickSlabInteractive, bool);
  vtkSetMacro(IntersectingThickSlabInteractive, bool);
  vtkBooleanMacro(IntersectingThickSlabInteractive, bool);

  /// How the intersection lines are drawn: 0 with a gap where they cross,
  /// 1 full lines.
  enum IntersectingSlicesIntersectionModes
  {
    SkipLineCrossings = 0,
    FullLines = 1
  };
  vtkGetMacro(IntersectingSlicesIntersectionMode, int);
  vtkSetClampMacro(IntersectingSlicesIntersectionMode, int, SkipLineCrossings, FullLines);
  /// Width of the intersection lines: 0 fine, 1 medium, 2 thick.
  enum IntersectingSlicesLineThicknessModes
  {
    FineLines = 0,
    MediumLines = 1,
    ThickLines = 2
  };
  vtkGetMacro(IntersectingSlicesLineThicknessMode, int);
  vtkSetClampMacro(IntersectingSlicesLineThicknessMode, int, FineLines, ThickLines);

  bool GetIntersectingSlicesInteractiveModeEnabled(int mode) const;
  void SetIntersectingSlicesInteractiveModeEnabled(int mode, bool enabled);

protected:
  vtkKSDLSliceDisplayNode();
  ~vtkKSDLSliceDisplayNode() override;

  bool IntersectingSlicesVisibility = false;
  bool IntersectingSlicesInteractive = false;
  bool IntersectingSlicesTranslationEnabled = true;
  bool IntersectingSlicesRotationEnabled = true;
  bool IntersectingThickSlabInteractive = false;
  int IntersectingSlicesIntersectionMode = FullLines;
  int IntersectingSlicesLineThicknessMode = FineLines;

private:
  vtkKSDLSliceDisplayNode(const vtkKSDLSliceDisplayNode&) = delete;
  void operator=(const vtkKSDLSliceDisplayNode&) = delete;
};

#endif

#ifndef vtkKSDLSegmentEditorNode_h
#define vtkKSDLSegmentEditorNode_h

#include "vtkKSDLNode.h"

#include <string>

class vtkKSDLSegmentationNode;
class vtkKSDLScalarVolumeNode;
class vtkKSDLVolumeNode;

/// \brief Parameters of a segment editor: the edited segmentation and its
/// source volume (node references), the selected segment, the active effect,
/// the editable area, the intensity mask and the overwrite rule. Effects keep
/// their own parameters as string attributes of this node.
///
/// Effect parameter changes are announced with EffectParameterModified.
class KSDLCORE_EXPORT vtkKSDLSegmentEditorNode : public vtkKSDLNode
{
public:
  static vtkKSDLSegmentEditorNode* New();
  vtkTypeMacro(vtkKSDLSegmentEditorNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SegmentEditor"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSegmentEditorNode);

  enum
  {
    /// Raised by effects when one of their parameters changed.
    EffectParameterModified = 62200
  };

  /// Where the segment may be edited.
  enum
  {
    PaintAllowedEverywhere = 0,
    PaintAllowedInsideAllSegments,
    PaintAllowedInsideVisibleSegments,
    PaintAllowedOutsideAllSegments,
    PaintAllowedOutsideVisibleSegments,
    PaintAllowedInsideSingleSegment
  };

  /// What happens to other segments where the selected one is edited.
  enum
  {
    OverwriteAllSegments = 0,
    OverwriteVisibleSegments,
    OverwriteNone
  };
  /// "OverwriteAllSegments", "OverwriteVisibleSegments", "OverwriteNone";
  /// empty for another mode.
  static const char* ConvertOverwriteModeToString(int mode);
  /// The mode of one of those names; -1 for another name (or null).
  static int ConvertOverwriteModeFromString(const char* name);

  vtkKSDLSegmentationNode* GetSegmentationNode();
  void SetAndObserveSegmentationNode(vtkKSDLSegmentationNode* node);
  vtkKSDLVolumeNode* GetSourceVolumeNode();
  void SetAndObserveSourceVolumeNode(vtkKSDLVolumeNode* node);

  vtkGetStringMacro(SelectedSegmentID);
  vtkSetStringMacro(SelectedSegmentID);
  vtkGetStringMacro(ActiveEffectName);
  vtkSetStringMacro(ActiveEffectName);

  vtkGetMacro(MaskMode, int);
  vtkSetClampMacro(MaskMode, int, PaintAllowedEverywhere, PaintAllowedInsideSingleSegment);
  vtkGetStringMacro(MaskSegmentID);
  vtkSetStringMacro(MaskSegmentID);

  vtkGetMacro(SourceVolumeIntensityMask, bool);
  vtkSetMacro(SourceVolumeIntensityMask, bool);
  vtkBooleanMacro(SourceVolumeIntensityMask, bool);
  vtkGetVector2Macro(SourceVolumeIntensityMaskRange, double);
  vtkSetVector2Macro(SourceVolumeIntensityMaskRange, double);

  vtkGetMacro(OverwriteMode, int);
  vtkSetClampMacro(OverwriteMode, int, OverwriteAllSegments, OverwriteNone);

  static const char* SegmentationReferenceRole() { return "segmentationRef"; }
  static const char* SourceVolumeReferenceRole() { return "sourceVolumeRef"; }

protected:
  vtkKSDLSegmentEditorNode();
  ~vtkKSDLSegmentEditorNode() override;

  char* SelectedSegmentID = nullptr;
  char* ActiveEffectName = nullptr;
  int MaskMode = PaintAllowedEverywhere;
  char* MaskSegmentID = nullptr;
  bool SourceVolumeIntensityMask = false;
  double SourceVolumeIntensityMaskRange[2] = { 0.0, 0.0 };
  int OverwriteMode = OverwriteAllSegments;

private:
  vtkKSDLSegmentEditorNode(const vtkKSDLSegmentEditorNode&) = delete;
  void operator=(const vtkKSDLSegmentEditorNode&) = delete;
};

#endif

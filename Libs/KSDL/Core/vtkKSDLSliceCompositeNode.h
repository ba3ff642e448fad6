#ifndef vtkKSDLSliceCompositeNode_h
#define vtkKSDLSliceCompositeNode_h

#include "vtkKSDLNode.h"

/// \brief The layers a slice view shows: background, foreground and label-map
/// volumes, how they are blended, and the link between views.
///
/// One per slice view; its layout name (singleton tag) is the slice node's.
/// The volumes are references of roles "backgroundVolume", "foregroundVolume"
/// and "labelVolume", so IDs renamed on import follow.
class KSDLCORE_EXPORT vtkKSDLSliceCompositeNode : public vtkKSDLNode
{
public:
  static vtkKSDLSliceCompositeNode* New();
  vtkTypeMacro(vtkKSDLSliceCompositeNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SliceComposite"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSliceCompositeNode);

  enum CompositingModes
  {
    Alpha = 0,
    ReverseAlpha,
    Add,
    Subtract
  };
  /// What the interacting composite node's edit was (slice logic brackets).
  enum InteractionFlagType
  {
    ForegroundVolumeFlag = 1,
    BackgroundVolumeFlag = 2,
    LabelVolumeFlag = 4,
    LabelOpacityFlag = 8,
    ForegroundOpacityFlag = 16
  };

  const char* GetLayoutName() const { return this->GetSingletonTag(); }
  void SetLayoutName(const char* name) { this->SetSingletonTag(name); }

  const char* GetBackgroundVolumeID() const { return this->GetNodeReferenceID("backgroundVolume"); }
  void SetBackgroundVolumeID(const char* id) { this->SetNodeReferenceID("backgroundVolume", id); }
  const char* GetForegroundVolumeID() const { return this->GetNodeReferenceID("foregroundVolume"); }
  void SetForegroundVolumeID(const char* id) { this->SetNodeReferenceID("foregroundVolume", id); }
  const char* GetLabelVolumeID() const { return this->GetNodeReferenceID("labelVolume"); }
  void SetLabelVolumeID(const char* id) { this->SetNodeReferenceID("labelVolume", id); }

  /// Opacity of the foreground over the background (0-1).
  vtkGetMacro(ForegroundOpacity, double);
  vtkSetClampMacro(ForegroundOpacity, double, 0.0, 1.0);
  /// Opacity of the label map over the other layers (0-1).
  vtkGetMacro(LabelOpacity, double);
  vtkSetClampMacro(LabelOpacity, double, 0.0, 1.0);
  vtkGetMacro(Compositing, int);
  vtkSetClampMacro(Compositing, int, Alpha, Subtract);
  static const char* GetCompositingAsString(int mode);
  static int GetCompositingFromString(const char* name);
  /// Foreground and label map shown only where the background has data.
  vtkGetMacro(ClipToBackgroundVolume, bool);
  vtkSetMacro(ClipToBackgroundVolume, bool);

  /// Controller edits of this view go to the linked views too; hot-linked:
  /// while dragging, not only at the end.
  vtkGetMacro(LinkedControl, int);
  vtkSetMacro(LinkedControl, int);
  vtkBooleanMacro(LinkedControl, int);
  vtkGetMacro(HotLinkedControl, int);
  vtkSetMacro(HotLinkedControl, int);
  vtkBooleanMacro(HotLinkedControl, int);

  /// Lines where the other slices cross this one.
  vtkGetMacro(SliceIntersectionVisibility, int);
  vtkSetMacro(SliceIntersectionVisibility, int);
  vtkBooleanMacro(SliceIntersectionVisibility, int);
  /// Whether a volume selected in the application goes into this view.
  vtkGetMacro(DoPropagateVolumeSelection, bool);
  vtkSetMacro(DoPropagateVolumeSelection, bool);

  vtkGetMacro(Interacting, int);
  vtkSetMacro(Interacting, int);
  vtkBooleanMacro(Interacting, int);
  vtkGetMacro(InteractionFlags, unsigned int);
  vtkSetMacro(InteractionFlags, unsigned int);
  vtkGetMacro(InteractionFlagsModifier, unsigned int);
  vtkSetMacro(InteractionFlagsModifier, unsigned int);

protected:
  vtkKSDLSliceCompositeNode();
  ~vtkKSDLSliceCompositeNode() override;

  double ForegroundOpacity = 0.0;
  double LabelOpacity = 1.0;
  int Compositing = Alpha;
  bool ClipToBackgroundVolume = true;
  int LinkedControl = 0;
  int HotLinkedControl = 0;
  int SliceIntersectionVisibility = 0;
  bool DoPropagateVolumeSelection = true;
  int Interacting = 0;
  unsigned int InteractionFlags = 0;
  unsigned int InteractionFlagsModifier = ~0u;

private:
  vtkKSDLSliceCompositeNode(const vtkKSDLSliceCompositeNode&) = delete;
  void operator=(const vtkKSDLSliceCompositeNode&) = delete;
};

#endif

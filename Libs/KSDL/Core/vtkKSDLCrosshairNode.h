#ifndef vtkKSDLCrosshairNode_h
#define vtkKSDLCrosshairNode_h

#include "vtkKSDLNode.h"

/// \brief The crosshair of the views: how it is drawn, where it is, and what
/// moving it does to the slices; also the position of the mouse cursor.
///
/// The default crosshair is a singleton with tag "default": ID
/// "vtkKSDLCrosshairNodedefault".
class KSDLCORE_EXPORT vtkKSDLCrosshairNode : public vtkKSDLNode
{
public:
  static vtkKSDLCrosshairNode* New();
  vtkTypeMacro(vtkKSDLCrosshairNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Crosshair"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLCrosshairNode);

  enum
  {
    CursorPositionModifiedEvent = vtkKSDL::CrosshairCursorPositionModifiedEvent
  };
  enum CrosshairModes
  {
    NoCrosshair = 0,
    ShowBasic,
    ShowIntersection,
    ShowHashmarks,
    ShowAll,
    ShowSmallBasic,
    ShowSmallIntersection
  };
  enum CrosshairThicknesses
  {
    Fine = 1,
    Medium,
    Thick
  };
  enum CrosshairBehaviors
  {
    NoAction = 0,
    OffsetJumpSlice = 1,
    CenteredJumpSlice = 2
  };

  vtkGetMacro(CrosshairMode, int);
  vtkSetClampMacro(CrosshairMode, int, NoCrosshair, ShowSmallIntersection);
  vtkGetMacro(CrosshairThickness, int);
  vtkSetClampMacro(CrosshairThickness, int, Fine, Thick);
  vtkGetMacro(CrosshairBehavior, int);
  vtkSetClampMacro(CrosshairBehavior, int, NoAction, CenteredJumpSlice);
  vtkGetVector3Macro(CrosshairColor, double);
  vtkSetVector3Macro(CrosshairColor, double);
  /// Position of the crosshair (RAS).
  vtkGetVector3Macro(CrosshairRAS, double);
  vtkSetVector3Macro(CrosshairRAS, double);
  /// Lightbox pane the crosshair is in.
  vtkGetMacro(LightBoxPane, int);
  vtkSetMacro(LightBoxPane, int);
  /// Moves the crosshair (and the pane) in one change.
  void SetCrosshairRAS(double ras[3], int lightBoxPane);

  /// Cursor position in RAS; raises CursorPositionModifiedEvent.
  void SetCursorPositionRAS(double position[3]);
  /// No valid cursor position (the mouse left the views).
  void SetCursorPositionInvalid();
  /// Copies the cursor position; false when it is not valid.
  bool GetCursorPositionRAS(double position[3]);
  /// View node the cursor is in (may be null).
  const char* GetCursorViewNodeID() const { return this->CursorViewNodeID.c_str(); }
  void SetCursorViewNodeID(const char* id) { this->CursorViewNodeID = id ? id : ""; }

  static const char* GetCrosshairModeAsString(int mode);
  static int GetCrosshairModeFromString(const char* name);

protected:
  vtkKSDLCrosshairNode();
  ~vtkKSDLCrosshairNode() override;

  int CrosshairMode = NoCrosshair;
  int CrosshairThickness = Fine;
  int CrosshairBehavior = OffsetJumpSlice;
  double CrosshairColor[3] = { 1.0, 0.8, 0.1 };
  double CrosshairRAS[3] = { 0.0, 0.0, 0.0 };
  int LightBoxPane = 0;
  double CursorPositionRAS[3] = { 0.0, 0.0, 0.0 };
  bool CursorPositionRASValid = false;
  std::string CursorViewNodeID;

private:
  vtkKSDLCrosshairNode(const vtkKSDLCrosshairNode&) = delete;
  void operator=(const vtkKSDLCrosshairNode&) = delete;
};

#endif

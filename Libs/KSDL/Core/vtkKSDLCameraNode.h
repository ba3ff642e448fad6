#ifndef vtkKSDLCameraNode_h
#define vtkKSDLCameraNode_h

#include "vtkKSDLNode.h"

#include <vtkSmartPointer.h>

#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
class vtkRenderer;

/// \brief The camera of a 3D view, keyed by the view's layout name.
///
/// The node owns a vtkCamera (GetCamera); the camera's changes raise the
/// node's modified event. The 3D view's renderer uses that camera.
class KSDLCORE_EXPORT vtkKSDLCameraNode : public vtkKSDLNode
{
public:
  static vtkKSDLCameraNode* New();
  vtkTypeMacro(vtkKSDLCameraNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Camera"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLCameraNode);

  enum
  {
    CameraInteractionEvent = vtkKSDL::CameraModifiedEvent,
    ResetCameraClippingEvent = vtkKSDL::CameraResetCameraClippingEvent
  };
  /// Directions to look from (RotateTo): the camera is put on that side of
  /// the focal point.
  enum Direction
  {
    Right = 0,
    Left,
    Anterior,
    Posterior,
    Superior,
    Inferior
  };
  /// What the interacting camera node's edit was (view logic brackets): one
  /// value per gesture, not a bit mask.
  enum InteractionFlagType
  {
    LookFromAxis = 1,
    ZoomInFlag = 2,
    ZoomOutFlag = 3,
    CenterFlag = 4,
    CameraFlag = 5
  };

  /// The camera (owned by the node; never null).
  vtkCamera* GetCamera() { return this->Camera; }
  /// Copies \a camera's settings into the node's camera.
  void SetCamera(vtkCamera* camera);

  /// Layout name of the view the camera belongs to.
  const char* GetLayoutName() const { return this->LayoutName.c_str(); }
  void SetLayoutName(const char* name);
  /// Older association tag (the view node ID); kept in sync with nothing else.
  const char* GetActiveTag() const { return this->ActiveTag.c_str(); }
  void SetActiveTag(const char* tag);

  void SetPosition(double x, double y, double z);
  void SetPosition(const double p[3]) { this->SetPosition(p[0], p[1], p[2]); }
  double* GetPosition() VTK_SIZEHINT(3);
  void GetPosition(double p[3]);
  void SetFocalPoint(double x, double y, double z);
  void SetFocalPoint(const double p[3]) { this->SetFocalPoint(p[0], p[1], p[2]); }
  double* GetFocalPoint() VTK_SIZEHINT(3);
  void GetFocalPoint(double p[3]);
  void SetViewUp(double x, double y, double z);
  void SetViewUp(const double v[3]) { this->SetViewUp(v[0], v[1], v[2]); }
  double* GetViewUp() VTK_SIZEHINT(3);
  void GetViewUp(double v[3]);
  void SetParallelProjection(int parallel);
  int GetParallelProjection();
  void SetParallelScale(double scale);
  double GetParallelScale();
  void SetViewAngle(double angle);
  double GetViewAngle();

  /// Asks the view to reset the clipping range (ResetCameraClippingEvent).
  void ResetClippingRange();
  /// Looks at the focal point from \a direction, keeping the distance.
  void RotateTo(int direction);
  /// Resets the camera: rotation to looking from anterior with superior up,
  /// translation to the centre of \a renderer's visible props, distance so
  /// that they fit. Without a renderer only the rotation can be reset.
  void Reset(bool resetRotation, bool resetTranslation, bool resetDistance, vtkRenderer* renderer);

  vtkGetMacro(Interacting, int);
  vtkSetMacro(Interacting, int);
  vtkGetMacro(InteractionFlags, unsigned int);
  vtkSetMacro(InteractionFlags, unsigned int);

protected:
  vtkKSDLCameraNode();
  ~vtkKSDLCameraNode() override;

  static void CameraCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  vtkSmartPointer<vtkCamera> Camera;
  unsigned long CameraObserverTag = 0;
  std::string LayoutName;
  std::string ActiveTag;
  int Interacting = 0;
  unsigned int InteractionFlags = 0;

private:
  vtkKSDLCameraNode(const vtkKSDLCameraNode&) = delete;
  void operator=(const vtkKSDLCameraNode&) = delete;
};

#endif

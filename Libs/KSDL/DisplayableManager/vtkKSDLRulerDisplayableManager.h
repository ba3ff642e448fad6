#ifndef vtkKSDLRulerDisplayableManager_h
#define vtkKSDLRulerDisplayableManager_h

#include "vtkKSDLAbstractDisplayableManager.h"

class vtkActor2D;
class vtkTextActor;

/// A distance scale at the bottom of slice views (and of 3D views with
/// orthographic projection, where distances on screen are uniform), from
/// the view node's ruler type (none, thin, thick) and color (white, black,
/// yellow). Its length is the largest 1, 2 or 5 times a power of ten
/// scene length units (the length unit node of the selection node,
/// millimetres without one) that fits in a fifth of the view width; the
/// label gives it in that unit ("5 cm") and follows a change of the unit.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLRulerDisplayableManager : public vtkKSDLAbstractDisplayableManager
{
public:
  static vtkKSDLRulerDisplayableManager* New();
  vtkTypeMacro(vtkKSDLRulerDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  vtkActor2D* GetLineActor() const;
  vtkTextActor* GetTextActor() const;
  /// The ruler length in mm last drawn (0 when hidden) and in pixels.
  double GetRulerLengthMm() const;
  double GetRulerLengthPixels() const;

  /// The largest 1/2/5 x 10^n not above \a value (value > 0).
  static double GetNiceLength(double value);

protected:
  vtkKSDLRulerDisplayableManager();
  ~vtkKSDLRulerDisplayableManager() override;

  void Create() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void BuildRuler();

private:
  vtkKSDLRulerDisplayableManager(const vtkKSDLRulerDisplayableManager&) = delete;
  void operator=(const vtkKSDLRulerDisplayableManager&) = delete;

  static void RendererCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  class vtkInternal;
  vtkInternal* Internal;
};

#endif

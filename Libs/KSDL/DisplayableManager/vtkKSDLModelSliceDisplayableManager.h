#ifndef vtkKSDLModelSliceDisplayableManager_h
#define vtkKSDLModelSliceDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkActor2D;
class vtkKSDLModelNode;
class vtkMatrix4x4;
class vtkPointSet;
class vtkPolyData;

/// Draws in a slice view where each model crosses the slice plane: the
/// model's mesh cut by the plane, as lines in the model display node's
/// color, slice-intersection thickness and opacity, for display nodes
/// visible in 2D and in this view.
///
/// The intersections of one view are drawn by one actor per line width:
/// the lines of all the models of that width in one poly data, each
/// model's points coloured with its colour and opacity. Each shown display
/// node keeps a small record with its last cut: moving the slice re-cuts
/// the models, a changed mesh or transform re-cuts its model only, and the
/// lines are put together again once before the next render, however many
/// models changed. A model the plane misses keeps its record only. The
/// projection modes draw each display node with a pipeline of its own.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLModelSliceDisplayableManager
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLModelSliceDisplayableManager* New();
  vtkTypeMacro(vtkKSDLModelSliceDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;
  /// The actor drawing the display node in this view: the shared actor of
  /// its line width for an intersection, its own in the projection modes;
  /// null when it is not shown or the plane misses its model.
  vtkActor2D* GetActorByDisplayNodeID(const char* displayNodeID) const;
  /// The display nodes shown in this view (whether the plane cuts them or not).
  int GetNumberOfDisplayNodes() const;
  /// The actors this manager has in the view's renderer.
  int GetNumberOfActors() const;
  /// Copies into \a lines what the display node's intersection last drew,
  /// in display coordinates (without colours). False when the display node
  /// draws no intersection in this view.
  bool GetIntersection(const char* displayNodeID, vtkPolyData* lines) const;
  /// How many times a model's intersection was cut, and the lines of a
  /// line width put together, since the manager was made.
  int GetNumberOfCutsMade() const;
  int GetNumberOfLinesMade() const;

protected:
  vtkKSDLModelSliceDisplayableManager();
  ~vtkKSDLModelSliceDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLModelSliceDisplayableManager(const vtkKSDLModelSliceDisplayableManager&) = delete;
  void operator=(const vtkKSDLModelSliceDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;

  void UpdateSliceGeometry();
  /// Brings the records of one model's display nodes up to date.
  void UpdateModel(vtkKSDLModelNode* model);
  void RemoveModel(const char* modelID);
  /// Whether there was a record of the display node to remove.
  bool RemoveDisplay(const char* displayNodeID);
};

#endif

#ifndef vtkTarnelAnnotationModuleLogic_h
#define vtkTarnelAnnotationModuleLogic_h

#include "vtkTarnelAnnotationsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>

class vtkImageData;
class vtkKSDLAnnotationSnapshotNode;

/// \brief Logic of the Annotations module: scene snapshots (captured images
/// of the views with a name, a description, the kind of view captured and
/// the scale factor), each kept as a vtkKSDLAnnotationSnapshotNode of the
/// scene and identified by its node ID.
///
/// It registers the annotation node classes with its scene, so that scenes
/// holding annotation nodes of older versions are read.
class VTKTARNELANNOTATIONSMODULELOGIC_EXPORT vtkTarnelAnnotationModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelAnnotationModuleLogic* New();
  vtkTypeMacro(vtkTarnelAnnotationModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Adds a snapshot node to the scene named \a name (the scene's unique
  /// variant of "Screenshot" when empty), with the description, capture
  /// type (0 3D view, 1 red, 2 yellow, 3 green, 4 whole layout), scale
  /// factor and a copy of \a screenshot. Returns its node ID; empty without a
  /// scene.
  std::string CreateSnapShot(const char* name, const char* description, int screenshotType, double scaleFactor,
    vtkImageData* screenshot);
  /// Changes the snapshot node \a id: name (kept when empty), description,
  /// capture type, scale factor and image (kept when null). False when the
  /// scene holds no snapshot node of that ID.
  bool ModifySnapShot(std::string id, const char* name, const char* description, int screenshotType, double scaleFactor,
    vtkImageData* screenshot);

  /// What the snapshot node \a id holds; for an ID that names no snapshot
  /// node: an empty description, type -1, scale factor 1 and no image.
  std::string GetSnapShotDescription(const char* id);
  int GetSnapShotScreenshotType(const char* id);
  double GetSnapShotScaleFactor(const char* id);
  vtkImageData* GetSnapShotScreenshot(const char* id);

  /// The snapshot node of the scene with that ID (null when none).
  vtkKSDLAnnotationSnapshotNode* GetSnapShotNode(const char* id);

  /// Registers the annotation node classes with \a scene (once).
  static void RegisterNodeClasses(vtkKSDLScene* scene);

protected:
  vtkTarnelAnnotationModuleLogic();
  ~vtkTarnelAnnotationModuleLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;

private:
  vtkTarnelAnnotationModuleLogic(const vtkTarnelAnnotationModuleLogic&) = delete;
  void operator=(const vtkTarnelAnnotationModuleLogic&) = delete;
};

#endif

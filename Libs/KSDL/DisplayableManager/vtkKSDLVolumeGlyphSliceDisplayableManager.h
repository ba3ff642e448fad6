#ifndef vtkKSDLVolumeGlyphSliceDisplayableManager_h
#define vtkKSDLVolumeGlyphSliceDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkActor2D;
class vtkPolyData;

/// Draws in a slice view the glyphs of tensor volumes: for each glyph
/// display node of a volume (vtkKSDLDiffusionTensorVolumeSliceDisplayNode)
/// that is visible and displayable in this view, the glyphs of the voxels the
/// slice plane crosses (lines, tubes or ellipsoids, their size and spacing
/// from the node's glyph properties). They are coloured by the node's colour
/// table over its scalar range (the range of the glyphs' values when the
/// range is automatic), by direction for the colour-by-direction invariants,
/// or in the node's colour in solid colour mode, with the node's opacity. A
/// linear transform of the volume moves its glyphs.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLVolumeGlyphSliceDisplayableManager
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLVolumeGlyphSliceDisplayableManager* New();
  vtkTypeMacro(vtkKSDLVolumeGlyphSliceDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;
  /// The actor of a glyph display node's glyphs in this view (null when the
  /// view draws none for it).
  vtkActor2D* GetActorByDisplayNodeID(const char* displayNodeID) const;
  /// The glyphs drawn for a glyph display node, in the view's pixel
  /// coordinates (null when none).
  vtkPolyData* GetGlyphsByDisplayNodeID(const char* displayNodeID) const;
  int GetNumberOfActors() const;

protected:
  vtkKSDLVolumeGlyphSliceDisplayableManager();
  ~vtkKSDLVolumeGlyphSliceDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLVolumeGlyphSliceDisplayableManager(const vtkKSDLVolumeGlyphSliceDisplayableManager&) = delete;
  void operator=(const vtkKSDLVolumeGlyphSliceDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif

#ifndef vtkKSDLColorLogic_h
#define vtkKSDLColorLogic_h

#include "vtkKSDLAbstractLogic.h"

class vtkKSDLColorTableNode;

/// \brief The color tables every scene offers and the defaults of new
/// display nodes.
///
/// Given a scene, the logic adds the default color tables that the scene
/// lacks: "Grey" (a 256-entry ramp from black to white, the default of
/// scalar volumes) and "Labels" (256 entries, 0 "Background" transparent,
/// then a golden-ratio hue wheel, the default of label maps). They are
/// singletons, so their IDs are fixed ("vtkKSDLColorTableNodeGrey",
/// "vtkKSDLColorTableNodeLabels"), they stay through a scene close (which
/// empties them: the logic fills them again) and a scene file that holds
/// them updates the existing ones. Their entries match the looks display
/// nodes use without a color node, so assigning them changes no pixel.
class KSDLLOGIC_EXPORT vtkKSDLColorLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLColorLogic* New();
  vtkTypeMacro(vtkKSDLColorLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// ID of the color node of new scalar volume display nodes.
  static const char* GetDefaultVolumeColorNodeID();
  /// ID of the color node of new label map display nodes.
  static const char* GetDefaultLabelMapColorNodeID();

  /// Adds the default color tables the scene lacks, and fills again those a
  /// scene close emptied. Returns how many were added (0 without a scene).
  int AddDefaultColorNodes();

  /// A new "Grey" or "Labels" table, not in any scene (null for another name).
  static vtkKSDLColorTableNode* CreateDefaultColorTable(const char* name);

protected:
  vtkKSDLColorLogic();
  ~vtkKSDLColorLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneChanged() override;
  void OnKSDLSceneEndClose() override;

private:
  vtkKSDLColorLogic(const vtkKSDLColorLogic&) = delete;
  void operator=(const vtkKSDLColorLogic&) = delete;
};

#endif

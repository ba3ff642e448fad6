#ifndef vtkKSDLColorLogic_h
#define vtkKSDLColorLogic_h

#include "vtkKSDLAbstractLogic.h"

#include <string>
#include <vector>

class vtkKSDLColorNode;
class vtkKSDLColorTableNode;
class vtkKSDLProceduralColorNode;
class vtkKSDLMessageCollection;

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
  /// ID of the color node a colour picker shows before the user chooses
  /// one: the named label colours.
  virtual const char* GetDefaultColorPickerColorNodeID();

  /// Adds the default color tables the scene lacks, and fills again those a
  /// scene close emptied. Returns how many were added (0 without a scene).
  int AddDefaultColorNodes();

  /// A user-type (editable) copy of the entries of \a node named \a name,
  /// not in any scene and with no storage of its own; the caller owns it.
  /// Null without a node.
  VTK_NEWINSTANCE static vtkKSDLColorTableNode* CopyNode(vtkKSDLColorNode* node, const char* name);
  /// The same for a procedural colour node.
  VTK_NEWINSTANCE static vtkKSDLProceduralColorNode* CopyProceduralNode(vtkKSDLColorNode* node, const char* name);

  /// A new "Grey" or "Labels" table, not in any scene (null for another name).
  static vtkKSDLColorTableNode* CreateDefaultColorTable(const char* name);

  /// Reads a colour table file (".ctbl" and ".txt": one "index name r g b
  /// [a]" line per entry, components 0..255, "#" comments; ".csv" and
  /// ".tsv": a header row naming the columns LabelValue, Name, Color_R,
  /// Color_G, Color_B and Color_A) into a new colour table node of the
  /// scene, named \a nodeName or after the file (made unique). With \a
  /// keepStorageNode the node keeps a storage node of the file, so that it
  /// is saved with the scene. Returns the node (owned by the scene), or null
  /// with the reasons added to \a userMessages (when given): nothing is
  /// added to the scene then.
  vtkKSDLColorTableNode* LoadColorFile(const char* fileName, const char* nodeName = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr, bool keepStorageNode = true);

  /// The user's extra colour table files (or folders of them), loaded into
  /// every scene the logic gets as tables without storage node, once per
  /// scene. Setting the list loads the new files into the current scene.
  void SetUserColorFilePaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& GetUserColorFilePaths() const;

protected:
  vtkKSDLColorLogic();
  ~vtkKSDLColorLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneChanged() override;
  void OnKSDLSceneEndClose() override;

  /// Loads the user colour files that the scene lacks.
  void AddUserColorNodes();

  std::vector<std::string> UserColorFilePaths;

private:
  vtkKSDLColorLogic(const vtkKSDLColorLogic&) = delete;
  void operator=(const vtkKSDLColorLogic&) = delete;
};

#endif

#ifndef vtkTarnelVolumeRenderingLogic_h
#define vtkTarnelVolumeRenderingLogic_h

#include "vtkTarnelVolumeRenderingModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <map>
#include <string>

class vtkCollection;
class vtkColorTransferFunction;
class vtkKSDLDisplayableNode;
class vtkKSDLMarkupsROINode;
class vtkKSDLMessageCollection;
class vtkKSDLScalarVolumeDisplayNode;
class vtkKSDLShaderPropertyNode;
class vtkKSDLVolumeDisplayNode;
class vtkKSDLVolumeNode;
class vtkKSDLVolumePropertyNode;
class vtkKSDLVolumeRenderingDisplayNode;
class vtkLookupTable;
class vtkScalarsToColors;
class vtkVolumeProperty;

/// \brief Logic of the Volume Rendering module.
///
/// It registers the volume rendering node classes with the scene, makes the
/// display nodes of volumes (with a volume property and, on request, a
/// region of interest), replaces them when the rendering method changes,
/// keeps the transfer functions of display nodes that follow their
/// volume's window/level and threshold, holds the scene of presets shipped
/// with the application, and reads transfer function and shader property
/// files into the scene.
class VTKTARNELVOLUMERENDERINGMODULELOGIC_EXPORT vtkTarnelVolumeRenderingLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelVolumeRenderingLogic* New();
  vtkTypeMacro(vtkTarnelVolumeRenderingLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Registers the node classes of volume rendering with \a scene.
  static void RegisterNodes(vtkKSDLScene* scene);

  /// Display text of each rendering method -> its display node class, in
  /// ascending text order.
  typedef std::map<std::string, std::string> RenderingMethodsType;
  const RenderingMethodsType& GetRenderingMethods() const { return this->RenderingMethods; }
  /// Adds a rendering method (a display node class registered with the scene).
  void RegisterRenderingMethod(const char* displayText, const char* displayNodeClassName);

  /// Display node class of new display nodes; null: the GPU ray cast one.
  const char* GetDefaultRenderingMethod() const;
  void SetDefaultRenderingMethod(const char* className);

  /// Transfer functions made from a volume's window/level: a linear ramp
  /// across the window when on, a step at the threshold when off.
  vtkGetMacro(UseLinearRamp, bool);
  vtkSetMacro(UseLinearRamp, bool);
  vtkBooleanMacro(UseLinearRamp, bool);

  /// A new display node of the default method for \a volume, with a new
  /// volume property made from the volume's display, added to the scene
  /// and to the volume's display nodes. It starts hidden in no particular
  /// view. Null without scene or volume.
  vtkKSDLVolumeRenderingDisplayNode* CreateDefaultVolumeRenderingNodes(vtkKSDLVolumeNode* volume);
  /// A display node of \a className, not added to a scene.
  vtkKSDLVolumeRenderingDisplayNode* CreateVolumeRenderingDisplayNode(const char* className = nullptr);

  vtkKSDLVolumeRenderingDisplayNode* GetFirstVolumeRenderingDisplayNode(vtkKSDLVolumeNode* volume);
  vtkKSDLVolumeRenderingDisplayNode* GetFirstVolumeRenderingDisplayNodeByROINode(vtkKSDLNode* roi);

  /// Replaces every volume rendering display node of the scene whose class
  /// is not \a className by one of that class with the same settings, in
  /// the same place of its volume's display nodes.
  void ChangeVolumeRenderingMethod(const char* className);

  /// Gives \a displayNode an ROI that encloses its volume when it has none.
  /// The ROI is hidden and does not crop until asked to.
  vtkKSDLMarkupsROINode* CreateROINode(vtkKSDLVolumeRenderingDisplayNode* displayNode);
  /// Moves and sizes the display node's ROI to enclose its volume.
  bool FitROIToVolume(vtkKSDLVolumeRenderingDisplayNode* displayNode);

  /// Makes the display node's volume property from the window/level,
  /// threshold and colours of \a volumeDisplayNode (the volume's own
  /// display node when null).
  void CopyDisplayToVolumeRenderingDisplayNode(vtkKSDLVolumeRenderingDisplayNode* displayNode,
    vtkKSDLVolumeDisplayNode* volumeDisplayNode = nullptr);
  /// Scalar opacity of \a property: opaque between the threshold values
  /// (a step, or a ramp from the lower value when \a linearRamp), clear
  /// elsewhere, over \a scalarRange.
  static void SetThresholdToVolumeProp(const double scalarRange[2], const double threshold[2],
    vtkVolumeProperty* property, bool linearRamp = false, bool stayUpAtUpperLimit = false);
  /// Colours of \a property from \a colors over the window (window,
  /// level), grey when \a colors is null.
  static void SetWindowLevelToVolumeProp(const double scalarRange[2], const double windowLevel[2],
    vtkScalarsToColors* colors, vtkVolumeProperty* property);
  /// Gradient opacity of \a property: fully opaque for every gradient.
  static void SetGradientOpacityToVolumeProp(const double scalarRange[2], vtkVolumeProperty* property);

  /// The scene of presets shipped with the application (made on the first
  /// call; a preset file given by SetPresetsFileName replaces the shipped one).
  vtkKSDLScene* GetPresetsScene();
  void SetPresetsFileName(const std::string& fileName);
  /// The preset node named \a name, or null.
  vtkKSDLVolumePropertyNode* GetPresetByName(const char* name);
  /// Copies \a preset into a new preset of the presets scene (user presets).
  vtkKSDLVolumePropertyNode* AddPreset(vtkKSDLVolumePropertyNode* preset, vtkKSDLVolumeNode* iconVolume = nullptr);
  /// Removes a preset of the presets scene.
  void RemovePreset(vtkKSDLVolumePropertyNode* preset);

  /// Reads the volume properties of \a fileName into new nodes of the scene
  /// and appends them to \a nodes. A file that cannot be read whole adds
  /// nothing and gives false, with the reason in \a userMessages (when
  /// given) as well as in the log.
  bool AddVolumePropertiesFromFile(const char* fileName, vtkCollection* nodes = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// Reads a shader property file into a new node of the scene; null when
  /// the file cannot be read (nothing is added then), with the reason in
  /// \a userMessages (when given) as well as in the log.
  vtkKSDLShaderPropertyNode* AddShaderPropertyFromFile(const char* fileName,
    vtkKSDLMessageCollection* userMessages = nullptr);

  /// The text of the shipped presets scene.
  static const char* GetShippedPresetsSceneText();

protected:
  vtkTarnelVolumeRenderingLogic();
  ~vtkTarnelVolumeRenderingLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndRestore() override;
  void OnKSDLSceneEndBatchProcess() override;

  /// Follows (or stops following) the volume display of a display node.
  void UpdateDisplayNodeObservations();
  static void DisplayCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  RenderingMethodsType RenderingMethods;
  std::string DefaultRenderingMethod;
  bool UseLinearRamp = true;
  std::string PresetsFileName;

  class vtkInternal;
  vtkInternal* Internal;

private:
  vtkTarnelVolumeRenderingLogic(const vtkTarnelVolumeRenderingLogic&) = delete;
  void operator=(const vtkTarnelVolumeRenderingLogic&) = delete;
};

#endif

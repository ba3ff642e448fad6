#ifndef vtkTarnelUnitsLogic_h
#define vtkTarnelUnitsLogic_h

#include "vtkTarnelUnitsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <vtkSmartPointer.h>

class vtkKSDLUnitNode;

/// \brief The units of the application: how values of each quantity
/// ("length", "time", "frequency", "velocity", "intensity") are shown.
///
/// When it receives its scene the logic adds one unit node per quantity to
/// it (singleton nodes "vtkKSDLUnitNodeApplicationLength", ..., hidden from
/// editors and not saved with scenes), assigns them to their quantities in
/// the scene's selection node and raises its modified event. Closing,
/// importing or restoring a scene keeps those nodes and assigns them again
/// where the selection node lost its assignment. The values of the data are
/// never changed: a unit only says how they are displayed (value *
/// coefficient + offset, between prefix and suffix, with its precision).
///
/// A separate scene of preset unit nodes (GetUnitsScene) holds the common
/// units of each quantity (for length: metre, centimetre, millimetre,
/// micrometre and nanometre, the data being in millimetres), from which a
/// unit's display properties are copied.
class VTKTARNELUNITSMODULELOGIC_EXPORT vtkTarnelUnitsLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelUnitsLogic* New();
  vtkTypeMacro(vtkTarnelUnitsLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The scene of the preset unit nodes (never null; not the application scene).
  vtkKSDLScene* GetUnitsScene() const;

  /// Adds a unit node with these properties to the logic's scene and
  /// returns it (null without a scene or with an empty name or quantity).
  vtkKSDLUnitNode* AddUnitNode(const char* name, const char* quantity = "length", const char* prefix = "",
    const char* suffix = "", int precision = 3, double minimum = -10000., double maximum = 10000.,
    double coefficient = 1., double offset = 0.);

  /// Makes the unit node \a unitNodeID the unit of \a quantity in the
  /// scene's selection node (nothing without a scene or a selection node).
  void SetDefaultUnit(const char* quantity, const char* unitNodeID);

  /// The unit node that the scene's selection node assigns to \a quantity;
  /// null when none.
  vtkKSDLUnitNode* GetUnitNode(const char* quantity);

  /// Singleton tag of the application's unit node of \a quantity
  /// ("length" gives "ApplicationLength").
  static std::string GetApplicationUnitTag(const char* quantity);

protected:
  vtkTarnelUnitsLogic();
  ~vtkTarnelUnitsLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndRestore() override;

  /// Adds the missing application unit nodes and assigns every quantity
  /// without a unit its application unit.
  void AddDefaultUnits();

  /// Adds a unit node to \a scene (see AddUnitNode); \a tag makes it a singleton.
  static vtkKSDLUnitNode* AddUnitNodeToScene(vtkKSDLScene* scene, const char* name, const char* quantity,
    const char* prefix, const char* suffix, int precision, double minimum, double maximum, double coefficient,
    double offset, const char* tag = nullptr);
  void AddPresetUnits();

  vtkSmartPointer<vtkKSDLScene> UnitsScene;

private:
  vtkTarnelUnitsLogic(const vtkTarnelUnitsLogic&) = delete;
  void operator=(const vtkTarnelUnitsLogic&) = delete;
};

#endif

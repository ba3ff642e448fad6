#ifndef vtkKSDLVolumePropertyNode_h
#define vtkKSDLVolumePropertyNode_h

#include "vtkTarnelVolumeRenderingModuleKSDLExport.h"

#include <vtkKSDLStorableNode.h>

#include <string>
#include <vector>

class vtkColorTransferFunction;
class vtkIntArray;
class vtkPiecewiseFunction;
class vtkVolume;
class vtkVolumeProperty;

/// \brief The look of a volume rendering: for each scalar component a
/// colour, a scalar opacity and a gradient opacity transfer function, with
/// shading, lighting and interpolation (a vtkVolumeProperty).
///
/// The node raises its modified event whenever the property or one of its
/// transfer functions changes, and forwards the property's interaction
/// events (start, interaction, end) so that views can render at interactive
/// quality while a function is dragged. The effective range is the scalar
/// range the functions are meant for (the editors' chart extent); a minimum
/// above the maximum means it is not known yet.
///
/// In scene files the functions are kept as attributes ("colorTransfer",
/// "scalarOpacity", "gradientOpacity", with the component number appended
/// for components after the first): a value count followed by the points,
/// each with its mid point and sharpness (x y m s for opacities, x r g b m s
/// for colours).
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLVolumePropertyNode : public vtkKSDLStorableNode
{
public:
  static vtkKSDLVolumePropertyNode* New();
  vtkTypeMacro(vtkKSDLVolumePropertyNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VolumeProperty"; }
  std::string GetDefaultNodeNamePrefix() override { return "VolumeProperty"; }
  std::string GetTypeDisplayName() override { return "Volume Property"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLVolumePropertyNode);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  enum
  {
    EffectiveRangeModified = vtkKSDL::VolumePropertyEffectiveRangeModified
  };

  /// Most scalar components a volume property describes.
  static const int MaximumNumberOfComponents = 4;

  /// The property itself; never null. Changing it in place is seen by the node.
  vtkVolumeProperty* GetVolumeProperty() const;
  /// Copies \a property into the node's property (a null one resets it).
  void SetVolumeProperty(vtkVolumeProperty* property);
  /// Gives the node the settings of \a property and its transfer functions
  /// themselves, not copies: for a property made to be handed over (a file
  /// read), whose functions may be large (the toolkit copies a function
  /// point by point, re-sorting it for each). \a property keeps empty
  /// functions.
  void TakeVolumeProperty(vtkVolumeProperty* property);
  /// Gives \a volume the node's property to draw with. The toolkit touches
  /// the property's times when it is attached: that is no change of what the
  /// node holds, so a node read from its file stays unmodified.
  void AttachVolumeProperty(vtkVolume* volume);

  /// Transfer functions of a component (0 to 3); created when missing.
  vtkColorTransferFunction* GetColor(int component = 0);
  vtkPiecewiseFunction* GetScalarOpacity(int component = 0);
  vtkPiecewiseFunction* GetGradientOpacity(int component = 0);
  void SetColor(vtkColorTransferFunction* color, int component = 0);
  void SetScalarOpacity(vtkPiecewiseFunction* opacity, int component = 0);
  void SetGradientOpacity(vtkPiecewiseFunction* opacity, int component = 0);

  /// Range the functions are edited in (minimum above maximum: unknown).
  vtkGetVector2Macro(EffectiveRange, double);
  void SetEffectiveRange(double minimum, double maximum);
  void SetEffectiveRange(const double range[2]) { this->SetEffectiveRange(range[0], range[1]); }
  /// Sets the effective range to the x range covered by the colour and
  /// scalar opacity functions of \a component. False when they hold no point.
  bool CalculateEffectiveRange(int component = 0);

  /// Number of components the property is set up for (1 to 4). Setting it
  /// gives every new component a copy of the functions of component 0.
  int GetNumberOfIndependentComponents() const { return this->NumberOfIndependentComponents; }
  void SetNumberOfIndependentComponents(int count);

  /// Text form of a function: point count, then the points.
  static std::string DataToString(vtkPiecewiseFunction* function);
  static std::string DataToString(vtkColorTransferFunction* function);
  /// Reads the text form into \a function; false (function unchanged) when
  /// the text is not a complete, finite list of points.
  static bool DataFromString(const std::string& text, vtkPiecewiseFunction* function);
  static bool DataFromString(const std::string& text, vtkColorTransferFunction* function);
  /// Text form with a mid point and sharpness for each point (as the
  /// property's own functions keep them): x y mid sharp, x r g b mid sharp.
  static std::string NodeDataToString(vtkPiecewiseFunction* function);
  static std::string NodeDataToString(vtkColorTransferFunction* function);
  static bool NodeDataFromString(const std::string& text, vtkPiecewiseFunction* function);
  static bool NodeDataFromString(const std::string& text, vtkColorTransferFunction* function);

  /// Sets the lighting value \a name ("diffuse", "ambient" and "specular",
  /// each 0 to 1, or "specularPower", 0 to MaximumSpecularPower) of
  /// \a component, brought into its range as the renderer takes it. False
  /// (nothing set) for another name or a value that is not finite.
  static bool SetLighting(vtkVolumeProperty* property, int component, const std::string& name, double value);
  static constexpr double MaximumSpecularPower = 128.0;

  /// Largest number of points a function read from text may hold.
  static const int MaximumNumberOfPoints = 100000;

  /// Makes \a function hold \a points, four values each (x, y, mid point,
  /// sharpness), as adding them one by one would (a later point at the same
  /// x takes the place of an earlier one), in one pass: the toolkit re-sorts
  /// the whole function for every point added, which made a function of
  /// 100,000 points take minutes.
  static void SetFunctionPoints(vtkPiecewiseFunction* function, const std::vector<double>& points);
  /// The same for a colour function, six values a point (x, r, g, b, mid
  /// point, sharpness). The toolkit takes a colour function in one pass when
  /// its points are evenly spaced with the default mid point (0.5) and
  /// sharpness (0), as colour lists made from a table are; other colour
  /// functions are still added point by point.
  static void SetFunctionPoints(vtkColorTransferFunction* function, const std::vector<double>& points);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLVolumePropertyNode();
  ~vtkKSDLVolumePropertyNode() override;

  /// Observes the property and all its transfer functions (again).
  void ObserveVolumeProperty();

  vtkVolumeProperty* VolumeProperty = nullptr;
  double EffectiveRange[2] = { 0.0, -1.0 };
  int NumberOfIndependentComponents = 1;
  bool InObserveVolumeProperty = false;
  /// Objects observed (property and functions), to stop observing them.
  class vtkObservedObjects;
  vtkObservedObjects* Observed;

private:
  vtkKSDLVolumePropertyNode(const vtkKSDLVolumePropertyNode&) = delete;
  void operator=(const vtkKSDLVolumePropertyNode&) = delete;
};

#endif

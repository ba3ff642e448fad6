#ifndef vtkKSDLProceduralColorNode_h
#define vtkKSDLProceduralColorNode_h

#include "vtkKSDLColorNode.h"

class vtkCallbackCommand;
class vtkColorTransferFunction;
class vtkLookupTable;

/// \brief Color node of a continuous scale: a colour transfer function
/// (colours at points along the scalar axis) rather than entries edited one
/// by one. The node's lookup table samples the function into its number of
/// colours over the function's range and is rebuilt whenever the function
/// changes; SetRamp fills the function from a hue, saturation, value and
/// alpha ramp.
class KSDLCORE_EXPORT vtkKSDLProceduralColorNode : public vtkKSDLColorNode
{
public:
  static vtkKSDLProceduralColorNode* New();
  vtkTypeMacro(vtkKSDLProceduralColorNode, vtkKSDLColorNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ProceduralColor"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLProceduralColorNode);

  int GetNumberOfColors() override;
  bool GetColor(int entry, double color[4]) override;
  vtkScalarsToColors* GetScalarsToColors() override;

  /// Recomputes the colors; each range is {start, end} in 0..1. The colour
  /// transfer function gets points at colour indexes: every colour of a
  /// ramp of up to 16, else 16 evenly spread ones (first and last included).
  void SetRamp(int numberOfColors, const double hueRange[2], const double saturationRange[2],
    const double valueRange[2], const double alphaRange[2]);

  /// The function that defines the scale (owned by the node, never null).
  /// Editing its points modifies the node and resamples the colours.
  vtkColorTransferFunction* GetColorTransferFunction() const { return this->ColorTransferFunction; }
  /// Copies the points of \a function into the node's function (an empty
  /// or null function leaves the node as it is and returns false).
  bool SetColorTransferFunctionPoints(vtkColorTransferFunction* function);

  /// Whether two functions have the same points (position, colour, midpoint
  /// and sharpness); two null functions are equal.
  static bool IsColorMapEqual(vtkColorTransferFunction* a, vtkColorTransferFunction* b);

protected:
  vtkKSDLProceduralColorNode();
  ~vtkKSDLProceduralColorNode() override;

  /// Samples the function into the lookup table.
  void UpdateRampFromFunction();
  static void OnFunctionModified(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  vtkLookupTable* Ramp;
  vtkColorTransferFunction* ColorTransferFunction;
  vtkCallbackCommand* FunctionCallback;
  bool UpdatingFunction = false;
  /// Whether the function was changed since the last ramp (only then is it
  /// written to scene files and copied: a ramp is rebuilt exactly).
  bool FunctionEdited = false;

private:
  vtkKSDLProceduralColorNode(const vtkKSDLProceduralColorNode&) = delete;
  void operator=(const vtkKSDLProceduralColorNode&) = delete;
};

#endif

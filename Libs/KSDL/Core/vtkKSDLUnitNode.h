#ifndef vtkKSDLUnitNode_h
#define vtkKSDLUnitNode_h

#include "vtkKSDLNode.h"

/// \brief How values of a quantity ("length", "time", ...) are shown: the
/// displayed value is value * DisplayCoefficient + DisplayOffset, written
/// with Precision decimals between Prefix and Suffix, within Minimum and
/// Maximum. The quantity is also kept as the "Quantity" attribute.
///
/// The selection node assigns one unit node per quantity (GetUnitNodeID).
class KSDLCORE_EXPORT vtkKSDLUnitNode : public vtkKSDLNode
{
public:
  static vtkKSDLUnitNode* New();
  vtkTypeMacro(vtkKSDLUnitNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Unit"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLUnitNode);
  /// A unit node says how the application shows values, not what a scene
  /// holds: resetting the scene's nodes (closing the scene keeps its
  /// singleton unit nodes) leaves it as it is.
  void Reset(vtkKSDLNode* defaultNode) override;

  /// The quantity ("length" by default); also the node's "Quantity" attribute.
  const char* GetQuantity() const;
  void SetQuantity(const char* quantity);

  /// Text before and after the number (may be empty, never null).
  const char* GetPrefix() const { return this->Prefix.c_str(); }
  void SetPrefix(const char* prefix);
  const char* GetSuffix() const { return this->Suffix.c_str(); }
  void SetSuffix(const char* suffix);
  /// Decimals shown.
  vtkGetMacro(Precision, int);
  vtkSetClampMacro(Precision, int, 0, 16);
  vtkGetMacro(MinimumValue, double);
  vtkSetMacro(MinimumValue, double);
  vtkGetMacro(MaximumValue, double);
  vtkSetMacro(MaximumValue, double);
  vtkGetMacro(DisplayCoefficient, double);
  vtkSetMacro(DisplayCoefficient, double);
  vtkGetMacro(DisplayOffset, double);
  vtkSetMacro(DisplayOffset, double);

  /// value * coefficient + offset.
  double GetDisplayValueFromValue(double value) const;
  /// The inverse (the value itself when the coefficient is 0).
  double GetValueFromDisplayValue(double displayValue) const;
  /// The displayed number with Precision decimals ("12.500").
  std::string GetDisplayValueStringFromValue(double value) const;
  /// Prefix, number and suffix, the suffix after a space ("12.500 mm").
  std::string GetDisplayStringFromValue(double value) const;

protected:
  vtkKSDLUnitNode();
  ~vtkKSDLUnitNode() override;

  std::string Prefix;
  std::string Suffix;
  int Precision = 3;
  double MinimumValue = -10000.0;
  double MaximumValue = 10000.0;
  double DisplayCoefficient = 1.0;
  double DisplayOffset = 0.0;

private:
  vtkKSDLUnitNode(const vtkKSDLUnitNode&) = delete;
  void operator=(const vtkKSDLUnitNode&) = delete;
};

#endif

#ifndef vtkKSDLColorLegendDisplayNode_h
#define vtkKSDLColorLegendDisplayNode_h

#include "vtkKSDLDisplayNode.h"

#include <string>

class vtkTextProperty;

/// \brief Display of a colour legend: a colour bar with a title and labels
/// for the colour table of its displayable node, drawn in slice and 3D
/// views (those of its view list; all when the list is empty).
///
/// The colours come from the primary display node of the displayable node
/// (its first display node that is not a colour legend): that node's colour
/// node over its scalar range. Labels show values (printed with the label
/// format) or, with UseColorNamesForLabels, the names of the colour table's
/// entries. Position and size are relative to the view: the position of the
/// bar's lower left corner, the short and the long side.
class KSDLCORE_EXPORT vtkKSDLColorLegendDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLColorLegendDisplayNode* New();
  vtkTypeMacro(vtkKSDLColorLegendDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ColorLegendDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLColorLegendDisplayNode);

  enum Orientation
  {
    Horizontal = 0,
    Vertical = 1
  };
  /// Horizontal or Vertical (any other value is taken as horizontal).
  vtkGetMacro(Orientation, int);
  vtkSetMacro(Orientation, int);
  void SetOrientationToHorizontal() { this->SetOrientation(Horizontal); }
  void SetOrientationToVertical() { this->SetOrientation(Vertical); }

  /// Lower left corner in the view, 0..1 in each direction.
  vtkGetVector2Macro(Position, double);
  vtkSetVector2Macro(Position, double);
  /// Short side and long side relative to the view size, 0..1.
  vtkGetVector2Macro(Size, double);
  vtkSetVector2Macro(Size, double);

  void SetTitleText(const std::string& title);
  std::string GetTitleText() const { return this->TitleText; }
  /// printf-style format of value labels ("%s" for colour names).
  void SetLabelFormat(const std::string& format);
  std::string GetLabelFormat() const { return this->LabelFormat; }
  /// The label format that suits value labels, "%.1f".
  static const char* GetDefaultLabelFormat() { return "%.1f"; }
  /// The label format that suits colour name labels, "%s".
  static const char* GetDefaultColorNameLabelFormat() { return "%s"; }

  /// Colours drawn in the bar (at least 2).
  vtkGetMacro(MaxNumberOfColors, int);
  void SetMaxNumberOfColors(int count);
  /// Value labels drawn along the bar (0..64).
  vtkGetMacro(NumberOfLabels, int);
  void SetNumberOfLabels(int count);
  /// Labels show the names of the colour table's entries instead of values.
  vtkGetMacro(UseColorNamesForLabels, bool);
  vtkSetMacro(UseColorNamesForLabels, bool);
  vtkBooleanMacro(UseColorNamesForLabels, bool);

  /// Font, colour and style of the title and of the labels (owned by the
  /// node; a change of either modifies the node).
  vtkTextProperty* GetTitleTextProperty() const { return this->TitleTextProperty; }
  vtkTextProperty* GetLabelTextProperty() const { return this->LabelTextProperty; }

  /// The display node whose colours the legend shows: the first display node
  /// of the displayable node that is not a colour legend; null when none.
  vtkKSDLDisplayNode* GetPrimaryDisplayNode();

protected:
  vtkKSDLColorLegendDisplayNode();
  ~vtkKSDLColorLegendDisplayNode() override;

  static void OnTextPropertyModified(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  int Orientation = Vertical;
  double Position[2] = { 0.95, 0.5 };
  double Size[2] = { 0.15, 0.5 };
  std::string TitleText;
  std::string LabelFormat;
  int MaxNumberOfColors = 256;
  int NumberOfLabels = 5;
  bool UseColorNamesForLabels = false;
  vtkTextProperty* TitleTextProperty;
  vtkTextProperty* LabelTextProperty;
  class vtkCallbackCommand* TextPropertyCallback;

private:
  vtkKSDLColorLegendDisplayNode(const vtkKSDLColorLegendDisplayNode&) = delete;
  void operator=(const vtkKSDLColorLegendDisplayNode&) = delete;
};

#endif

#ifndef vtkKSDLProceduralColorNode_h
#define vtkKSDLProceduralColorNode_h

#include "vtkKSDLColorNode.h"

class vtkLookupTable;

/// \brief Color node computed from ranges (hue, saturation, value, alpha
/// over a number of colors) rather than edited entry by entry.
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

  /// Recomputes the colors; each range is {start, end} in 0..1.
  void SetRamp(int numberOfColors, const double hueRange[2], const double saturationRange[2],
    const double valueRange[2], const double alphaRange[2]);

protected:
  vtkKSDLProceduralColorNode();
  ~vtkKSDLProceduralColorNode() override;

  vtkLookupTable* Ramp;

private:
  vtkKSDLProceduralColorNode(const vtkKSDLProceduralColorNode&) = delete;
  void operator=(const vtkKSDLProceduralColorNode&) = delete;
};

#endif

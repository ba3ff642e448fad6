#ifndef vtkKSDLColorTableNode_h
#define vtkKSDLColorTableNode_h

#include "vtkKSDLColorNode.h"

#include <vector>

class vtkLookupTable;

/// \brief Editable color table: a lookup table of RGBA entries, each with a
/// name and terminology.
class KSDLCORE_EXPORT vtkKSDLColorTableNode : public vtkKSDLColorNode
{
public:
  static vtkKSDLColorTableNode* New();
  vtkTypeMacro(vtkKSDLColorTableNode, vtkKSDLColorNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ColorTable"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLColorTableNode);

  /// Color tables are kept in color table files ("vtkKSDLColorTableStorageNode").
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  int GetNumberOfColors() override;
  /// Resizes the table (new entries are black, opaque, unnamed).
  void SetNumberOfColors(int count);
  bool GetColor(int entry, double color[4]) override;
  vtkScalarsToColors* GetScalarsToColors() override;
  vtkLookupTable* GetLookupTable() override { return this->LookupTable; }

  bool SetColor(int entry, double r, double g, double b);
  bool SetColor(int entry, double r, double g, double b, double a);
  /// Sets color, opacity and name at once.
  bool SetColor(int entry, const std::string& name, double r, double g, double b, double a = 1.0);
  bool SetOpacity(int entry, double opacity);
  /// Empties entry \a entry (unnamed, undefined, transparent black, no
  /// terminology); the other entries keep their indexes. False for an index
  /// out of range.
  bool RemoveColor(int entry);

protected:
  vtkKSDLColorTableNode();
  ~vtkKSDLColorTableNode() override;

  /// Exact RGBA values, 4 per entry; the lookup table (8 bits per
  /// component) is kept in step for drawing.
  std::vector<double> Colors;
  vtkLookupTable* LookupTable;

private:
  vtkKSDLColorTableNode(const vtkKSDLColorTableNode&) = delete;
  void operator=(const vtkKSDLColorTableNode&) = delete;
};

#endif

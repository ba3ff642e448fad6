#ifndef vtkKSDLMarkupsStorageNode_h
#define vtkKSDLMarkupsStorageNode_h

#include "vtkKSDLStorageNode.h"

/// \brief Base of the storage nodes of markups files.
///
/// The coordinate system of the file: positions are written in LPS (the
/// default, and what files of other programs expect) or in RAS; markups
/// nodes hold RAS positions, so an LPS file holds them with x and y negated.
class KSDLCORE_EXPORT vtkKSDLMarkupsStorageNode : public vtkKSDLStorageNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLMarkupsStorageNode, vtkKSDLStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsStorageNode);

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;

  /// CoordinateSystemRAS or CoordinateSystemLPS (vtkKSDLStorageNode).
  vtkGetMacro(CoordinateSystem, int);
  void SetCoordinateSystem(int system);
  void UseLPSOn() { this->SetCoordinateSystem(CoordinateSystemLPS); }
  void UseRASOn() { this->SetCoordinateSystem(CoordinateSystemRAS); }
  bool GetUseLPS() const { return this->CoordinateSystem == CoordinateSystemLPS; }

  /// A position of the file from a RAS position, and back (the same sign
  /// change in both directions).
  void ConvertBetweenFileAndRAS(double position[3]) const;

protected:
  vtkKSDLMarkupsStorageNode();
  ~vtkKSDLMarkupsStorageNode() override;

  int CoordinateSystem = CoordinateSystemLPS;

private:
  vtkKSDLMarkupsStorageNode(const vtkKSDLMarkupsStorageNode&) = delete;
  void operator=(const vtkKSDLMarkupsStorageNode&) = delete;
};

#endif

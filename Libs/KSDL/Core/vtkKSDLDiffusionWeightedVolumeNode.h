/*
 * Declares a scalar volume that also carries per-image gradients and b-values, plus a measurement
 * frame. The index given to the single-value accessors is the same one that selects an image
 * component. Callers size the tables first, then fill them by index, or hand over complete arrays.
 */
#ifndef vtkKSDLDiffusionWeightedVolumeNode_h
#define vtkKSDLDiffusionWeightedVolumeNode_h

#include "vtkKSDLScalarVolumeNode.h"

#include <vtkDoubleArray.h>

/// \brief A diffusion-weighted volume: one component per gradient image,
/// with the gradient directions, the b-values and the measurement frame
/// (measurement coordinates to RAS).
class KSDLCORE_EXPORT vtkKSDLDiffusionWeightedVolumeNode : public vtkKSDLScalarVolumeNode
{
public:
  static vtkKSDLDiffusionWeightedVolumeNode* New();
  vtkTypeMacro(vtkKSDLDiffusionWeightedVolumeNode, vtkKSDLScalarVolumeNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionWeightedVolume"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDiffusionWeightedVolumeNode);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  /// Number of gradients (resizes gradients and b-values, new ones zero).
  void SetNumberOfGradients(int count);
  // Derived from the gradient array's tuple count; no separate counter is kept.
  int GetNumberOfGradients();
  void SetDiffusionGradient(int index, const double gradient[3]);
  void GetDiffusionGradient(int index, double gradient[3]);
  /// Gradients: 3 components per tuple. Copied.
  void SetDiffusionGradients(vtkDoubleArray* gradients);
  // Returns the node's own array, not a copy and without a reference for the caller. Values
  // changed through it do not mark the node as modified. The setters refill this same array, so an
  // earlier pointer sees the new contents.
  vtkDoubleArray* GetDiffusionGradients() { return this->DiffusionGradients; }
  void SetBValue(int index, double bValue);
  double GetBValue(int index);
  /// b-values: one per gradient. Copied.
  void SetBValues(vtkDoubleArray* bValues);
  vtkDoubleArray* GetBValues() { return this->BValues; }

  void SetMeasurementFrameMatrix(vtkMatrix4x4* matrix);
  void GetMeasurementFrameMatrix(vtkMatrix4x4* matrix);
  // Both setters end up here; the 4x4 overload only extracts its upper-left part. Modified() is
  // called only if an element differs.
  void SetMeasurementFrameMatrix(const double frame[3][3]);
  void GetMeasurementFrameMatrix(double frame[3][3]);

protected:
  vtkKSDLDiffusionWeightedVolumeNode();
  ~vtkKSDLDiffusionWeightedVolumeNode() override;
  vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() override;

  // Stored as [row][column]; the identity default leaves directions unchanged.
  double MeasurementFrameMatrix[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  // Three components per tuple, one tuple per gradient.
  vtkSmartPointer<vtkDoubleArray> DiffusionGradients;
  vtkSmartPointer<vtkDoubleArray> BValues;

private:
  vtkKSDLDiffusionWeightedVolumeNode(const vtkKSDLDiffusionWeightedVolumeNode&) = delete;
  void operator=(const vtkKSDLDiffusionWeightedVolumeNode&) = delete;
};

#endif

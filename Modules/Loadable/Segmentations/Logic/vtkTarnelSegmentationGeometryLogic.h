#ifndef vtkTarnelSegmentationGeometryLogic_h
#define vtkTarnelSegmentationGeometryLogic_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkObject.h>

#include <string>

class vtkKSDLDisplayableNode;
class vtkKSDLSegmentationNode;
class vtkOrientedImageData;

/// \brief Derives the labelmap grid (reference image geometry) of a
/// segmentation from a source node and applies it.
///
/// A scalar volume source, or a segmentation whose source representation is
/// the binary labelmap, gives its own grid, refined by the oversampling
/// factor (each voxel split into that many along each axis) and optionally
/// made isotropic (cubic voxels of the smallest spacing). Any other source
/// (model, box region, surface segmentation) gives an axis-aligned RAS grid
/// over its bounds with the user spacing. With padding the grid grows to
/// hold the segmentation's current segments.
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelSegmentationGeometryLogic : public vtkObject
{
public:
  static vtkTarnelSegmentationGeometryLogic* New();
  vtkTypeMacro(vtkTarnelSegmentationGeometryLogic, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKSDLSegmentationNode* GetInputSegmentationNode() { return this->InputSegmentationNode; }
  void SetInputSegmentationNode(vtkKSDLSegmentationNode* node);
  vtkKSDLDisplayableNode* GetSourceGeometryNode() { return this->SourceGeometryNode; }
  void SetSourceGeometryNode(vtkKSDLDisplayableNode* node);

  vtkGetMacro(OversamplingFactor, double);
  vtkSetMacro(OversamplingFactor, double);
  vtkGetMacro(IsotropicSpacing, bool);
  vtkSetMacro(IsotropicSpacing, bool);
  vtkBooleanMacro(IsotropicSpacing, bool);
  vtkGetVector3Macro(UserSpacing, double);
  vtkSetVector3Macro(UserSpacing, double);
  vtkGetMacro(PadSegmentation, bool);
  vtkSetMacro(PadSegmentation, bool);
  vtkBooleanMacro(PadSegmentation, bool);
  /// Output image axis shown as the i-th spacing value.
  vtkGetVector3Macro(InputAxisIndexForSpacingOutput, int);

  /// The computed grid (no voxels).
  vtkOrientedImageData* GetOutputGeometryImageData() { return this->OutputGeometryImageData; }
  void ResetGeometryImageData();

  /// Computes the output grid; an error text, empty on success.
  std::string CalculateOutputGeometry();
  /// True when the source is a segmentation whose source representation is
  /// the binary labelmap.
  bool IsSourceSegmentationWithBinaryLabelmapMaster();
  /// Stores the output grid as the segmentation's reference image geometry
  /// (and the source node as its reference).
  void SetReferenceImageGeometryInSegmentationNode();
  /// Resamples every binary labelmap of the segmentation onto the output
  /// grid (nearest neighbour; shared layers stay shared). False when there
  /// is nothing to resample onto or a labelmap failed.
  bool ResampleLabelmapsInSegmentationNode();

protected:
  vtkTarnelSegmentationGeometryLogic();
  ~vtkTarnelSegmentationGeometryLogic() override;

  vtkKSDLSegmentationNode* InputSegmentationNode = nullptr;
  vtkKSDLDisplayableNode* SourceGeometryNode = nullptr;
  double OversamplingFactor = 1.0;
  bool IsotropicSpacing = false;
  double UserSpacing[3] = { 1.0, 1.0, 1.0 };
  bool PadSegmentation = false;
  int InputAxisIndexForSpacingOutput[3] = { 0, 1, 2 };
  vtkOrientedImageData* OutputGeometryImageData = nullptr;

private:
  vtkTarnelSegmentationGeometryLogic(const vtkTarnelSegmentationGeometryLogic&) = delete;
  void operator=(const vtkTarnelSegmentationGeometryLogic&) = delete;
};

#endif

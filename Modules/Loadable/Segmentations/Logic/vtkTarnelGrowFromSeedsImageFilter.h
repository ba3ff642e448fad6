#ifndef vtkTarnelGrowFromSeedsImageFilter_h
#define vtkTarnelGrowFromSeedsImageFilter_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkImageAlgorithm.h>

/// \brief Grows labelled seeds over an intensity image until every voxel
/// has a label (region competition).
///
/// Input 0 is the intensity image (one component, any scalar type); input 1
/// the seeds on the same grid (whole numbers: 0 unlabelled, any other value a
/// label). Every voxel takes the label of the seed it is reached from at the
/// lowest cost, a path stepping between face neighbours and costing at each
/// step the intensity difference of the two voxels (in 1/100 of the image's
/// intensity range, rounded) plus the seed locality (in the same unit times
/// ten) for the length of the path. Voxels that no seed reaches (an image
/// without seeds) stay 0. Seeds keep their labels.
///
/// The output has the grid and scalar type of the seeds. Path costs are
/// whole numbers and the voxels are taken in the order of their cost (a
/// bucket queue), so the work grows linearly with the number of voxels.
///
/// The filter keeps the path costs of its last run (8 bytes a voxel): when
/// the next run's seeds only add to the last ones, on the same intensity
/// image (same object, unmodified) and seed locality, it goes on from the
/// new seeds alone, which takes the time of the region they take over; any
/// other change grows everything again.
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelGrowFromSeedsImageFilter : public vtkImageAlgorithm
{
public:
  static vtkTarnelGrowFromSeedsImageFilter* New();
  vtkTypeMacro(vtkTarnelGrowFromSeedsImageFilter, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The seeds, on the intensity image's grid.
  void SetSeedLabelVolume(vtkImageData* seeds);

  /// How much a path's length costs beside its intensity differences: 0
  /// (only intensities count) to 10 (seeds keep to their neighbourhood).
  vtkSetClampMacro(SeedLocality, double, 0.0, 10.0);
  vtkGetMacro(SeedLocality, double);

protected:
  vtkTarnelGrowFromSeedsImageFilter();
  ~vtkTarnelGrowFromSeedsImageFilter() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  double SeedLocality = 0.0;

private:
  struct vtkInternal;
  vtkInternal* Internal;

  vtkTarnelGrowFromSeedsImageFilter(const vtkTarnelGrowFromSeedsImageFilter&) = delete;
  void operator=(const vtkTarnelGrowFromSeedsImageFilter&) = delete;
};

#endif

#ifndef vtkTarnelFillBetweenSlicesImageFilter_h
#define vtkTarnelFillBetweenSlicesImageFilter_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkImageAlgorithm.h>

/// \brief Completes labels drawn on some slices on the slices between them.
///
/// The input is a labelmap (one whole number per voxel, 0 unlabelled). Each
/// label is taken on its own: of the axes along which its slices have gaps,
/// the one along which the drawn slices are the smallest share of the slices
/// from its first to its last (then the one with the most empty slices) is
/// its slicing axis; every empty slice between two drawn ones is
/// filled by interpolating the signed distance maps (in mm, with the grid's
/// spacing) of those two slices, linearly by the slice's position between
/// them: a voxel belongs to the label where the interpolated distance is
/// below 0. The shape so changes gradually from one drawn outline to the
/// next. Where the two outlines overlap, only the voxels inside either of
/// them can be filled; where they do not (a shape that moves between the
/// drawn slices), the shape moves along the line between their centroids:
/// each distance map is carried part of the way (by the slice's position,
/// in whole voxels), so that the shape of each slice between lies where the
/// motion puts it, and a shape drawn the same on both keeps its voxels.
///
/// Drawn voxels and labelled voxels stay as they are; a voxel that two
/// labels would fill goes to the one it lies deeper in. Slices before the
/// first and after the last drawn slice of a label are left alone.
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelFillBetweenSlicesImageFilter : public vtkImageAlgorithm
{
public:
  static vtkTarnelFillBetweenSlicesImageFilter* New();
  vtkTypeMacro(vtkTarnelFillBetweenSlicesImageFilter, vtkImageAlgorithm);

protected:
  vtkTarnelFillBetweenSlicesImageFilter() = default;
  ~vtkTarnelFillBetweenSlicesImageFilter() override = default;

  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

private:
  vtkTarnelFillBetweenSlicesImageFilter(const vtkTarnelFillBetweenSlicesImageFilter&) = delete;
  void operator=(const vtkTarnelFillBetweenSlicesImageFilter&) = delete;
};

#endif

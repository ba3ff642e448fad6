#ifndef vtkTarnelIslandsImageFilter_h
#define vtkTarnelIslandsImageFilter_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkImageAlgorithm.h>

/// \brief Keeps some of the islands (connected regions) of a binary labelmap.
///
/// The input holds a segment as voxels above 0 (first component, any scalar
/// type). Two voxels belong to the same island when a chain of segment voxels
/// joins them, each next to the one before: sharing a face (6 neighbours), or
/// with FullyConnected sharing a face, an edge or a corner (26 neighbours).
///
/// The output (unsigned char over the input's extent) holds 1 at the voxels
/// of the kept islands, 0 elsewhere. With KeepLargest (the default) the
/// largest island is kept; among islands of the same size, the one whose
/// first voxel comes first (x fastest, then y, then z). With RemoveSmall the
/// islands of at least MinimumSize voxels are kept.
///
/// The islands are found in one pass over the rows of the extent: each run
/// of segment voxels along x gets a provisional label, joined (union-find,
/// the earlier label staying the representative) with the runs it touches
/// in the row before and in the slice before, and the voxels of each island
/// are counted on the way; the kept runs are then written. Memory: a few
/// values a run of segment voxels, none a voxel.
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelIslandsImageFilter : public vtkImageAlgorithm
{
public:
  static vtkTarnelIslandsImageFilter* New();
  vtkTypeMacro(vtkTarnelIslandsImageFilter, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum Operations
  {
    KeepLargest = 0,
    RemoveSmall = 1
  };

  /// What is kept: KeepLargest (the default) or RemoveSmall.
  vtkSetClampMacro(Operation, int, KeepLargest, RemoveSmall);
  vtkGetMacro(Operation, int);
  void SetOperationToKeepLargest() { this->SetOperation(KeepLargest); }
  void SetOperationToRemoveSmall() { this->SetOperation(RemoveSmall); }

  /// With RemoveSmall, the islands of fewer voxels are removed (1 by
  /// default: every island is kept).
  vtkSetClampMacro(MinimumSize, vtkIdType, 1, VTK_ID_MAX);
  vtkGetMacro(MinimumSize, vtkIdType);

  /// Voxels sharing an edge or a corner are neighbours too (26 instead of
  /// 6); off by default.
  vtkSetMacro(FullyConnected, bool);
  vtkGetMacro(FullyConnected, bool);
  vtkBooleanMacro(FullyConnected, bool);

  /// After an update: the islands of the input, those kept, and the voxels
  /// of the largest island.
  vtkGetMacro(NumberOfIslands, vtkIdType);
  vtkGetMacro(NumberOfKeptIslands, vtkIdType);
  vtkGetMacro(LargestIslandSize, vtkIdType);

protected:
  vtkTarnelIslandsImageFilter() = default;
  ~vtkTarnelIslandsImageFilter() override = default;

  int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestUpdateExtent(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  int Operation = KeepLargest;
  vtkIdType MinimumSize = 1;
  bool FullyConnected = false;
  vtkIdType NumberOfIslands = 0;
  vtkIdType NumberOfKeptIslands = 0;
  vtkIdType LargestIslandSize = 0;

private:
  vtkTarnelIslandsImageFilter(const vtkTarnelIslandsImageFilter&) = delete;
  void operator=(const vtkTarnelIslandsImageFilter&) = delete;
};

#endif

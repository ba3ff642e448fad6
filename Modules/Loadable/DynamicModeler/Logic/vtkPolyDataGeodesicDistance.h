#ifndef vtkPolyDataGeodesicDistance_h
#define vtkPolyDataGeodesicDistance_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkPolyDataAlgorithm.h>

class vtkDataArray;
class vtkIdList;

/// \brief Base of the filters that store, on a triangle surface, the
/// distance along the surface from seed points to every point as a point
/// array of the output.
///
/// It owns the seeds and the name of the array; subclasses compute the
/// distances (Compute()).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkPolyDataGeodesicDistance : public vtkPolyDataAlgorithm
{
public:
  vtkTypeMacro(vtkPolyDataGeodesicDistance, vtkPolyDataAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Point ids of the input where the distance is 0.
  virtual void SetSeeds(vtkIdList* seeds);
  vtkGetObjectMacro(Seeds, vtkIdList);

  /// Name of the point array that receives the distances (none: no array).
  vtkSetStringMacro(FieldDataName);
  vtkGetStringMacro(FieldDataName);

  /// Computes the distances; 1 on success. The base only checks the seeds.
  virtual int Compute();

  /// The larger of this filter's and the seed list's modification times.
  vtkMTimeType GetMTime() override;

protected:
  vtkPolyDataGeodesicDistance();
  ~vtkPolyDataGeodesicDistance() override;

  /// The float array named FieldDataName in \a pd's point data, sized to
  /// its points (made when missing); null without a name or when the name
  /// is taken by an array of another type.
  vtkDataArray* GetGeodesicDistanceField(vtkPolyData* pd);

  char* FieldDataName = nullptr;
  vtkIdList* Seeds = nullptr;

private:
  vtkPolyDataGeodesicDistance(const vtkPolyDataGeodesicDistance&) = delete;
  void operator=(const vtkPolyDataGeodesicDistance&) = delete;
};

#endif

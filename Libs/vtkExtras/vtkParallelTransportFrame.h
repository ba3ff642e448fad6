#ifndef vtkParallelTransportFrame_h
#define vtkParallelTransportFrame_h

#include "vtkExtrasExport.h"

#include <vtkPolyDataAlgorithm.h>

/// Computes a rotation-minimising (parallel transport) frame along each
/// polyline of the input.
///
/// The output is the input with three point arrays of doubles: unit tangents,
/// normals and binormals (names from GetTangentsArrayName() etc.). The first
/// normal of a line is the preferred initial normal made perpendicular to the
/// first tangent (any perpendicular when they are parallel); each following
/// normal is the previous one turned by the rotation that carries the previous
/// tangent onto the current one. Binormal = tangent x normal. Points that are
/// on no line get zero vectors.
class VTKEXTRAS_EXPORT vtkParallelTransportFrame : public vtkPolyDataAlgorithm
{
public:
  static vtkParallelTransportFrame* New();
  vtkTypeMacro(vtkParallelTransportFrame, vtkPolyDataAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkSetVector3Macro(PreferredInitialNormalVector, double);
  vtkGetVector3Macro(PreferredInitialNormalVector, double);

  vtkSetStringMacro(TangentsArrayName);
  vtkGetStringMacro(TangentsArrayName);
  vtkSetStringMacro(NormalsArrayName);
  vtkGetStringMacro(NormalsArrayName);
  vtkSetStringMacro(BinormalsArrayName);
  vtkGetStringMacro(BinormalsArrayName);

protected:
  vtkParallelTransportFrame();
  ~vtkParallelTransportFrame() override;

  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
    vtkInformationVector* outputVector) override;

  double PreferredInitialNormalVector[3];
  char* TangentsArrayName;
  char* NormalsArrayName;
  char* BinormalsArrayName;

private:
  vtkParallelTransportFrame(const vtkParallelTransportFrame&) = delete;
  void operator=(const vtkParallelTransportFrame&) = delete;
};

#endif

#ifndef vtkTarnelDynamicModelerSurfaceOffsetTool_h
#define vtkTarnelDynamicModelerSurfaceOffsetTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkGeneralTransform;
class vtkAlgorithm;
class vtkPolyDataNormals;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;

/// \brief Base of the tools that move a surface model along its point
/// normals by one distance ("Hollow", "Margin"): the model is taken to world
/// coordinates, given point normals when it has none, offset by the
/// subclass's filter, triangulated, given outward normals and taken back to
/// the output model's coordinates.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerSurfaceOffsetTool
  : public vtkTarnelDynamicModelerTool
{
public:
  vtkTypeMacro(vtkTarnelDynamicModelerSurfaceOffsetTool, vtkTarnelDynamicModelerTool);

protected:
  /// inputRole and outputRole: the node reference roles of the input and
  /// output models; offsetFilter: the filter that moves the points, whose
  /// distance SetOffset sets before each run; missingInputsMessage and
  /// invalidInputMessage: the tool's own error texts for a run without its
  /// required input and for an input that is not a model.
  vtkTarnelDynamicModelerSurfaceOffsetTool(const char* inputRole, const char* outputRole, vtkAlgorithm* offsetFilter,
    const char* missingInputsMessage, const char* invalidInputMessage);
  ~vtkTarnelDynamicModelerSurfaceOffsetTool() override;

  /// Gives the offset filter the distance of this run (the tool's first
  /// parameter).
  virtual void SetOffset(double distance) = 0;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkPolyDataNormals> InputNormalsFilter;
  vtkSmartPointer<vtkAlgorithm> OffsetFilter;
  vtkSmartPointer<vtkTriangleFilter> TriangleFilter;
  vtkSmartPointer<vtkPolyDataNormals> NormalsFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;

private:
  const char* InputModelRole;
  const char* OutputModelRole;
  const char* MissingInputsMessage;
  const char* InvalidInputMessage;

  vtkTarnelDynamicModelerSurfaceOffsetTool(const vtkTarnelDynamicModelerSurfaceOffsetTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerSurfaceOffsetTool&) = delete;
};

#endif

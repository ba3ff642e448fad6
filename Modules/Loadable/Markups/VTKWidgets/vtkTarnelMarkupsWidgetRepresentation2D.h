#ifndef vtkTarnelMarkupsWidgetRepresentation2D_h
#define vtkTarnelMarkupsWidgetRepresentation2D_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidgetRepresentation.h"

#include <vtkNew.h>

class vtkPolyData;
class vtkProperty2D;

/// \brief The representation of a markups widget in a slice view.
///
/// It keeps the looks of the control points by state (the pipelines of
/// GetControlPointsPipeline, their properties following the display node),
/// so that what a type adds is drawn like the points, and tells whether a
/// drawn line meets the slice.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsWidgetRepresentation2D
  : public vtkTarnelMarkupsWidgetRepresentation
{
public:
  vtkTypeMacro(vtkTarnelMarkupsWidgetRepresentation2D, vtkTarnelMarkupsWidgetRepresentation);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// States of control points, the pipelines' numbers.
  enum ControlPointType
  {
    Unselected = 0,
    Selected = 1,
    Active = 2,
    NumberOfControlPointTypes
  };

  /// The look of the control points of one state.
  struct ControlPointsPipeline2D
  {
    vtkNew<vtkProperty2D> Property;
  };
  /// The pipeline of control points in state \a controlPointType (null for
  /// another number).
  ControlPointsPipeline2D* GetControlPointsPipeline(int controlPointType);

  /// Whether the lines \a lines (XY pixels, as the widget draws them in the
  /// slice view) are drawn in the slice: they have a cell, and a point whose
  /// opacity in the RGBA array \a arrayName (when it has one) is not 0.
  bool IsRepresentationIntersectingSlice(vtkPolyData* lines, const char* arrayName);

  /// The base's update, then the control points' looks from the display node.
  void UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData = nullptr) override;

protected:
  vtkTarnelMarkupsWidgetRepresentation2D();
  ~vtkTarnelMarkupsWidgetRepresentation2D() override;

  ControlPointsPipeline2D ControlPoints[NumberOfControlPointTypes];

private:
  vtkTarnelMarkupsWidgetRepresentation2D(const vtkTarnelMarkupsWidgetRepresentation2D&) = delete;
  void operator=(const vtkTarnelMarkupsWidgetRepresentation2D&) = delete;
};

#endif

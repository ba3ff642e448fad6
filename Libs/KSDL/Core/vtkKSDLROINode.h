#ifndef vtkKSDLROINode_h
#define vtkKSDLROINode_h

#include "vtkKSDLTransformableNode.h"

class vtkMatrix4x4;

/// \brief A box-shaped region of interest: a centre and half sizes along the
/// RAS axes.
///
/// The box on axis i spans XYZ[i] - RadiusXYZ[i] to XYZ[i] + RadiusXYZ[i].
/// Visibility says whether the box is drawn in the views; InteractiveMode
/// whether views move it while the user drags its handles (otherwise only
/// when the drag ends). Half sizes are never negative.
class KSDLCORE_EXPORT vtkKSDLROINode : public vtkKSDLTransformableNode
{
public:
  static vtkKSDLROINode* New();
  vtkTypeMacro(vtkKSDLROINode, vtkKSDLTransformableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ROI"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLROINode);

  /// Centre of the box (RAS).
  vtkGetVector3Macro(XYZ, double);
  void SetXYZ(double x, double y, double z);
  void SetXYZ(const double xyz[3]) { this->SetXYZ(xyz[0], xyz[1], xyz[2]); }
  /// Half sizes of the box (negative values are taken as their magnitude).
  vtkGetVector3Macro(RadiusXYZ, double);
  void SetRadiusXYZ(double rx, double ry, double rz);
  void SetRadiusXYZ(const double radius[3]) { this->SetRadiusXYZ(radius[0], radius[1], radius[2]); }
  /// Corners of the box: bounds {xmin, xmax, ymin, ymax, zmin, zmax}.
  void GetBounds(double bounds[6]);

  vtkGetMacro(Visibility, int);
  vtkSetMacro(Visibility, int);
  vtkBooleanMacro(Visibility, int);
  vtkGetMacro(InteractiveMode, int);
  vtkSetMacro(InteractiveMode, int);
  vtkBooleanMacro(InteractiveMode, int);
  /// Whether the box clips the data of the modules that use it.
  vtkGetMacro(InsideOut, int);
  vtkSetMacro(InsideOut, int);
  vtkBooleanMacro(InsideOut, int);

  void ApplyTransformMatrix(vtkMatrix4x4* transformMatrix) override;

protected:
  vtkKSDLROINode();
  ~vtkKSDLROINode() override;

  double XYZ[3] = { 0.0, 0.0, 0.0 };
  double RadiusXYZ[3] = { 10.0, 10.0, 10.0 };
  int Visibility = 1;
  int InteractiveMode = 1;
  int InsideOut = 0;

private:
  vtkKSDLROINode(const vtkKSDLROINode&) = delete;
  void operator=(const vtkKSDLROINode&) = delete;
};

#endif

#ifndef vtkKSDLMarkupsAngleNode_h
#define vtkKSDLMarkupsAngleNode_h

#include "vtkKSDLMarkupsNode.h"

/// \brief An angle: three points, the second at its vertex.
class KSDLCORE_EXPORT vtkKSDLMarkupsAngleNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsAngleNode* New();
  vtkTypeMacro(vtkKSDLMarkupsAngleNode, vtkKSDLMarkupsNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsAngle"; }
  const char* GetMarkupType() override { return "Angle"; }
  std::string GetTypeDisplayName() override { return "Angle"; }
  std::string GetDefaultNodeNamePrefix() override { return "A"; }
  const char* GetIcon() override { return ":/Icons/MarkupsAngle.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsAngle.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsAngleMouseModePlace.png"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsAngleNode);

  /// How the angle at the second point is measured: the smaller angle
  /// between the two arms (0 to 180), or the turn from the first arm to the
  /// second about the rotation axis, signed (-180 to 180) or positive (0 to 360).
  enum AngleMeasurementModes
  {
    Minimal = 0,
    OrientedSigned,
    OrientedPositive,
    AngleMeasurementMode_Last
  };
  static const char* GetAngleMeasurementModeAsString(int mode);
  /// -1 for a name that is no mode.
  static int GetAngleMeasurementModeFromString(const char* name);
  vtkGetMacro(AngleMeasurementMode, int);
  void SetAngleMeasurementMode(int mode);
  /// Axis of the oriented modes (world coordinates; normalised when set).
  vtkGetVector3Macro(OrientationRotationAxis, double);
  void SetOrientationRotationAxis(double x, double y, double z);
  void GetRotationAxis(double axis[3]) { this->GetOrientationRotationAxis(axis); }
  void SetRotationAxis(const double axis[3]) { this->SetOrientationRotationAxis(axis[0], axis[1], axis[2]); }
  /// The angle in degrees by the mode; 0 until the three points are placed.
  double GetAngleDegrees();

protected:
  void UpdateMeasurementsInternal() override;
  bool ComputeAngle(double& degrees);

  int AngleMeasurementMode = Minimal;
  double OrientationRotationAxis[3] = { 0.0, 0.0, 1.0 };

  vtkKSDLMarkupsAngleNode();
  ~vtkKSDLMarkupsAngleNode() override;

private:
  vtkKSDLMarkupsAngleNode(const vtkKSDLMarkupsAngleNode&) = delete;
  void operator=(const vtkKSDLMarkupsAngleNode&) = delete;
};

#endif

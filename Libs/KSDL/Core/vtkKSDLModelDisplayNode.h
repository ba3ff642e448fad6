#ifndef vtkKSDLModelDisplayNode_h
#define vtkKSDLModelDisplayNode_h

#include "vtkKSDLDisplayNode.h"

class vtkPointSet;
class vtkKSDLModelNode;

/// \brief Display properties of a model: surface properties (from the
/// display node), scalar colouring, slice intersections, clipping and a
/// scalar threshold.
class KSDLCORE_EXPORT vtkKSDLModelDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLModelDisplayNode* New();
  vtkTypeMacro(vtkKSDLModelDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ModelDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLModelDisplayNode);

  enum SliceDisplayModeType
  {
    SliceDisplayIntersection = 0,
    SliceDisplayProjection,
    SliceDisplayDistanceEncodedProjection
  };

  /// Slice intersections are the 2-D visibility.
  int GetSliceIntersectionVisibility() { return this->GetVisibility2D(); }
  void SetSliceIntersectionVisibility(int visible) { this->SetVisibility2D(visible); }
  vtkBooleanMacro(SliceIntersectionVisibility, int);
  vtkGetMacro(SliceDisplayMode, int);
  vtkSetClampMacro(SliceDisplayMode, int, SliceDisplayIntersection, SliceDisplayDistanceEncodedProjection);
  static const char* GetSliceDisplayModeAsString(int mode);
  static int GetSliceDisplayModeFromString(const char* name);

  /// Show only cells whose active scalar lies in the threshold range.
  vtkGetMacro(ThresholdEnabled, bool);
  vtkSetMacro(ThresholdEnabled, bool);
  vtkBooleanMacro(ThresholdEnabled, bool);
  vtkGetVector2Macro(ThresholdRange, double);
  vtkSetVector2Macro(ThresholdRange, double);
  double GetThresholdMin() { return this->ThresholdRange[0]; }
  double GetThresholdMax() { return this->ThresholdRange[1]; }
  /// Fill the cut face when clipping.
  vtkGetMacro(ClippingCapSurface, bool);
  vtkSetMacro(ClippingCapSurface, bool);
  vtkBooleanMacro(ClippingCapSurface, bool);
  vtkGetMacro(ClippingCapOpacity, double);
  vtkSetClampMacro(ClippingCapOpacity, double, 0.0, 1.0);
  vtkGetMacro(ClippingOutline, bool);
  vtkSetMacro(ClippingOutline, bool);
  vtkBooleanMacro(ClippingOutline, bool);
  /// Colour offset (hue, saturation, value) of back faces.
  vtkGetVector3Macro(BackfaceColorHSVOffset, double);
  vtkSetVector3Macro(BackfaceColorHSVOffset, double);

  /// Colour node that maps the distance from the slice plane to colours in
  /// the distance-encoded projection slice display mode (a node reference,
  /// kept in the scene file).
  static const char* GetDistanceEncodedProjectionColorNodeReferenceRole() { return "distanceEncodedProjectionColor"; }
  const char* GetDistanceEncodedProjectionColorNodeID() const;
  void SetAndObserveDistanceEncodedProjectionColorNodeID(const char* colorNodeID);
  vtkKSDLNode* GetDistanceEncodedProjectionColorNode();

  vtkKSDLModelNode* GetModelNode();
  /// The mesh of the model (null without model).
  vtkPointSet* GetInputMesh();
  /// The mesh: its point and cell arrays are the scalars the model is
  /// coloured by.
  vtkDataSet* GetScalarDataSet() override;

protected:
  vtkKSDLModelDisplayNode();
  ~vtkKSDLModelDisplayNode() override;

  int SliceDisplayMode = SliceDisplayIntersection;
  bool ThresholdEnabled = false;
  double ThresholdRange[2] = { 0.0, -1.0 };
  bool ClippingCapSurface = false;
  double ClippingCapOpacity = 1.0;
  bool ClippingOutline = false;
  double BackfaceColorHSVOffset[3] = { -0.05, 0.0, 0.0 };

private:
  vtkKSDLModelDisplayNode(const vtkKSDLModelDisplayNode&) = delete;
  void operator=(const vtkKSDLModelDisplayNode&) = delete;
};

#endif

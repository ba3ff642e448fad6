#ifndef vtkTarnelDynamicModelerTool_h
#define vtkTarnelDynamicModelerTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkVariant.h>

#include <string>
#include <vector>

class vtkCleanPolyData;
class vtkDoubleArray;
class vtkGeneralTransform;
class vtkIntArray;
class vtkKSDLDynamicModelerNode;
class vtkKSDLMarkupsNode;
class vtkKSDLMarkupsPlaneNode;
class vtkKSDLModelNode;
class vtkKSDLNode;
class vtkPlaneSource;
class vtkPolyData;
class vtkPolyDataAlgorithm;
class vtkPolyDataNormals;
class vtkStringArray;
class vtkTransformPolyDataFilter;

/// \brief Base of the dynamic modeler tools.
///
/// A tool publishes three tables, filled once by its constructor: the input
/// nodes it takes, the output nodes it fills and the parameters it reads.
/// What one use of the tool works on lives in a parameter node
/// (vtkKSDLDynamicModelerNode): inputs and outputs as node references under
/// each row's reference role, parameter values as attributes. Run() checks
/// that the required inputs and some output are there, gives new outputs
/// display nodes and calls the tool's RunInternal().
///
/// Tools work in world coordinates: the input surface is taken through its
/// parent transform, each result is brought into its output's parent
/// transform, and every output model gets its mesh replaced inside one
/// modification batch followed by the mesh-modified event.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerTool : public vtkObject
{
public:
  vtkTypeMacro(vtkTarnelDynamicModelerTool, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    PARAMETER_STRING = 0,
    PARAMETER_STRING_ENUM,
    PARAMETER_BOOL,
    PARAMETER_INT,
    PARAMETER_DOUBLE
  };

  /// A new instance of the concrete tool class (caller owns the reference).
  VTK_NEWINSTANCE virtual vtkTarnelDynamicModelerTool* CreateToolInstance() = 0;
  /// A new, default-constructed instance of the same class.
  VTK_NEWINSTANCE virtual vtkTarnelDynamicModelerTool* Clone() { return this->CreateToolInstance(); }
  /// Display name of the tool ("Plane cut"): the text parameter nodes store.
  virtual const char* GetName() = 0;

  int GetNumberOfInputNodes() { return static_cast<int>(this->InputNodeInfo.size()); }
  int GetNumberOfOutputNodes() { return static_cast<int>(this->OutputNodeInfo.size()); }
  int GetNumberOfInputParameters() { return static_cast<int>(this->InputParameterInfo.size()); }

  std::string GetNthInputNodeName(int n);
  std::string GetNthInputNodeDescription(int n);
  vtkStringArray* GetNthInputNodeClassNames(int n);
  std::string GetNthInputNodeReferenceRole(int n);
  bool GetNthInputNodeRequired(int n);
  bool GetNthInputNodeRepeatable(int n);
  vtkIntArray* GetNthInputNodeEvents(int n);

  std::string GetNthOutputNodeName(int n);
  std::string GetNthOutputNodeDescription(int n);
  vtkStringArray* GetNthOutputNodeClassNames(int n);
  std::string GetNthOutputNodeReferenceRole(int n);
  bool GetNthOutputNodeRequired(int n);

  std::string GetNthInputParameterName(int n);
  std::string GetNthInputParameterDescription(int n);
  std::string GetNthInputParameterAttributeName(int n);
  int GetNthInputParameterType(int n);
  vtkStringArray* GetNthInputParameterPossibleValues(int n);
  vtkDoubleArray* GetNthInputParameterNumberRange(int n);
  int GetNthInputParameterNumberDecimals(int n);
  double GetNthInputParameterNumberSingleStep(int n);

  /// First node referenced under row n's role, or null.
  vtkKSDLNode* GetNthInputNode(int n, vtkKSDLDynamicModelerNode* parameterNode);
  vtkKSDLNode* GetNthOutputNode(int n, vtkKSDLDynamicModelerNode* parameterNode);
  /// The attribute of row n as a text variant, or the row's default value
  /// when the node has no such attribute.
  vtkVariant GetNthInputParameterValue(int n, vtkKSDLDynamicModelerNode* parameterNode);

  /// Whether every required input row has a referenced node.
  virtual bool HasRequiredInputs(vtkKSDLDynamicModelerNode* parameterNode);
  /// Whether at least one output row has a referenced node.
  virtual bool HasOutput(vtkKSDLDynamicModelerNode* parameterNode);
  /// Appends the referenced input (output) nodes, rows in order, references
  /// of a row in order; unresolved references are left out.
  virtual void GetInputNodes(vtkKSDLDynamicModelerNode* parameterNode, std::vector<vtkKSDLNode*>& nodes);
  virtual void GetOutputNodes(vtkKSDLDynamicModelerNode* parameterNode, std::vector<vtkKSDLNode*>& nodes);
  /// Gives displayable outputs without display node default display nodes,
  /// copying the display settings of the first input of the same class.
  virtual void CreateOutputDisplayNodes(vtkKSDLDynamicModelerNode* parameterNode);

  /// Checks the inputs and outputs, makes output display nodes and runs
  /// the tool. Returns whether the tool succeeded.
  bool Run(vtkKSDLDynamicModelerNode* parameterNode);

  /// \a input without the points no cell uses, as a cleaner that merges no
  /// points makes it (points renumbered in the order the cells first use
  /// them). Surfaces of polygons only, none of them degenerate, are done in
  /// one pass over the cells and bulk copies of the point and cell data;
  /// anything else goes through the cleaner.
  static vtkSmartPointer<vtkPolyData> RemoveUnusedPoints(vtkPolyData* input);

  /// The used points and polygons of \a input followed by all points and
  /// polygons of \a appended, in one copy: what RemoveUnusedPoints and then
  /// appending \a appended give. The point and cell arrays both have (same
  /// name, type and components) are kept, the others dropped, as appending
  /// does. Null when either is more than polygons; the caller then takes
  /// the two steps.
  static vtkSmartPointer<vtkPolyData> RemoveUnusedPointsAndAppend(vtkPolyData* input, vtkPolyData* appended);

  /// One input or output node row.
  struct VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT StructNodeInfo
  {
    StructNodeInfo(std::string name, std::string description, vtkStringArray* classNames, std::string referenceRole,
      bool required, bool repeatable, vtkIntArray* events = nullptr);
    StructNodeInfo(const StructNodeInfo& other);
    StructNodeInfo& operator=(const StructNodeInfo& other);
    ~StructNodeInfo();
    std::string Name;
    std::string Description;
    vtkSmartPointer<vtkStringArray> ClassNames;
    std::string ReferenceRole;
    bool Required;
    bool Repeatable;
    vtkSmartPointer<vtkIntArray> Events;
  };

  /// One parameter row.
  struct VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT StructParameterInfo
  {
    StructParameterInfo(std::string name, std::string description, std::string attributeName, int type,
      vtkVariant defaultValue, int numberDecimals = 2, double numberSingleStep = 1.0);
    StructParameterInfo(const StructParameterInfo& other);
    StructParameterInfo& operator=(const StructParameterInfo& other);
    ~StructParameterInfo();
    std::string Name;
    std::string Description;
    std::string AttributeName;
    int Type;
    vtkVariant DefaultValue;
    vtkSmartPointer<vtkStringArray> PossibleValues;
    vtkSmartPointer<vtkDoubleArray> NumberRange;
    int NumberDecimals;
    double NumberSingleStep;
  };

protected:
  vtkTarnelDynamicModelerTool();
  ~vtkTarnelDynamicModelerTool() override;

  /// The tool's own work; inputs and an output are there.
  virtual bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) = 0;

  /// Helpers of the tools.
  /// An array of class names / event identifiers for the tables.
  static vtkSmartPointer<vtkStringArray> MakeClassNames(std::initializer_list<const char*> names);
  static vtkSmartPointer<vtkIntArray> MakeEvents(std::initializer_list<int> events);
  /// Fills \a transform with the transform from \a node's parent transform
  /// to world (identity without one).
  static void GetNodeToWorldTransform(vtkKSDLNode* node, vtkGeneralTransform* transform);
  /// Fills \a transform with the transform from world to \a node's parent
  /// transform (identity without one).
  static void GetWorldToNodeTransform(vtkKSDLNode* node, vtkGeneralTransform* transform);
  /// Replaces the mesh of \a model by \a polyData (owned by the model from
  /// now on) in one modification batch, then raises the mesh-modified event.
  static void SetOutputMesh(vtkKSDLModelNode* model, vtkPolyData* polyData);
  /// \a polyData mapped from world into \a node's parent transform (a new
  /// polydata; \a polyData itself when the node has no parent transform).
  static vtkSmartPointer<vtkPolyData> WorldToNode(vtkPolyData* polyData, vtkKSDLNode* node);
  /// Whether \a node is under a parent transform.
  static bool HasParentTransform(vtkKSDLNode* node);
  /// The output of \a filter as a polydata of its own (a shallow copy); the
  /// filter's output is released, so that no other object shares its arrays
  /// and the filter executes again on its next update.
  static vtkSmartPointer<vtkPolyData> TakeOutput(vtkPolyDataAlgorithm* filter);
  /// A cleaner that keeps every cell and point as it is (no point merging,
  /// no conversion of degenerate cells): it only drops unused points.
  static void SetUpKeepingCleaner(vtkCleanPolyData* cleaner);
  /// The plane of a plane markups node or of a slice node, in world
  /// coordinates; false for any other node (or null).
  static bool GetPlaneWorld(vtkKSDLNode* node, double origin[3], double normal[3]);
  /// The curve of a markups node in world coordinates as a polyline (the
  /// interpolated curve of curves, closed for closed curves; the control
  /// points in order for other markups; a vertex for a single point); null
  /// without points.
  static vtkSmartPointer<vtkPolyData> GetMarkupsCurveWorld(vtkKSDLMarkupsNode* markups);
  /// Makes \a source the rectangle of \a plane as the views draw it; false
  /// while the plane is not defined.
  static bool SetPlaneSourceFromPlane(vtkPlaneSource* source, vtkKSDLMarkupsPlaneNode* plane);
  /// Connects the surface of a profile (a model, or a markups object:
  /// a plane's rectangle through \a planeSource, otherwise its world curve,
  /// kept in \a curve) to \a profileToWorldFilter, whose transform
  /// \a profileToWorld is set to the model's transform to world (identity
  /// for markups, already in world coordinates). False when the profile
  /// gives no surface (no points, plane not defined) or is neither kind.
  static bool ConnectProfile(vtkKSDLNode* profile, vtkGeneralTransform* profileToWorld,
    vtkTransformPolyDataFilter* profileToWorldFilter, vtkPlaneSource* planeSource, vtkSmartPointer<vtkPolyData>& curve);
  /// Whether the mesh of \a model has point normals.
  static bool HasPointNormals(vtkKSDLModelNode* model);
  /// A normals filter for surfaces that come without point normals: normals
  /// oriented consistently (outwards on a closed surface), no points split.
  static vtkSmartPointer<vtkPolyDataNormals> MakeInputNormalsFilter();
  /// Parameter \a n as a number; a text that is not a number reads as 0.
  double GetNthInputParameterValueAsDouble(int n, vtkKSDLDynamicModelerNode* parameterNode);
  /// The text of parameter \a n (default formatting, precision 6).
  std::string GetNthInputParameterValueAsString(int n, vtkKSDLDynamicModelerNode* parameterNode);

  std::vector<StructNodeInfo> InputNodeInfo;
  std::vector<StructNodeInfo> OutputNodeInfo;
  std::vector<StructParameterInfo> InputParameterInfo;

private:
  vtkTarnelDynamicModelerTool(const vtkTarnelDynamicModelerTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerTool&) = delete;
};

#endif

#ifndef vtkKSDLModelNode_h
#define vtkKSDLModelNode_h

#include "vtkKSDLDisplayableNode.h"

class vtkAlgorithmOutput;
class vtkDataArray;
class vtkPointSet;
class vtkPolyData;
class vtkTrivialProducer;
class vtkUnstructuredGrid;
class vtkKSDLModelDisplayNode;

/// \brief A surface or volumetric mesh in RAS space: vtkPolyData or
/// vtkUnstructuredGrid.
///
/// Changes of the mesh raise MeshModifiedEvent. Transforms of any
/// kind are applied to the points (and to normals and vectors).
class KSDLCORE_EXPORT vtkKSDLModelNode : public vtkKSDLDisplayableNode
{
public:
  static vtkKSDLModelNode* New();
  vtkTypeMacro(vtkKSDLModelNode, vtkKSDLDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Model"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLModelNode);

  enum
  {
    MeshModifiedEvent = vtkKSDL::MeshModifiedEvent,
    PolyDataModifiedEvent = vtkKSDL::MeshModifiedEvent
  };
  enum MeshTypeHint
  {
    PolyDataMeshType = 0,
    UnstructuredGridMeshType
  };

  /// The mesh (null when none).
  vtkPointSet* GetMesh();
  /// The mesh when it is poly data / an unstructured grid (null otherwise).
  vtkPolyData* GetPolyData();
  vtkUnstructuredGrid* GetUnstructuredGrid();
  /// Sets and observes the mesh (poly data or unstructured grid; other
  /// point sets are refused).
  virtual void SetAndObserveMesh(vtkPointSet* mesh);
  void SetAndObservePolyData(vtkPolyData* polyData);
  /// Output port of the mesh (null without mesh).
  vtkAlgorithmOutput* GetMeshConnection();
  vtkAlgorithmOutput* GetPolyDataConnection() { return this->GetPolyData() ? this->GetMeshConnection() : nullptr; }
  /// Takes the current output of a pipeline as mesh.
  void SetMeshConnection(vtkAlgorithmOutput* connection);
  void SetPolyDataConnection(vtkAlgorithmOutput* connection) { this->SetMeshConnection(connection); }

  vtkKSDLModelDisplayNode* GetModelDisplayNode();
  void CreateDefaultDisplayNodes() override;
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  void GetBounds(double bounds[6]) override;
  void GetRASBounds(double bounds[6]) override;

  bool CanApplyNonLinearTransforms() const override { return true; }
  void ApplyTransform(vtkAbstractTransform* transform) override;

  /// Adds a point array "Normals"-like scalars by name (helper for callers).
  void AddPointScalars(vtkDataArray* array);

protected:
  vtkKSDLModelNode();
  ~vtkKSDLModelNode() override;

  static void MeshCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);
  void MeshChanged();

  vtkSmartPointer<vtkPointSet> Mesh;
  vtkSmartPointer<vtkTrivialProducer> MeshProducer;
  unsigned long MeshObserverTag = 0;

private:
  vtkKSDLModelNode(const vtkKSDLModelNode&) = delete;
  void operator=(const vtkKSDLModelNode&) = delete;
};

#endif

/*
 * Loads transform files into scene nodes, samples transforms on a volume's voxel grid and finds
 * the nodes that a transform acts on. Displacement volumes and grid transforms share two helpers:
 * ReferenceGrid supplies the dimensions and the matrix, SampleDisplacements the vectors. The first
 * samples the transform to world, the second the transform from world. Each operation checks its
 * inputs and does the work that can fail on local objects before it changes the scene or an output
 * node.
 */
#include "vtkTarnelTransformLogic.h"

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformStorageNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCommand.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <cmath>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkTarnelTransformLogic);

//----------------------------------------------------------------------------
vtkTarnelTransformLogic::vtkTarnelTransformLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelTransformLogic::~vtkTarnelTransformLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelTransformLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkTarnelTransformLogic::AddTransform(const char* fileName, vtkKSDLScene* scene,
  vtkKSDLMessageCollection* userMessages)
{
  // The scene is tested first, so with both arguments missing the message names the scene. An
  // empty file name counts as a missing one.
  if (!scene || !fileName || !*fileName)
  {
    vtkErrorMacro("AddTransform failed: " << (scene ? "no file name given" : "no scene"));
    if (userMessages)
    {
      userMessages->AddError(scene ? "No transform file name given." : "No scene to load the transform into.");
    }
    return nullptr;
  }
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(fileName);

  // A displacement field image is a grid transform; a transform file is read
  // into a general transform node first and becomes a linear transform node
  // when it holds a linear transform. Nothing enters the scene before the
  // read has succeeded.
  vtkSmartPointer<vtkKSDLTransformNode> node;
  if (vtkKSDLTransformStorageNode::IsImageFileName(fileName))
  {
    node = vtkSmartPointer<vtkKSDLGridTransformNode>::New();
  }
  else
  {
    node = vtkSmartPointer<vtkKSDLTransformNode>::New();
  }
  if (!storage->ReadData(node))
  {
    if (userMessages)
    {
      userMessages->AddMessages(storage->GetUserMessages());
      // The general message is added only when the collection holds no error yet, so a failed read
      // gives at least one error without covering a more exact reason from the storage node.
      if (userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
      {
        userMessages->AddError(std::string("Cannot read the transform file ") + fileName + ".");
      }
    }
    return nullptr;
  }
  if (userMessages)
  {
    // Warnings of a successful read.
    userMessages->AddMessages(storage->GetUserMessages());
  }
  // A grid node stays a grid node even if it reports itself as linear, because its displacement
  // field would be lost in a matrix.
  if (!node->IsA("vtkKSDLGridTransformNode") && node->IsLinear())
  {
    vtkNew<vtkMatrix4x4> fromParent;
    node->GetMatrixTransformFromParent(fromParent);
    vtkSmartPointer<vtkKSDLLinearTransformNode> linear = vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
    // The matrix is handed over in the from-parent direction in which it was fetched, so no
    // inversion is needed. The general node is released by the assignment that follows.
    linear->SetMatrixTransformFromParent(fromParent);
    node = linear;
  }

  // The directory is removed first and the extension second; a name with nothing left falls back
  // to "Transform".
  std::string name = storage->GetFileNameWithoutExtension(vtksys::SystemTools::GetFilenameName(fileName).c_str());
  if (name.empty())
  {
    name = "Transform";
  }
  node->SetName(scene->GetUniqueNameByString(name.c_str()).c_str());
  // The storage node goes in before its ID is read below to link the two nodes.
  scene->AddNode(storage);
  scene->AddNode(node);
  node->SetAndObserveStorageNodeID(storage->GetID());
  // The node matches its file: it has not been modified since it was read.
  node->StorableReadOrWritten();
  return node;
}

//----------------------------------------------------------------------------
bool vtkTarnelTransformLogic::hardenTransform(vtkKSDLTransformableNode* node)
{
  // The nodes resample their data themselves under a non-linear transform
  // (volumes on their own grid, segmentations segment by segment).
  return node && node->HardenTransform();
}

//----------------------------------------------------------------------------
namespace
{
/// The reference's voxel grid: dimensions, IJK (from the extent's start) to
/// RAS. False without voxels.
bool ReferenceGrid(vtkKSDLVolumeNode* reference, int dims[3], vtkMatrix4x4* ijkToRAS)
{
  vtkImageData* image = reference ? reference->GetImageData() : nullptr;
  if (!image)
  {
    return false;
  }
  image->GetDimensions(dims);
  // The point count is tested as well as the dimensions, so the samplers can count on at least one
  // voxel along each axis.
  if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1 || image->GetNumberOfPoints() == 0)
  {
    return false;
  }
  int extent[6];
  image->GetExtent(extent);
  // IJK counts from the image's own index origin, but the images made from this grid start at
  // index 0. The translation is therefore moved to the first voxel: with an extent starting at 10
  // and a step of 2 mm along x, the origin shifts by 20 mm.
  reference->GetIJKToRASMatrix(ijkToRAS);
  const double start[4] = { double(extent[0]), double(extent[2]), double(extent[4]), 1.0 };
  double origin[4];
  ijkToRAS->MultiplyPoint(start, origin);
  for (int i = 0; i < 3; ++i)
  {
    ijkToRAS->SetElement(i, 3, origin[i]);
  }
  return true;
}

/// T(p) - p at every voxel centre of the grid, as 3-component floats.
vtkSmartPointer<vtkFloatArray> SampleDisplacements(vtkAbstractTransform* transform, const int dims[3],
  vtkMatrix4x4* ijkToRAS)
{
  auto vectors = vtkSmartPointer<vtkFloatArray>::New();
  vectors->SetNumberOfComponents(3);
  // The cast comes before the products, so they are formed in vtkIdType; 2000 x 2000 x 2000 voxels
  // would overflow a 32-bit int.
  vectors->SetNumberOfTuples(vtkIdType(dims[0]) * dims[1] * dims[2]);
  // InternalTransformPoint does not update the transform itself, so one Update has to precede the
  // loop.
  transform->Update();
  float* out = vectors->GetPointer(0);
  double m[16];
  vtkMatrix4x4::DeepCopy(m, ijkToRAS);
  // The first index runs fastest, which is the point order of vtkImageData; another nesting would
  // assign vectors to the wrong voxels.
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        const double p[3] = { m[0] * i + m[1] * j + m[2] * k + m[3], m[4] * i + m[5] * j + m[6] * k + m[7],
          m[8] * i + m[9] * j + m[10] * k + m[11] };
        double q[3];
        transform->InternalTransformPoint(p, q);
        *out++ = static_cast<float>(q[0] - p[0]);
        *out++ = static_cast<float>(q[1] - p[1]);
        *out++ = static_cast<float>(q[2] - p[2]);
      }
    }
  }
  return vectors;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkTarnelTransformLogic::CreateDisplacementVolumeFromTransform(vtkKSDLTransformNode* transformNode,
  vtkKSDLVolumeNode* referenceVolume, bool magnitude, vtkKSDLVolumeNode* outputVolume)
{
  int dims[3];
  vtkNew<vtkMatrix4x4> ijkToRAS;
  // ReferenceGrid comes last because it also fills dims and ijkToRAS; past this test both are
  // valid.
  if (!transformNode || !outputVolume || !ReferenceGrid(referenceVolume, dims, ijkToRAS))
  {
    vtkGenericWarningMacro("CreateDisplacementVolumeFromTransform: a transform, a reference volume with voxels and "
                           "an output volume are needed");
    return nullptr;
  }
  vtkNew<vtkGeneralTransform> toWorld;
  transformNode->GetTransformToWorld(toWorld);
  vtkSmartPointer<vtkFloatArray> vectors = SampleDisplacements(toWorld, dims, ijkToRAS);
  vtkNew<vtkImageData> image;
  image->SetDimensions(dims);
  if (magnitude)
  {
    vtkNew<vtkFloatArray> lengths;
    lengths->SetNumberOfValues(vectors->GetNumberOfTuples());
    for (vtkIdType i = 0; i < vectors->GetNumberOfTuples(); ++i)
    {
      // GetPointer counts single values, not tuples, so vector i starts at 3 * i. A vector (3, 0,
      // 4) gives the length 5.
      const float* v = vectors->GetPointer(3 * i);
      lengths->SetValue(i, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    }
    image->GetPointData()->SetScalars(lengths);
  }
  else
  {
    image->GetPointData()->SetScalars(vectors);
  }
  // Between StartModify and EndModify the changes are grouped, so that observers do not see the
  // new matrix with the old voxels.
  const int wasModifying = outputVolume->StartModify();
  outputVolume->SetIJKToRASMatrix(ijkToRAS);
  outputVolume->SetAndObserveImageData(image);
  outputVolume->EndModify(wasModifying);
  outputVolume->CreateDefaultDisplayNodes();
  return outputVolume;
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkTarnelTransformLogic::ConvertToGridTransform(vtkKSDLTransformNode* transformNode,
  vtkKSDLVolumeNode* referenceVolume, vtkKSDLTransformNode* outputTransformNode)
{
  int dims[3];
  vtkNew<vtkMatrix4x4> ijkToRAS;
  // Output and input must differ, since the output loses its parent and its old transform below.
  if (!transformNode || !outputTransformNode || outputTransformNode == transformNode ||
      !ReferenceGrid(referenceVolume, dims, ijkToRAS))
  {
    vtkGenericWarningMacro("ConvertToGridTransform: a transform, a reference volume with voxels and another "
                           "transform node as output are needed");
    return nullptr;
  }
  vtkNew<vtkGeneralTransform> fromWorld;
  // The from-world direction is sampled because the result is stored as a from-parent field. If
  // the input moves points by +5 mm along x, the vectors stored here are -5 mm.
  transformNode->GetTransformFromWorld(fromWorld);
  vtkSmartPointer<vtkFloatArray> vectors = SampleDisplacements(fromWorld, dims, ijkToRAS);
  vtkNew<vtkImageData> field;
  field->SetDimensions(dims);
  field->GetPointData()->SetScalars(vectors);
  // A grid node holds the field itself; any other transform node the grid
  // transform made from it.
  vtkNew<vtkKSDLGridTransformNode> grid;
  // The field is tried on a temporary node first. If it is refused, the method returns before the
  // output has been touched.
  if (!grid->SetDisplacementField(field, ijkToRAS))
  {
    return nullptr;
  }
  const int wasModifying = outputTransformNode->StartModify();
  // Sampling is finished at this point, so the vectors stay right even if the output is one of the
  // input's own parents. Without a parent, the from-parent field is also the from-world one.
  outputTransformNode->SetAndObserveTransformNodeID(nullptr);
  if (vtkKSDLGridTransformNode* outputGrid = vtkKSDLGridTransformNode::SafeDownCast(outputTransformNode))
  {
    outputGrid->SetDisplacementField(field, ijkToRAS);
  }
  else
  {
    outputTransformNode->SetAndObserveTransformFromParent(grid->GetGridTransformFromParent());
  }
  outputTransformNode->EndModify(wasModifying);
  return outputTransformNode;
}

//----------------------------------------------------------------------------
void vtkTarnelTransformLogic::GetTransformedNodes(vtkKSDLScene* scene, vtkKSDLTransformNode* transformNode,
  std::vector<vtkKSDLDisplayableNode*>& transformedNodes, bool recursive)
{
  if (!scene || !transformNode)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLDisplayableNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node);
    // Transform nodes are skipped here, but the loop below still walks through them as parents.
    if (!displayable || displayable->IsA("vtkKSDLTransformNode"))
    {
      continue;
    }
    // The depth bound guards against a transform chain that loops.
    int depth = 0;
    for (vtkKSDLTransformNode* parent = displayable->GetParentTransformNode(); parent && depth < 1000;
         parent = parent->GetParentTransformNode(), ++depth)
    {
      if (parent == transformNode)
      {
        transformedNodes.push_back(displayable);
        // Leaving at the first match adds a node at most once per call.
        break;
      }
      // Without recursion only the direct parent is compared.
      if (!recursive)
      {
        break;
      }
    }
  }
}

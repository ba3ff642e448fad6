#include "vtkTarnelTransformLogic.h"

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLTransformStorageNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkCommand.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtksys/SystemTools.hxx>

#include <cmath>
#include <set>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkTarnelTransformLogic);

namespace
{
/// The voxels of \a image (geometry \a ijkToRAS) moved by the inverse of
/// \a fromWorld, sampled on the image's own grid: the value at a grid point
/// is the input's value where \a fromWorld maps that point. Points mapped
/// outside the input get \a background. Null when the image has no voxels.
vtkSmartPointer<vtkImageData> resampleOnOwnGrid(vtkImageData* image, vtkMatrix4x4* ijkToRAS,
  vtkAbstractTransform* fromWorld, bool nearest, double background)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars() || image->GetNumberOfPoints() == 0)
  {
    return nullptr;
  }
  int extent[6];
  image->GetExtent(extent);
  // The reslice works in voxel coordinates: both grids are the same, so
  // output index -> world -> the input's local space -> input index. The
  // first step is the reslice's own axes (stepped along each row, not a
  // matrix product per voxel); the transform does the rest.
  vtkNew<vtkImageData> unitImage;
  unitImage->ShallowCopy(image);
  unitImage->SetOrigin(0.0, 0.0, 0.0);
  unitImage->SetSpacing(1.0, 1.0, 1.0);
  vtkNew<vtkMatrix4x4> rasToIJK;
  vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
  vtkNew<vtkGeneralTransform> worldToInputIJK;
  worldToInputIJK->PostMultiply();
  worldToInputIJK->Concatenate(fromWorld);
  worldToInputIJK->Concatenate(rasToIJK);

  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(unitImage);
  reslice->SetResliceAxes(ijkToRAS);
  reslice->SetResliceTransform(worldToInputIJK);
  reslice->SetOutputExtent(extent);
  reslice->SetOutputOrigin(0.0, 0.0, 0.0);
  reslice->SetOutputSpacing(1.0, 1.0, 1.0);
  if (nearest)
  {
    reslice->SetInterpolationModeToNearestNeighbor();
  }
  else
  {
    reslice->SetInterpolationModeToLinear();
  }
  reslice->SetBackgroundLevel(background);
  // The toolkit's shared-memory tools split the work in small blocks taken
  // as threads come free (and follow the toolkit's thread limit), rather
  // than in one fixed piece per processor, which a busy machine makes the
  // slowest piece wait for.
  reslice->SetEnableSMP(true);
  reslice->Update();
  // The reslice goes with this function: its output is taken, not copied.
  vtkSmartPointer<vtkImageData> result = vtkSmartPointer<vtkImageData>::New();
  result->ShallowCopy(reslice->GetOutput());
  result->SetOrigin(image->GetOrigin());
  result->SetSpacing(image->GetSpacing());
  return result;
}

/// Moves a segmentation's representations by \a toWorld (\a fromWorld its
/// inverse). Representations shared between segments move once.
bool hardenSegmentation(vtkKSDLSegmentationNode* node, vtkKSDLTransformNode* parent)
{
  vtkSegmentation* segmentation = node->GetSegmentation();
  if (!segmentation)
  {
    return true;
  }
  const bool linear = parent->IsTransformToWorldLinear();
  vtkNew<vtkMatrix4x4> toWorldMatrix;
  vtkNew<vtkGeneralTransform> toWorld;
  vtkNew<vtkGeneralTransform> fromWorld;
  if (linear)
  {
    parent->GetMatrixTransformToWorld(toWorldMatrix);
    toWorld->Concatenate(toWorldMatrix);
  }
  else
  {
    parent->GetTransformToWorld(toWorld);
    parent->GetTransformFromWorld(fromWorld);
  }
  toWorld->Update();
  // Only the source representation is moved; the others are made from it
  // again afterwards (moving them too would move them twice once the
  // segmentation has remade them from the moved source).
  const std::string source = segmentation->GetSourceRepresentationName();
  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  std::set<std::string> derived;
  for (const std::string& segmentID : segmentIDs)
  {
    if (vtkSegment* segment = segmentation->GetSegment(segmentID))
    {
      std::vector<std::string> names;
      segment->GetContainedRepresentationNames(names);
      for (const std::string& name : names)
      {
        if (name != source)
        {
          derived.insert(name);
        }
      }
    }
  }
  for (const std::string& name : derived)
  {
    segmentation->RemoveRepresentation(name);
  }
  std::set<vtkDataObject*> done;
  for (const std::string& segmentID : segmentIDs)
  {
    vtkSegment* segment = segmentation->GetSegment(segmentID);
    vtkDataObject* data = segment ? segment->GetRepresentation(source) : nullptr;
    // Segments sharing one label map move it once.
    if (!data || !done.insert(data).second)
    {
      continue;
    }
    if (vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(data))
    {
      vtkNew<vtkMatrix4x4> imageToWorld;
      labelmap->GetImageToWorldMatrix(imageToWorld);
      if (linear)
      {
        vtkMatrix4x4::Multiply4x4(toWorldMatrix, imageToWorld, imageToWorld);
        labelmap->SetImageToWorldMatrix(imageToWorld);
      }
      else
      {
        // The image-to-world matrix holds spacing and origin: resample the
        // voxels in index space and keep the geometry.
        vtkNew<vtkImageData> indexImage;
        indexImage->ShallowCopy(labelmap);
        vtkSmartPointer<vtkImageData> moved = resampleOnOwnGrid(indexImage, imageToWorld, fromWorld, true, 0.0);
        if (moved)
        {
          labelmap->GetPointData()->GetScalars()->DeepCopy(moved->GetPointData()->GetScalars());
        }
      }
    }
    else if (vtkPolyData* surface = vtkPolyData::SafeDownCast(data))
    {
      vtkNew<vtkTransformPolyDataFilter> filter;
      filter->SetInputData(surface);
      filter->SetTransform(toWorld);
      filter->Update();
      vtkNew<vtkPolyData> moved;
      moved->DeepCopy(filter->GetOutput());
      surface->ShallowCopy(moved);
    }
    data->Modified();
    segment->Modified();
  }
  for (const std::string& name : derived)
  {
    segmentation->CreateRepresentation(name);
  }
  segmentation->Modified();
  return true;
}
} // namespace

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
  if (!node->IsA("vtkKSDLGridTransformNode") && node->IsLinear())
  {
    vtkNew<vtkMatrix4x4> fromParent;
    node->GetMatrixTransformFromParent(fromParent);
    vtkSmartPointer<vtkKSDLLinearTransformNode> linear = vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
    linear->SetMatrixTransformFromParent(fromParent);
    node = linear;
  }

  std::string name = storage->GetFileNameWithoutExtension(vtksys::SystemTools::GetFilenameName(fileName).c_str());
  if (name.empty())
  {
    name = "Transform";
  }
  node->SetName(scene->GetUniqueNameByString(name.c_str()).c_str());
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
  if (!node)
  {
    return false;
  }
  vtkKSDLTransformNode* parent = node->GetParentTransformNode();
  if (!parent)
  {
    return true;
  }
  if (vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node))
  {
    if (!hardenSegmentation(segmentationNode, parent))
    {
      return false;
    }
    segmentationNode->SetAndObserveTransformNodeID(nullptr);
    segmentationNode->Modified();
    return true;
  }
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(node);
  if (volume && !parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> ijkToRAS;
    volume->GetIJKToRASMatrix(ijkToRAS);
    vtkNew<vtkGeneralTransform> fromWorld;
    parent->GetTransformFromWorld(fromWorld);
    fromWorld->Update();
    vtkImageData* image = volume->GetImageData();
    if (image && image->GetNumberOfPoints() > 0)
    {
      const bool labels = volume->IsA("vtkKSDLLabelMapVolumeNode");
      vtkSmartPointer<vtkImageData> moved =
        resampleOnOwnGrid(image, ijkToRAS, fromWorld, labels, volume->GetImageBackgroundScalarComponentAsDouble(0));
      if (!moved)
      {
        vtkErrorWithObjectMacro(volume,
          "hardenTransform: cannot resample " << (volume->GetName() ? volume->GetName() : ""));
        return false;
      }
      volume->SetAndObserveImageData(moved);
    }
    volume->SetAndObserveTransformNodeID(nullptr);
    return true;
  }
  return node->HardenTransform();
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
  if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1 || image->GetNumberOfPoints() == 0)
  {
    return false;
  }
  int extent[6];
  image->GetExtent(extent);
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
  vectors->SetNumberOfTuples(vtkIdType(dims[0]) * dims[1] * dims[2]);
  transform->Update();
  float* out = vectors->GetPointer(0);
  double m[16];
  vtkMatrix4x4::DeepCopy(m, ijkToRAS);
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
      const float* v = vectors->GetPointer(3 * i);
      lengths->SetValue(i, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    }
    image->GetPointData()->SetScalars(lengths);
  }
  else
  {
    image->GetPointData()->SetScalars(vectors);
  }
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
  if (!transformNode || !outputTransformNode || outputTransformNode == transformNode ||
      !ReferenceGrid(referenceVolume, dims, ijkToRAS))
  {
    vtkGenericWarningMacro("ConvertToGridTransform: a transform, a reference volume with voxels and another "
                           "transform node as output are needed");
    return nullptr;
  }
  vtkNew<vtkGeneralTransform> fromWorld;
  transformNode->GetTransformFromWorld(fromWorld);
  vtkSmartPointer<vtkFloatArray> vectors = SampleDisplacements(fromWorld, dims, ijkToRAS);
  vtkNew<vtkImageData> field;
  field->SetDimensions(dims);
  field->GetPointData()->SetScalars(vectors);
  // A grid node holds the field itself; any other transform node the grid
  // transform made from it.
  vtkNew<vtkKSDLGridTransformNode> grid;
  if (!grid->SetDisplacementField(field, ijkToRAS))
  {
    return nullptr;
  }
  const int wasModifying = outputTransformNode->StartModify();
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
        break;
      }
      if (!recursive)
      {
        break;
      }
    }
  }
}

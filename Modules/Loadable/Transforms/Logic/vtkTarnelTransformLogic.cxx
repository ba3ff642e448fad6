#include "vtkTarnelTransformLogic.h"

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
vtkSmartPointer<vtkImageData> resampleOnOwnGrid(
  vtkImageData* image, vtkMatrix4x4* ijkToRAS, vtkAbstractTransform* fromWorld, bool nearest, double background)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars() || image->GetNumberOfPoints() == 0)
  {
    return nullptr;
  }
  int extent[6];
  image->GetExtent(extent);
  // The reslice works in voxel coordinates: both grids are the same, so
  // output index -> world -> the input's local space -> input index.
  vtkNew<vtkImageData> unitImage;
  unitImage->ShallowCopy(image);
  unitImage->SetOrigin(0.0, 0.0, 0.0);
  unitImage->SetSpacing(1.0, 1.0, 1.0);
  vtkNew<vtkMatrix4x4> rasToIJK;
  vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
  vtkNew<vtkGeneralTransform> outputIJKToInputIJK;
  outputIJKToInputIJK->PostMultiply();
  outputIJKToInputIJK->Concatenate(ijkToRAS);
  outputIJKToInputIJK->Concatenate(fromWorld);
  outputIJKToInputIJK->Concatenate(rasToIJK);

  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(unitImage);
  reslice->SetResliceTransform(outputIJKToInputIJK);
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
  reslice->Update();
  vtkSmartPointer<vtkImageData> result = vtkSmartPointer<vtkImageData>::New();
  result->DeepCopy(reslice->GetOutput());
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
vtkKSDLTransformNode* vtkTarnelTransformLogic::AddTransform(
  const char* fileName, vtkKSDLScene* scene, vtkKSDLMessageCollection* userMessages)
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
      vtkSmartPointer<vtkImageData> moved = resampleOnOwnGrid(
        image, ijkToRAS, fromWorld, labels, volume->GetImageBackgroundScalarComponentAsDouble(0));
      if (!moved)
      {
        vtkErrorWithObjectMacro(volume, "hardenTransform: cannot resample " << (volume->GetName() ? volume->GetName() : ""));
        return false;
      }
      volume->SetAndObserveImageData(moved);
    }
    volume->SetAndObserveTransformNodeID(nullptr);
    return true;
  }
  return node->HardenTransform();
}

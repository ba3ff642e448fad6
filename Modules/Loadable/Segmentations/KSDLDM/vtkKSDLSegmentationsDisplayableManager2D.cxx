#include "vtkKSDLSegmentationsDisplayableManager2D.h"
#include "SegmentationsDisplayableManagerEvents.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkImageMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLSegmentationsDisplayableManager2D);

namespace
{
vtkKSDLAbstractDisplayableManager* newSegmentationsDisplayableManager2D()
{
  return vtkKSDLSegmentationsDisplayableManager2D::New();
}

/// Enters the manager into the class registry when the library is loaded,
/// so that view factories can create it by name.
struct RegisterSegmentationsDisplayableManager2D
{
  RegisterSegmentationsDisplayableManager2D()
  {
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLSegmentationsDisplayableManager2D",
      &newSegmentationsDisplayableManager2D);
  }
};
const RegisterSegmentationsDisplayableManager2D registerSegmentationsDisplayableManager2D;

/// Matrix from world (RAS) to the segmentation node's own coordinates
/// (identity without a parent transform). A non-linear parent transform
/// gives no matrix: false, with \a worldToSegmentation holding that
/// transform, to be applied point by point.
bool getWorldToSegmentation(vtkKSDLSegmentationNode* node, vtkMatrix4x4* worldToSegmentation,
  vtkGeneralTransform* nonLinear)
{
  worldToSegmentation->Identity();
  nonLinear->Identity();
  vtkKSDLTransformNode* transform = node ? node->GetParentTransformNode() : nullptr;
  if (!transform)
  {
    return true;
  }
  if (!transform->IsTransformToWorldLinear())
  {
    transform->GetTransformFromWorld(nonLinear);
    return false;
  }
  vtkNew<vtkMatrix4x4> segmentationToWorld;
  transform->GetMatrixTransformToWorld(segmentationToWorld);
  vtkMatrix4x4::Invert(segmentationToWorld, worldToSegmentation);
  return true;
}

/// Counts, instead of printing, the warnings that the transforms making up
/// a transform raise while the counter lives. An inverse that does not
/// converge (a field of huge displacements) warns once per point, and a
/// slice view asks for one point per pixel: printed, the warnings took the
/// application down for minutes.
class TransformWarningCounter
{
public:
  explicit TransformWarningCounter(vtkAbstractTransform* transform)
  {
    this->Callback->SetClientData(this);
    this->Callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
      ++static_cast<TransformWarningCounter*>(clientData)->Count;
    });
    this->Observe(transform, 0);
  }
  ~TransformWarningCounter()
  {
    for (const auto& observed : this->Observed)
    {
      if (observed.first)
      {
        observed.first->RemoveObserver(observed.second);
      }
    }
  }
  TransformWarningCounter(const TransformWarningCounter&) = delete;
  TransformWarningCounter& operator=(const TransformWarningCounter&) = delete;

  int Count = 0;

private:
  void Observe(vtkAbstractTransform* transform, int depth)
  {
    if (!transform || depth > 1000)
    {
      return;
    }
    transform->Update();
    this->Observed.emplace_back(transform, transform->AddObserver(vtkCommand::WarningEvent, this->Callback));
    if (vtkGeneralTransform* general = vtkGeneralTransform::SafeDownCast(transform))
    {
      this->Observe(general->GetInput(), depth + 1);
      for (int i = 0; i < general->GetNumberOfConcatenatedTransforms(); ++i)
      {
        this->Observe(general->GetConcatenatedTransform(i), depth + 1);
      }
    }
  }

  vtkNew<vtkCallbackCommand> Callback;
  std::vector<std::pair<vtkWeakPointer<vtkObject>, unsigned long>> Observed;
};

/// Pixels whose point the transform cannot take (its inverse does not
/// converge there) are left empty; past this many in one drawing the
/// segmentation is not drawn at all, and the drawing stops there, so that a
/// transform that fails everywhere costs this many failures, not one per
/// pixel.
const int MaximumTransformFailures = 64;

/// The segment's binary labelmap, or null (none, or nothing in it).
vtkOrientedImageData* segmentLabelmap(vtkSegment* segment)
{
  if (!segment)
  {
    return nullptr;
  }
  auto* labelmap = vtkOrientedImageData::SafeDownCast(
    segment->GetRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  if (!labelmap || !labelmap->GetPointData() || !labelmap->GetPointData()->GetScalars() ||
      vtkOrientedImageData::IsExtentEmpty(labelmap->GetExtent()))
  {
    return nullptr;
  }
  // A labelmap being reshaped (its extent already changed, its voxels not
  // yet) raises modified events in between: it is drawn once it is whole.
  if (labelmap->GetPointData()->GetScalars()->GetNumberOfTuples() != labelmap->GetNumberOfPoints())
  {
    return nullptr;
  }
  return labelmap;
}

/// Value of the voxel nearest to \a ijk (labelmap index space), or \a outside
/// when that falls outside the labelmap's extent.
double voxelValueAt(vtkOrientedImageData* labelmap, const double ijk[3], double outside)
{
  const int* extent = labelmap->GetExtent();
  int index[3];
  for (int a = 0; a < 3; ++a)
  {
    index[a] = static_cast<int>(std::floor(ijk[a] + 0.5));
    if (index[a] < extent[2 * a] || index[a] > extent[2 * a + 1])
    {
      return outside;
    }
  }
  const vtkIdType dimX = extent[1] - extent[0] + 1;
  const vtkIdType dimY = extent[3] - extent[2] + 1;
  const vtkIdType id = (index[0] - extent[0]) + dimX * ((index[1] - extent[2]) + dimY * (index[2] - extent[4]));
  return labelmap->GetPointData()->GetScalars()->GetComponent(id, 0);
}

/// Samples the labelmap's nearest voxel under every pixel of a view of
/// \a width x \a height pixels; \a xyToIJK maps a pixel to index space.
/// Pixels outside the labelmap get \a outside.
/// With \a nonLinear, \a xyToIJK is split: pixels go to world through
/// \a xyToWorld, through \a nonLinear to the segmentation, and through
/// \a xyToIJK (then world to index) to index space. \a failures counts the
/// points \a nonLinear could not take (their pixels get \a outside); false,
/// with the sampling stopped, once more than MaximumTransformFailures.
template <class T>
bool sampleLayer(const T* voxels, int components, const int extent[6], vtkMatrix4x4* xyToIJK, int width, int height,
  double outside, std::vector<double>& values, vtkMatrix4x4* xyToWorld = nullptr,
  vtkGeneralTransform* nonLinear = nullptr, const int* failures = nullptr)
{
  const vtkIdType dimX = extent[1] - extent[0] + 1;
  const vtkIdType dimXY = dimX * (extent[3] - extent[2] + 1);
  double start[3], stepX[3], stepY[3];
  for (int a = 0; a < 3; ++a)
  {
    start[a] = xyToIJK->GetElement(a, 3);
    stepX[a] = xyToIJK->GetElement(a, 0);
    stepY[a] = xyToIJK->GetElement(a, 1);
  }
  double* out = values.data();
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x, ++out)
    {
      double ijk[4];
      if (nonLinear && xyToWorld)
      {
        const double xy[4] = { static_cast<double>(x), static_cast<double>(y), 0.0, 1.0 };
        double world[4];
        xyToWorld->MultiplyPoint(xy, world);
        double local[4] = { 0.0, 0.0, 0.0, 1.0 };
        const int failed = failures ? *failures : 0;
        nonLinear->TransformPoint(world, local);
        if (failures && *failures != failed)
        {
          *out = outside;
          if (*failures > MaximumTransformFailures)
          {
            return false;
          }
          continue;
        }
        xyToIJK->MultiplyPoint(local, ijk);
      }
      else
      {
        for (int a = 0; a < 3; ++a)
        {
          ijk[a] = start[a] + x * stepX[a] + y * stepY[a];
        }
      }
      int index[3];
      bool inside = true;
      for (int a = 0; a < 3 && inside; ++a)
      {
        // A point the transform sent to NaN or far away is outside (and
        // never converted to an index it does not fit).
        const double rounded = std::floor(ijk[a] + 0.5);
        inside = rounded >= extent[2 * a] && rounded <= extent[2 * a + 1];
        index[a] = inside ? static_cast<int>(rounded) : 0;
      }
      *out = inside ? static_cast<double>(voxels[components * ((index[0] - extent[0]) + dimX * (index[1] - extent[2]) +
                                                                dimXY * (index[2] - extent[4]))])
                    : outside;
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
class vtkKSDLSegmentationsDisplayableManager2D::vtkInternal
{
public:
  struct Pipeline
  {
    vtkSmartPointer<vtkActor2D> Actor;
    vtkSmartPointer<vtkImageMapper> Mapper;
    vtkSmartPointer<vtkImageData> Image;
  };
  std::map<std::string, Pipeline> Pipelines;
  // Set while the manager itself changes a segmentation (representation
  // conversion) or rebuilds: the events this raises need no new rebuild.
  bool Updating = false;

  Pipeline& GetPipeline(const std::string& displayNodeID, vtkRenderer* renderer);
  void RemovePipeline(const std::string& displayNodeID, vtkRenderer* renderer);

  /// Draws \a display's segments into \a image (RGBA, \a width x \a height,
  /// cleared first). Returns whether anything was drawn; a segmentation
  /// that cannot be drawn under its transform is not drawn, with the
  /// reason in \a refusal.
  static bool DrawSegments(vtkKSDLSegmentationDisplayNode* display, vtkKSDLSliceNode* sliceNode, vtkImageData* image,
    std::string& refusal);

  /// Reports \a refusal (empty: the drawing went well) of \a displayNodeID's
  /// drawing in this view. A refusal is reported once for all the slice
  /// views, not at every render of each: the last one reported for each
  /// display node, and the view that reported it, are kept for all the
  /// managers (which all live on the main thread).
  void ReportRefusal(const std::string& displayNodeID, const std::string& refusal,
    vtkKSDLSegmentationsDisplayableManager2D* manager);
  struct Reported
  {
    std::string Refusal;
    const vtkInternal* View = nullptr;
  };
  static std::map<std::string, Reported>& Refusals()
  {
    static std::map<std::string, Reported> refusals;
    return refusals;
  }
};

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::vtkInternal::ReportRefusal(const std::string& displayNodeID,
  const std::string& refusal, vtkKSDLSegmentationsDisplayableManager2D* manager)
{
  std::map<std::string, Reported>& refusals = Refusals();
  auto it = refusals.find(displayNodeID);
  if (refusal.empty())
  {
    // Drawn: the view that reported the refusal forgets it.
    if (it != refusals.end() && it->second.View == this)
    {
      refusals.erase(it);
    }
    return;
  }
  if (it != refusals.end() && it->second.Refusal == refusal)
  {
    return;
  }
  vtkWarningWithObjectMacro(manager, << refusal);
  refusals[displayNodeID] = Reported{ refusal, this };
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationsDisplayableManager2D::vtkInternal::Pipeline&
vtkKSDLSegmentationsDisplayableManager2D::vtkInternal::GetPipeline(const std::string& displayNodeID,
  vtkRenderer* renderer)
{
  auto it = this->Pipelines.find(displayNodeID);
  if (it != this->Pipelines.end())
  {
    return it->second;
  }
  Pipeline pipeline;
  pipeline.Image = vtkSmartPointer<vtkImageData>::New();
  pipeline.Mapper = vtkSmartPointer<vtkImageMapper>::New();
  pipeline.Mapper->SetInputData(pipeline.Image);
  // RGBA texels shown as they are.
  pipeline.Mapper->SetColorWindow(255.0);
  pipeline.Mapper->SetColorLevel(127.5);
  pipeline.Actor = vtkSmartPointer<vtkActor2D>::New();
  pipeline.Actor->SetMapper(pipeline.Mapper);
  pipeline.Actor->PickableOff();
  pipeline.Actor->SetPosition(0.0, 0.0);
  if (renderer)
  {
    renderer->AddViewProp(pipeline.Actor);
  }
  return this->Pipelines.emplace(displayNodeID, pipeline).first->second;
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::vtkInternal::RemovePipeline(const std::string& displayNodeID,
  vtkRenderer* renderer)
{
  auto reported = Refusals().find(displayNodeID);
  if (reported != Refusals().end() && reported->second.View == this)
  {
    Refusals().erase(reported);
  }
  auto it = this->Pipelines.find(displayNodeID);
  if (it == this->Pipelines.end())
  {
    return;
  }
  if (renderer)
  {
    renderer->RemoveViewProp(it->second.Actor);
  }
  this->Pipelines.erase(it);
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationsDisplayableManager2D::vtkInternal::DrawSegments(vtkKSDLSegmentationDisplayNode* display,
  vtkKSDLSliceNode* sliceNode, vtkImageData* image, std::string& refusal)
{
  refusal.clear();
  const int* dims = sliceNode->GetDimensions();
  const int width = std::max(1, dims[0]);
  const int height = std::max(1, dims[1]);
  const vtkIdType pixels = static_cast<vtkIdType>(width) * height;
  int* extent = image->GetExtent();
  if (extent[0] != 0 || extent[1] != width - 1 || extent[2] != 0 || extent[3] != height - 1 || extent[4] != 0 ||
      extent[5] != 0 || image->GetNumberOfScalarComponents() != 4 || !image->GetPointData()->GetScalars())
  {
    image->SetExtent(0, width - 1, 0, height - 1, 0, 0);
    image->SetOrigin(0.0, 0.0, 0.0);
    image->SetSpacing(1.0, 1.0, 1.0);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  }
  auto* rgba = static_cast<unsigned char*>(image->GetScalarPointer());
  std::fill(rgba, rgba + 4 * pixels, static_cast<unsigned char>(0));

  vtkKSDLSegmentationNode* segmentationNode = display->GetSegmentationNode();
  vtkSegmentation* segmentation = segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
  const double fillAlpha = display->GetVisibility2DFill() ? display->GetOpacity() * display->GetOpacity2DFill() : 0.0;
  const double outlineAlpha =
    display->GetVisibility2DOutline() ? display->GetOpacity() * display->GetOpacity2DOutline() : 0.0;
  if (!segmentation || (fillAlpha <= 0.0 && outlineAlpha <= 0.0))
  {
    image->Modified();
    return false;
  }

  // XY (view pixel) to the segmentation's own coordinates: one matrix, or
  // through a non-linear parent transform pixel by pixel.
  vtkNew<vtkMatrix4x4> worldToSegmentation;
  vtkNew<vtkGeneralTransform> nonLinear;
  const bool linear = getWorldToSegmentation(segmentationNode, worldToSegmentation, nonLinear);
  vtkNew<vtkMatrix4x4> xyToSegmentation;
  vtkMatrix4x4::Multiply4x4(worldToSegmentation, sliceNode->GetXYToRAS(), xyToSegmentation);
  const std::string name = segmentationNode->GetName() ? segmentationNode->GetName() : "";
  if (!linear && !vtkKSDLTransformNode::HoldsOnlyFiniteNumbers(nonLinear))
  {
    refusal = "The segmentation \"" + name +
              "\" is not drawn in the slice views: its transform holds a value that is not a finite number.";
    image->Modified();
    return false;
  }
  const double* toSegmentation = &worldToSegmentation->Element[0][0];
  if (!std::all_of(toSegmentation, toSegmentation + 16, [](double value) { return std::isfinite(value); }))
  {
    refusal = "The segmentation \"" + name +
              "\" is not drawn in the slice views: its transform holds a value that is not a finite number or "
              "cannot be inverted.";
    image->Modified();
    return false;
  }
  // Warnings of the transform (an inverse that does not converge) are
  // counted per drawing, not printed per pixel.
  TransformWarningCounter transformFailures(linear ? nullptr : nonLinear.GetPointer());

  // Premultiplied color and alpha, composited segment over segment.
  std::vector<float> buffer(4 * pixels, 0.0f);
  // Labelmap layers sampled under the view's pixels (shared labelmaps are
  // sampled once for all their segments).
  std::map<vtkOrientedImageData*, std::vector<double>> sampled;
  std::vector<unsigned char> inside(pixels);
  bool drawn = false;

  std::vector<std::string> segmentIDs;
  display->GetVisibleSegmentIDs(segmentIDs);
  for (const std::string& segmentID : segmentIDs)
  {
    vtkSegment* segment = segmentation->GetSegment(segmentID);
    vtkOrientedImageData* labelmap = segmentLabelmap(segment);
    if (!labelmap)
    {
      continue;
    }
    auto layer = sampled.find(labelmap);
    if (layer == sampled.end())
    {
      vtkNew<vtkMatrix4x4> worldToImage;
      labelmap->GetWorldToImageMatrix(worldToImage);
      vtkNew<vtkMatrix4x4> xyToIJK;
      if (linear)
      {
        vtkMatrix4x4::Multiply4x4(worldToImage, xyToSegmentation, xyToIJK);
      }
      else
      {
        xyToIJK->DeepCopy(worldToImage); // applied after the non-linear step
      }
      std::vector<double> values(pixels);
      // Voxels outside the labelmap are never a label value.
      const double outside = std::nan("");
      vtkDataArray* scalars = labelmap->GetPointData()->GetScalars();
      const int components = std::max(1, scalars->GetNumberOfComponents());
      bool sampledWhole = true;
      switch (scalars->GetDataType())
      {
        vtkTemplateMacro(sampledWhole = sampleLayer(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)), components,
                           labelmap->GetExtent(), xyToIJK, width, height, outside, values, sliceNode->GetXYToRAS(),
                           linear ? nullptr : nonLinear.GetPointer(), &transformFailures.Count));
        default:
          vtkGenericWarningMacro("vtkKSDLSegmentationsDisplayableManager2D: labelmap of unsupported scalar type "
                                 << scalars->GetDataTypeAsString());
          std::fill(values.begin(), values.end(), outside);
      }
      if (!sampledWhole)
      {
        refusal = "The segmentation \"" + name +
                  "\" is not drawn in the slice views: its transform cannot be inverted where the view shows it "
                  "(the inverse does not converge).";
        std::fill(rgba, rgba + 4 * pixels, static_cast<unsigned char>(0));
        image->Modified();
        return false;
      }
      layer = sampled.emplace(labelmap, std::move(values)).first;
    }
    const std::vector<double>& values = layer->second;
    const double label = segment->GetLabelValue();
    bool any = false;
    for (vtkIdType p = 0; p < pixels; ++p)
    {
      inside[p] = values[p] == label ? 1 : 0;
      any = any || inside[p];
    }
    if (!any)
    {
      continue;
    }
    drawn = true;
    double color[3];
    segment->GetColor(color);
    auto over = [&buffer, &color](vtkIdType p, double alpha) {
      float* out = &buffer[4 * p];
      const float a = static_cast<float>(alpha);
      for (int c = 0; c < 3; ++c)
      {
        out[c] = static_cast<float>(color[c]) * a + out[c] * (1.0f - a);
      }
      out[3] = a + out[3] * (1.0f - a);
    };
    for (int y = 0; y < height; ++y)
    {
      for (int x = 0; x < width; ++x)
      {
        const vtkIdType p = static_cast<vtkIdType>(y) * width + x;
        if (!inside[p])
        {
          continue;
        }
        if (fillAlpha > 0.0)
        {
          over(p, fillAlpha);
        }
        if (outlineAlpha > 0.0)
        {
          // Border of the region: a 4-neighbour in the view lies outside it.
          const bool border = (x > 0 && !inside[p - 1]) || (x < width - 1 && !inside[p + 1]) ||
                              (y > 0 && !inside[p - width]) || (y < height - 1 && !inside[p + width]);
          if (border)
          {
            over(p, outlineAlpha);
          }
        }
      }
    }
  }

  if (drawn)
  {
    for (vtkIdType p = 0; p < pixels; ++p)
    {
      const float* in = &buffer[4 * p];
      unsigned char* out = &rgba[4 * p];
      if (in[3] <= 0.0f)
      {
        continue;
      }
      for (int c = 0; c < 3; ++c)
      {
        out[c] = static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, in[c] / in[3] * 255.0f + 0.5f)));
      }
      out[3] = static_cast<unsigned char>(std::min(255.0f, in[3] * 255.0f + 0.5f));
    }
  }
  image->Modified();
  return drawn;
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationsDisplayableManager2D::vtkKSDLSegmentationsDisplayableManager2D()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationsDisplayableManager2D::~vtkKSDLSegmentationsDisplayableManager2D()
{
  // The refusals this view reported go with it.
  std::map<std::string, vtkInternal::Reported>& refusals = vtkInternal::Refusals();
  for (auto it = refusals.begin(); it != refusals.end();)
  {
    it = it->second.View == this->Internal ? refusals.erase(it) : std::next(it);
  }
  vtkRenderer* renderer = this->GetRenderer();
  for (auto& entry : this->Internal->Pipelines)
  {
    if (renderer)
    {
      renderer->RemoveViewProp(entry.second.Actor);
    }
  }
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Pipelines: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLSegmentationsDisplayableManager2D::GetActorByDisplayNodeID(const char* displayNodeID) const
{
  // Answers from the segments as they are now, drawn or not yet.
  const_cast<vtkKSDLSegmentationsDisplayableManager2D*>(this)->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLSegmentationsDisplayableManager2D::GetImageByDisplayNodeID(const char* displayNodeID) const
{
  // Answers from the segments as they are now, drawn or not yet.
  const_cast<vtkKSDLSegmentationsDisplayableManager2D*>(this)->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find(displayNodeID ? displayNodeID : "");
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Image.GetPointer();
}

//----------------------------------------------------------------------------
int vtkKSDLSegmentationsDisplayableManager2D::GetNumberOfActors() const
{
  // Answers from the segments as they are now, drawn or not yet.
  const_cast<vtkKSDLSegmentationsDisplayableManager2D*>(this)->FlushUpdateFromKSDLBeforeRender();
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
bool vtkKSDLSegmentationsDisplayableManager2D::IsDisplayNodeShownInView(vtkKSDLSegmentationDisplayNode* displayNode,
  const char* sliceNodeID)
{
  return displayNode && displayNode->GetVisibility() && displayNode->GetVisibility2D() && sliceNodeID &&
         displayNode->IsDisplayableInView(sliceNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLSegmentationsSceneReactions::NodeAdded(this, node);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLSegmentationsSceneReactions::NodeRemoved(this, node);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::OnKSDLSceneEndClose()
{
  vtkKSDLSegmentationsSceneReactions::SceneEndClose(this);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  // The slice moved or the view was resized: cut again.
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  vtkKSDLSegmentationsSceneReactions::NodeEvent(this, caller, event, this->Internal->Updating);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  if (this->Internal->Updating)
  {
    return;
  }
  this->Internal->Updating = true;
  vtkRenderer* renderer = this->GetRenderer();
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::set<std::string> shown;
  if (renderer && sliceNode && scene && sliceNode->GetID())
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLSegmentationNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      auto* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
      if (!segmentationNode)
      {
        continue;
      }
      this->ObserveNode(segmentationNode, vtkKSDLSegmentationsSceneReactions::ObservedEvents());
      bool converted = false;
      for (int i = 0; i < segmentationNode->GetNumberOfDisplayNodes(); ++i)
      {
        auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetNthDisplayNode(i));
        if (!display || !display->GetID() || !IsDisplayNodeShownInView(display, sliceNode->GetID()))
        {
          continue;
        }
        if (!converted)
        {
          // Closed surfaces only: give the segments a labelmap to cut.
          vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
          const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
          if (segmentation->GetNumberOfSegments() > 0 && !segmentation->ContainsRepresentation(labelmapName))
          {
            if (!segmentation->CreateRepresentation(labelmapName))
            {
              vtkWarningMacro("UpdateFromKSDL: segmentation "
                              << (segmentationNode->GetName() ? segmentationNode->GetName() : "")
                              << " cannot be converted to a binary labelmap");
            }
          }
          converted = true;
        }
        vtkInternal::Pipeline& pipeline = this->Internal->GetPipeline(display->GetID(), renderer);
        // An empty image is not drawn at all.
        std::string refusal;
        const bool drawn = vtkInternal::DrawSegments(display, sliceNode, pipeline.Image, refusal);
        pipeline.Actor->SetVisibility(drawn ? 1 : 0);
        this->Internal->ReportRefusal(display->GetID(), refusal, this);
        shown.insert(display->GetID());
      }
    }
  }
  std::vector<std::string> stale;
  for (const auto& entry : this->Internal->Pipelines)
  {
    if (!shown.count(entry.first))
    {
      stale.push_back(entry.first);
    }
  }
  for (const std::string& id : stale)
  {
    this->Internal->RemovePipeline(id, renderer);
  }
  this->Internal->Updating = false;
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2D::GetVisibleSegmentsForPosition(const double ras[3],
  vtkKSDLDisplayNode* displayNode, vtkStringArray* segmentIDs)
{
  if (!segmentIDs)
  {
    vtkErrorMacro("GetVisibleSegmentsForPosition: no segment ID array given");
    return;
  }
  segmentIDs->Reset();
  auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(displayNode);
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  if (!ras || !display || !sliceNode || !IsDisplayNodeShownInView(display, sliceNode->GetID()) ||
      (!display->GetVisibility2DFill() && !display->GetVisibility2DOutline()))
  {
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = display->GetSegmentationNode();
  if (!segmentationNode)
  {
    return;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (segmentation->GetNumberOfSegments() > 0 && !segmentation->ContainsRepresentation(labelmapName))
  {
    const bool wasUpdating = this->Internal->Updating;
    this->Internal->Updating = true;
    segmentation->CreateRepresentation(labelmapName);
    this->Internal->Updating = wasUpdating;
  }
  vtkNew<vtkMatrix4x4> worldToSegmentation;
  vtkNew<vtkGeneralTransform> nonLinear;
  const double world[4] = { ras[0], ras[1], ras[2], 1.0 };
  double local[4] = { 0.0, 0.0, 0.0, 1.0 };
  if (getWorldToSegmentation(segmentationNode, worldToSegmentation, nonLinear))
  {
    worldToSegmentation->MultiplyPoint(world, local);
  }
  else
  {
    // A point the transform cannot take is in no segment (and its warning
    // is not printed at every move of the mouse).
    TransformWarningCounter failures(nonLinear);
    nonLinear->TransformPoint(world, local);
    if (failures.Count > 0)
    {
      return;
    }
  }
  if (!std::isfinite(local[0]) || !std::isfinite(local[1]) || !std::isfinite(local[2]))
  {
    return;
  }

  std::vector<std::string> visible;
  display->GetVisibleSegmentIDs(visible);
  for (const std::string& segmentID : visible)
  {
    vtkSegment* segment = segmentation->GetSegment(segmentID);
    vtkOrientedImageData* labelmap = segmentLabelmap(segment);
    if (!labelmap)
    {
      continue;
    }
    vtkNew<vtkMatrix4x4> worldToImage;
    labelmap->GetWorldToImageMatrix(worldToImage);
    double ijk[4];
    worldToImage->MultiplyPoint(local, ijk);
    if (voxelValueAt(labelmap, ijk, std::nan("")) == segment->GetLabelValue())
    {
      segmentIDs->InsertNextValue(segmentID);
    }
  }
}

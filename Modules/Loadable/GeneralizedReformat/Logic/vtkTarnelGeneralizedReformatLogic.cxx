/*
 * Keeps volume resamplers by name and builds, from a markups curve, a displacement grid that
 * straightens the space around it. ComputeStraighteningTransform resamples the curve in even
 * steps, picks the axes of the straight volume and stores for each slice corner the offset to its
 * place on the curve. StraightenVolume reads that grid back from the transform node, sizes the
 * output volume from it and lets the built-in resampler fill it. ProjectVolume can then average
 * the result along one axis. The transform node is the only link between the first two steps, so
 * it has to be computed first.
 */
#include "vtkTarnelGeneralizedReformatLogic.h"

#include "vtkKSDLScalarVectorDWIVolumeResampler.h"

#include <vtkExtrasMathUtilities.h>
#include <vtkOrientedGridTransform.h>
#include <vtkParallelTransportFrame.h>

#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeDisplayNode.h>

#include <vtkKSDLApplicationLogic.h>

#include <vtkAppendPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

vtkStandardNewMacro(vtkTarnelGeneralizedReformatLogic);

namespace
{
const char* BuiltInResamplerName = "ResampleScalarVectorDWIVolume";

/// The oriented displacement grid of a straightening transform node.
vtkOrientedGridTransform* StraighteningGrid(vtkKSDLTransformNode* node)
{
  // A grid transform node hands out its grid directly; the other cases below search the general
  // transform for it. A null node falls through all the casts and gives null.
  if (vtkKSDLGridTransformNode* gridNode = vtkKSDLGridTransformNode::SafeDownCast(node))
  {
    return gridNode->GetGridTransformFromParent();
  }
  vtkAbstractTransform* fromParent = node ? node->GetTransformFromParent() : nullptr;
  if (vtkOrientedGridTransform* grid = vtkOrientedGridTransform::SafeDownCast(fromParent))
  {
    return grid;
  }
  // The inverse of the transform to parent, as nodes keep it.
  vtkGeneralTransform* general = vtkGeneralTransform::SafeDownCast(fromParent);
  // A node that was given its transform to parent offers the other direction only as an inverse,
  // so the grid is looked for by going to the parent side and inverting the single transform found
  // there.
  vtkGeneralTransform* toParent = general ? vtkGeneralTransform::SafeDownCast(general->GetInverse()) : nullptr;
  // Only a single transform qualifies: a chain of several cannot be expressed by returning one
  // grid.
  if (toParent && toParent->GetNumberOfConcatenatedTransforms() == 1)
  {
    vtkAbstractTransform* inner = toParent->GetConcatenatedTransform(0);
    vtkAbstractTransform* inverse = inner ? inner->GetInverse() : nullptr;
    return vtkOrientedGridTransform::SafeDownCast(inverse);
  }
  return nullptr;
}

/// Normalised in place; a zero vector stays as it is. Returns the length.
double Normalized(double v[3])
{
  // The returned length is the one before scaling, so callers can use it to detect degenerate
  // vectors: (3, 0, 4) becomes (0.6, 0, 0.8) and 5 is returned.
  const double length = vtkMath::Norm(v);
  if (length > 0.0)
  {
    for (int i = 0; i < 3; ++i)
    {
      v[i] /= length;
    }
  }
  return length;
}

/// Normals and binormals of the parallel transport frame along the
/// polyline \a line, starting from \a preferredNormal.
bool TransportFrame(vtkPolyData* line, const double preferredNormal[3], vtkSmartPointer<vtkPolyData>& framed,
  vtkSmartPointer<vtkDataArray>& normals, vtkSmartPointer<vtkDataArray>& binormals)
{
  vtkNew<vtkParallelTransportFrame> frame;
  frame->SetInputData(line);
  double normal[3] = { preferredNormal[0], preferredNormal[1], preferredNormal[2] };
  frame->SetPreferredInitialNormalVector(normal);
  frame->Update();
  // The smart pointers passed in by the caller keep the output and its arrays alive after the
  // local filter is destroyed on return.
  framed = frame->GetOutput();
  vtkPointData* data = framed->GetPointData();
  normals = data->GetArray(frame->GetNormalsArrayName());
  binormals = data->GetArray(frame->GetBinormalsArrayName());
  // One normal per line point is required because FillDisplacements uses a curve point's index
  // directly as the index into the normals.
  return normals && binormals && normals->GetNumberOfTuples() == line->GetNumberOfPoints();
}

/// The curve the straightening works on, in the logic's scene while it
/// lives (or in none when the logic has no scene).
class TemporaryCurve
{
public:
  explicit TemporaryCurve(vtkKSDLScene* scene)
    : Scene(scene)
  {
    const char* name = "CurvedPlanarReformat_resampled_curve_temp";
    if (scene)
    {
      this->Node = vtkKSDLMarkupsCurveNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsCurveNode", name));
    }
    // Reached without a scene, and also when the scene did not deliver a curve node. Owned is set
    // only in this case, which is how the destructor tells the two apart.
    if (!this->Node)
    {
      this->Owned = vtkSmartPointer<vtkKSDLMarkupsCurveNode>::New();
      this->Owned->SetName(name);
      this->Node = this->Owned;
    }
  }
  ~TemporaryCurve()
  {
    // A node held by Owned was never in the scene and is released by its smart pointer. The
    // presence check covers a node that something else has already removed from the scene.
    if (this->Scene && !this->Owned && this->Scene->IsNodePresent(this->Node))
    {
      this->Scene->RemoveNode(this->Node);
    }
  }
  // Two copies would both try to remove the same node, so copying is ruled out.
  TemporaryCurve(const TemporaryCurve&) = delete;
  TemporaryCurve& operator=(const TemporaryCurve&) = delete;

  // Not an owning pointer: the node belongs to the scene or to Owned, and is valid only as long as
  // this object lives.
  vtkKSDLMarkupsCurveNode* Node = nullptr;

private:
  vtkKSDLScene* Scene;
  vtkSmartPointer<vtkKSDLMarkupsCurveNode> Owned;
};

/// Replaces the control points of \a curve by \a points.
void SetControlPoints(vtkKSDLMarkupsCurveNode* curve, vtkPoints* points)
{
  // The points below are appended, so the old ones have to go first. Positions are in world
  // coordinates, which keeps them right under a parent transform.
  curve->RemoveAllControlPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    curve->AddControlPointWorld(p);
  }
}
/// The plane \a points lie in: the fitted one, or for a straight curve,
/// which lies in every plane through it, its centre and a normal across
/// \a direction.
void CurvePlane(vtkPoints* points, const double direction[3], double origin[3], double normal[3])
{
  if (vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal))
  {
    return;
  }
  // Fallback when no plane could be fitted: the origin becomes the mean of the points. For
  // (0,0,0), (0,0,1) and (0,0,2) the sum is (0,0,3) and the origin (0,0,1). The point count must
  // not be zero; the caller has checked for at least three.
  origin[0] = origin[1] = origin[2] = 0.0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    vtkMath::Add(origin, p, origin);
  }
  vtkMath::MultiplyScalar(origin, 1.0 / points->GetNumberOfPoints());
  // Picks one of the many unit vectors across the direction; for a straight curve none is better
  // than another.
  vtkMath::Perpendiculars(direction, normal, nullptr, 0.0);
}

/// The axes of the straightened volume: \a z along the curve's direction
/// \a z0 (from its first point to its last), \a x and \a y across it. They
/// follow the mean frame of the curve at its control points, or, for a
/// curve flattened into its plane, \a y is the plane's normal. Null, or
/// what went wrong.
const char* StraightenedAxes(vtkKSDLMarkupsCurveNode* curve, bool flattenCurve, const double z0[3],
  const double planeNormal[3], double x[3], double y[3], double z[3])
{
  if (!flattenCurve)
  {
    // The mean first axis of the curve's frames at its control points.
    double a[3] = { 0, 0, 0 };
    vtkNew<vtkMatrix4x4> curvePointToWorld;
    for (int k = 0; k < curve->GetNumberOfControlPoints(); ++k)
    {
      const vtkIdType curvePoint = curve->GetCurvePointIndexFromControlPointIndex(k);
      if (!curve->GetCurvePointToWorldTransformAtPointIndex(curvePoint, curvePointToWorld))
      {
        return "no frame along the curve";
      }
      for (int r = 0; r < 3; ++r)
      {
        a[r] += curvePointToWorld->GetElement(r, 0);
      }
    }
    // Only the direction of the sum matters, so it is scaled to unit length instead of being
    // divided by the number of points. Frames that cancel out leave a zero vector, which the next
    // check catches.
    Normalized(a);
    // The two cross products remove from the mean axis its part along z0 and leave a right-handed
    // set. With z0 = (0,0,1) and a = (1,0,1)/sqrt(2), y becomes (0,1,0) after scaling and x
    // becomes (1,0,0).
    vtkMath::Cross(z0, a, y);
    // The mean axis is zero or parallel to z0, so any direction across z0 has to do. Writing the
    // test as a negated comparison also catches NaN.
    if (!(Normalized(y) > 1e-9))
    {
      vtkMath::Perpendiculars(z0, y, nullptr, 0.0);
    }
    vtkMath::Cross(y, z0, x);
    Normalized(x);
    for (int i = 0; i < 3; ++i)
    {
      z[i] = z0[i];
    }
  }
  else
  {
    // The length of this product vanishes when the curve's direction runs along the plane's
    // normal; then no in-plane axis across the curve exists.
    vtkMath::Cross(z0, planeNormal, x);
    if (!(Normalized(x) > 1e-9))
    {
      return "the curve is not in a plane it can be flattened into";
    }
    vtkMath::Cross(x, planeNormal, z);
    Normalized(z);
    // With a unit normal, the double cross product gives the in-plane part of z0 with its sign
    // reversed. Turning x and z together makes z point from the first to the last point and keeps
    // the axes right-handed: z0 = (0,0,1) and normal (0,1,0) first give x = (-1,0,0) and z =
    // (0,0,-1), then x = (1,0,0) and z = (0,0,1).
    if (vtkMath::Dot(z, z0) <= 0)
    {
      for (int i = 0; i < 3; ++i)
      {
        x[i] = -x[i];
        z[i] = -z[i];
      }
    }
    for (int i = 0; i < 3; ++i)
    {
      y[i] = planeNormal[i];
    }
  }
  return nullptr;
}

/// \a x and \a y turned by \a degrees about the axis across both.
void TurnAxes(double x[3], double y[3], double degrees)
{
  const double angle = vtkMath::RadiansFromDegrees(degrees);
  double turnedX[3];
  double turnedY[3];
  // Both results are computed before either axis is overwritten, because each needs the old x and
  // y. At 90 degrees x becomes the old y and y becomes the old x reversed; z is not affected.
  for (int i = 0; i < 3; ++i)
  {
    turnedX[i] = std::cos(angle) * x[i] + std::sin(angle) * y[i];
    turnedY[i] = -std::sin(angle) * x[i] + std::cos(angle) * y[i];
  }
  for (int i = 0; i < 3; ++i)
  {
    x[i] = turnedX[i];
    y[i] = turnedY[i];
  }
}

/// The displacement of each corner of each slice of the straightened grid
/// (origin \a gridOrigin, axes \a x, \a y, \a z, spacing \a spacing) to the
/// same corner across the curve at its control point, in the frame
/// transported along it (\a framed, \a normals, \a binormals); with
/// \a planes, each slice across the curve as a plane. Null, or what went
/// wrong.
const char* FillDisplacements(vtkKSDLMarkupsCurveNode* curve, vtkPolyData* framed, vtkDataArray* normals,
  vtkDataArray* binormals, const double gridOrigin[3], const double x[3], const double y[3], const double z[3],
  const double spacing[3], vtkDataArray* displacements, vtkAppendPolyData* planes)
{
  const double s0 = spacing[0];
  const double s1 = spacing[1];
  const double d = spacing[2];
  const vtkIdType n = curve->GetNumberOfControlPoints();
  for (vtkIdType k = 0; k < n; ++k)
  {
    // The frame arrays are indexed by curve point, while the slices of the grid are counted by
    // control point, so the index has to be translated.
    const vtkIdType curvePoint = curve->GetCurvePointIndexFromControlPointIndex(static_cast<int>(k));
    if (curvePoint < 0 || curvePoint >= framed->GetNumberOfPoints())
    {
      return "no frame along the curve";
    }
    double p[3];
    framed->GetPoint(curvePoint, p);
    double nk[3];
    double bk[3];
    normals->GetTuple(curvePoint, nk);
    binormals->GetTuple(curvePoint, bk);
    double corners[2][2][3];
    for (int j = 0; j < 2; ++j)
    {
      for (int i = 0; i < 2; ++i)
      {
        double displacement[3];
        for (int c = 0; c < 3; ++c)
        {
          // i and j are 0 or 1, so the corners lie half a slice size to either side of the curve:
          // with s0 = 40 the offsets along the normal are -20 and +20. The normal matches the
          // grid's x axis and the binormal its y axis.
          const double curved = p[c] + (i - 0.5) * s0 * nk[c] + (j - 0.5) * s1 * bk[c];
          const double straight = gridOrigin[c] + i * s0 * x[c] + j * s1 * y[c] + k * d * z[c];
          corners[j][i][c] = curved;
          // The offset leads from the straight position to the curved one. That is the direction a
          // resampler needs, which asks for each output voxel where to read in the input.
          displacement[c] = curved - straight;
        }
        // The image stores its first axis fastest, with two nodes along each slice axis and so
        // four per slice: k = 2, j = 1, i = 0 goes to tuple 10.
        displacements->SetTuple(4 * k + 2 * j + i, displacement);
      }
    }
    if (planes)
    {
      vtkNew<vtkPlaneSource> plane;
      plane->SetOrigin(corners[0][0]);
      // The first index of corners is j and the second is i, so this edge runs along the normal
      // and the next one along the binormal.
      plane->SetPoint1(corners[0][1]);
      plane->SetPoint2(corners[1][0]);
      plane->Update();
      planes->AddInputData(plane->GetOutput());
    }
  }
  return nullptr;
}

/// The displacement grid as \a node's transform from parent: a grid
/// transform node takes it as its displacement field (one the resampling
/// tool can be given), any other transform node as an oriented grid
/// transform.
void SetStraighteningGrid(vtkKSDLTransformNode* node, vtkImageData* grid, const double x[3], const double y[3],
  const double z[3], const double gridOrigin[3], const double spacing[3])
{
  // Holds the unit axes as columns; the rest stays as in the identity matrix.
  vtkNew<vtkMatrix4x4> direction;
  for (int r = 0; r < 3; ++r)
  {
    direction->SetElement(r, 0, x[r]);
    direction->SetElement(r, 1, y[r]);
    direction->SetElement(r, 2, z[r]);
  }
  if (vtkKSDLGridTransformNode* gridNode = vtkKSDLGridTransformNode::SafeDownCast(node))
  {
    vtkNew<vtkMatrix4x4> gridToRAS;
    for (int r = 0; r < 3; ++r)
    {
      for (int c = 0; c < 3; ++c)
      {
        // The grid transform node takes one matrix from grid indices to RAS, so the spacing has to
        // be multiplied into the columns: axis (0,1,0) with spacing 40 gives the column (0,40,0).
        // In the other branch the matrix holds directions alone, and the spacing and origin come
        // from the image.
        gridToRAS->SetElement(r, c, direction->GetElement(r, c) * spacing[c]);
      }
      gridToRAS->SetElement(r, 3, gridOrigin[r]);
    }
    gridNode->SetDisplacementField(grid, gridToRAS);
  }
  else
  {
    vtkNew<vtkOrientedGridTransform> gridTransform;
    gridTransform->SetDisplacementGridData(grid);
    gridTransform->SetGridDirectionMatrix(direction);
    node->SetAndObserveTransformFromParent(gridTransform);
  }
}

/// The slices across the curve as the surface of \a model; a model without
/// a surface yet gets display nodes that show it in the slice views too.
void SetReslicingPlanes(vtkKSDLModelNode* model, vtkAppendPolyData* planes)
{
  planes->Update();
  // Display nodes are created only for a model without a surface, so display settings changed by
  // the user survive a later recomputation.
  if (!model->GetPolyData())
  {
    model->CreateDefaultDisplayNodes();
    if (vtkKSDLDisplayNode* display = model->GetDisplayNode())
    {
      display->SetVisibility2D(true);
    }
  }
  vtkNew<vtkPolyData> surface;
  // A copy frees the model's surface from the append filter, which belongs to the caller and does
  // not outlive its call.
  surface->DeepCopy(planes->GetOutput());
  model->SetAndObservePolyData(surface);
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelGeneralizedReformatLogic::vtkTarnelGeneralizedReformatLogic()
{
  // No application logic is set here; StraightenVolume passes it on before the first run if it is
  // still missing.
  vtkNew<vtkKSDLScalarVectorDWIVolumeResampler> resampler;
  this->RegisterVolumeResampler(BuiltInResamplerName, resampler);
}

//----------------------------------------------------------------------------
vtkTarnelGeneralizedReformatLogic::~vtkTarnelGeneralizedReformatLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndBatchProcessEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
}

//----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogic::UpdateFromKSDLScene() {}

//----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogic::RegisterVolumeResampler(const std::string& name,
  vtkKSDLAbstractVolumeResampler* resampler)
{
  if (name.empty())
  {
    vtkErrorMacro("RegisterVolumeResampler: invalid sampler name.");
    return;
  }
  // The first registration of a name wins, and a repeated one is ignored without an error. To
  // replace a resampler, unregister its name first.
  if (this->VolumeResamplers.count(name))
  {
    return;
  }
  this->VolumeResamplers[name] = resampler;
}

//----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogic::UnregisterVolumeResampler(const std::string& name)
{
  // Erasing an unknown name does nothing. StraightenVolume looks up the built-in resampler by
  // name, so it fails once that entry is gone.
  this->VolumeResamplers.erase(name);
}

//----------------------------------------------------------------------------
bool vtkTarnelGeneralizedReformatLogic::IsVolumeResamplerRegistered(const std::string& name)
{
  return this->VolumeResamplers.count(name) > 0;
}

//----------------------------------------------------------------------------
vtkKSDLAbstractVolumeResampler* vtkTarnelGeneralizedReformatLogic::GetVolumeResampler(const std::string& name)
{
  // A lookup with operator[] would insert an empty entry for an unknown name, and
  // IsVolumeResamplerRegistered would then report it as registered.
  const auto found = this->VolumeResamplers.find(name);
  return found == this->VolumeResamplers.end() ? nullptr : found->second.GetPointer();
}

//----------------------------------------------------------------------------
bool vtkTarnelGeneralizedReformatLogic::ResampleVolume(const std::string& resamplerName, vtkKSDLVolumeNode* inputVolume,
  vtkKSDLVolumeNode* outputVolume, vtkKSDLTransformNode* resamplingTransform, vtkKSDLVolumeNode* referenceVolume,
  int interpolationType, const vtkKSDLAbstractVolumeResampler::ResamplingParameters& resamplingParameter)
{
  vtkKSDLAbstractVolumeResampler* resampler = this->GetVolumeResampler(resamplerName);
  if (!resampler)
  {
    vtkErrorMacro("ResampleVolume: resampler not registered " << resamplerName);
    return false;
  }
  return resampler->Resample(inputVolume, outputVolume, resamplingTransform, referenceVolume, interpolationType,
    resamplingParameter);
}

//----------------------------------------------------------------------------
bool vtkTarnelGeneralizedReformatLogic::GetPointsProjectedToPlane(vtkPoints* pointsArrayIn,
  vtkMatrix4x4* transformWorldToPlane, vtkPoints* pointsArrayOut)
{
  if (!pointsArrayIn)
  {
    vtkErrorMacro("GetPointsProjectedToPlane: pointsArrayIn is nullptr");
    return false;
  }
  if (!transformWorldToPlane)
  {
    vtkErrorMacro("GetPointsProjectedToPlane: transformWorldToPlane is nullptr");
    return false;
  }
  if (!pointsArrayOut)
  {
    vtkErrorMacro("GetPointsProjectedToPlane: pointsArrayOut is nullptr");
    return false;
  }
  vtkNew<vtkMatrix4x4> planeToWorld;
  // The way back to world coordinates is the inverse, so the matrix passed in has to be
  // invertible.
  vtkMatrix4x4::Invert(transformWorldToPlane, planeToWorld);
  const vtkIdType count = pointsArrayIn->GetNumberOfPoints();
  if (pointsArrayOut->GetNumberOfPoints() != count)
  {
    pointsArrayOut->SetNumberOfPoints(count);
  }
  for (vtkIdType i = 0; i < count; ++i)
  {
    double p[4] = { 0, 0, 0, 1 };
    pointsArrayIn->GetPoint(i, p);
    // The last coordinate must be 1 for the matrix's translation to take effect; GetPoint fills
    // only the first three.
    p[3] = 1.0;
    double q[4];
    transformWorldToPlane->MultiplyPoint(p, q);
    // Setting the third plane coordinate to zero is the projection itself: the matrix's third axis
    // is the direction that is dropped. With the identity matrix, (1,2,5) becomes (1,2,0).
    q[2] = 0.0;
    double r[4];
    planeToWorld->MultiplyPoint(q, r);
    pointsArrayOut->SetPoint(i, r);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelGeneralizedReformatLogic::ComputeStraighteningTransform(vtkKSDLTransformNode* transformToStraightenedNode,
  vtkKSDLMarkupsCurveNode* curveNode, const double sliceSizeMm[2], double outputSpacingMm, bool flattenCurve,
  double rotationDeg, vtkKSDLModelNode* reslicingPlanesModelNode)
{
  if (!transformToStraightenedNode)
  {
    vtkErrorMacro("ComputeStraighteningTransform: transformToStraightenedNode is nullptr");
    return false;
  }
  if (!curveNode)
  {
    vtkErrorMacro("ComputeStraighteningTransform: curveNode is nullptr");
    return false;
  }
  // The negated comparisons reject NaN as well as zero and negative sizes.
  if (!sliceSizeMm || !(sliceSizeMm[0] > 0) || !(sliceSizeMm[1] > 0) || !(outputSpacingMm > 0))
  {
    vtkErrorMacro("ComputeStraighteningTransform: the slice size and the output spacing must be positive");
    return false;
  }
  const double s0 = sliceSizeMm[0];
  const double s1 = sliceSizeMm[1];
  // Distance between the grid's slices along the curve. It may differ from the output voxel
  // spacing, as positions between slices are interpolated: 0.5 mm and a factor of 5 would give a
  // slice every 2.5 mm.
  const double d = outputSpacingMm * this->TransformSpacingFactor;

  vtkNew<vtkPoints> curvePoints;
  curveNode->GetCurvePointsWorld(curvePoints);
  vtkNew<vtkPoints> resampled;
  if (!vtkKSDLMarkupsCurveNode::ResamplePoints(curvePoints, resampled, d, false))
  {
    vtkErrorMacro("ComputeStraighteningTransform: Resampling curve failed");
    return false;
  }
  // Removed from the scene again on every way out.
  TemporaryCurve temporary(this->GetKSDLScene());
  vtkKSDLMarkupsCurveNode* resampledCurve = temporary.Node;
  // With straight segments and no extra points between them, the curve keeps the even steps of the
  // resampling, and its control points can serve as the grid's slices.
  resampledCurve->SetNumberOfPointsPerInterpolatingSegment(1);
  resampledCurve->SetCurveTypeToLinear();
  resampledCurve->SetControlPointPositionsWorld(resampled);
  vtkNew<vtkPoints> resampledCurvePoints;
  resampledCurve->GetCurvePointsWorld(resampledCurvePoints);
  if (resampledCurvePoints->GetNumberOfPoints() < 3)
  {
    vtkErrorMacro("ComputeStraighteningTransform: Not enough resampled curve points");
    return false;
  }
  double origin[3];
  double planeNormal[3];
  double first[3];
  double last[3];
  resampledCurve->GetNthControlPointPositionWorld(0, first);
  resampledCurve->GetNthControlPointPositionWorld(resampledCurve->GetNumberOfControlPoints() - 1, last);
  double z0[3] = { last[0] - first[0], last[1] - first[1], last[2] - first[2] };
  // Normalized scales z0 and returns the distance between the two ends. The limit is relative to
  // the step: with d = 2, ends no more than 0.000002 apart count as meeting.
  if (!(Normalized(z0) > 1e-6 * d))
  {
    // A closed loop has no direction to straighten along.
    vtkErrorMacro("ComputeStraighteningTransform: the curve ends where it starts");
    return false;
  }
  // Needed even when the curve is not flattened, because the grid is centred on this origin. z0
  // must already be a unit vector here.
  CurvePlane(resampledCurvePoints, z0, origin, planeNormal);

  double x[3];
  double y[3];
  double z[3];
  if (const char* failure = StraightenedAxes(resampledCurve, flattenCurve, z0, planeNormal, x, y, z))
  {
    vtkErrorMacro("ComputeStraighteningTransform: " << failure);
    return false;
  }
  // Turned before the flattening, the grid and the transported frame are worked out, since all of
  // them use these axes.
  TurnAxes(x, y, rotationDeg);

  if (flattenCurve)
  {
    // The curve with its component along X removed, resampled again. The
    // curve's points are taken in world coordinates, where the plane is:
    // its local ones would be wrong under a parent transform.
    vtkNew<vtkMatrix4x4> planeToWorld;
    for (int r = 0; r < 3; ++r)
    {
      // The axes go in as y, z, x so that x becomes the third plane coordinate, the one
      // GetPointsProjectedToPlane sets to zero.
      planeToWorld->SetElement(r, 0, y[r]);
      planeToWorld->SetElement(r, 1, z[r]);
      planeToWorld->SetElement(r, 2, x[r]);
      planeToWorld->SetElement(r, 3, origin[r]);
    }
    vtkNew<vtkMatrix4x4> worldToPlane;
    vtkMatrix4x4::Invert(planeToWorld, worldToPlane);
    vtkNew<vtkPoints> projected;
    this->GetPointsProjectedToPlane(curvePoints, worldToPlane, projected);
    SetControlPoints(resampledCurve, projected);
    resampledCurve->GetCurvePointsWorld(resampledCurvePoints);
    // Projecting shortens the steps unevenly: a step of (3,0,4) has length 5, but without its x
    // part only 4. Sampling again restores the distance d that the grid assumes between its
    // slices.
    if (!vtkKSDLMarkupsCurveNode::ResamplePoints(resampledCurvePoints, resampled, d, false) ||
        resampled->GetNumberOfPoints() < 3)
    {
      vtkErrorMacro("ComputeStraighteningTransform: second call to resampling curve failed");
      return false;
    }
    SetControlPoints(resampledCurve, resampled);
  }

  // Length and point count are read only now, because flattening may have changed both.
  const double length = resampledCurve->GetCurveLengthWorld();
  const vtkIdType n = resampledCurve->GetNumberOfControlPoints();
  double gridOrigin[3];
  for (int i = 0; i < 3; ++i)
  {
    // Steps back from the centre by half the size along each axis to reach the grid's first
    // corner. With slices of 40 by 40, a length of 100, the centre at zero and axes along the
    // coordinates, that is (-20,-20,-50).
    gridOrigin[i] = origin[i] - 0.5 * s0 * x[i] - 0.5 * s1 * y[i] - 0.5 * length * z[i];
  }

  vtkSmartPointer<vtkPolyData> framed;
  vtkSmartPointer<vtkDataArray> normals;
  vtkSmartPointer<vtkDataArray> binormals;
  // Starting the frame from the turned x axis lines up the slices across the curve with the
  // straight ones, so the rotation applies to both sides of the displacement.
  if (!TransportFrame(resampledCurve->GetCurveWorld(), x, framed, normals, binormals))
  {
    vtkErrorMacro("ComputeStraighteningTransform: no frame along the curve");
    return false;
  }

  vtkNew<vtkImageData> grid;
  // Two nodes along each slice axis are enough, as the displacement changes linearly across a
  // slice. With one slice per control point, 11 points give 44 tuples.
  grid->SetExtent(0, 1, 0, 1, 0, static_cast<int>(n - 1));
  grid->SetOrigin(gridOrigin);
  grid->SetSpacing(s0, s1, d);
  grid->AllocateScalars(VTK_DOUBLE, 3);
  vtkDataArray* displacements = grid->GetPointData()->GetScalars();
  vtkNew<vtkAppendPolyData> planes;
  const double spacing[3] = { s0, s1, d };
  if (const char* failure = FillDisplacements(resampledCurve, framed, normals, binormals, gridOrigin, x, y, z, spacing,
        displacements, reslicingPlanesModelNode ? planes.GetPointer() : nullptr))
  {
    vtkErrorMacro("ComputeStraighteningTransform: " << failure);
    return false;
  }
  // Writing tuples does not mark the array as changed, so this is done by hand for the consumers
  // of the grid.
  displacements->Modified();
  grid->Modified();

  // The first change to the caller's transform node: every failure above leaves it as it was.
  SetStraighteningGrid(transformToStraightenedNode, grid, x, y, z, gridOrigin, spacing);
  if (!StraighteningGrid(transformToStraightenedNode))
  {
    vtkErrorMacro("ComputeStraighteningTransform: transformToStraightenedNode must have a transform from parent");
    return false;
  }

  if (reslicingPlanesModelNode)
  {
    SetReslicingPlanes(reslicingPlanesModelNode, planes);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelGeneralizedReformatLogic::StraightenVolume(vtkKSDLScalarVolumeNode* outputStraightenedVolume,
  vtkKSDLScalarVolumeNode* inputVolume, const double outputStraightenedVolumeSpacing[3],
  vtkKSDLTransformNode* straighteningTransformNode)
{
  if (!outputStraightenedVolume)
  {
    vtkErrorMacro("StraightenVolume: outputStraightenedVolume is nullptr");
    return false;
  }
  if (!inputVolume)
  {
    vtkErrorMacro("StraightenVolume: inputVolume is nullptr");
    return false;
  }
  if (!straighteningTransformNode)
  {
    vtkErrorMacro("StraightenVolume: straighteningTransformNode is nullptr");
    return false;
  }
  // Works for grids stored in either form that SetStraighteningGrid writes.
  vtkOrientedGridTransform* gridTransform = StraighteningGrid(straighteningTransformNode);
  vtkImageData* grid = gridTransform ? gridTransform->GetDisplacementGrid() : nullptr;
  if (!gridTransform || !grid)
  {
    vtkErrorMacro("StraightenVolume: straightening transform must contain a vtkOrientedGridTransform from parent");
    return false;
  }
  const double* sp = outputStraightenedVolumeSpacing;
  if (!sp || !(sp[0] > 0) || !(sp[1] > 0) || !(sp[2] > 0) || !inputVolume->GetImageData())
  {
    vtkErrorMacro("StraightenVolume: the input needs voxels and the output spacing must be positive");
    return false;
  }
  vtkMatrix4x4* direction = gridTransform->GetGridDirectionMatrix();
  double gridOrigin[3];
  double gridSpacing[3];
  int gridDims[3];
  grid->GetOrigin(gridOrigin);
  grid->GetSpacing(gridSpacing);
  grid->GetDimensions(gridDims);
  int outputDims[3];
  for (int c = 0; c < 3; ++c)
  {
    const double extentMm = (gridDims[c] - 1) * gridSpacing[c];
    // The conversion drops a partial voxel at the end: 40 mm at 0.7 mm gives 57.1 and so 57
    // voxels. If the spacing exceeds the extent, the result is 0 and the call is refused.
    outputDims[c] = static_cast<int>(extentMm / sp[c]);
    if (outputDims[c] < 1)
    {
      vtkErrorMacro("StraightenVolume: the straightened volume would hold no voxel along axis " << c);
      return false;
    }
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      // Each column is the step from one voxel to the next in RAS, a unit axis times the output
      // spacing. A grid without a direction matrix is taken as aligned with the RAS axes.
      ijkToRAS->SetElement(r, c, (direction ? direction->GetElement(r, c) : (r == c ? 1.0 : 0.0)) * sp[c]);
    }
  }
  for (int r = 0; r < 3; ++r)
  {
    ijkToRAS->SetElement(r, 3, gridOrigin[r]);
  }
  vtkImageData* inputImage = inputVolume->GetImageData();
  vtkNew<vtkImageData> image;
  image->SetExtent(0, outputDims[0] - 1, 0, outputDims[1] - 1, 0, outputDims[2] - 1);
  // Scalar type and component count follow the input. The voxels have no defined values until the
  // resampler has written its result.
  image->AllocateScalars(inputImage->GetScalarType(), inputImage->GetNumberOfScalarComponents());
  outputStraightenedVolume->SetAndObserveImageData(image);
  // The geometry must be in place before resampling, because this volume is also passed as the
  // reference that defines the output grid.
  outputStraightenedVolume->SetIJKToRASMatrix(ijkToRAS);

  vtkKSDLAbstractVolumeResampler* resampler = this->GetVolumeResampler(BuiltInResamplerName);
  if (!resampler)
  {
    vtkErrorMacro("StraightenVolume: failed to get CLI logic for module: " << BuiltInResamplerName);
    return false;
  }
  // An application logic that was set on the resampler earlier is kept.
  if (!resampler->GetKSDLApplicationLogic())
  {
    // The tool is reached through the application this logic belongs to.
    resampler->SetKSDLApplicationLogic(this->GetKSDLApplicationLogic());
  }
  // Labels must not be blended: between labels 2 and 4 an interpolated 3 would name a different
  // structure. Other volumes get the smoother B-spline.
  const int interpolation = vtkKSDLLabelMapVolumeNode::SafeDownCast(inputVolume)
                              ? vtkKSDLAbstractVolumeResampler::InterpolationTypeNearestNeighbor
                              : vtkKSDLAbstractVolumeResampler::InterpolationTypeBSpline;
  // The built-in resampler refuses a parameter list that is not empty.
  const vtkKSDLAbstractVolumeResampler::ResamplingParameters none;
  const bool resampled = this->ResampleVolume(BuiltInResamplerName, inputVolume, outputStraightenedVolume,
    straighteningTransformNode, outputStraightenedVolume, interpolation, none);
  if (!resampled)
  {
    vtkErrorMacro("StraightenVolume: Failed to resample volume using " << BuiltInResamplerName);
    return false;
  }
  // The display node has to exist before the input's display settings can be copied to it.
  outputStraightenedVolume->CreateDefaultDisplayNodes();
  vtkKSDLDisplayNode* inputDisplay = inputVolume->GetDisplayNode();
  vtkKSDLDisplayNode* outputDisplay = outputStraightenedVolume->GetDisplayNode();
  if (inputDisplay && outputDisplay)
  {
    outputDisplay->CopyContent(inputDisplay, true);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelGeneralizedReformatLogic::ProjectVolume(vtkKSDLScalarVolumeNode* outputProjectedVolume,
  vtkKSDLScalarVolumeNode* inputStraightenedVolume, int projectionAxisIndex)
{
  if (!outputProjectedVolume)
  {
    vtkErrorMacro("ProjectVolume: outputProjectedVolume is nullptr");
    return false;
  }
  if (!inputStraightenedVolume)
  {
    vtkErrorMacro("ProjectVolume: inputStraightenedVolume is nullptr");
    return false;
  }
  if (projectionAxisIndex < 0 || projectionAxisIndex > 2)
  {
    vtkErrorMacro("ProjectVolume: projectionAxisIndex is out of range");
    return false;
  }
  vtkImageData* input = inputStraightenedVolume->GetImageData();
  vtkNew<vtkImageData> output;
  // The new image is attached before the input is checked, so an input without voxels leaves the
  // output with an empty image.
  outputProjectedVolume->SetAndObserveImageData(output);
  if (!input)
  {
    vtkErrorMacro("ProjectVolume: input straightened volume must have image data");
    return false;
  }
  int dims[3];
  input->GetDimensions(dims);
  int outputDims[3] = { dims[0], dims[1], dims[2] };
  // The projected axis shrinks to one voxel while the others keep their size: 80 by 60 by 200
  // projected along axis 1 becomes 80 by 1 by 200.
  outputDims[projectionAxisIndex] = 1;
  const int components = input->GetNumberOfScalarComponents();
  output->SetDimensions(outputDims);
  output->AllocateScalars(input->GetScalarType(), components);
  int inputExtent[6];
  input->GetExtent(inputExtent);
  const int along = dims[projectionAxisIndex];
  // Integer voxels get the nearest whole value: a plain conversion would cut
  // every mean towards zero (a mean of 1.9 stored as 1).
  const bool integerVoxels = input->GetScalarType() != VTK_FLOAT && input->GetScalarType() != VTK_DOUBLE;
  // Every component is averaged.
  for (int k = 0; k < outputDims[2]; ++k)
  {
    for (int j = 0; j < outputDims[1]; ++j)
    {
      for (int i = 0; i < outputDims[0]; ++i)
      {
        for (int c = 0; c < components; ++c)
        {
          double sum = 0.0;
          for (int s = 0; s < along; ++s)
          {
            int index[3] = { i, j, k };
            // The loop index on the projected axis is always 0, so it is replaced by the running
            // position s.
            index[projectionAxisIndex] = s;
            // The input's extent need not start at zero, whereas the output's does, so each index
            // is shifted by the lower bound of its axis.
            sum += input->GetScalarComponentAsDouble(index[0] + inputExtent[0], index[1] + inputExtent[2],
              index[2] + inputExtent[4], c);
          }
          // Voxels 1, 2 and 5 sum to 8 and give a mean of 2.67, which is stored as 3 in an integer
          // volume. An axis without voxels gives 0 instead of a division by zero.
          const double mean = along > 0 ? sum / along : 0.0;
          output->SetScalarComponentFromDouble(i, j, k, c, integerVoxels ? std::round(mean) : mean);
        }
      }
    }
  }
  output->Modified();
  // Same axes and spacing; the single slice lies in the middle of the
  // projected range.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  inputStraightenedVolume->GetIJKToRASMatrix(ijkToRAS);
  // Counted in voxels and possibly a half: 5 slices give 2 and 4 slices give 1.5.
  const double middle = 0.5 * (along - 1);
  for (int r = 0; r < 3; ++r)
  {
    // The matrix column of the projected axis is one voxel step in RAS. With an origin of 10, a
    // step of 2 and 5 slices, the new origin is 14 along that axis.
    ijkToRAS->SetElement(r, 3, ijkToRAS->GetElement(r, 3) + middle * ijkToRAS->GetElement(r, projectionAxisIndex));
  }
  outputProjectedVolume->SetIJKToRASMatrix(ijkToRAS);
  outputProjectedVolume->CreateDefaultDisplayNodes();
  return true;
}

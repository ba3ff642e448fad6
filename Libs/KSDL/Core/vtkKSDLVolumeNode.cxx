/*
 * Holds a volume as an image on a unit voxel grid plus its own spacing, origin and axis
 * directions, and converts between voxel indices, the node's RAS space and world space. Image and
 * geometry changes both end in ImageDataChanged, which marks the node for storage and raises its
 * events. Display nodes read the image through one trivial producer, which SetAndObserveImageData
 * refills before it reconnects them. Bounds, centering and scan order are worked out from the IJK
 * to RAS matrix. A linear transform changes that matrix, while a non-linear one resamples the
 * voxels on the unchanged grid.
 */
#include "vtkKSDLVolumeNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLVolumeDisplayNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkCallbackCommand.h>
#include <vtkGeneralTransform.h>
#include <vtkPointData.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTrivialProducer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>

//----------------------------------------------------------------------------
vtkKSDLVolumeNode::vtkKSDLVolumeNode()
{
  // The producer is made once here and refilled for later images, so GetImageDataConnection can
  // keep handing out a port of the same object when the image is replaced.
  this->ImageDataProducer = vtkSmartPointer<vtkTrivialProducer>::New();
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode::~vtkKSDLVolumeNode()
{
  // The callback holds a bare pointer to this node, and the image can outlive the node when others
  // share it. Without the removal, a later change of the image would call into a destroyed node.
  if (this->ImageData && this->ImageDataObserverTag)
  {
    this->ImageData->RemoveObserver(this->ImageDataObserverTag);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Spacing: " << DoublesToString(this->Spacing, 3) << "\n";
  os << indent << "Origin: " << DoublesToString(this->Origin, 3) << "\n";
  os << indent << "ImageData: " << (this->ImageData ? "set" : "none") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  double directions[9];
  for (int row = 0; row < 3; ++row)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      // Members are indexed [row][axis], so an axis is a column; the file wants each axis as three
      // consecutive numbers. The J axis, for example, is column 1 and lands in directions[3] to
      // directions[5].
      directions[axis * 3 + row] = this->IJKToRASDirections[row][axis];
    }
  }
  WriteXMLAttribute(of, "spacing", DoublesToString(this->Spacing, 3));
  WriteXMLAttribute(of, "origin", DoublesToString(this->Origin, 3));
  // I axis first, then J, then K (three RAS vectors).
  WriteXMLAttribute(of, "ijkToRASDirections", DoublesToString(directions, 9));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::ReadXMLAttributes(const char** atts)
{
  // Several attributes can each change the geometry, so the setters run between StartModify and
  // EndModify. The value returned here must go back to EndModify, which restores the earlier state
  // when calls are nested.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // A geometry that is not finite (or a spacing of zero) would give a
  // matrix that maps no voxel anywhere: such a value is refused and the
  // geometry keeps what it had.
  auto finite = [](const double* values, int count) {
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
  };
  // The attributes are alternating names and values ended by a null. One with the wrong count of
  // numbers matches no branch below and is passed over without a message.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double values[9];
    if (!strcmp(a[0], "spacing") && StringToDoubles(a[1], values, 3) == 3)
    {
      if (finite(values, 3) && values[0] != 0.0 && values[1] != 0.0 && values[2] != 0.0)
      {
        this->SetSpacing(values);
      }
      else
      {
        vtkErrorMacro("ReadXMLAttributes: the spacing \"" << a[1] << "\" of "
                                                          << (this->GetName() ? this->GetName() : "")
                                                          << " is not a valid voxel size; it is not used");
      }
    }
    else if (!strcmp(a[0], "origin") && StringToDoubles(a[1], values, 3) == 3)
    {
      if (finite(values, 3))
      {
        this->SetOrigin(values);
      }
      else
      {
        vtkErrorMacro("ReadXMLAttributes: the origin \"" << a[1] << "\" of " << (this->GetName() ? this->GetName() : "")
                                                         << " is not a position; it is not used");
      }
    }
    else if (!strcmp(a[0], "ijkToRASDirections") && StringToDoubles(a[1], values, 9) == 9)
    {
      double directions[3][3];
      for (int axis = 0; axis < 3; ++axis)
      {
        for (int row = 0; row < 3; ++row)
        {
          // Reverses the layout WriteXML uses: values[3], values[4] and values[5] are the J axis
          // and fill column 1 from top to bottom.
          directions[row][axis] = values[axis * 3 + row];
        }
      }
      if (finite(values, 9) && vtkMath::Determinant3x3(directions) != 0.0)
      {
        this->SetIJKToRASDirections(directions);
      }
      else
      {
        vtkErrorMacro("ReadXMLAttributes: the directions \"" << a[1] << "\" of "
                                                             << (this->GetName() ? this->GetName() : "")
                                                             << " are not independent axes; they are not used");
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The base content is copied even when the source is not a volume; the geometry and image below
  // are then left alone.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLVolumeNode* node = vtkKSDLVolumeNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // The geometry travels as one matrix, which SetIJKToRASMatrix splits again into spacing,
  // directions and origin.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  node->GetIJKToRASMatrix(ijkToRAS);
  this->SetIJKToRASMatrix(ijkToRAS);
  vtkImageData* source = node->GetImageData();
  if (!source)
  {
    this->SetAndObserveImageData(nullptr);
  }
  else if (deepCopy)
  {
    vtkNew<vtkImageData> copy;
    copy->DeepCopy(source);
    this->SetAndObserveImageData(copy);
  }
  else
  {
    // In a shallow copy both nodes hold and observe the same image object, so a change to its
    // voxels is reported by both.
    this->SetAndObserveImageData(source);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLVolumeNode::GetImageData()
{
  return this->ImageData;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetAndObserveImageData(vtkImageData* imageData)
{
  // Setting the same object again does nothing, so no second observer is added and no event is
  // raised. Changes inside that object arrive through ImageDataCallback instead.
  if (imageData == this->ImageData)
  {
    return;
  }
  // The old observer has to go while ImageData still points to the old image. The tag belongs to
  // that object and would mean nothing to the new one.
  if (this->ImageData && this->ImageDataObserverTag)
  {
    this->ImageData->RemoveObserver(this->ImageDataObserverTag);
    this->ImageDataObserverTag = 0;
  }
  this->ImageData = imageData;
  if (imageData)
  {
    // Geometry is the node's: the image stays on the unit grid.
    imageData->SetOrigin(0.0, 0.0, 0.0);
    // Origin and spacing are reset on the caller's own object, before the observer is added, so
    // that this adjustment does not call back into the node.
    imageData->SetSpacing(1.0, 1.0, 1.0);
    vtkNew<vtkCallbackCommand> callback;
    callback->SetCallback(&vtkKSDLVolumeNode::ImageDataCallback);
    callback->SetClientData(this);
    // The image keeps its own reference to the callback command, so the local one may go out of
    // scope. The tag is needed later to remove the observer.
    this->ImageDataObserverTag = imageData->AddObserver(vtkCommand::ModifiedEvent, callback);
  }
  // The producer must hold the new image before the display nodes are reconnected, since they are
  // given its port. The change is announced last, when observers can already find the display
  // nodes connected to the new image.
  this->ImageDataProducer->SetOutput(imageData);
  this->UpdateDisplayNodeImageData();
  this->ImageDataChanged();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLVolumeNode::GetImageDataConnection()
{
  // Without an image the result is null rather than a port with nothing behind it, so display
  // nodes see that there is no input.
  return this->ImageData ? this->ImageDataProducer->GetOutputPort() : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetImageDataConnection(vtkAlgorithmOutput* connection)
{
  if (!connection || !connection->GetProducer())
  {
    this->SetAndObserveImageData(nullptr);
    return;
  }
  // The image is fetched once: the producer is brought up to date and the data object on that port
  // becomes the node's image, without a copy. No pipeline link to the producer is kept. Output
  // that is not an image casts to null and clears the node.
  vtkAlgorithm* producer = connection->GetProducer();
  producer->Update(connection->GetIndex());
  this->SetAndObserveImageData(vtkImageData::SafeDownCast(producer->GetOutputDataObject(connection->GetIndex())));
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::SetImageDataFromFile(vtkImageData* output, vtkMatrix4x4* ijkToRAS, bool center)
{
  // Nothing on the node is touched when the reader gave no points, or neither scalars nor tensors.
  // An image with tensors only is accepted.
  if (!output || output->GetNumberOfPoints() == 0 ||
      (!output->GetPointData()->GetScalars() && !output->GetPointData()->GetTensors()))
  {
    return false;
  }
  // A copy: the reader keeps its output, the node its image.
  vtkNew<vtkImageData> image;
  // The copy has its own extent, origin and spacing but shares the voxel arrays, so the changes
  // below leave the reader's output as it was.
  image->ShallowCopy(output);
  int extent[6];
  image->GetExtent(extent);
  if (extent[0] != 0 || extent[2] != 0 || extent[4] != 0)
  {
    // Shifts the indices to start at 0 without changing the dimensions: 10 to 19 becomes 0 to 9.
    // The node's origin is then the position of the first stored voxel.
    image->SetExtent(0, extent[1] - extent[0], 0, extent[3] - extent[2], 0, extent[5] - extent[4]);
  }
  int wasModifying = this->StartModify();
  this->SetAndObserveImageData(image);
  if (ijkToRAS)
  {
    this->SetIJKToRASMatrix(ijkToRAS);
  }
  // The image and matrix must be in place first, because the centering test uses the bounds they
  // give.
  if (center && !this->IsCentered())
  {
    this->CenterVolume();
  }
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::ImageDataCallback(vtkObject* /*caller*/, unsigned long /*eid*/, void* clientData,
  void* /*callData*/)
{
  vtkKSDLVolumeNode* self = static_cast<vtkKSDLVolumeNode*>(clientData);
  if (self)
  {
    self->ImageDataChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::ImageDataChanged()
{
  // Every change to the voxels or geometry made in this code is reported here. The node is marked
  // as differing from its stored form before observers are told, so they see that state.
  // ImageDataModifiedEvent follows the general event for those who follow the image only.
  this->StorableModified();
  this->Modified();
  this->InvokeCustomModifiedEvent(ImageDataModifiedEvent, this);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetSpacing(double x, double y, double z)
{
  // The comparison is exact: equal values raise no event and do not mark the node as changed,
  // while the smallest difference does both.
  if (x == this->Spacing[0] && y == this->Spacing[1] && z == this->Spacing[2])
  {
    return;
  }
  this->Spacing[0] = x;
  this->Spacing[1] = y;
  this->Spacing[2] = z;
  this->ImageDataChanged();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetOrigin(double x, double y, double z)
{
  if (x == this->Origin[0] && y == this->Origin[1] && z == this->Origin[2])
  {
    return;
  }
  this->Origin[0] = x;
  this->Origin[1] = y;
  this->Origin[2] = z;
  this->ImageDataChanged();
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetIJKToRASDirections(double directions[3][3])
{
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      directions[i][j] = this->IJKToRASDirections[i][j];
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetIJKToRASDirections(double directions[3][3])
{
  // All nine values are stored before the single notification, so observers never see a
  // half-updated set of axes. They are stored as given, without being scaled to unit length.
  bool changed = false;
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      if (this->IJKToRASDirections[i][j] != directions[i][j])
      {
        this->IJKToRASDirections[i][j] = directions[i][j];
        changed = true;
      }
    }
  }
  if (changed)
  {
    this->ImageDataChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetIJKToRASDirections(double ir, double ia, double is, double jr, double ja, double js,
  double kr, double ka, double ks)
{
  // The arguments come axis by axis but the array is filled row by row, so each axis ends up in a
  // column: ir, ia and is form column 0.
  double directions[3][3] = { { ir, jr, kr }, { ia, ja, ka }, { is, js, ks } };
  this->SetIJKToRASDirections(directions);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::SetAxisToRASDirection(int axis, double r, double a, double s)
{
  if (axis < 0 || axis > 2)
  {
    vtkErrorMacro("SetAxisToRASDirection: axis " << axis << " is not 0, 1 or 2");
    return;
  }
  // Only one column is replaced and the full set goes through SetIJKToRASDirections, which does
  // the comparison and notification. The length of the vector matters: GetIJKToRASMatrix
  // multiplies it by the spacing, so (0, 0, 2) with a spacing of 3 gives a step of 6.
  double d[3][3];
  this->GetIJKToRASDirections(d);
  d[0][axis] = r;
  d[1][axis] = a;
  d[2][axis] = s;
  this->SetIJKToRASDirections(d);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetAxisToRASDirection(int axis, double direction[3])
{
  if (axis < 0 || axis > 2)
  {
    // The output is filled even for a bad axis, so the caller does not read uninitialized numbers;
    // a zero vector cannot be a real direction.
    direction[0] = direction[1] = direction[2] = 0.0;
    return;
  }
  for (int i = 0; i < 3; ++i)
  {
    direction[i] = this->IJKToRASDirections[i][axis];
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  matrix->Identity();
  for (int row = 0; row < 3; ++row)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      // Each column is the step in RAS for one voxel along that axis. A direction of (0, -1, 0)
      // with a spacing of 2 gives the column (0, -2, 0). The last column is the position of the
      // center of voxel (0, 0, 0).
      matrix->SetElement(row, axis, this->IJKToRASDirections[row][axis] * this->Spacing[axis]);
    }
    matrix->SetElement(row, 3, this->Origin[row]);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetRASToIJKMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  this->GetIJKToRASMatrix(matrix);
  matrix->Invert();
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::SetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return false;
  }
  double spacing[3];
  double directions[3][3];
  for (int axis = 0; axis < 3; ++axis)
  {
    double column[3] = { matrix->GetElement(0, axis), matrix->GetElement(1, axis), matrix->GetElement(2, axis) };
    // The length of a column is the spacing and the column divided by it the direction: (0, -2, 0)
    // splits into 2 and (0, -1, 0). Spacing therefore comes out positive, and a flip stays in the
    // direction.
    spacing[axis] = vtkMath::Norm(column);
    // Written as a negated comparison so that a length that is not a number is refused too. It
    // also guards the division below.
    if (!(spacing[axis] > 0.0) || !std::isfinite(spacing[axis]))
    {
      vtkErrorMacro("SetIJKToRASMatrix: the matrix is singular");
      return false;
    }
    for (int row = 0; row < 3; ++row)
    {
      directions[row][axis] = column[row] / spacing[axis];
    }
  }
  // Setting starts only after all three columns have passed, so a refused matrix leaves the old
  // geometry whole.
  int wasModifying = this->StartModify();
  this->SetSpacing(spacing);
  this->SetIJKToRASDirections(directions);
  this->SetOrigin(matrix->GetElement(0, 3), matrix->GetElement(1, 3), matrix->GetElement(2, 3));
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::SetRASToIJKMatrix(vtkMatrix4x4* matrix)
{
  // A null matrix is refused with the same message. The determinant is tested here because the
  // inverse is needed before SetIJKToRASMatrix can check its columns.
  if (!matrix || matrix->Determinant() == 0.0)
  {
    vtkErrorMacro("SetRASToIJKMatrix: the matrix is singular");
    return false;
  }
  vtkNew<vtkMatrix4x4> inverse;
  vtkMatrix4x4::Invert(matrix, inverse);
  return this->SetIJKToRASMatrix(inverse);
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::GetIJKToWorldMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return false;
  }
  // Filled before the parent is looked at: with no parent, RAS and world are the same. When the
  // parent is not linear the result is false and the matrix holds IJK to RAS only, so callers must
  // check the return value.
  this->GetIJKToRASMatrix(matrix);
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (!parent)
  {
    return true;
  }
  vtkNew<vtkMatrix4x4> toWorld;
  if (!parent->GetMatrixTransformToWorld(toWorld))
  {
    return false;
  }
  // The parent's matrix stands on the left because it applies after IJK to RAS. Multiply4x4 allows
  // the output to be one of its inputs.
  vtkMatrix4x4::Multiply4x4(toWorld, matrix, matrix);
  return true;
}

namespace
{
void CornerBounds(vtkImageData* image, vtkMatrix4x4* ijkToOut, double bounds[6], double offset)
{
  // Bounds start in the uninitialized state and stay so for a missing or empty image; callers test
  // for this with AreBoundsInitialized.
  vtkMath::UninitializeBounds(bounds);
  if (!image)
  {
    return;
  }
  int extent[6];
  image->GetExtent(extent);
  if (extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5])
  {
    return;
  }
  // Starts with the range inside out, so that the first corner replaces both ends.
  bounds[0] = bounds[2] = bounds[4] = VTK_DOUBLE_MAX;
  bounds[1] = bounds[3] = bounds[5] = VTK_DOUBLE_MIN;
  // Each bit of c picks the low or high end of one axis: c = 5 takes the high I, low J and high K.
  // All eight corners are needed because a rotated grid can reach its limits at any of them.
  for (int c = 0; c < 8; ++c)
  {
    // Indices refer to voxel centers. With an offset of 0.5, an extent of 0 to 9 runs from -0.5 to
    // 9.5 and covers ten whole voxels; with 0 it runs from the first center to the last.
    double ijk[4] = { (c & 1) ? extent[1] + offset : extent[0] - offset,
      (c & 2) ? extent[3] + offset : extent[2] - offset, (c & 4) ? extent[5] + offset : extent[4] - offset, 1.0 };
    double out[4];
    ijkToOut->MultiplyPoint(ijk, out);
    for (int i = 0; i < 3; ++i)
    {
      bounds[2 * i] = std::min(bounds[2 * i], out[i]);
      bounds[2 * i + 1] = std::max(bounds[2 * i + 1], out[i]);
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetBounds(double bounds[6])
{
  // These bounds are in the node's own RAS space and leave out any parent transform; GetRASBounds
  // includes it.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  this->GetIJKToRASMatrix(ijkToRAS);
  CornerBounds(this->ImageData, ijkToRAS, bounds, 0.5);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetRASBounds(double bounds[6])
{
  vtkNew<vtkMatrix4x4> ijkToWorld;
  // With a linear chain, or no parent, the voxel corners go straight to world through one matrix,
  // which gives a tighter box than transforming the corners of the local bounds.
  if (this->GetIJKToWorldMatrix(ijkToWorld))
  {
    CornerBounds(this->ImageData, ijkToWorld, bounds, 0.5);
    return;
  }
  // Non-linear parent: bounds of the transformed corners.
  this->GetBounds(bounds);
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return;
  }
  vtkNew<vtkGeneralTransform> toWorld;
  // The parent cannot be null here, since GetIJKToWorldMatrix fails for a valid matrix only when
  // there is a parent that is not linear.
  this->GetParentTransformNode()->GetTransformToWorld(toWorld);
  double result[6] = { VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX, VTK_DOUBLE_MIN };
  for (int c = 0; c < 8; ++c)
  {
    double p[3] = { bounds[(c & 1) ? 1 : 0], bounds[(c & 2) ? 3 : 2], bounds[(c & 4) ? 5 : 4] };
    double q[3];
    toWorld->TransformPoint(p, q);
    for (int i = 0; i < 3; ++i)
    {
      result[2 * i] = std::min(result[2 * i], q[i]);
      result[2 * i + 1] = std::max(result[2 * i + 1], q[i]);
    }
  }
  // The results are gathered apart because each corner is read from the local bounds, which must
  // stay intact until the loop ends.
  std::copy(result, result + 6, bounds);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::GetSliceBounds(double bounds[6], vtkMatrix4x4* rasToSlice, bool useVoxelCenter)
{
  vtkNew<vtkMatrix4x4> ijkToSlice;
  this->GetIJKToRASMatrix(ijkToSlice);
  // Without a slice matrix the bounds are given in RAS.
  if (rasToSlice)
  {
    vtkMatrix4x4::Multiply4x4(rasToSlice, ijkToSlice, ijkToSlice);
  }
  CornerBounds(this->ImageData, ijkToSlice, bounds, useVoxelCenter ? 0.0 : 0.5);
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::IsCentered()
{
  double bounds[6];
  this->GetBounds(bounds);
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return false;
  }
  // The tolerance follows the largest spacing but is at least 0.001: spacings of 0.5, 0.5 and 3
  // give 0.003.
  double tolerance = 1e-3 * std::max(1.0, std::max(this->Spacing[0], std::max(this->Spacing[1], this->Spacing[2])));
  for (int i = 0; i < 3; ++i)
  {
    // The low and high bounds add up to twice the center, so the sum is zero for a centered axis,
    // and the center itself may be off by half the tolerance.
    if (std::fabs(bounds[2 * i] + bounds[2 * i + 1]) > tolerance)
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::CenterVolume()
{
  double bounds[6];
  this->GetBounds(bounds);
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return;
  }
  double origin[3];
  for (int i = 0; i < 3; ++i)
  {
    // Moving the origin moves the bounds by the same amount. With an origin of 0 and bounds of
    // -0.5 to 9.5 the center is 4.5, so the origin becomes -4.5 and the bounds -5 to 5.
    origin[i] = this->Origin[i] - 0.5 * (bounds[2 * i] + bounds[2 * i + 1]);
  }
  this->SetOrigin(origin);
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkKSDLVolumeNode::AddCenteringTransform()
{
  double bounds[6];
  this->GetBounds(bounds);
  if (!this->Scene || !this->GetImageData() || !vtkMath::AreBoundsInitialized(bounds))
  {
    return nullptr;
  }
  vtkNew<vtkMatrix4x4> toParent;
  for (int i = 0; i < 3; ++i)
  {
    // Only the translation is set, as a new matrix starts as identity. The shift is minus the
    // center of the local bounds, so the volume's own geometry stays as it is.
    toParent->SetElement(i, 3, -0.5 * (bounds[2 * i] + bounds[2 * i + 1]));
  }
  vtkKSDLTransformNode* centering = vtkKSDLTransformNode::SafeDownCast(this->Scene->AddNewNodeByClass(
    "vtkKSDLLinearTransformNode", std::string(this->GetName() ? this->GetName() : "") + " centering transform"));
  if (!centering)
  {
    vtkErrorMacro("AddCenteringTransform: the scene could not create a linear transform node");
    return nullptr;
  }
  centering->SetMatrixTransformToParent(toParent);
  // The new transform is put between the volume and its present parent. It must take over the
  // volume's transform ID first, because the next call replaces that ID and the link to the old
  // parent would be lost.
  centering->SetAndObserveTransformNodeID(this->GetTransformNodeID());
  this->SetAndObserveTransformNodeID(centering->GetID());
  return centering;
}

//----------------------------------------------------------------------------
const char* vtkKSDLVolumeNode::ComputeScanOrderFromIJKToRAS(vtkMatrix4x4* ijkToRAS)
{
  if (!ijkToRAS)
  {
    return "";
  }
  // The K column is the direction from one slice to the next. Its largest component picks the
  // anatomical axis and the sign picks the order: (0, 0.3, -2.5) gives "SI". On a tie the earlier
  // of R, A and S wins, because the comparison is strict.
  double k[3] = { ijkToRAS->GetElement(0, 2), ijkToRAS->GetElement(1, 2), ijkToRAS->GetElement(2, 2) };
  int largest = 0;
  for (int i = 1; i < 3; ++i)
  {
    if (std::fabs(k[i]) > std::fabs(k[largest]))
    {
      largest = i;
    }
  }
  switch (largest)
  {
    case 0: return k[0] > 0 ? "LR" : "RL";
    case 1: return k[1] > 0 ? "PA" : "AP";
    default: return k[2] > 0 ? "IS" : "SI";
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::ComputeIJKToRASFromScanOrder(const char* order, const double* spacing, const int* dims,
  bool centerImage, vtkMatrix4x4* ijkToRAS)
{
  if (!order || !spacing || !dims || !ijkToRAS)
  {
    return false;
  }
  // Columns: I, J, K directions in RAS for each scan order (images are
  // stored top row first).
  double d[3][3];
  // The match is exact, in the short or the long form. An unknown order returns false before the
  // output matrix is touched.
  std::string code(order);
  if (code == "IS" || code == "Axial IS")
  {
    double m[3][3] = { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } };
    std::memcpy(d, m, sizeof(d));
  }
  else if (code == "SI" || code == "Axial SI")
  {
    double m[3][3] = { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } };
    std::memcpy(d, m, sizeof(d));
  }
  else if (code == "RL" || code == "Sagittal RL")
  {
    double m[3][3] = { { 0, 0, -1 }, { -1, 0, 0 }, { 0, -1, 0 } };
    std::memcpy(d, m, sizeof(d));
  }
  else if (code == "LR" || code == "Sagittal LR")
  {
    double m[3][3] = { { 0, 0, 1 }, { -1, 0, 0 }, { 0, -1, 0 } };
    std::memcpy(d, m, sizeof(d));
  }
  else if (code == "PA" || code == "Coronal PA")
  {
    double m[3][3] = { { -1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } };
    std::memcpy(d, m, sizeof(d));
  }
  else if (code == "AP" || code == "Coronal AP")
  {
    double m[3][3] = { { -1, 0, 0 }, { 0, 0, -1 }, { 0, -1, 0 } };
    std::memcpy(d, m, sizeof(d));
  }
  else
  {
    return false;
  }
  ijkToRAS->Identity();
  for (int row = 0; row < 3; ++row)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      // Each column of the chosen table is a unit axis, scaled here by that axis's spacing.
      // Without centering, the first voxel stays at the RAS origin.
      ijkToRAS->SetElement(row, axis, d[row][axis] * spacing[axis]);
    }
  }
  if (centerImage)
  {
    for (int row = 0; row < 3; ++row)
    {
      // The center is halfway between the first and last voxel centers, hence dims - 1. For ten
      // voxels with a step of -2 along R it lies at -9, so the translation is 9 and the voxels run
      // from 9 to -9.
      double center = 0.0;
      for (int axis = 0; axis < 3; ++axis)
      {
        center += ijkToRAS->GetElement(row, axis) * 0.5 * (dims[axis] - 1);
      }
      ijkToRAS->SetElement(row, 3, -center);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::ApplyTransformMatrix(vtkMatrix4x4* transformMatrix)
{
  if (!transformMatrix)
  {
    return;
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  this->GetIJKToRASMatrix(ijkToRAS);
  // The transform stands on the left, so it acts on RAS positions after the voxel indices have
  // been mapped. Only the geometry changes; the voxels are not resampled.
  vtkMatrix4x4::Multiply4x4(transformMatrix, ijkToRAS, ijkToRAS);
  this->SetIJKToRASMatrix(ijkToRAS);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::ApplyTransform(vtkAbstractTransform* transform)
{
  if (!transform)
  {
    return;
  }
  // A linear transform fits in the geometry matrix, so no voxel is interpolated. It is updated
  // first so that its matrix is current.
  if (vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(transform))
  {
    linear->Update();
    this->ApplyTransformMatrix(linear->GetMatrix());
    return;
  }
  // Resampling asks, for each output voxel, where its value comes from, so it needs the way back
  // rather than the transform itself. The inverse belongs to the transform and is not released
  // here.
  vtkAbstractTransform* inverse = transform->GetInverse();
  inverse->Update();
  this->ResampleThroughTransformFromWorld(inverse);
}

//----------------------------------------------------------------------------
std::string vtkKSDLVolumeNode::GetHardenTransformRefusal()
{
  return this->GetVoxelGridHardenTransformRefusal();
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::HardenTransform()
{
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  // Without a parent, or with a linear chain to world, the base class does the work. Only a
  // non-linear chain needs new voxels.
  if (!parent || parent->IsTransformToWorldLinear())
  {
    return this->Superclass::HardenTransform();
  }
  // The refusal is checked before the resampling, so a refused volume keeps both its image and its
  // parent.
  if (this->HardenTransformRefused())
  {
    return false;
  }
  // The parent gives its transform from world as it is defined, so the
  // resampling needs no inverse of the transform to world.
  vtkNew<vtkGeneralTransform> fromWorld;
  parent->GetTransformFromWorld(fromWorld);
  fromWorld->Update();
  if (!this->ResampleThroughTransformFromWorld(fromWorld))
  {
    return false;
  }
  // The parent is dropped only once the voxels hold its effect. After a failed resampling it stays
  // in place, so the volume still appears where it was.
  this->SetAndObserveTransformNodeID(nullptr);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeNode::ResampleThroughTransformFromWorld(vtkAbstractTransform* fromWorld)
{
  vtkImageData* image = this->GetImageData();
  // With no voxels there is nothing to move, which counts as success, so HardenTransform can still
  // detach the parent.
  if (!fromWorld || !image || image->GetNumberOfPoints() == 0)
  {
    return true;
  }
  vtkNew<vtkMatrix4x4> ijkToRAS;
  this->GetIJKToRASMatrix(ijkToRAS);
  // Labels use the nearest voxel because blending would invent values: halfway between labels 2
  // and 4, linear interpolation would give 3.
  const bool labels = this->IsA("vtkKSDLLabelMapVolumeNode");
  vtkSmartPointer<vtkImageData> moved =
    ResampleOnOwnGrid(image, ijkToRAS, fromWorld, labels, this->GetImageBackgroundScalarComponentAsDouble(0));
  // An image without scalars ends here, since ResampleOnOwnGrid works on scalars only. The node
  // keeps its old image.
  if (!moved)
  {
    vtkErrorMacro("HardenTransform: cannot resample " << (this->GetName() ? this->GetName() : ""));
    return false;
  }
  this->SetAndObserveImageData(moved);
  return true;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkImageData> vtkKSDLVolumeNode::ResampleOnOwnGrid(vtkImageData* image, vtkMatrix4x4* ijkToRAS,
  vtkAbstractTransform* fromWorld, bool nearest, double background)
{
  if (!image || !ijkToRAS || !fromWorld || !image->GetPointData() || !image->GetPointData()->GetScalars() ||
      image->GetNumberOfPoints() == 0)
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
  // The wrapper shares the voxel arrays but has its own origin and spacing, so the caller's image
  // keeps its geometry while the reslice sees coordinates equal to voxel indices.
  unitImage->ShallowCopy(image);
  unitImage->SetOrigin(0.0, 0.0, 0.0);
  unitImage->SetSpacing(1.0, 1.0, 1.0);
  vtkNew<vtkMatrix4x4> rasToIJK;
  vtkMatrix4x4::Invert(ijkToRAS, rasToIJK);
  vtkNew<vtkGeneralTransform> worldToInputIJK;
  // Must be set before the two steps are added: it makes them apply in the order they are
  // concatenated, first from world to local space and then to the input index.
  worldToInputIJK->PostMultiply();
  worldToInputIJK->Concatenate(fromWorld);
  worldToInputIJK->Concatenate(rasToIJK);

  vtkNew<vtkImageReslice> reslice;
  reslice->SetInputData(unitImage);
  // The axes turn an output index into a position in world, and the reslice transform is applied
  // to that position. The output grid is thus the volume's old grid, now read as world positions.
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
  // Output voxels whose source lies outside the input get this value.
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
  // The reslice worked on the unit grid, so the input image's own origin and spacing are put back
  // on the result.
  result->SetOrigin(image->GetOrigin());
  result->SetSpacing(image->GetSpacing());
  return result;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLVolumeNode::GetVolumeDisplayNode()
{
  // The first display node of a volume type is returned; display nodes of other types are skipped.
  for (int i = 0; i < this->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLVolumeDisplayNode* node = vtkKSDLVolumeDisplayNode::SafeDownCast(this->GetNthDisplayNode(i));
    if (node)
    {
      return node;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
double vtkKSDLVolumeNode::GetImageBackgroundScalarComponentAsDouble(int component)
{
  // The component is checked against the image as well as against zero, and an unusable request
  // gives 0.0 instead of reading outside the array.
  if (!this->ImageData || component < 0 || component >= this->ImageData->GetNumberOfScalarComponents() ||
      !this->ImageData->GetPointData()->GetScalars())
  {
    return 0.0;
  }
  int extent[6];
  this->ImageData->GetExtent(extent);
  if (extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5])
  {
    return 0.0;
  }
  // The voxel at the low corner of the extent stands for the background. The corner is taken from
  // the extent, which need not start at 0.
  return this->ImageData->GetScalarComponentAsDouble(extent[0], extent[2], extent[4], component);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::CreateDefaultDisplayNodes()
{
  // An existing volume display node is kept, so repeated calls add no second one.
  if (this->GetVolumeDisplayNode() || !this->GetScene())
  {
    return;
  }
  vtkSmartPointer<vtkKSDLVolumeDisplayNode> displayNode;
  // TakeReference takes over the reference that the creating method returns; a plain assignment
  // would add another and the node would never be freed.
  displayNode.TakeReference(this->CreateDefaultVolumeDisplayNode());
  if (!displayNode)
  {
    return;
  }
  // The volume refers to its display node by ID, so the node joins the scene before its ID is
  // read.
  this->GetScene()->AddNode(displayNode);
  const char* colorID = displayNode->GetDefaultColorNodeID();
  // The default color node is used only when none has been set, so an earlier choice is kept.
  if (colorID && !displayNode->GetColorNodeID())
  {
    displayNode->SetAndObserveColorNodeID(colorID);
  }
  // Comes last, so the display node has its colors when OnNodeReferenceAdded hands it the image.
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::UpdateDisplayNodeImageData()
{
  for (int i = 0; i < this->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLVolumeDisplayNode* node = vtkKSDLVolumeDisplayNode::SafeDownCast(this->GetNthDisplayNode(i));
    if (node)
    {
      // Every volume display node gets the same port, or null when the image has been cleared,
      // which removes its input.
      node->SetInputImageDataConnection(this->GetImageDataConnection());
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceAdded(role, node);
  vtkKSDLVolumeDisplayNode* displayNode = vtkKSDLVolumeDisplayNode::SafeDownCast(node);
  if (role == GetDisplayNodeReferenceRole() && displayNode)
  {
    // A display node added after the image was set would otherwise have no input until the next
    // image change. The role is checked because a node can also be referenced for another purpose.
    displayNode->SetInputImageDataConnection(this->GetImageDataConnection());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeNode::OnNodeReferenceModified(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceModified(role, node);
  vtkKSDLVolumeDisplayNode* displayNode = vtkKSDLVolumeDisplayNode::SafeDownCast(node);
  if (role == GetDisplayNodeReferenceRole() && displayNode)
  {
    // The image is handed over again when the reference is modified, so the display node's input
    // matches the volume's current image.
    displayNode->SetInputImageDataConnection(this->GetImageDataConnection());
  }
}

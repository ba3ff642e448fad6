/*
 * Stores a 3x3 measurement frame beside what the scalar volume already holds and carries it
 * through XML, content copies and the 4x4 matrix accessors. The superclass runs first in writing,
 * reading and copying, and the frame follows. Each path that changes the frame ends in Modified().
 */
#include "vtkKSDLDiffusionTensorVolumeNode.h"

#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorVolumeNode);

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeNode::vtkKSDLDiffusionTensorVolumeNode() = default;

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeNode::~vtkKSDLDiffusionTensorVolumeNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLDiffusionTensorVolumeNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  // The file name plays no part in the choice.
  return "vtkKSDLNRRDStorageNode";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLDiffusionTensorVolumeNode::CreateDefaultVolumeDisplayNode()
{
  // The caller receives the reference that New() creates.
  return vtkKSDLDiffusionTensorVolumeDisplayNode::New();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The nine values go out row by row, so element [1][0] is the fourth. The reader copies them
  // back in the same order.
  WriteXMLAttribute(of, "measurementFrame", DoublesToString(&this->MeasurementFrameMatrix[0][0], 9));
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeNode::ReadXMLAttributes(const char** atts)
{
  // Groups the changes made by the superclass and by the frame until EndModify.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double values[9];
    // The frame changes only when all nine numbers parse; a shorter list or a missing attribute
    // leaves the current frame as it is.
    if (!strcmp(a[0], "measurementFrame") && StringToDoubles(a[1], values, 9) == 9)
    {
      std::memcpy(this->MeasurementFrameMatrix, values, sizeof(values));
      this->Modified();
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDiffusionTensorVolumeNode* node = vtkKSDLDiffusionTensorVolumeNode::SafeDownCast(anode);
  // A source of another kind leaves the frame alone. The frame is plain values, so deepCopy makes
  // no difference to it.
  if (node)
  {
    std::memcpy(this->MeasurementFrameMatrix, node->MeasurementFrameMatrix, sizeof(this->MeasurementFrameMatrix));
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeNode::SetMeasurementFrameMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  // Only the upper-left 3x3 block is taken; a translation in the matrix is dropped.
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      this->MeasurementFrameMatrix[i][j] = matrix->GetElement(i, j);
    }
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorVolumeNode::GetMeasurementFrameMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  // Resets the fourth row and column, which the loop below does not write, so no old translation
  // survives in the caller's matrix.
  matrix->Identity();
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      matrix->SetElement(i, j, this->MeasurementFrameMatrix[i][j]);
    }
  }
}

/*
 * Keeps the acquisition data that goes with a multi-component volume: a gradient table, a b-value
 * table and a 3x3 measurement frame. The two tables are separate arrays matched by index;
 * SetNumberOfGradients() sizes both together, while the whole-array setters each replace just one.
 * WriteXML() flattens all three into lists of numbers and ReadXMLAttributes() rebuilds them.
 * Incoming arrays are deep-copied, and the mutators call Modified() themselves because a change
 * inside an array is not a change of the node.
 */
#include "vtkKSDLDiffusionWeightedVolumeNode.h"

#include "vtkKSDLDiffusionWeightedVolumeDisplayNode.h"

#include <vtkDoubleArray.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

#include <cstring>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionWeightedVolumeNode);

//----------------------------------------------------------------------------
vtkKSDLDiffusionWeightedVolumeNode::vtkKSDLDiffusionWeightedVolumeNode()
{
  // Both arrays are created here and later refilled in place, so the methods below use them
  // without null checks.
  this->DiffusionGradients = vtkSmartPointer<vtkDoubleArray>::New();
  // Set before any tuple exists: GetNumberOfGradients() counts tuples, and the flat indexing used
  // for reading and writing relies on three values per tuple.
  this->DiffusionGradients->SetNumberOfComponents(3);
  this->BValues = vtkSmartPointer<vtkDoubleArray>::New();
}

//----------------------------------------------------------------------------
vtkKSDLDiffusionWeightedVolumeNode::~vtkKSDLDiffusionWeightedVolumeNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfGradients: " << this->GetNumberOfGradients() << "\n";
}

//----------------------------------------------------------------------------
std::string vtkKSDLDiffusionWeightedVolumeNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  // The file name plays no part in the choice.
  return "vtkKSDLNRRDStorageNode";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLDiffusionWeightedVolumeNode::CreateDefaultVolumeDisplayNode()
{
  // The object comes from New(), so the caller receives the reference and has to release it.
  return vtkKSDLDiffusionWeightedVolumeDisplayNode::New();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  double frame[9];
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // Row by row: element [1][2] lands at 3 * 1 + 2 = 5, and reading maps 5 back to row 5 / 3 =
      // 1, column 5 % 3 = 2.
      frame[3 * i + j] = this->MeasurementFrameMatrix[i][j];
    }
  }
  WriteXMLAttribute(of, "measurementFrame", DoublesToString(frame, 9));
  // GetNumberOfValues() counts single numbers, not tuples, so 6 gradients are written as 18
  // numbers, x, y, z of the first one leading.
  std::vector<double> gradients(static_cast<size_t>(this->DiffusionGradients->GetNumberOfValues()));
  for (size_t i = 0; i < gradients.size(); ++i)
  {
    gradients[i] = this->DiffusionGradients->GetValue(static_cast<vtkIdType>(i));
  }
  WriteXMLAttribute(of, "gradients", DoublesToString(gradients.data(), static_cast<int>(gradients.size())));
  // Sized by the b-value array itself rather than by the number of gradients.
  std::vector<double> bValues(static_cast<size_t>(this->BValues->GetNumberOfValues()));
  for (size_t i = 0; i < bValues.size(); ++i)
  {
    bValues[i] = this->BValues->GetValue(static_cast<vtkIdType>(i));
  }
  WriteXMLAttribute(of, "bValues", DoublesToString(bValues.data(), static_cast<int>(bValues.size())));
}

namespace
{
std::vector<double> ParseDoubles(const char* text)
{
  std::vector<double> values;
  // A null pointer is replaced first because a string stream cannot be built from one.
  std::istringstream is(text ? text : "");
  double v;
  // Stops at the first token that is not a number and keeps what came before, so "1 2 x 3" gives 1
  // and 2. Callers therefore check the size of the result.
  while (is >> v)
  {
    values.push_back(v);
  }
  return values;
}
} // namespace

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "measurementFrame"))
    {
      std::vector<double> v = ParseDoubles(a[1]);
      // Any other count leaves the current frame as it was.
      if (v.size() == 9)
      {
        double frame[3][3];
        for (int i = 0; i < 9; ++i)
        {
          frame[i / 3][i % 3] = v[i];
        }
        this->SetMeasurementFrameMatrix(frame);
      }
    }
    else if (!strcmp(a[0], "gradients"))
    {
      std::vector<double> v = ParseDoubles(a[1]);
      // Accepts whole triples only: 18 numbers make 6 gradients, while 7 numbers leave the present
      // table untouched.
      if (v.size() % 3 == 0)
      {
        // The size must be set before the loop, since SetValue() writes in place and does not grow
        // the array.
        this->DiffusionGradients->SetNumberOfTuples(static_cast<vtkIdType>(v.size() / 3));
        for (size_t i = 0; i < v.size(); ++i)
        {
          this->DiffusionGradients->SetValue(static_cast<vtkIdType>(i), v[i]);
        }
      }
    }
    else if (!strcmp(a[0], "bValues"))
    {
      std::vector<double> v = ParseDoubles(a[1]);
      this->BValues->SetNumberOfTuples(static_cast<vtkIdType>(v.size()));
      for (size_t i = 0; i < v.size(); ++i)
      {
        this->BValues->SetValue(static_cast<vtkIdType>(i), v[i]);
      }
    }
  }
  // The loops above write straight into the arrays, which does not mark this node as changed.
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDiffusionWeightedVolumeNode* node = vtkKSDLDiffusionWeightedVolumeNode::SafeDownCast(anode);
  if (!node)
  {
    // A source of another type contributes only what the superclass copied.
    return;
  }
  int wasModifying = this->StartModify();
  this->SetMeasurementFrameMatrix(node->MeasurementFrameMatrix);
  // This setter and the next deep-copy whatever deepCopy says, so the two nodes never come to
  // share an array here.
  this->SetDiffusionGradients(node->DiffusionGradients);
  this->SetBValues(node->BValues);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetNumberOfGradients(int count)
{
  // A negative count is ignored without an error, and an equal count leaves both arrays and the
  // modification time alone.
  if (count < 0 || count == this->GetNumberOfGradients())
  {
    return;
  }
  vtkIdType old = this->DiffusionGradients->GetNumberOfTuples();
  // Resize() keeps the existing tuples when storage grows; SetNumberOfTuples() alone may
  // reallocate and lose them. It then finds enough room and only sets the count.
  this->DiffusionGradients->Resize(count);
  this->DiffusionGradients->SetNumberOfTuples(count);
  this->BValues->Resize(count);
  this->BValues->SetNumberOfTuples(count);
  // Fills the newly added entries, whose memory is uninitialised after growing. Going from 2 to 5
  // clears indexes 2, 3 and 4; when shrinking, the loop does not run.
  for (vtkIdType i = old; i < count; ++i)
  {
    double zero[3] = { 0, 0, 0 };
    this->DiffusionGradients->SetTuple(i, zero);
    this->BValues->SetValue(i, 0.0);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkKSDLDiffusionWeightedVolumeNode::GetNumberOfGradients()
{
  return static_cast<int>(this->DiffusionGradients->GetNumberOfTuples());
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetDiffusionGradient(int index, const double gradient[3])
{
  // Checked here because SetTuple() does no range check of its own. The table does not grow on
  // demand, so SetNumberOfGradients() has to come first.
  if (index < 0 || index >= this->GetNumberOfGradients())
  {
    vtkErrorMacro("SetDiffusionGradient: index " << index << " out of range");
    return;
  }
  this->DiffusionGradients->SetTuple(index, gradient);
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::GetDiffusionGradient(int index, double gradient[3])
{
  if (index < 0 || index >= this->GetNumberOfGradients())
  {
    // Reading out of range yields a zero vector without an error message, unlike the setter, so
    // the caller's array is always filled.
    gradient[0] = gradient[1] = gradient[2] = 0.0;
    return;
  }
  this->DiffusionGradients->GetTuple(index, gradient);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetDiffusionGradients(vtkDoubleArray* gradients)
{
  // DeepCopy() also takes over the source's number of components, so an array with, say, 4 would
  // break the three-per-gradient layout. Such an array, like a null one, empties the table
  // instead. The b-values are not resized.
  if (!gradients || gradients->GetNumberOfComponents() != 3)
  {
    this->DiffusionGradients->SetNumberOfTuples(0);
  }
  else
  {
    this->DiffusionGradients->DeepCopy(gradients);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetBValue(int index, double bValue)
{
  // The limit is the length of the b-value array, which can differ from the number of gradients
  // after a whole-array setter.
  if (index < 0 || index >= this->BValues->GetNumberOfTuples())
  {
    vtkErrorMacro("SetBValue: index " << index << " out of range");
    return;
  }
  this->BValues->SetValue(index, bValue);
  this->Modified();
}

//----------------------------------------------------------------------------
double vtkKSDLDiffusionWeightedVolumeNode::GetBValue(int index)
{
  if (index < 0 || index >= this->BValues->GetNumberOfTuples())
  {
    // An index out of range reads as 0, which a caller cannot tell from a stored b-value of 0.
    return 0.0;
  }
  return this->BValues->GetValue(index);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetBValues(vtkDoubleArray* bValues)
{
  if (!bValues)
  {
    this->BValues->SetNumberOfTuples(0);
  }
  else
  {
    this->BValues->DeepCopy(bValues);
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetMeasurementFrameMatrix(vtkMatrix4x4* matrix)
{
  // Null keeps the present frame; it does not reset it to identity.
  if (!matrix)
  {
    return;
  }
  double frame[3][3];
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // Only the upper-left 3x3 part is taken, so a translation in the fourth column is dropped.
      frame[i][j] = matrix->GetElement(i, j);
    }
  }
  this->SetMeasurementFrameMatrix(frame);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::GetMeasurementFrameMatrix(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return;
  }
  // Gives the fourth row and column their identity values, as the loop fills only the 3x3 part and
  // the caller's matrix may hold anything.
  matrix->Identity();
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      matrix->SetElement(i, j, this->MeasurementFrameMatrix[i][j]);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::SetMeasurementFrameMatrix(const double frame[3][3])
{
  bool changed = false;
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // An exact comparison, so setting an equal frame sends no modification. The flag reduces up
      // to nine changed elements to one Modified() call.
      if (this->MeasurementFrameMatrix[i][j] != frame[i][j])
      {
        this->MeasurementFrameMatrix[i][j] = frame[i][j];
        changed = true;
      }
    }
  }
  if (changed)
  {
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionWeightedVolumeNode::GetMeasurementFrameMatrix(double frame[3][3])
{
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      frame[i][j] = this->MeasurementFrameMatrix[i][j];
    }
  }
}

#include "vtkTarnelIslandsImageFilter.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

vtkStandardNewMacro(vtkTarnelIslandsImageFilter);

namespace
{
/// A run of segment voxels along x within one row: its first and last i
/// (from the extent's start) and its provisional label.
struct Run
{
  int First;
  int Last;
  vtkIdType Label;
};

/// The islands of a volume as runs per row with union-find labels.
class Islands
{
public:
  /// Runs of row r (j + k * ny) are Runs[RowStart[r]] .. Runs[RowStart[r + 1] - 1].
  std::vector<Run> Runs;
  std::vector<size_t> RowStart;
  /// Per provisional label: its parent (a label not after it) and, once
  /// resolved, at a representative the voxels of its island.
  std::vector<vtkIdType> Parent;
  std::vector<vtkIdType> Size;

  vtkIdType Find(vtkIdType label)
  {
    vtkIdType root = label;
    while (this->Parent[size_t(root)] != root)
    {
      root = this->Parent[size_t(root)];
    }
    // Path compression: every label on the way points at the root.
    while (this->Parent[size_t(label)] != root)
    {
      const vtkIdType next = this->Parent[size_t(label)];
      this->Parent[size_t(label)] = root;
      label = next;
    }
    return root;
  }

  /// Joins the islands of two labels; the earlier representative stays (so
  /// that an island's representative is the label of its first run).
  void Join(vtkIdType a, vtkIdType b)
  {
    a = this->Find(a);
    b = this->Find(b);
    if (a < b)
    {
      this->Parent[size_t(b)] = a;
    }
    else if (b < a)
    {
      this->Parent[size_t(a)] = b;
    }
  }

  /// Joins the runs [first, last) of the current row with those of an
  /// earlier row [otherFirst, otherLast) that touch them: overlapping along
  /// x, or with \a reach 1 also diagonally next to them.
  void JoinRows(size_t first, size_t last, size_t otherFirst, size_t otherLast, int reach)
  {
    size_t o = otherFirst;
    for (size_t r = first; r < last && o < otherLast; ++r)
    {
      const Run& run = this->Runs[r];
      // Skip the earlier row's runs that end before this one's reach.
      while (o < otherLast && this->Runs[o].Last + reach < run.First)
      {
        ++o;
      }
      size_t t = o;
      while (t < otherLast && this->Runs[t].First <= run.Last + reach)
      {
        this->Join(run.Label, this->Runs[t].Label);
        ++t;
      }
      // The last touching run may touch the next run of this row too.
      if (t > o)
      {
        o = t - 1;
      }
    }
  }
};

/// Finds the runs of the voxels above 0 (first component) of each row and
/// joins them with the runs they touch in the rows before.
template <typename T>
void Label(const T* values, int components, const int* n, bool fullyConnected, Islands& islands)
{
  const vtkIdType rows = vtkIdType(n[1]) * n[2];
  islands.RowStart.assign(size_t(rows + 1), 0);
  for (int k = 0; k < n[2]; ++k)
  {
    for (int j = 0; j < n[1]; ++j)
    {
      const vtkIdType row = vtkIdType(k) * n[1] + j;
      const T* in = values + row * n[0] * components;
      const size_t first = islands.Runs.size();
      int i = 0;
      while (i < n[0])
      {
        if (!(in[vtkIdType(i) * components] > T(0)))
        {
          ++i;
          continue;
        }
        const int start = i;
        while (i < n[0] && in[vtkIdType(i) * components] > T(0))
        {
          ++i;
        }
        const vtkIdType label = vtkIdType(islands.Parent.size());
        islands.Parent.push_back(label);
        islands.Size.push_back(i - start);
        islands.Runs.push_back(Run{ start, i - 1, label });
      }
      const size_t last = islands.Runs.size();
      islands.RowStart[size_t(row + 1)] = last;
      if (first == last)
      {
        continue;
      }
      auto joinRow = [&](int otherJ, int otherK, int reach) {
        if (otherJ < 0 || otherJ >= n[1] || otherK < 0)
        {
          return;
        }
        const vtkIdType other = vtkIdType(otherK) * n[1] + otherJ;
        islands.JoinRows(first, last, islands.RowStart[size_t(other)], islands.RowStart[size_t(other + 1)], reach);
      };
      if (fullyConnected)
      {
        joinRow(j - 1, k, 1);
        joinRow(j - 1, k - 1, 1);
        joinRow(j, k - 1, 1);
        joinRow(j + 1, k - 1, 1);
      }
      else
      {
        joinRow(j - 1, k, 0);
        joinRow(j, k - 1, 0);
      }
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelIslandsImageFilter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Operation: " << (this->Operation == RemoveSmall ? "RemoveSmall" : "KeepLargest") << "\n";
  os << indent << "MinimumSize: " << this->MinimumSize << "\n";
  os << indent << "FullyConnected: " << (this->FullyConnected ? "On" : "Off") << "\n";
  os << indent << "NumberOfIslands: " << this->NumberOfIslands << "\n";
  os << indent << "NumberOfKeptIslands: " << this->NumberOfKeptIslands << "\n";
  os << indent << "LargestIslandSize: " << this->LargestIslandSize << "\n";
}

//----------------------------------------------------------------------------
int vtkTarnelIslandsImageFilter::RequestInformation(vtkInformation*, vtkInformationVector**,
  vtkInformationVector* outputVector)
{
  vtkDataObject::SetPointDataActiveScalarInfo(outputVector->GetInformationObject(0), VTK_UNSIGNED_CHAR, 1);
  return 1;
}

//----------------------------------------------------------------------------
int vtkTarnelIslandsImageFilter::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector*)
{
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  inInfo->Set(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(),
    inInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()), 6);
  return 1;
}

//----------------------------------------------------------------------------
int vtkTarnelIslandsImageFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkImageData* input = vtkImageData::GetData(inputVector[0]);
  vtkImageData* output = vtkImageData::GetData(outputVector);
  this->NumberOfIslands = 0;
  this->NumberOfKeptIslands = 0;
  this->LargestIslandSize = 0;
  vtkDataArray* scalars = input && input->GetPointData() ? input->GetPointData()->GetScalars() : nullptr;
  int extent[6];
  input->GetExtent(extent);
  if (!scalars || extent[0] > extent[1] || extent[2] > extent[3] || extent[4] > extent[5])
  {
    output->SetExtent(0, -1, 0, -1, 0, -1);
    output->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    return 1;
  }
  const int n[3] = { extent[1] - extent[0] + 1, extent[3] - extent[2] + 1, extent[5] - extent[4] + 1 };
  const vtkIdType count = vtkIdType(n[0]) * n[1] * n[2];
  output->SetExtent(extent);
  output->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  unsigned char* out = static_cast<unsigned char*>(output->GetScalarPointer());
  std::memset(out, 0, size_t(count));

  Islands islands;
  try
  {
    switch (scalars->GetDataType())
    {
      vtkTemplateMacro(Label(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)), scalars->GetNumberOfComponents(),
        n, this->FullyConnected, islands));
      default: vtkErrorMacro("RequestData: unsupported voxel type"); return 0;
    }
  }
  catch (const std::bad_alloc&)
  {
    vtkErrorMacro("RequestData: no memory for the islands of " << count << " voxels");
    return 0;
  }

  // Every label's parent comes before it: in label order each label can be
  // pointed straight at its representative, whose island gets its voxels.
  const vtkIdType labels = vtkIdType(islands.Parent.size());
  vtkIdType largest = -1;
  for (vtkIdType label = 0; label < labels; ++label)
  {
    const vtkIdType parent = islands.Parent[size_t(label)];
    if (parent == label)
    {
      ++this->NumberOfIslands;
      continue;
    }
    const vtkIdType root = islands.Parent[size_t(parent)];
    islands.Parent[size_t(label)] = root;
    islands.Size[size_t(root)] += islands.Size[size_t(label)];
  }
  for (vtkIdType label = 0; label < labels; ++label)
  {
    // Strictly larger: of islands of the same size the first stays.
    if (islands.Parent[size_t(label)] == label && islands.Size[size_t(label)] > this->LargestIslandSize)
    {
      this->LargestIslandSize = islands.Size[size_t(label)];
      largest = label;
    }
  }
  auto kept = [&](vtkIdType root) {
    return this->Operation == KeepLargest ? root == largest : islands.Size[size_t(root)] >= this->MinimumSize;
  };
  for (vtkIdType label = 0; label < labels; ++label)
  {
    if (islands.Parent[size_t(label)] == label && kept(label))
    {
      ++this->NumberOfKeptIslands;
    }
  }
  const vtkIdType rows = vtkIdType(n[1]) * n[2];
  for (vtkIdType row = 0; row < rows; ++row)
  {
    unsigned char* line = out + row * n[0];
    for (size_t r = islands.RowStart[size_t(row)]; r < islands.RowStart[size_t(row + 1)]; ++r)
    {
      const Run& run = islands.Runs[r];
      if (kept(islands.Parent[size_t(run.Label)]))
      {
        std::memset(line + run.First, 1, size_t(run.Last - run.First + 1));
      }
    }
  }
  return 1;
}

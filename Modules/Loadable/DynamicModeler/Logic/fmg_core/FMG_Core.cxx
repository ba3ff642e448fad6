#include "FMG_Core.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace FMG
{
namespace
{
/// A walk around one vertex never takes more steps than this: it guards
/// against meshes whose connectivity loops without returning to the start.
const std::uint32_t MaximumFanSteps = FMG_FaceIterator::MaximumSteps;
} // namespace

namespace
{
//----------------------------------------------------------------------------
// Blocks of objects: 2 MiB, aligned on their size, so that an object finds
// its block from its own address; the header counts the objects still alive
// and the last one frees the block. On Linux the blocks are mapped directly
// and may be backed by huge pages: a whole surface then costs a few dozen
// page faults instead of tens of thousands.
constexpr std::size_t BlockBytes = std::size_t(1) << 21;
constexpr std::size_t BlockHeaderBytes = 64;

struct BlockHeader
{
  std::size_t Alive;
};

/// \a count blocks side by side (each freed on its own), or none.
unsigned char* AllocateBlocks(std::size_t count)
{
#if defined(__linux__)
  const std::size_t bytes = count * BlockBytes;
  void* mapped = mmap(nullptr, bytes + BlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
  {
    return nullptr;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + BlockBytes - 1) & ~(BlockBytes - 1);
  if (aligned > start)
  {
    munmap(mapped, aligned - start);
  }
  const std::uintptr_t end = start + bytes + BlockBytes;
  if (end > aligned + bytes)
  {
    munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  }
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<unsigned char*>(aligned);
#else
  (void)count;
  return nullptr;
#endif
}

void FreeBlock(BlockHeader* block)
{
#if defined(__linux__)
  munmap(block, BlockBytes);
#else
  (void)block;
#endif
}

void DestroyInBlock(FMG_SmartCounter* object)
{
  auto* block = reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uintptr_t>(object) & ~(BlockBytes - 1));
  object->~FMG_SmartCounter();
  if (--block->Alive == 0)
  {
    FreeBlock(block);
  }
}

/// Makes \a count objects of \a size bytes with \a construct in blocks and
/// hands each with its index to \a store; what no block holds (mapping
/// refused, other systems) is made by \a make one by one.
template <typename Object, typename Construct, typename Make, typename Store>
void MakeInBlocks(std::size_t count, std::size_t size, Construct construct, Make make, Store store)
{
  // Objects hold doubles and pointers: 16-byte steps keep them aligned.
  const std::size_t step = (size + 15) & ~std::size_t(15);
  const std::size_t perBlock = step > 0 ? (BlockBytes - BlockHeaderBytes) / step : 0;
  std::size_t made = 0;
  if (perBlock > 0 && count > 0)
  {
    const std::size_t blockCount = (count + perBlock - 1) / perBlock;
    unsigned char* blocks = AllocateBlocks(blockCount);
    for (std::size_t b = 0; blocks && b < blockCount; ++b)
    {
      unsigned char* block = blocks + b * BlockBytes;
      const std::size_t inBlock = std::min(perBlock, count - made);
      reinterpret_cast<BlockHeader*>(block)->Alive = inBlock;
      for (std::size_t k = 0; k < inBlock; ++k)
      {
        Object* object = construct(block + BlockHeaderBytes + k * step);
        store(made++, object, true);
      }
    }
  }
  for (; made < count; ++made)
  {
    store(made, make(), false);
  }
}
} // namespace

//----------------------------------------------------------------------------
void ReportFailedCheck(const char* file, int line)
{
  std::cerr << "Error in file " << file << " line " << line << "." << std::endl;
}

//----------------------------------------------------------------------------
FMG_SmartCounter::~FMG_SmartCounter()
{
  FMG_ASSERT(this->ReferenceCounter == 0);
}

bool FMG_SmartCounter::CheckAndDelete(FMG_SmartCounter* object)
{
  if (!object)
  {
    return false;
  }
  object->ReleaseIt();
  if (object->NoLongerUsed())
  {
    if (object->InBlock)
    {
      DestroyInBlock(object);
    }
    else
    {
      delete object;
    }
    return true;
  }
  return false;
}

//----------------------------------------------------------------------------
// FMG_Vertex
//----------------------------------------------------------------------------
double FMG_Vertex::rTotalArea_ = 0.0;
FMG_Mesh* FMG_Mesh::pStaticThis_ = nullptr;

FMG_Vertex::FMG_Vertex()
  : Position(0.0, 0.0, 0.0)
  , Normal(0.0, 0.0, 1.0)
  , MinCurvDirection(1.0, 0.0, 0.0)
  , MaxCurvDirection(0.0, 1.0, 0.0)
{
}

FMG_Vertex::~FMG_Vertex()
{
  FMG_SmartCounter::CheckAndDelete(this->UserData);
  this->UserData = nullptr;
}

FMG_Vertex& FMG_Vertex::operator=(const FMG_Vertex& other)
{
  this->Position = other.Position;
  this->Normal = other.Normal;
  this->MinCurvDirection = other.MinCurvDirection;
  this->MaxCurvDirection = other.MaxCurvDirection;
  this->MinCurv = other.MinCurv;
  this->MaxCurv = other.MaxCurv;
  this->Extra1 = other.Extra1;
  this->Extra2 = other.Extra2;
  this->ID = other.ID;
  this->Face = nullptr;
  return *this;
}

void FMG_Vertex::SetUserData(FMG_SmartCounter* data)
{
  if (data == this->UserData)
  {
    return;
  }
  if (data)
  {
    data->UseIt();
  }
  FMG_SmartCounter::CheckAndDelete(this->UserData);
  this->UserData = data;
}

FMG_FaceIterator FMG_Vertex::BeginFaceIterator()
{
  return FMG_FaceIterator(this);
}

FMG_FaceIterator FMG_Vertex::EndFaceIterator()
{
  return FMG_FaceIterator();
}

FMG_VertexIterator FMG_Vertex::BeginVertexIterator()
{
  return FMG_VertexIterator(this);
}

FMG_VertexIterator FMG_Vertex::EndVertexIterator()
{
  return FMG_VertexIterator();
}

void FMG_Vertex::GetFaces(const FMG_Vertex* other, FMG_Face*& left, FMG_Face*& right)
{
  left = nullptr;
  right = nullptr;
  for (FMG_VertexIterator it = this->BeginVertexIterator(); it != this->EndVertexIterator(); ++it)
  {
    FMG_Vertex* neighbor = *it;
    FMG_ASSERT(neighbor != nullptr);
    if (!neighbor)
    {
      return;
    }
    if (neighbor == other)
    {
      left = it.GetLeftFace();
      right = it.GetRightFace();
      return;
    }
  }
}

std::uint32_t FMG_Vertex::GetNumberNeighbor()
{
  std::uint32_t count = 0;
  for (FMG_VertexIterator it = this->BeginVertexIterator(); it != this->EndVertexIterator(); ++it)
  {
    ++count;
  }
  return count;
}

bool FMG_Vertex::IsBoundaryVertex()
{
  for (FMG_VertexIterator it = this->BeginVertexIterator(); it != this->EndVertexIterator(); ++it)
  {
    if (!it.GetLeftFace() || !it.GetRightFace())
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
// FMG_Face
//----------------------------------------------------------------------------
FMG_Face::~FMG_Face()
{
  for (FMG_Vertex*& vertex : this->Vertices)
  {
    FMG_SmartCounter::CheckAndDelete(vertex);
    vertex = nullptr;
  }
}

FMG_Face& FMG_Face::operator=(const FMG_Face& other)
{
  this->ID = other.ID;
  return *this;
}

void FMG_Face::SetVertex(FMG_Vertex* a, FMG_Vertex* b, FMG_Vertex* c)
{
  this->SetVertex(a, 0);
  this->SetVertex(b, 1);
  this->SetVertex(c, 2);
}

void FMG_Face::SetVertex(FMG_Vertex* vertex, std::uint32_t i)
{
  FMG_ASSERT(i <= 2);
  if (i > 2)
  {
    return;
  }
  if (vertex)
  {
    // Counted before the old one is released: the same vertex may be set
    // again.
    vertex->UseIt();
    if (!vertex->GetFace())
    {
      vertex->SetFace(this);
    }
  }
  FMG_SmartCounter::CheckAndDelete(this->Vertices[i]);
  this->Vertices[i] = vertex;
}

int FMG_Face::GetNeighborIndex(const FMG_Face* face) const
{
  for (int i = 0; i < 3; ++i)
  {
    if (this->Neighbors[i] == face)
    {
      return i;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
// FMG_FaceIterator
//----------------------------------------------------------------------------
FMG_Vertex* FMG_FaceIterator::GetRightVertex() const
{
  return this->Face ? this->Face->GetVertex(this->Origin, this->Left) : nullptr;
}

FMG_FaceIterator& FMG_FaceIterator::Advance()
{
  if (!this->Face || !this->Left || !this->Origin)
  {
    this->MakeEnd();
    return *this;
  }
  if (++this->Steps > MaximumSteps)
  {
    FMG_ASSERT(false);
    this->MakeEnd();
    return *this;
  }
  FMG_Face* const originFace = this->Origin->GetFace();
  // Forward: across the edge origin – right, the left vertex being the one
  // shared with the previous face.
  const int leftIndex = this->Face->GetVertexIndex(this->Left);
  FMG_Face* next = leftIndex >= 0 ? this->Face->GetFaceNeighbor(static_cast<std::uint32_t>(leftIndex)) : nullptr;
  if (leftIndex >= 0 && next == originFace)
  {
    this->MakeEnd();
    return *this;
  }
  if (leftIndex >= 0 && next)
  {
    FMG_Vertex* newLeft = this->Face->GetVertex(this->Origin, this->Left);
    FMG_ASSERT(newLeft != nullptr);
    this->Face = next;
    this->Left = newLeft;
    return *this;
  }
  if (!originFace)
  {
    this->MakeEnd();
    return *this;
  }
  // Mesh boundary: walk back the other way around the origin to the face at
  // the other end of the fan and go on forward from there.
  FMG_Face* face = this->Face;
  FMG_Vertex* shared = this->Face->GetVertex(this->Origin, this->Left);
  FMG_ASSERT(shared != nullptr);
  if (leftIndex < 0 || !shared)
  {
    this->MakeEnd();
    return *this;
  }
  // Walking back crosses the edge origin – left, then in each face the edge
  // origin – third vertex.
  // The walk back takes in at most 20 faces, the one it starts from
  // included: reaching the 20th stops the iterator.
  FMG_Vertex* across = this->Left;
  for (int steps = 0;; ++steps)
  {
    if (steps >= 19)
    {
      FMG_ASSERT(false);
      this->MakeEnd();
      return *this;
    }
    FMG_Face* back = face->GetFaceNeighbor(this->Origin, across);
    if (!back)
    {
      break;
    }
    FMG_Vertex* third = back->GetVertex(this->Origin, across);
    if (!third)
    {
      FMG_ASSERT(false);
      this->MakeEnd();
      return *this;
    }
    face = back;
    across = third;
  }
  if (face == originFace)
  {
    this->MakeEnd();
    return *this;
  }
  // In the face at the far end, the edge origin – across is the boundary;
  // going forward crosses the other edge at the origin.
  this->Face = face;
  this->Left = across;
  return *this;
}

//----------------------------------------------------------------------------
// FMG_VertexIterator
//----------------------------------------------------------------------------
FMG_Face* FMG_VertexIterator::GetLeftFace()
{
  if (this->PreviousFace)
  {
    return this->PreviousFace;
  }
  if (!this->Face)
  {
    return nullptr;
  }
  this->PreviousFace = this->Face->GetFaceNeighbor(this->Origin, this->Direction);
  return this->PreviousFace;
}

FMG_Vertex* FMG_VertexIterator::GetRightVertex() const
{
  return this->Face ? this->Face->GetVertex(this->Origin, this->Direction) : nullptr;
}

FMG_Vertex* FMG_VertexIterator::GetLeftVertex()
{
  FMG_Face* left = this->GetLeftFace();
  return left ? left->GetVertex(this->Origin, this->Direction) : nullptr;
}

FMG_VertexIterator& FMG_VertexIterator::Advance()
{
  if (!this->Origin || !this->Direction)
  {
    this->MakeEnd();
    return *this;
  }
  if (++this->Steps > MaximumFanSteps)
  {
    FMG_ASSERT(false);
    this->MakeEnd();
    return *this;
  }
  FMG_Face* const originFace = this->Origin->GetFace();
  if (this->Face)
  {
    FMG_Vertex* third = this->Face->GetVertex(this->Origin, this->Direction);
    FMG_ASSERT(third != nullptr);
    if (!third)
    {
      this->MakeEnd();
      return *this;
    }
    FMG_Face* next = this->Face->GetFaceNeighbor(this->Origin, third);
    if (next && next == originFace)
    {
      this->MakeEnd();
      return *this;
    }
    this->PreviousFace = this->Face;
    this->Face = next;
    this->Direction = third;
    return *this;
  }
  // Just past a boundary: walk back to the other end of the fan.
  FMG_Face* face = this->PreviousFace;
  if (!face)
  {
    this->MakeEnd();
    return *this;
  }
  FMG_Vertex* across = face->GetVertex(this->Origin, this->Direction);
  for (std::uint32_t steps = 0; across; ++steps)
  {
    if (steps > MaximumFanSteps)
    {
      FMG_ASSERT(false);
      this->MakeEnd();
      return *this;
    }
    FMG_Face* back = face->GetFaceNeighbor(this->Origin, across);
    if (!back)
    {
      break;
    }
    FMG_Vertex* third = back->GetVertex(this->Origin, across);
    face = back;
    across = third;
  }
  if (!across || face == originFace)
  {
    this->MakeEnd();
    return *this;
  }
  // The boundary neighbour on the other side comes next.
  this->Face = face;
  this->Direction = across;
  this->PreviousFace = nullptr;
  return *this;
}

//----------------------------------------------------------------------------
// FMG_Mesh
//----------------------------------------------------------------------------
FMG_Mesh::~FMG_Mesh()
{
  for (FMG_Vertex*& vertex : this->Vertices)
  {
    FMG_SmartCounter::CheckAndDelete(vertex);
    vertex = nullptr;
  }
  for (FMG_Face*& face : this->Faces)
  {
    FMG_SmartCounter::CheckAndDelete(face);
    face = nullptr;
  }
  this->Vertices.clear();
  this->Faces.clear();
}

FMG_Vertex* FMG_Mesh::CreateNewVertex()
{
  return new FMG_Vertex;
}

FMG_Face* FMG_Mesh::CreateNewFace()
{
  return new FMG_Face;
}

std::size_t FMG_Mesh::GetVertexObjectSize() const
{
  return sizeof(FMG_Vertex);
}

FMG_Vertex* FMG_Mesh::ConstructVertex(void* memory) const
{
  return new (memory) FMG_Vertex;
}

std::size_t FMG_Mesh::GetFaceObjectSize() const
{
  return sizeof(FMG_Face);
}

FMG_Face* FMG_Mesh::ConstructFace(void* memory) const
{
  return new (memory) FMG_Face;
}

namespace
{
/// Makes the objects of slots [first, first + count) of a mesh's list of
/// \a slots (clamped to the list), in blocks where possible, hands each to
/// \a set with its slot and whether a block holds it, then to \a initialize.
template <typename Object, typename Construct, typename Make, typename Set>
void CreateRange(std::size_t slots, std::uint32_t first, std::uint32_t count, std::size_t objectSize,
  Construct construct, Make make, Set set, const std::function<void(std::uint32_t, Object*)>& initialize)
{
  FMG_ASSERT(first <= slots && count <= slots - first);
  if (first > slots)
  {
    return;
  }
  count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(slots) - first);
  MakeInBlocks<Object>(count, objectSize, construct, make,
    [first, &set, &initialize](std::size_t i, Object* object, bool inBlock) {
      const std::uint32_t index = first + static_cast<std::uint32_t>(i);
      set(index, object, inBlock);
      if (initialize)
      {
        initialize(index, object);
      }
    });
}
} // namespace

void FMG_Mesh::CreateVertices(std::uint32_t first, std::uint32_t count,
  const std::function<void(std::uint32_t, FMG_Vertex*)>& initialize)
{
  CreateRange<FMG_Vertex>(
    this->Vertices.size(), first, count, this->GetVertexObjectSize(),
    [this](void* memory) { return this->ConstructVertex(memory); }, [this]() { return this->CreateNewVertex(); },
    [this](std::uint32_t index, FMG_Vertex* vertex, bool inBlock) {
      vertex->InBlock = inBlock;
      this->SetVertex(index, vertex);
    },
    initialize);
}

void FMG_Mesh::CreateFaces(std::uint32_t first, std::uint32_t count,
  const std::function<void(std::uint32_t, FMG_Face*)>& initialize)
{
  CreateRange<FMG_Face>(
    this->Faces.size(), first, count, this->GetFaceObjectSize(),
    [this](void* memory) { return this->ConstructFace(memory); }, [this]() { return this->CreateNewFace(); },
    [this](std::uint32_t index, FMG_Face* face, bool inBlock) {
      face->InBlock = inBlock;
      this->SetFace(index, face);
    },
    initialize);
}

namespace
{
/// Shortens or lengthens a mesh's list of vertices or faces to \a n slots,
/// releasing the objects of the slots that go.
template <typename Object>
void ResizeSlots(std::vector<Object*>& slots, std::uint32_t n)
{
  for (std::size_t i = n; i < slots.size(); ++i)
  {
    FMG_SmartCounter::CheckAndDelete(slots[i]);
  }
  slots.resize(n, nullptr);
}

/// Puts \a object (held, numbered \a i) into slot \a i, releasing what was there.
template <typename Object>
void SetSlot(std::vector<Object*>& slots, std::uint32_t i, Object* object)
{
  FMG_ASSERT(i < slots.size());
  if (i >= slots.size())
  {
    return;
  }
  if (object)
  {
    object->UseIt();
    object->SetID(i);
  }
  FMG_SmartCounter::CheckAndDelete(slots[i]);
  slots[i] = object;
}
} // namespace

void FMG_Mesh::SetNbrVertex(std::uint32_t n)
{
  ResizeSlots(this->Vertices, n);
}

void FMG_Mesh::SetNbrFace(std::uint32_t n)
{
  ResizeSlots(this->Faces, n);
}

void FMG_Mesh::SetVertex(std::uint32_t i, FMG_Vertex* vertex)
{
  SetSlot(this->Vertices, i, vertex);
}

void FMG_Mesh::SetFace(std::uint32_t i, FMG_Face* face)
{
  SetSlot(this->Faces, i, face);
}

FMG_Vertex* FMG_Mesh::GetVertex(std::uint32_t i) const
{
  FMG_ASSERT(i < this->Vertices.size());
  return i < this->Vertices.size() ? this->Vertices[i] : nullptr;
}

FMG_Face* FMG_Mesh::GetFace(std::uint32_t i) const
{
  FMG_ASSERT(i < this->Faces.size());
  return i < this->Faces.size() ? this->Faces[i] : nullptr;
}

FMG_Vertex* FMG_Mesh::GetRandomVertex()
{
  const std::uint32_t count = this->GetNbrVertex();
  for (std::uint32_t attempt = 0; attempt < count / 10; ++attempt)
  {
    const auto index = static_cast<std::uint32_t>(std::floor(count * ((std::rand() % 10000) / 10000.0)));
    FMG_Vertex* vertex = index < count ? this->Vertices[index] : nullptr;
    if (vertex && vertex->GetFace())
    {
      return vertex;
    }
  }
  return nullptr;
}

FMG_Mesh& FMG_Mesh::operator=(const FMG_Mesh& other)
{
  if (&other == this)
  {
    return *this;
  }
  this->SetNbrVertex(other.GetNbrVertex());
  this->SetNbrFace(other.GetNbrFace());
  const std::uint32_t vertexCount = this->GetNbrVertex();
  const std::uint32_t faceCount = this->GetNbrFace();
  for (std::uint32_t i = 0; i < vertexCount; ++i)
  {
    if (!this->Vertices[i])
    {
      this->SetVertex(i, this->CreateNewVertex());
    }
  }
  for (std::uint32_t i = 0; i < faceCount; ++i)
  {
    if (!this->Faces[i])
    {
      this->SetFace(i, this->CreateNewFace());
    }
  }
  for (std::uint32_t i = 0; i < vertexCount; ++i)
  {
    const FMG_Vertex* source = other.Vertices[i];
    if (!source)
    {
      continue;
    }
    *this->Vertices[i] = *source;
    this->Vertices[i]->SetID(i);
    const FMG_Face* sourceFace = source->GetFace();
    if (sourceFace)
    {
      FMG_ASSERT(sourceFace->GetID() < faceCount);
      if (sourceFace->GetID() < faceCount)
      {
        this->Vertices[i]->SetFace(this->Faces[sourceFace->GetID()]);
      }
    }
  }
  for (std::uint32_t i = 0; i < faceCount; ++i)
  {
    const FMG_Face* source = other.Faces[i];
    if (!source)
    {
      continue;
    }
    FMG_Face* face = this->Faces[i];
    *face = *source;
    face->SetID(i);
    for (std::uint32_t k = 0; k < 3; ++k)
    {
      const FMG_Vertex* sourceVertex = source->GetVertex(k);
      FMG_Vertex* vertex = nullptr;
      if (sourceVertex)
      {
        FMG_ASSERT(sourceVertex->GetID() < vertexCount);
        if (sourceVertex->GetID() < vertexCount)
        {
          vertex = this->Vertices[sourceVertex->GetID()];
        }
      }
      face->SetVertex(vertex, k);
      const FMG_Face* sourceNeighbor = source->GetFaceNeighbor(k);
      FMG_Face* neighbor = nullptr;
      if (sourceNeighbor)
      {
        FMG_ASSERT(sourceNeighbor->GetID() < faceCount);
        if (sourceNeighbor->GetID() < faceCount)
        {
          neighbor = this->Faces[sourceNeighbor->GetID()];
        }
      }
      face->SetFaceNeighbor(neighbor, k);
    }
  }
  return *this;
}

void FMG_Mesh::BuildConnectivity()
{
  const std::uint32_t vertexCount = this->GetNbrVertex();
  const std::size_t faceCount = this->Faces.size();
  // The vertex ids of each face, read once (NoVertex for a missing vertex or
  // an id beyond the table; ids and face positions fit 32 bits, as the
  // table counts do).
  constexpr std::uint32_t NoVertex = UINT32_MAX;
  std::vector<std::uint32_t> cornerIds(3 * faceCount, NoVertex);
  // The faces of each vertex as face table positions, in table order, in
  // one flat table: vertex v's faces are facesOfVertex[start[v]] ..
  // facesOfVertex[start[v + 1] - 1].
  std::vector<std::size_t> start(static_cast<std::size_t>(vertexCount) + 1, 0);
  for (std::size_t f = 0; f < faceCount; ++f)
  {
    FMG_Face* face = this->Faces[f];
    FMG_ASSERT(face != nullptr);
    if (!face)
    {
      continue;
    }
    for (std::uint32_t k = 0; k < 3; ++k)
    {
      FMG_Vertex* vertex = face->GetVertex(k);
      FMG_ASSERT(vertex != nullptr);
      if (!vertex)
      {
        continue;
      }
      const std::uint64_t id = vertex->GetID();
      FMG_ASSERT(id < vertexCount);
      if (id < vertexCount)
      {
        cornerIds[3 * f + k] = static_cast<std::uint32_t>(id);
        ++start[id + 1];
      }
    }
  }
  for (std::size_t v = 0; v < vertexCount; ++v)
  {
    start[v + 1] += start[v];
  }
  std::vector<std::uint32_t> facesOfVertex(start[vertexCount]);
  {
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t corner = 0; corner < cornerIds.size(); ++corner)
    {
      if (cornerIds[corner] != NoVertex)
      {
        facesOfVertex[fill[cornerIds[corner]]++] = static_cast<std::uint32_t>(corner / 3);
      }
    }
  }
  for (std::size_t f = 0; f < faceCount; ++f)
  {
    FMG_Face* face = this->Faces[f];
    if (!face)
    {
      continue;
    }
    for (std::uint32_t i = 0; i < 3; ++i)
    {
      const std::uint32_t idA = cornerIds[3 * f + (i + 1) % 3];
      const std::uint32_t idB = cornerIds[3 * f + (i + 2) % 3];
      if (idA == NoVertex || idB == NoVertex)
      {
        face->SetFaceNeighbor(nullptr, i);
        continue;
      }
      // The first face other than this one in both lists: both are sorted,
      // so one merge walk finds it.
      FMG_Face* neighbor = nullptr;
      const std::uint32_t* x = facesOfVertex.data() + start[idA];
      const std::uint32_t* const xEnd = facesOfVertex.data() + start[idA + 1];
      const std::uint32_t* y = facesOfVertex.data() + start[idB];
      const std::uint32_t* const yEnd = facesOfVertex.data() + start[idB + 1];
      while (x != xEnd && y != yEnd)
      {
        if (*x < *y)
        {
          ++x;
        }
        else if (*y < *x)
        {
          ++y;
        }
        else if (*x == f || this->Faces[*x] == face)
        {
          ++x;
          ++y;
        }
        else
        {
          neighbor = this->Faces[*x];
          break;
        }
      }
      face->SetFaceNeighbor(neighbor, i);
      if (neighbor)
      {
        FMG_Vertex* a = face->GetVertex((i + 1) % 3);
        FMG_Vertex* b = face->GetVertex((i + 2) % 3);
        for (std::uint32_t k = 0; k < 3; ++k)
        {
          FMG_Vertex* v = neighbor->GetVertex(k);
          if (v != a && v != b)
          {
            neighbor->SetFaceNeighbor(face, k);
            break;
          }
        }
      }
    }
  }
}
} // namespace FMG

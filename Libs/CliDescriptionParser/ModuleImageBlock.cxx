/*
 * Passes voxel volumes between a host and the tools running in its process, under generated names.
 * A block is either an input, which borrows the host's voxel pointer, or an output, which owns a
 * heap copy of the last accepted write; a flag fixed at construction decides which pointer is
 * used. The host registers a block, a tool looks it up by name and calls CopyData or Store, and
 * the host then empties an output with TakeData. A block guards its own grid and buffer with a
 * mutex, and the process-wide name registry has another.
 */
#include "ModuleImageBlock.h"

#include <cstdlib>
#include <cstring>
#include <map>

std::size_t ModuleImageBlock::GetComponentSize(ComponentType type)
{
  // The 0 for an unlisted type makes GetDataSize 0 as well, and Store tests for it to refuse the
  // write.
  switch (type)
  {
    case UInt8:
    case Int8: return 1;
    case UInt16:
    case Int16: return 2;
    case UInt32:
    case Int32:
    case Float32: return 4;
    case UInt64:
    case Int64:
    case Float64: return 8;
    default: return 0;
  }
}

void ModuleImageBlock::Geometry::GetIJKToRAS(double matrix[16]) const
{
  // LPS to RAS flips the first two coordinates.
  const double toRAS[3] = { -1.0, -1.0, 1.0 };
  for (int row = 0; row < 3; ++row)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      // Column axis is the step of one voxel along that axis. With the default directions and a
      // first spacing of 2, matrix[0] is -1 * 1 * 2 = -2.
      matrix[4 * row + axis] = toRAS[row] * this->Direction[axis][row] * this->Spacing[axis];
    }
    matrix[4 * row + 3] = toRAS[row] * this->Origin[row];
  }
  matrix[12] = matrix[13] = matrix[14] = 0.0;
  matrix[15] = 1.0;
}

ModuleImageBlock::ModuleImageBlock(bool output)
  : Output(output)
{
}

ModuleImageBlock::~ModuleImageBlock()
{
  // InputData stays the host's and is not freed. After TakeData this pointer is null, which free
  // ignores.
  std::free(this->WrittenData);
}

std::shared_ptr<ModuleImageBlock> ModuleImageBlock::NewInput(const Geometry& geometry, const void* data)
{
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<ModuleImageBlock> block(new ModuleImageBlock(false));
  block->Grid = geometry;
  block->InputData = data;
  return block;
}

std::shared_ptr<ModuleImageBlock> ModuleImageBlock::NewOutput()
{
  return std::shared_ptr<ModuleImageBlock>(new ModuleImageBlock(true));
}

ModuleImageBlock::Geometry ModuleImageBlock::GetGeometry() const
{
  std::lock_guard<std::mutex> lock(this->Mutex);
  return this->Grid;
}

bool ModuleImageBlock::HasData() const
{
  std::lock_guard<std::mutex> lock(this->Mutex);
  return this->Output ? this->WrittenData != nullptr : this->InputData != nullptr;
}

bool ModuleImageBlock::CopyData(void* buffer, std::size_t bytes, std::string& error) const
{
  std::lock_guard<std::mutex> lock(this->Mutex);
  const void* data = this->Output ? this->WrittenData : this->InputData;
  if (!data)
  {
    error = this->Output ? "the volume is one a tool writes, and nothing was written to it yet"
                         : "the volume holds no voxels";
    return false;
  }
  // Only the exact size is accepted, never a part: a 4 x 4 x 2 grid of single Int16 components
  // needs 64 bytes.
  if (bytes != this->Grid.GetDataSize() || !buffer)
  {
    error =
      "the volume holds " + std::to_string(this->Grid.GetDataSize()) + " bytes of voxels, not " + std::to_string(bytes);
    return false;
  }
  // Copying under the lock keeps a concurrent Store from freeing the buffer midway.
  std::memcpy(buffer, data, bytes);
  return true;
}

bool ModuleImageBlock::Store(const Geometry& geometry, const void* voxels, std::size_t bytes, std::string& error)
{
  if (!this->Output)
  {
    error = "the volume is an input of the tool and cannot be written";
    return false;
  }
  // Tested before the size, since either zero makes the expected size 0 and would give a
  // misleading message.
  if (GetComponentSize(geometry.Component) == 0 || geometry.NumberOfComponents == 0)
  {
    error = "the voxel type cannot be handed over in memory";
    return false;
  }
  if (bytes != geometry.GetDataSize() || bytes == 0 || !voxels)
  {
    error = "the voxels written (" + std::to_string(bytes) + " bytes) do not fill the volume's grid (" +
            std::to_string(geometry.GetDataSize()) + " bytes)";
    return false;
  }
  // The copy is made before the lock is taken and the old buffer freed, so a failed write leaves
  // the earlier voxels and grid in place. It must come from malloc, because whoever calls TakeData
  // releases it with std::free.
  void* copy = std::malloc(bytes);
  if (!copy)
  {
    error = "out of memory for " + std::to_string(bytes) + " bytes of voxels";
    return false;
  }
  std::memcpy(copy, voxels, bytes);
  std::lock_guard<std::mutex> lock(this->Mutex);
  std::free(this->WrittenData);
  this->WrittenData = copy;
  this->Grid = geometry;
  return true;
}

void* ModuleImageBlock::TakeData(Geometry& geometry)
{
  std::lock_guard<std::mutex> lock(this->Mutex);
  if (!this->Output)
  {
    return nullptr;
  }
  void* data = this->WrittenData;
  // Clearing the pointer passes ownership on; otherwise the next Store or the destructor would
  // free the caller's voxels. The grid stays as last written.
  this->WrittenData = nullptr;
  geometry = this->Grid;
  return data;
}

//----------------------------------------------------------------------------
namespace
{
const char blockNamePrefix[] = "tarnel:";

struct Registry
{
  std::mutex Mutex;
  std::map<std::string, std::shared_ptr<ModuleImageBlock>> Blocks;
  std::size_t NamesGiven = 0;
};

Registry& registry()
{
  static Registry instance;
  return instance;
}
} // namespace

std::string ModuleImageBlockRegistry::Register(const std::shared_ptr<ModuleImageBlock>& block, const std::string& label)
{
  if (!block)
  {
    return std::string();
  }
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  // The first block, labelled "v1", becomes "tarnel:image-1#v1". The counter never goes down, so
  // equal labels or an earlier Unregister cannot bring a name back.
  const std::string name = blockNamePrefix + std::string("image-") + std::to_string(++r.NamesGiven) +
                           (label.empty() ? std::string() : "#" + label);
  r.Blocks[name] = block;
  return name;
}

void ModuleImageBlockRegistry::Unregister(const std::string& name)
{
  std::shared_ptr<ModuleImageBlock> removed;
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> lock(r.Mutex);
    auto it = r.Blocks.find(name);
    if (it == r.Blocks.end())
    {
      return;
    }
    removed = it->second;
    r.Blocks.erase(it);
  }
  // The block goes, if this was its last holder, outside the lock.
}

std::shared_ptr<ModuleImageBlock> ModuleImageBlockRegistry::Find(const std::string& name)
{
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  auto it = r.Blocks.find(name);
  // The returned pointer shares ownership, so the block outlives an Unregister that happens while
  // a tool still uses it.
  return it == r.Blocks.end() ? nullptr : it->second;
}

bool ModuleImageBlockRegistry::IsBlockName(const std::string& name)
{
  // sizeof counts the terminating zero, hence the - 1: seven characters are compared. A shorter
  // name simply differs.
  return name.compare(0, sizeof(blockNamePrefix) - 1, blockNamePrefix) == 0;
}

std::size_t ModuleImageBlockRegistry::GetNumberOfBlocks()
{
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  return r.Blocks.size();
}

std::size_t ModuleImageBlockRegistry::GetNumberOfNamesGiven()
{
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.Mutex);
  return r.NamesGiven;
}

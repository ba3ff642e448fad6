#ifndef tarnelCountedAllocation_h
#define tarnelCountedAllocation_h

// Counted replacements of the global allocation functions, for a test that
// measures what a step allocates (blocks still live, bytes asked for). A test
// program includes this header in one of its sources only: it defines the
// program's operator new and delete.
//
// Every form is replaced, not only the plain one: a sanitizer's runtime
// replaces each form on its own, and a block must be freed by the family
// that made it.

#include <atomic>
#include <cstdlib>
#include <new>

namespace tarnelCountedAllocation
{
/// Blocks allocated with operator new and not deleted yet.
inline std::atomic<long long> LiveBlocks{ 0 };
/// Bytes asked of operator new since the program started.
inline std::atomic<unsigned long long> Bytes{ 0 };
} // namespace tarnelCountedAllocation

void* operator new(std::size_t size)
{
  void* block = std::malloc(size ? size : 1);
  if (!block)
  {
    throw std::bad_alloc();
  }
  ++tarnelCountedAllocation::LiveBlocks;
  tarnelCountedAllocation::Bytes += size;
  return block;
}
void operator delete(void* block) noexcept
{
  if (block)
  {
    --tarnelCountedAllocation::LiveBlocks;
    std::free(block);
  }
}
void operator delete(void* block, std::size_t) noexcept
{
  ::operator delete(block);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  try
  {
    return ::operator new(size);
  }
  catch (...)
  {
    return nullptr;
  }
}
void* operator new[](std::size_t size)
{
  return ::operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
  return ::operator new(size, tag);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
  ::operator delete(block);
}
void operator delete[](void* block) noexcept
{
  ::operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
  ::operator delete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
  ::operator delete(block);
}

#endif

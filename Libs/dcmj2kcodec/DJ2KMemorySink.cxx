#include "DJ2KMemorySink.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace dcmj2k
{

namespace
{

/// Grows the buffer so that it holds at least needed bytes.
bool reserve(J2KMemorySink* sink, size_t needed)
{
  if (needed <= sink->capacity)
  {
    return true;
  }
  size_t capacity = sink->capacity ? sink->capacity : J2KMemorySinkInitialCapacity;
  while (capacity < needed)
  {
    if (capacity > std::numeric_limits<size_t>::max() / 2)
    {
      return false;
    }
    capacity *= 2;
  }
  void* grown = std::realloc(sink->data, capacity);
  if (!grown)
  {
    return false;
  }
  sink->data = static_cast<Uint8*>(grown);
  sink->capacity = capacity;
  return true;
}

/// Moves the end of the written bytes up to end, zeroing the bytes between.
void extendTo(J2KMemorySink* sink, size_t end)
{
  if (end > sink->size)
  {
    std::memset(sink->data + sink->size, 0, end - sink->size);
    sink->size = end;
  }
}

} // namespace

size_t j2k_mem_write(void* src, size_t n, void* user)
{
  J2KMemorySink* sink = static_cast<J2KMemorySink*>(user);
  if (n > std::numeric_limits<size_t>::max() - sink->position || !reserve(sink, sink->position + n))
  {
    return static_cast<size_t>(-1);
  }
  extendTo(sink, sink->position);
  if (n > 0)
  {
    std::memcpy(sink->data + sink->position, src, n);
  }
  sink->position += n;
  if (sink->position > sink->size)
  {
    sink->size = sink->position;
  }
  return n;
}

int64_t j2k_mem_skip(int64_t n, void* user)
{
  J2KMemorySink* sink = static_cast<J2KMemorySink*>(user);
  if (n < 0)
  {
    if (static_cast<uint64_t>(-(n + 1)) + 1 > sink->position)
    {
      return -1;
    }
    sink->position -= static_cast<size_t>(-(n + 1)) + 1;
    return n;
  }
  const uint64_t forward = static_cast<uint64_t>(n);
  if (forward > std::numeric_limits<size_t>::max() - sink->position || !reserve(sink, sink->position + forward))
  {
    return -1;
  }
  sink->position += static_cast<size_t>(forward);
  extendTo(sink, sink->position);
  return n;
}

int j2k_mem_seek(int64_t p, void* user)
{
  J2KMemorySink* sink = static_cast<J2KMemorySink*>(user);
  if (p < 0)
  {
    return 0;
  }
  // A later write zero-fills whatever lies between the written bytes and the
  // new position, so nothing needs to be allocated here.
  sink->position = static_cast<size_t>(p);
  return 1;
}

void j2k_mem_free(void* user)
{
  J2KMemorySink* sink = static_cast<J2KMemorySink*>(user);
  if (sink && sink->data)
  {
    std::free(sink->data);
    sink->data = nullptr;
  }
}

} // namespace dcmj2k

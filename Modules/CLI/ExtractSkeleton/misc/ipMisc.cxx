/*
 * Wraps calloc() so that a failed allocation is reported with the calling place and leaves errno
 * set for the caller, and maps type codes to element sizes.
 */
#include "ipMisc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void* ipAllocateDataAt(int count, unsigned long size, const char* file, int line)
{
  void* block = nullptr;
  if (count >= 0)
  {
    errno = 0;
    block = std::calloc(static_cast<std::size_t>(count), static_cast<std::size_t>(size));
  }
  else
  {
    errno = EINVAL;
  }
  // A null block is no error when count or size is 0, as calloc() may return null then.
  if (!block && count != 0 && size != 0)
  {
    const int error = errno ? errno : ENOMEM;
    std::fprintf(stderr, "Error: ipAllocateData [%s, line %d]: memory allocation failed:", file, line);
    std::fprintf(stderr, "%s\n", std::strerror(error));
    errno = error;
    return nullptr;
  }
  return block;
}

unsigned long ipGetDataSize(int type)
{
  switch (type)
  {
    case IP_BYTE: return 1;
    case IP_INT: return 4;
    case IP_FLOAT: return 4;
    case IP_DOUBLE: return 8;
    case IP_SHORT: return 2;
    default: return 0;
  }
}

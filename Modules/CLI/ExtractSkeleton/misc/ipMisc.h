#ifndef ipMisc_h
#define ipMisc_h

// Allocation helpers of the thinning: zero-filled blocks and the element
// sizes of the data types the image-processing helpers know.

#include <cstddef>

/// Element types, codes 0 to 4.
typedef enum
{
  IP_BYTE = 0,
  IP_INT = 1,
  IP_FLOAT = 2,
  IP_DOUBLE = 3,
  IP_SHORT = 4
} ipDataType;

/// A zero-filled block of count x size bytes, released with free(). When it
/// cannot be had, writes "Error: ipAllocateData [file, line n]: memory
/// allocation failed:" and the system's reason to standard error and returns
/// null (the caller ends its run with a failure).
void* ipAllocateDataAt(int count, unsigned long size, const char* file, int line);
#define ipAllocateData(count, size) ipAllocateDataAt((count), (size), __FILE__, __LINE__)

/// The element size of an ipDataType code (1, 4, 4, 8, 2); 0 for others.
unsigned long ipGetDataSize(int type);

#endif

#ifndef BenchmarkPeakMemory_h
#define BenchmarkPeakMemory_h

// Shared by the benchmark programs that print their own peak memory.

#include <sys/resource.h>

/// The peak resident memory of this process so far, in KiB.
inline long BenchmarkPeakKiB()
{
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

#endif

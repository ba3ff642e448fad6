// MakeResampleVolume <out.nrrd> <size>: a float volume of size^3 voxels of
// spacing 1 with smooth structure (nested blobs and a ramp), for the
// resampling benchmark.

#include <SmoothTestVolume.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
  if (argc != 3)
  {
    std::cerr << "usage: " << argv[0] << " <out.nrrd> <size>" << std::endl;
    return 1;
  }
  const long n = std::atol(argv[2]);
  const long size[3] = { n, n, n };
  const double spacing[3] = { 1.0, 1.0, 1.0 };
  return WriteSmoothTestVolume<float>(argv[1], size, spacing);
}

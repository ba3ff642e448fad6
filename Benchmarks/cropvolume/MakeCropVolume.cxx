// MakeCropVolume <out.nrrd>: a short volume of 512 x 512 x 300 voxels of
// spacing 0.5 x 0.5 x 1 mm with smooth structure (nested blobs and a ramp),
// for the crop benchmark.

#include <SmoothTestVolume.h>

int main(int argc, char* argv[])
{
  if (argc != 2)
  {
    std::cerr << "usage: " << argv[0] << " <out.nrrd>" << std::endl;
    return 1;
  }
  const long size[3] = { 512, 512, 300 };
  const double spacing[3] = { 0.5, 0.5, 1.0 };
  return WriteSmoothTestVolume<short>(argv[1], size, spacing);
}

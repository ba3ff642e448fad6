#ifndef tilg_iso_3D_h
#define tilg_iso_3D_h

// Topology-preserving thinning of the nonzero voxels of a byte volume to a
// curve skeleton (mode 0) or a surface skeleton (any other mode): cycles of
// 18 directional sub-iterations, one per face and edge direction of the
// voxel, until a cycle removes nothing, then a sequential clean-up of the
// simple voxels left. The volume's linear index is x + nx * (y + ny * z).
//
// The thinning keeps its working state at module level: runs are serialised
// by a lock, so runs on several threads wait for one another.

/// Thins input (nx * ny * nz bytes, nonzero = object) into output (bytes
/// 0 and 1). Returns 0, or the error number when the work memory cannot be
/// had ("out of memory" is written; the output is left as it was).
/// A nonzero byte at abort (the caller's cancel flag, read between passes
/// over the volume) stops the thinning: ECANCELED, the output part thinned.
int tilg_iso_3D(int nx, int ny, int nz, const unsigned char* input, unsigned char* output, int mode,
  const volatile unsigned char* abort = nullptr);

/// 0 when the object voxel of the neighbourhood code may be deleted in the
/// sub-iteration of the direction (0 to 17; 18 for the clean-up), else 1.
int Tilg_Test_3(int code, int direction, int mode);

/// The number of 26-connected components of the set bits of a code.
int count_components(int code);
/// Clears cell (i, j, k) of the labelling cube and every 26-adjacent cell
/// holding 1, recursively.
void mark(int i, int j, int k);
/// The neighbourhood code of a voxel of the working image.
int Env_Code_3(long index);
/// The neighbourhood code of a voxel of any byte image (not on its faces).
int Env_Code_3_img(const int position[3], const unsigned char* image, const int dims[3]);
/// Clears the labelling cube.
void init_data();
/// The number of set bits.
int bitcount(int value);

#endif

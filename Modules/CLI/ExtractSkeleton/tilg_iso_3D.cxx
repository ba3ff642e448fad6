/*
 * Thins a volume to a curve or surface skeleton by peeling border voxels. tilg_iso_3D() copies the
 * input as 0 and 1, clears the outer faces and sweeps 18 directions repeatedly: Env_Code_3() packs
 * a voxel's neighbourhood into a 27-bit code, and Tilg_Test_3() decides from code, direction and
 * mode whether the voxel may go. When a round removes nothing, a sequential cleaning with
 * direction 18 follows. Work pointers, strides and the labelling cube are file-wide, so a run
 * holds RunLock while it uses them.
 */
#include "tilg_iso_3D.h"

#include "misc/ipMisc.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

namespace
{
// The state of a run, shared by the functions of the module.
unsigned char* WorkImage = nullptr;
const unsigned char* InputImage = nullptr;
long RowLength = 0;
long PlaneSize = 0;
// The labelling cube of count_components: cell (i, j, k) at 25 i + 5 j + k,
// all zero between uses; its rim stays zero.
unsigned char Cube[125];
// The neighbourhood bit of the voxel opposite each direction's border.
int OppositeBit[18];

std::mutex RunLock;

// x runs fastest, then y, then z: (-1, -1, -1) is bit 0, the centre bit 13 and (1, 1, 1) bit 26.
// The masks, the neighbourhood codes and count_components() share this order.
constexpr int bitOf(int dx, int dy, int dz)
{
  return 9 * (dz + 1) + 3 * (dy + 1) + (dx + 1);
}

constexpr int CentreBit = 13;

struct Offset
{
  int X, Y, Z;
};

/// A plane through the centre, spanned by two neighbour offsets: its
/// section is a u + b v for a, b in {-1, 0, 1} (not both 0), its
/// 4-neighbours +-u and +-v, its quads the squares at the centre.
struct Plane
{
  int Section;           // mask of the 8 section voxels
  int FourNeighbours[4]; // bits
  int Quads[4][3];       // bits of the three voxels of each quad
};

// For PlaneX, u = (0, 1, 0) and v = (0, 0, 1) give the 4-neighbour bits 16, 10, 22 and 4. In a
// diagonal plane v is an edge neighbour, and the same steps apply.
Plane makePlane(Offset u, Offset v)
{
  Plane plane{};
  for (int a = -1; a <= 1; ++a)
  {
    for (int b = -1; b <= 1; ++b)
    {
      if (a == 0 && b == 0)
        continue;
      plane.Section |= 1 << bitOf(a * u.X + b * v.X, a * u.Y + b * v.Y, a * u.Z + b * v.Z);
    }
  }
  plane.FourNeighbours[0] = bitOf(u.X, u.Y, u.Z);
  plane.FourNeighbours[1] = bitOf(-u.X, -u.Y, -u.Z);
  plane.FourNeighbours[2] = bitOf(v.X, v.Y, v.Z);
  plane.FourNeighbours[3] = bitOf(-v.X, -v.Y, -v.Z);
  int q = 0;
  for (int su = -1; su <= 1; su += 2)
  {
    for (int sv = -1; sv <= 1; sv += 2)
    {
      plane.Quads[q][0] = bitOf(su * u.X, su * u.Y, su * u.Z);
      plane.Quads[q][1] = bitOf(sv * v.X, sv * v.Y, sv * v.Z);
      plane.Quads[q][2] = bitOf(su * u.X + sv * v.X, su * u.Y + sv * v.Y, su * u.Z + sv * v.Z);
      ++q;
    }
  }
  return plane;
}

// The names give the equation of the plane: PlaneXPlusZ is x + z = 0, which holds (0, 1, 0) and
// (1, 0, -1). PlaneCount sizes the table and must stay last.
enum PlaneId
{
  PlaneX,
  PlaneY,
  PlaneZ,
  PlaneXPlusZ,
  PlaneXMinusZ,
  PlaneYPlusZ,
  PlaneYMinusZ,
  PlaneXPlusY,
  PlaneXMinusY,
  PlaneCount
};

struct Tables
{
  Plane Planes[PlaneCount];
  Tables()
  {
    Planes[PlaneX] = makePlane({ 0, 1, 0 }, { 0, 0, 1 });
    Planes[PlaneY] = makePlane({ 1, 0, 0 }, { 0, 0, 1 });
    Planes[PlaneZ] = makePlane({ 1, 0, 0 }, { 0, 1, 0 });
    Planes[PlaneXPlusZ] = makePlane({ 0, 1, 0 }, { 1, 0, -1 });
    Planes[PlaneXMinusZ] = makePlane({ 0, 1, 0 }, { 1, 0, 1 });
    Planes[PlaneYPlusZ] = makePlane({ 1, 0, 0 }, { 0, 1, -1 });
    Planes[PlaneYMinusZ] = makePlane({ 1, 0, 0 }, { 0, 1, 1 });
    Planes[PlaneXPlusY] = makePlane({ 0, 0, 1 }, { 1, -1, 0 });
    Planes[PlaneXMinusY] = makePlane({ 0, 0, 1 }, { 1, 1, 0 });
  }
};

const Tables& tables()
{
  static const Tables instance;
  return instance;
}

/// One row of the direction table.
struct Direction
{
  int BorderMask;
  Offset Opposite;
  PlaneId First;
  PlaneId Second;
};

// A voxel is on the border for a row when every bit of BorderMask is background. Both planes of a
// row contain its Opposite offset. Rows are peeled in this order, so reordering them can change
// which voxels survive.
const Direction Directions[18] = {
  { 1 << bitOf(0, -1, 0), { 0, 1, 0 }, PlaneX, PlaneZ },
  { 1 << bitOf(0, 1, 0), { 0, -1, 0 }, PlaneX, PlaneZ },
  { 1 << bitOf(1, 0, 0), { -1, 0, 0 }, PlaneY, PlaneZ },
  { 1 << bitOf(-1, 0, 0), { 1, 0, 0 }, PlaneY, PlaneZ },
  { 1 << bitOf(0, 0, 1), { 0, 0, -1 }, PlaneX, PlaneY },
  { 1 << bitOf(0, 0, -1), { 0, 0, 1 }, PlaneX, PlaneY },
  { (1 << bitOf(-1, 0, 0)) | (1 << bitOf(0, 0, 1)), { 1, 0, -1 }, PlaneY, PlaneXPlusZ },
  { (1 << bitOf(0, 0, -1)) | (1 << bitOf(1, 0, 0)), { -1, 0, 1 }, PlaneY, PlaneXPlusZ },
  { (1 << bitOf(1, 0, 0)) | (1 << bitOf(0, 0, 1)), { -1, 0, -1 }, PlaneY, PlaneXMinusZ },
  { (1 << bitOf(0, 0, -1)) | (1 << bitOf(-1, 0, 0)), { 1, 0, 1 }, PlaneY, PlaneXMinusZ },
  { (1 << bitOf(0, 0, -1)) | (1 << bitOf(0, 1, 0)), { 0, -1, 1 }, PlaneX, PlaneYPlusZ },
  { (1 << bitOf(0, -1, 0)) | (1 << bitOf(0, 0, 1)), { 0, 1, -1 }, PlaneX, PlaneYPlusZ },
  { (1 << bitOf(0, 0, -1)) | (1 << bitOf(0, -1, 0)), { 0, 1, 1 }, PlaneX, PlaneYMinusZ },
  { (1 << bitOf(0, 1, 0)) | (1 << bitOf(0, 0, 1)), { 0, -1, -1 }, PlaneX, PlaneYMinusZ },
  { (1 << bitOf(-1, 0, 0)) | (1 << bitOf(0, 1, 0)), { 1, -1, 0 }, PlaneZ, PlaneXPlusY },
  { (1 << bitOf(0, -1, 0)) | (1 << bitOf(1, 0, 0)), { -1, 1, 0 }, PlaneZ, PlaneXPlusY },
  { (1 << bitOf(0, -1, 0)) | (1 << bitOf(-1, 0, 0)), { 1, 1, 0 }, PlaneZ, PlaneXMinusY },
  { (1 << bitOf(1, 0, 0)) | (1 << bitOf(0, 1, 0)), { -1, -1, 0 }, PlaneZ, PlaneXMinusY },
};

bool isSet(int code, int bit)
{
  return (code >> bit) & 1;
}

/// The plane's connectivity number: background 4-neighbours minus
/// background quads.
int connectivity(int code, const Plane& plane)
{
  // With only +u set the result is 3 - 2 = 1, the value needed for deletion. With +u and -u set it
  // is 2 - 0 = 2, as the voxel joins two sides; an empty or a full section gives 0.
  int number = 0;
  for (int bit : plane.FourNeighbours)
    number += isSet(code, bit) ? 0 : 1;
  for (const auto& quad : plane.Quads)
  {
    if (!isSet(code, quad[0]) && !isSet(code, quad[1]) && !isSet(code, quad[2]))
      --number;
  }
  return number;
}

/// The object voxels of the plane's section.
int sectionCount(int code, const Plane& plane)
{
  return bitcount(code & plane.Section);
}

/// F + Q - O = 5: the local Euler condition.
bool eulerCondition(int code)
{
  static const int faces[6] = { bitOf(0, 0, -1), bitOf(0, -1, 0), bitOf(-1, 0, 0), bitOf(1, 0, 0), bitOf(0, 1, 0),
    bitOf(0, 0, 1) };
  // f counts object faces, q background quads and o background octants. The end of a line gives 1
  // + 8 - 4 = 5 and passes; an inner line voxel gives 2 + 4 - 0 = 6 and an isolated one 0 + 12 - 8
  // = 4.
  int f = 0;
  for (int bit : faces)
    f += isSet(code, bit) ? 1 : 0;
  const Tables& t = tables();
  int q = 0;
  for (PlaneId id : { PlaneX, PlaneY, PlaneZ })
  {
    for (const auto& quad : t.Planes[id].Quads)
    {
      if (!isSet(code, quad[0]) && !isSet(code, quad[1]) && !isSet(code, quad[2]))
        ++q;
    }
  }
  int o = 0;
  for (int sx = -1; sx <= 1; sx += 2)
  {
    for (int sy = -1; sy <= 1; sy += 2)
    {
      for (int sz = -1; sz <= 1; sz += 2)
      {
        bool background = true;
        for (int a = 0; a <= 1 && background; ++a)
          for (int b = 0; b <= 1 && background; ++b)
            for (int c = 0; c <= 1 && background; ++c)
            {
              if ((a || b || c) && isSet(code, bitOf(a * sx, b * sy, c * sz)))
                background = false;
            }
        o += background ? 1 : 0;
      }
    }
  }
  return f + q - o == 5;
}
} // namespace

int bitcount(int value)
{
  return __builtin_popcount(static_cast<unsigned int>(value));
}

void init_data()
{
  std::memset(Cube, 0, sizeof(Cube));
}

// Clears the cell before visiting its neighbours, which ends the recursion. i, j and k must be 1
// to 3, so that the neighbours stay inside the cube, where the zero rim stops the walk.
void mark(int i, int j, int k)
{
  Cube[25 * i + 5 * j + k] = 0;
  for (int di = -1; di <= 1; ++di)
  {
    for (int dj = -1; dj <= 1; ++dj)
    {
      for (int dk = -1; dk <= 1; ++dk)
      {
        if (Cube[25 * (i + di) + 5 * (j + dj) + (k + dk)] == 1)
          mark(i + di, j + dj, k + dk);
      }
    }
  }
}

// Counts 26-connected components of the set bits, the centre included if set. mark() clears each
// cell set here, so the cube is zero again for the next call.
int count_components(int code)
{
  for (int bit = 0; bit < 27; ++bit)
  {
    if (isSet(code, bit))
      Cube[25 * (bit % 3 + 1) + 5 * (bit / 3 % 3 + 1) + (bit / 9 + 1)] = 1;
  }
  int components = 0;
  for (int bit = 0; bit < 27; ++bit)
  {
    const int i = bit % 3 + 1;
    const int j = bit / 3 % 3 + 1;
    const int k = bit / 9 + 1;
    if (Cube[25 * i + 5 * j + k] == 1)
    {
      ++components;
      mark(i, j, k);
    }
  }
  return components;
}

// Returns 0 when the voxel may be deleted and 1 when it must stay.
int Tilg_Test_3(int code, int direction, int mode)
{
  if (!eulerCondition(code))
    return 1;
  const Tables& t = tables();
  // A nonzero mode keeps surfaces: both sections need two object voxels even if the opposite voxel
  // is set, so the rim of a thin plate stays. Directions from 4 up, 18 included, use PlaneX and
  // PlaneY.
  if (mode != 0)
  {
    PlaneId first = PlaneX;
    PlaneId second = PlaneY;
    if (direction == 0 || direction == 1)
      second = PlaneZ;
    else if (direction == 2 || direction == 3)
    {
      first = PlaneY;
      second = PlaneZ;
    }
    const Plane& p1 = t.Planes[first];
    const Plane& p2 = t.Planes[second];
    return connectivity(code, p1) == 1 && sectionCount(code, p1) >= 2 && connectivity(code, p2) == 1 &&
               sectionCount(code, p2) >= 2
             ? 0
             : 1;
  }
  if (direction > 18 || direction < 0)
    return 1;
  // The final cleaning has no border side; the neighbours must form a single component without the
  // voxel.
  if (direction == 18)
    return count_components(code & ~(1 << CentreBit)) == 1 ? 0 : 1;
  const Direction& row = Directions[direction];
  const Plane& p1 = t.Planes[row.First];
  const Plane& p2 = t.Planes[row.Second];
  if (connectivity(code, p1) != 1 || connectivity(code, p2) != 1)
    return 1;
  // The section counts matter only when the opposite voxel is background. At the rim of a thin
  // plate it is set, so the rim may go and the plate shrinks to a curve.
  if (!isSet(code, OppositeBit[direction]) && (sectionCount(code, p1) < 2 || sectionCount(code, p2) < 2))
    return 1;
  return 0;
}

// Bounds are not checked: the voxel must not lie on an outer face of WorkImage.
int Env_Code_3(long index)
{
  int code = 0;
  for (int dz = -1; dz <= 1; ++dz)
  {
    for (int dy = -1; dy <= 1; ++dy)
    {
      const unsigned char* row = WorkImage + index + dz * PlaneSize + dy * RowLength;
      for (int dx = -1; dx <= 1; ++dx)
      {
        if (row[dx] == 1)
          code |= 1 << bitOf(dx, dy, dz);
      }
    }
  }
  return code;
}

// The same code for an image passed in. Only the value 1 counts as object, and the position must
// be off the outer faces.
int Env_Code_3_img(const int position[3], const unsigned char* image, const int dims[3])
{
  const long row = dims[0];
  const long plane = static_cast<long>(dims[0]) * dims[1];
  const long index = position[0] + row * position[1] + plane * position[2];
  int code = 0;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
      {
        if (image[index + dx + dy * row + dz * plane] == 1)
          code |= 1 << bitOf(dx, dy, dz);
      }
  return code;
}

int tilg_iso_3D(int nx, int ny, int nz, const unsigned char* input, unsigned char* output, int mode,
  const volatile unsigned char* abort)
{
  if (nx <= 0 || ny <= 0 || nz <= 0)
  {
    return 0; // no voxel: nothing to thin
  }
  std::lock_guard<std::mutex> lock(RunLock);
  RowLength = nx;
  PlaneSize = static_cast<long>(nx) * ny;
  InputImage = input;
  WorkImage = output;
  init_data();

  const long count = PlaneSize * nz;
  // Indices are listed as unsigned int and the count is passed as int, so larger volumes are
  // refused.
  if (count > static_cast<long>(0x7fffffff))
  {
    std::cout << "out of memory" << std::endl;
    return ENOMEM;
  }
  // One entry per voxel, so no direction can overflow the list.
  unsigned int* deletions = static_cast<unsigned int*>(ipAllocateData(static_cast<int>(count), sizeof(unsigned int)));
  if (!deletions && count > 0)
  {
    const int error = errno ? errno : ENOMEM;
    std::cout << "out of memory" << std::endl;
    return error;
  }

  for (long i = 0; i < count; ++i)
    output[i] = input[i] ? 1 : 0;
  // The outer faces are cleared: every object voxel left has its whole
  // neighbourhood inside the volume.
  for (long z = 0; z < nz; ++z)
  {
    for (long y = 0; y < ny; ++y)
    {
      unsigned char* row = output + z * PlaneSize + y * RowLength;
      if (z == 0 || z == nz - 1 || y == 0 || y == ny - 1)
      {
        std::memset(row, 0, static_cast<std::size_t>(nx));
      }
      else if (nx > 0)
      {
        row[0] = 0;
        row[nx - 1] = 0;
      }
    }
  }
  for (int k = 0; k < 18; ++k)
  {
    const Offset& o = Directions[k].Opposite;
    OppositeBit[k] = bitOf(o.X, o.Y, o.Z);
  }

  // These are voxels (1, 1, 1) and (nx - 2, ny - 2, nz - 2). For 6 x 6 x 2 they are 43 and 28, so
  // the scans do not run. Face voxels in between are 0 and skipped before their neighbourhood is
  // read.
  const long first = PlaneSize + RowLength + 1;
  const long last = count - PlaneSize - RowLength - 2;
  auto finish = [&](int result) {
    std::free(deletions);
    WorkImage = nullptr;
    InputImage = nullptr;
    return result;
  };
  auto aborted = [abort]() { return abort && *abort; };
  bool deleted = true;
  while (deleted)
  {
    deleted = false;
    for (int k = 0; k < 18; ++k)
    {
      // Polled before each direction; on cancelling, output is left partly thinned.
      if (aborted())
        return finish(ECANCELED);
      long listed = 0;
      const int border = Directions[k].BorderMask;
      for (long index = first; index <= last; ++index)
      {
        if (output[index] != 1)
          continue;
        const int code = Env_Code_3(index);
        if (code & border)
          continue;
        // The code includes the centre. Voxels with fewer than two neighbours stay, or curves
        // would shrink from their ends.
        if (bitcount(code) - 1 < 2)
          continue;
        if (Tilg_Test_3(code, k, mode) == 0)
          deletions[listed++] = static_cast<unsigned int>(index);
      }
      // Cleared after the scan, so each voxel of this direction is judged on the same image,
      // whatever the scan order.
      for (long i = 0; i < listed; ++i)
        output[deletions[i]] = 0;
      deleted = deleted || listed > 0;
    }
  }

  bool cleaned = true;
  while (cleaned)
  {
    if (aborted())
      return finish(ECANCELED);
    cleaned = false;
    for (long index = first; index <= last; ++index)
    {
      if (output[index] != 1)
        continue;
      const int code = Env_Code_3(index);
      if (bitcount(code) - 1 < 2)
        continue;
      // Cleared at once, so each later test sees it. Judged on the same old state, two neighbours
      // could both go and break the curve.
      if (Tilg_Test_3(code, 18, mode) == 0)
      {
        output[index] = 0;
        cleaned = true;
      }
    }
  }

  return finish(0);
}

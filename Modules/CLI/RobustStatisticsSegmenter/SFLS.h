#ifndef SFLS_h
#define SFLS_h

// The five layers of a sparse-field level set: the voxels within two voxels
// of the front, each layer in the order its voxels joined it.

#include <vnl/vnl_vector_fixed.h>

#include <list>

class CSFLS
{
public:
  /// A voxel index (x, y, z) from the image start.
  using NodeType = vnl_vector_fixed<int, 3>;
  /// Voxels are appended at the back and unlinked wherever they stand.
  using CSFLSLayer = std::list<NodeType>;

  /// Label 0, nominally -0.5 <= phi <= 0.5.
  CSFLSLayer m_zeroLayer;
  /// Label -1, inside the zero layer: -1.5 <= phi < -0.5.
  CSFLSLayer m_layerMinus1;
  /// Label -2: -2.5 <= phi < -1.5.
  CSFLSLayer m_layerMinus2;
  /// Label 1, outside the zero layer: 0.5 < phi <= 1.5.
  CSFLSLayer m_layerPlus1;
  /// Label 2: 1.5 < phi <= 2.5.
  CSFLSLayer m_layerPlus2;
};

#endif

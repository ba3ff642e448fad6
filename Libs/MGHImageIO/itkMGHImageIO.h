#ifndef itkMGHImageIO_h
#define itkMGHImageIO_h

#include "MGHImageIOExport.h"

#include <itkImageIOBase.h>

#include <cstdint>
#include <string>

namespace itk
{
/// \brief Reads MGH volumes (.mgh; gzip-compressed .mgz and .mgh.gz) for the
/// image toolkit.
///
/// An MGH file is a header of big-endian integers and floats (format
/// version, the three dimensions, the number of frames, the voxel type and,
/// when its flag is set, the voxel size, the direction cosines of the three
/// axes and the RAS position of the volume's centre) padded to 284 bytes,
/// then the voxels, big-endian, column first, one frame after the other.
/// Frames become the components of a voxel. The voxel-to-RAS geometry of the
/// header becomes the toolkit's LPS origin, spacing and direction; a header
/// without geometry gets the format's default (1 mm coronal slices centred
/// on the origin).
///
/// The header is checked before anything is allocated: the dimensions, the
/// voxel type and the geometry must be sound, and the file must be able to
/// hold the voxels it names (a plain file at least their size, a compressed
/// one within what deflate can compress to). A file that ends before its
/// last voxel fails the read. Writing is not supported.
class MGHIMAGEIO_EXPORT MGHImageIO : public ImageIOBase
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(MGHImageIO);

  using Self = MGHImageIO;
  using Superclass = ImageIOBase;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(MGHImageIO, ImageIOBase);

  /// The size of the header: the voxels start at this offset.
  static constexpr std::uint64_t HeaderSize = 284;

  /// MGH files hold three-dimensional volumes.
  bool SupportsDimension(unsigned long dimension) override { return dimension == 3; }

  /// True for a file named .mgh, .mgz or .mgh.gz whose header starts as an
  /// MGH header does.
  bool CanReadFile(const char* fileName) override;
  void ReadImageInformation() override;
  void Read(void* buffer) override;

  /// Writing is not supported: false for every name.
  bool CanWriteFile(const char* fileName) override;
  void WriteImageInformation() override;
  void Write(const void* buffer) override;

protected:
  MGHImageIO();
  ~MGHImageIO() override;
  void PrintSelf(std::ostream& os, Indent indent) const override;

private:
  /// The voxel type code of the header (0 bytes, 1 32-bit integers, 3 floats,
  /// 4 16-bit integers) of the file whose information was read.
  int m_VoxelType = -1;
  /// The number of frames and of voxels of one frame.
  std::uint64_t m_NumberOfFrames = 0;
  std::uint64_t m_VoxelsPerFrame = 0;
};
} // namespace itk

#endif

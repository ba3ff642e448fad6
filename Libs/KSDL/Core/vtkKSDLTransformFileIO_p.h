#ifndef vtkKSDLTransformFileIO_p_h
#define vtkKSDLTransformFileIO_p_h

//  This file is not part of the public interface of the library.

#include "itkFactoryRegistrarFormatLists.h"

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

/// The transform file types, in the order the storage node offers them, with
/// the format whose IO reads and writes each (Field: a displacement field
/// kept as an image), from the format table (ITKFormats.cmake): the storage
/// node offers and checks files by them, the module below tells HDF5 and text
/// files by them.
enum class vtkKSDLTransformFileKind
{
  HDF5,
  Txt,
  Matlab,
  Field
};
struct vtkKSDLTransformFileType
{
  const char* Extension;
  vtkKSDLTransformFileKind Kind;
};
#define TARNEL_TRANSFORM_FILE_TYPE(kind, extension) { extension, vtkKSDLTransformFileKind::kind },
inline constexpr vtkKSDLTransformFileType vtkKSDLTransformFileTypes[] = { TARNEL_TRANSFORM_FILE_TYPES(
  TARNEL_TRANSFORM_FILE_TYPE) };
#undef TARNEL_TRANSFORM_FILE_TYPE

/// Whether the (lower-case) \a extension is a transform file type of \a kind.
inline bool vtkKSDLIsTransformExtensionOfKind(const std::string& extension, vtkKSDLTransformFileKind kind)
{
  return std::any_of(std::begin(vtkKSDLTransformFileTypes), std::end(vtkKSDLTransformFileTypes),
    [&](const vtkKSDLTransformFileType& type) { return type.Kind == kind && extension == type.Extension; });
}

/// Whether \a fileName ends, in any case, in an extension of \a kind after
/// a name of at least one character.
inline bool vtkKSDLIsTransformFileNameOfKind(const std::string& fileName, vtkKSDLTransformFileKind kind)
{
  std::string lower = fileName;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(vtkKSDLTransformFileTypes), std::end(vtkKSDLTransformFileTypes),
    [&](const vtkKSDLTransformFileType& type) {
      const std::string extension = type.Extension;
      return type.Kind == kind && lower.size() > extension.size() &&
             lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0;
    });
}

/// \brief Transform files (.h5, .tfm, .txt, .mat) through the image
/// toolkit's transform IO.
///
/// The toolkit's transform IO and its transform factory are large libraries
/// (HDF5 with its network stack among them) that a process needs only when
/// it reads or writes a transform file, so they live in the module
/// libKSDLCoreTransformFileIO.so beside the scene library, loaded by
/// vtkKSDLTransformStorageNode on first use. The module converts between the
/// toolkit's transforms and VTK matrices and displacement fields; what a
/// transform node makes of them stays in the storage node.
class vtkKSDLTransformFileIO
{
public:
  virtual ~vtkKSDLTransformFileIO() = default;

  /// One transform of a file.
  struct Part
  {
    enum KindType
    {
      Linear,            ///< MatrixLPS holds it
      DisplacementField, ///< Field (RAS displacements) and GridToRAS hold it
      BSpline,           ///< Field (RAS coefficients of a cubic B-spline) and GridToRAS (its control points) hold it
      Damaged,           ///< Text says what is wrong with the field or the spline
      Unsupported        ///< Text is the toolkit's class name of the transform
    };
    KindType Kind = Unsupported;
    vtkSmartPointer<vtkMatrix4x4> MatrixLPS;
    vtkSmartPointer<vtkImageData> Field;
    vtkSmartPointer<vtkMatrix4x4> GridToRAS;
    std::string Text;
  };

  /// What a transform file holds.
  struct Content
  {
    /// The transform is linear as a whole: Parts holds its one matrix.
    bool Linear = false;
    /// Otherwise the parts of a composite transform in the file's order
    /// (the last part applies first), or the one transform.
    std::vector<Part> Parts;
    /// Messages for the user that do not stop the read.
    std::vector<std::string> Warnings;
  };

  /// Reads the first transform of \a fileName (whose kind the caller has
  /// checked). False with the message for the user in \a error.
  virtual bool Read(const std::string& fileName, Content& content, std::string& error) = 0;

  /// Writes an affine transform (4x4 matrix, LPS) or a displacement field
  /// (RAS displacements on the grid \a gridToRAS) into \a writtenName.
  /// \a fileName is the name the messages give. False with the message in \a error.
  virtual bool WriteLinear(const std::string& fileName, const std::string& writtenName, vtkMatrix4x4* matrixLPS,
    bool compress, std::string& error) = 0;
  virtual bool WriteDisplacementField(const std::string& fileName, const std::string& writtenName, vtkImageData* field,
    vtkMatrix4x4* gridToRAS, bool compress, std::string& error) = 0;
  /// Writes linear, displacement field and B-spline parts (in the file's
  /// order: the last applies first) as one transform, or as a composite
  /// transform when there are several.
  virtual bool WriteParts(const std::string& fileName, const std::string& writtenName, const std::vector<Part>& parts,
    bool compress, std::string& error) = 0;
};

/// The module's entry point (returns its vtkKSDLTransformFileIO), looked up by this name.
#define VTK_KSDL_TRANSFORM_FILE_IO_ENTRY "vtkKSDLTransformFileIOInstance"

#endif

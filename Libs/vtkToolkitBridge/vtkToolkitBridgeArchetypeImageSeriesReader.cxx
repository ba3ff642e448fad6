/*
 * Reads a single image file, or a series of 2-D slices grown from one archetype file, into a
 * vtkImageData through ITK's image IOs. The pipeline's information step calls ReadInformation(),
 * which finds the file names, reads the first header and fills the members for size, scalar type,
 * geometry and header keys. RequestData() sizes its buffer from those members and reads each
 * header again before its pixels, since the files may have changed. Checks on the file come before
 * ITK sees it, and failures come back as text in a "why" string that SetError() stores. The output
 * image has unit spacing and a zero origin: its geometry is reached only through the reader's
 * getters.
 */
#include "vtkToolkitBridgeArchetypeImageSeriesReader.h"
#include "vtkToolkitBridgeImageFileChecker.h"
#include "vtkToolkitBridgeImageIOFactoryRegistration.h"
#include "vtkToolkitBridgeMetaImageHeader.h"
#include "vtkToolkitBridgeOnDemandFormats_p.h"

#include <vtkNrrdBridgeNRRDReader.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <itkArchetypeSeriesFileNames.h>
#include <itkImageIOBase.h>
#include <itkImageIOFactory.h>
#include <itkMetaDataObject.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <system_error>

vtkStandardNewMacro(vtkToolkitBridgeArchetypeImageSeriesReader);

namespace
{
// The byte size comes back beside the type because the buffer arithmetic needs both. VTK_VOID with
// size 0 marks a component type this reader cannot hold, and ReadInformation() refuses the file on
// it.
int VTKTypeFromComponent(itk::IOComponentEnum type, int& size)
{
  switch (type)
  {
    case itk::IOComponentEnum::UCHAR: size = 1; return VTK_UNSIGNED_CHAR;
    // Signed char by name, because the signedness of plain char depends on the platform.
    case itk::IOComponentEnum::CHAR: size = 1; return VTK_SIGNED_CHAR;
    case itk::IOComponentEnum::USHORT: size = 2; return VTK_UNSIGNED_SHORT;
    case itk::IOComponentEnum::SHORT: size = 2; return VTK_SHORT;
    case itk::IOComponentEnum::UINT: size = 4; return VTK_UNSIGNED_INT;
    case itk::IOComponentEnum::INT: size = 4; return VTK_INT;
    // The width of long differs between platforms (8 bytes on 64-bit Linux, 4 on Windows), so it
    // is asked of the compiler, not written as a number.
    case itk::IOComponentEnum::ULONG: size = static_cast<int>(sizeof(unsigned long)); return VTK_UNSIGNED_LONG;
    case itk::IOComponentEnum::LONG: size = static_cast<int>(sizeof(long)); return VTK_LONG;
    case itk::IOComponentEnum::ULONGLONG: size = 8; return VTK_UNSIGNED_LONG_LONG;
    case itk::IOComponentEnum::LONGLONG: size = 8; return VTK_LONG_LONG;
    case itk::IOComponentEnum::FLOAT: size = 4; return VTK_FLOAT;
    case itk::IOComponentEnum::DOUBLE: size = 8; return VTK_DOUBLE;
    default: size = 0; return VTK_VOID;
  }
}

// Tests by division, since the product itself would already have wrapped. With a 64-bit size_t, a
// = 2^33 and b = 2^31: the maximum divided by a is 2^31 - 1, b is larger, and the call fails where
// the product would have wrapped to 0. On failure result is left alone; a comes by value, so the
// caller may pass one variable as both a and result.
bool MultiplyChecked(size_t a, size_t b, size_t& result)
{
  if (a != 0 && b > std::numeric_limits<size_t>::max() / a)
  {
    return false;
  }
  result = a * b;
  return true;
}

/// Text of one metadata entry; false for types that have no text form here.
bool MetaDataToString(const itk::MetaDataDictionary& dictionary, const std::string& key, std::string& text)
{
  std::ostringstream os;
  // The stream's default of 6 digits would turn 1234.56789 into 1234.57; 15 digits keep it, and
  // still print 0.1 as "0.1".
  os.precision(15);
  {
    std::string value;
    // ExposeMetaData succeeds only for the exact type an entry was stored with, so the types are
    // tried one after the other until one fits.
    if (itk::ExposeMetaData<std::string>(dictionary, key, value))
    {
      text = value;
      return true;
    }
  }
  {
    std::vector<std::vector<double>> value;
    if (itk::ExposeMetaData<std::vector<std::vector<double>>>(dictionary, key, value))
    {
      // One parenthesis for each inner vector: {{1,0,0},{0,1,0}} becomes "(1,0,0) (0,1,0)".
      for (size_t i = 0; i < value.size(); ++i)
      {
        os << (i ? " (" : "(");
        for (size_t j = 0; j < value[i].size(); ++j)
        {
          os << (j ? "," : "") << value[i][j];
        }
        os << ")";
      }
      text = os.str();
      return true;
    }
  }
  {
    std::vector<double> value;
    if (itk::ExposeMetaData<std::vector<double>>(dictionary, key, value))
    {
      for (size_t i = 0; i < value.size(); ++i)
      {
        os << (i ? " " : "") << value[i];
      }
      text = os.str();
      return true;
    }
  }
// Each use opens a block of its own, so "value" can be declared again, and returns from the
// enclosing function on a match. A bool comes out as "1" or "0".
#define TARNEL_EXPOSE_AS_TEXT(T)                        \
  {                                                     \
    T value{};                                          \
    if (itk::ExposeMetaData<T>(dictionary, key, value)) \
    {                                                   \
      os << value;                                      \
      text = os.str();                                  \
      return true;                                      \
    }                                                   \
  }
  TARNEL_EXPOSE_AS_TEXT(double)
  TARNEL_EXPOSE_AS_TEXT(float)
  TARNEL_EXPOSE_AS_TEXT(int)
  TARNEL_EXPOSE_AS_TEXT(unsigned int)
  TARNEL_EXPOSE_AS_TEXT(long)
  TARNEL_EXPOSE_AS_TEXT(unsigned long)
  TARNEL_EXPOSE_AS_TEXT(short)
  TARNEL_EXPOSE_AS_TEXT(unsigned short)
  TARNEL_EXPOSE_AS_TEXT(bool)
#undef TARNEL_EXPOSE_AS_TEXT
  return false;
}

/// A "BM" signature and room for the BMP file and information headers.
bool HoldsBmpHeader(const std::string& fileName)
{
  std::ifstream is(fileName, std::ios::binary);
  char head[54];
  is.read(head, sizeof(head));
  // The count is tested first: after a short read, or a file that did not open, the bytes of head
  // are not set and must not be looked at.
  return is.gcount() == static_cast<std::streamsize>(sizeof(head)) && head[0] == 'B' && head[1] == 'M';
}

/// The NIfTI-1 form of a NIfTI-2 file that the image IO reads (see
/// vtkToolkitBridgeImageFileChecker::WriteNifti1Form()), in a folder of its
/// own that goes with the last image IO reading through it.
struct Nifti1Form
{
  // Made by MakeNifti1Form() and owned by this object, which deletes it with all it holds.
  std::string Folder;
  std::string Header;      // what the image IO reads
  std::string FileName;    // the NIfTI-2 file
  bool SingleFile = false; // ".nii", ".nii.gz" (not a header with its image)
  Nifti1Form() = default;
  // Not copyable: the destructor of a copy would delete the folder while the other object's image
  // IO still reads from it. It is shared through a shared_ptr instead.
  Nifti1Form(const Nifti1Form&) = delete;
  Nifti1Form& operator=(const Nifti1Form&) = delete;
  ~Nifti1Form()
  {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, which a destructor
    // must not do; a folder that cannot be removed is passed over.
    std::filesystem::remove_all(this->Folder, ignored);
  }
  /// \a text (the image IO's message) with the form's files named as the
  /// user's file.
  std::string Translate(std::string text) const
  {
    // The longest name comes first. If "/image.img" were replaced before "/image.img.gz", a
    // message about the latter would end up as the user's file name with a stray ".gz" behind it.
    for (const char* name : { "/image.img.gz", "/image.img", "/image.hdr" })
    {
      const std::string path = this->Folder + name;
      // The search goes on behind the inserted name, so a user's file name that itself contains
      // the path cannot make the loop run for ever.
      for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + this->FileName.size()))
      {
        text.replace(at, path.size(), this->FileName);
      }
    }
    return text;
  }
};

/// The NIfTI-1 form of the NIfTI-2 file \a fileName; null with the reason
/// in \a why.
std::shared_ptr<Nifti1Form> MakeNifti1Form(const std::string& fileName, std::string& why)
{
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "tarnel-nifti2-XXXXXX").string();
  // mkdtemp() replaces the X's in place, so after it pattern holds the name of a new folder that
  // no other reader shares.
  if (error || !mkdtemp(&pattern[0]))
  {
    why = "cannot make a temporary folder to read the NIfTI-2 file " + fileName;
    return nullptr;
  }
  // The form takes the folder over at once, so that whatever fails from here on, its destructor
  // removes the folder again.
  auto form = std::make_shared<Nifti1Form>();
  form->Folder = pattern;
  form->FileName = fileName;
  const std::string lower = vtksys::SystemTools::LowerCase(fileName);
  // Matched on the lower-case name, so SCAN.NII.GZ counts as a single file and scan.hdr does not.
  // ReadInformation() derives the reported "nifti_type" from this.
  form->SingleFile =
    vtksys::SystemTools::StringEndsWith(lower, ".nii") || vtksys::SystemTools::StringEndsWith(lower, ".nii.gz");
  form->Header = vtkToolkitBridgeImageFileChecker::WriteNifti1Form(fileName, form->Folder, why);
  // An empty header name means that the form could not be written; dropping the only reference to
  // it then deletes the temporary folder.
  return form->Header.empty() ? nullptr : form;
}

/// The image IO that reads the file, chosen as ITK's factory does (the first
/// registered IO that can read it), with the checks against damaged files
/// that would end the process first. Null with the reason in \a why. The IO
/// reads a NIfTI-2 file through its NIfTI-1 form, \a form (null for other
/// files): its name is the one to give the IO (IOFileName()).
itk::ImageIOBase::Pointer CreateReadImageIO(const std::string& fileName, std::string& why,
  std::shared_ptr<Nifti1Form>& form)
{
  // A form left in the caller's variable by an earlier file must not be taken for this one's.
  form.reset();
  // Comes before any check that opens the file, because opening a FIFO can block for ever.
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(fileName))
  {
    why = "not a regular file: " + fileName;
    return nullptr;
  }
  // The chain stops at the first check that refuses, so why holds that check's reason. The JPEG
  // and NIfTI checks are asked by file name; the others run whatever the file is called.
  if (!vtkToolkitBridgeImageFileChecker::CheckMetaImageFile(fileName, why) ||
      !vtkToolkitBridgeImageFileChecker::CheckImageDataPresent(fileName, why) ||
      (vtkToolkitBridgeImageFileChecker::HasJpegFileName(fileName) &&
        !vtkToolkitBridgeImageFileChecker::CheckJpegFile(fileName, why)) ||
      (vtkToolkitBridgeImageFileChecker::HasNiftiFileName(fileName) &&
        !vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(fileName, why)) ||
      !vtkToolkitBridgeImageFileChecker::CheckDicomStructure(fileName, why))
  {
    return nullptr;
  }
  // From here two names are in use: the image IOs are asked about ioFileName, the checks look at
  // the user's fileName. They differ only for a NIfTI-2 file.
  std::string ioFileName = fileName;
  if (vtkToolkitBridgeImageFileChecker::NiftiVersion(fileName) == 2)
  {
    form = MakeNifti1Form(fileName, why);
    if (!form)
    {
      return nullptr;
    }
    ioFileName = form->Header;
  }
  itk::ImageIOBase::Pointer dicom;
  // The MetaImage IO knows its files by lower-case extensions only; a
  // BRAIN.MHA whose header the checks above took is its file too.
  const bool upperCaseMetaImage = fileName != vtkToolkitBridgeImageFileChecker::NameWithLowerCaseExtension(fileName) &&
                                  vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(fileName);
  // Kept as a lambda because the search may run twice, the second time with more factories
  // registered. "refused" tells a file that has a reader but is damaged from a file that no reader
  // knows: both give null, but only the second is worth another search.
  auto firstReader = [&fileName, &ioFileName, &why, &dicom, upperCaseMetaImage](
                       bool& refused) -> itk::ImageIOBase::Pointer {
    refused = false;
    for (const itk::LightObject::Pointer& object : itk::ObjectFactoryBase::CreateAllInstance("itkImageIOBase"))
    {
      itk::ImageIOBase* io = dynamic_cast<itk::ImageIOBase*>(object.GetPointer());
      if (!io)
      {
        continue;
      }
      if (vtkToolkitBridgeIsDicomImageIO(io))
      {
        // A DICOM IO is only remembered here, not asked: it gets its turn after all the others
        // have declined, and then behind a check of its own.
        if (!dicom)
        {
          dicom = io;
        }
        continue;
      }
      // ITK's BMP test reads a whole header without looking at how much it
      // got: files too short for one are not shown to it.
      if (std::strcmp(io->GetNameOfClass(), "BMPImageIO") == 0 && !HoldsBmpHeader(fileName))
      {
        continue;
      }
      // For an upper-case extension CanReadFile() of the MetaImage IO would say no, so that IO is
      // taken without being asked.
      if ((upperCaseMetaImage && std::strcmp(io->GetNameOfClass(), "MetaImageIO") == 0) ||
          io->CanReadFile(ioFileName.c_str()))
      {
        // The contents are checked once the PNG IO has claimed the file. A failure ends the whole
        // search, so a damaged PNG is not offered to the readers that follow.
        if (std::string(io->GetNameOfClass()) == "PNGImageIO" &&
            !vtkToolkitBridgeImageFileChecker::CheckPngFile(fileName, why))
        {
          refused = true;
          return nullptr;
        }
        // The smart pointer returned takes its own reference before the list of instances, and
        // with it the other IOs, goes away.
        return io;
      }
    }
    return nullptr;
  };
  bool refused = false;
  itk::ImageIOBase::Pointer found = firstReader(refused);
  // The on-demand module is loaded only when the registered readers all declined. A refused file
  // does not load it, and if it is loaded already the first search has covered its readers.
  if (!found && !refused && !vtkToolkitBridgeImageIOFactoryRegistration::AreOnDemandFactoriesRegistered())
  {
    // None of the common formats: the others come from their module.
    std::string moduleError;
    if (!vtkToolkitBridgeImageIOFactoryRegistration::RegisterOnDemandFactories(&moduleError))
    {
      why = "no image reader can read " + fileName + " (" + moduleError + ")";
      return nullptr;
    }
    found = firstReader(refused);
  }
  // For a refused file found is null and why already holds the reason of the PNG check.
  if (found || refused)
  {
    return found;
  }
  // The DICOM library takes its first look at the file in a child process.
  if (dicom && vtkToolkitBridgeImageFileChecker::LooksLikeDicom(fileName))
  {
    const int readable = vtkToolkitBridgeImageFileChecker::CheckDicomReadable(fileName, why);
    // A damaged file keeps the reason of the check. Any other answer than readable falls through
    // to the general message below.
    if (readable == vtkToolkitBridgeImageFileChecker::DicomDamaged)
    {
      return nullptr;
    }
    // CanReadFile() runs the DICOM library in this process, so it is asked only after the child
    // process found the file readable.
    if (readable == vtkToolkitBridgeImageFileChecker::DicomReadable && dicom->CanReadFile(fileName.c_str()))
    {
      return dicom;
    }
  }
  why = "no image reader can read " + fileName;
  return nullptr;
}

/// The name to give the image IO for \a fileName.
const std::string& IOFileName(const std::string& fileName, const std::shared_ptr<Nifti1Form>& form)
{
  // The reference points into one of the arguments: both the string and the form must outlive its
  // use.
  return form ? form->Header : fileName;
}

/// Information of one file as ITK reports it.
struct FileInformation
{
  std::string FileName;
  // Kept after the header is read, because ReadFilePixels() reads through the same IO.
  itk::ImageIOBase::Pointer IO;
  /// What the IO reads for a NIfTI-2 file.
  std::shared_ptr<Nifti1Form> Form;
  // At most 4 once ReadFileInformation() has succeeded.
  unsigned int NumberOfDimensions = 0;
  // Axes the file does not have stay 1, so a 2-D file passes tests such as Size[2] == 1, and
  // products over the axes need no special case.
  size_t Size[4] = { 1, 1, 1, 1 };
  double Spacing[3] = { 1.0, 1.0, 1.0 };
  double Origin[3] = { 0.0, 0.0, 0.0 };
  // Direction[row][axis]: column d is the direction of image axis d, in LPS.
  double Direction[3][3] = { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } };
  itk::IOComponentEnum ComponentType = itk::IOComponentEnum::UNKNOWNCOMPONENTTYPE;
  unsigned int NumberOfComponents = 1;
  /// A five-dimensional file with a fourth (time) axis of one voxel and
  /// values along the fifth axis, read as a four-dimensional image whose
  /// fourth axis holds those values.
  bool FifthAxisAsFourth = false;
};

/// Reads the header of one file; false with the reason in \a why.
bool ReadFileInformation(const std::string& fileName, FileInformation& info, std::string& why)
{
  // ITK reports trouble by throwing. The exceptions end here as a reason in why, so callers need
  // to look only at the result. After false, info may be half filled and is not to be used.
  try
  {
    info.FileName = fileName;
    info.IO = CreateReadImageIO(fileName, why, info.Form);
    if (!info.IO)
    {
      return false;
    }
    // The name must be set before ReadImageInformation(), and it is the name of the form for a
    // NIfTI-2 file.
    info.IO->SetFileName(IOFileName(fileName, info.Form));
    info.IO->ReadImageInformation();
    info.NumberOfDimensions = info.IO->GetNumberOfDimensions();
    if (info.NumberOfDimensions == 5 && info.IO->GetDimensions(3) == 1 && info.IO->GetNumberOfComponents() == 1)
    {
      // NIfTI keeps vectors along the fifth axis, after a time axis of one
      // voxel; the image reader makes vector pixels of them for some intent
      // codes only (not for displacement fields, for example). The data is
      // laid out as that of a four-dimensional image with the vector along
      // the fourth axis, which is read as components.
      info.FifthAxisAsFourth = true;
      info.NumberOfDimensions = 4;
    }
    if (info.NumberOfDimensions < 1 || info.NumberOfDimensions > 4)
    {
      why = "images of " + std::to_string(info.NumberOfDimensions) + " dimensions are not supported: " + fileName;
      return false;
    }
    for (unsigned int d = 0; d < info.NumberOfDimensions; ++d)
    {
      // A file of 64 x 64 x 30 x 1 x 3 gives Size = {64, 64, 30, 3}: for d = 3 the length is taken
      // from axis 4 and the time axis of one voxel is skipped.
      info.Size[d] = static_cast<size_t>(info.IO->GetDimensions(info.FifthAxisAsFourth && d == 3 ? 4 : d));
      // Sizes are later stored as int, so larger ones are refused here, as are empty axes, which
      // would leave no voxels and make the division by the slice count fail.
      if (info.Size[d] < 1 || info.Size[d] > static_cast<size_t>(std::numeric_limits<int>::max()))
      {
        why = "invalid image size in " + fileName;
        return false;
      }
    }
    // The fourth axis has no part in the geometry; its spacing and origin are not read.
    const unsigned int spatial = std::min(info.NumberOfDimensions, 3u);
    for (unsigned int d = 0; d < spatial; ++d)
    {
      info.Spacing[d] = info.IO->GetSpacing(d);
      info.Origin[d] = info.IO->GetOrigin(d);
      const std::vector<double> direction = info.IO->GetDirection(d);
      for (unsigned int r = 0; r < spatial && r < direction.size(); ++r)
      {
        // The IO gives the cosines of one axis at a time; they go into a column, not a row.
        info.Direction[r][d] = direction[r];
      }
      for (unsigned int r = spatial; r < 3; ++r)
      {
        info.Direction[r][d] = 0.0;
      }
      // A spacing of 0 would make the IJK to RAS matrix singular and the whole image would be
      // refused, so a missing or meaningless value becomes 1. Negative spacings are kept.
      if (!std::isfinite(info.Spacing[d]) || info.Spacing[d] == 0.0)
      {
        info.Spacing[d] = 1.0;
      }
      if (!std::isfinite(info.Origin[d]))
      {
        info.Origin[d] = 0.0;
      }
    }
    if (spatial < 3)
    {
      // Complete the frame of a 2-D (or 1-D) image.
      double c0[3] = { info.Direction[0][0], info.Direction[1][0], info.Direction[2][0] };
      double c1[3] = { info.Direction[0][1], info.Direction[1][1], info.Direction[2][1] };
      if (spatial < 2)
      {
        // A 1-D image has no second axis either: y is taken before the third axis is computed.
        c1[0] = 0.0;
        c1[1] = 1.0;
        c1[2] = 0.0;
      }
      double c2[3];
      // The third axis completes a right-handed frame: x and y give (0,0,1), while a first axis
      // along y with a second along x gives (0,0,-1).
      vtkMath::Cross(c0, c1, c2);
      // Normalize() returns the length before scaling. It is 0 when the two axes are parallel or
      // null; z is then only a placeholder, and the determinant test of ReadInformation() decides
      // about such a frame.
      if (vtkMath::Normalize(c2) == 0.0)
      {
        c2[0] = c2[1] = 0.0;
        c2[2] = 1.0;
      }
      for (int r = 0; r < 3; ++r)
      {
        info.Direction[r][1] = c1[r];
        info.Direction[r][2] = c2[r];
      }
    }
    info.ComponentType = info.IO->GetComponentType();
    info.NumberOfComponents = info.IO->GetNumberOfComponents();
    if (info.NumberOfComponents < 1)
    {
      why = "invalid number of components in " + fileName;
      return false;
    }
  }
  catch (const std::exception& e)
  {
    // The IO's message names the temporary files of a NIfTI-1 form; translated, it names the file
    // the user opened.
    why = "cannot read the header of " + fileName + ": " + (info.Form ? info.Form->Translate(e.what()) : e.what());
    return false;
  }
  catch (...)
  {
    why = "cannot read the header of " + fileName;
    return false;
  }
  return true;
}

// Reads all pixels of the file into buffer, in the file's own component type. Needs an info filled
// by ReadFileInformation(), and a buffer large enough for its sizes: no size is passed, so callers
// compare info with the sizes they allocated for first. On false the buffer may be partly written.
bool ReadFilePixels(FileInformation& info, void* buffer, std::string& why)
{
  const std::string fileName = info.FileName;
  if (info.NumberOfComponents == 1)
  {
    // NIfTI voxels stored as the image holds them go straight into the
    // buffer: the image IO would read them into a buffer of its own first,
    // a second copy of the image at the peak.
    int size = 0;
    const int type = VTKTypeFromComponent(info.ComponentType, size);
    // The exact number of bytes the buffer must receive, for example 64 x 64 x 30 shorts = 245760.
    unsigned long long bytes = static_cast<unsigned long long>(size);
    for (unsigned int d = 0; d < info.NumberOfDimensions; ++d)
    {
      bytes *= static_cast<unsigned long long>(info.Size[d]);
    }
    const int direct = vtkToolkitBridgeImageFileChecker::ReadNiftiVoxels(fileName, type, buffer, bytes, why);
    // Three answers: read and failed both end the call here, and only "not read" goes on to the
    // image IO below.
    if (direct != vtkToolkitBridgeImageFileChecker::NiftiNotRead)
    {
      if (direct == vtkToolkitBridgeImageFileChecker::NiftiReadFailed)
      {
        why = "incomplete image data: " + why;
      }
      return direct == vtkToolkitBridgeImageFileChecker::NiftiRead;
    }
  }
  // Some image IOs report success for data that ends early or does not
  // uncompress, leaving voxels unset: the data is read through beside them.
  std::string incomplete;
  // Declared after the string that the check writes to. Until the future is ready that string
  // belongs to the other thread and must not be read.
  std::future<bool> complete;
  try
  {
    // The async policy asks for a real thread, so the check runs while the IO reads; without it
    // the library could put the check off until get().
    complete = std::async(std::launch::async,
      [&fileName, &incomplete]() { return vtkToolkitBridgeImageFileChecker::CheckDataComplete(fileName, incomplete); });
  }
  catch (const std::system_error&)
  {
    // No thread to spare: checked after the read.
  }
  // Waits on every way out, the early returns of the catch blocks included, because the thread
  // uses fileName and incomplete by reference. After get() the future is no longer valid and there
  // is nothing left to wait for.
  struct Join
  {
    std::future<bool>& Future;
    ~Join()
    {
      if (this->Future.valid())
      {
        this->Future.wait();
      }
    }
  } join{ complete };
  try
  {
    // The IO must be given the axes of the file, not those of the image made from it. For 64 x 64
    // x 30 x 1 x 3 the region has five axes, with size 1 on axis 3 and Size[3] = 3 on axis 4.
    const unsigned int fileDimensions = info.FifthAxisAsFourth ? 5 : info.NumberOfDimensions;
    itk::ImageIORegion region(fileDimensions);
    for (unsigned int d = 0; d < fileDimensions; ++d)
    {
      region.SetIndex(d, 0);
      if (info.FifthAxisAsFourth && d >= 3)
      {
        region.SetSize(d, d == 3 ? 1 : info.Size[3]);
      }
      else
      {
        region.SetSize(d, info.Size[d]);
      }
    }
    // The region must be set before Read(), which fills the buffer with what the region covers.
    info.IO->SetIORegion(region);
    info.IO->Read(buffer);
  }
  catch (const std::bad_alloc&)
  {
    // Has its own handler ahead of std::exception, from which bad_alloc derives, so that lack of
    // memory is not reported as a fault of the file.
    why = "out of memory while reading " + fileName;
    return false;
  }
  catch (const std::exception& e)
  {
    why = "cannot read the pixels of " + fileName + ": " + (info.Form ? info.Form->Translate(e.what()) : e.what());
    return false;
  }
  catch (...)
  {
    why = "cannot read the pixels of " + fileName;
    return false;
  }
  // get() waits for the thread and makes incomplete readable here. Without a thread the same check
  // runs now, after the read.
  const bool whole =
    complete.valid() ? complete.get() : vtkToolkitBridgeImageFileChecker::CheckDataComplete(fileName, incomplete);
  if (!whole)
  {
    why = "incomplete image data: " + incomplete;
    return false;
  }
  int size = 0;
  const int type = VTKTypeFromComponent(info.ComponentType, size);
  // Counts single values, components included, unlike the byte count above.
  unsigned long long values = static_cast<unsigned long long>(info.NumberOfComponents);
  for (unsigned int d = 0; d < info.NumberOfDimensions; ++d)
  {
    values *= static_cast<unsigned long long>(info.Size[d]);
  }
  // Comes last because it is handed the pixels just read; its answer is the result of the whole
  // read.
  return vtkToolkitBridgeImageFileChecker::CheckNiftiScaling(fileName, type, buffer, values, why);
}
} // namespace

//----------------------------------------------------------------------------
vtkToolkitBridgeArchetypeImageSeriesReader::vtkToolkitBridgeArchetypeImageSeriesReader()
  : RequiredNumberOfComponents(0)
  , Archetype(nullptr)
  , SingleFile(false)
  , OutputScalarType(VTK_VOID)
  , UseNativeOrigin(true)
  , DesiredCoordinateOrientation(OrientationNative)
  , NumberOfFileDimensions(0)
  , NumberOfComponents(0)
  , NativeScalarType(VTK_VOID)
  , ScalarSize(0)
{
  // A source: its data come from files, not from a pipeline input.
  this->SetNumberOfInputPorts(0);
  for (int i = 0; i < 3; ++i)
  {
    this->Dimensions[i] = 0;
    this->Spacing[i] = 1.0;
    this->Origin[i] = 0.0;
    for (int j = 0; j < 3; ++j)
    {
      this->Directions[i][j] = i == j ? 1.0 : 0.0;
    }
  }
  // Ones, not zeros, for the reason given at FileInformation's Size: an axis that is not there has
  // length 1.
  for (int i = 0; i < 4; ++i)
  {
    this->FileDimensions[i] = 1;
  }
  this->RasToIjkMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  this->IjkToRasMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  this->MeasurementFrameMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  // The common formats must be registered before any file is looked at; the others wait until
  // CreateReadImageIO() finds no reader.
  vtkToolkitBridgeImageIOFactoryRegistration::RegisterCommonFactories();
}

//----------------------------------------------------------------------------
vtkToolkitBridgeArchetypeImageSeriesReader::~vtkToolkitBridgeArchetypeImageSeriesReader()
{
  this->SetArchetype(nullptr);
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeArchetypeImageSeriesReader::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Archetype: " << (this->Archetype ? this->Archetype : "(none)") << "\n";
  os << indent << "FileNames: " << this->FileNames.size() << "\n";
  os << indent << "SingleFile: " << this->SingleFile << "\n";
  os << indent << "OutputScalarType: " << this->OutputScalarType << "\n";
  os << indent << "UseNativeOrigin: " << this->UseNativeOrigin << "\n";
  os << indent << "NumberOfComponents: " << this->NumberOfComponents << "\n";
  os << indent << "ErrorString: " << this->ErrorString << "\n";
  os << indent << "ErrorKind: " << this->ErrorKind << "\n";
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeArchetypeImageSeriesReader::SetError(const std::string& message, int kind)
{
  // The members are set before vtkErrorMacro, which can call error observers at once: an observer
  // that asks the reader then gets this error and not the previous one.
  this->ErrorString = message;
  this->ErrorKind = kind;
  vtkErrorMacro(<< message);
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeArchetypeImageSeriesReader::AddFileName(const char* fileName)
{
  // Null and empty names are ignored and do not mark the reader as modified. Two or more names
  // replace the archetype; a single one counts only when no archetype is set.
  if (fileName && *fileName)
  {
    this->FileNames.emplace_back(fileName);
    this->Modified();
  }
}

int vtkToolkitBridgeArchetypeImageSeriesReader::GetNumberOfFileNames() const
{
  return static_cast<int>(this->FileNames.size());
}

// Null outside the range. The pointer is good until the list of names changes.
const char* vtkToolkitBridgeArchetypeImageSeriesReader::GetFileName(int n) const
{
  if (n < 0 || n >= static_cast<int>(this->FileNames.size()))
  {
    return nullptr;
  }
  return this->FileNames[n].c_str();
}

void vtkToolkitBridgeArchetypeImageSeriesReader::SetDesiredCoordinateOrientationToNative()
{
  // Modified() only on a real change: marking the reader without one would make the pipeline read
  // the files again.
  if (this->DesiredCoordinateOrientation != OrientationNative)
  {
    this->DesiredCoordinateOrientation = OrientationNative;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
int vtkToolkitBridgeArchetypeImageSeriesReader::CanReadFile(const char* fileName)
{
  if (!fileName || !vtkToolkitBridgeImageFileChecker::IsRegularFile(fileName))
  {
    return 0;
  }
  // Runs the same selection as a real read, without reading pixels. It can therefore load the
  // on-demand formats, and for a NIfTI-2 file it writes a temporary form that goes when this block
  // ends. An exception counts as "cannot read".
  try
  {
    std::string why;
    std::shared_ptr<Nifti1Form> form;
    return CreateReadImageIO(fileName, why, form) ? 1 : 0;
  }
  catch (...)
  {
    return 0;
  }
}

//----------------------------------------------------------------------------
vtkMatrix4x4* vtkToolkitBridgeArchetypeImageSeriesReader::GetRasToIjkMatrix()
{
  // The reader's own matrix, which ReadInformation() resets and fills in place: copy it to keep
  // the values beyond the next read.
  return this->RasToIjkMatrix;
}

vtkMatrix4x4* vtkToolkitBridgeArchetypeImageSeriesReader::GetIjkToRasMatrix()
{
  return this->IjkToRasMatrix;
}

vtkMatrix4x4* vtkToolkitBridgeArchetypeImageSeriesReader::GetMeasurementFrameMatrix()
{
  return this->MeasurementFrameMatrix;
}

// The spacing of the file, or for a series that of its slice positions; the output image itself
// says 1.
void vtkToolkitBridgeArchetypeImageSeriesReader::GetSpacing(double spacing[3])
{
  std::copy(this->Spacing, this->Spacing + 3, spacing);
}

void vtkToolkitBridgeArchetypeImageSeriesReader::GetOrigin(double origin[3])
{
  std::copy(this->Origin, this->Origin + 3, origin);
}

// RAS directions of the image axes, one per column, without the spacing that IjkToRasMatrix has
// multiplied in.
void vtkToolkitBridgeArchetypeImageSeriesReader::GetIjkToRasDirections(double directions[3][3])
{
  for (int i = 0; i < 3; ++i)
  {
    std::copy(this->Directions[i], this->Directions[i] + 3, directions[i]);
  }
}

std::vector<std::string> vtkToolkitBridgeArchetypeImageSeriesReader::GetHeaderKeysVector() const
{
  std::vector<std::string> keys;
  for (const auto& entry : this->HeaderKeyValues)
  {
    keys.push_back(entry.first);
  }
  return keys;
}

// Null for an unknown key. The pointer is good until the next ReadInformation(), which clears the
// table.
const char* vtkToolkitBridgeArchetypeImageSeriesReader::GetHeaderValue(const char* key)
{
  if (!key)
  {
    return nullptr;
  }
  auto it = this->HeaderKeyValues.find(key);
  return it == this->HeaderKeyValues.end() ? nullptr : it->second.c_str();
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeArchetypeImageSeriesReader::FindSeriesFileNames()
{
  // False only when there is no usable archetype. Whatever goes wrong later, in the search for the
  // other slices, falls back to the archetype alone and returns true.
  this->SeriesFileNames.clear();
  this->LeftOutFileNames.clear();
  // An explicit list is taken as it stands, without a scan or a sort: its order is the order of
  // the slices.
  if (this->FileNames.size() > 1)
  {
    this->SeriesFileNames = this->FileNames;
    return true;
  }
  std::string archetype;
  if (this->Archetype && *this->Archetype)
  {
    archetype = this->Archetype;
  }
  else if (this->FileNames.size() == 1)
  {
    archetype = this->FileNames[0];
  }
  if (archetype.empty())
  {
    this->SetError("ReadInformation: no archetype file name");
    return false;
  }
  if (!vtksys::SystemTools::FileExists(archetype, true))
  {
    this->SetError("ReadInformation: file not found: " + archetype);
    return false;
  }
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(archetype))
  {
    this->SetError("ReadInformation: not a regular file: " + archetype);
    return false;
  }
  // Set first, so that each early return below leaves a list of one name.
  this->SeriesFileNames.push_back(archetype);
  if (this->SingleFile)
  {
    return true;
  }
  try
  {
    std::string damaged;
    std::shared_ptr<Nifti1Form> form;
    itk::ImageIOBase::Pointer io = CreateReadImageIO(archetype, damaged, form);
    if (!io)
    {
      return true; // reported by ReadInformation
    }
    // Links are resolved, so that the archetype is recognised among the found names even when they
    // reach it by another path.
    const std::string realArchetype = vtksys::SystemTools::GetRealPath(archetype);
    if (vtkToolkitBridgeIsDicomImageIO(io.GetPointer()))
    {
      // GDCM scans every file of the folder: damaged ones are left out of the
      // scan (through a folder of links to the sound files) so that their
      // element lengths cannot make it allocate what the files do not hold.
      const std::string folder = vtksys::SystemTools::GetFilenamePath(realArchetype);
      std::vector<std::string> sound;
      bool anyDamaged = false;
      vtksys::Directory directory;
      if (directory.Load(folder))
      {
        for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
        {
          const std::string path = folder + "/" + directory.GetFile(i);
          if (vtksys::SystemTools::FileIsDirectory(path))
          {
            continue;
          }
          // FIFOs and devices would block the scan: left out like damaged files.
          std::string ignored;
          if (vtkToolkitBridgeImageFileChecker::IsRegularFile(path) &&
              vtkToolkitBridgeImageFileChecker::CheckDicomStructure(path, ignored))
          {
            sound.push_back(path);
          }
          else
          {
            anyDamaged = true;
            this->LeftOutFileNames.push_back(path);
          }
        }
      }
      // Without damaged files the folder itself is scanned, and neither links nor a temporary
      // folder are needed.
      std::string scanFolder = folder;
      std::map<std::string, std::string> linkToFile;
      std::error_code error;
      if (anyDamaged)
      {
        std::string pattern = (std::filesystem::temp_directory_path(error) / "tarnel-series-XXXXXX").string();
        if (error || !mkdtemp(&pattern[0]))
        {
          return true; // no scan: the archetype alone
        }
        scanFolder = pattern;
        for (size_t i = 0; i < sound.size(); ++i)
        {
          // The links are numbered, since only the map has to lead back to the files: the first
          // sound file /data/b.dcm becomes "0" in the scan folder.
          const std::string link = scanFolder + "/" + std::to_string(i);
          std::filesystem::create_symlink(sound[i], link, error);
          linkToFile[link] = sound[i];
        }
      }
      struct FolderRemover
      {
        std::string Folder;
        ~FolderRemover()
        {
          std::error_code ignored;
          if (!this->Folder.empty())
          {
            std::filesystem::remove_all(this->Folder, ignored);
          }
        }
      } remover{ anyDamaged ? scanFolder : std::string() };
      // The scan itself runs in a child process (see CreateReadImageIO).
      // (Links resolve to the files themselves, so the archetype is found.)
      std::vector<std::string> names;
      if (!vtkToolkitBridgeImageFileChecker::FindDicomSeries(scanFolder, realArchetype, names))
      {
        vtkWarningMacro(<< "FindSeriesFileNames: the DICOM series scan of " << folder
                        << " failed; the file is read alone");
        return true;
      }
      for (std::string& name : names)
      {
        // The scan may return names of links; they must become the real files before the remover
        // deletes the links. Names not in the map stay as they are.
        auto original = linkToFile.find(name);
        if (original != linkToFile.end())
        {
          name = original->second;
        }
      }
      // An empty answer leaves the archetype as the only file.
      if (!names.empty())
      {
        this->SeriesFileNames = names;
      }
      return true;
    }
    io->SetFileName(IOFileName(archetype, form));
    io->ReadImageInformation();
    // A file that is a volume already is not joined with its neighbours; a third axis of length 1
    // still counts as a slice.
    const bool planar =
      io->GetNumberOfDimensions() == 2 || (io->GetNumberOfDimensions() == 3 && io->GetDimensions(2) == 1);
    const std::string name = vtksys::SystemTools::GetFilenameName(archetype);
    // Without a digit in its own name a file cannot be one of a numbered series. Digits in the
    // folder's name do not count.
    if (!planar || name.find_first_of("0123456789") == std::string::npos)
    {
      return true;
    }
    itk::ArchetypeSeriesFileNames::Pointer numbered = itk::ArchetypeSeriesFileNames::New();
    numbered->SetArchetype(archetype);
    // A name with several numbers, such as s2_i07.png, can be counted along either of them. The
    // first grouping that contains the archetype is taken, and one that holds nothing else leaves
    // it alone.
    for (unsigned int g = 0; g < numbered->GetNumberOfGroupings(); ++g)
    {
      const std::vector<std::string>& names = numbered->GetFileNames(g);
      for (const std::string& candidate : names)
      {
        if (vtksys::SystemTools::GetRealPath(candidate) == realArchetype)
        {
          if (names.size() > 1)
          {
            this->SeriesFileNames = names;
          }
          return true;
        }
      }
    }
  }
  catch (const std::exception& e)
  {
    // Not a series: the archetype alone is read (and its errors reported then).
    vtkDebugMacro(<< "FindSeriesFileNames: " << e.what());
  }
  catch (...)
  {
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeArchetypeImageSeriesReader::CheckDataSize(size_t bytes)
{
  // Compares the bytes the header asks for with the most the files could hold, before
  // RequestData() allocates them. Needs ScalarSize and SeriesFileNames to be set. The sum is kept
  // as a double, so that adding many large bounds cannot wrap.
  double available = 0.0;
  for (const std::string& name : this->SeriesFileNames)
  {
    double bound = vtkToolkitBridgeImageFileChecker::MaximumImageBytes(name);
    // A negative bound means that no limit is known for this file. The total then means nothing
    // and the check passes.
    if (bound < 0.0)
    {
      return true;
    }
    // A rescaled NIfTI file (scl_slope) is read as floating-point values
    // wider than those it stores: a uint16 file of PET or MR values was
    // refused as truncated.
    const int stored = vtkToolkitBridgeImageFileChecker::NiftiRescaledStoredBytes(name);
    if (stored > 0 && this->ScalarSize > stored)
    {
      // Values stored in 2 bytes and read as 4-byte floats double the bound: 52428800 bytes on
      // disk may then fill 104857600 bytes of memory.
      bound *= static_cast<double>(this->ScalarSize) / static_cast<double>(stored);
    }
    available += bound;
  }
  if (static_cast<double>(bytes) > available)
  {
    std::ostringstream why;
    why << "ReadInformation: the header asks for " << bytes << " bytes of image data but "
        << (this->SeriesFileNames.size() == 1 ? "the file" : "the files") << " can hold at most "
        << static_cast<long long>(available) << " (damaged or truncated file?): " << this->SeriesFileNames[0];
    this->SetError(why.str());
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkToolkitBridgeArchetypeImageSeriesReader::ReadInformation()
{
  // Everything an earlier read left is reset before the first step that can fail. NativeScalarType
  // matters most: VTK_VOID tells RequestData() that there is no valid header information.
  this->ErrorString.clear();
  this->ErrorKind = NoError;
  this->WarningString.clear();
  this->HeaderKeyValues.clear();
  this->MeasurementFrameMatrix->Identity();
  this->RasToIjkMatrix->Identity();
  this->IjkToRasMatrix->Identity();
  this->NumberOfComponents = 0;
  this->NativeScalarType = VTK_VOID;
  if (!this->FindSeriesFileNames())
  {
    return false;
  }
  const std::string& first = this->SeriesFileNames.front();

  // NRRD headers are checked by our own parser first: it refuses sizes the
  // file cannot hold before ITK allocates anything.
  vtkNew<vtkNrrdBridgeNRRDReader> nrrd;
  const bool isNrrd = nrrd->CanReadFile(first.c_str()) != 0;
  // Only the first file gets this check, and its warning becomes the reader's.
  if (isNrrd)
  {
    nrrd->SetFileName(first.c_str());
    if (!nrrd->ReadHeader())
    {
      this->SetError(std::string("ReadInformation: ") + nrrd->GetErrorString());
      return false;
    }
    this->WarningString = nrrd->GetWarningString();
  }
  else if (vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(first))
  {
    // Refused headers are refused again, with their reason, below; a data
    // file read from outside the header's folder is said.
    vtkNew<vtkToolkitBridgeMetaImageHeader> metaImage;
    if (metaImage->Read(first))
    {
      this->WarningString = metaImage->GetWarningString();
    }
  }

  FileInformation info;
  std::string why;
  if (!ReadFileInformation(first, info, why))
  {
    this->SetError("ReadInformation: " + why);
    return false;
  }
  const size_t slices = this->SeriesFileNames.size();
  this->NumberOfFileDimensions = static_cast<int>(info.NumberOfDimensions);
  for (int d = 0; d < 4; ++d)
  {
    this->FileDimensions[d] = static_cast<int>(info.Size[d]);
  }
  size_t components = info.NumberOfComponents;
  // A file of 64 x 64 x 30 x 20 becomes 30 slices of 20 components. With a fourth axis of length 1
  // the image is an ordinary volume and keeps its own components.
  if (info.NumberOfDimensions == 4 && info.Size[3] > 1)
  {
    if (components != 1)
    {
      this->SetError("ReadInformation: 4-D images with vector pixels are not supported: " + first);
      return false;
    }
    components = info.Size[3]; // the fourth axis becomes the components
  }
  if (slices > 1 && info.Size[2] != 1)
  {
    this->SetError("ReadInformation: a series must be made of 2-D images: " + first);
    return false;
  }
  // 0 accepts any number. The refusal has its own error kind, so that a caller can tell an image
  // meant for another reader from a damaged one.
  if (this->RequiredNumberOfComponents > 0 && components != static_cast<size_t>(this->RequiredNumberOfComponents))
  {
    std::ostringstream why2;
    why2 << "ReadInformation: the image has " << components << " components per voxel, this reader reads "
         << this->RequiredNumberOfComponents << ": " << first;
    this->SetError(why2.str(), ComponentsRefused);
    return false;
  }
  // Also sets ScalarSize, which the byte count and CheckDataSize() below depend on.
  this->NativeScalarType = VTKTypeFromComponent(info.ComponentType, this->ScalarSize);
  if (this->NativeScalarType == VTK_VOID)
  {
    this->SetError("ReadInformation: unsupported pixel component type " +
                   itk::ImageIOBase::GetComponentTypeAsString(info.ComponentType) + ": " + first);
    return false;
  }
  this->NumberOfComponents = static_cast<int>(components);
  this->Dimensions[0] = static_cast<int>(info.Size[0]);
  this->Dimensions[1] = static_cast<int>(info.Size[1]);
  // In a series the third axis counts the files, each of them one slice.
  this->Dimensions[2] = slices > 1 ? static_cast<int>(slices) : static_cast<int>(info.Size[2]);

  size_t bytes = 1;
  // Stops at the first product that would wrap. 512 x 512 x 100 voxels of one 2-byte component
  // give 52428800. The last test keeps the total under a quarter of the range, which leaves room
  // for later arithmetic on it.
  bool ok = MultiplyChecked(bytes, static_cast<size_t>(this->Dimensions[0]), bytes) &&
            MultiplyChecked(bytes, static_cast<size_t>(this->Dimensions[1]), bytes) &&
            MultiplyChecked(bytes, static_cast<size_t>(this->Dimensions[2]), bytes) &&
            MultiplyChecked(bytes, components, bytes) &&
            MultiplyChecked(bytes, static_cast<size_t>(this->ScalarSize), bytes) &&
            bytes < std::numeric_limits<size_t>::max() / 4;
  if (!ok)
  {
    this->SetError("ReadInformation: image too large: " + first);
    return false;
  }
  // NRRD files are left out because the parser above has already compared their sizes with the
  // file.
  if (!isNrrd && !this->CheckDataSize(bytes))
  {
    return false;
  }

  // Geometry (LPS), with the slice axis of a series from the slice positions.
  double spacing[3] = { info.Spacing[0], info.Spacing[1], info.Spacing[2] };
  double direction[3][3];
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      direction[r][c] = info.Direction[r][c];
    }
  }
  // Only the first and last headers are read here, to get the geometry early; RequestData() holds
  // each slice against the result.
  if (slices > 1)
  {
    FileInformation last;
    if (!ReadFileInformation(this->SeriesFileNames.back(), last, why))
    {
      this->SetError("ReadInformation: " + why);
      return false;
    }
    const double step[3] = { last.Origin[0] - info.Origin[0], last.Origin[1] - info.Origin[1],
      last.Origin[2] - info.Origin[2] };
    for (int r = 0; r < 3; ++r)
    {
      this->SeriesOrigin[r] = info.Origin[r];
      // The even step from slice to slice: with 16 slices from z = 10 to z = 40 it is 30 / 15 = 2.
      // RequestData() predicts the position of each slice from it.
      this->SeriesStep[r] = step[r] / static_cast<double>(slices - 1);
    }
    const double normal[3] = { direction[0][2], direction[1][2], direction[2][2] };
    // The spacing is the part of the step along the slice normal, so a sideways shift between
    // slices does not lengthen it.
    const double along = vtkMath::Dot(step, normal) / static_cast<double>(slices - 1);
    // Files without positions all have the same origin and give 0 here; they keep the spacing of
    // the first header.
    if (std::fabs(along) > 1e-6)
    {
      spacing[2] = std::fabs(along);
      if (along < 0.0)
      {
        // The slices run against the normal: for along = -2 the spacing becomes 2 and the third
        // axis is turned round, so that a growing k still follows the order of the files.
        for (int r = 0; r < 3; ++r)
        {
          direction[r][2] = -direction[r][2];
        }
      }
    }
  }
  // ITK's axes point left and posterior, RAS right and anterior: the first two rows change sign,
  // the third stays.
  const double toRas[3] = { -1.0, -1.0, 1.0 };
  vtkNew<vtkMatrix4x4> ijkToRas;
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      // Column c is the step in RAS from one voxel to the next along axis c.
      ijkToRas->SetElement(r, c, toRas[r] * direction[r][c] * spacing[c]);
    }
    ijkToRas->SetElement(r, 3, toRas[r] * info.Origin[r]);
  }
  // Moves the centre of the volume to the RAS origin. Five voxels 2 mm apart along an axis have
  // their centre 2 * 4 / 2 = 4 mm from the first, which therefore goes to -4. The column replaced
  // here is not used in the sum.
  if (!this->UseNativeOrigin)
  {
    for (int r = 0; r < 3; ++r)
    {
      double center = 0.0;
      for (int c = 0; c < 3; ++c)
      {
        center += ijkToRas->GetElement(r, c) * (this->Dimensions[c] - 1) / 2.0;
      }
      ijkToRas->SetElement(r, 3, -center);
    }
  }
  // Tested before the members are written: they keep the identity, and Invert() is not given a
  // singular matrix.
  if (ijkToRas->Determinant() == 0.0)
  {
    this->SetError("ReadInformation: the image directions are degenerate: " + first);
    return false;
  }
  this->IjkToRasMatrix->DeepCopy(ijkToRas);
  vtkMatrix4x4::Invert(ijkToRas, this->RasToIjkMatrix);
  for (int c = 0; c < 3; ++c)
  {
    this->Spacing[c] = spacing[c];
    // Taken from the matrix rather than the header, so that it follows the centring above.
    this->Origin[c] = ijkToRas->GetElement(c, 3);
    for (int r = 0; r < 3; ++r)
    {
      this->Directions[r][c] = toRas[r] * direction[r][c];
    }
  }

  // Header keys: ITK's dictionary, plus the NRRD pairs and frame from our parser.
  const itk::MetaDataDictionary& dictionary = info.IO->GetMetaDataDictionary();
  for (const std::string& key : dictionary.GetKeys())
  {
    std::string text;
    // Entries of a type without a text form are left out of the table.
    if (MetaDataToString(dictionary, key, text))
    {
      this->HeaderKeyValues[key] = text;
    }
  }
  if (info.Form)
  {
    // The keys of the NIfTI-1 form the image IO read, but the file's own
    // kind (the NIfTI library's codes): NIfTI-2 in a single file (4) or in
    // a header with its image (5). "vox_offset" is the file's already.
    this->HeaderKeyValues["nifti_type"] = info.Form->SingleFile ? "4" : "5";
  }
  if (isNrrd)
  {
    for (const auto& entry : nrrd->GetHeaderKeysMap())
    {
      // Written after ITK's keys, so the parser's value wins where both have the same key.
      this->HeaderKeyValues[entry.first] = entry.second;
    }
    this->MeasurementFrameMatrix->DeepCopy(nrrd->GetMeasurementFrameMatrix());
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkToolkitBridgeArchetypeImageSeriesReader::RequestInformation(vtkInformation*, vtkInformationVector**,
  vtkInformationVector* outputVector)
{
  if (!this->ReadInformation())
  {
    return 0;
  }
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  // Extents include both ends: 512 columns are 0 to 511.
  int extent[6] = { 0, this->Dimensions[0] - 1, 0, this->Dimensions[1] - 1, 0, this->Dimensions[2] - 1 };
  outInfo->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent, 6);
  const double spacing[3] = { 1.0, 1.0, 1.0 };
  const double origin[3] = { 0.0, 0.0, 0.0 };
  outInfo->Set(vtkDataObject::SPACING(), spacing, 3);
  outInfo->Set(vtkDataObject::ORIGIN(), origin, 3);
  // VTK_VOID as the output type stands for "as in the file".
  const int type = this->OutputScalarType == VTK_VOID ? this->NativeScalarType : this->OutputScalarType;
  vtkDataObject::SetPointDataActiveScalarInfo(outInfo, type, this->NumberOfComponents);
  return 1;
}

//----------------------------------------------------------------------------
int vtkToolkitBridgeArchetypeImageSeriesReader::RequestData(vtkInformation*, vtkInformationVector**,
  vtkInformationVector* outputVector)
{
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  vtkImageData* output = vtkImageData::SafeDownCast(outInfo->Get(vtkDataObject::DATA_OBJECT()));
  if (!output)
  {
    return 0;
  }
  // Drops the previous image first, so that a failed read leaves an empty output and not old
  // voxels.
  output->Initialize();
  if (this->NativeScalarType == VTK_VOID || this->SeriesFileNames.empty())
  {
    if (!this->ReadInformation())
    {
      return 0;
    }
  }
  // ReadInformation() has formed the same product with overflow checks, so it is not checked
  // again.
  const size_t tuples = static_cast<size_t>(this->Dimensions[0]) * static_cast<size_t>(this->Dimensions[1]) *
                        static_cast<size_t>(this->Dimensions[2]);
  const size_t values = tuples * static_cast<size_t>(this->NumberOfComponents);
  vtkSmartPointer<vtkDataArray> array;
  try
  {
    // CreateDataArray() hands over a reference; TakeReference() adopts it, where a plain
    // assignment would add a second one and leak the array.
    array.TakeReference(vtkDataArray::CreateDataArray(this->NativeScalarType));
    array->SetNumberOfComponents(this->NumberOfComponents);
    // Allocate() can report failure by its result as well as by an exception, so both are caught.
    // An image too large for the memory ends as an error of the reader.
    if (!array->Allocate(static_cast<vtkIdType>(values)))
    {
      this->SetError("ReadData: out of memory");
      return 0;
    }
    array->SetNumberOfTuples(static_cast<vtkIdType>(tuples));
  }
  catch (const std::bad_alloc&)
  {
    this->SetError("ReadData: out of memory");
    return 0;
  }
  unsigned char* buffer = static_cast<unsigned char*>(array->GetVoidPointer(0));
  // Exact, as the slice count is a factor of values: 512 x 512 x 100 shorts give 26214400 / 100 *
  // 2 = 524288 bytes for each slice.
  const size_t sliceBytes = values / static_cast<size_t>(this->Dimensions[2]) * static_cast<size_t>(this->ScalarSize);
  std::string why;
  if (this->SeriesFileNames.size() == 1)
  {
    FileInformation info;
    if (!ReadFileInformation(this->SeriesFileNames[0], info, why))
    {
      this->SetError("ReadData: " + why);
      return 0;
    }
    // The file must still be what the information step saw (it may have
    // been replaced since): the buffer was sized from that.
    int size = 0;
    bool same = static_cast<int>(info.NumberOfDimensions) == this->NumberOfFileDimensions &&
                VTKTypeFromComponent(info.ComponentType, size) == this->NativeScalarType;
    for (int d = 0; d < 4; ++d)
    {
      same = same && static_cast<int>(info.Size[d]) == this->FileDimensions[d];
    }
    // When the fourth axis serves as components, the file itself still has one component per voxel
    // and NumberOfComponents holds the length of that axis.
    const size_t fileComponents = this->NumberOfFileDimensions == 4 && this->FileDimensions[3] > 1
                                    ? 1
                                    : static_cast<size_t>(this->NumberOfComponents);
    same = same && info.NumberOfComponents == fileComponents;
    if (!same)
    {
      this->SetError("ReadData: the file changed since its header was read: " + this->SeriesFileNames[0]);
      return 0;
    }
    if (!ReadFilePixels(info, buffer, why))
    {
      this->SetError("ReadData: " + why);
      return 0;
    }
  }
  else
  {
    const double stepLength = std::sqrt(vtkMath::Dot(this->SeriesStep, this->SeriesStep));
    double firstDirection[3][2] = { { 0, 0 }, { 0, 0 }, { 0, 0 } };
    for (size_t slice = 0; slice < this->SeriesFileNames.size(); ++slice)
    {
      FileInformation info;
      if (!ReadFileInformation(this->SeriesFileNames[slice], info, why))
      {
        this->SetError("ReadData: " + why);
        return 0;
      }
      // Every slice lies in the plane of the first: slices of another
      // orientation (a series that alternates between two) would be stacked
      // as if they were parallel.
      double turned = 0.0;
      // The first slice is compared with itself and gives 0. Only the two in-plane axes count,
      // since for a 2-D file the third was computed from them.
      for (int r = 0; r < 3; ++r)
      {
        for (int c = 0; c < 2; ++c)
        {
          if (slice == 0)
          {
            firstDirection[r][c] = info.Direction[r][c];
          }
          turned = std::max(turned, std::abs(info.Direction[r][c] - firstDirection[r][c]));
        }
      }
      // From an axis-aligned first slice this allows a turn of about 0.006 degrees, enough for
      // rounding in the headers.
      if (turned > 1e-4)
      {
        this->SetError("ReadData: slice " + std::to_string(slice + 1) + " of " +
                       std::to_string(this->SeriesFileNames.size()) + " (" + this->SeriesFileNames[slice] +
                       ") has another orientation than the first: the series holds images of more than one "
                       "orientation and makes no one volume (the DICOM module offers each orientation as a volume "
                       "of its own)");
        return 0;
      }
      // The volume puts its slices at even steps from the first to the last:
      // a slice elsewhere (a missing or damaged file, uneven spacing) would
      // be shown where it was not taken.
      if (stepLength > 1e-6)
      {
        double offset[3];
        for (int r = 0; r < 3; ++r)
        {
          // The full 3-D distance from the predicted position, so a sideways shift counts as well.
          // With a step of 2 mm along z, slice index 5 belongs 10 mm past the first; found at 12
          // mm it is 2 mm off, more than the 0.4 mm allowed below.
          offset[r] = info.Origin[r] - (this->SeriesOrigin[r] + static_cast<double>(slice) * this->SeriesStep[r]);
        }
        const double distance = std::sqrt(vtkMath::Dot(offset, offset));
        if (distance > 0.2 * stepLength)
        {
          std::ostringstream message;
          message << "ReadData: slice " << slice + 1 << " of " << this->SeriesFileNames.size() << " ("
                  << this->SeriesFileNames[slice] << ") lies " << distance
                  << " mm from where evenly spaced slices put it: the series is not evenly spaced";
          // Damaged files left out by FindSeriesFileNames() explain a gap better than missing
          // ones, so they are named when there are any.
          if (!this->LeftOutFileNames.empty())
          {
            message << ", and " << this->LeftOutFileNames.size() << " damaged file(s) of its folder could not be read ("
                    << this->LeftOutFileNames.front() << (this->LeftOutFileNames.size() > 1 ? ", ..." : "") << ")";
          }
          else
          {
            message << " (are files of it missing?)";
          }
          this->SetError(message.str());
          return 0;
        }
      }
      int size = 0;
      // Must come before the pixels are read: it ensures that this slice fills exactly sliceBytes
      // at its place, and that the last one does not run past the end of the buffer.
      if (info.Size[0] != static_cast<size_t>(this->Dimensions[0]) ||
          info.Size[1] != static_cast<size_t>(this->Dimensions[1]) || info.Size[2] != 1 || info.Size[3] != 1 ||
          static_cast<int>(info.NumberOfComponents) != this->NumberOfComponents ||
          VTKTypeFromComponent(info.ComponentType, size) != this->NativeScalarType)
      {
        this->SetError(
          "ReadData: the slices of the series differ in size or pixel type: " + this->SeriesFileNames[slice]);
        return 0;
      }
      if (!ReadFilePixels(info, buffer + slice * sliceBytes, why))
      {
        this->SetError("ReadData: " + why);
        return 0;
      }
    }
  }

  // A fourth axis read as components: interleave it.
  if (this->NumberOfFileDimensions == 4 && this->FileDimensions[3] > 1)
  {
    vtkSmartPointer<vtkDataArray> interleaved;
    // A second array of the same type: a copy in place would overwrite values not yet moved. Both
    // exist until the swap below.
    interleaved.TakeReference(array->NewInstance());
    interleaved->SetNumberOfComponents(this->NumberOfComponents);
    interleaved->SetNumberOfTuples(static_cast<vtkIdType>(tuples));
    const size_t elementSize = static_cast<size_t>(this->ScalarSize);
    unsigned char* out = static_cast<unsigned char*>(interleaved->GetVoidPointer(0));
    const size_t components = static_cast<size_t>(this->NumberOfComponents);
    for (size_t c = 0; c < components; ++c)
    {
      for (size_t t = 0; t < tuples; ++t)
      {
        // The file stores whole volumes one after the other, VTK wants the components of a voxel
        // side by side. With 2 voxels and 3 components, a0 a1 b0 b1 c0 c1 becomes a0 b0 c0 a1 b1
        // c1: for c = 1, t = 0 element 2 goes to place 1.
        std::memcpy(out + (t * components + c) * elementSize, buffer + (c * tuples + t) * elementSize, elementSize);
      }
    }
    // Releases the old array; buffer pointed into it and must not be used from here on.
    array = interleaved;
  }

  // After the interleaving, which moves elements of the native ScalarSize.
  if (this->OutputScalarType != VTK_VOID && this->OutputScalarType != this->NativeScalarType)
  {
    vtkSmartPointer<vtkDataArray> converted;
    converted.TakeReference(vtkDataArray::CreateDataArray(this->OutputScalarType));
    if (!converted)
    {
      this->SetError("ReadData: invalid output scalar type");
      return 0;
    }
    converted->DeepCopy(array);
    array = converted;
  }
  if (this->SeriesFileNames.size() > 1 && !this->LeftOutFileNames.empty())
  {
    std::ostringstream message;
    message << this->LeftOutFileNames.size() << " damaged file(s) of the folder of " << this->SeriesFileNames.front()
            << " could not be read and are not part of the volume (" << this->LeftOutFileNames.front()
            << (this->LeftOutFileNames.size() > 1 ? ", ..." : "") << ")";
    // The pipeline may run this step again without a new ReadInformation(), which is what clears
    // the warnings: the same sentence is not added twice.
    if (this->WarningString.find(message.str()) == std::string::npos)
    {
      this->WarningString += (this->WarningString.empty() ? "" : "; ") + message.str();
    }
  }
  array->SetName("ImageScalars");
  output->SetExtent(0, this->Dimensions[0] - 1, 0, this->Dimensions[1] - 1, 0, this->Dimensions[2] - 1);
  output->SetSpacing(1.0, 1.0, 1.0);
  output->SetOrigin(0.0, 0.0, 0.0);
  // The image takes its own reference, so the voxels outlive the local pointer without being
  // copied.
  output->GetPointData()->SetScalars(array);
  return 1;
}

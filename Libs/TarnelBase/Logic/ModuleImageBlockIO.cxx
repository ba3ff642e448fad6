/*
 * Lets ITK's image readers and writers exchange volumes with ModuleImageBlock objects in memory
 * instead of files. Once RegisterModuleImageBlockIOFactory has run, ITK gets the image IO from the
 * factory and can pick it for file names that are block names. For a read, ReadImageInformation
 * sets size, type and geometry from the block before Read copies the voxels; a write is done by
 * Write alone. These methods look the block up through FindBlock, which throws when there is none.
 */
#include "ModuleImageBlockIO.h"

#include <ModuleImageBlock.h>

#include <itkImageIOBase.h>
#include <itkObjectFactoryBase.h>
#include <itkVersion.h>

#include <mutex>

// Write stores ITK's LONG and ULONG voxels under 64-bit codes, which is right only where long has
// eight bytes; elsewhere the build stops here.
static_assert(sizeof(long) == 8, "64-bit long expected");

namespace itk
{
/// Reads the input blocks and writes the output blocks of the tools that
/// run in this process. The file name is the block's name.
class ModuleImageBlockIO : public ImageIOBase
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ModuleImageBlockIO);
  using Self = ModuleImageBlockIO;
  using Superclass = ImageIOBase;
  using Pointer = SmartPointer<Self>;
  itkNewMacro(Self);
  itkTypeMacro(ModuleImageBlockIO, ImageIOBase);

  // Decides by the name alone. Whether a block is registered under that name shows only in
  // FindBlock, whose message then tells the user more than a refusal here would.
  bool CanReadFile(const char* name) override { return name && ModuleImageBlockRegistry::IsBlockName(name); }
  bool CanWriteFile(const char* name) override { return this->CanReadFile(name); }
  bool SupportsDimension(unsigned long dimension) override { return dimension >= 1 && dimension <= 3; }

  void ReadImageInformation() override
  {
    std::shared_ptr<ModuleImageBlock> block = this->FindBlock();
    if (!block->HasData())
    {
      itkExceptionMacro(
        "Cannot read " << this->m_FileName << ": it names a volume the tool is to write, which holds nothing yet.");
    }
    const ModuleImageBlock::Geometry geometry = block->GetGeometry();
    IOComponentEnum component = IOComponentEnum::UNKNOWNCOMPONENTTYPE;
    switch (geometry.Component)
    {
      case ModuleImageBlock::UInt8: component = IOComponentEnum::UCHAR; break;
      case ModuleImageBlock::Int8: component = IOComponentEnum::CHAR; break;
      case ModuleImageBlock::UInt16: component = IOComponentEnum::USHORT; break;
      case ModuleImageBlock::Int16: component = IOComponentEnum::SHORT; break;
      case ModuleImageBlock::UInt32: component = IOComponentEnum::UINT; break;
      case ModuleImageBlock::Int32: component = IOComponentEnum::INT; break;
      // 64-bit integers as the file formats report them.
      case ModuleImageBlock::UInt64: component = IOComponentEnum::ULONGLONG; break;
      case ModuleImageBlock::Int64: component = IOComponentEnum::LONGLONG; break;
      case ModuleImageBlock::Float32: component = IOComponentEnum::FLOAT; break;
      case ModuleImageBlock::Float64: component = IOComponentEnum::DOUBLE; break;
      default: itkExceptionMacro("Cannot read " << this->m_FileName << ": unknown voxel type.");
    }
    // A block is reported with three dimensions even when a 2D image was written to it; its third
    // size is then 1.
    this->SetNumberOfDimensions(3);
    for (unsigned int axis = 0; axis < 3; ++axis)
    {
      this->SetDimensions(axis, static_cast<SizeValueType>(geometry.Dimensions[axis]));
      this->SetSpacing(axis, geometry.Spacing[axis]);
      this->SetOrigin(axis, geometry.Origin[axis]);
      // Direction is indexed by image axis first, which matches ITK's one vector per axis, so
      // nothing is transposed.
      this->SetDirection(axis, std::vector<double>(geometry.Direction[axis], geometry.Direction[axis] + 3));
    }
    this->SetComponentType(component);
    this->SetNumberOfComponents(geometry.NumberOfComponents);
    // Write hands over the number of components but not ITK's pixel type, so an RGB image comes
    // back as a vector of three components.
    this->SetPixelType(geometry.NumberOfComponents == 1 ? IOPixelEnum::SCALAR : IOPixelEnum::VECTOR);
  }

  void Read(void* buffer) override
  {
    std::shared_ptr<ModuleImageBlock> block = this->FindBlock();
    std::string error;
    // The size follows from what ReadImageInformation set, so that must have run before: 10 x 10 x
    // 10 voxels of Int16 with one component make 2000 bytes.
    if (!block->CopyData(buffer, static_cast<std::size_t>(this->GetImageSizeInBytes()), error))
    {
      itkExceptionMacro("Cannot read " << this->m_FileName << ": " << error << ".");
    }
  }

  // Nothing to do here, as Write hands over geometry and voxels together.
  void WriteImageInformation() override {}

  void Write(const void* buffer) override
  {
    std::shared_ptr<ModuleImageBlock> block = this->FindBlock();
    ModuleImageBlock::Geometry geometry;
    switch (this->GetComponentType())
    {
      case IOComponentEnum::UCHAR: geometry.Component = ModuleImageBlock::UInt8; break;
      case IOComponentEnum::CHAR: geometry.Component = ModuleImageBlock::Int8; break;
      case IOComponentEnum::USHORT: geometry.Component = ModuleImageBlock::UInt16; break;
      case IOComponentEnum::SHORT: geometry.Component = ModuleImageBlock::Int16; break;
      case IOComponentEnum::UINT: geometry.Component = ModuleImageBlock::UInt32; break;
      case IOComponentEnum::INT: geometry.Component = ModuleImageBlock::Int32; break;
      // The long and long long types share a block code, so an image written as ULONG is read back
      // as ULONGLONG.
      case IOComponentEnum::ULONG:
      case IOComponentEnum::ULONGLONG: geometry.Component = ModuleImageBlock::UInt64; break;
      case IOComponentEnum::LONG:
      case IOComponentEnum::LONGLONG: geometry.Component = ModuleImageBlock::Int64; break;
      case IOComponentEnum::FLOAT: geometry.Component = ModuleImageBlock::Float32; break;
      case IOComponentEnum::DOUBLE: geometry.Component = ModuleImageBlock::Float64; break;
      default:
        itkExceptionMacro("Cannot write " << this->m_FileName << ": voxels of type "
                                          << ImageIOBase::GetComponentTypeAsString(this->GetComponentType())
                                          << " cannot be handed over in memory.");
    }
    const unsigned int dimensions = this->GetNumberOfDimensions();
    if (dimensions < 1 || dimensions > 3)
    {
      itkExceptionMacro("Cannot write " << this->m_FileName << ": the image has " << dimensions
                                        << " dimensions; up to three are handed over in memory.");
    }
    for (unsigned int axis = 0; axis < dimensions; ++axis)
    {
      geometry.Dimensions[axis] = static_cast<std::size_t>(this->GetDimensions(axis));
      geometry.Spacing[axis] = this->GetSpacing(axis);
      geometry.Origin[axis] = this->GetOrigin(axis);
      const std::vector<double> direction = this->GetDirection(axis);
      for (unsigned int row = 0; row < 3; ++row)
      {
        // A 2D image has two numbers per axis, so (0, 1) for axis 1 becomes (0, 1, 0). A missing
        // number on the diagonal would become 1.
        geometry.Direction[axis][row] = row < direction.size() ? direction[row] : (row == axis ? 1.0 : 0.0);
      }
    }
    for (unsigned int axis = dimensions; axis < 3; ++axis)
    {
      // A 256 x 256 image is stored as 256 x 256 x 1. Spacing, origin and direction of the added
      // axes stay as a new Geometry has them.
      geometry.Dimensions[axis] = 1;
    }
    geometry.NumberOfComponents = this->GetNumberOfComponents();
    std::string error;
    if (!block->Store(geometry, buffer, static_cast<std::size_t>(this->GetImageSizeInBytes()), error))
    {
      itkExceptionMacro("Cannot write " << this->m_FileName << ": " << error << ".");
    }
  }

protected:
  ModuleImageBlockIO() = default;
  ~ModuleImageBlockIO() override = default;

private:
  std::shared_ptr<ModuleImageBlock> FindBlock() const
  {
    // The shared pointer keeps the block alive until the calling method is done with it, even if
    // the registry lets go of it meanwhile.
    std::shared_ptr<ModuleImageBlock> block = ModuleImageBlockRegistry::Find(this->m_FileName);
    if (!block)
    {
      itkExceptionMacro("No volume is handed over in memory under the name \""
                        << this->m_FileName
                        << "\": such names are made by the application for the tool it runs in its process, and"
                           " only for the length of that run.");
    }
    return block;
  }
};

class ModuleImageBlockIOFactory : public ObjectFactoryBase
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ModuleImageBlockIOFactory);
  using Self = ModuleImageBlockIOFactory;
  using Superclass = ObjectFactoryBase;
  using Pointer = SmartPointer<Self>;
  itkFactorylessNewMacro(Self);
  itkTypeMacro(ModuleImageBlockIOFactory, ObjectFactoryBase);

  // ITK compares this with its own version when the factory is registered.
  const char* GetITKSourceVersion() const override { return ITK_SOURCE_VERSION; }
  const char* GetDescription() const override { return "Volumes handed over in memory to command-line tools"; }

protected:
  ModuleImageBlockIOFactory()
  {
    // Offers the image IO under itkImageIOBase, the class name by which ITK collects the
    // candidates for a file name; true enables the override.
    this->RegisterOverride("itkImageIOBase", "itkModuleImageBlockIO", "Volumes handed over in memory", true,
      CreateObjectFunction<ModuleImageBlockIO>::New());
  }
  ~ModuleImageBlockIOFactory() override = default;
};
} // namespace itk

namespace tarnel_itk
{
void RegisterModuleImageBlockIOFactory()
{
  // Repeated or concurrent calls add no second factory. If the registration throws, the flag stays
  // unset and a later call tries again.
  static std::once_flag once;
  std::call_once(once, []() {
    // ITK takes the first candidate that accepts the name, so the front position lets this IO
    // answer before those for file formats.
    itk::ObjectFactoryBase::RegisterFactory(itk::ModuleImageBlockIOFactory::New(),
      itk::ObjectFactoryBase::InsertionPositionEnum::INSERT_AT_FRONT);
  });
}
} // namespace tarnel_itk

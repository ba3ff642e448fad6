#ifndef ModuleImageBlock_h
#define ModuleImageBlock_h

#include "CliDescriptionParserExport.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

/// A volume handed to a tool that runs in the host's process, or taken back
/// from it, without a file: the voxel grid in the tool's LPS convention, the
/// voxel component type and count, and the voxels.
///
/// An input block points at voxels its host keeps alive and unchanged in
/// size for as long as the block is registered; a tool reads them by
/// copying. An output block starts empty; a tool's write stores a copy of
/// what it wrote, which the host then takes over.
///
/// Tools reach a block only by its name (ModuleImageBlockRegistry), never
/// by an address.
class CLIDESCRIPTIONPARSER_EXPORT ModuleImageBlock
{
public:
  enum ComponentType
  {
    UnknownComponent = 0,
    UInt8,
    Int8,
    UInt16,
    Int16,
    UInt32,
    Int32,
    UInt64,
    Int64,
    Float32,
    Float64
  };
  /// Bytes of one component; 0 for an unknown type.
  static std::size_t GetComponentSize(ComponentType type);

  struct Geometry
  {
    /// Voxels along each axis (1 for the axes of a smaller image).
    std::size_t Dimensions[3] = { 0, 0, 0 };
    double Spacing[3] = { 1.0, 1.0, 1.0 };
    /// Position of the first voxel's centre (LPS).
    double Origin[3] = { 0.0, 0.0, 0.0 };
    /// Direction[axis] is the unit vector of a voxel axis (LPS).
    double Direction[3][3] = { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } };
    ComponentType Component = UnknownComponent;
    unsigned int NumberOfComponents = 1;

    std::size_t GetNumberOfVoxels() const { return this->Dimensions[0] * this->Dimensions[1] * this->Dimensions[2]; }
    /// Bytes of the voxels (0 when the type is unknown).
    std::size_t GetDataSize() const
    {
      return this->GetNumberOfVoxels() * this->NumberOfComponents * GetComponentSize(this->Component);
    }
    /// The matrix from voxel indices to RAS positions, row by row (16
    /// values): the grid that a volume file of this geometry gives a volume.
    void GetIJKToRAS(double matrix[16]) const;
  };

  /// A block holding \a data, which must be geometry.GetDataSize() bytes.
  /// The caller keeps the voxels alive until the block is unregistered.
  static std::shared_ptr<ModuleImageBlock> NewInput(const Geometry& geometry, const void* data);
  /// An empty block that a tool's write fills.
  static std::shared_ptr<ModuleImageBlock> NewOutput();

  ~ModuleImageBlock();
  ModuleImageBlock(const ModuleImageBlock&) = delete;
  ModuleImageBlock& operator=(const ModuleImageBlock&) = delete;

  bool IsOutput() const { return this->Output; }
  /// The grid of the voxels held: an input's, or what a tool wrote.
  Geometry GetGeometry() const;
  /// Whether the block holds voxels (an output only once written).
  bool HasData() const;

  /// Copies the voxels into \a buffer of \a bytes bytes. False, with the
  /// reason, when the block holds no voxels or another amount.
  bool CopyData(void* buffer, std::size_t bytes, std::string& error) const;

  /// Stores a copy of the voxels a tool wrote into an output block, in
  /// place of an earlier write. False, with the reason, for an input block,
  /// an unknown component type, a size that does not match the grid, or
  /// too little memory.
  bool Store(const Geometry& geometry, const void* voxels, std::size_t bytes, std::string& error);

  /// Hands the stored voxels of an output block to the caller, who frees
  /// them with std::free; null when nothing was written. The block is empty
  /// afterwards.
  void* TakeData(Geometry& geometry);

private:
  explicit ModuleImageBlock(bool output);

  const bool Output;
  mutable std::mutex Mutex;
  Geometry Grid;
  const void* InputData = nullptr;
  void* WrittenData = nullptr;
};

/// The blocks that a host running tools in its process has handed out, by
/// name.
///
/// A name is "tarnel:" followed by a text that is never handed out twice in
/// a process. A tool's image IO resolves a name only through this registry,
/// so a name typed by a user, given to a program or kept from an earlier
/// run names no block and is refused; nothing is ever read from or written
/// to an address a name might spell. Thread-safe.
class CLIDESCRIPTIONPARSER_EXPORT ModuleImageBlockRegistry
{
public:
  /// Registers \a block and returns its new name; \a label (a node ID, for
  /// instance) is appended for the messages that name it.
  static std::string Register(const std::shared_ptr<ModuleImageBlock>& block, const std::string& label);
  /// Removes a name; nothing happens for a name that is not registered.
  static void Unregister(const std::string& name);
  /// The block of a registered name, or null.
  static std::shared_ptr<ModuleImageBlock> Find(const std::string& name);
  /// Whether \a name has the form of a block name (registered or not): a
  /// name the tools never take for a file.
  static bool IsBlockName(const std::string& name);
  /// Blocks registered now.
  static std::size_t GetNumberOfBlocks();
  /// Names handed out since the process started.
  static std::size_t GetNumberOfNamesGiven();
};

#endif

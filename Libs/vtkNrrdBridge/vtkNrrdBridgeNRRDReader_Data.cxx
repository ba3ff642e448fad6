// The data reading of vtkNrrdBridgeNRRDReader: the size checks, raw, gzip
// and text data, and the frames of a sequence.
#include "vtkNrrdBridgeNRRDReader.h"
#include "vtkNrrdBridgeNRRDReader_p.h"

#include "tarnelImageDataFile.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtksys/SystemTools.hxx>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <sstream>

#include <sys/stat.h>

namespace
{
// deflate never compresses better than about 1032:1
const double MaximumGzipRatio = 1032.0;

// Works in place and reverses the bytes of one value after another, so four bytes 01 02 03 04
// become 04 03 02 01. The size is that of one value, not of the block; a size of 1 changes
// nothing.
void SwapBytes(void* data, size_t count, int size)
{
  unsigned char* bytes = static_cast<unsigned char*>(data);
  for (size_t i = 0; i < count; ++i, bytes += size)
  {
    std::reverse(bytes, bytes + size);
  }
}
} // namespace

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::CheckDataSize(std::string& dataPath, long long& dataOffset)
{
  // The readers multiply these same factors again without a check, so this method has to succeed
  // before they run. The limit of half the long long range also keeps the casts of the byte count
  // to long long further down from turning negative.
  size_t values = 0;
  size_t bytes = 0;
  if (!MultiplyChecked(this->NumberOfTuples, static_cast<size_t>(this->NumberOfFileComponents), values) ||
      !MultiplyChecked(values, static_cast<size_t>(this->FileScalarSize), bytes) ||
      bytes > static_cast<size_t>(std::numeric_limits<long long>::max() / 2))
  {
    this->SetError("ReadHeader: image too large");
    return false;
  }
  // Attached data starts inside the header file, right where the header parsing left DataOffset. A
  // detached file is read from its first byte, before the line and byte skips are applied.
  if (this->DataFile.empty())
  {
    dataPath = this->FileName;
    dataOffset = this->DataOffset;
  }
  else
  {
    dataPath = this->DataFile;
    // For a header /data/a.nhdr with the data file "a.raw" this gives /data/a.raw, whatever the
    // current folder of the process is.
    if (!vtksys::SystemTools::FileIsFullPath(dataPath))
    {
      // Relative to the header's folder (the current folder for a bare name).
      const std::string folder = vtksys::SystemTools::GetFilenamePath(this->FileName);
      dataPath = (folder.empty() ? std::string(".") : folder) + "/" + dataPath;
    }
    dataOffset = 0;
  }
  if (!this->DataFile.empty())
  {
    std::string why;
    std::string outside;
    if (!tarnel::CheckDetachedDataFile(this->FileName, dataPath, why, outside))
    {
      this->SetError("ReadHeader: " + why);
      return false;
    }
    if (!outside.empty() && this->WarningString.find(outside) == std::string::npos)
    {
      // Checked again before each read: said once.
      this->WarningString += (this->WarningString.empty() ? "" : "; ") + outside;
    }
  }
  if (!vtksys::SystemTools::FileExists(dataPath, true))
  {
    this->SetError("ReadHeader: data file not found: " + dataPath);
    return false;
  }
  if (!IsRegularFile(dataPath.c_str()))
  {
    this->SetError("ReadHeader: the data file is not a regular file: " + dataPath);
    return false;
  }
  const long long fileSize = static_cast<long long>(vtksys::SystemTools::FileLength(dataPath));
  // Line skips are taken as they come in ReadRawData; here they can only
  // shorten what is available, so the bound below stays valid.
  long long available = fileSize - dataOffset;
  if (this->ByteSkip > 0)
  {
    available -= this->ByteSkip;
  }
  if (available < 0)
  {
    available = 0;
  }
  std::ostringstream why;
  if (this->Encoding == "raw")
  {
    // More bytes than needed are accepted; what follows the data is left unread. For a byte skip
    // of -1 this test is also what keeps the start position, counted back from the file's end,
    // from falling before dataOffset.
    if (static_cast<long long>(bytes) > available)
    {
      why << "ReadHeader: the file holds " << available << " bytes of data but the header needs " << bytes
          << " (truncated file or wrong sizes)";
      this->SetError(why.str());
      return false;
    }
  }
  else if (this->Encoding == "gzip")
  {
    // An upper bound that stops absurd sizes before memory is allocated: 1000 compressed bytes are
    // accepted for at most 1,033,024 decompressed ones. Data that passes can still be too short,
    // which shows when it is decoded. The arithmetic is in double so that the product cannot
    // overflow.
    if (static_cast<double>(bytes) > static_cast<double>(available) * MaximumGzipRatio + 1024.0)
    {
      why << "ReadHeader: " << available << " bytes of compressed data cannot hold the " << bytes
          << " bytes the header needs";
      this->SetError(why.str());
      return false;
    }
  }
  else // text: every value takes at least one character and a separator
  {
    // The last value needs no separator, so n values take at least 2n - 1 characters. The five
    // bytes "1 2 3" can hold (5 + 1) / 2 = 3 values, and four bytes can hold 2.
    if (values > 0 && static_cast<long long>(values) > (available + 1) / 2)
    {
      why << "ReadHeader: " << available << " bytes of text cannot hold the " << values << " values the header needs";
      this->SetError(why.str());
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::OpenDataStream(const std::string& path, long long offset, std::ifstream& is)
{
  // Binary mode keeps line ends untranslated, so that the offsets count real bytes of the file.
  is.open(path, std::ios::binary);
  if (!is)
  {
    this->SetError("ReadData: cannot open data file " + path);
    return false;
  }
  is.seekg(static_cast<std::streamoff>(offset));
  std::string line;
  bool tooLong = false;
  // Lines are counted from the data offset, not from the start of the file. The stream is left
  // just behind the last skipped line; a byte skip is up to the caller, because raw data counts it
  // in file bytes and gzip data in decompressed bytes.
  for (long long i = 0; i < this->LineSkip; ++i)
  {
    if (!ReadLine(is, line, tooLong))
    {
      this->SetError("ReadData: cannot skip the lines the header asks for");
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
class vtkNrrdBridgeNRRDReader::DataSink
{
public:
  // A reader alternates the two calls: it asks for room, writes no more than the size returned,
  // then reports how much it wrote. It may fill less than the room; it then has to ask again,
  // since the next write position can be elsewhere.
  virtual ~DataSink() = default;
  /// Room for the next bytes (\a size: how many; at least one).
  virtual unsigned char* Room(size_t& size) = 0;
  /// \a size bytes were put at the start of the room given last.
  virtual void Filled(size_t size) = 0;
};

namespace
{
/// All the data into one buffer.
class BufferSink : public vtkNrrdBridgeNRRDReader::DataSink
{
public:
  // The buffer stays owned by the caller and has to outlive the sink. It must hold the given
  // number of bytes.
  BufferSink(void* buffer, size_t bytes)
    : Buffer(static_cast<unsigned char*>(buffer))
    , Bytes(bytes)
  {
  }
  unsigned char* Room(size_t& size) override
  {
    // Keeps the promise of at least one byte even when the buffer is full. That extra byte does
    // not exist, so a reader must also limit its writes to the bytes still missing, as ReadRawData
    // and ReadGzipData do.
    size = std::max<size_t>(this->Bytes - this->Produced, 1);
    return this->Buffer + this->Produced;
  }
  void Filled(size_t size) override { this->Produced += size; }

private:
  unsigned char* Buffer;
  size_t Bytes;
  size_t Produced = 0;
};

/// The data decoded and dropped (a check that all of it is there).
class DiscardSink : public vtkNrrdBridgeNRRDReader::DataSink
{
public:
  unsigned char* Room(size_t& size) override
  {
    // The same scratch block is given out each time, so a new piece overwrites the last one and
    // memory use stays at 64 KiB whatever the size of the image.
    size = sizeof(this->Scratch);
    return this->Scratch;
  }
  void Filled(size_t) override {}

private:
  unsigned char Scratch[1 << 16];
};

/// Hands the values of the file out to the frames, a piece at a time: each
/// value goes to the frame of its position along the item axis, at the
/// voxel of its spatial position and the component of its position along
/// the other non-spatial axis. The pieces are whole runs of the file's first
/// axis, so that a run goes to consecutive places of one frame (or, when the
/// item axis is the first, to one place of each frame).
template <typename T>
class FrameScatter
{
public:
  // The frames are borrowed pointers, one per position along the item axis, each with room for all
  // voxels times components. T only has to match the width of a value: values are moved as bit
  // patterns, so floating-point data passes through an unsigned type unchanged.
  FrameScatter(const std::vector<long long>& sizes, int itemAxis, const std::vector<long long>& strides,
    std::vector<T*> frames)
    : Sizes(sizes)
    , ItemAxis(itemAxis)
    , Strides(strides)
    , Frames(std::move(frames))
    , Position(sizes.size(), 0)
  {
  }
  /// \a count values (whole runs) of the file, in file order.
  void Scatter(const T* values, size_t count)
  {
    // The position reached is kept between calls, so the file can come in any number of pieces,
    // provided they arrive in file order and each is a whole number of runs. Values of an
    // incomplete run at the end would be left out.
    const size_t run = static_cast<size_t>(this->Sizes[0]);
    for (size_t done = 0; done + run <= count; done += run, values += run)
    {
      if (this->ItemAxis == 0)
      {
        // Neighbouring values belong to different frames here. With three items, the first run v0
        // v1 v2 goes to place 0 of frames 0, 1 and 2, and the next run to the following place in
        // each.
        for (size_t i = 0; i < run; ++i)
        {
          this->Frames[i][this->Offset] = values[i];
        }
      }
      else if (this->Strides[0] == 1)
      {
        // The run is contiguous in the frame too, either because the first axis is the component
        // axis or because it is the first spatial axis of frames with one component. One block
        // copy does it.
        std::memcpy(this->Frames[this->Frame] + this->Offset, values, run * sizeof(T));
      }
      else
      {
        // The first axis is spatial but the frame has several components, stored along a later
        // file axis. With three components the values of a run go to places 0, 3, 6 and so on,
        // leaving the gaps for the runs of the other components.
        T* target = this->Frames[this->Frame] + this->Offset;
        const size_t stride = static_cast<size_t>(this->Strides[0]);
        for (size_t i = 0; i < run; ++i)
        {
          target[i * stride] = values[i];
        }
      }
      this->Advance();
    }
  }

private:
  /// To the start of the next run.
  void Advance()
  {
    // Counts like an odometer over the axes after the first. With sizes 2, 3, 4, item axis 2 and
    // strides 1 and 2, the runs start at offsets 0, 2, 4 of frame 0; the next step reaches 6, goes
    // back to 0 and moves on to frame 1.
    for (size_t a = 1; a < this->Sizes.size(); ++a)
    {
      const bool item = static_cast<int>(a) == this->ItemAxis;
      ++this->Position[a];
      if (item)
      {
        ++this->Frame;
      }
      else
      {
        this->Offset += static_cast<size_t>(this->Strides[a]);
      }
      if (this->Position[a] < this->Sizes[a])
      {
        return;
      }
      // This axis is at its end: its whole contribution is taken back, and the loop carries into
      // the next axis. After the last run of the file all axes have carried, which brings the
      // frame and the offset back to 0.
      this->Position[a] = 0;
      if (item)
      {
        this->Frame -= static_cast<size_t>(this->Sizes[a]);
      }
      else
      {
        this->Offset -= static_cast<size_t>(this->Strides[a] * this->Sizes[a]);
      }
    }
  }

  const std::vector<long long> Sizes;
  const int ItemAxis;
  const std::vector<long long> Strides; // per file axis, in values of a frame (unused for the item axis)
  const std::vector<T*> Frames;
  std::vector<long long> Position; // of the current run, per file axis (the first unused)
  size_t Frame = 0;
  size_t Offset = 0;
};

/// The data into the frames of a series, through a buffer of bounded size.
class FrameSink : public vtkNrrdBridgeNRRDReader::DataSink
{
public:
  FrameSink(const std::vector<long long>& sizes, int itemAxis, const std::vector<long long>& strides,
    const std::vector<void*>& frames, int valueSize, bool swap)
    : ValueSize(valueSize)
    , Swap(swap)
  {
    // Just one of the four scatterers is made, chosen by the width of a value and not by its type.
    // Scatter switches on the same width, so the two switches have to agree; the default stands
    // for 8 bytes.
    switch (valueSize)
    {
      case 1: this->Scatter1 = Make<uint8_t>(sizes, itemAxis, strides, frames); break;
      case 2: this->Scatter2 = Make<uint16_t>(sizes, itemAxis, strides, frames); break;
      case 4: this->Scatter4 = Make<uint32_t>(sizes, itemAxis, strides, frames); break;
      default: this->Scatter8 = Make<uint64_t>(sizes, itemAxis, strides, frames); break;
    }
    // About a megabyte of whole runs.
    const size_t runBytes = static_cast<size_t>(sizes[0]) * static_cast<size_t>(valueSize);
    // A run of 256 two-byte values is 512 bytes, which gives 2048 runs or exactly 1 MiB. A run
    // longer than that still gets a buffer of one full run, as a run must not be split between two
    // calls of the scatterer.
    this->Buffer.resize(std::max<size_t>(1, (1u << 20) / runBytes) * runBytes);
  }
  unsigned char* Room(size_t& size) override
  {
    // Never zero, because Filled empties the buffer as soon as it is full.
    size = this->Buffer.size() - this->Fill;
    return this->Buffer.data() + this->Fill;
  }
  void Filled(size_t size) override
  {
    // Pieces may end in the middle of a value or of a run. Waiting for a full buffer, whose size
    // is a multiple of a run, means that byte swapping and scattering see whole runs.
    this->Fill += size;
    if (this->Fill == this->Buffer.size())
    {
      this->Scatter(this->Buffer.data(), this->Fill);
      this->Fill = 0;
    }
  }
  /// Hands out what is left in the buffer.
  void Finish()
  {
    // Has to be called once after the last piece, or the tail of the data would never reach the
    // frames. The rest is whole runs as well, since both the complete data and the buffer are
    // multiples of a run.
    this->Scatter(this->Buffer.data(), this->Fill);
    this->Fill = 0;
  }
  /// \a bytes of whole runs of the file (byte-swapped here when needed).
  void Scatter(unsigned char* data, size_t bytes)
  {
    // The swap happens in the memory passed in, so the same block must not be scattered twice.
    const size_t count = bytes / static_cast<size_t>(this->ValueSize);
    if (this->Swap)
    {
      SwapBytes(data, count, this->ValueSize);
    }
    switch (this->ValueSize)
    {
      case 1: this->Scatter1->Scatter(reinterpret_cast<const uint8_t*>(data), count); break;
      case 2: this->Scatter2->Scatter(reinterpret_cast<const uint16_t*>(data), count); break;
      case 4: this->Scatter4->Scatter(reinterpret_cast<const uint32_t*>(data), count); break;
      default: this->Scatter8->Scatter(reinterpret_cast<const uint64_t*>(data), count); break;
    }
  }

private:
  template <typename T>
  static std::unique_ptr<FrameScatter<T>> Make(const std::vector<long long>& sizes, int itemAxis,
    const std::vector<long long>& strides, const std::vector<void*>& frames)
  {
    std::vector<T*> typed;
    for (void* frame : frames)
    {
      typed.push_back(static_cast<T*>(frame));
    }
    return std::unique_ptr<FrameScatter<T>>(new FrameScatter<T>(sizes, itemAxis, strides, typed));
  }

  const int ValueSize;
  const bool Swap;
  std::unique_ptr<FrameScatter<uint8_t>> Scatter1;
  std::unique_ptr<FrameScatter<uint16_t>> Scatter2;
  std::unique_ptr<FrameScatter<uint32_t>> Scatter4;
  std::unique_ptr<FrameScatter<uint64_t>> Scatter8;
  std::vector<unsigned char> Buffer;
  size_t Fill = 0;
};
} // namespace

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ReadRawData(const std::string& path, long long offset, size_t bytes, DataSink& sink)
{
  std::ifstream is;
  if (this->ByteSkip == -1)
  {
    // The data are the last bytes of the file.
    const long long fileSize = static_cast<long long>(vtksys::SystemTools::FileLength(path));
    is.open(path, std::ios::binary);
    // In a file of 1000 bytes with 800 bytes of data, reading starts at byte 200. Any line skip is
    // ignored on this path, as the end of the file alone decides where the data is.
    is.seekg(static_cast<std::streamoff>(fileSize - static_cast<long long>(bytes)));
    if (!is)
    {
      this->SetError("ReadData: cannot open data file " + path);
      return false;
    }
  }
  else
  {
    if (!this->OpenDataStream(path, offset, is))
    {
      return false;
    }
    // The skip is relative to where OpenDataStream stopped, so the order is data offset, then
    // lines, then bytes.
    is.seekg(static_cast<std::streamoff>(this->ByteSkip), std::ios::cur);
  }
  for (size_t done = 0; done < bytes;)
  {
    size_t size = 0;
    unsigned char* room = sink.Room(size);
    // The sink may offer more room than there is data left; without this limit, bytes behind the
    // data would be read into it.
    size = std::min(size, bytes - done);
    is.read(reinterpret_cast<char*>(room), static_cast<std::streamsize>(size));
    // The size check made earlier does not count skipped lines, so a file that passed it can still
    // end too soon here.
    if (!is || static_cast<size_t>(is.gcount()) != size)
    {
      this->SetError("ReadData: the data file is shorter than the header says: " + path);
      return false;
    }
    sink.Filled(size);
    done += size;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ReadGzipData(const std::string& path, long long offset, size_t bytes, DataSink& sink)
{
  std::ifstream is;
  if (!this->OpenDataStream(path, offset, is))
  {
    return false;
  }
  z_stream stream;
  // Zeroed allocator fields make zlib use its own memory functions, and a zero input count makes
  // the loop below read the first block.
  std::memset(&stream, 0, sizeof(stream));
  // The 15 allows the largest window deflate can use, and adding 32 makes zlib detect from the
  // header which of the two formats it has.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) // gzip or zlib header
  {
    this->SetError("ReadData: cannot initialise decompression");
    return false;
  }
  std::vector<unsigned char> input(1 << 16);
  size_t produced = 0;
  long long toSkip = this->ByteSkip; // byte skip counts in decompressed bytes
  std::vector<unsigned char> skipBuffer;
  bool ok = true;
  bool finished = false;
  // Runs until the wanted number of bytes is out. The skip and the data come from the same stream,
  // so skipped bytes are decoded first and do not count as produced.
  while (ok && !finished && produced < bytes)
  {
    if (stream.avail_in == 0)
    {
      is.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
      const std::streamsize got = is.gcount();
      // Running out of input is not judged here. The stream is then unfinished, so the second loop
      // also finds no input and reports the data as damaged.
      if (got <= 0)
      {
        break;
      }
      stream.next_in = input.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    if (toSkip > 0)
    {
      // Output is limited to what is still to be skipped, so that no data byte lands in the skip
      // buffer. A skip of 70000 bytes takes at least two passes, of at most 65536 bytes and then
      // the rest.
      skipBuffer.resize(static_cast<size_t>(std::min<long long>(toSkip, 1 << 16)));
      stream.next_out = skipBuffer.data();
      stream.avail_out = static_cast<uInt>(skipBuffer.size());
    }
    else
    {
      size_t room = 0;
      stream.next_out = sink.Room(room);
      // zlib counts output space in a 32-bit type, so a larger room has to be offered in parts;
      // the remaining space is offered on later passes. The limit by the missing bytes keeps the
      // sink from being overfilled.
      stream.avail_out = static_cast<uInt>(std::min<size_t>(std::min(room, bytes - produced), 1u << 30));
    }
    const uInt before = stream.avail_out;
    const int status = inflate(&stream, Z_NO_FLUSH);
    const size_t made = before - stream.avail_out;
    if (toSkip > 0)
    {
      toSkip -= static_cast<long long>(made);
    }
    else if (made > 0)
    {
      produced += made;
      sink.Filled(made);
    }
    if (status == Z_STREAM_END)
    {
      // Another gzip member may follow.
      if (stream.avail_in > 0 || is.peek() != std::char_traits<char>::eof())
      {
        // The reset keeps the unread input and the format detection, so the output of the next
        // member simply continues the data of this one.
        if (inflateReset(&stream) != Z_OK)
        {
          ok = false;
        }
      }
      else
      {
        finished = true;
      }
    }
    else if (status != Z_OK && status != Z_BUF_ERROR)
    {
      ok = false;
    }
    else if (status == Z_BUF_ERROR && made == 0 && stream.avail_in > 0)
    {
      ok = false;
    }
  }
  // Read on to the end of the stream so that its checksum is verified.
  unsigned char scratch[4096];
  // The first loop can stop as soon as the last data byte is out, while the trailer is still
  // unread. Decoding has to reach Z_STREAM_END for zlib to compare the checksum; what is still
  // decoded on the way goes to the scratch buffer and is not counted.
  while (ok && !finished)
  {
    if (stream.avail_in == 0)
    {
      is.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
      const std::streamsize got = is.gcount();
      if (got <= 0)
      {
        ok = false; // the stream ends early: truncated
        break;
      }
      stream.next_in = input.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    stream.next_out = scratch;
    stream.avail_out = sizeof(scratch);
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END)
    {
      finished = true;
    }
    else if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_in == 0))
    {
      ok = false;
    }
  }
  // Comes before the error returns so that damaged data does not leak the decoder's memory.
  inflateEnd(&stream);
  if (!ok)
  {
    this->SetError("ReadData: the compressed data is damaged: " + path);
    return false;
  }
  // The stream itself ended properly but held too little. Too much cannot show up here, since
  // output to the sink was limited to the bytes needed.
  if (produced != bytes)
  {
    std::ostringstream why;
    why << "ReadData: the compressed data holds " << produced << " bytes, the header needs " << bytes << ": " << path;
    this->SetError(why.str());
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ReadFrames(int itemAxis, std::vector<vtkSmartPointer<vtkDataArray>>& frames)
{
  // The result is built in a separate vector and swapped in at the very end, so each failure below
  // leaves the caller with an empty list and no half-filled frames.
  frames.clear();
  // A header already parsed for the current FileName is used again; a new file name makes the
  // header be read first.
  if ((this->HeaderFileName.empty() || !this->FileName || this->HeaderFileName != this->FileName) &&
      !this->ReadHeader())
  {
    return false;
  }
  // Absent axes are stored as -1, so without the test for a negative argument an item axis of -1
  // would match one of them. Tensor files are refused because their extra axis runs over matrix
  // elements.
  const bool nonSpatial = itemAxis >= 0 && (itemAxis == this->ComponentAxis || itemAxis == this->SecondComponentAxis);
  if (!nonSpatial || this->TensorKind)
  {
    this->SetError("ReadData: axis " + std::to_string(itemAxis) + " of the file does not run over a series of volumes");
    return false;
  }
  std::string dataPath;
  long long dataOffset = 0;
  if (!this->CheckDataSize(dataPath, dataOffset))
  {
    return false;
  }
  const int otherAxis = itemAxis == this->ComponentAxis ? this->SecondComponentAxis : this->ComponentAxis;
  const long long items = this->FileSizes[itemAxis];
  const long long components = otherAxis >= 0 ? this->FileSizes[otherAxis] : 1;
  const size_t valueSize = static_cast<size_t>(this->FileScalarSize);
  const size_t bytes = this->NumberOfTuples * static_cast<size_t>(this->NumberOfFileComponents) * valueSize;

  // Where each file axis moves to in a frame: the other non-spatial axis over
  // the components, the spatial axes over the voxels in their order.
  std::vector<long long> strides(static_cast<size_t>(this->FileDimension), 0);
  // For file sizes 3, 64, 64, 10, 20 with item axis 4 and the components on axis 0, the strides
  // become 1, 3, 192, 12288 and 0. Components vary fastest in a frame, then the spatial axes in
  // their order; the item axis keeps its unused 0.
  if (otherAxis >= 0)
  {
    strides[static_cast<size_t>(otherAxis)] = 1;
  }
  long long stride = components;
  for (int axis : this->SpatialAxes)
  {
    strides[static_cast<size_t>(axis)] = stride;
    stride *= this->FileSizes[static_cast<size_t>(axis)];
  }

  std::vector<vtkSmartPointer<vtkDataArray>> made;
  std::vector<void*> targets;
  try
  {
    for (long long i = 0; i < items; ++i)
    {
      vtkSmartPointer<vtkDataArray> frame;
      // The new array already carries one reference, which is taken over here; a plain assignment
      // would add a second and leak the array.
      frame.TakeReference(vtkDataArray::CreateDataArray(this->FileScalarType));
      frame->SetNumberOfComponents(static_cast<int>(components));
      const vtkIdType values = static_cast<vtkIdType>(this->NumberOfTuples) * static_cast<vtkIdType>(components);
      // Allocate reports a failure by its return value. The comma expression then sets the tuple
      // count and compares the resulting number of values, so an array that came out too small is
      // noticed before its address is handed to the sink.
      if (!frame->Allocate(values) || (frame->SetNumberOfTuples(static_cast<vtkIdType>(this->NumberOfTuples)),
                                        frame->GetNumberOfValues() != values))
      {
        this->SetError("ReadData: out of memory for " + std::to_string(bytes) + " bytes");
        return false;
      }
      // The raw addresses stay valid because the frames are not resized again and are kept alive
      // by the vector filled on the next line.
      targets.push_back(frame->GetVoidPointer(0));
      made.push_back(frame);
    }
    // Text is parsed straight into the machine's own byte order and single bytes have none, so
    // neither is swapped.
    const bool swap = this->Encoding != "text" && valueSize > 1 && this->FileBigEndian != MachineIsBigEndian();
    FrameSink sink(this->FileSizes, itemAxis, strides, targets, static_cast<int>(valueSize), swap);
    if (this->Encoding == "raw" || this->Encoding == "gzip")
    {
      const bool ok = this->Encoding == "raw" ? this->ReadRawData(dataPath, dataOffset, bytes, sink)
                                              : this->ReadGzipData(dataPath, dataOffset, bytes, sink);
      if (!ok)
      {
        return false;
      }
      sink.Finish();
    }
    else
    {
      // Text data is small: read whole, then handed out.
      vtkSmartPointer<vtkDataArray> values;
      values.TakeReference(vtkDataArray::CreateDataArray(this->FileScalarType));
      values->SetNumberOfTuples(static_cast<vtkIdType>(bytes / valueSize));
      if (!this->ReadTextData(dataPath, dataOffset, values, bytes / valueSize))
      {
        return false;
      }
      // Goes past the sink's buffer: the complete data is whole runs, so one call places it all
      // and Finish is not needed.
      sink.Scatter(static_cast<unsigned char*>(values->GetVoidPointer(0)), bytes);
    }
  }
  catch (const std::bad_alloc&)
  {
    this->SetError("ReadData: out of memory for " + std::to_string(bytes) + " bytes");
    return false;
  }
  frames.swap(made);
  this->ErrorString.clear();
  return true;
}

//----------------------------------------------------------------------------
std::string vtkNrrdBridgeNRRDReader::GetDataFileName()
{
  // Works from the name of the header that was parsed, not from FileName, so that the answer fits
  // the fields in memory even when FileName has been changed since.
  if (this->HeaderFileName.empty())
  {
    return std::string();
  }
  if (this->DataFile.empty())
  {
    return this->HeaderFileName;
  }
  if (vtksys::SystemTools::FileIsFullPath(this->DataFile))
  {
    return this->DataFile;
  }
  const std::string folder = vtksys::SystemTools::GetFilenamePath(this->HeaderFileName);
  return (folder.empty() ? std::string(".") : folder) + "/" + this->DataFile;
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::CheckDataComplete()
{
  if ((this->HeaderFileName.empty() || !this->FileName || this->HeaderFileName != this->FileName) &&
      !this->ReadHeader())
  {
    return false;
  }
  std::string dataPath;
  long long dataOffset = 0;
  if (!this->CheckDataSize(dataPath, dataOffset))
  {
    return false;
  }
  if (this->Encoding != "gzip")
  {
    return true; // raw data is checked against the file size
  }
  const size_t bytes = this->NumberOfTuples * static_cast<size_t>(this->NumberOfFileComponents) *
                       static_cast<size_t>(this->FileScalarSize);
  // The data goes through the same decoder as a real read, including the checksum and the byte
  // count, so success here means that the stream decodes in full.
  DiscardSink sink;
  return this->ReadGzipData(dataPath, dataOffset, bytes, sink);
}

//----------------------------------------------------------------------------
bool vtkNrrdBridgeNRRDReader::ReadTextData(const std::string& path, long long offset, vtkDataArray* array, size_t count)
{
  std::ifstream is;
  if (!this->OpenDataStream(path, offset, is))
  {
    return false;
  }
  size_t index = 0;
  std::string token;
  char c = 0;
  // Ends the current number, if there is one. An empty token is fine, which is how "1, 2" with two
  // separators in a row gives two values. False means that the text is no number or that there is
  // one too many.
  auto flush = [&]() -> bool {
    if (token.empty())
    {
      return true;
    }
    double value = 0.0;
    if (!ParseDouble(token, value) || index >= count)
    {
      return false;
    }
    // The index runs over single values and not tuples, so values are stored in file order
    // whatever the number of components.
    array->SetVariantValue(static_cast<vtkIdType>(index++), vtkVariant(value));
    token.clear();
    return true;
  };
  // Stops once enough values are stored, so text after them is not looked at.
  while (index < count && is.get(c))
  {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',')
    {
      if (!flush())
      {
        this->SetError("ReadData: invalid number in text data");
        return false;
      }
    }
    else
    {
      token += c;
      // Keeps a file without separators, such as binary data declared as text, from being gathered
      // into one huge token.
      if (token.size() > 64)
      {
        this->SetError("ReadData: invalid number in text data");
        return false;
      }
    }
  }
  // The last number may end at the end of the file with no separator: in "1 2 3" the 3 is still in
  // the token when the loop stops.
  if (!flush() || index != count)
  {
    this->SetError("ReadData: the text data holds fewer values than the header says");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkNrrdBridgeNRRDReader::RequestInformation(vtkInformation*, vtkInformationVector**,
  vtkInformationVector* outputVector)
{
  if (!this->ReadHeader())
  {
    return 0;
  }
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  // Extents include both ends, so 256 voxels along an axis give 0 to 255.
  int extent[6] = { 0, this->Dimensions[0] - 1, 0, this->Dimensions[1] - 1, 0, this->Dimensions[2] - 1 };
  outInfo->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent, 6);
  // These have to agree with the spacing and origin RequestData puts on the image, as filters
  // downstream plan with the values announced here.
  double spacing[3] = { 1.0, 1.0, 1.0 };
  double origin[3] = { 0.0, 0.0, 0.0 };
  outInfo->Set(vtkDataObject::SPACING(), spacing, 3);
  outInfo->Set(vtkDataObject::ORIGIN(), origin, 3);
  vtkDataObject::SetPointDataActiveScalarInfo(outInfo, this->DataType, this->NumberOfComponents);
  return 1;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkDataArray> vtkNrrdBridgeNRRDReader::NewFileArray(size_t fileValues, size_t bytes)
{
  vtkSmartPointer<vtkDataArray> fileArray;
  try
  {
    fileArray.TakeReference(vtkDataArray::CreateDataArray(this->FileScalarType));
    // The component count is that of the file, before the mask is dropped or symmetric tensors are
    // expanded. If the component axis is not stored first, the values lie in file order and the
    // tuples have no meaning until ComponentsFirst has run.
    fileArray->SetNumberOfComponents(static_cast<int>(this->NumberOfFileComponents));
    if (!fileArray->Allocate(static_cast<vtkIdType>(fileValues)) ||
        (fileArray->SetNumberOfTuples(static_cast<vtkIdType>(this->NumberOfTuples)),
          fileArray->GetNumberOfValues() != static_cast<vtkIdType>(fileValues)))
    {
      this->SetError("ReadData: out of memory for " + std::to_string(bytes) + " bytes");
      return nullptr;
    }
  }
  catch (const std::bad_alloc&)
  {
    this->SetError("ReadData: out of memory for " + std::to_string(bytes) + " bytes");
    return nullptr;
  }
  return fileArray;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkDataArray> vtkNrrdBridgeNRRDReader::ComponentsFirst(vtkDataArray* fileArray, const void* buffer)
{
  vtkSmartPointer<vtkDataArray> permuted;
  permuted.TakeReference(fileArray->NewInstance());
  permuted->SetNumberOfComponents(fileArray->GetNumberOfComponents());
  permuted->SetNumberOfTuples(fileArray->GetNumberOfTuples());
  const size_t elementSize = static_cast<size_t>(this->FileScalarSize);
  const unsigned char* in = static_cast<const unsigned char*>(buffer);
  unsigned char* out = static_cast<unsigned char*>(permuted->GetVoidPointer(0));
  // Strides (in elements) of each file axis.
  std::vector<size_t> stride(this->FileDimension, 1);
  // A step along an axis passes over all values of the axes before it: sizes 4, 5, 3 give strides
  // 1, 4 and 20.
  for (int a = 1; a < this->FileDimension; ++a)
  {
    stride[a] = stride[a - 1] * static_cast<size_t>(this->FileSizes[a - 1]);
  }
  const size_t components = static_cast<size_t>(this->NumberOfFileComponents);
  // Offset of each component from the voxel's first value.
  std::vector<size_t> componentOffset(components, 0);
  // Needs a component axis, which holds because the caller comes here only when the component axes
  // are not already in front.
  const size_t firstSize = static_cast<size_t>(this->FileSizes[this->ComponentAxis]);
  for (size_t c = 0; c < components; ++c)
  {
    // With sizes 4, 5, 3 and the components on the last axis, the offsets are 0, 20 and 40. With
    // two component axes of 3 and 2 values, component 4 is position 1 along the first (4 % 3) and
    // position 1 along the second (4 / 3).
    componentOffset[c] = (c % firstSize) * stride[this->ComponentAxis] +
                         (this->SecondComponentAxis >= 0 ? (c / firstSize) * stride[this->SecondComponentAxis] : 0);
  }
  std::vector<long long> index(this->SpatialAxes.size(), 0);
  for (size_t tuple = 0; tuple < this->NumberOfTuples; ++tuple)
  {
    size_t base = 0;
    for (size_t s = 0; s < this->SpatialAxes.size(); ++s)
    {
      base += static_cast<size_t>(index[s]) * stride[this->SpatialAxes[s]];
    }
    for (size_t c = 0; c < components; ++c)
    {
      // Copies plain bytes of one value, so the same loop serves all scalar types with no
      // conversion.
      std::memcpy(out + (tuple * components + c) * elementSize, in + (base + componentOffset[c]) * elementSize,
        elementSize);
    }
    // Moves to the next voxel with the first spatial axis fastest, which is the point order of the
    // image. An axis that reaches its end restarts at 0 and the next one is stepped.
    for (size_t s = 0; s < this->SpatialAxes.size(); ++s)
    {
      if (++index[s] < this->FileSizes[this->SpatialAxes[s]])
      {
        break;
      }
      index[s] = 0;
    }
  }
  return permuted;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkDataArray> vtkNrrdBridgeNRRDReader::FullTensors(vtkDataArray* fileArray)
{
  vtkSmartPointer<vtkDataArray> tensors;
  tensors.TakeReference(fileArray->NewInstance());
  tensors->SetNumberOfComponents(9);
  tensors->SetNumberOfTuples(static_cast<vtkIdType>(this->NumberOfTuples));
  // The kinds with 7 and 10 stored values have the mask as their first value; it is stepped over.
  const int skip = (this->TensorKind == 7 || this->TensorKind == 10) ? 1 : 0;
  // Symmetric order xx xy xz yy yz zz
  static const int symmetric[9] = { 0, 1, 2, 1, 3, 4, 2, 4, 5 };
  double values[10];
  double full[9];
  for (vtkIdType t = 0; t < static_cast<vtkIdType>(this->NumberOfTuples); ++t)
  {
    fileArray->GetTuple(t, values);
    for (int k = 0; k < 9; ++k)
    {
      // For a masked symmetric tensor, element 3 (yx) takes symmetric[3] = 1 plus the skip of 1,
      // so stored value 2, which is xy. Full matrices are copied in their stored order.
      full[k] = (this->TensorKind <= 7) ? values[skip + symmetric[k]] : values[skip + k];
    }
    tensors->SetTuple(t, full);
  }
  return tensors;
}

//----------------------------------------------------------------------------
int vtkNrrdBridgeNRRDReader::RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector* outputVector)
{
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  vtkImageData* output = vtkImageData::SafeDownCast(outInfo->Get(vtkDataObject::DATA_OBJECT()));
  if (!output)
  {
    return 0;
  }
  // Empties the image first, so that a failed read does not leave the previous file's voxels in
  // the output.
  output->Initialize();
  if (this->HeaderFileName.empty() || !this->FileName || this->HeaderFileName != this->FileName)
  {
    if (!this->ReadHeader())
    {
      return 0;
    }
  }
  std::string dataPath;
  long long dataOffset = 0;
  // Done again right before reading, because the file can have changed since its header was
  // parsed, and because the path and the offset are not kept.
  if (!this->CheckDataSize(dataPath, dataOffset))
  {
    return 0;
  }
  const size_t fileValues = this->NumberOfTuples * static_cast<size_t>(this->NumberOfFileComponents);
  const size_t bytes = fileValues * static_cast<size_t>(this->FileScalarSize);
  vtkSmartPointer<vtkDataArray> fileArray = this->NewFileArray(fileValues, bytes);
  if (!fileArray)
  {
    return 0;
  }
  void* buffer = fileArray->GetVoidPointer(0);
  bool ok = false;
  BufferSink sink(buffer, bytes);
  if (this->Encoding == "raw")
  {
    ok = this->ReadRawData(dataPath, dataOffset, bytes, sink);
  }
  else if (this->Encoding == "gzip")
  {
    ok = this->ReadGzipData(dataPath, dataOffset, bytes, sink);
  }
  else
  {
    ok = this->ReadTextData(dataPath, dataOffset, fileArray, fileValues);
  }
  if (!ok)
  {
    return 0;
  }
  // Has to come before the reordering: buffer points into the array as read, and after
  // ComponentsFirst the output uses another one.
  if (this->Encoding != "text" && this->FileScalarSize > 1 && this->FileBigEndian != MachineIsBigEndian())
  {
    SwapBytes(buffer, fileValues, this->FileScalarSize);
  }
  // True when memory already has the components fastest: no component axis, axis 0 alone, or axes
  // 0 and 1. A component axis 3, or axes 0 and 4, need the reordering, which for a while holds a
  // second copy of the data.
  const bool leading = this->ComponentAxis <= 0 && (this->SecondComponentAxis < 0 || this->SecondComponentAxis == 1);
  if (!leading)
  {
    fileArray = this->ComponentsFirst(fileArray, buffer);
  }

  output->SetExtent(0, this->Dimensions[0] - 1, 0, this->Dimensions[1] - 1, 0, this->Dimensions[2] - 1);
  output->SetSpacing(1.0, 1.0, 1.0);
  output->SetOrigin(0.0, 0.0, 0.0);
  if (this->TensorKind)
  {
    // Runs on the reordered array, because it reads the stored elements of a voxel as one tuple.
    vtkSmartPointer<vtkDataArray> tensors = this->FullTensors(fileArray);
    tensors->SetName("NRRDImage");
    output->GetPointData()->SetTensors(tensors);
  }
  else
  {
    fileArray->SetName("NRRDImage");
    output->GetPointData()->SetScalars(fileArray);
  }
  this->ErrorString.clear();
  return 1;
}

#ifndef tarnelGzipZeroTail_h
#define tarnelGzipZeroTail_h

// A gzip stream of some bytes followed by gigabytes of zeros, made in a
// moment and a few megabytes large: for the readers that must not read
// through what follows the data they need.

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace tarnel
{
/// The gzip stream of \a head followed by \a blocks times 16 MiB of zeros.
/// After a full flush the compressor starts afresh, so the same input gives
/// the same bytes: one block of zeros is compressed once and its bytes are
/// repeated. The checksum at the end is that of what was compressed, not of
/// the stream: a reader that goes to the end finds the stream damaged (the
/// old readers, after minutes). Empty when zlib fails.
inline std::string GzipWithZeroTail(const std::string& head, int blocks)
{
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  if (deflateInit2(&stream, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
  {
    return std::string();
  }
  std::vector<unsigned char> out(1 << 22);
  auto compress = [&stream, &out](const void* data, size_t size, int flush) {
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = static_cast<uInt>(size);
    std::string produced;
    do
    {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      produced.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    return produced;
  };
  const std::vector<char> zeros(std::size_t(16) << 20, '\0');
  std::string file = compress(head.data(), head.size(), Z_FULL_FLUSH);
  // The first block after the head may still differ; the second is the one
  // every later block repeats.
  file += compress(zeros.data(), zeros.size(), Z_FULL_FLUSH);
  const std::string block = compress(zeros.data(), zeros.size(), Z_FULL_FLUSH);
  const std::string end = compress(nullptr, 0, Z_FINISH);
  deflateEnd(&stream);
  for (int i = 1; i < blocks; ++i)
  {
    file += block;
  }
  return file + end;
}
} // namespace tarnel

#endif

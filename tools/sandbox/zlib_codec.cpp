/*
 * Packs and unpacks whole zlib streams in memory. Deflate makes one call into a buffer of the
 * largest size needed, while Inflate works chunk by chunk because the unpacked size is not known
 * beforehand.
 */
#include "zlib_codec.h"

#include <zlib.h>

#include <cstring>

namespace qm::sandbox {

std::string ZlibCodec::Deflate(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    // Even empty input packs to a non-empty stream, so an empty result can only mean failure.
    return {};
  }
  packed.resize(size);
  return packed;
}

std::optional<std::string> ZlibCodec::Inflate(std::string_view packed) {
  z_stream stream;
  // The zeroed allocator fields make inflateInit use zlib's default allocation functions.
  std::memset(&stream, 0, sizeof stream);
  if (inflateInit(&stream) != Z_OK) {
    return std::nullopt;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  std::string out;
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      break;
    }
    out.append(chunk, sizeof chunk - stream.avail_out);
    // Checked after every chunk, so out passes the limit by at most one chunk of 16384 bytes
    // before unpacking stops.
    if (out.size() > kMaxInflated) {
      // The codes set here and below just end the loop; the check after it turns everything but
      // Z_STREAM_END into nullopt. A full chunk is no sign of missing input, as more output may be
      // pending.
      status = Z_MEM_ERROR;
    } else if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      // Input ran out before the end of the stream.
      status = Z_DATA_ERROR;
    }
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    return std::nullopt;
  }
  return out;
}

}  // namespace qm::sandbox

/*
 * Maps a file for reading in the constructor and unmaps it in the destructor; a failure leaves the
 * data pointer null, so there is nothing to unmap.
 */
#include "engine/sdl/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm {

MappedFile::MappedFile(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return;
  }
  struct stat st {};
  // mmap refuses a length of zero, so an empty file is turned away first.
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    error = st.st_size <= 0 ? "empty file" : std::strerror(errno);
    close(fd);
    return;
  }
  void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // Saved at once, because close() may change errno.
  const int mapError = errno;
  close(fd);  // the mapping stays without it
  if (p == MAP_FAILED) {
    error = std::strerror(mapError);
    return;
  }
  data_ = p;
  size_ = static_cast<size_t>(st.st_size);
}

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}

}  // namespace qm

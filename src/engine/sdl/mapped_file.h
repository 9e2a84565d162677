#pragma once

#include <cstddef>
#include <string>

namespace qm {

// A whole file mapped read-only into memory: opened once, its pages read as they are touched
// and shared with every other user of the file.
class MappedFile {
 public:
  // Empty (data() null) with `error` set when the file cannot be mapped.
  MappedFile(const std::string& path, std::string& error);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  [[nodiscard]] const void* data() const { return data_; }
  [[nodiscard]] size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qm

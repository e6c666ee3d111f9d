#pragma once

#include <string>

namespace hexconv {

// The source, open for reading until the run ends.
class SourceFile {
  public:
    // Not open when the file cannot be opened for reading or is a directory.
    explicit SourceFile(const std::string& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // True when the path names this very file: the same path, or the same device and inode (a
    // hard link, a symbolic link, another spelling of the path).
    bool isSameFileAs(const std::string& path) const;

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace hexconv

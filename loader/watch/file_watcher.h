#pragma once

#include <string>

namespace loader {

// Watches one file through its folder (inotify), so that every way tools write a file is seen:
// written in place, truncated and written again, written as a new file and renamed over it,
// deleted and made again.
class FileWatcher {
  public:
    // Throws std::runtime_error with the reason when the system cannot watch at all.
    explicit FileWatcher(const std::string& file);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Readable when something happened in the folder.
    int fd() const { return fd_; }
    const std::string& folder() const { return folder_; }

    struct Changes {
        bool changed = false;  // the file was written, made, renamed or removed
        bool closed = false;   // its last change was a close after writing or a rename onto it
    };
    // The events that have arrived, without waiting.
    Changes take();
    // False while the folder is not watched (gone, or not there at the start).
    bool watching() const { return watch_ >= 0; }
    // Tries to watch the folder (again); true when it is watched now.
    bool watchFolder();

  private:
    int fd_ = -1;
    int watch_ = -1;
    std::string folder_;
    std::string name_;
};

}  // namespace loader

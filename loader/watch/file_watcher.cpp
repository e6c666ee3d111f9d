/*
 * Watches a single file by putting an inotify watch on its folder. take() drains the pending
 * events without blocking and keeps only those that name the file. It also drops the folder watch
 * when the folder is deleted or moved, so that watching() turns false until watchFolder() succeeds
 * again.
 */
#include "file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace loader {
namespace {

constexpr std::uint32_t FileEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM |
                                     IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FileWatcher::FileWatcher(const std::string& file) {
    std::size_t slash = file.rfind('/');
    // The path is split at the last slash: "a.hex" gives folder "." and name "a.hex", "/a.hex"
    // gives "/", and "src/a.hex" gives "src".
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    name_ = slash == std::string::npos ? file : file.substr(slash + 1);
    // The descriptor is non-blocking, so take() returns as soon as the queue is empty instead of
    // waiting.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error(std::string("cannot watch files: ") + std::strerror(errno));
    watchFolder();
}

FileWatcher::~FileWatcher() {
    ::close(fd_);
}

bool FileWatcher::watchFolder() {
    // A watch is added only when none is active. IN_ONLYDIR makes the call fail unless folder_ is
    // a directory.
    if (watch_ < 0) watch_ = inotify_add_watch(fd_, folder_.c_str(), FileEvents | IN_ONLYDIR);
    return watch_ >= 0;
}

FileWatcher::Changes FileWatcher::take() {
    Changes changes;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read returning 0, or an error such as EAGAIN on the empty non-blocking queue, ends the
        // drain.
        if (n <= 0) break;
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            // Each record is a header followed by len bytes of name, so the next record starts
            // after both.
            p += sizeof(inotify_event) + event->len;
            // The overflow event is not tied to our watch, so it has to be checked before the
            // descriptor filter below.
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: the file may have changed.
                changes.changed = true;
                changes.closed = false;
                continue;
            }
            if (event->wd != watch_) continue;
            // When the folder itself is deleted or moved, the watch is given up. IN_IGNORED means
            // the kernel has already removed the watch, so it is not removed a second time.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                if (!(event->mask & IN_IGNORED)) inotify_rm_watch(fd_, watch_);
                watch_ = -1;
                continue;
            }
            if (event->len == 0 || name_ != event->name) continue;
            changes.changed = true;
            // Each matching event overwrites closed, so it describes only the last event for the
            // file.
            changes.closed = (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
        }
    }
    return changes;
}

}  // namespace loader

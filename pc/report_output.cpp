#include "report_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc {

void ReportOutput::writeBytes(std::string_view bytes) {
    // After a refusal the rest would only arrive with a hole in it.
    if (!failure_.empty()) return;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure_ = n < 0 ? std::strerror(errno) : "nothing could be written";
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace pc

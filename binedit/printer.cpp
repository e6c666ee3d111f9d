/*
 * Opens the printer as one of two ByteSink kinds, each owning the descriptor it writes to.
 * Destroying a sink closes that descriptor. For the spooler, destruction also waits for lpr to
 * end, so its input is finished before the caller goes on.
 */
#include "printer.h"

#include <fcntl.h>
#include <unistd.h>

#include "start_program.h"

namespace binedit {
namespace {

// Each piece of the listing goes to the device as it is produced.
class DevicePrinter : public pc::ByteSink {
  public:
    explicit DevicePrinter(int fd) : fd_(fd), sink_(fd) {}
    ~DevicePrinter() override { close(fd_); }
    void writeBytes(std::string_view bytes) override { sink_.writeBytes(bytes); }

  private:
    int fd_;
    pc::FdSink sink_;
};

class SpoolerPrinter : public pc::ByteSink {
  public:
    SpoolerPrinter(int fd, pid_t pid) : fd_(fd), sink_(fd), pid_(pid) {}
    // The spooler takes the job when its input ends.
    ~SpoolerPrinter() override {
        close(fd_);
        waitForProgram(pid_);
    }
    void writeBytes(std::string_view bytes) override { sink_.writeBytes(bytes); }

  private:
    int fd_;
    pc::FdSink sink_;
    pid_t pid_;
};

}  // namespace

std::unique_ptr<pc::ByteSink> openPrinter(const char* printerPath) {
    if (printerPath != nullptr && *printerPath != '\0') {
        // The file is created when absent and always appended to; O_CLOEXEC keeps the descriptor
        // out of programs started later.
        int fd = open(printerPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        return std::make_unique<DevicePrinter>(fd);
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
    // lpr gets the pipe's read end as its standard input and is looked up through PATH.
    StartedProgram spooler = startProgram({"lpr"}, {}, true, pipeFds[0]);
    // The parent drops its copy of the read end, so lpr sees the end of input when the sink closes
    // the write end.
    close(pipeFds[0]);
    if (spooler.pid < 0) {
        // When lpr cannot be started, the write end is closed too and there is no printer.
        close(pipeFds[1]);
        return nullptr;
    }
    return std::make_unique<SpoolerPrinter>(pipeFds[1], spooler.pid);
}

}  // namespace binedit

#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "write_bank.h"

namespace hexconv {

// The output file: blocks are gathered and written in large pieces. A failed write is not looked at
// when it happens; close() reports it, as it reports a failing close.
//
// Until keep() an output is provisional: a run that ends any other way (a termination signal, a
// failed allocation) takes it away again. A regular file is removed (through a symbolic link it is
// emptied and the link stays); a device or a FIFO keeps what it was sent.
class OutputFile : public BlockSink {
  public:
    OutputFile() = default;
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates (or replaces) the file with permissions 0666 less the umask; false when it cannot.
    bool create(const std::string& path);
    void writeBlock(const std::uint8_t* block) override;
    // Hands every gathered block to the file.
    void flush();
    // True only when every byte reached the file and the file closed without error.
    bool close();
    void keep() { kept_ = true; }

  private:
    void discard();
    std::string path_;
    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
    bool failed_ = false;
    bool kept_ = false;
    bool regular_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace hexconv

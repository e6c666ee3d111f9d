#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hexconv {

constexpr std::size_t BlockSize = 128;

// Where writeBank puts its 128-byte blocks.
class BlockSink {
  public:
    virtual ~BlockSink() = default;
    virtual void writeBlock(const std::uint8_t* block) = 0;
};

// The output file: blocks are gathered and written in large pieces. A failed write is not looked at
// when it happens; close() reports it, as it reports a failing close.
class OutputFile : public BlockSink {
  public:
    ~OutputFile() override;
    // Creates (or replaces) the file with permissions 0666 less the umask; false when it cannot.
    bool create(const std::string& path);
    void writeBlock(const std::uint8_t* block) override;
    // True only when every byte reached the file and the file closed without error.
    bool close();

  private:
    void flushPending();
    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
    bool failed_ = false;
};

// Writes one bank from offset 0000H to the end of the 128-byte block holding highest. Offsets wrap
// at the bank's end, so a bank whose highest address lies past FFFFH repeats from 0000H.
void writeBank(BlockSink& sink, const std::uint8_t* bank, std::uint32_t highest);

}  // namespace hexconv

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// Where console output ends up: a file descriptor in the programs, a string in tests.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void writeBytes(std::string_view bytes) = 0;
};

// Where key bytes come from. readByte waits at most timeoutMs (-1: for ever).
class ByteSource {
  public:
    static constexpr int Timeout = -1;
    static constexpr int EndOfInput = -2;
    virtual ~ByteSource() = default;
    // Returns the byte (0..255), Timeout or EndOfInput.
    virtual int readByte(int timeoutMs) = 0;
    // True when a byte can be read without waiting.
    virtual bool byteWaiting() = 0;
    // Waits at most timeoutMs for a byte; true when a byte (or the end of input) can be read at
    // once. A signal that arrives meanwhile ends the wait early.
    virtual bool waitForByte(int timeoutMs) {
        (void)timeoutMs;
        return true;
    }
    // The next `count` bytes still to come from the device were typed while the terminal was in
    // line mode, where Enter arrives as a line feed: they are read with LF as CR.
    virtual void typedInLineMode(std::size_t count) { (void)count; }
};

class FdSink : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    void writeBytes(std::string_view bytes) override;

  private:
    int fd_;
};

// Bytes from a file descriptor. A read throws ProgramExit once a terminating signal arrived. When
// the descriptor is a terminal, a read that ends because the terminal hung up is the hang-up (as
// SIGHUP is), whichever of the two comes first.
class FdSource : public ByteSource {
  public:
    explicit FdSource(int fd);
    int readByte(int timeoutMs) override;
    bool byteWaiting() override;
    bool waitForByte(int timeoutMs) override;
    void typedInLineMode(std::size_t count) override { lineModeBytes_ = count; }

  private:
    int fd_;
    bool wasTerminal_;
    std::size_t lineModeBytes_ = 0;
    unsigned char buffer_[4096];
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
};

class StringSink : public ByteSink {
  public:
    void writeBytes(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
    int readByte(int) override {
        return next_ < bytes_.size() ? static_cast<unsigned char>(bytes_[next_++]) : EndOfInput;
    }
    bool byteWaiting() override { return next_ < bytes_.size(); }

  private:
    std::string bytes_;
    std::size_t next_ = 0;
};

}  // namespace pc

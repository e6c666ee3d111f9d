#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hexconv {

// Told of every line or piece that SourceLines gives, with the number of the source line it
// belongs to (from 1); `continued` when it is a further piece of a line longer than MaxPiece.
class LineWatch {
  public:
    virtual ~LineWatch() = default;
    virtual void lineRead(std::string_view piece, std::size_t lineNumber, bool continued) = 0;
};

// The source as the decoders see it: lines of at most 255 characters. A longer line arrives in
// pieces, each handled as a line of its own. CR, LF and CR LF each end a line, so that files from
// editors and programmers that end lines in CR alone are read whole. The source is read in large
// blocks; a termination signal ends a read that waits for data (pc::ProgramExit).
class SourceLines {
  public:
    static constexpr std::size_t MaxPiece = 255;

    explicit SourceLines(int fd);            // reads the open file; does not close it
    explicit SourceLines(std::string text);  // for tests and small inputs

    // The next line or piece, without its line end; false at the end of input. A line that ends in
    // CR is given at once: an LF after it, still to come, is passed over as part of that line end.
    // A read error ends the input too; readFailed() tells it apart. The text stays valid until the
    // next call.
    bool next(std::string_view& line);
    bool readFailed() const { return readFailed_; }
    // Who is told of every piece given from now on (the check); null for nobody.
    void setWatch(LineWatch* watch) { watch_ = watch; }

  private:
    bool refill();
    bool give(std::string_view piece, bool endsLine, std::string_view& line);
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool readFailed_ = false;
    bool afterCarriageReturn_ = false;
    LineWatch* watch_ = nullptr;
    std::size_t lineNumber_ = 0;
    bool lineEnded_ = true;  // the last piece given ended its line
};

}  // namespace hexconv

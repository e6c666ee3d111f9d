/*
 * Builds a binedit::Session in stream mode over a temporary file holding the given contents. Key
 * presses come from a string, and whatever the console writes for the screen collects in a string
 * sink. Each printer the session asks for appends to one string. Tests drive session(), then read
 * output(), takeOutput(), contents() or printed().
 */
#pragma once

#include <memory>
#include <string>

#include "binedit/editor_state.h"
#include "pc/byte_io.h"
#include "pc/console.h"
#include "pc/pc_screen.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

// A session on a fixture file in stream mode: keys from a string, the screen's bytes and the
// printed listing readable as strings.
class SessionFixture {
  public:
    // Members are built in declaration order, so keys_ and screenBytes_ exist before console_
    // takes them, and console_ exists before screen_.
    explicit SessionFixture(const std::string& contents, const std::string& keys = "")
        : keys_(keys), console_(keys_, screenBytes_), screen_(console_) {
        path_ = dir_.file("work.bin");
        testsupport::writeFile(path_, contents);
        file_.open(path_);
        state_.fileName = path_;
        state_.fileLength = static_cast<std::int32_t>(contents.size());
        session_ = std::make_unique<binedit::Session>(
            binedit::Session{screen_, file_, state_, [this]() -> std::unique_ptr<pc::ByteSink> {
                                 return std::make_unique<Forward>(printed_);
                             }});
    }

    binedit::Session& session() { return *session_; }
    binedit::EditorState& state() { return state_; }
    pc::PcScreen& screen() { return screen_; }
    // What the screen received so far in stream mode.
    std::string output() {
        // Flushing first moves whatever the console still holds into screenBytes_, so the text is
        // complete.
        console_.flush();
        return screenBytes_.text;
    }
    // Clearing the sink after reading lets a test check each step's output on its own.
    std::string takeOutput() {
        std::string out = output();
        screenBytes_.text.clear();
        return out;
    }
    std::string contents() const { return testsupport::readFile(path_); }
    const std::string& printed() const { return printed_; }
    const std::string& path() const { return path_; }

  private:
    struct Forward : pc::ByteSink {
        explicit Forward(std::string& to) : to_(to) {}
        // Appends without a separator, so printed_ holds the output of every printer made, in
        // order.
        void writeBytes(std::string_view bytes) override { to_.append(bytes); }
        std::string& to_;
    };
    testsupport::TempDir dir_;
    std::string path_;
    pc::StringSource keys_;
    pc::StringSink screenBytes_;
    pc::Console console_;
    pc::PcScreen screen_;
    binedit::WorkingFile file_;
    binedit::EditorState state_;
    std::string printed_;
    std::unique_ptr<binedit::Session> session_;
};

// Bytes 00H, 01H, ... FFH, 00H, ... of the given length.
inline std::string countingBytes(std::size_t length) {
    std::string bytes(length, '\0');
    // The mask wraps the count, so byte 100H holds 00H again.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

}  // namespace testsupport

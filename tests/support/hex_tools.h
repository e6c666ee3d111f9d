#pragma once

#include <string>
#include <vector>

#include "run_program.h"

namespace testsupport {

// Hex files written by real tools (srec_cat from srecord, objcopy from binutils) for tests of what
// the programs make of them. Tests skip with the reason when a tool is not installed.
class HexTools {
  public:
    HexTools();
    // Empty when both tools are there; else why not, for GTEST_SKIP.
    const std::string& missing() const { return missing_; }
    // srec_cat with these arguments (input and output files and options as srec_cat takes them).
    ProgramRun srecCat(const std::vector<std::string>& args) const;
    // objcopy with these arguments.
    ProgramRun objcopy(const std::vector<std::string>& args) const;

  private:
    std::string srecCat_;
    std::string objcopy_;
    std::string missing_;
};

// The program's path when it is on PATH, or empty.
std::string findTool(const std::string& name);

}  // namespace testsupport

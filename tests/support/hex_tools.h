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
    // srec_cat with these arguments (input and output files and options as srec_cat takes them),
    // in `directory` (the current one when empty).
    ProgramRun srecCat(const std::vector<std::string>& args,
                       const std::string& directory = "") const;
    // objcopy with these arguments, in `directory`: its S0 record names the output as given.
    ProgramRun objcopy(const std::vector<std::string>& args,
                       const std::string& directory = "") const;

  private:
    std::string srecCat_;
    std::string objcopy_;
    std::string missing_;
};

// The program's path when it is on PATH, or empty.
std::string findTool(const std::string& name);

}  // namespace testsupport

/*
 * Searches PATH for srec_cat and objcopy once, when a HexTools is built, and keeps a message
 * naming each tool not found. srecCat and objcopy then run the found tool through runProgram, with
 * the given arguments, in the given directory, with a 60-second limit.
 */
#include "hex_tools.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace testsupport {

// Returns the first PATH entry holding an executable of that name. An empty entry, as in
// "/bin::/usr/bin", means the current directory. An unset PATH yields an empty string, which the
// constructor reports as not installed.
std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

HexTools::HexTools() : srecCat_(findTool("srec_cat")), objcopy_(findTool("objcopy")) {
    if (srecCat_.empty()) missing_ += "srec_cat (Debian package srecord) is not installed. ";
    if (objcopy_.empty()) missing_ += "objcopy (Debian package binutils) is not installed.";
}

namespace {
ProgramRun runTool(const std::string& path, const std::vector<std::string>& args,
                   const std::string& directory) {
    ProgramCall call;
    call.path = path;
    call.args = args;
    call.workingDirectory = directory;
    call.timeoutSeconds = 60;
    return runProgram(call);
}
}  // namespace

ProgramRun HexTools::srecCat(const std::vector<std::string>& args,
                             const std::string& directory) const {
    return runTool(srecCat_, args, directory);
}

ProgramRun HexTools::objcopy(const std::vector<std::string>& args,
                             const std::string& directory) const {
    return runTool(objcopy_, args, directory);
}

}  // namespace testsupport

#pragma once

#include <string>

#include "tests/support/run_program.h"

namespace loadertest {

// The loader's fixed screens, written out by hand in tests/golden/loader: the expectation never
// comes from the code under test.
inline std::string goldenScreen(const std::string& name) {
    return testsupport::readFile(std::string(GOLDEN_DIR) + "/loader/" + name);
}

// What ends every message about a port that cannot be used: what a user can do about it.
inline std::string portWayOut() {
    return goldenScreen("port_way_out.txt");
}

// The start-up box the loader writes before it looks at its command line.
inline std::string startUpBanner() {
    return goldenScreen("startup_banner.txt");
}

// The editor's screen clear and its eight-line box.
inline std::string editorBanner() {
    return "\f" + goldenScreen("editor_banner.txt");
}

// The three help pages as stream mode shows them, each after a screen clear.
inline std::string helpPages() {
    return "\f" + goldenScreen("usage_page.txt") + "\f" + goldenScreen("switch_page_8k.txt") +
           "\f" + goldenScreen("switch_page_32k.txt");
}

}  // namespace loadertest

/*
 * Creates a uniquely named directory under the system temporary directory with mkdtemp, then
 * removes it recursively on destruction.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <filesystem>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmir-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport

/*
 * Draws random names until one is new, and throws after 100 tries; the folder lives as long as its
 * object.
 */
#include "support/tempdir.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("bb-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        // False without an error when the name exists already, so a folder of another run is never
        // adopted.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() { return BB_SOURCE_DIR; }

}  // namespace testing_support

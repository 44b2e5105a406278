#pragma once
// Shared bits of the fuzz targets: a private scratch folder and writing an input to a file.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace hn::fuzz {

/// A folder of this process, made on first use (inputs that loaders read from disk go here).
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("hn-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& p, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Quiets the engine log (a fuzz run reports thousands of bad files on purpose).
void quietLog();

}  // namespace hn::fuzz

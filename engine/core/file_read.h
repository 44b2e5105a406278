#pragma once
// Reading outside files safely: only regular files, of a bounded size, without exceptions, and never
// blocking on a FIFO or a device that someone put where a file was expected.

#include <cstddef>
#include <string>
#include <string_view>

namespace hn {

/// Default size cap of `readRegularFile` (assets, data files, scripts).
inline constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

/// Reads the whole regular file at `path` (symbolic links followed). Fails with `err` set (a short reason,
/// without the path) when it is missing, is a folder, a device, a FIFO or a socket, cannot be read, or holds
/// more than `maxBytes`.
bool readRegularFile(const std::string& path, std::string& out, std::string& err,
                     std::size_t maxBytes = kMaxFileBytes);

/// "a folder", "a character device", "a block device", "a FIFO", "a socket", "a symbolic link",
/// "a regular file" or "a special file", for a `st_mode`.
const char* fileKindName(unsigned mode);

/// At most `maxBytes` of `text` (cut on a UTF-8 character boundary, "..." appended when cut), so a message
/// that quotes outside input stays one readable line.
std::string clipText(std::string_view text, std::size_t maxBytes = 80);

}  // namespace hn

/*
 * Reads a whole regular file into a string under a size cap, and shortens text for messages. The
 * read opens the path first and then checks type and size on the descriptor, so what was checked
 * is what gets read. Failures come back as false with a short reason in err, and out is left
 * empty.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace hn {

const char* fileKindName(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG: return "a regular file";
        case S_IFDIR: return "a folder";
        case S_IFCHR: return "a character device";
        case S_IFBLK: return "a block device";
        case S_IFIFO: return "a FIFO";
        case S_IFSOCK: return "a socket";
        case S_IFLNK: return "a symbolic link";
        default: return "a special file";
    }
}

bool readRegularFile(const std::string& path, std::string& out, std::string& err, std::size_t maxBytes) {
    out.clear();
    // open() takes a C string and would stop at the NUL, opening a shorter path than the one
    // given.
    if (path.find('\0') != std::string::npos) return err = "the name holds a NUL byte", false;
    // Non-blocking, so a FIFO cannot hold the open; the type is checked on the open descriptor.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        err = e == ENOENT ? "no such file" : "cannot open (" + std::error_code(e, std::generic_category()).message() + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = std::string("not a regular file (") + (S_ISREG(st.st_mode) ? "cannot stat" : fileKindName(st.st_mode)) + ")";
        ::close(fd);
        return false;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        err = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    // Only a hint that saves regrowth; the loop below reads until end of file, whatever size was
    // reported.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            err = "cannot read (" + std::error_code(errno, std::generic_category()).message() + ")";
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read: the cap holds for what is read, not only what was stat'ed.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            err = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string clipText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped; if it continues a character, that whole character goes.
    // With maxBytes 2, "aé" (3 bytes) has a continuation byte at index 2, so cut falls to 1 and
    // the result is "a...". The dots come on top of maxBytes.
    std::size_t cut = maxBytes;
    // Back up to the start of a UTF-8 sequence (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace hn

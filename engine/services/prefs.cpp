/*
 * Keeps typed preference values in a map and mirrors them to a JSON file. open() follows links to
 * target_, checks for a regular file and hands its text to loadFrom(), which accepts the whole
 * document or has setAside() move the file away. A real change to a value goes through changed(),
 * which marks the store dirty and tells the listener; flushIfDirty() then calls save(), which
 * builds the document for writeAtomically(). dirty_ marks unsaved changes, retryPending_ holds off
 * repeats after a failed write, and writeBlocked_ protects a file that must not be replaced.
 */
#include "engine/services/prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <system_error>

#include "engine/core/file_read.h"

namespace hn {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A preferences file is a few kilobytes; anything this large is not one.
constexpr std::size_t kMaxPrefsBytes = std::size_t(16) << 20;

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Compares representations, not values: 0 and -0 differ (0x00000000 against 0x80000000), while a
// NaN equals itself when its bits match.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Takes the sequence length from the lead byte, then builds the code point from the continuation
// bytes. For C3 A9, more is 1 and cp starts at 3; the next byte makes it 3 << 6 | 0x29 = 0xE9. An
// empty string is valid.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // 4 marks a byte that cannot start a sequence, such as a stray continuation byte 0x80, or
        // 0xFF.
        std::size_t more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        // A sequence takes more + 1 bytes. Fewer left means it is cut off, and refusing it here
        // keeps s[i + k] below in range.
        if (more == 4 || more >= s.size() - i) {
            if (more != 0) return false;
        }
        std::uint32_t cp = more == 0 ? c : more == 1 ? c & 0x1Fu : more == 2 ? c & 0x0Fu : c & 0x07u;
        for (std::size_t k = 1; k <= more; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if ((more == 1 && cp < 0x80) || (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// The string with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string replaceInvalid(const std::string& s) {
    // The replace handler makes the dump substitute the bad bytes; parsing the result undoes the
    // JSON quotes and escapes.
    return json::parse(json(s).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
}

std::string toHex(std::string_view s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // unsigned char keeps c >> 4 within 0 to 15; a negative char would index before the table.
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Inverse of toHex(), taking capital digits too. Both characters of a pair must be consumed, so
// "6g" fails after one digit. On failure `out` may hold the bytes decoded so far and must not be
// used.
bool fromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

// The double that prints as the shortest decimal of `f` ("0.1", not "0.10000000149011612"), when it still
// converts back to exactly `f`; otherwise the exact value of `f`, which always does.
double plainFloat(float f) {
    // Only plainJson() can bring a NaN or infinity here; fileEntry() turns those into strings
    // itself.
    if (!std::isfinite(f)) return f;
    char buf[64];
    auto printed = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    auto parsed = std::from_chars(buf, printed.ptr, d);
    // For 0.1f the text is "0.1", d is the double 0.1, and the cast gives the same bits back, so d
    // is returned. The cast can miss because decimal to double to float rounds twice.
    if (printed.ec != std::errc() || parsed.ec != std::errc() || !sameBits(static_cast<float>(d), f))
        return f;
    return d;
}

// The untagged form used for events and toJson(): no type name, and strings keep their bytes even
// when they are not UTF-8.
json plainJson(const std::variant<int, float, std::string>& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return plainFloat(*f);
    return std::get<std::string>(v);
}

// Builds the tagged entry that loadFrom() reads back. The type name decides which variant
// alternative is restored, so its three spellings must match the ones tested there.
json fileEntry(const std::variant<int, float, std::string>& v) {
    json entry = json::object();
    if (auto* i = std::get_if<int>(&v)) {
        entry["type"] = "int";
        entry["value"] = *i;
    } else if (auto* f = std::get_if<float>(&v)) {
        entry["type"] = "float";
        // JSON has no non-finite numbers; nlohmann would write null and the next load would call it damaged.
        if (std::isnan(*f)) {
            entry["value"] = "nan";
        } else if (std::isinf(*f)) {
            entry["value"] = *f > 0 ? "inf" : "-inf";
        } else {
            entry["value"] = plainFloat(*f);
        }
    } else {
        entry["type"] = "string";
        const auto& text = std::get<std::string>(v);
        if (validUtf8(text)) {
            entry["value"] = text;
        } else {
            // JSON text is UTF-8: the exact bytes go beside a readable replacement.
            entry["value"] = replaceInvalid(text);
            entry["bytes"] = toHex(text);
        }
    }
    return entry;
}

// Follows symbolic links from `path` to where they lead (which need not exist yet): the file the store
// reads and replaces, so a linked preferences file keeps its link. Returns 0 or an errno.
int followLinks(const fs::path& path, fs::path& out) {
    fs::path p = path;
    // The bound of 40 links ends a cycle such as a -> b -> a with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A failed lstat also ends the walk as a success; open() runs lstat again to tell a
        // missing file from a real error.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = p;
            return 0;
        }
        char buf[PATH_MAX];
        ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n < 0) return errno;
        // readlink does not report truncation, so a completely filled buffer is taken as too long.
        if (static_cast<std::size_t>(n) >= sizeof buf) return ENAMETOOLONG;
        fs::path target(std::string(buf, static_cast<std::size_t>(n)));
        // A relative link counts from the folder that holds it, not from the working directory:
        // /a/prefs.json -> ../b/p.json becomes /a/../b/p.json.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return ELOOP;
}

// Temporary file beside the target (same folder, so the rename cannot cross file systems), written,
// flushed to disk, then renamed over the target: a reader sees the old file or the new one, never half.
bool writeAtomically(const fs::path& path, const std::string& data, std::string& error) {
    // A bare file name has an empty parent: there is no folder to create, and the directory flush
    // at the end opens "." instead.
    fs::path dir = path.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot create folder " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    fs::path tmp = path;
    tmp += ".tmp";
    // A temporary left by an interrupted write is only ever an incomplete copy.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + tmp.string() + ": " + errnoText(errno);
        return false;
    }
    // O_EXCL refuses a name that has reappeared since the unlink, even a symbolic link, so the
    // data only ever goes into a newly made file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + errnoText(errno);
        return false;
    }
    // The message is built first because close and unlink may change errno. fd is captured by
    // reference, so setting it to -1 below stops a second close.
    auto fail = [&](const char* what) {
        error = std::string(what) + " " + tmp.string() + ": " + errnoText(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // An interrupted write is repeated. A short one advances p and loops for the rest: if 60
        // of 100 bytes are taken, left becomes 40.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot write");
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a crash could leave the final name on a file whose
    // data never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    // Cleared whatever close returned: Linux releases the descriptor even on an error, and its
    // number may be reused.
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // Make the rename itself durable; failing here loses nothing already written.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Moves `from` to `to` unless `to` exists. Returns 0, EEXIST or another errno.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two codes mean that the flag or the call is unsupported; other errors, EEXIST
    // included, go straight to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse atomically; check first (one game instance owns the folder).
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link at `to` counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

const char* prefOpName(PrefEvent::Op op) {
    switch (op) {
        case PrefEvent::Op::Set:
            return "set";
        case PrefEvent::Op::Delete:
            return "delete";
        case PrefEvent::Op::DeleteAll:
            return "delete_all";
        case PrefEvent::Op::Save:
            return "save";
    }
    return "?";
}

PrefStore::PrefStore() = default;

fs::path PrefStore::defaultPath() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG says a relative value is invalid and must be ignored.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
            home = h;
        } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
            home = pw->pw_dir;
        }
        // With no home folder found, the path becomes ./hungry-nights/prefs.json, relative to the
        // working directory.
        base = home.empty() ? fs::path(".") : fs::path(home) / ".local" / "share";
    }
    return base / "hungry-nights" / "prefs.json";
}

// State is reset before anything can fail, so each early return leaves an empty, clean store bound
// to `path`. After Missing, writes are not blocked and the first save creates the file.
PrefLoad PrefStore::open(const fs::path& path) {
    path_ = path;
    target_ = path;
    values_.clear();
    dirty_ = false;
    retryPending_ = true;
    writeBlocked_ = false;

    // For a file that may be intact but cannot be read now: blocking writes keeps its contents,
    // where the damaged route would rename it.
    auto unreadable = [&](const std::string& why) {
        writeBlocked_ = true;
        warn("preferences: cannot read " + path.string() + " (" + why +
             "); starting from defaults and leaving the file as it is");
        return PrefLoad::Unreadable;
    };
    if (int err = followLinks(path, target_); err != 0) return unreadable(errnoText(err));
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0) {
        if (errno == ENOENT) return PrefLoad::Missing;
        return unreadable(errnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        // A device, FIFO or folder is never read (it may block or never end), moved or replaced.
        writeBlocked_ = true;
        warn("preferences: " + path.string() + " is " + fileKindName(st.st_mode) +
             ", not a regular file; leaving it alone and keeping preferences in memory only");
        return PrefLoad::NotAFile;
    }
    std::string text, why;
    // Oversized files take the damaged route, so they are moved aside rather than blocked. Testing
    // st_size first avoids reading them.
    if (static_cast<unsigned long long>(st.st_size) > kMaxPrefsBytes) return loadFrom({}, "larger than 16 MB");
    if (!readRegularFile(target_.string(), text, why, kMaxPrefsBytes)) {
        // The file can grow after the lstat, so the reader applies the limit too. This prefix must
        // match its message, or an oversized file would count as unreadable.
        if (why.starts_with("larger than")) return loadFrom({}, "larger than 16 MB");
        return unreadable(why);
    }
    return loadFrom(text);
}

// All or nothing: entries collect in `loaded` and reach values_ only when no problem was found, so
// one bad entry discards the good ones too. A caller that already knows the file is bad passes
// `problem`, and the text is not parsed.
PrefLoad PrefStore::loadFrom(const std::string& text, std::optional<std::string> problem) {
    std::map<std::string, Value> loaded;

    // The parser stops at a NUL byte; what follows it would be lost without a word.
    const std::size_t nul = problem ? std::string::npos : text.find('\0');
    // With exceptions off, bad JSON gives a discarded value. An empty file is bad JSON as well and
    // counts as damaged.
    json doc = problem || nul != std::string::npos ? json(nullptr) : json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A problem passed in is kept as it is; the null placeholder in doc would otherwise be
    // reported as not a JSON object.
    if (problem) {
    } else if (nul != std::string::npos) {
        problem = "a NUL byte at offset " + std::to_string(nul);
    } else if (doc.is_discarded()) {
        problem = "not valid JSON";
    } else if (!doc.is_object()) {
        problem = "not a JSON object";
    } else {
        // Values up to half a step past FLT_MAX still round to FLT_MAX; anything larger is no float.
        const double floatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // If two entries restore to the same storedKey, the later one in iteration order wins.
        for (const auto& [key, entry] : doc.items()) {
            std::string where = "key \"" + clipText(key) + "\": ";
            if (!entry.is_object()) {
                problem = where + "not an object";
                break;
            }
            // A key that is not UTF-8 is written under a readable name with its exact bytes beside it.
            std::string storedKey = key;
            if (auto kb = entry.find("keyBytes"); kb != entry.end()) {
                if (!kb->is_string() || !fromHex(kb->get_ref<const std::string&>(), storedKey)) {
                    problem = where + "\"keyBytes\" is not hexadecimal";
                    break;
                }
            }
            auto type = entry.find("type");
            auto value = entry.find("value");
            if (type == entry.end() || !type->is_string() || value == entry.end()) {
                problem = where + "needs a \"type\" string and a \"value\"";
                break;
            }
            const auto& name = type->get_ref<const std::string&>();
            if (name == "int") {
                bool fits = false;
                // The parser holds non-negative integers as unsigned, so they are compared that
                // way first: 18446744073709551615 read as int64 would turn into -1 and pass. 3.0
                // is a floating-point number to the parser, matches neither branch and is refused.
                if (value->is_number_unsigned()) {
                    fits = value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
                } else if (value->is_number_integer()) {
                    auto i = value->get<std::int64_t>();
                    fits = i >= INT_MIN && i <= INT_MAX;
                }
                if (!fits) {
                    problem = where + "not a 32-bit integer";
                    break;
                }
                loaded[storedKey] = static_cast<int>(value->get<std::int64_t>());
            } else if (name == "float") {
                std::optional<float> f;
                if (value->is_number()) {
                    double d = value->get<double>();
                    // The comparison is strict: FLT_MAX is 2^128 - 2^104, and the limit, 2^103
                    // above it, is a tie that rounds to even, up to 2^128, which no finite float
                    // holds.
                    if (std::fabs(d) < floatLimit) f = static_cast<float>(d);
                } else if (value->is_string()) {
                    const auto& s = value->get_ref<const std::string&>();
                    if (s == "nan") f = NAN;
                    if (s == "inf") f = INFINITY;
                    if (s == "-inf") f = -INFINITY;
                }
                if (!f) {
                    problem = where + "not a float";
                    break;
                }
                loaded[storedKey] = *f;
            } else if (name == "string") {
                if (!value->is_string()) {
                    problem = where + "not a string";
                    break;
                }
                std::string exact = value->get<std::string>();
                // When present, "bytes" wins over "value", which then holds only the readable
                // replacement.
                if (auto bytes = entry.find("bytes"); bytes != entry.end()) {
                    if (!bytes->is_string() || !fromHex(bytes->get_ref<const std::string&>(), exact)) {
                        problem = where + "\"bytes\" is not hexadecimal";
                        break;
                    }
                }
                loaded[storedKey] = std::move(exact);
                continue;
            } else {
                problem = where + "unknown type \"" + clipText(name) + "\"";
                break;
            }
        }
    }

    if (!problem) {
        values_ = std::move(loaded);
        return PrefLoad::Loaded;
    }
    // values_ is still empty here, as open() left it, so both returns below start from defaults.
    fs::path aside = setAside();
    if (aside.empty()) {
        // Without a kept copy the next save would destroy the only one.
        writeBlocked_ = true;
        warn("preferences: " + path_.string() + " is damaged (" + *problem +
             ") and could not be moved aside; starting from defaults and not writing over it");
        return PrefLoad::Unreadable;
    }
    warn("preferences: " + path_.string() + " is damaged (" + *problem + "); kept as " + aside.string() +
         ", starting from defaults");
    // writeBlocked_ stays false: the damaged file has left target_, so the next save can create a
    // fresh one.
    return PrefLoad::Damaged;
}

// Renames target_, the file behind any link, so the copy stays in that file's folder. An empty
// path means failure.
fs::path PrefStore::setAside() const {
    std::string stem =
        target_.string() + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Several damaged files within one second get -1, -2, ... rather than replacing each other.
    for (int n = 0; n < 1000; ++n) {
        fs::path to = n == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        int err = renameNoReplace(target_, to);
        if (err == 0) return to;
        // Only a taken name leads to the next suffix; another error ends the search at once.
        if (err != EEXIST) return {};
    }
    return {};
}

// Like the other getters, looks up with find, since operator[] would insert the key. get_if gives
// null for another type, so a stored float 3 read here yields def.
int PrefStore::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : def;
}

float PrefStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

std::string PrefStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : def;
}

void PrefStore::setInt(const std::string& key, int value) { set(key, value); }
void PrefStore::setFloat(const std::string& key, float value) { set(key, value); }
void PrefStore::setString(const std::string& key, const std::string& value) { set(key, value); }

// The same type with the same value returns before anything changes. A different type always
// counts as a change, even int 1 over float 1.
void PrefStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.index() == value.index()) {
        // Bit comparison: -0 differs from 0, and a NaN written again is no change.
        auto* oldF = std::get_if<float>(&it->second);
        auto* newF = std::get_if<float>(&value);
        if (oldF != nullptr ? sameBits(*oldF, *newF) : it->second == value) return;
    }
    // Taken before the move below, which may leave a string value empty.
    json plain = plainJson(value);
    values_[key] = std::move(value);
    changed({PrefEvent::Op::Set, key, std::move(plain)});
}

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::deleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    changed({PrefEvent::Op::Delete, key, nullptr});
}

void PrefStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed({PrefEvent::Op::DeleteAll, "", nullptr});
}

// Refuses when blocked, builds the document, checks the target, then writes. Each failure clears
// retryPending_, warns and leaves dirty_ alone. A memory-backed store skips all of it and goes
// straight to the final steps.
bool PrefStore::save() {
    if (fileBacked()) {
        if (writeBlocked_) {
            retryPending_ = false;
            warn("preferences: not saving over " + path_.string() +
                 ", which could not be read or kept aside; changes stay in memory");
            return false;
        }
        json doc = json::object();
        // Valid keys go in first and so keep their own names; the second loop then fits the
        // replaced names around them.
        for (const auto& [key, value] : values_)
            if (validUtf8(key)) doc[key] = fileEntry(value);
        for (const auto& [key, value] : values_) {
            if (validUtf8(key)) continue;
            // Key bytes 61 FF give the name "a" plus U+FFFD, with "61ff" in keyBytes. The loop
            // below also avoids a valid key that happens to have that name.
            std::string name = replaceInvalid(key);
            while (doc.contains(name)) name += "~";  // two keys that differ only in their bad bytes
            json entry = fileEntry(value);
            entry["keyBytes"] = toHex(key);
            doc[name] = std::move(entry);
        }
        std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        std::string error;
        struct stat st {};
        // Checked again at each save because the path may have changed since open(), and a rename
        // would replace a FIFO or device there. A failed lstat, as for a missing file, lets the
        // write go ahead.
        if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            retryPending_ = false;
            warn("preferences: not saving over " + path_.string() + ", which is now " + fileKindName(st.st_mode) +
                 "; changes stay in memory");
            return false;
        }
        if (!writeAtomically(target_, text, error)) {
            retryPending_ = false;
            warn("preferences: not saved (" + error + "); changes stay in memory");
            return false;
        }
    }
    // The flags settle before the listener runs, so it sees a clean store.
    dirty_ = false;
    retryPending_ = true;
    if (listener_) listener_({PrefEvent::Op::Save, "", nullptr});
    return true;
}

// While a retry is held off this returns true with dirty_ still set, so true does not mean that
// the changes are on disk.
bool PrefStore::flushIfDirty() {
    if (!dirty_ || !retryPending_) return true;
    return save();
}

// Unlike the file format, this leaves non-finite floats and bytes that are not UTF-8 as they are.
json PrefStore::toJson() const {
    json out = json::object();
    for (const auto& [key, value] : values_) out[key] = plainJson(value);
    return out;
}

// Callers update values_ first, so the listener sees the new contents with dirty_ already set.
// Setting retryPending_ gives a store whose last write failed one more attempt after each change.
void PrefStore::changed(PrefEvent event) {
    dirty_ = true;
    retryPending_ = true;
    if (listener_) listener_(event);
}

void PrefStore::warn(const std::string& text) const {
    if (warn_) {
        warn_(text);
    } else {
        std::cerr << text << '\n';
    }
}

}  // namespace hn

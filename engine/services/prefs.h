#pragma once
// Preference store: typed int, float and string values by key, kept in memory and optionally backed by a
// JSON file that is replaced atomically on every write.
//
// File format (one object, one member per key, keys sorted):
//   {
//     "volume": {"type": "float", "value": 0.8},
//     "night":  {"type": "int", "value": 3},
//     "lang":   {"type": "string", "value": "ru"}
//   }
// A float is written as the shortest decimal that reads back to the same float bits (or its exact double
// value when that shortest decimal would not survive a trip through double), so every float round-trips
// exactly; non-finite floats are written as the strings "nan", "inf" and "-inf". Members other than "type"
// and "value" inside an entry are ignored. Anything else (bad JSON, another shape, a value that does not
// match its type, an int outside 32 bits, a NUL byte, more than 16 MB) makes the whole file damaged: it is
// renamed aside and the store starts empty.
//
// JSON text is UTF-8, and keys and strings may hold any bytes. A string value that is not valid UTF-8 is
// written with U+FFFD for each bad sequence in "value" and its exact bytes in hexadecimal in "bytes"; a key
// that is not valid UTF-8 is written under its replaced form (with "~" appended until unique) and its exact
// bytes in "keyBytes". Readers that know these members restore the exact bytes; others see the replacement.
//
// Only a regular file (or no file) is read or replaced. Symbolic links are followed: the file they lead to
// is read and replaced (the temporary file is made in its folder), and the link stays a link.
//
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace hn {

/// One change to the store, for the headless runner's event log.
struct PrefEvent {
    enum class Op { Set, Delete, DeleteAll, Save };
    Op op = Op::Set;
    std::string key;       ///< the key for Set and Delete; empty for DeleteAll and Save
    nlohmann::json value;  ///< the new plain value for Set; null otherwise
};

/// "set", "delete", "delete_all" or "save".
const char* prefOpName(PrefEvent::Op op);

/// What open() found at the path.
enum class PrefLoad {
    Loaded,      ///< the file was read
    Missing,     ///< no file: the store starts empty
    Damaged,     ///< the file was renamed aside; the store starts empty
    Unreadable,  ///< the file exists but could not be read or set aside; the store starts empty and never
                 ///< writes over it this session
    NotAFile,    ///< the path is a folder, device, FIFO or socket: never read, moved or replaced; the
                 ///< store runs from memory this session
};

/// Typed key-value preferences. Default-constructed it lives in memory only (tests); open() binds it to
/// a file. A key holds one value of one type: setting another type replaces it, and reading a key through
/// a getter of another type returns that getter's default (no conversion). Keys are case-sensitive. Reads
/// never create keys. Setting a key to the value and type it already holds is not a change (no event, not
/// dirty), so a game that writes a preference every frame does not write the file every frame.
class PrefStore {
public:
    using Listener = std::function<void(const PrefEvent&)>;
    using WarningHandler = std::function<void(std::string)>;

    /// A memory-backed store: save() only clears the dirty flag and reports a Save event.
    PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    PrefStore(PrefStore&&) = default;
    PrefStore& operator=(PrefStore&&) = default;
    /// Does not save: the engine saves on quit.
    ~PrefStore() = default;

    /// `$XDG_DATA_HOME/hungry-nights/prefs.json` when XDG_DATA_HOME is an absolute path, otherwise
    /// `$HOME/.local/share/hungry-nights/prefs.json` (HOME from the password database when unset).
    static std::filesystem::path defaultPath();

    /// Binds the store to `path` and loads it, replacing whatever the store held (no events; the store is
    /// clean afterwards). Never throws for a bad or missing file: see PrefLoad. Set the warning handler
    /// first to hear about damaged files.
    PrefLoad open(const std::filesystem::path& path);
    /// True once open() has been called.
    bool fileBacked() const { return !path_.empty(); }
    /// The bound file; empty when memory-backed.
    const std::filesystem::path& path() const { return path_; }

    /// The single change listener (replaces the previous one; an empty function removes it).
    void setListener(Listener listener) { listener_ = std::move(listener); }
    /// Receives load and write problems. Without one, warnings go to stderr.
    void setWarningHandler(WarningHandler handler) { warn_ = std::move(handler); }

    /// The int at `key`, or `def` when the key is absent or holds another type.
    int getInt(const std::string& key, int def = 0) const;
    /// The float at `key`, or `def` when the key is absent or holds another type.
    float getFloat(const std::string& key, float def = 0) const;
    /// The string at `key`, or `def` when the key is absent or holds another type.
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    /// True when `key` holds a value of any type.
    bool hasKey(const std::string& key) const;
    /// Removes `key`; nothing happens (no event) when it is absent.
    void deleteKey(const std::string& key);
    /// Removes every key; nothing happens (no event) when the store is already empty.
    void deleteAll();

    /// Writes the file now, changed or not. On success the store is clean and a Save event is reported;
    /// on failure a warning is given, the previous file stays as it was and the store stays dirty.
    bool save();
    /// Saves when dirty (the engine calls it at the end of a frame that changed the store). After a failed
    /// write it waits for the next change or an explicit save() before trying again, so a broken disk
    /// yields one warning per change rather than one per frame. Returns false only on a failed write.
    bool flushIfDirty();
    /// True when the store holds changes that have not been saved.
    bool dirty() const { return dirty_; }

    /// The whole store as `{"key": value, ...}` with plain values (ints, floats, strings).
    nlohmann::json toJson() const;

private:
    using Value = std::variant<int, float, std::string>;

    void set(const std::string& key, Value value);
    void changed(PrefEvent event);
    void warn(const std::string& text) const;
    PrefLoad loadFrom(const std::string& text, std::optional<std::string> problem = std::nullopt);
    std::filesystem::path setAside() const;

    std::map<std::string, Value> values_;
    std::filesystem::path path_;
    std::filesystem::path target_;  // path_ with symbolic links followed: the file read and replaced
    Listener listener_;
    WarningHandler warn_;
    bool dirty_ = false;
    bool retryPending_ = true;   // false after a failed write until the next change
    bool writeBlocked_ = false;  // the file on disk could not be read or kept aside: never replace it
};

}  // namespace hn

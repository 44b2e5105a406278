#pragma once
// The preference store as the game reads and writes it: static calls on the current store.

#include <string>

#include "engine/services/prefs.h"

namespace hn {

class PlayerPrefs {
public:
    /// The store every call goes to; the app sets it (file-backed) and tests set an in-memory one.
    static void setStore(PrefStore* store);
    static PrefStore* store();
    static int getInt(const std::string& key, int def = 0);
    static float getFloat(const std::string& key, float def = 0);
    static std::string getString(const std::string& key, const std::string& def = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    static void save();
};

}  // namespace hn

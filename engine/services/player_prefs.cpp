/*
 * Forwards each static preference call to one current store, held in a file-wide pointer, or to an
 * in-memory store while that pointer is null.
 */
#include "engine/services/player_prefs.h"

namespace hn {

namespace {
// Borrowed: nothing here deletes the store, so it must outlive its use or be replaced through
// setStore() first.
PrefStore* g_store = nullptr;
PrefStore& fallback() {
    static PrefStore s;  // in memory: a store is always there
    return s;
}
PrefStore& st() { return g_store ? *g_store : fallback(); }
}  // namespace

void PlayerPrefs::setStore(PrefStore* store) { g_store = store; }
// Not null even before setStore(): the fallback's address is returned then.
PrefStore* PlayerPrefs::store() { return &st(); }
int PlayerPrefs::getInt(const std::string& k, int d) { return st().getInt(k, d); }
float PlayerPrefs::getFloat(const std::string& k, float d) { return st().getFloat(k, d); }
std::string PlayerPrefs::getString(const std::string& k, const std::string& d) { return st().getString(k, d); }
void PlayerPrefs::setInt(const std::string& k, int v) { st().setInt(k, v); }
void PlayerPrefs::setFloat(const std::string& k, float v) { st().setFloat(k, v); }
void PlayerPrefs::setString(const std::string& k, const std::string& v) { st().setString(k, v); }
bool PlayerPrefs::hasKey(const std::string& k) { return st().hasKey(k); }
void PlayerPrefs::deleteKey(const std::string& k) { st().deleteKey(k); }
void PlayerPrefs::deleteAll() { st().deleteAll(); }
void PlayerPrefs::save() { st().save(); }

}  // namespace hn

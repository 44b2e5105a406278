/*
 * Looks assets up by type and name in one shared cache and, on a miss, checks the name and runs
 * the loader registered for that type. readFile checks the name again before it reads below the
 * root. The root, the loader table and the cache are static, so the root and the loaders must be
 * set before the loads that need them.
 */
#include "engine/scene/assets.h"

#include "engine/core/file_read.h"

namespace hn {

namespace {
std::string g_root = "assets";
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}
}  // namespace

void Assets::setRoot(std::string root) { g_root = std::move(root); }
const std::string& Assets::root() { return g_root; }

std::map<std::type_index, Assets::AnyLoader>& Assets::loaders() {
    static std::map<std::type_index, AnyLoader> l;
    return l;
}

bool Assets::validName(std::string_view name, std::string& err) {
    if (name.empty()) return err = "empty asset name", false;
    if (name.find('\0') != std::string_view::npos) return err = "asset name holds a NUL byte", false;
    if (name.front() == '/') return err = "asset name '" + clipText(name) + "' is an absolute path", false;
    // For "a/" the second round starts at 2, the end of the name, and finds an empty part, so a
    // trailing slash is refused too.
    for (std::size_t start = 0;;) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty()) return err = "asset name '" + clipText(name) + "' names a folder", false;
        if (part == "." || part == "..")
            return err = "asset name '" + clipText(name) + "' leaves the assets folder", false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool Assets::readFile(const std::string& name, std::string& bytes, std::string& err) {
    if (!validName(name, err)) return false;
    std::string why;
    if (!readRegularFile(path(name), bytes, why)) return err = path(name) + ": " + why, false;
    return true;
}

std::shared_ptr<void> Assets::loadAny(std::type_index t, const std::string& name, std::string& err) {
    auto key = std::make_pair(t, name);
    auto it = cache().find(key);
    // A hit returns before the name check, so an asset added by putAny may have a name that is no
    // valid path.
    if (it != cache().end()) return it->second;
    if (!validName(name, err)) return nullptr;
    auto l = loaders().find(t);
    if (l == loaders().end()) {
        err = "no loader for this asset type";
        return nullptr;
    }
    auto a = l->second(name, err);
    // Failures are not kept: the next load of the same name runs the loader again.
    if (a) cache()[key] = a;
    return a;
}

void Assets::putAny(std::type_index t, const std::string& name, std::shared_ptr<void> a) {
    cache()[{t, name}] = std::move(a);
}

bool Assets::cachedAny(std::type_index t, const std::string& name) { return cache().count({t, name}) > 0; }

std::string Assets::nameOf(const void* asset) {
    // Linear search; an asset held under two names gives the first in key order.
    for (auto& [k, v] : cache())
        if (v.get() == asset) return k.second;
    return {};
}

void Assets::clearCache() { cache().clear(); }

}  // namespace hn

#include "engine/scene/assets.h"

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

std::shared_ptr<void> Assets::loadAny(std::type_index t, const std::string& name, std::string& err) {
    auto key = std::make_pair(t, name);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    auto l = loaders().find(t);
    if (l == loaders().end()) {
        err = "no loader for this asset type";
        return nullptr;
    }
    auto a = l->second(name, err);
    if (a) cache()[key] = a;
    return a;
}

void Assets::putAny(std::type_index t, const std::string& name, std::shared_ptr<void> a) {
    cache()[{t, name}] = std::move(a);
}

std::string Assets::nameOf(const void* asset) {
    for (auto& [k, v] : cache())
        if (v.get() == asset) return k.second;
    return {};
}

void Assets::clearCache() { cache().clear(); }

}  // namespace hn

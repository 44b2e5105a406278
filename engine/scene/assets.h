#pragma once
// Asset registry: loaders per asset type, a cache by name. Engine modules register their loaders (sounds,
// textures, meshes, animator controllers); scene fields of type std::shared_ptr<A> read through here.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace hn {

class Assets {
public:
    template <class A>
    using Loader = std::function<std::shared_ptr<A>(const std::string& name, std::string& err)>;

    /// The folder asset names are relative to.
    static void setRoot(std::string root);
    static const std::string& root();
    /// Full path of an asset name.
    static std::string path(const std::string& name) { return root() + "/" + name; }
    /// True when `name` stays inside the assets root: not empty, relative, no "." or ".." part, no empty
    /// part (so no trailing '/'), no NUL byte. Otherwise false with `err` saying why.
    static bool validName(std::string_view name, std::string& err);
    /// Reads the asset file `name` (a regular file under the root, size-capped). On failure `err` names the
    /// file and says why.
    static bool readFile(const std::string& name, std::string& bytes, std::string& err);

    template <class A>
    static void setLoader(Loader<A> loader) {
        loaders()[typeid(A)] = [loader](const std::string& n, std::string& e) -> std::shared_ptr<void> {
            return loader(n, e);
        };
    }
    /// Cached load; null with `err` set when it fails or no loader exists.
    template <class A>
    static std::shared_ptr<A> load(const std::string& name, std::string& err) {
        return std::static_pointer_cast<A>(loadAny(typeid(A), name, err));
    }
    template <class A>
    static std::shared_ptr<A> load(const std::string& name) {
        std::string err;
        return load<A>(name, err);
    }
    /// True when `name` is in the cache (loaded before and not cleared since).
    template <class A>
    static bool cached(const std::string& name) {
        return cachedAny(typeid(A), name);
    }
    /// Adds a ready-made asset under a name (generated assets, tests).
    template <class A>
    static void put(const std::string& name, std::shared_ptr<A> a) {
        putAny(typeid(A), name, std::move(a));
    }
    static std::string nameOf(const void* asset);
    static void clearCache();

private:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string&, std::string&)>;
    static std::map<std::type_index, AnyLoader>& loaders();
    static std::shared_ptr<void> loadAny(std::type_index t, const std::string& name, std::string& err);
    static void putAny(std::type_index t, const std::string& name, std::shared_ptr<void> a);
    static bool cachedAny(std::type_index t, const std::string& name);
};

}  // namespace hn

/*
 * Turns watch specs into parsed field paths, then on each poll reads them from the scene's
 * components and prints the ones whose values changed. All the reading is done before any
 * printing, so a failed read prints nothing and leaves the remembered values as they were.
 */
#include "app/watch.h"

namespace hn::app {

bool Watcher::add(const std::string& spec, std::string& error) {
    auto p = FieldPath::parse(spec, error);
    if (!p) return false;
    watches_.push_back({std::move(*p), nullptr, false});
    return true;
}

bool Watcher::poll(Engine& e, const Printer& print, std::string& error) {
    if (watches_.empty()) return true;
    std::vector<nlohmann::json> now(watches_.size(), nlohmann::json::array());
    bool ok = true;
    e.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components()) {
                if (c->destroyPending_ || !ok) continue;
                std::type_index t = typeid(*c);
                for (size_t i = 0; i < watches_.size(); ++i) {
                    // Exact type match: a component of a derived class is not picked up by a watch
                    // on its base.
                    if (watches_[i].path.type().type != t) continue;
                    nlohmann::json v;
                    if (!watches_[i].path.read(*c, v, error)) {
                        ok = false;
                        // Leaves only this object's callback; the `ok` test above makes later
                        // objects skip, so `error` keeps the first failure.
                        return;
                    }
                    now[i].push_back({objectPath(o), std::move(v)});
                }
            }
        },
        true);
    if (!ok) return false;
    for (size_t i = 0; i < watches_.size(); ++i) {
        Watch& w = watches_[i];
        // A watch that matches no component still prints once, with an empty array.
        if (w.printed && now[i] == w.last) continue;
        w.last = std::move(now[i]);
        w.printed = true;
        print("watch", {{"spec", w.path.spec()}, {"values", w.last}});
    }
    return true;
}

}  // namespace hn::app

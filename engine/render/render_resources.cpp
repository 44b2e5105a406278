#include "engine/render/render_resources.h"

#include <mutex>

namespace hn {

namespace {
// Without a render module nobody drains; the backend drops unseen ids on its own anyway, so past this many
// the oldest are simply forgotten.
constexpr size_t kMaxPending = 1 << 16;

// Never destroyed: assets cached in other statics release their ids during exit, after this file's
// statics would otherwise be gone.
std::mutex& lock() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<uint32_t>& pending() {
    static auto* p = new std::vector<uint32_t>;
    return *p;
}
}  // namespace

void RenderResources::release(uint32_t id) {
    std::lock_guard<std::mutex> g(lock());
    auto& p = pending();
    if (p.size() >= kMaxPending) p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(kMaxPending / 2));
    p.push_back(id);
}

void RenderResources::drain(std::vector<uint32_t>& out) {
    std::lock_guard<std::mutex> g(lock());
    auto& p = pending();
    if (p.empty()) return;
    out.insert(out.end(), p.begin(), p.end());
    p.clear();
}

size_t RenderResources::pendingCount() {
    std::lock_guard<std::mutex> g(lock());
    return pending().size();
}

}  // namespace hn

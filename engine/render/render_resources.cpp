#include "engine/render/render_resources.h"

#include <mutex>

namespace hn {

namespace {
// Without a render module nobody drains; the backend drops unseen ids on its own anyway, so past this many
// the oldest are simply forgotten.
constexpr size_t kMaxPending = 1 << 16;

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<uint32_t>& pending() {
    static std::vector<uint32_t> p;
    return p;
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

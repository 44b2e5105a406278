#pragma once
// Shared fixture bits for engine tests: an engine stepped at a fixed frame time and a call recorder.

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace hn::test {

/// Global call log that probe components write to.
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
inline std::string joined() {
    std::string s;
    for (auto& c : calls()) s += (s.empty() ? "" : " ") + c;
    return s;
}

/// Records every hook as "<name>.<hook>".
class Probe : public Component {
public:
    std::string id = "p";
    Probe() = default;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void awake() override { calls().push_back(id + ".awake"); }
    void onEnable() override { calls().push_back(id + ".enable"); }
    void start() override { calls().push_back(id + ".start"); }
    void update() override { calls().push_back(id + ".update"); }
    void lateUpdate() override { calls().push_back(id + ".late"); }
    void onDisable() override { calls().push_back(id + ".disable"); }
    void onDestroy() override { calls().push_back(id + ".destroy"); }
};

}  // namespace hn::test

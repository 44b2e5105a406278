#pragma once
// --watch: reflected values printed at the first frame and whenever they change.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/field_path.h"

namespace hn::app {

class Watcher {
public:
    using Printer = std::function<void(const std::string& type, nlohmann::json fields)>;
    /// Adds a TYPE.FIELD[.FIELD...] path; false with `error` when it names no type or field.
    bool add(const std::string& spec, std::string& error);
    bool empty() const { return watches_.empty(); }
    /// Reads every watch on every component of its type (inactive ones too, in scene order) and prints
    /// `{"type":"watch","spec","values":[[path, value], ...]}` for each one that differs from what it printed
    /// last, or was never printed. False with `error` for a step a value turned out not to have.
    bool poll(Engine& e, const Printer& print, std::string& error);

private:
    struct Watch {
        FieldPath path;
        nlohmann::json last;
        bool printed = false;
    };
    std::vector<Watch> watches_;
};

}  // namespace hn::app

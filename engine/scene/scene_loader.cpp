/*
 * Turns scene and template JSON into game objects owned by the engine. The load entry point reads
 * the file, hands the model names to the prefetch hook, builds templates first and then the
 * scene's objects, and returns the root objects in file order. One Builder does the object work by
 * recursion over children, and shares a LoadContext that holds the current report position, the
 * ids seen and the queued reference fix-ups. Those fix-ups run after each group of objects, since
 * a reference may name something built later. Bad data is normally reported and skipped, so the
 * rest of the file still loads.
 */
#include "engine/scene/scene_loader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/json_file.h"
#include "engine/scene/reflect.h"

namespace hn {

namespace {

// Held in a function-local static, so a setter called during another file's static initialisation
// still finds it constructed. It stays empty until set, and expandModel tests for that before
// calling it.
SceneLoader::ModelExpander& modelExpander() {
    static SceneLoader::ModelExpander e;
    return e;
}

SceneLoader::ModelPrefetch& modelPrefetch() {
    static SceneLoader::ModelPrefetch p;
    return p;
}

/// The "model" names of the objects in `lists` (arrays of objects), children included, in file order.
std::vector<std::string> modelNames(std::initializer_list<const json*> lists) {
    std::vector<std::string> names;
    // An explicit stack instead of recursion: this walk runs before build has applied the depth
    // limit, so the nesting in the file must not decide how much call stack is used.
    std::vector<const json*> stack;
    for (const json* list : lists) {
        if (!list || !list->is_array()) continue;
        // Pushed in reverse so that popping gives file order. For objects [A with child A1, B] the
        // stack holds B, A; A is popped and pushes A1, so the names come out as A, A1, B.
        for (auto it = list->rbegin(); it != list->rend(); ++it) stack.push_back(&*it);
        while (!stack.empty()) {
            const json& o = *stack.back();
            stack.pop_back();
            if (!o.is_object()) continue;
            if (auto m = o.find("model"); m != o.end() && m->is_string()) names.push_back(m->get<std::string>());
            if (auto c = o.find("children"); c != o.end() && c->is_array())
                for (auto k = c->rbegin(); k != c->rend(); ++k) stack.push_back(&*k);
        }
    }
    return names;
}

// Builds objects for one load. The same instance must serve the templates and the scene's objects,
// because fieldsRead_ and the context's ids and fix-ups build up across them.
class Builder {
public:
    Builder(Engine& e, LoadContext& ctx) : engine_(e), ctx_(ctx) {}

    void readTransform(GameObject& o, const json& j) {
        if (!j.is_object()) {
            ctx_.setWhere(o.name(), "transform");
            ctx_.report("expected an object");
            return;
        }
        // Every key is decoded by itself with a fresh error string, so a bad "position" is
        // reported and leaves that part unchanged while a good "rotation" beside it still applies.
        Transform& t = o.transform();
        for (auto& [k, v] : j.items()) {
            ctx_.setWhere(o.name(), "transform." + k);
            std::string err;
            if (k == "position") {
                Vec3 p;
                if (Codec<Vec3>::read(v, p, ctx_, err)) t.setLocalPosition(p);
            } else if (k == "rotation") {
                Quat q;
                if (Codec<Quat>::read(v, q, ctx_, err)) t.setLocalRotation(q);
            } else if (k == "scale") {
                Vec3 s;
                if (Codec<Vec3>::read(v, s, ctx_, err)) t.setLocalScale(s);
            } else {
                err = "unknown transform field";
            }
            if (!err.empty()) ctx_.report(err);
        }
    }

    // Reads one component's JSON through its reflected type. Used both for fresh components and
    // for "set" overrides, so the two report errors alike. A failing field is reported and the
    // loop goes on to the next.
    void readFields(Component& c, const TypeInfo& t, const json& j, const std::string& objName) {
        for (auto& [k, v] : j.items()) {
            if (k == "type") continue;
            ctx_.setWhere(objName, t.name + "." + k);
            // "enabled" is handled before the reflection lookup because it is written straight to
            // the component base and applies whatever the type.
            if (k == "enabled") {
                if (v.is_boolean()) c.enabled_ = v.get<bool>();
                else ctx_.report("expected a bool");
                continue;
            }
            const FieldInfo* f = t.findField(k);
            if (!f) {
                ctx_.report("unknown field");
                continue;
            }
            // A value read twice would free storage that the first read's pending reference fix-ups
            // point into; the first value stands.
            if (!fieldsRead_.emplace(&c, f).second) {
                ctx_.report("set twice in this file; the first value is kept");
                continue;
            }
            std::string err;
            // The index check reads the value back from the component, so it runs only after a
            // successful read and only for fields flagged as scene indices.
            if (!f->read(c, v, ctx_, err)) ctx_.report("wrong value: " + err);
            else if (f->sceneIndex && f->intValue) checkIndex(f->intValue(c));
        }
    }

    void checkIndex(int i) {
        // With 3 scenes in the table, 0 to 2 pass while -1 and 3 are reported. An empty table
        // turns the check off. The field keeps its value either way; this only reports.
        int n = static_cast<int>(engine_.buildTable().size());
        if (n > 0 && (i < 0 || i >= n))
            ctx_.report("scene index " + std::to_string(i) + " is outside the build table (0.." + std::to_string(n - 1) + ")");
    }

    void readComponents(GameObject& o, const json& list) {
        if (!list.is_array()) {
            ctx_.setWhere(o.name(), "components");
            ctx_.report("expected an array");
            return;
        }
        for (const json& cj : list) {
            // The context still holds the last field of the previous component, so the position is
            // reset before anything about this entry can be reported.
            ctx_.setWhere(o.name(), "");
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx_.report("component without a \"type\"");
                continue;
            }
            std::string type = cj["type"].get<std::string>();
            const TypeInfo* t = Reflection::find(type);
            if (!t || !t->factory) {
                ctx_.report("unknown component type '" + clipText(type) + "'");
                continue;
            }
            std::unique_ptr<Component> c = t->factory();
            // The plain pointer is taken before ownership moves to the object, because the fields
            // are read only once the component is attached.
            Component* raw = c.get();
            o.addComponentRaw(std::move(c));
            readFields(*raw, *t, cj, o.name());
        }
    }

    /// Applies "set": {"Type" or "Child/Path:Type": {fields}} to a template copy.
    void applyOverrides(GameObject& o, const json& set) {
        if (!set.is_object()) {
            ctx_.setWhere(o.name(), "set");
            ctx_.report("expected an object");
            return;
        }
        // Two keys can reach one component: "Camera" and ":Camera" both mean the object itself.
        // Items come in sorted key order and ':' sorts before letters, so ":Camera" is applied and
        // "Camera" is reported.
        std::map<const Component*, std::string> overridden;
        for (auto& [key, fields] : set.items()) {
            ctx_.setWhere(o.name(), "set." + key);
            // "Body/Hand:Camera" gives the path "Body/Hand" and the type "Camera". Without a colon
            // the whole key is the type and the target stays the object itself.
            std::string path, type = key;
            if (auto colon = key.find(':'); colon != std::string::npos) {
                path = key.substr(0, colon);
                type = key.substr(colon + 1);
            }
            GameObject* target = &o;
            if (!path.empty()) {
                Transform* t = o.transform().find(path);
                if (!t) {
                    ctx_.report("no child '" + path + "' in the template copy");
                    continue;
                }
                target = &t->gameObject();
            }
            const TypeInfo* ti = Reflection::find(type);
            Component* comp = nullptr;
            if (ti)
                for (auto& c : target->components()) {
                    // typeid on the reference gives the dynamic type, and the match is exact:
                    // naming a base class does not find a derived component. With several of one
                    // type the last is taken, as in mergeModelOverrides.
                    const Component& candidate = *c;
                    if (std::type_index(typeid(candidate)) == ti->type) comp = c.get();
                }
            if (!comp) {
                ctx_.report("the copy has no component '" + clipText(type) + "'");
                continue;
            }
            if (auto [it, fresh] = overridden.emplace(comp, key); !fresh) {
                ctx_.report("overrides the same component as '" + clipText(it->second) + "'; ignored");
                continue;
            }
            if (!fields.is_object()) {
                ctx_.report("expected an object of fields");
                continue;
            }
            readFields(*comp, *ti, fields, target->name());
        }
    }

    /// `depth` counts the objects above this one (0 for a root).
    GameObject* build(const json& j, Transform* parent, bool asTemplate, int depth = 0) {
        // Steps below depend on their order: create the object, attach it to its parent, record
        // the id, then read simple keys, transform, model, components, overrides and children. A
        // null return means no object was made, and the caller carries on with the next one.
        if (!j.is_object()) {
            ctx_.setWhere(parent ? parent->gameObject().name() : "", "children");
            ctx_.report("expected an object");
            return nullptr;
        }
        ctx_.readingLive = !asTemplate;
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                name = it->get<std::string>();
            } else {
                ctx_.setWhere(name, "name");
                ctx_.report("expected a string");
            }
        }
        GameObject* o = nullptr;
        if (j.contains("instance")) {
            std::string tid = j["instance"].is_string() ? j["instance"].get<std::string>() : "";
            // The template id may be written with or without the reference mark, so "#food" and
            // "food" name the same template.
            if (!tid.empty() && tid[0] == '#') tid = tid.substr(1);
            GameObject* tpl = engine_.templateById(tid);
            if (!tpl) {
                ctx_.setWhere(name, "instance");
                ctx_.report("unknown template '" + clipText(tid) + "'");
                return nullptr;
            }
            // Checked before cloning, so there is nothing to undo on refusal. With a limit of 128,
            // a template 2 levels high fits under 126 ancestors (126 + 2 = 128), but one 3 levels
            // high does not.
            if (depth + heightOf(*tpl) > kMaxSceneDepth) {
                ctx_.setWhere(name, "instance");
                ctx_.report(tooDeep());
                return nullptr;
            }
            o = engine_.cloneObject(*tpl, nullptr);
            if (asTemplate) engine_.releaseToTemplates(o);  // a template made from another template
            // A copy keeps the template's name unless this entry gives one. The local name is then
            // refreshed so later reports show what the object is really called.
            if (j.contains("name") && j["name"].is_string()) o->setName(name);
            name = o->name();
        } else {
            auto up = std::make_unique<GameObject>(name);
            o = up.get();
            if (asTemplate)
                engine_.adoptTemplate(std::move(up));
            else {
                // Marked as not live before the engine takes ownership, since the engine activates
                // the scene's roots only after the load.
                o->live_ = false;
                engine_.adoptObject(std::move(up));
            }
        }
        if (parent) o->transform().setParent(parent, false);
        if (j.contains("id")) {
            ctx_.setWhere(name, "id");
            if (!j["id"].is_string()) {
                ctx_.report("id must be a string");
            } else {
                std::string id = j["id"].get<std::string>();
                // A repeated id is reported, and the later object then takes it over, so
                // references resolved afterwards point to that one.
                if (ctx_.ids.count(id)) ctx_.report("duplicate id '" + id + "'");
                ctx_.ids[id] = o;
                // Only top-level templates become available to "instance". The id of a child
                // inside a template goes into the context's table for references but cannot be
                // copied by itself.
                if (asTemplate && !parent) engine_.registerTemplate(id, o);
            }
        }
        for (auto& [k, v] : j.items()) {
            ctx_.setWhere(name, k);
            // These keys are read elsewhere in this function, or ignored in the case of "comment".
            // A new object key must be added here too, or it will be reported as unknown.
            if (k == "name" || k == "id" || k == "instance" || k == "components" || k == "children" || k == "set" ||
                k == "transform" || k == "comment" || k == "model")
                continue;
            if (k == "tag") {
                if (v.is_string()) o->setTag(v.get<std::string>());
                else ctx_.report("expected a string");
            } else if (k == "layer") {
                // Unsigned first: a large value read as int would wrap into range.
                if (v.is_number_unsigned() && v.get<std::uint64_t>() < 32) o->setLayer(static_cast<int>(v.get<std::uint64_t>()));
                else ctx_.report("expected a layer 0..31");
            } else if (k == "active") {
                if (v.is_boolean()) o->activeSelf_ = v.get<bool>();
                else ctx_.report("expected a bool");
            } else if (k == "persistent") {
                if (v.is_boolean()) o->setPersistent(v.get<bool>());
                else ctx_.report("expected a bool");
            } else {
                ctx_.report("unknown object key");
            }
        }
        if (j.contains("transform")) readTransform(*o, j["transform"]);
        // A private copy, because expandModel removes the entries it merges into the model and the
        // scene's JSON is const here.
        json overrides = j.contains("set") ? j["set"] : json();
        if (j.contains("model")) expandModel(*o, j, asTemplate, overrides);
        if (j.contains("components")) readComponents(*o, j["components"]);
        // Runs after the components, so an override can also reach one listed beside it, and
        // before the scene's own children, so its paths see only template and model nodes. If the
        // model took every entry there is nothing left to apply; a "set" that is no object still
        // goes through, to be reported.
        if (j.contains("set") && (!overrides.is_object() || !overrides.empty())) applyOverrides(*o, overrides);
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                ctx_.setWhere(name, "children");
                ctx_.report("expected an array");
            } else if (!j["children"].empty() && depth + 1 >= kMaxSceneDepth) {
                // An object with 127 above it sits on level 128, the last one allowed, so its
                // children would be on level 129. The object itself is kept.
                ctx_.setWhere(name, "children");
                ctx_.report(tooDeep());
            } else {
                for (const json& c : j["children"]) build(c, &o->transform(), asTemplate, depth + 1);
            }
        }
        return o;
    }

    /// The model's components go first on the object (so the scene's own can refer to them) and its
    /// nodes become the first children.
    /// A "set" entry "Node/Path:Type" that names a component the model makes is merged into the model's own
    /// description of that node (and taken out of `set`), so its fields are read once, with the override's
    /// values. The other entries stay for applyOverrides.
    static void mergeModelOverrides(json& model, json& set) {
        if (!set.is_object()) return;
        for (auto it = set.begin(); it != set.end();) {
            const std::string key = it.key();
            const size_t colon = key.find(':');
            json* node = nullptr;
            // Entries without a node path, such as "Camera" or ":Camera", are left in the set, as
            // they address the object itself and not a model node.
            if (colon != std::string::npos && colon > 0 && it.value().is_object()) {
                node = &model;
                // Walks the path one name at a time. For "Body/Hand:Camera" the colon is at 9: the
                // first pass takes 0 to 4, "Body", the second 5 to 9, "Hand", and start becomes
                // 10, which ends the loop. A name with no matching child makes node null and ends
                // it as well.
                for (size_t start = 0; node && start < colon;) {
                    size_t slash = key.find('/', start);
                    if (slash == std::string::npos || slash > colon) slash = colon;
                    const std::string name = key.substr(start, slash - start);
                    json* next = nullptr;
                    if (node->contains("children") && (*node)["children"].is_array())
                        for (json& c : (*node)["children"])
                            if (c.is_object() && c.value("name", std::string()) == name) {
                                next = &c;
                                break;
                            }
                    node = next;
                    start = slash + 1;
                }
            }
            json* comp = nullptr;
            if (node && node->contains("components") && (*node)["components"].is_array())
                for (json& c : (*node)["components"])
                    if (c.is_object() && c.value("type", std::string()) == key.substr(colon + 1)) comp = &c;
            if (!comp) {
                ++it;
                continue;
            }
            // Override values replace the model's or add fields it did not have. Erasing returns
            // the next entry, which is why the iterator is advanced by hand only for entries that
            // stay.
            for (auto& [field, value] : it.value().items()) (*comp)[field] = value;
            it = set.erase(it);
        }
    }

    void expandModel(GameObject& o, const json& j, bool asTemplate, json& overrides) {
        ctx_.setWhere(o.name(), "model");
        const json& m = j["model"];
        if (!m.is_string()) {
            ctx_.report("expected a model asset name");
            return;
        }
        if (!modelExpander()) {
            ctx_.report("models cannot be read in this build");
            return;
        }
        // Counts across all loads in the process, so two objects that share a name get different
        // id prefixes, such as "tree@1" and "tree@2", and the ids of their nodes do not collide.
        static int serial = 0;
        std::string prefix = (j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : o.name()) +
                             "@" + std::to_string(++serial);
        json out;
        std::string err;
        if (!modelExpander()(m.get<std::string>(), prefix, out, err)) {
            ctx_.setWhere(o.name(), "model");
            ctx_.report(err);
            return;
        }
        // Must come before the components are built. If a field were read from the model first,
        // readFields would turn down the override as a second setting and keep the model's value.
        mergeModelOverrides(out, overrides);
        if (out.contains("components")) readComponents(o, out["components"]);
        if (out.contains("children") && out["children"].is_array())
            for (const json& c : out["children"]) build(c, &o.transform(), asTemplate);
    }

    void runFixups() {
        // Each fix-up runs once: the list is cleared afterwards, so the next group of objects
        // starts with an empty one.
        for (auto& f : ctx_.fixups) f();
        ctx_.fixups.clear();
    }

    static std::string tooDeep() {
        return "objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels; the rest is skipped";
    }

    /// Levels in the subtree of `o` (1 for a leaf), without recursion.
    static int heightOf(GameObject& o) {
        int height = 0;
        std::vector<std::pair<Transform*, int>> stack{{&o.transform(), 1}};
        while (!stack.empty()) {
            auto [t, level] = stack.back();
            stack.pop_back();
            height = std::max(height, level);
            for (int i = 0; i < t->childCount(); ++i) stack.push_back({t->getChild(i), level + 1});
        }
        return height;
    }

private:
    Engine& engine_;
    LoadContext& ctx_;
    // Component and field pairs already read during this load. The key is the component instance,
    // so a template copy can override a field that was already read for the template itself.
    std::set<std::pair<const Component*, const FieldInfo*>> fieldsRead_;
};

}  // namespace

void SceneLoader::setModelExpander(ModelExpander expander) { modelExpander() = std::move(expander); }
void SceneLoader::setModelPrefetch(ModelPrefetch prefetch) { modelPrefetch() = std::move(prefetch); }

// Falls back to the file stem when the file cannot be read or has no string name:
// "scenes/menu.json" gives "menu". The read error is dropped.
std::string SceneLoader::sceneNameOf(const std::string& path) {
    json j;
    std::string err;
    if (readJsonFile(path, j, err) && j.is_object() && j.contains("name") && j["name"].is_string())
        return j["name"].get<std::string>();
    return std::filesystem::path(path).stem().string();
}

// An unreadable or malformed file gives an empty table and a message. A bad entry also sets the
// message but the table is still returned, so a filled `err` does not mean the result is empty.
std::vector<std::string> SceneLoader::readBuildTable(const std::string& assetsRoot, std::string* err) {
    json j;
    std::string e;
    std::vector<std::string> out;
    if (!readJsonFile(assetsRoot + "/scenes/build.json", j, e)) {
        if (err) *err = "scenes/build.json: " + e;
        return out;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        if (err) *err = "scenes/build.json: expected {\"scenes\": [...]}";
        return out;
    }
    for (auto& s : j["scenes"]) {
        if (!s.is_string()) continue;
        std::string name = "scenes/" + s.get<std::string>(), why;
        // An entry that leaves the assets folder keeps its index but names nothing loadable.
        if (!Assets::validName(name, why)) {
            if (err) *err = "scenes/build.json: " + why;
            name = "scenes/";
        }
        out.push_back(std::move(name));
    }
    return out;
}

// False only when the file cannot be read or its top level is no object; `sceneName` and `roots`
// are then untouched. Any other reported problem still returns true, so callers must look at
// `reports` to learn of skipped data.
bool SceneLoader::load(Engine& engine, const std::string& path, std::vector<SceneReport>& reports,
                       std::vector<GameObject*>& roots, std::string& sceneName) {
    LoadContext ctx(path);
    ctx.reports = &reports;
    ctx.buildSize = static_cast<int>(engine.buildTable().size());
    json j;
    std::string err;
    if (!readJsonFile(path, j, err)) {
        ctx.report(err);
        return false;
    }
    if (!j.is_object()) {
        ctx.report("a scene file is a JSON object");
        return false;
    }
    sceneName = std::filesystem::path(path).stem().string();
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            sceneName = it->get<std::string>();
        } else {
            ctx.setWhere("", "name");
            ctx.report("expected a string");
        }
    }
    // The models are read meanwhile on other threads; whatever the load does, it waits for them at its end.
    struct PrefetchScope {
        bool started = false;
        ~PrefetchScope() {
            if (started && modelPrefetch().finish) modelPrefetch().finish();
        }
    } prefetchScope;
    if (modelPrefetch().start) {
        // The contains test comes first because operator[] on a non-const json would insert the
        // missing key.
        const json* templates = j.contains("templates") ? &j["templates"] : nullptr;
        const json* objects = j.contains("objects") ? &j["objects"] : nullptr;
        std::vector<std::string> names = modelNames({templates, objects});
        if (!names.empty()) {
            // Set before the call, so the scope's destructor runs finish even if start throws.
            prefetchScope.started = true;
            modelPrefetch().start(names);
        }
    }
    Builder b(engine, ctx);
    std::string dir = std::filesystem::path(path).parent_path().string();
    std::string root = engine.assetsRoot();

    // Templates first (included files, then the scene's own), resolved before any copy is made.
    std::set<std::string> seen;
    std::function<void(const std::string&)> include = [&](const std::string& file) {
        if (!seen.insert(file).second) return;
        json tj;
        std::string e;
        if (!Assets::validName(file, e) || !readJsonFile(root + "/" + file, tj, e)) {
            ctx.setWhere("", "include");
            ctx.report("include '" + clipText(file) + "': " + e);
            return;
        }
        if (!tj.is_object()) {
            ctx.setWhere("", "include");
            ctx.report("include '" + clipText(file) + "': a template file is a JSON object");
            return;
        }
        // Nested includes are built before this file's own templates, so those can already use
        // them as instances.
        if (tj.contains("include") && tj["include"].is_array())
            for (auto& f : tj["include"])
                if (f.is_string()) include(f.get<std::string>());
        if (tj.contains("templates") && tj["templates"].is_array())
            for (auto& t : tj["templates"]) b.build(t, nullptr, true);
        b.runFixups();
    };
    for (auto& [k, v] : j.items()) {
        if (k == "name" || k == "include" || k == "templates" || k == "objects" || k == "comment" || k == "settings") continue;
        ctx.setWhere("", k);
        ctx.report("unknown scene key");
    }
    if (j.contains("include")) {
        if (!j["include"].is_array()) {
            ctx.setWhere("", "include");
            ctx.report("expected an array of template files");
        } else {
            for (auto& f : j["include"])
                if (f.is_string()) include(f.get<std::string>());
        }
    }
    if (j.contains("templates") && j["templates"].is_array()) {
        for (auto& t : j["templates"]) b.build(t, nullptr, true);
        b.runFixups();
    }
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) {
            ctx.setWhere("", "objects");
            ctx.report("expected an array");
        } else {
            // Template objects are not added to the roots; only what the scene itself places is
            // handed back for activation.
            for (auto& o : j["objects"])
                if (GameObject* g = b.build(o, nullptr, false)) roots.push_back(g);
        }
    }
    // Runs after the last object, so a reference may point to one that stands later in the file.
    b.runFixups();
    return true;
}

}  // namespace hn

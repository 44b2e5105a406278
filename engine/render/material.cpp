/*
 * Holds a material's named properties and flags, builds it from JSON or a compact name, and
 * condenses it into the form a draw uses. The loaders go through the public setters, so loaded and
 * hand-made materials obey the same rules. Setters advance a version number, and drawMaterial()
 * rebuilds its cached result when that number differs from the one it was built at. Loading is all
 * or nothing: the first bad entry returns null with an error naming it.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/texture.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"

namespace hn {

namespace {

// substr clamps to the length of s, so a string shorter than the prefix compares unequal: "Unlit"
// does not start with "Unlit/".
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool readColor(const json& j, Color& c, std::string& err) {
    LoadContext ctx("material");
    return Codec<Color>::read(j, c, ctx, err);
}

bool readVec2(const json& j, Vec2& v, std::string& err) { return readFloats(j, &v.x, 2, err); }

std::shared_ptr<Texture> loadTexture(const json& j, std::string& err) {
    // Checked first because get<std::string>() throws on a value of another type.
    if (!j.is_string()) {
        err = "expected a texture name";
        return nullptr;
    }
    std::string e;
    auto t = Assets::load<Texture>(j.get<std::string>(), e);
    if (!t) t = Texture::load(j.get<std::string>(), e);  // loader not registered (tools, tests)
    if (!t) err = "texture '" + j.get<std::string>() + "': " + e;
    return t;
}

}  // namespace

// The base colour exists from the start, so a material that sets no colour is white, not the clear
// black getColor gives for a missing name.
MaterialAsset::MaterialAsset() { colors_.push_back({"_Color", Color::white()}); }

MaterialAsset::MaterialAsset(std::string shader) : MaterialAsset() { shader_ = std::move(shader); }

void MaterialAsset::setShader(std::string shader) {
    shader_ = std::move(shader);
    changed();
}

Color MaterialAsset::getColor(std::string_view property) const {
    for (const auto& c : colors_)
        if (c.name == property) return c.value;
    return Color::clear();
}

void MaterialAsset::setColor(std::string_view property, Color c) {
    changed();
    // Overwriting a match keeps one entry per name, which the getters rely on since they stop at
    // the first.
    for (auto& x : colors_)
        if (x.name == property) {
            x.value = c;
            return;
        }
    colors_.push_back({std::string(property), c});
}

MaterialAsset::TextureProp* MaterialAsset::findTexture(std::string_view property) {
    for (auto& t : textures_)
        if (t.name == property) return &t;
    return nullptr;
}
const MaterialAsset::TextureProp* MaterialAsset::findTexture(std::string_view property) const {
    for (const auto& t : textures_)
        if (t.name == property) return &t;
    return nullptr;
}
// Finds or creates the entry the texture setters write to. The version is advanced before the
// caller writes, so the write must follow at once, with no drawMaterial() call between. The
// reference points into textures_, and a later push_back may invalidate it.
MaterialAsset::TextureProp& MaterialAsset::textureSlot(std::string_view property) {
    changed();
    if (TextureProp* t = findTexture(property)) return *t;
    // Setting just a scale or offset also creates the property: hasProperty is then true while
    // getTexture still returns null.
    textures_.push_back({std::string(property), nullptr, {1, 1}, {0, 0}});
    return textures_.back();
}

std::shared_ptr<Texture> MaterialAsset::getTexture(std::string_view property) const {
    const TextureProp* t = findTexture(property);
    return t ? t->texture : nullptr;
}
void MaterialAsset::setTexture(std::string_view property, std::shared_ptr<Texture> t) {
    textureSlot(property).texture = std::move(t);
}
Vec2 MaterialAsset::getTextureScale(std::string_view property) const {
    const TextureProp* t = findTexture(property);
    return t ? t->scale : Vec2{1, 1};
}
void MaterialAsset::setTextureScale(std::string_view property, Vec2 s) { textureSlot(property).scale = s; }
Vec2 MaterialAsset::getTextureOffset(std::string_view property) const {
    const TextureProp* t = findTexture(property);
    return t ? t->offset : Vec2{0, 0};
}
void MaterialAsset::setTextureOffset(std::string_view property, Vec2 o) { textureSlot(property).offset = o; }

float MaterialAsset::getFloat(std::string_view property) const {
    for (const auto& f : floats_)
        if (f.name == property) return f.value;
    return 0;
}
void MaterialAsset::setFloat(std::string_view property, float v) {
    changed();
    for (auto& f : floats_)
        if (f.name == property) {
            f.value = v;
            return;
        }
    floats_.push_back({std::string(property), v});
}

bool MaterialAsset::hasProperty(std::string_view property) const {
    auto named = [property](const auto& p) { return p.name == property; };
    return std::any_of(colors_.begin(), colors_.end(), named) ||
           std::any_of(floats_.begin(), floats_.end(), named) ||
           std::any_of(textures_.begin(), textures_.end(), named);
}

void MaterialAsset::enableKeyword(std::string_view k) {
    // Returning early keeps keywords unique and leaves the version, and so the cached draw form,
    // untouched.
    if (isKeywordEnabled(k)) return;
    keywords_.emplace_back(k);
    changed();
}
void MaterialAsset::disableKeyword(std::string_view k) {
    // std::erase returns how many entries it removed, so disabling a keyword that is not on is no
    // change.
    if (std::erase(keywords_, std::string(k))) changed();
}
bool MaterialAsset::isKeywordEnabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

int MaterialAsset::renderQueue() const {
    // Any stored queue from 0 up wins over the shader name. Otherwise a shader called
    // "Legacy/Transparent/Diffuse" gives 3000 and "Standard" gives 2000.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_.find("Transparent") != std::string::npos ? kTransparentQueue : kGeometryQueue;
}
void MaterialAsset::setRenderQueue(int q) {
    // Every negative value is stored as -1, the marker for "use the shader's queue".
    renderQueue_ = q < 0 ? -1 : q;
    changed();
}

Color MaterialAsset::emissionColor() const {
    // A stored "_EmissionColor" has no effect until the keyword is on, so setting it through
    // setColor alone does not make the material glow.
    return isKeywordEnabled("_EMISSION") ? getColor("_EmissionColor") : Color::black();
}
void MaterialAsset::setEmissionColor(Color c) {
    setColor("_EmissionColor", c);
    // Alpha is ignored: (0, 0, 0, 1) turns the keyword off and (0, 0.1, 0, 0) turns it on. The
    // colour is stored either way.
    if (c.r > 0 || c.g > 0 || c.b > 0)
        enableKeyword("_EMISSION");
    else
        disableKeyword("_EMISSION");
}

bool MaterialAsset::unlit() const {
    // The flag can only add to what the shader name says: setUnlit(false) does not make a "UI/"
    // shader lit.
    return unlit_ || startsWith(shader_, "Unlit/") || startsWith(shader_, "UI/") ||
           startsWith(shader_, "Sprites/");
}
void MaterialAsset::setUnlit(bool u) {
    unlit_ = u;
    changed();
}
void MaterialAsset::setDoubleSided(bool d) {
    doubleSided_ = d;
    changed();
}

// Rebuilds the draw form only after a change. The returned reference is to the member cache, so
// its contents are replaced by the first call after a later change; a caller that needs the old
// values must copy them.
const DrawMaterial& MaterialAsset::drawMaterial() const {
    // version_ starts at 1 and cachedVersion_ at 0, so the first call builds. A setter that
    // skipped changed() would leave draws using old values.
    if (cachedVersion_ == version_) return cached_;
    DrawMaterial m;
    m.baseColor = color();
    const TextureProp* main = findTexture("_MainTex");
    if (main) {
        // A plain pointer into the texture; the shared pointer in textures_ is what keeps that
        // texture alive.
        m.texture = main->texture ? &main->texture->data() : nullptr;
        m.uvScale = main->scale;
        m.uvOffset = main->offset;
    }
    Color e = emissionColor();
    m.emission = {e.r, e.g, e.b, 1};
    m.transparent = transparent();
    m.unlit = unlit();
    m.doubleSided = doubleSided_;
    if (shader_ == "Outline/Mask") {
        m.outline = OutlinePass::Mask;
    } else if (shader_ == "Outline/Fill") {
        m.outline = OutlinePass::Fill;
        // hasProperty separates a missing width, which becomes 0.02, from one set to 0, which
        // getFloat alone could not do.
        m.outlineWidth = hasProperty("_OutlineWidth") ? getFloat("_OutlineWidth") : 0.02f;
        // Overrides the value from unlit() above, so the fill pass is unlit whatever the flag
        // says.
        m.unlit = true;
    }
    cached_ = m;
    cachedVersion_ = version_;
    return cached_;
}

// ------------------------------------------------------------------ loading

std::shared_ptr<MaterialAsset> MaterialAsset::fromJson(std::string_view text, std::string& err) {
    // The false argument turns off exceptions: bad syntax yields a discarded value, tested on the
    // next line.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        err = "not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<MaterialAsset>();
    // Each branch leaves its outcome in ok and its message in e, and the check at the end of the
    // loop handles failure for all of them. "renderQueue" and "transparent" set the same field, so
    // if both are present the one visited later wins.
    for (auto& [key, v] : j.items()) {
        std::string e;
        bool ok = true;
        if (key == "shader" || key == "name") {
            ok = v.is_string();
            if (!ok)
                e = "expected a string";
            else if (key == "shader")
                m->setShader(v.get<std::string>());
            else
                m->name = v.get<std::string>();
        } else if (key == "color" || key == "emission") {
            Color c;
            ok = readColor(v, c, e);
            if (ok && key == "color") m->setColor(c);
            if (ok && key == "emission") m->setEmissionColor(c);
        } else if (key == "mainTexture") {
            auto t = loadTexture(v, e);
            ok = t != nullptr;
            if (ok) m->setMainTexture(t);
        } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
            Vec2 s;
            ok = readVec2(v, s, e);
            if (ok && key == "mainTextureScale") m->setMainTextureScale(s);
            if (ok && key == "mainTextureOffset") m->setMainTextureOffset(s);
        } else if (key == "colors" || key == "floats" || key == "textures") {
            ok = v.is_object();
            if (!ok) e = "expected an object of properties";
            // The ok test ends the loop at the first bad property, and keeps it from starting when
            // v is not an object.
            for (auto it = v.begin(); ok && it != v.end(); ++it) {
                const std::string& prop = it.key();
                if (key == "colors") {
                    Color c;
                    ok = readColor(*it, c, e);
                    if (ok) m->setColor(prop, c);
                } else if (key == "floats") {
                    ok = it->is_number();
                    if (ok)
                        m->setFloat(prop, it->get<float>());
                    else
                        e = "expected a number";
                } else if (it->is_object()) {  // {"texture": name, "scale": [x, y], "offset": [x, y]}
                    // The object form may give any subset of its keys: a scale without a texture
                    // is accepted and leaves the texture null.
                    for (auto& [tk, tv] : it->items()) {
                        if (tk == "texture") {
                            auto t = loadTexture(tv, e);
                            ok = t != nullptr;
                            if (ok) m->setTexture(prop, t);
                        } else if (tk == "scale" || tk == "offset") {
                            Vec2 s;
                            ok = readVec2(tv, s, e);
                            if (ok && tk == "scale") m->setTextureScale(prop, s);
                            if (ok && tk == "offset") m->setTextureOffset(prop, s);
                        } else {
                            ok = false;
                            e = "unknown key '" + tk + "'";
                        }
                        if (!ok) break;
                    }
                } else {
                    auto t = loadTexture(*it, e);
                    ok = t != nullptr;
                    if (ok) m->setTexture(prop, t);
                }
                // Adds the property to the message: a string under "floats" for "_Gloss" ends up
                // as "'floats': _Gloss: expected a number".
                if (!ok) e = prop + ": " + e;
            }
        } else if (key == "keywords") {
            // All elements are checked before any is enabled, so the get calls below cannot meet
            // another type.
            ok = v.is_array() && std::all_of(v.begin(), v.end(), [](const json& k) { return k.is_string(); });
            if (!ok)
                e = "expected an array of strings";
            else
                for (auto& k : v) m->enableKeyword(k.get<std::string>());
        } else if (key == "renderQueue") {
            // A number written with a fraction, such as 3000.0, is not an integer here and is
            // rejected.
            ok = v.is_number_integer();
            if (ok)
                m->setRenderQueue(v.get<int>());
            else
                e = "expected an integer";
        } else if (key == "enableInstancing" || key == "transparent" || key == "unlit" ||
                   key == "doubleSided") {
            ok = v.is_boolean();
            if (!ok)
                e = "expected a bool";
            else if (key == "enableInstancing")
                m->enableInstancing = v.get<bool>();
            else if (key == "transparent")
                m->setTransparent(v.get<bool>());
            else if (key == "unlit")
                m->setUnlit(v.get<bool>());
            else
                m->setDoubleSided(v.get<bool>());
        } else {
            // Unknown keys are errors, so a misspelled field fails the load instead of being
            // ignored.
            ok = false;
            e = "unknown key";
        }
        if (!ok) {
            err = "'" + key + "': " + e;
            return nullptr;
        }
    }
    return m;
}

// Reads the colour, then flags, then the texture. "mat:#ff0000:unlit:tex=gen:noise:7" loses its
// prefix, gives texture "gen:noise:7", and leaves "#ff0000:unlit" to be split into colour and
// flag. A name without the prefix is read the same way.
std::shared_ptr<MaterialAsset> MaterialAsset::fromCompactName(const std::string& name, std::string& err) {
    std::string rest = name.substr(name.rfind("mat:", 0) == 0 ? 4 : 0);
    std::string texture;
    // Cut off before splitting because texture names may contain colons themselves; everything
    // after ":tex=" belongs to the texture, so flags must come before it.
    if (size_t t = rest.find(":tex="); t != std::string::npos) {
        texture = rest.substr(t + 5);
        rest = rest.substr(0, t);
    }
    std::vector<std::string> parts;
    // Pushes at least one part even for an empty string, so parts[0] exists. Doubled or trailing
    // colons give an empty part, which is rejected below as an unknown flag.
    for (size_t b = 0;;) {
        size_t e = rest.find(':', b);
        parts.push_back(rest.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    auto m = std::make_shared<MaterialAsset>();
    Color c;
    std::string e;
    // Wrapping the text as a JSON string lets it use the same colour reader as material files.
    if (!readColor(json(parts[0]), c, e)) {
        err = "'" + name + "': colour '" + parts[0] + "': " + e;
        return nullptr;
    }
    m->setColor(c);
    // "emissive" reuses the colour parsed above; with black, setEmissionColor leaves emission off.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& f = parts[i];
        if (f == "transparent")
            m->setTransparent(true);
        else if (f == "unlit")
            m->setUnlit(true);
        else if (f == "emissive")
            m->setEmissionColor(c);
        else if (f == "doubleSided")
            m->setDoubleSided(true);
        else {
            err = "'" + name + "': unknown flag '" + f +
                  "' (transparent, unlit, emissive, doubleSided, tex=<name>)";
            return nullptr;
        }
    }
    if (!texture.empty()) {
        auto t = loadTexture(json(texture), e);
        if (!t) {
            err = "'" + name + "': " + e;
            return nullptr;
        }
        m->setMainTexture(t);
    }
    m->name = name;
    return m;
}

std::shared_ptr<MaterialAsset> MaterialAsset::load(const std::string& name, std::string& err) {
    if (name.rfind("mat:", 0) == 0) return fromCompactName(name, err);
    std::string file = name;
    // "brick" becomes "brick.json", while "brick.json" is kept. The length test comes first
    // because size() - 5 would wrap around on shorter names.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    std::string text;
    if (!Assets::readFile(file, text, err)) return nullptr;
    auto m = fromJson(text, err);
    if (!m) {
        err = Assets::path(file) + ": " + err;
        return nullptr;
    }
    // A name given in the file takes precedence over the one it was loaded by.
    if (m->name.empty()) m->name = name;
    return m;
}

}  // namespace hn

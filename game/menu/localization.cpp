#include "game/menu/localization.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/quality_settings.h"
#include "engine/services/player_prefs.h"
#include "game/menu/pref_keys.h"
#include "game/menu/text_localization.h"

namespace hn {

namespace {

constexpr int kMenuScene = 0;

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

Localization* Localization::Instance() {
    if (auto* l = instance.get()) return l;
    Engine* e = Engine::current();
    Localization* found = e ? e->findObjectOfType<Localization>() : nullptr;
    if (found) instance = found->self<Localization>();
    return found;
}

bool Localization::isRussian() {
    Localization* l = Instance();
    return l && l->russianBool;
}

std::vector<std::string> Localization::Keys() {
    std::vector<std::string> keys;
    Localization* l = Instance();
    if (!l || !l->englishTexts) return keys;
    keys.reserve(l->englishTexts->entries.size());
    for (auto& e : l->englishTexts->entries) keys.push_back(e.key);
    return keys;
}

std::string Localization::Find(const std::string& key) {
    Localization* l = Instance();
    if (l && l->currentTextTable)
        if (const std::string* v = l->currentTextTable->find(key)) return *v;
    Log::warning("[ Localization ] Table or key not found ! Key: <" + key + ">");
    return {};
}

std::string Localization::LocalTime(const std::string& time) {
    if (!isRussian()) return time;
    std::string s = time;
    replaceAll(s, "h", "ч");
    replaceAll(s, "M", "м");
    return s;
}

SystemLanguage Localization::chooseLanguage() {
    if (PlayerPrefs::hasKey(prefkeys::kLanguage))
        return PlayerPrefs::getString(prefkeys::kLanguage) == prefkeys::kLanguageRussian
                   ? SystemLanguage::Russian
                   : SystemLanguage::English;
    return Application::systemLanguage() == SystemLanguage::Russian ? SystemLanguage::Russian
                                                                    : SystemLanguage::English;
}

void Localization::setLanguage(SystemLanguage language) {
    bool russian = language == SystemLanguage::Russian;
    currentTextTable = russian ? russianTexts : englishTexts;
    if (auto* d = russianDocument.get()) d->setActive(russian);
    if (auto* d = englishDocument.get()) d->setActive(!russian);
    russianBool = russian;
    currentLanguage = language;
}

void Localization::ApplyAll() {
    Engine* e = Engine::current();
    if (!e) return;
    for (auto* m : e->findObjectsOfType<MeshTextLocalization>(true)) m->refill();
    for (auto* t : e->findObjectsOfType<TextLocalization>(true)) t->refill();
}

void Localization::awake() {
    SystemLanguage language = chooseLanguage();
    if (Localization* old = instance.get(); old && old != this) {
        // A reloaded scene brought a second one: this one takes over with the language already shown.
        language = old->currentLanguage;
        old->retire();
    }
    instance = self<Localization>();
    if (!gameObject().transform().parent()) gameObject().setPersistent(true);
    setLanguage(language);
    ApplyAll();
    sceneSub_ = Engine::current()->activeSceneChanged().subscribe(
        [me = self<Localization>()](const SceneInfo&, const SceneInfo&) {
            if (auto* l = me.get()) l->ApplyAll();
        });
}

void Localization::start() {
    // The level a settings screen stored; this reader's default is the lowest level.
    QualitySettings::setQualityLevel(PlayerPrefs::getInt(prefkeys::kQuality, 0));
}

void Localization::retire() {
    if (sceneSub_) {
        if (Engine* e = Engine::current()) e->activeSceneChanged().unsubscribe(sceneSub_);
        sceneSub_ = 0;
    }
    if (instance.get() == this) instance.reset();
    destroy(&gameObject());
}

void Localization::onDestroy() {
    if (sceneSub_) {
        if (Engine* e = Engine::current()) e->activeSceneChanged().unsubscribe(sceneSub_);
        sceneSub_ = 0;
    }
    if (instance.get() == this) instance.reset();
}

void Localization::switchTo(SystemLanguage language, const char* stored) {
    if (auto* l = Instance()) l->setLanguage(language);
    PlayerPrefs::setString(prefkeys::kLanguage, stored);
    Engine::current()->loadScene(kMenuScene);
    PlayerPrefs::save();
    if (auto* l = Instance()) l->ApplyAll();
}

void Localization::OnRussianButtonClick() { switchTo(SystemLanguage::Russian, prefkeys::kLanguageRussian); }
void Localization::OnEnglishButtonClick() { switchTo(SystemLanguage::English, prefkeys::kLanguageEnglish); }

void Localization::reflect(Reflect<Localization>& r) {
    r.field("englishTexts", &Localization::englishTexts)
        .field("russianTexts", &Localization::russianTexts)
        .field("russianDocument", &Localization::russianDocument)
        .field("englishDocument", &Localization::englishDocument);
}

}  // namespace hn

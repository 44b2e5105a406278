#pragma once
// The localisation object: chooses the language at launch (the stored choice, else the system language),
// survives scene loads, and fills every localised label of every scene that becomes active from the
// current language's table. The two language switches store the choice and return to the menu.
//
// A scene that holds a Localization and is loaded again brings a second one; the newcomer takes over (it
// becomes the instance, keeps the language of the one it replaces, and the old object is destroyed), so
// exactly one stays alive and subscribed and the labels show the same texts either way.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/services/application.h"
#include "game/menu/text_table.h"

namespace hn {

class Localization : public Component {
public:
    std::shared_ptr<TextTable> englishTexts;
    std::shared_ptr<TextTable> russianTexts;
    Ref<GameObject> russianDocument;  ///< optional: shown only in Russian
    Ref<GameObject> englishDocument;  ///< optional: shown only in English
    bool russianBool = false;         ///< true while the language is Russian
    SystemLanguage currentLanguage = SystemLanguage::English;
    std::shared_ptr<TextTable> currentTextTable;

    /// The current localisation object; when none is alive, the first active one in the loaded scenes
    /// becomes current. Null when there is none.
    static Localization* Instance();
    /// An instance exists.
    static bool OnScene() { return Instance() != nullptr; }
    /// Instance()->russianBool, false when there is no localisation object.
    static bool isRussian();
    /// Keys of the English table in table order (empty without an instance or table).
    static std::vector<std::string> Keys();
    /// The current table's text for `key`; a missing table or key logs a warning and gives "".
    static std::string Find(const std::string& key);
    /// In Russian every "h" becomes "ч", then every "M" becomes "м"; otherwise the text is unchanged.
    static std::string LocalTime(const std::string& time);
    /// Switch to Russian / English: set the language, store it, load the menu, flush the store, refill.
    static void OnRussianButtonClick();
    static void OnEnglishButtonClick();
    /// The language the object would choose at creation: the stored "Language" ("Russian" selects
    /// Russian, any other text English), else Russian exactly when the system language is Russian.
    static SystemLanguage chooseLanguage();

    SystemLanguage Language() const { return currentLanguage; }
    /// Russian selects the Russian table and document; any other value the English ones.
    void setLanguage(SystemLanguage language);
    /// Fills every MeshTextLocalization, then every TextLocalization, inactive ones included.
    void ApplyAll();

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void reflect(Reflect<Localization>& r);

private:
    static void switchTo(SystemLanguage language, const char* stored);
    /// Stops listening and destroys its object (replaced by a newer Localization).
    void retire();

    static inline Ref<Localization> instance;
    int sceneSub_ = 0;
};

}  // namespace hn

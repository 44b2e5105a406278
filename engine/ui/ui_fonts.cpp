#include "engine/ui/ui_fonts.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/core/log.h"
#include "engine/scene/assets.h"

namespace hn {

Font* uiFont(std::string_view name, bool bold) {
    // Fonts outlive every engine and scene: frames and cached layouts point into their atlas pages.
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    static std::mutex mutex;
    std::string_view file = name.empty() ? kDefaultFontName : name;
    if (bold && file == kDefaultFontName) file = kDefaultBoldFontName;
    std::lock_guard lock(mutex);
    auto it = fonts.find(file);
    if (it != fonts.end()) return it->second.get();
    std::string err, key(file);
    std::unique_ptr<Font> font;
    if (Assets::validName(key, err)) font = Font::load(Assets::path(key), 32, &err);
    if (!font) Log::error("font '" + key + "': " + err);
    Font* raw = font.get();
    fonts.emplace(std::move(key), std::move(font));  // a failure is kept too, so it is reported once
    return raw;
}

}  // namespace hn

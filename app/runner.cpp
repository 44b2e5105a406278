/*
 * Carries one run from Options to an exit status. start() builds the engine, turns log,
 * preference, ad and scene events into JSON lines on stdout, checks the script and loads the first
 * scene; step() runs the due script commands and then one engine frame; finish() writes out
 * preferences. Callbacks have no way to return an error, so they set failed_, and step() ends the
 * run after the frame. start() must succeed before step() is called, and engine() is valid only
 * once start() has created the engine.
 */
#include "app/runner.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"

namespace hn::app {

namespace {

/// --set value typing: an int when it parses as one, a float when it has a decimal point, else a string.
void setPref(PrefStore& p, const std::string& key, const std::string& value) {
    // "12" becomes an int and "1.5" a float. "1e3" has no decimal point and stays a string, as
    // does a whole number too large for int.
    int i = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), i);
    if (!value.empty() && r.ec == std::errc() && r.ptr == value.data() + value.size()) {
        p.setInt(key, i);
        return;
    }
    double d = 0;
    if (value.find('.') != std::string::npos && toDouble(value, d)) {
        p.setFloat(key, static_cast<float>(d));
        return;
    }
    p.setString(key, value);
}

}  // namespace

// The player gets print rather than emit, so a script's buttons command answers even without
// --events. The callback holds this, so the Runner must stay at one address.
Runner::Runner(Options options, UiBridge ui)
    : options_(std::move(options)), player_(std::move(ui), [this](const std::string& type, nlohmann::json f) {
          print(type, std::move(f));
      }) {}

// The log sink captures this and the preference store points at prefs_. Both are reached through
// statics that outlive the Runner, so they are detached before its members are destroyed.
Runner::~Runner() {
    Log::setSink(nullptr);
    PlayerPrefs::setStore(nullptr);
}

void Runner::emit(const std::string& type, nlohmann::json fields) {
    if (options_.events) print(type, std::move(fields));
}

void Runner::print(const std::string& type, nlohmann::json fields) {
    // Lines printed before the engine exists carry time 0 and frame 0. A field named t, frame or
    // type would replace the value set here.
    nlohmann::json j = {{"t", engine_ ? engine_->time().unscaledTime : 0.0},
                        {"frame", engine_ ? engine_->time().frameCount : 0},
                        {"type", type}};
    for (auto& [k, v] : fields.items()) j[k] = v;
    // Bytes that aren't valid UTF-8 are replaced; with the default handler dump would throw on
    // them.
    std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

bool Runner::start(std::string& error) {
    engine_ = std::make_unique<Engine>();
    if (options_.events) {
        // Installed before the seed is chosen, so the line that reports the seed becomes an event
        // too. Warnings and errors also go to stderr, where they stay apart from the JSON on
        // stdout.
        Log::setSink([this](LogLevel l, const std::string& text) {
            emit("log", {{"level", logLevelName(l)}, {"text", text}});
            if (l != LogLevel::Info) std::fprintf(stderr, "[%s] %s\n", logLevelName(l), text.c_str());
        });
    } else {
        Log::setStderrLevel(LogLevel::Warning);
    }
    // A window launch plays a night of its own: without --seed the random source starts from the system's
    // entropy (the seed is logged so the night can be played again). Headless runs keep the fixed default,
    // so scripted play repeats.
    if (options_.seed) {
        Random::seed(*options_.seed);
    } else if (!options_.headless) {
        std::random_device entropy;
        // Two draws fill the 64-bit seed, the first one shifted into the upper half.
        uint64_t s = (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
        Random::seed(s);
        Log::info("random seed " + std::to_string(s) + " (--seed " + std::to_string(s) + " plays it again)");
    }
    if (!options_.lang.empty())
        Application::setSystemLanguage(options_.lang == "ru" ? SystemLanguage::Russian : SystemLanguage::English);

    // Preferences: the player's own file only when playing in the window without --prefs; headless runs and
    // screenshots start from a fresh store so they never touch it.
    prefs_.setWarningHandler([](std::string w) { Log::warning(w); });
    std::string prefsPath = options_.prefsPath;
    if (prefsPath.empty() && !options_.headless && options_.screenshot.empty())
        prefsPath = PrefStore::defaultPath().string();
    if (!prefsPath.empty()) prefs_.open(prefsPath);
    // In place before the --set values are written, so those writes pass through the listener as
    // well. A value is attached for Set alone, and a key for Set and Delete.
    prefs_.setListener([this](const PrefEvent& ev) {
        nlohmann::json f = {{"op", prefOpName(ev.op)}};
        if (ev.op == PrefEvent::Op::Set || ev.op == PrefEvent::Op::Delete) f["key"] = ev.key;
        if (ev.op == PrefEvent::Op::Set) f["value"] = ev.value;
        emit("pref", f);
    });
    // The store and the --set values must be ready before the startup hooks and the first scene
    // load, so that code run by them reads the chosen preferences.
    PlayerPrefs::setStore(&prefs_);
    for (auto& [k, v] : options_.sets) setPref(prefs_, k, v);
    // Writes pending changes at the end of each frame, so an abrupt end loses little.
    engine_->endOfFrame().subscribe([this] { prefs_.flushIfDirty(); });
    // Watches compare at the end of the frame, after a scene load (they match on every frame anew).
    engine_->endOfFrame().subscribe([this] {
        // After a watch has failed, polling stops, so watchError_ keeps the first message. A
        // failure with exit status 1 doesn't stop it.
        if (failed_ && failCode_ == 2) return;
        auto out = [this](const std::string& type, nlohmann::json f) { print(type, std::move(f)); };
        if (!watcher_.poll(*engine_, out, watchError_)) {
            failed_ = true;
            failCode_ = 2;
        }
    });

    // Advertising stand-in answers.
    AdsConfig ads;
    ads.rewardedLoaded = options_.adsLoaded;
    ads.rewardedSeconds = options_.adSeconds;
    Ads::configure(ads);
    Ads::events().subscribe([this](const std::string& op) { emit("ad", {{"op", op}}); });
    Application::urlOpened().subscribe([this](const std::string& url) { emit("url", {{"url", url}}); });
    Application::quitting().subscribe([this] { emit("quit", nlohmann::json::object()); });

    // Script.
    if (!options_.inputFile.empty()) {
        std::string text, why;
        if (!readRegularFile(options_.inputFile, text, why, kMaxScriptBytes))
            return error = "cannot read input script '" + options_.inputFile + "': " + why, false;
        // Parsing and checking come before the scene load, so a mistyped command late in the
        // script fails at once and not minutes into the run.
        if (!parseScript(text, script_, error) || !ScriptPlayer::check(script_, error)) return false;
    }
    for (const std::string& spec : options_.watches)
        if (!watcher_.add(spec, error)) return error = "--watch " + error, false;

    // Scenes.
    std::string assets = options_.assets.empty() ? std::string(HN_ASSETS_DIR) : options_.assets;
    engine_->setAssetsRoot(assets);
    Assets::setRoot(assets);
    std::string tableErr;
    auto table = SceneLoader::readBuildTable(assets, &tableErr);
    if (table.empty()) return error = "no build table: " + tableErr, false;
    engine_->setBuildTable(table);
    // parseOptions has refused negative indices. With a table of 3 scenes, 0 to 2 pass and 3 is an
    // error.
    if (options_.scene >= static_cast<int>(table.size()))
        return error = "scene " + std::to_string(options_.scene) + " is not in the build table (0.." +
                       std::to_string(table.size() - 1) + ")", false;
    // Subscribed before the first load, so --set-field reaches that scene and is applied again to
    // each scene that becomes active later. Load problems only set failed_ here; step() then ends
    // the run.
    engine_->activeSceneChanged().subscribe([this](const SceneInfo&, const SceneInfo& now) {
        emit("scene", {{"index", now.index}, {"name", now.name}});
        if (!engine_->lastLoadProblems().empty()) failed_ = true;
        applySetFields();
    });

    StartupHooks::runOnce();
    std::vector<SceneReport> reports;
    bool ok = engine_->loadSceneNow(options_.scene, &reports);
    // A load that returned true but left reports still counts as a failure; the message quotes the
    // first report.
    if (!ok || !reports.empty()) {
        error = "scene " + std::to_string(options_.scene) + " failed to load" +
                (reports.empty() ? std::string() : ": " + reports.front().toString());
        failed_ = true;
        return false;
    }
    // Later loads report through the log; a scene with reports fails the run.
    return true;
}

void Runner::applySetFields() {
    for (const auto& entry : options_.setFields) {
        const std::string& path = entry.first;
        const std::string& value = entry.second;
        size_t dot = path.find('.');
        // Only the first dot separates the type from the field. From the test of f onward t is not
        // null, because f can only come from it.
        std::string type = path.substr(0, dot), field = path.substr(dot + 1);
        const TypeInfo* t = Reflection::find(type);
        const FieldInfo* f = t ? t->findField(field) : nullptr;
        if (!f) {
            Log::error("--set-field: no field " + path);
            failed_ = true;
            continue;
        }
        nlohmann::json v;
        // The value is read as JSON first: 3 is a number, true a bool, [1,2] an array. Text that
        // doesn't parse, such as hello, is used as a plain string, so strings need no quotes on
        // the command line.
        try {
            v = nlohmann::json::parse(value);
        } catch (...) {
            v = value;
        }
        engine_->forEachObject([&](GameObject& o) {
            for (auto& c : o.components()) {
                const Component& comp = *c;
                // Compares the exact class, so components of a derived type are left alone.
                if (std::type_index(typeid(comp)) != t->type) continue;
                LoadContext ctx("--set-field");
                std::string err;
                if (!f->read(*c, v, ctx, err)) {
                    Log::error("--set-field " + path + ": " + err);
                    failed_ = true;
                }
            }
        }, true);
    }
}

bool Runner::step(double dt, std::string& error) {
    // Commands are sorted by time and nextCommand_ only moves forward, so each runs at most once.
    // The 1e-9 absorbs rounding in the summed frame times; without it a command due exactly now
    // could slip to the next frame. Running them before frame() lets that frame see the injected
    // input.
    double now = engine_->time().unscaledTime;
    while (nextCommand_ < script_.size() && script_[nextCommand_].t <= now + 1e-9) {
        if (!player_.run(*engine_, script_[nextCommand_++], error)) {
            failed_ = true;
            return false;
        }
    }
    engine_->frame(dt);
    if (failed_ && error.empty()) error = watchError_.empty() ? std::string() : "--watch " + watchError_;
    if (failed_) return false;
    // A quit request also returns false, but failed_ stays unset, so the run counts as a success.
    return !Application::quitRequested();
}

void Runner::finish() {
    prefs_.flushIfDirty();
    // Stored strings may hold any bytes; JSON output is UTF-8.
    if (options_.dumpPrefs)
        std::cout << prefs_.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    std::cout.flush();
}

int Runner::runHeadless() {
    std::string error;
    if (!start(error)) {
        std::fprintf(stderr, "hungry-nights: %s\n", error.c_str());
        return 2;
    }
    double seconds = options_.seconds.value_or(10.0);
    const double dt = 1.0 / 60.0;
    // --seconds 2.5 gives 150 frames, and 0 loads the scene and steps none. The small addition
    // keeps a product just under a whole number, such as 2.9999999999, from losing a frame in the
    // cast.
    int64_t frames = static_cast<int64_t>(seconds * 60.0 + 1e-6);
    for (int64_t i = 0; i < frames; ++i)
        if (!step(dt, error)) break;
    finish();
    // Errors from start() returned 2 above. Here failCode_ is 1, or 2 when a watch could not be
    // followed.
    if (failed_) {
        std::fprintf(stderr, "hungry-nights: %s\n", error.empty() ? "the run failed (see the log)" : error.c_str());
        return failCode_;
    }
    return 0;
}

}  // namespace hn::app

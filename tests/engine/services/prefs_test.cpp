/*
 * Exercises a store of int, float and string preferences that lives in memory and can be bound to
 * a JSON file. Tests of pure in-memory rules use a bare store, while file tests run in a private
 * folder from one of two fixtures, whose handlers collect the store's warnings so that a test can
 * count and read them. The usual path is open, set, save, then open the same path with a new
 * store, so values are judged by what reached the disk. The other file tests put something awkward
 * at the path, such as damaged text, a FIFO, a link or a full disk, and check that the old
 * contents survive while the session carries on from memory.
 */
#include "engine/services/prefs.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace hn {

// Found by the test macros through the enum's namespace.
void PrintTo(PrefLoad r, std::ostream* os) {
    // Indexed by the enum's numeric value, so the order must follow its declaration. An enumerator
    // added without a name here would index past the end of the array.
    static const char* const names[] = {"Loaded", "Missing", "Damaged", "Unreadable", "NotAFile"};
    *os << names[static_cast<int>(r)];
}

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps NUL and non-UTF-8 bytes as they are. A file that cannot be opened reads as
// empty text, so a test that cares about the difference has to check that the file exists.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, so the text is in the file before the caller opens a store on it.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Lets floats be compared by bit pattern, because == treats -0.0f and 0.0f as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A private folder per test, a store bound to a file in it, and everything the store reports.
class PrefFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("hn-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that died may already have this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A fresh store with its warnings and events recorded into this fixture.
    PrefStore makeStore() {
        PrefStore s;
        // Both handlers are installed before any open(), so warnings raised while loading are
        // recorded too. They capture the fixture and not the store, so returning the store by
        // value leaves them valid, but a store must not outlive its test.
        s.setWarningHandler([this](std::string w) { warnings_.push_back(std::move(w)); });
        s.setListener([this](const PrefEvent& e) { events_.push_back(e); });
        return s;
    }
    PrefStore openStore(PrefLoad expected = PrefLoad::Loaded) {
        PrefStore s = makeStore();
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used
        // in a function that returns a store. A wrong result is reported and the test goes on.
        EXPECT_EQ(s.open(path_), expected);
        return s;
    }
    // Files beside prefs.json whose names start with prefs.json.damaged-.
    std::map<std::string, std::string> damagedCopies() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test.
            if (name.rfind("prefs.json.damaged-", 0) == 0) out[name] = readText(e.path());
        }
        return out;
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> warnings_;
    // Collects from every store the fixture makes, in order, so a test that counts one store's
    // events has to clear it first.
    std::vector<PrefEvent> events_;
};

TEST_F(PrefFileTest, EveryTypeRoundTripsThroughTheFileBitForBit) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"night", 3}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}};
    // These sit at the edges of the format: the smallest denormal, both infinities, negative zero
    // and the largest magnitudes. The literal 16777217 needs 25 significant bits and a float has
    // 24, so "huge" is really 16777216.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"seven", 7.0f},
        {"step", 0.02f},
        {"third", 1.0f / 3.0f},
        {"negzero", -0.0f},
        {"tiny", FLT_TRUE_MIN},
        {"big", FLT_MAX},
        {"lowest", -FLT_MAX},
        {"inf", INFINITY},
        {"ninf", -INFINITY},
        {"huge", 16777217.0f},
        {"eps", FLT_EPSILON},
        // The one float whose shortest decimal, read as a double and then narrowed, lands one step off.
        {"double_rounding", std::bit_cast<float>(0x15ae43fdu)}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""}, {"lang", "ru"}, {"cyr", "Ночь 5"}, {"quote", "a\"b\\c\n\td"}, {"", "empty key"}};
    {
        PrefStore s = makeStore();
        ASSERT_EQ(s.open(path_), PrefLoad::Missing);
        for (const auto& [k, v] : ints) s.setInt(k, v);
        // A key holds one type at a time, so the "f." and "s." prefixes keep a name used in two
        // tables from replacing the earlier value.
        for (const auto& [k, v] : floats) s.setFloat("f." + k, v);
        for (const auto& [k, v] : strings) s.setString("s." + k, v);
        // NaN is kept out of the table because it is checked with isnan and not by its bit
        // pattern.
        s.setFloat("f.nan", NAN);
        ASSERT_TRUE(s.save());
    }
    PrefStore s = openStore();
    // The default 42 is in neither number table, so a key lost on the way cannot pass by returning
    // it.
    for (const auto& [k, v] : ints) EXPECT_EQ(s.getInt(k, 42), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(bits(s.getFloat("f." + k, 42)), bits(v)) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(s.getString("s." + k, "def"), v) << k;
    EXPECT_TRUE(std::isnan(s.getFloat("f.nan")));
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefFileTest, FloatsAreExactAndWrittenInTheDocumentedShape) {
    {
        PrefStore s = makeStore();
        s.open(path_);
        s.setFloat("a", 0.1f);
        s.setFloat("b", 7.0f);
        s.setFloat("c", 0.02f);
        s.setInt("n", 3);
        s.setString("l", "en");
        ASSERT_TRUE(s.save());
    }
    // Comparing parsed values leaves key order and spacing in the file free but still pins the
    // digits. Widening 0.1f to a double would write about 0.10000000149, which is not equal to the
    // 0.1 expected here.
    json file = json::parse(readText(path_));
    EXPECT_EQ(file,
              json::parse(R"({"a": {"type": "float", "value": 0.1}, "b": {"type": "float", "value": 7.0},
                                    "c": {"type": "float", "value": 0.02}, "n": {"type": "int", "value": 3},
                                    "l": {"type": "string", "value": "en"}})"));
    // Seven stays a float after a reload, not an int that happens to be integral.
    PrefStore s = openStore();
    EXPECT_EQ(s.getFloat("a"), 0.1f);
    EXPECT_EQ(s.getFloat("b"), 7.0f);
    EXPECT_EQ(s.getFloat("c"), 0.02f);
    // The stored 7.0 is a float, so the int getter must return its default and not convert the
    // value to 7.
    EXPECT_EQ(s.getInt("b", -5), -5);
    // Compared as text because json treats 7 and 7.0 as equal, while dump() prints them
    // differently. Keys come out sorted, so "l" precedes "n" although "n" was set first.
    EXPECT_EQ(s.toJson().dump(), R"({"a":0.1,"b":7.0,"c":0.02,"l":"en","n":3})");
}

TEST(PrefStoreTest, ReadsNeverCreateKeys) {
    PrefStore s;
    // The listener counts events of every kind, so even a read that stored its default and removed
    // it again would show up.
    int events = 0;
    s.setListener([&](const PrefEvent&) { ++events; });
    EXPECT_EQ(s.getInt("missing", 17), 17);
    EXPECT_EQ(s.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_FALSE(s.hasKey("missing"));
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(s.toJson(), json::object());
}

TEST(PrefStoreTest, AKeyHoldsOneTypeAndOtherGettersReturnTheirDefault) {
    // Each ordered pair of types: the second set replaces the first.
    enum T { I, F, S };
    auto setAs = [](PrefStore& s, T t) {
        if (t == I) s.setInt("k", 5);
        if (t == F) s.setFloat("k", 5.5f);
        if (t == S) s.setString("k", "five");
    };
    for (T first : {I, F, S}) {
        for (T second : {I, F, S}) {
            // Leaves six ordered pairs out of nine. For float then string, for example, the int
            // and float getters must both return -1 and the string getter "five".
            if (first == second) continue;
            SCOPED_TRACE(testing::Message() << first << " then " << second);
            PrefStore s;
            setAs(s, first);
            setAs(s, second);
            EXPECT_TRUE(s.hasKey("k"));
            EXPECT_EQ(s.getInt("k", -1), second == I ? 5 : -1);
            EXPECT_EQ(s.getFloat("k", -1.0f), second == F ? 5.5f : -1.0f);
            EXPECT_EQ(s.getString("k", "none"), second == S ? "five" : "none");
            // One entry in total shows that the second set replaced the first, not that two typed
            // values share the name.
            EXPECT_EQ(s.toJson().size(), 1u);
        }
    }
}

TEST(PrefStoreTest, KeysAreCaseSensitive) {
    PrefStore s;
    s.setInt("Volume", 1);
    s.setInt("volume", 2);
    EXPECT_EQ(s.getInt("Volume"), 1);
    EXPECT_EQ(s.getInt("volume"), 2);
    EXPECT_FALSE(s.hasKey("VOLUME"));
}

TEST(PrefStoreTest, ChangesReportEventsAndOnlyRealChangesMakeTheStoreDirty) {
    PrefStore s;
    std::vector<PrefEvent> events;
    s.setListener([&](const PrefEvent& e) { events.push_back(e); });

    s.setInt("night", 2);
    s.setFloat("vol", 0.5f);
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.save());  // memory-backed: no file, still a save
    EXPECT_FALSE(s.dirty());

    // Writing what is already there is not a change.
    s.setInt("night", 2);
    s.setFloat("vol", 0.5f);
    s.deleteKey("absent");
    EXPECT_FALSE(s.dirty());
    // With nothing to write this returns true and reports no Save event: in the expected list the
    // first Save is followed directly by the set of -0.0.
    EXPECT_TRUE(s.flushIfDirty());

    // The value goes from 0.5 to -0.0 and then to 0.0. A store that compared with == would miss
    // the second step and one event would be absent.
    s.setFloat("vol", -0.0f);
    s.setFloat("vol", 0.0f);    // a different float bit pattern is a change
    s.setString("night", "2");  // same text, other type
    s.deleteKey("vol");
    // "night" is still present at this point, so this call has something to remove and reports one
    // event. The repeat finds nothing and must stay silent.
    s.deleteAll();
    s.deleteAll();  // already empty
    EXPECT_TRUE(s.flushIfDirty());

    struct Want {
        PrefEvent::Op op;
        std::string key;
        json value;
    };
    // A Set event carries the key and the new value, a Delete only the key, and DeleteAll and Save
    // neither. Rows are in call order, with the calls that change nothing left out.
    const std::vector<Want> want = {
        {PrefEvent::Op::Set, "night", 2},        {PrefEvent::Op::Set, "vol", 0.5},
        {PrefEvent::Op::Save, "", nullptr},      {PrefEvent::Op::Set, "vol", -0.0},
        {PrefEvent::Op::Set, "vol", 0.0},        {PrefEvent::Op::Set, "night", "2"},
        {PrefEvent::Op::Delete, "vol", nullptr}, {PrefEvent::Op::DeleteAll, "", nullptr},
        {PrefEvent::Op::Save, "", nullptr},
    };
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(events.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].op, want[i].op);
        EXPECT_EQ(events[i].key, want[i].key);
        EXPECT_EQ(events[i].value, want[i].value);
    }
    // Event 3 is the set of -0.0. The json comparison in the loop accepts either zero, so the sign
    // needs its own check.
    EXPECT_TRUE(std::signbit(events[3].value.get<double>()));
    EXPECT_FALSE(s.dirty());
    EXPECT_STREQ(prefOpName(PrefEvent::Op::DeleteAll), "delete_all");
    EXPECT_STREQ(prefOpName(PrefEvent::Op::Save), "save");
}

TEST_F(PrefFileTest, BytesThatAreNotUtf8DoNotCostTheOtherPreferences) {
    PrefStore s = makeStore();
    s.open(path_);
    s.setInt("night", 5);
    // The byte 0xff cannot occur in valid UTF-8, so it stands for text that JSON cannot hold as it
    // is.
    s.setString("name", "bad \xff byte");
    s.setInt("key \xfe", 1);
    ASSERT_TRUE(s.save());
    PrefStore back = openStore();
    EXPECT_EQ(back.getInt("night"), 5);
    EXPECT_EQ(back.toJson().size(), 3u);
    // The exact bytes come back; the file itself is valid UTF-8 JSON with a readable replacement.
    EXPECT_EQ(back.getString("name"), "bad \xff byte");
    EXPECT_EQ(back.getInt("key \xfe"), 1);
    // Parsing is itself a check, since this parser throws on invalid UTF-8.
    json file = json::parse(readText(path_));
    // The bytes ef bf bd are the UTF-8 form of U+FFFD, the replacement character, which takes the
    // place of the single bad byte.
    EXPECT_EQ(file["name"]["value"], "bad \xef\xbf\xbd byte");
    // Two hex digits per original byte: 62 61 64 is "bad", 20 a space, ff the bad byte, 20 a space
    // and 62 79 74 65 "byte". This field, unlike the readable one, still holds what was lost.
    EXPECT_EQ(file["name"]["bytes"], "62616420ff2062797465");
    EXPECT_EQ(file["key \xef\xbf\xbd"]["keyBytes"], "6b657920fe");
    // Two keys that differ only in their bad bytes stay two keys.
    back.setInt("key \xfd", 2);
    ASSERT_TRUE(back.save());
    PrefStore again = openStore();
    EXPECT_EQ(again.getInt("key \xfe"), 1);
    EXPECT_EQ(again.getInt("key \xfd"), 2);
    // A plain dump() throws on strings that are not UTF-8, so the replacing error handler is
    // needed to print these.
    EXPECT_EQ(again.toJson().dump(-1, ' ', false, json::error_handler_t::replace).size() > 0, true);
}

TEST_F(PrefFileTest, TextAfterANulByteIsReportedNotDropped) {
    // The 34 characters before the NUL are complete JSON on their own, so a reader that stopped
    // there would load them and silently lose the rest. The NUL is appended as a char because a
    // plain literal would end at it.
    writeText(path_, std::string(R"({"a": {"type": "int", "value": 1}})") + '\0' + R"(, "b": ...)");
    PrefStore s = openStore(PrefLoad::Damaged);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("a NUL byte at offset 34"), std::string::npos) << warnings_[0];
    EXPECT_EQ(damagedCopies().size(), 1u);
}

TEST_F(PrefFileTest, DeletionsPersist) {
    {
        PrefStore s = makeStore();
        s.open(path_);
        s.setInt("a", 1);
        s.setInt("b", 2);
        s.setString("c", "x");
        ASSERT_TRUE(s.save());
    }
    {
        PrefStore s = openStore();
        s.deleteKey("b");
        EXPECT_FALSE(s.hasKey("b"));
        EXPECT_TRUE(s.flushIfDirty());
    }
    {
        PrefStore s = openStore();
        // flushIfDirty() also returns true when it has nothing to write, so only a reload by a new
        // store proves that the deletion reached the file.
        EXPECT_EQ(s.toJson(), json::parse(R"({"a": 1, "c": "x"})"));
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_TRUE(s.flushIfDirty());
    }
    // An emptied store still leaves a file behind: openStore() expects Loaded here, not Missing.
    PrefStore s = openStore();
    EXPECT_EQ(s.toJson(), json::object());
}

TEST_F(PrefFileTest, MissingFolderIsCreatedOnSave) {
    path_ = dir_ / "a" / "b" / "prefs.json";
    PrefStore s = openStore(PrefLoad::Missing);
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(fs::exists(dir_ / "a"));  // opening alone writes nothing
    s.setInt("night", 4);
    ASSERT_TRUE(s.flushIfDirty());
    EXPECT_EQ(openStore().getInt("night"), 4);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefFileTest, LeftoverTemporaryFromAnInterruptedWriteIsIgnoredAndReplaced) {
    {
        PrefStore s = makeStore();
        s.open(path_);
        s.setInt("night", 3);
        ASSERT_TRUE(s.save());
    }
    // Appending with += extends the file name to prefs.json.tmp, where / would name a child of
    // prefs.json.
    fs::path tmp = path_;
    tmp += ".tmp";
    writeText(tmp, R"({"night": {"type": "int", "val)");  // the write died half-way

    PrefStore s = openStore();
    EXPECT_EQ(s.getInt("night"), 3);
    EXPECT_TRUE(damagedCopies().empty());
    // A second name for the old file: a write in place would show through it, a replacing rename cannot.
    const std::string before = readText(path_);
    fs::create_hard_link(path_, dir_ / "old");
    s.setInt("night", 4);
    ASSERT_TRUE(s.save());
    // The extra hard link still leads to the old contents, so the save made a new file and renamed
    // it over the path.
    EXPECT_EQ(readText(dir_ / "old"), before);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(openStore().getInt("night"), 4);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PrefFileTest, FailedWriteKeepsThePreviousFileAndTheStoreDirty) {
    {
        PrefStore s = makeStore();
        s.open(path_);
        s.setInt("night", 3);
        ASSERT_TRUE(s.save());
    }
    const std::string before = readText(path_);
    fs::path tmp = path_;
    tmp += ".tmp";
    // A folder that is not empty at the temporary's name can be neither opened for writing nor
    // unlinked, so the write fails even for root, whom file modes would not stop.
    fs::create_directories(tmp / "blocker");  // the temporary cannot be created

    PrefStore s = openStore();
    // Drops the Set and Save events of the first store, so the count below covers only the failing
    // one.
    events_.clear();
    s.setInt("night", 5);
    EXPECT_FALSE(s.flushIfDirty());
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(readText(path_), before);
    EXPECT_EQ(events_.size(), 1u);  // the set, and no save

    // No retry (and no new warning) every frame until something changes or save() is asked for.
    EXPECT_TRUE(s.flushIfDirty());
    EXPECT_EQ(warnings_.size(), 1u);
    // A new value makes the store try again, and so it fails and warns a second time.
    s.setInt("night", 6);
    EXPECT_FALSE(s.flushIfDirty());
    EXPECT_EQ(warnings_.size(), 2u);

    fs::remove_all(tmp);
    // Calls save() directly because flushIfDirty() would not retry after a failure with no change
    // in between.
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(openStore().getInt("night"), 6);
}

TEST_F(PrefFileTest, DamagedFileIsKeptAsideWithAWarningAndTheStoreStartsEmpty) {
    // The range rows sit one step outside int: 2147483648 is INT_MAX + 1 and -2147483649 is
    // INT_MIN - 1. The value 1e39 exceeds the largest float, about 3.4e38. In the last row "a" is
    // valid, yet the whole file is refused and the store starts empty, with no partial load.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"bad json", R"({"night": {"type": "int", "value": 3})"},
        {"not an object", R"([1, 2, 3])"},
        {"entry not an object", R"({"night": 3})"},
        {"no value", R"({"night": {"type": "int"}})"},
        {"no type", R"({"night": {"value": 3}})"},
        {"unknown type", R"({"night": {"type": "bool", "value": true}})"},
        {"int holds a float", R"({"night": {"type": "int", "value": 3.5}})"},
        {"int out of range", R"({"night": {"type": "int", "value": 2147483648}})"},
        {"int below range", R"({"night": {"type": "int", "value": -2147483649}})"},
        {"float holds text", R"({"vol": {"type": "float", "value": "loud"}})"},
        {"float out of range", R"({"vol": {"type": "float", "value": 1e39}})"},
        {"string holds a number", R"({"lang": {"type": "string", "value": 7}})"},
        {"one bad entry among good",
         R"({"a": {"type": "int", "value": 1}, "b": {"type": "int", "value": null}})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Each row needs a clean folder, or copies kept by earlier rows would break the count of
        // one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        warnings_.clear();
        writeText(path_, text);

        PrefStore s = openStore(PrefLoad::Damaged);
        EXPECT_EQ(s.toJson(), json::object());
        EXPECT_FALSE(s.dirty());
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find(path_.string()), std::string::npos) << warnings_[0];
        EXPECT_FALSE(fs::exists(path_));
        auto kept = damagedCopies();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept.begin()->second, text);

        // The game carries on and saves; the kept copy is untouched.
        s.setInt("night", 1);
        ASSERT_TRUE(s.save());
        // Compares names as well as contents, so neither a changed copy nor an additional one
        // would pass.
        EXPECT_EQ(damagedCopies(), kept);
        EXPECT_EQ(openStore().getInt("night"), 1);
    }
}

TEST_F(PrefFileTest, ASecondDamagedFileNeverReplacesAnEarlierKeptCopy) {
    // Copies already kept for this second and the next ones: the new one must find its own name.
    const long long now = static_cast<long long>(std::time(nullptr));
    std::map<std::string, std::string> decoys;
    // The names end in a time in seconds. Taking three seconds in a row means that a clock tick
    // during the test still lands on a name already in use.
    for (long long t = now; t < now + 3; ++t) {
        std::string name = "prefs.json.damaged-" + std::to_string(t);
        decoys[name] = "earlier copy " + std::to_string(t);
        writeText(dir_ / name, decoys[name]);
    }
    writeText(path_, "first {");
    // The returned store is dropped at once; only the moving aside that open() does matters here.
    openStore(PrefLoad::Damaged);
    writeText(path_, "second [");
    openStore(PrefLoad::Damaged);

    auto kept = damagedCopies();
    // Three decoys and two new copies make five. Had either new copy overwritten another file,
    // there would be fewer.
    ASSERT_EQ(kept.size(), decoys.size() + 2);
    std::multiset<std::string> contents;
    for (const auto& [name, text] : kept) {
        // The names chosen for the new copies are not known in advance, so any name that is not a
        // decoy is checked by its contents, in no set order.
        if (decoys.count(name) != 0) {
            EXPECT_EQ(text, decoys[name]) << name;
        } else {
            contents.insert(text);
        }
    }
    EXPECT_EQ(contents, (std::multiset<std::string>{"first {", "second ["}));
}

TEST_F(PrefFileTest, AFileThatCannotBeReadOrKeptAsideIsNeverWrittenOver) {
    // A damaged file whose name leaves room for "<name>.tmp" but not for "<name>.damaged-<time>" (255-byte
    // names): it cannot be moved aside, and a save would replace the only copy.
    path_ = dir_ / (std::string(240, 'p') + ".json");
    writeText(path_, "{ damaged");
    PrefStore damaged = openStore(PrefLoad::Unreadable);
    EXPECT_EQ(warnings_.size(), 1u);
    damaged.setInt("night", 2);
    EXPECT_FALSE(damaged.save());
    EXPECT_TRUE(damaged.dirty());
    EXPECT_EQ(warnings_.size(), 2u);
    // The temporary could have been written and renamed, so the refusal to save comes from the
    // failed open and not from the file system.
    EXPECT_EQ(readText(path_), "{ damaged");
    EXPECT_EQ(damaged.getInt("night"), 2);  // the session still runs from memory

    // A path that exists but cannot be read as a file.
    warnings_.clear();
    path_ = dir_ / "prefs.json";
    fs::create_directories(path_ / "inside");
    PrefStore unreadable = openStore(PrefLoad::NotAFile);
    EXPECT_EQ(warnings_.size(), 1u);
    unreadable.setInt("night", 2);
    EXPECT_FALSE(unreadable.save());
    EXPECT_TRUE(fs::is_directory(path_ / "inside"));
}

TEST(PrefStoreTest, DefaultPathFollowsXdgThenHome) {
    // The environment belongs to the whole process, so both variables are saved here and put back
    // at the end. An optional keeps a variable that was unset apart from one that was set to
    // nothing.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    };
    std::vector<Env> env = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (auto& e : env) {
        // Copied into a string at once, because the pointer from getenv may stop being valid after
        // a later setenv.
        if (const char* v = std::getenv(e.name)) e.saved = v;
    }
    struct Case {
        std::optional<std::string> xdg;
        std::string home;
        std::string want;
    };
    // Only an absolute XDG_DATA_HOME is used. A relative one is ignored in favour of the folder
    // under HOME, as if it were unset.
    const std::vector<Case> cases = {
        {"/data", "/home/u", "/data/hungry-nights/prefs.json"},
        {std::nullopt, "/home/u", "/home/u/.local/share/hungry-nights/prefs.json"},
        {"", "/home/u", "/home/u/.local/share/hungry-nights/prefs.json"},
        {"relative/dir", "/home/u", "/home/u/.local/share/hungry-nights/prefs.json"},
    };
    for (const auto& c : cases) {
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ::setenv("HOME", c.home.c_str(), 1);
        // Must not become an ASSERT, which would leave the test before the variables are restored.
        EXPECT_EQ(PrefStore::defaultPath(), fs::path(c.want)) << c.xdg.value_or("(unset)");
    }
    for (const auto& e : env) {
        if (e.saved) {
            ::setenv(e.name, e.saved->c_str(), 1);
        } else {
            ::unsetenv(e.name);
        }
    }
}

}  // namespace
}  // namespace hn

namespace hn {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a preferences path may turn out to be. Each row is set up in a private folder; a row that this
// machine cannot set up (no mknod or mount without root) is skipped with a note.
class PrefSpecialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // This fixture has its own counter that also starts at 0, so the different prefix keeps
        // its folders apart from those of PrefFileTest in the same process.
        dir_ = fs::temp_directory_path() / ("hn-prefs-special-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Unmounting has to come before the removal: a mount point cannot be deleted while in use,
        // nor can files on a read-only mount.
        for (auto& m : mounts_) std::system(("umount " + m.string() + " 2>/dev/null").c_str());
        fs::remove_all(dir_);
    }
    bool mountTmpfs(const fs::path& at, const std::string& options) {
        fs::create_directories(at);
        if (std::system(("mount -t tmpfs -o " + options + " hn-prefs-test " + at.string() + " 2>/dev/null").c_str()) != 0)
            return false;
        // Recorded only after the mount succeeded, so TearDown unmounts nothing that was not
        // mounted here.
        mounts_.push_back(at);
        return true;
    }
    PrefStore store() {
        PrefStore s;
        s.setWarningHandler([this](std::string w) { warnings_.push_back(std::move(w)); });
        return s;
    }
    fs::path dir_;
    std::vector<fs::path> mounts_;
    std::vector<std::string> warnings_;
};

TEST_F(PrefSpecialFiles, OnlyARegularFileIsReadOrReplaced) {
    struct Row {
        const char* what;
        const char* kind;  // in the warning
        std::function<bool(const fs::path&)> make;
    };
    // Each make function returns false when the machine refuses. The last row links to a FIFO by a
    // relative name, which resolves within the same folder, and expects the warning to name the
    // FIFO, so the type is judged after following the link.
    const Row rows[] = {
        {"character device", "a character device",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"FIFO", "a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"folder", "a folder", [](const fs::path& p) { return fs::create_directory(p); }},
        {"link to a FIFO", "a FIFO",
         [this](const fs::path& p) { return ::mkfifo((dir_ / "fifo2").c_str(), 0644) == 0 && ::symlink("fifo2", p.c_str()) == 0; }},
    };
    for (const Row& r : rows) {
        warnings_.clear();
        fs::path p = dir_ / (std::string("prefs-") + r.what);
        if (!r.make(p)) {
            // Skips one row only. GTEST_SKIP would return from the test and lose the remaining
            // rows.
            std::cout << "[ SKIPPED  ] cannot make a " << r.what << " here\n";
            continue;
        }
        struct stat before {};
        // lstat looks at the path itself, so in the link row the inode and mode are those of the
        // link and a replaced link would be noticed.
        ASSERT_EQ(::lstat(p.c_str(), &before), 0);
        PrefStore s = store();
        // An ordinary blocking open of a FIFO waits for a writer, so a store that opened the path
        // that way before checking its type would hang here.
        EXPECT_EQ(s.open(p), PrefLoad::NotAFile) << r.what;
        ASSERT_EQ(warnings_.size(), 1u) << r.what;
        EXPECT_NE(warnings_[0].find(p.string()), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find(r.kind), std::string::npos) << warnings_[0];
        // The session runs from memory; nothing is written, moved aside or put in its place.
        s.setInt("night", 3);
        EXPECT_FALSE(s.save()) << r.what;
        EXPECT_EQ(s.getInt("night"), 3);
        struct stat after {};
        ASSERT_EQ(::lstat(p.c_str(), &after), 0) << r.what;
        // A file renamed over the path would have another inode, even if its type and mode were
        // the same.
        EXPECT_EQ(after.st_ino, before.st_ino) << r.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << r.what;
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().string().find(".damaged-"), std::string::npos) << r.what << ": " << e.path();
        // symlink_status does not follow links, so even a dangling link left at the temporary's
        // name would count as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(p.string() + ".tmp")))) << r.what;
    }
}

TEST_F(PrefSpecialFiles, ALinkedFileKeepsItsLinkAndItsTargetGetsTheWrites) {
    fs::create_directories(dir_ / "real");
    fs::path target = dir_ / "real" / "prefs.json";
    { std::ofstream(target) << R"({"night": {"type": "int", "value": 2}})"; }
    fs::path link = dir_ / "prefs.json";
    // The relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real/prefs.json", link);
    {
        PrefStore s = store();
        ASSERT_EQ(s.open(link), PrefLoad::Loaded);
        EXPECT_EQ(s.getInt("night"), 2);
        s.setInt("night", 4);
        ASSERT_TRUE(s.save());
        // The second save shows that the first one left both the link and the store's idea of its
        // target working.
        s.setInt("night", 5);
        ASSERT_TRUE(s.save());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/prefs.json");
    // Searches the raw text, so it depends on the writer putting a space after the colon.
    EXPECT_NE(slurp(target).find("\"value\": 5"), std::string::npos) << slurp(target);
    // The temporary must not be left beside the link either, which is a different folder from the
    // target's.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    EXPECT_TRUE(warnings_.empty());

    // A link whose target does not exist yet: the first save creates the target, the link stays.
    fs::path dangling = dir_ / "other.json";
    fs::create_symlink("real/new.json", dangling);
    PrefStore s = store();
    EXPECT_EQ(s.open(dangling), PrefLoad::Missing);
    s.setInt("night", 1);
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_NE(slurp(dir_ / "real" / "new.json").find("\"night\""), std::string::npos);

    // A damaged target is the file kept aside, beside itself; the link is left as it is.
    { std::ofstream(target) << "{ damaged"; }
    PrefStore d = store();
    EXPECT_EQ(d.open(link), PrefLoad::Damaged);
    EXPECT_TRUE(fs::is_symlink(link));
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir_ / "real"))
        kept = kept || e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST_F(PrefSpecialFiles, AReadOnlyFolderOrAFullDiskLosesNothing) {
    const std::string saved = R"({"night": {"type": "int", "value": 2}})";
    fs::path ro = dir_ / "ro", full = dir_ / "full";
    // As root a folder's mode does not stop writes: a read-only mount does.
    bool haveReadOnly = false;
    if (::geteuid() == 0) {
        if (mountTmpfs(ro, "size=64k")) {
            { std::ofstream(ro / "prefs.json") << saved; }
            // The mount starts out writable so that the file can be put there, and only then
            // becomes read-only.
            haveReadOnly = std::system(("mount -o remount,ro " + ro.string() + " 2>/dev/null").c_str()) == 0;
        }
    } else {
        fs::create_directories(ro);
        { std::ofstream(ro / "prefs.json") << saved; }
        // Without write permission on the folder no entry can be created or renamed in it, though
        // the file can still be opened and read.
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
        haveReadOnly = true;
    }
    // A full disk: a tiny file system already filled to the last block.
    bool haveFull = mountTmpfs(full, "size=16k");
    if (haveFull) {
        { std::ofstream(full / "prefs.json") << saved; }
        std::ofstream fill(full / "filler", std::ios::binary);
        std::string block(4096, 'x');
        // Offers up to 64 KiB to a 16 KiB file system and stops at the first write that fails. The
        // saved file was written earlier, so it already has its space.
        for (int i = 0; i < 16 && fill.write(block.data(), block.size()); ++i) {}
    }
    for (const fs::path& folder : {ro, full}) {
        if (folder == ro ? !haveReadOnly : !haveFull) {
            std::cout << "[ SKIPPED  ] cannot make a " << (folder == ro ? "read-only folder" : "full disk") << " here\n";
            continue;
        }
        warnings_.clear();
        PrefStore s = store();
        ASSERT_EQ(s.open(folder / "prefs.json"), PrefLoad::Loaded) << folder;
        // At 20000 bytes the value is larger than the whole 16384-byte disk, so its temporary
        // could not fit even without the filler.
        s.setString("name", std::string(20000, 'n'));  // more than the disk has left
        EXPECT_FALSE(s.save()) << folder;
        EXPECT_TRUE(s.dirty());
        ASSERT_EQ(warnings_.size(), 1u) << folder;
        EXPECT_NE(warnings_[0].find("not saved"), std::string::npos) << warnings_[0];
        EXPECT_EQ(slurp(folder / "prefs.json"), saved) << folder;
        // A write that runs out of space part way must also remove its unfinished temporary.
        EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp")) << folder;
        EXPECT_EQ(s.getString("name").size(), 20000u);
    }
    // Gives the folder its write permission back, without which TearDown could not delete the file
    // inside it.
    if (::geteuid() != 0) fs::permissions(ro, fs::perms::owner_all);
}

TEST_F(PrefSpecialFiles, AnOversizedFileIsDamagedNotReadWhole) {
    fs::path p = dir_ / "prefs.json";
    {
        std::ofstream out(p, std::ios::binary);
        out << "{\"a\": \"";
        std::string block(1 << 20, 'a');
        // Seventeen blocks of 1 MiB come to 17825792 bytes, against 16777216 for 16 MiB.
        for (int i = 0; i < 17; ++i) out << block;
        out << "\"}";
    }
    PrefStore s = store();
    EXPECT_EQ(s.open(p), PrefLoad::Damaged);
    ASSERT_EQ(warnings_.size(), 1u);
    // An entry that is a bare string would count as damaged anyway, so the warning's text is what
    // shows that the size was the reason.
    EXPECT_NE(warnings_[0].find("larger than 16 MB"), std::string::npos) << warnings_[0];
}

}  // namespace
}  // namespace hn

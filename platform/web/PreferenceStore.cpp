// The preference store of the web build: the same keys and the same text values, kept in
// the page's localStorage ("brickyard:KEY" for text, "brickyard#int:KEY" for integers).
// localStorage writes synchronously, so a write that returned is kept across a reload.
// ":memory:" gives a store that lives as long as the page; a page whose storage is
// switched off keeps nothing and refuses every write, as a locked store does. A text
// written in parts is stored whole (localStorage rewrites a value whole anyway), so every
// key reads back as a whole text with no parts.
#include "platform/PreferenceStore.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"

// clang-format off
EM_JS(int, brickyard_prefs_open, (int privateStore), {
    const area = () => {
        const memory = new Map();
        return {
            getItem: (k) => memory.has(k) ? memory.get(k) : null,
            setItem: (k, v) => { memory.set(k, String(v)); },
            removeItem: (k) => { memory.delete(k); },
            keys: () => Array.from(memory.keys()),
        };
    };
    let opened = 1;
    let store = null;
    if (!privateStore) {
        // Browsers can throw on the mere access to window.localStorage, so the access and a first
        // read both sit inside the try. The probe key is read, not written, and leaves nothing
        // behind.
        try {
            const local = window.localStorage;
            local.getItem('brickyard#probe');
            store = {
                getItem: (k) => local.getItem(k),
                setItem: (k, v) => local.setItem(k, v),
                removeItem: (k) => local.removeItem(k),
                keys: () => { const all = []; for (let i = 0; i < local.length; ++i) all.push(local.key(i)); return all; },
            };
        } catch (e) {
            opened = 0;
            // Reads from this area find nothing, while setItem and removeItem throw, so
            // brickyard_prefs_write ends in its catch and reports 0 instead of seeming to have
            // saved.
            const refuse = () => { throw new Error('the page may not keep data'); };
            store = { getItem: () => null, setItem: refuse, removeItem: refuse, keys: () => [] };
        }
    }
    Module.brickyardPrefs = store || area();
    return opened;
});

// Text values travel as UTF-8 bytes with their length, so a NUL inside survives.
EM_JS(char*, brickyard_prefs_get, (const char* key, int keyLength, int* kind, int* length), {
    const prefs = Module.brickyardPrefs;
    const name = new TextDecoder().decode(HEAPU8.subarray(key, key + keyLength));
    let text = prefs.getItem('brickyard:' + name);
    HEAP32[kind >> 2] = 1;
    if (text === null) {
        // The integer name is tried when the text name is absent. The kind reported is 1 for text,
        // 2 for an integer and 0 for neither, and Get picks its result by it.
        text = prefs.getItem('brickyard#int:' + name);
        HEAP32[kind >> 2] = 2;
    }
    if (text === null) { HEAP32[kind >> 2] = 0; return 0; }
    const size = lengthBytesUTF8(text);
    const bytes = _malloc(size + 1);
    stringToUTF8(text, bytes, size + 1);
    HEAP32[length >> 2] = size;
    return bytes;
});

// Writes every [key, kind, value] of the JSON list, or none: a refused write (the quota
// is full) puts back what the earlier ones replaced.
EM_JS(int, brickyard_prefs_write, (const char* json, int jsonLength), {
    const prefs = Module.brickyardPrefs;
    const entries = JSON.parse(new TextDecoder().decode(HEAPU8.subarray(json, json + jsonLength)));
    const names = (key) => ['brickyard:' + key, 'brickyard#int:' + key];
    const before = [];
    try {
        for (const entry of entries) {
            const key = entry[0], kind = entry[1], value = entry[2];
            const text = names(key)[0], integer = names(key)[1];
            // Both names are recorded before either changes, since a write under one removes the
            // other. A null marks a name that did not exist, which the rollback removes again.
            before.push([text, prefs.getItem(text)], [integer, prefs.getItem(integer)]);
            if (kind === 'delete') {
                prefs.removeItem(text);
                prefs.removeItem(integer);
            } else {
                // Setting one name and removing the other keeps a key under a single type; a text
                // left behind would hide a newer integer, because brickyard_prefs_get looks for
                // the text first.
                prefs.setItem(kind === 'int' ? integer : text, String(value));
                prefs.removeItem(kind === 'int' ? text : integer);
            }
        }
        return 1;
    } catch (e) {
        // Undoing in reverse matters when a key occurs twice in a batch: with "1" stored, "2"
        // written and "3" refused, the records are "1" and "2", and "1" must be put back last.
        for (const old of before.reverse()) {
            // Each restore has its own try, so one that is refused does not stop the rest.
            try {
                if (old[1] === null) prefs.removeItem(old[0]); else prefs.setItem(old[0], old[1]);
            } catch (ignored) {}
        }
        return 0;
    }
});

// Returns a JSON list of [key, kind, text] with the 10 or 14 characters of the prefix cut off.
// Other names in the page's storage are passed over. The buffer is the caller's to free, which
// Adopt does.
EM_JS(char*, brickyard_prefs_list, (int* length), {
    const prefs = Module.brickyardPrefs;
    const entries = [];
    for (const name of prefs.keys()) {
        if (name.startsWith('brickyard:')) entries.push([name.slice(10), 'text', prefs.getItem(name)]);
        else if (name.startsWith('brickyard#int:')) entries.push([name.slice(14), 'int', prefs.getItem(name)]);
    }
    const text = JSON.stringify(entries);
    const size = lengthBytesUTF8(text);
    const bytes = _malloc(size + 1);
    stringToUTF8(text, bytes, size + 1);
    HEAP32[length >> 2] = size;
    return bytes;
});
// clang-format on

namespace brickyard {
namespace {

// The slot is made on first use and stays empty until SetInstance fills it.
std::unique_ptr<PreferenceStore>& InstanceSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Takes ownership of a text the page's script allocated.
std::string Adopt(char* bytes, int length) {
    // The size comes from the given length, not from a terminator, so a NUL inside the text stays.
    // A null pointer gives an empty text, and free accepts it.
    std::string text = bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
    std::free(bytes);
    return text;
}

// An integer that another tool stored as something else reads as absent.
std::optional<PreferenceStore::Value> ParseInt(const std::string& text) {
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at the x and is refused. "2147483648" is one
    // above the 32-bit range, and a number too long even for strtoll comes back as its limit,
    // which this range check refuses too.
    if (text.empty() || *end != '\0' || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

// One entry of a write batch; the texts go as JSON strings, so bad bytes are replaced.
Json Entry(const std::string& key, const char* kind, Json value) {
    return Json::array({key, kind, std::move(value)});
}

}  // namespace

// Texts written in parts stay whole in the page's storage; the parts of what this page
// wrote are remembered so that a later write can keep the items it says it keeps.
struct PreferenceStore::Statements {
    // places[i] is the offset in head where lists[i] goes in. The two vectors have equal length,
    // and the places never decrease or pass the end of head; SetTexts checks this before it stores
    // anything here.
    struct Parts {
        std::string head;
        std::vector<std::size_t> places;
        std::vector<std::vector<std::string>> lists;
    };
    // Holds the keys last written in parts through SetTexts. It lives in memory, so after a reload
    // it is empty and a write in parts must send its lists in full, with a keep of 0.
    std::map<std::string, Parts> written;
};

namespace {

// The head with each list's items, comma-separated, spliced in at its place.
std::string Splice(const std::string& head, const std::vector<std::size_t>& places,
                   const std::vector<std::vector<std::string>>& lists) {
    std::string text;
    std::size_t from = 0;
    // With head "[][]", places 1 and 3 and lists {1, 2} and {3}, this appends "[", "1,2", "][" and
    // "3"; the last append adds "]", giving "[1,2][3]".
    for (std::size_t i = 0; i < places.size(); ++i) {
        text.append(head, from, places[i] - from);
        for (std::size_t item = 0; item < lists[i].size(); ++item) {
            if (item > 0) text += ',';
            text += lists[i][item];
        }
        from = places[i];
    }
    text.append(head, from, std::string::npos);
    return text;
}

}  // namespace

// No sqlite3 handle is opened in this build, so there is nothing to close.
void PreferenceStore::Closer::operator()(sqlite3*) const {}

PreferenceStore::PreferenceStore(const std::filesystem::path& file)
    : file_(file), statements_(std::make_unique<Statements>()) {
    // A result of 0 means that the refusing area is in place: reads find nothing and writes fail,
    // but the store still constructs. Opening also replaces the one area held in
    // Module.brickyardPrefs, which every store object on the page reads and writes.
    if (!brickyard_prefs_open(file_ == ":memory:" ? 1 : 0)) {
        Log::Error(
            "the page may not keep data (localStorage is switched off): progress cannot be saved");
    }
}

// The delegated constructor opens a private, empty area, so the page's saved data is not touched.
// file_ is set to the real path afterwards, so that Fail names that file in its messages.
PreferenceStore::PreferenceStore(const std::filesystem::path& file, Standin standin)
    : PreferenceStore(":memory:") {
    file_ = file;
    writable_ = false;
    readOnlyReason_ = std::move(standin.why);
}

// The page's storage opens or falls back to memory by itself (see the constructor).
std::unique_ptr<PreferenceStore> PreferenceStore::OpenForPlay(const std::filesystem::path& file) {
    return std::make_unique<PreferenceStore>(file);
}

// Defined here because Statements is a complete type in this file, which destroying statements_
// needs.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Configure() {}

void PreferenceStore::SetBusyTimeout(std::chrono::milliseconds) {}

// Does not return: it counts the failure and throws, so callers need no return after it.
void PreferenceStore::Fail(const std::string& what) const {
    ++failures_;
    throw PreferenceStoreError("preference store " + Quoted(file_.string()) + ": " + what +
                               ": the page's storage refused it");
}

// Goes through Get, so an integer entry that ParseInt refuses counts as absent here too.
bool PreferenceStore::HasKey(const std::string& key) const {
    return Get(key).has_value();
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
    int kind = 0, length = 0;
    std::string text = Adopt(
        brickyard_prefs_get(key.data(), static_cast<int>(key.size()), &kind, &length), length);
    if (kind == 0) return std::nullopt;
    if (kind == 2) return ParseInt(text);
    return text;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto value = Get(key);
    // Types are not converted: a key that holds an integer gives the fallback here, just as a key
    // that holds text does in GetInt.
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(std::move(*value));
    }
    return fallback;
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto value = Get(key);
    if (value && std::holds_alternative<std::int32_t>(*value))
        return std::get<std::int32_t>(*value);
    return fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, std::string_view(value));
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, value);
}

namespace {

bool WriteBatch(const Json& entries) {
    // Without the replace handler, dump throws on bytes that are not valid UTF-8. The explicit
    // length passed below means the script needs no terminator.
    const std::string text = entries.dump(-1, ' ', false, Json::error_handler_t::replace);
    return brickyard_prefs_write(text.data(), static_cast<int>(text.size())) != 0;
}

}  // namespace

void PreferenceStore::Write(const std::string& key, ValueView value) {
    if (!writable_) Fail("cannot write " + Quoted(key));
    // The key becomes a whole value, so its remembered parts no longer describe it; a later
    // SetTexts may not keep items from them.
    statements_->written.erase(key);
    const Json entry = std::holds_alternative<std::int32_t>(value)
                           ? Entry(key, "int", std::get<std::int32_t>(value))
                           : Entry(key, "text", std::string(std::get<std::string_view>(value)));
    if (!WriteBatch(Json::array({entry}))) Fail("cannot write " + Quoted(key));
}

// All values go in one batch, so they are stored together or not at all. The parts are forgotten
// after the batch succeeds, and an error names the first key, whichever one was refused.
void PreferenceStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) return;
    if (!writable_) Fail("cannot write " + Quoted(values.front().first));
    Json entries = Json::array();
    for (const auto& [key, value] : values) entries.push_back(Entry(key, "text", value));
    if (!WriteBatch(entries)) Fail("cannot write " + Quoted(values.front().first));
    for (const auto& [key, value] : values) statements_->written.erase(key);
}

// Works in three steps: build every entry and the parts to remember, write them as one batch, then
// update what is remembered. A throw in the first two steps leaves statements_ as it was, still
// matching the stored texts.
void PreferenceStore::SetTexts(const std::vector<std::pair<std::string, Text>>& values) {
    if (values.empty()) return;
    if (!writable_) Fail("cannot write " + Quoted(values.front().first));
    Json entries = Json::array();
    std::map<std::string, Statements::Parts> parted;
    for (const auto& [key, text] : values) {
        if (const auto* whole = std::get_if<std::string>(&text)) {
            entries.push_back(Entry(key, "text", *whole));
            // If the same key came earlier in this call in parts, the whole text replaces it, so
            // those parts must not be remembered after the write.
            parted.erase(key);
            continue;
        }
        const auto& parts = std::get<PartedText>(text);
        const auto known = statements_->written.find(key);
        Statements::Parts next{parts.head, {}, {}};
        for (std::size_t i = 0; i < parts.lists.size(); ++i) {
            const auto& list = parts.lists[i];
            const std::vector<std::string>* stored = nullptr;
            // Lists are matched by index. A list beyond those remembered, or a key with no
            // remembered parts, has nothing stored, and then any keep above 0 is refused below.
            if (known != statements_->written.end() && i < known->second.lists.size()) {
                stored = &known->second.lists[i];
            }
            // Splice and the copy below rely on these checks. Places must rise or stay equal: 3
            // followed by 1 would make the unsigned length in Splice wrap around. A keep above the
            // stored count would read past the end of the list.
            if (list.place > parts.head.size() ||
                (!next.places.empty() && list.place < next.places.back()) ||
                list.keep > (stored ? stored->size() : 0)) {
                throw std::invalid_argument("preference store: the parts of " + Quoted(key) +
                                            " do not fit what is stored");
            }
            std::vector<std::string> items;
            // keep counts items from the front, and the rest are dropped: stored {1, 2, 3} with a
            // keep of 2 and an append of {9} becomes {1, 2, 9}.
            if (stored)
                items.assign(stored->begin(),
                             stored->begin() + static_cast<std::ptrdiff_t>(list.keep));
            items.insert(items.end(), list.append.begin(), list.append.end());
            next.places.push_back(list.place);
            next.lists.push_back(std::move(items));
        }
        // The text must be spliced before next is moved into parted on the following line.
        entries.push_back(Entry(key, "text", Splice(next.head, next.places, next.lists)));
        parted[key] = std::move(next);
    }
    if (!WriteBatch(entries)) Fail("cannot write " + Quoted(values.front().first));
    // Reached once the batch is stored. Keys written in parts replace what was remembered, and
    // keys written whole lose it.
    for (const auto& [key, text] : values) {
        if (auto found = parted.find(key); found != parted.end()) {
            statements_->written[key] = std::move(found->second);
        } else {
            statements_->written.erase(key);
        }
    }
}

// The page has no threads: a handed-over write is committed before Submit returns.
std::uint64_t PreferenceStore::Submit(std::vector<std::pair<std::string, Text>> values) {
    // An empty batch takes no number and returns the latest one handed out. A store that is not
    // writable throws to the caller before a number is taken, unlike a refused commit, which is
    // recorded for TakeCommitFailure.
    if (values.empty()) return handedOver_;
    if (!writable_) Fail("cannot write " + Quoted(values.front().first));
    const std::uint64_t number = ++handedOver_;
    // Until TakeCommitFailure is called, further batches get a number but are not written. If
    // batch 5 fails, batch 6 is numbered and skipped, and lastCommitted_ stays at 4.
    if (commitFailing_) return number;
    try {
        SetTexts(values);
        lastCommitted_ = number;
    } catch (const PreferenceStoreError& error) {
        commitFailure_ = error.what();
        commitFailing_ = true;
    }
    return number;
}

// Submit leaves nothing pending, so there is nothing to wait for.
void PreferenceStore::Drain() const {}

// Hands out a failure once. Clearing the flag is also what lets Submit write again.
std::optional<std::string> PreferenceStore::TakeCommitFailure() {
    if (!commitFailing_) return std::nullopt;
    commitFailing_ = false;
    return std::exchange(commitFailure_, {});
}

Subscription PreferenceStore::CommitEvent::Subscribe(Event<>::Handler handler) {
    return event_.Subscribe(std::move(handler));
}

void PreferenceStore::CommitEvent::Unsubscribe(Subscription id) {
    event_.Unsubscribe(id);
}

std::optional<PreferenceStore::Head> PreferenceStore::GetHead(const std::string& key) const {
    auto value = Get(key);
    if (!value) return std::nullopt;
    // The stored value, text or integer, is the entire head, so GetItems has no items to add.
    return Head{std::move(*value), {}, {}};
}

std::vector<std::string> PreferenceStore::GetItems(const std::string&, std::size_t) const {
    return {};
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (!writable_) Fail("cannot delete " + Quoted(key));
    statements_->written.erase(key);
    // The script ignores the value of a delete entry, hence the null. Deleting a key that does not
    // exist succeeds, as removeItem does nothing then.
    if (!WriteBatch(Json::array({Entry(key, "delete", nullptr)})))
        Fail("cannot delete " + Quoted(key));
}

// The keys come from All, so names without this store's prefixes stay in the page's storage. The
// deletes form one batch, and the remembered parts are cleared once it has succeeded. With no
// keys, the empty batch succeeds.
void PreferenceStore::DeleteAll() {
    if (!writable_) Fail("cannot delete all keys");
    Json entries = Json::array();
    for (const auto& [key, value] : All()) entries.push_back(Entry(key, "delete", nullptr));
    if (!WriteBatch(entries)) Fail("cannot delete all keys");
    statements_->written.clear();
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::All() const {
    int length = 0;
    const Json listed = ParseJson(Adopt(brickyard_prefs_list(&length), length));
    std::vector<std::pair<std::string, Value>> entries;
    for (const auto& entry : listed) {
        const auto key = entry.at(0).get<std::string>();
        const auto text = entry.at(2).get<std::string>();
        if (entry.at(1) == "int") {
            // An integer entry that does not parse is left out, which agrees with Get reporting it
            // as absent.
            if (auto number = ParseInt(text)) entries.emplace_back(key, *number);
        } else {
            entries.emplace_back(key, text);
        }
    }
    // localStorage promises no useful order for its names, so sorting gives callers a stable one.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

// Throws when the slot is empty, so code that may run before SetInstance should ask HasInstance
// first.
PreferenceStore& PreferenceStore::Instance() {
    auto& store = InstanceSlot();
    if (!store) throw PreferenceStoreError("no preference store is open");
    return *store;
}

bool PreferenceStore::HasInstance() {
    return InstanceSlot() != nullptr;
}

// The previous store goes to the caller, who then owns it; dropping the result destroys it, and
// references from Instance to it become invalid. Passing null empties the slot.
std::unique_ptr<PreferenceStore> PreferenceStore::SetInstance(
    std::unique_ptr<PreferenceStore> store) {
    return std::exchange(InstanceSlot(), std::move(store));
}

}  // namespace brickyard

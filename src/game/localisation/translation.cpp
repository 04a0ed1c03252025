/*
 * Keeps the language rows and rebuilds the active string table when the language changes.
 * TranslationSetup must add the rows before a load can find one. TranslationLoad then records the
 * language, picks the font, merges the translation over English through TranslationFill and
 * finally runs the followers registered in Config. Stepping, the start-up load and direct calls
 * all go through that one function, and the state they share lives in Config.
 */
#include "game/localisation/translation.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

#include "game/base/Config.h"
#include "game/base/game.h"

namespace game {

namespace {

// Where the language state lives in Config.
std::string& ActiveLanguage(engine::World& w) { return Cfg(w).lang.language; }
std::vector<Language>& Languages(engine::World& w) { return Cfg(w).lang.languages; }
int& MainFont(engine::World& w) { return Cfg(w).rules.mainFont; }

// The translators' sheet is read from CSV files by tools/translations; the game keeps no
// document id of its own.
constexpr const char* kSheetDoc = "";

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

engine::Face FaceOfFont(int font) { return font == kArabicFont ? engine::Face::Arabic : engine::Face::Latin; }

bool FontExists(engine::World& w, int font) {
    // Unknown font numbers must be turned away here, since FaceOfFont would map them to the Latin
    // face and they would seem to exist.
    if (font != kArabicFont && font != kMainFont) return false;
    return !w.fonts().file(FaceOfFont(font)).empty();
}

}  // namespace

void TranslationSetup(Config& config) {
    config.lang.strings.clear();
    config.lang.languages.clear();
    // LanguageAdd reaches the rows through Cfg(w) rather than through `config`, so this Config
    // must already be the one Cfg finds in the world.
    engine::World& w = config.world();
    LanguageAdd(w, Language("en", "English", kSheetDoc, kMainFont, "en", true));
    LanguageAdd(w, Language("pt", "Portuguese", kSheetDoc, kMainFont, "pt", true));
    LanguageAdd(w, Language("es", "Spanish", kSheetDoc, kMainFont, "es", true));
    LanguageAdd(w, Language("de", "German", kSheetDoc, kMainFont, "de", true));
    LanguageAdd(w, Language("fr", "French", kSheetDoc, kMainFont, "fr", true));
    LanguageAdd(w, Language("it", "Italian", kSheetDoc, kMainFont, "it", true));
    LanguageAdd(w, Language("ar", "Arabic", kSheetDoc, kArabicFont, "ar", true));
}

// Growing the vector may move the rows, so pointers and references from LanguageById or
// LanguageGetNext don't outlive an added row.
void LanguageAdd(engine::World& w, Language row) { Languages(w).push_back(std::move(row)); }

const Language* LanguageById(engine::World& w, std::string_view id) {
    for (const Language& row : Languages(w))
        if (row.ID == id) return &row;
    return nullptr;
}

std::string LanguageGetCurrent(engine::World& w) { return ActiveLanguage(w); }

const Language& LanguageGetNext(engine::World& w, std::string_view code) {
    const std::vector<Language>& rows = Languages(w);
    // The remainder wraps the end round to the start: with the seven rows of TranslationSetup,
    // "ar" is at index 6 and (6 + 1) % 7 gives 0, English.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].code == code) return rows[(i + 1) % rows.size()];
    // front() needs at least one row, so this must not be called before TranslationSetup.
    return rows.front();
}

std::string LanguageDefaultFor(engine::World& w, std::string_view systemCode) {
    // "pt-BR" and "pt_BR" name Portuguese too: the row codes are bare languages.
    const std::string code = Lower(systemCode.substr(0, systemCode.find_first_of("-_")));
    for (const Language& row : Languages(w))
        if (row.code == code) return row.ID;
    return "en";
}

std::string LanguageGetDefault(engine::World& w) {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null, so an empty list is caught here
        // too. The code then stays empty, matches no row and leads to "en".
        if (locales[0].language) code = locales[0].language;
        // SDL returns the whole list as one allocation, so a single free is enough, after the code
        // has been copied out.
        SDL_free(locales);
    }
    return LanguageDefaultFor(w, code);
}

std::optional<StringTable> TranslationReadStrings(engine::World& w, std::string_view id) {
    // The operation names carry upper-case codes, so "pt" becomes "StringsPT".
    const std::string name = "Strings" + UpperAscii(id);
    w.log().line("SCRIPT: " + name);
    const StringTableOperation* op = StringTableOperationByName(name);
    if (!op) return std::nullopt;
    w.log().line("TranslationReadStrings from script: " + name);
    return op->make(w);
}

bool TranslationLoad(engine::World& w, std::string_view id) {
    StringTable& active = ActiveStrings(w);
    // The old texts go before the row is looked up, so a failed load leaves no text of the
    // previous language behind.
    active.clear();
    // `id` is read again further down, so it must not be a view of the active language string,
    // which this assignment replaces. Callers pass a copy.
    ActiveLanguage(w) = std::string(id);
    const Language* row = LanguageById(w, id);
    if (!row) return false;
    w.log().line("TranslationLoad(): " + std::string(id));
    // When the row's font file is missing, the font number in use before the load stays.
    if (FontExists(w, row->font)) MainFont(w) = row->font;

    const std::optional<StringTable> base = TranslationReadStrings(w, "en");
    // English is its own base, so its file is not read a second time.
    const std::optional<StringTable> translated =
        id == "en" ? std::nullopt : TranslationReadStrings(w, id);
    if (base) TranslationFill(active, *base, translated ? &*translated : nullptr);

    // The achievement titles and the outfit lock labels, which sit above this folder, follow.
    // A copy: a follower may load again.
    const std::vector<void (*)(engine::World&)> followers = Cfg(w).lang.followers;
    // Followers run after the table is filled, so the lookups they make already find the new
    // language's texts.
    for (auto follow : followers) follow(w);
    w.log().line("TranslationLoad(): titles and labels follow " + std::string(id));
    // Interface text reads MainFont each time it draws, so nothing else needs switching.
    return true;
}

void TranslationFill(StringTable& active, const StringTable& base, const StringTable* translated) {
    // The English table decides which keys exist; a key found only in the translation is dropped.
    // With English "Play" and an empty translated text, "Play" is kept.
    for (const auto& [key, english] : base) {
        std::string text = english;
        if (translated) {
            auto it = translated->find(key);
            if (it != translated->end() && !it->second.empty()) text = it->second;
        }
        // Done after the choice between the two texts, so "#" becomes a line break in translations
        // and English fallbacks alike.
        std::replace(text.begin(), text.end(), '#', '\n');
        active.insert_or_assign(key, std::move(text));
    }
}

std::string TranslationStep(engine::World& w) {
    // The current ID is passed where a code is expected, which works because each row of
    // TranslationSetup has the same text for both. Copying the ID also keeps it valid through the
    // load.
    const std::string id = LanguageGetNext(w, LanguageGetCurrent(w)).ID;
    TranslationLoad(w, id);
    return id;
}

void TranslationLoadSaved(engine::World& w) {
    // The copy is needed twice: TranslationLoad overwrites the active language, and the log line
    // below still names the saved one.
    const std::string saved = ActiveLanguage(w);
    if (TranslationLoad(w, saved)) return;
    w.log().line("TranslationLoad(): no language '" + saved + "', loading en");
    TranslationLoad(w, "en");
}

engine::Face MainFontFace(engine::World& w) {
    // FindConfig may give null, and drawing then falls back to the Latin face.
    Config* c = FindConfig(w);
    return c ? FaceOfFont(c->rules.mainFont) : engine::Face::Latin;
}

}  // namespace game

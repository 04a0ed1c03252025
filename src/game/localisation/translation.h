#pragma once
// The languages table, the active language and the load that rebuilds the active string
// table, with English as the fallback for every text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/text/fonts.h"
#include "game/base/Language.h"
#include "game/localisation/StringTable.h"

namespace game {

class Config;

// From Config's create: an empty active table and the seven rows, in stepping order.
void TranslationSetup(Config& config);

void LanguageAdd(engine::World& w, Language row);
// The first row with that ID, or null.
const Language* LanguageById(engine::World& w, std::string_view id);
std::string LanguageGetCurrent(engine::World& w);
// The row after the first row whose code is `code`; the first row after the last one or when
// no row matches (exact comparison).
const Language& LanguageGetNext(engine::World& w, std::string_view code);
// The ID of the row whose code is the system language (lower-cased), else "en".
std::string LanguageGetDefault(engine::World& w);
// The same for a given system language code ("PT", "pt-BR"), for the call above and tests.
std::string LanguageDefaultFor(engine::World& w, std::string_view systemCode);

// The table made by the operation "Strings" + upper-case `id`, or nullopt when there is none.
std::optional<StringTable> TranslationReadStrings(engine::World& w, std::string_view id);

// Rebuilds the active table for `id`. False (active table left empty, language set to
// `id` all the same) when no row has that ID.
bool TranslationLoad(engine::World& w, std::string_view id);
// Step 7 of the load: every key of the English table, with the translated text where there
// is a non-empty one, "#" turned into a line break.
void TranslationFill(StringTable& active, const StringTable& base, const StringTable* translated);
// The language button: loads the language after the active one and returns its ID. It saves
// nothing; the new language reaches the save file with the next save of the settings.
std::string TranslationStep(engine::World& w);
// The start-up load of the saved language: a saved ID with no row loads English instead and
// saves "en" from then on, so no profile can be stuck with every text showing its key.
void TranslationLoadSaved(engine::World& w);

// The face interface text is drawn in while the active language is loaded.
engine::Face MainFontFace(engine::World& w);

}  // namespace game

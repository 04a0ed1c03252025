#pragma once
// The outfit table (Config's skinList, SkinRecord in base/records.h), its lookups and locks,
// and putting an outfit's strips on a character. Built-in outfits are image assets; on the
// desktop store edition every folder under "content\local\outfits\" is an outfit too.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/base/Character.h"
#include "game/base/records.h"

namespace game {

inline constexpr std::string_view kOutfitFolder = "content\\local\\outfits\\";
// Longest folder name taken as an outfit: its id travels in the two-player greeting.
inline constexpr std::size_t kOutfitNameMaxBytes = 64;
// Frame counts of an outfit's four strips.
inline constexpr int kOutfitBaseFrames = 35, kOutfitIdleFrames = 4, kOutfitDuckFrames = 4, kOutfitDeadFrames = 2;

// Builds the table anew: the pig's own outfit, the built-in rows of the running edition, then
// (desktop store edition with its client running) one row per usable outfit folder.
void SkinsInit(engine::World& w);
// Appends "default" (the pig's strips) or, with id "local" and a folder, the folder outfit
// "local" + name; any other id is an outfit of files in SkinDir(id).
void SkinCreate(engine::World& w, std::string_view id, std::string_view name, std::string_view access,
                std::string_view folder = {});
// Appends a built-in row; the face image is accepted and not kept.
SkinRecord& SkinCreateBuiltIn(engine::World& w, std::string_view id, std::string_view name,
                              std::string_view access, std::optional<ContentLock> lock, std::string_view face,
                              std::string_view base, std::string_view idle, std::string_view duck,
                              std::string_view dead);

// Why a folder's name cannot be an outfit (id, path and save key), or nullopt when it can.
std::optional<std::string> OutfitNameRefusal(std::string_view name);

SkinRecord* SkinById(engine::World& w, std::string_view id);
SkinRecord* SkinFind(engine::World& w, std::string_view id);
// Position of the first record with that id; 0 when there is none.
int SkinGetIndex(engine::World& w, std::string_view id);
// The record `step` (-1 or 1) from id's, wrapping at both ends; null for an empty table.
SkinRecord* SkinFindNext(engine::World& w, std::string_view id, int step);
// The record's "locked" and not remembered as unlocked; false for an id without a record.
// Reads the save file: ask when an outfit is applied, never per frame.
bool SkinIsLocked(engine::World& w, std::string_view id);
std::string SkinIniKey(int slot);
// Game-relative folder of an outfit of files: "tmp\" for "temp", else "media\skins\<id>\".
std::string SkinDir(std::string_view id);
// The strip kinds, as themselves; nullopt for any other text.
std::optional<std::string> SkinTypeString(std::string_view kind);
// A face: a sprite of that name, else a game-relative file loaded as one frame with origin
// (96, 48); -1 for neither.
int SkinFaceOrNone(engine::World& w, std::string_view face);
// A game-relative image file as a strip `name` of `frames` frames with origin (96, 96), through
// the outfit image checks; -1 when there is no path, no frame, no file or it is refused.
int SkinSpriteOrNone(engine::World& w, std::string_view path, int frames, const std::string& name);
// Copies folder + file to "tmp\" + file; the copy's game-relative path, or nullopt.
std::optional<std::string> SkinFileCopy(engine::World& w, std::string_view folder, std::string_view file);
// The strip a card draws for the record: its base asset, or for a folder outfit one checked
// copy of "base.png" that the table loads on first use and keeps; -1 for none.
int SkinCardStrip(engine::World& w, SkinRecord& record);

// On a character: loads the record of id unless it already wears it (an unknown id changes
// nothing); applies a record; lets go of strips loaded from files and puts the pig's back.
void SkinSet(Character& self, std::string_view id);
void SkinLoad(Character& self, const SkinRecord& record);
// The record of id applied (an unknown id changes nothing); whether it is locked, which makes
// the character a preview of it.
bool SkinLoad(Character& self, std::string_view id);
// Shows the character's lock state: the debug line "SkinCheckLock: " with the outfit and
// "locked" or "open".
void SkinCheckLock(Character& self);
void SkinUnload(Character& self);

}  // namespace game

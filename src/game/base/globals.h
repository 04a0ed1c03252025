#pragma once
// The game's globals: run counters and flags that several subsystems share.
#include <string>

#include "engine/core/color.h"
#include "game/base/kinds.h"

namespace game {

struct Globals {
    bool pause = false;        // the game is paused
    bool paused() const { return pause; }
    // Whether the build runs on a phone or in a browser is the edition's: Config's
    // edition.mobile and edition.web (Mobile(), Browser()).
    int userOnline = -1;
    std::string userName;
    bool scoreSaved = false;
    int runCount = 1;
    int shotcounter = 1;       // desktop-store screenshots taken (saved)
    bool showUI = false;
    bool resized = false;
    bool gps = true;
    int hitCounter = 0;        // hit markers made
    int spawnCounter = 0;
    int spawns = 0;
    bool shadows = false;
    double groundPos = 520;    // where characters stand
    double ground = 584;       // groundPos + 64: shadows, decals and dust
    engine::Color cDarkPink = engine::Rgb(0xAD4343);
    Room afterAdTo = Room::Game;  // where a closing ad leads

    int kills = 0;             // the fight's score
    int killsSession = 0;      // kills since the fight's start or the last revive
    int totalKills = 0;
    int totalDeaths = 0;
    int best = 0;
    bool wasRevived = false;
    bool sounds = true, music = false;  // older switches, reset before the save file is read
    int bestCombo = 0;

    // The one increasing id of strikes, items and vehicles: repeat guards compare them.
    long long nextStrikeId = 1;

    // Round-robin counters of the sound choosers.
    int punchCounter = 0, rawrCounter = 0, strikeCounter = 0;
};

}  // namespace game

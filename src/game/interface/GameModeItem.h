#pragma once
// GameModeItem: a mode card of the game-select screen. It shows the mode's picture, the best
// score of the mode on the chosen level with a badge for how far that fight went, and, while
// chosen, the round play button. A click (Part of InterfaceItem) starts the mode.
#include <string>

#include "game/base/kinds.h"
#include "game/interface/Menu.h"

namespace game {

class GameModeItem : public InterfaceItem {
    BB_OBJECT(GameModeItem, InterfaceItem)

    Mode mode = Mode::Classic;
    bool scored = true;    // the card shows a best score
    std::string scoreKey;  // the best-score key on the chosen level; empty: none shown
    double bestScore = 0;
    std::string bestScoreText;  // bestScore as the score line shows it
    int scoreType = 1;          // 1 a kill count, 2 a time
    int picture = 0;            // frame of the cards' strip
    double scale = 0, tScale = 1;
    double btnScale = 0.5, yBtnPos = 0;

    void onCreate() override;
    void onEndStep() override;
    void onDraw() override;
};

// The badge of a best score: 1 + min(best div f, 7), f 10 in "1hp" and 25 elsewhere. The
// bacon-bit frame drawn is this number; 1 (no multiple of f yet) draws none.
int GameModeBadge(Mode mode, double bestScore);

// Runs the card's mode unless it is locked.
void GameModeSelected(InterfaceItem& card);

}  // namespace game

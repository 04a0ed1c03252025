#pragma once
// WidgetDialog: the modal box of the end-of-fight offers. It centres itself in the view over
// a dark layer, holds a row of picture buttons along its bottom edge, answers once and then
// shrinks away. dialogs.h builds the offers and answers their buttons.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/interface/MobileButton.h"

namespace game {

class WidgetDialog : public engine::Instance {
    BB_OBJECT(WidgetDialog, engine::Instance)

    std::string ID;
    std::string title, text;  // kept in capitals
    int iconSprite = -1, iconIndex = 0;
    int topDecor = -1, topDecorIdx = 0;
    double topDecorX = 0, topDecorY = 0;
    int topDecorDir = 1;
    double baseWidth = 512, baseHeight = 250;
    std::vector<engine::Handle> items;  // owned buttons, left to right
    double scale = 1;
    int shake = 20;
    bool hide = false;
    bool answered = false;  // a button answered: none answers again
    double fadeAlpha = 0;
    double titleScale = 0.6, textScale = 0.5;
    double top = 0, left = 0, bottom = 0, right = 0;

    static constexpr int kCloseAlarm = 0;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
    void onDrawEnd() override;
    void onDestroy() override;

    std::vector<MobileButton*> buttons();
};

// A new dialog at the view's centre: title and text in capitals, the icon at frame 0; the
// mouse cursor is shown.
WidgetDialog& DialogCreate(engine::World& w, std::string_view id, std::string_view title, std::string_view text,
                           int iconSprite = -1);
// A picture button appended to the dialog's row; its operation is DialogButtonClicked unless
// `callback` is given.
MobileButton& DialogAddButton(WidgetDialog& dialog, std::string_view mid, int iconSource, int icon,
                              std::string_view text, std::function<void(MenuItem&)> callback = {});

}  // namespace game

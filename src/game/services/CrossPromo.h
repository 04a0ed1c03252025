#pragma once
// CrossPromo: a panel that downloads the maker's small promotion feed, takes the first new
// message meant for this game and platform, and slides it in with an image or a text, a
// close icon and a "PROMO" label; a tap opens the message's link. It keeps which feed it
// has seen in "promo.ini". No screen creates it: the creator sets the settings first. The
// feed's address and the image base are the links "promoData" and "promoImages"; without
// them no request is made.
#include <functional>
#include <string>

#include "engine/base/async.h"
#include "engine/core/instance.h"
#include "engine/text/text.h"

namespace game {

class CrossPromo : public engine::Instance {
    BB_OBJECT(CrossPromo, engine::Instance)
public:
    enum class State { Idle, SlidingIn, Shown, SlidingOut, Gone };
    static constexpr int kCheckAlarm = 0, kShowAlarm = 1;

    // Settings.
    std::function<bool()> reqCheck;
    int prRoom = -1, safeRoom = -1;
    std::string game = "none", platform = "none";
    bool debug = false, force = false;
    double minuteSpan = 60;
    int checkAlarm = 18000;
    int maxShowTimes = 3;
    std::string ini = "promo.ini";
    std::string dataUrl, imageBase;

    // Layout.
    double width = 768, titleHeight = 64, blockHeight = 256, pad = 20, vPad = 304, hPad = 64;
    double iconSize = 128, iconScale = 1;

    // State.
    State state = State::Idle;
    bool active = false, clickable = false, hasData = false, positioned = false, meetsReqs = false;
    double lastMid = 0, lastLoad = 0, lastShow = 0;
    int showTimes = 0, wait = 0;
    double slide = 0;  // the horizontal slide offset
    double left = 0, top = 0;
    int request = -1, imageRequest = -1, image = -1;
    double imageScaleNow = 1;
    std::string text, link, imageName;

    void onCreate() override;
    void onDestroy() override;
    void onAlarm(int index) override;
    void onBeginStep() override;
    void onRoomStart() override;
    void onRoomEnd() override;
    void onDraw() override {}
    void onDrawEnd() override;

    // A text wraps left of the close icon.
    double textWidth() const { return width - 4 * pad - iconSize * iconScale; }
    double height() const { return titleHeight + blockHeight + (titleHeight > 0 ? 3 : 2) * pad; }
    void check();
    void showStep();
    void closeStep();
    // The End key: a load that shows the feed's first message.
    void forceLoad();

private:
    void onHttp(const engine::AsyncEvent& e);
    void onImage(const engine::AsyncEvent& e);
    void takeText(const std::string& body);
    engine::TextStyle textStyle() const;
    void failed();
    void readState();
    void writeState();
    double now() const;
};

}  // namespace game

#pragma once
// The promotion and link elements around the menus: the store banner, the slide-in icon of
// one of the maker's mobile games, the news button, a social link button, and the share
// posts. Every link, host, store id and package id is configuration: [links] of
// "services.ini" in the user data folder, empty by default (an empty link opens nothing).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

inline constexpr const char* kLinksFile = "services.ini";

// The configured link of a key ("banner0", "news", "twitterHost"...); empty when none.
std::string Link(engine::World& w, std::string_view key);
// Opens a configured link in the system browser; an empty one logs a line and opens nothing.
bool OpenLink(engine::World& w, std::string_view key);
// Percent-encodes a text for a query value; every byte above 126 (UTF-8 included) as %XX.
std::string UrlEncode(std::string_view text);

class Banner : public engine::Instance {
    BB_OBJECT(Banner, engine::Instance)
public:
    static constexpr int kRows = 5;
    static constexpr int kRelinkAlarm = 0;
    int bannerIndex = 1;
    double yOff = -300, yOffTarget = 0;
    double scale = 0.5, maxScale = 0.85, targetScale = 0.85;
    double shake = 20;
    int delay = 10;
    std::string url;
    long long steamId = 0;
    bool hovered = false;
    int strip = -1;  // the image drawn: the banner strip, or the second banner for row 4

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
    bool pointerInside() const;
    void press();
};
// Every banner slides back in with the row given, or a random one of rows 1 and 4.
void BannerUpdate(engine::World& w, std::optional<int> row = std::nullopt);
// Every banner slides away below the screen (the settings menu).
void BannersSlideAway(engine::World& w);

class PromoIcon : public engine::Instance {
    BB_OBJECT(PromoIcon, engine::Instance)
public:
    static constexpr int kGames = 3;
    double iconScale = 0.8, size = 200;
    int wait = 30;
    bool hide = false;
    double xOff = -256;
    int game = 0;  // the promoted game's row
    std::string url;
    int icon = -1;

    void onCreate() override;
    void onStep() override;
    void onDraw() override {}
    void onDrawEnd() override;
    bool pointerInside() const;
};
void ShowPromoIcon(engine::World& w);
bool HidePromoIcon(engine::World& w);
bool CanSelfPromo(engine::World& w);
bool CanShowPromo(engine::World& w);

class SocialButton : public engine::Instance {
    BB_OBJECT(SocialButton, engine::Instance)
public:
    static constexpr int kLinkAlarm = 0, kShowAlarm = 1;
    std::string url;
    double minAlpha = 0.7, scale = 1;
    int delay = 30;

    void onCreate() override;
    void onAlarm(int index) override;
    void onStep() override;
    void onDraw() override;
    bool pointerInside() const;
};

class UpdatesButton : public engine::Instance {
    BB_OBJECT(UpdatesButton, engine::Instance)
public:
    std::string url;
    double scale = 0.9;
    bool hovered = false;

    void onCreate() override;
    void onStep() override;
    void onDraw() override;
    bool pointerInside() const;
    void place();
};

void ShareGame(engine::World& w);
void ShareScoreFromGame(engine::World& w, int kills, int best);
// The text of the kill-count boast (without the links).
std::string ShareScoreText(engine::World& w, int kills);

}  // namespace game

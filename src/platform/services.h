#pragma once
// The outside services of the store editions, behind small interfaces. Each has a local
// implementation that keeps its files in the user data folder and answers through the
// world's asynchronous queue, as the real service would. Nothing here reaches the internet.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace platform {

// The desktop store's lobbies and reliable peer packets. Answers come as store events
// (engine::AsyncKind::Steam) whose "event_type" is "lobby_created", "lobby_joined" (both with
// "success" and the lobby id as "lobby_id_high" and "lobby_id_low"), "lobby_join_requested"
// (an invitation taken: the lobby id) or "user_persona_name" ("steamid", "persona_name").
class StoreLobbies {
public:
    virtual ~StoreLobbies() = default;
    // This user's store id.
    virtual std::uint64_t userId() const = 0;
    // A user's persona name, answered at once ("" for a user not met); "user_persona_name"
    // follows a frame later.
    virtual std::string personaName(std::uint64_t user) = 0;
    // Creates a lobby of a type with a member limit; "lobby_created" follows.
    virtual bool createLobby(int type, int maxMembers) = 0;
    // Joins a lobby by id; "lobby_joined" follows.
    virtual bool joinLobby(std::uint64_t lobby) = 0;
    virtual void leaveLobby() = 0;
    // The lobby this user is in (0 none), its members (oldest first) and its owner.
    virtual std::uint64_t lobbyId() const = 0;
    virtual int lobbyMemberCount() const = 0;
    virtual std::uint64_t lobbyMember(int index) const = 0;
    virtual std::uint64_t lobbyOwner() const = 0;
    // One packet to another member of the lobby; false to anyone else or past the size.
    virtual bool sendPacket(std::uint64_t user, std::span<const std::uint8_t> data, int sendType) = 0;
    // Whether a packet is waiting, and its size.
    virtual bool packetWaiting(std::size_t& size) const = 0;
    // Takes the next packet into `into` (as much as fits): its true size and its sender.
    virtual bool readPacket(std::span<std::uint8_t> into, std::size_t& size, std::uint64_t& sender) = 0;
};

// Which rows of a board a download asks for: ranks 1 to 10, the user's rank from 4 above to
// 5 below, the user's friends (here the user alone).
enum class BoardFilter { Top10, AroundUser, Friends };

// The desktop store's client. Board answers come as store events (engine::AsyncKind::Steam):
// "leaderboard_uploaded" ("lb_name", "success", "score") and "leaderboard_downloaded" ("id",
// "lb_name", "success" and "entries", JSON text of {"entries": [{"rank", "name", "score",
// "steamid"}]}).
class Store {
public:
    virtual ~Store() = default;
    // The client is running and logged in.
    virtual bool initialised() const = 0;
    // The user's statistics have arrived.
    virtual bool statsReady() const = 0;
    virtual std::int64_t statInt(const std::string& name) const = 0;
    // Whether the store's configuration has the statistic (false until the statistics arrive).
    virtual bool hasStat(const std::string& /*name*/) const { return false; }
    // Sets a statistic; false when the store is not ready or does not have it.
    virtual bool setStatInt(const std::string& /*name*/, std::int64_t /*value*/) { return false; }
    // Sends the set statistics to the store's servers.
    virtual bool storeStats() { return false; }
    // Resets every statistic, and the achievements too when asked.
    virtual bool resetAllStats(bool /*achievementsToo*/) { return false; }
    // The user's account: its id (0 until known) and persona name.
    virtual std::uint64_t userId() const { return 0; }
    virtual std::string personaName() const { return {}; }
    // Whether the achievement is in the store's configuration; `achieved` tells if it is set.
    virtual bool achievement(const std::string& /*name*/, bool& /*achieved*/) const { return false; }
    // Sets an achievement; false when the store is not ready or does not have it.
    virtual bool setAchievement(const std::string& /*name*/) { return false; }
    // Posts a value to a board; the store keeps the user's better one. False when not ready.
    virtual bool uploadScore(const std::string& /*board*/, std::int64_t /*value*/) { return false; }
    // Asks for a board's rows; the download's id, or -1 when not ready.
    virtual int downloadScores(const std::string& /*board*/, BoardFilter /*filter*/) { return -1; }
    virtual bool overlayOpen() const = 0;
    // Per-frame work of the client (callbacks, network).
    virtual void runFrame() = 0;
    // The store asked for a screenshot since the last call (F12 in its overlay).
    virtual bool screenshotRequested() = 0;
    // Hands a screenshot file to the store's library.
    virtual void addScreenshot(const std::string& file, int width, int height) = 0;
    // The overlay at an application's store page, or at a web page; false when it cannot open.
    virtual bool overlayStorePage(std::int64_t /*appId*/) { return false; }
    virtual bool overlayWebPage(const std::string& /*url*/) { return false; }
    // The lobbies and peer packets; null while lobbies are off.
    StoreLobbies* lobbies() const { return lobbies_.get(); }
    void setLobbies(std::unique_ptr<StoreLobbies> lobbies) { lobbies_ = std::move(lobbies); }

private:
    std::unique_ptr<StoreLobbies> lobbies_;
};

// The mobile game services (sign-in, achievements, boards). Every answer is a social event
// (engine::AsyncKind::Social) in a later frame: "GooglePlayServices_SignIn" ("isAuthenticated"
// 1 or 0), "GooglePlayServices_Player_Current" ("success", "player": JSON text with "playerId"
// and "displayName"), "GooglePlayServices_Leaderboard_SubmitScore" ("success",
// "leaderboardId"), "GooglePlayServices_Leaderboard_LoadPlayerCenteredScores" and
// "GooglePlayServices_Leaderboard_LoadTopScores" ("success", "leaderboardId", "data": JSON
// text of an array of rows with "rank", "scoreHolderDisplayName" and "displayScore").
class GameServices {
public:
    // Time spans of the board loads.
    static constexpr int kDaily = 0, kWeekly = 1, kAllTime = 2;

    virtual ~GameServices() = default;
    // The silent sign-in, without asking the player.
    virtual void signIn() = 0;
    // The sign-in that asks the player.
    virtual void signInInteractive() {}
    virtual bool signedIn() const = 0;
    virtual void requestCurrentPlayer() {}
    virtual void unlockAchievement(const std::string& /*mobileId*/) {}
    virtual void submitScore(const std::string& /*boardId*/, std::int64_t /*value*/) {}
    // Up to `count` rows of a board: around the player or from the top.
    virtual void loadScores(const std::string& /*boardId*/, bool /*aroundPlayer*/, int /*span*/, int /*count*/) {}
    virtual void showAchievements() {}
    virtual void showLeaderboards() {}
};

// The operating system an ad network runs on; none: no ads at all.
enum class AdSystem : std::uint8_t { None, Android, Ios };

// The ad network's client. Its answers arrive as social asynchronous events, each a map
// whose "type" names it ("AdMob_OnInitialized", "AdMob_Interstitial_OnDismissed", ...).
class Ads {
public:
    virtual ~Ads() = default;
    virtual AdSystem system() const = 0;
    virtual bool networkConnected() const = 0;
    // The tracking question of the other mobile OS: whether it can be asked, its status
    // (0: not asked yet), the question ("AppTrackingTransparency" answers) and the call
    // that follows it.
    virtual bool trackingAvailable() const = 0;
    virtual int trackingStatus() const = 0;
    virtual void requestTracking() = 0;
    virtual void trackingFollowUp() = 0;
    virtual void initialise() = 0;
    // Consent: the information update, then the form when it is required.
    virtual void consentRequestInfoUpdate() = 0;
    virtual bool consentRequired() const = 0;
    virtual void consentLoadForm() = 0;
    virtual void consentShowForm() = 0;
    virtual void setNonPersonalised() = 0;
    virtual void loadInterstitial() = 0;
    virtual void loadRewarded() = 0;
    virtual bool interstitialLoaded() const = 0;
    virtual bool rewardedLoaded() const = 0;
    virtual void showInterstitial() = 0;
    virtual void showRewarded() = 0;
    // An ad covers the game.
    virtual bool playing() const = 0;
};

// Usage analytics: events go to a local file, one line each.
class Analytics {
public:
    virtual ~Analytics() = default;
    // Starts the client with the build text; false (and not started) without both keys.
    virtual bool start(const std::string& build) = 0;
    virtual bool started() const = 0;
    virtual void designEvent(const std::string& name, double value) = 0;
    virtual void designEvent(const std::string& name) = 0;
    // Severity 5 is critical. False when the client is not started and nothing was taken.
    virtual bool errorEvent(int severity, const std::string& text) = 0;
    virtual void progressionEvent(const std::string& status, const std::string& a, const std::string& b) = 0;
    // Flow 1 is a source, 2 a sink.
    virtual void resourceEvent(int /*flow*/, const std::string& /*currency*/, double /*amount*/,
                               const std::string& /*itemType*/, const std::string& /*itemId*/) {}
};

// The web portal's page bridge (portal editions): events out by name, and one named
// callback in, which the page calls on the frame loop with a message type and, optionally,
// a JSON text.
class PortalBridge {
public:
    using Callback = std::function<void(const std::string& type, const std::optional<std::string>& json)>;
    virtual ~PortalBridge() = default;
    virtual void registerCallback(const std::string& name, Callback fn) = 0;
    // Whether the page will call the callback of that name.
    virtual bool callbackLive(const std::string& name, int value) const = 0;
    virtual void sendGameEvent(const std::string& name) = 0;
    virtual const std::vector<std::string>& sentEvents() const = 0;
};

// The system browser (store pages, social pages, share intents). Only http(s) addresses
// free of blanks and control characters are opened; the answer says whether it was.
class SystemBrowser {
public:
    virtual ~SystemBrowser() = default;
    virtual bool open(const std::string& url) = 0;
};

struct Services {
    std::unique_ptr<Store> store;
    std::unique_ptr<GameServices> gameServices;
    std::unique_ptr<Ads> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PortalBridge> portal;
    std::unique_ptr<SystemBrowser> browser;
};

// The local implementations, for this machine and for tests.
Services MakeLocalServices(engine::World& world);

}  // namespace platform

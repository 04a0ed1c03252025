#pragma once
// The local store's account: who this user is to the lobbies. The persona is the login name
// ("PLAYER" without one); the user id is random, made once for each account.
#include <cstdint>
#include <string>

namespace platform {

class LocalAccount {
public:
    LocalAccount();
    LocalAccount(std::uint64_t userId, std::string persona) : userId_(userId), persona_(std::move(persona)) {}
    std::uint64_t userId() const { return userId_; }
    const std::string& persona() const { return persona_; }

private:
    std::uint64_t userId_ = 0;
    std::string persona_;
};

}  // namespace platform

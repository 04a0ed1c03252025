/*
 * Ends a client's record: a live connection is taken off the server and closed, then the remote
 * character goes.
 */
#include "game/online/ServerClient.h"

#include "engine/core/world.h"
#include "game/online/Server.h"

namespace game {

void ServerClient::onDestroy() {
    engine::World& w = world();
    // The handle is compared because a reused socket number may already belong to a newer record,
    // whose connection must stay open.
    if (auto* s = w.get<Server>(server); s && s->clients.count(socketId) && s->clients[socketId] == handle()) {
        ServerHandleDisconnect(*s, socketId);
        w.network().close(socketId);
    }
    if (engine::Instance* c = w.get(character)) c->destroy();
}

}  // namespace game

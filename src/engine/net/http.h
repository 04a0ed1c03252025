#pragma once
// HTTP(S) requests run on one worker thread owned by the Http object, so the game
// thread never waits on the network. Each finished request posts an AsyncEvent:
//
//   kind AsyncKind::Http, data {
//     "id":          the id get()/post() returned,
//     "status":      0 when the transfer completed, -1 when it failed,
//     "result":      the response body (a std::string, may hold any bytes),
//     "http_status": the server's status code (0 if none arrived),
//     "url":         the url that was asked for,
//     "error":       a short reason, only when status is -1 }
//
// A 404 or 500 is still status 0: the transfer worked, the answer is the server's.
// A request the object refuses (empty or non-http(s) url, a header with a line
// break) still gets an id, and its failure event is posted at once.
// Destroying the object cancels whatever is still running; cancelled requests post
// nothing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/async.h"
#include "engine/base/log.h"

namespace engine {

// Sent as "Name: value" lines, in this order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long maxRedirects = 5;
};

class Http {
public:
    Http(AsyncQueue& queue, DebugLog& log, HttpOptions options = {});
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Both return a request id: increasing from 1, never -1.
    int get(const std::string& url, const HttpHeaders& headers = {});
    int post(const std::string& url, std::string body, const HttpHeaders& headers = {});

    // Applies to requests made after the call.
    void setOptions(const HttpOptions& options);

    // Transfer failures seen by the worker reach the DebugLog (which belongs to
    // the game thread) on the next get/post, on this call, or at destruction.
    void flushLog();

private:
    struct Worker;
    int submit(const char* method, const std::string& url, std::string body, const HttpHeaders& headers);
    void refuse(int id, const std::string& url, const std::string& why);

    AsyncQueue& queue_;
    DebugLog& log_;
    HttpOptions options_;
    int nextId_ = 1;
    std::unique_ptr<Worker> worker_;  // made on the first accepted request
};

}  // namespace engine

/*
 * Listens on a loopback port and serves one request per accepted connection, closing the
 * connection afterwards. The constructor opens the socket and starts an accept thread, which hands
 * each connection to a thread that gathers the request, picks a reply by method and path, and
 * sends it. A shared stop flag ends it all: the waits for input are cut into short polls, so the
 * destructor can join the accept thread, which first joins the connection threads.
 */
#pragma once
// A very small HTTP server on loopback for tests of the clients that talk to one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

using namespace std::chrono_literals;

// A very small HTTP/1.1 server on 127.0.0.1, one thread per connection, enough to
// answer the client under test. Routes:
//   GET /hello  200 "hello there"        POST /echo  200 with the request body
//   GET /header 200 with X-Token's value  GET /binary 200 with bytes 0..255
//   GET /moved  302 to /hello             GET /stall  never answers
//   anything else 404, unless the test gave the path its own GET body
class TinyHttpServer {
public:
    explicit TinyHttpServer(std::map<std::string, std::string> extraGet = {}) : extraGet_(std::move(extraGet)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in `addr` is still 0, so bind takes a free one and getsockname writes its
        // number back. If a step fails, `port_` stays 0.
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(fd_, 16) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        // Started last, so `fd_` and `port_` are settled before another thread runs.
        thread_ = std::thread([this] { run(); });
    }

    // The socket is closed only after the join, because the accept loop polls it until then.
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    // Requests to /stall received so far; a test can wait on it to know that its request has
    // arrived.
    int stalled() const { return stalled_; }

private:
    void run() {
        std::vector<std::thread> connections;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // A timeout leads back to the stop flag, which is thus seen within about 20 ms when
            // idle.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) connections.emplace_back([this, c] { serve(c); });
        }
        for (auto& t : connections) t.join();
    }

    // Reads until `done` says the request is complete; false if the stream ended first.
    bool readMore(int c, std::string& in) {
        // Appends one chunk of at most 4096 bytes, so callers loop and judge completeness
        // themselves. A stop also gives false.
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    // Searches a lower-cased copy but cuts the value from `head`, so its case survives. The
    // leading line break in the key keeps "Token" from matching inside "X-Token".
    static std::string HeaderValue(const std::string& head, const std::string& name) {
        std::string lower = head;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string key = "\r\n" + name + ":";
        for (auto& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto at = lower.find(key);
        if (at == std::string::npos) return {};
        auto start = at + key.size();
        while (start < head.size() && head[start] == ' ') ++start;
        // The last header has no line break after it, as `head` ends before the blank line; substr
        // then runs to the end.
        return head.substr(start, head.find("\r\n", start) - start);
    }

    void serve(int c) {
        std::string in;
        std::size_t headEnd;
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
            if (!readMore(c, in)) return finish(c);
        const std::string head = in.substr(0, headEnd);
        const std::string length = HeaderValue(head, "Content-Length");
        const std::size_t want = length.empty() ? 0 : std::stoul(length);
        // The 4 is the blank-line separator: with the head ending at 60 and a length of 5, it
        // reads until 69 bytes are in.
        while (in.size() < headEnd + 4 + want)
            if (!readMore(c, in)) return finish(c);
        const std::string body = in.substr(headEnd + 4, want);
        const std::string method = head.substr(0, head.find(' '));
        const auto pathStart = head.find(' ') + 1;
        // For "GET /hello HTTP/1.1" the path starts at 4 and the next space is at 10, giving 6
        // characters. A query string stays part of it.
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);

        int code = 200;
        std::string out, extra;
        if (method == "GET" && path == "/hello") {
            out = "hello there";
        } else if (method == "POST" && path == "/echo") {
            out = body;
        } else if (method == "GET" && path == "/header") {
            out = HeaderValue(head, "X-Token");
        } else if (method == "GET" && path == "/binary") {
            for (int i = 0; i < 256; ++i) out.push_back(static_cast<char>(i));
        } else if (method == "GET" && path == "/moved") {
            code = 302;
            extra = "Location: /hello\r\n";
        } else if (method == "GET" && path == "/stall") {
            ++stalled_;
            while (!stop_) std::this_thread::sleep_for(5ms);
            // Closes without a reply once the server stops.
            return finish(c);
        } else if (method == "GET" && extraGet_.count(path)) {
            // Reached only when no built-in GET route has this path. The map isn't changed after
            // construction, so the threads read it without a lock.
            out = extraGet_.at(path);
        } else {
            code = 404;
            out = "not here";
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " +
                                  std::to_string(out.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + out;
        // One send may take only part of the reply. MSG_NOSIGNAL turns a vanished client into an
        // error instead of a SIGPIPE that could end the test program.
        for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        finish(c);
    }

    void finish(int c) { ::close(c); }

    std::map<std::string, std::string> extraGet_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> stalled_{0};
    std::thread thread_;
};

}  // namespace testing_support

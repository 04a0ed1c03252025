/*
 * Runs HTTP requests on one background thread and hands the answers back through an AsyncQueue.
 * submit checks a request on the caller's thread, starts the worker on first use and enqueues; run
 * feeds queued requests to curl's multi handle and passes completed ones to finish. Success,
 * failure and refusal are posted under the id that submit returned. The worker's log lines are
 * buffered under the mutex and written by flushLog on the Http side, so the worker does not touch
 * the DebugLog. Requests still open at shutdown get no answer.
 */
#include "engine/net/http.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// A body larger than this is cut off as a failure rather than eating memory.
constexpr std::size_t kMaxBody = 64u * 1024u * 1024u;
// How long the worker sleeps with nothing to do; new requests and shutdown wake it.
constexpr int kIdleWaitMs = 1000;

// curl_global_init is process-wide and not thread-safe, so it must run exactly
// once before any handle exists, whichever Http comes first. The once_flag is the
// only process-wide state here and exists because libcurl demands it; the matching
// curl_global_cleanup is never called, as other code in the process may still use
// libcurl.
bool InitCurlOnce() {
    static std::once_flag once;
    // Static so that later calls report the first call's result without trying again.
    static CURLcode result = CURLE_FAILED_INIT;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result == CURLE_OK;
}

// The prefix must be given in lower case, as only text is lowered before comparing.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// submit uses this so that a url or header cannot add lines of its own to the request.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// status is 0 for a completed transfer and -1 for a failure or refusal. A page answered with 404
// is still status 0, with http_status 404.
nlohmann::json Answer(int id, const std::string& url, int status, std::string body, long httpStatus) {
    nlohmann::json data;
    data["id"] = id;
    data["status"] = status;
    data["result"] = std::move(body);
    data["http_status"] = static_cast<int>(httpStatus);
    data["url"] = url;
    return data;
}

struct Request {
    int id = 0;
    bool isPost = false;
    std::string url;
    std::string body;
    std::vector<std::string> headerLines;
    // Copied when the request is submitted, so setOptions affects later requests only and the
    // worker reads its options without a lock.
    HttpOptions options;
};

// One request while curl works on it; lives on the worker thread only.
struct Transfer {
    // curl keeps raw pointers to this object, its body, headers and error buffer, so it stays at
    // one address behind a unique_ptr until its transfer is over.
    Request request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string response;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first, as it refers to the header list. It must have left the multi
        // handle before this runs.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

}  // namespace

struct Http::Worker {
    // Held by reference, so the queue must outlive the worker thread.
    AsyncQueue& queue;
    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex mutex;  // guards incoming, stopping and logLines
    std::vector<Request> incoming;
    bool stopping = false;
    std::vector<std::string> logLines;

    std::vector<std::unique_ptr<Transfer>> active;  // worker thread only

    explicit Worker(AsyncQueue& q) : queue(q) {}

    ~Worker() {
        // run uses multi until it returns, so the thread is joined before the handle is cleaned
        // up.
        stop();
        if (multi) curl_multi_cleanup(multi);
    }

    void stop() {
        // Makes stop do nothing when repeated, as when ~Http calls it before the destructor does,
        // or when the thread never started.
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Without the wake-up, join could wait up to kIdleWaitMs for the poll to end.
        curl_multi_wakeup(multi);
        thread.join();
    }

    void log(std::string line) {
        std::lock_guard lock(mutex);
        logLines.push_back(std::move(line));
    }

    void enqueue(Request request) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(request));
        }
        // The wake-up is remembered by curl until the next poll, so none is lost.
        curl_multi_wakeup(multi);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // A body of exactly kMaxBody bytes passes; one byte more stops it. finish reads tooBig to
        // name this reason, as curl itself reports only a write error.
        if (t->response.size() + n > kMaxBody) {
            t->tooBig = true;
            return 0;  // makes curl abort the transfer
        }
        t->response.append(data, n);
        return n;
    }

    void start(Request request) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        const Request& r = t->request;
        t->easy = curl_easy_init();
        if (!t->easy) {
            fail(*t, "could not create a transfer");
            return;
        }
        for (const auto& line : r.headerLines) t->headers = curl_slist_append(t->headers, line.c_str());
        if (r.isPost) {
            // Without this curl waits for a "100 Continue" many small servers never send.
            t->headers = curl_slist_append(t->headers, "Expect:");
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        // Signals cannot be used for time-outs off the main thread.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // curl reads 0 as its default connect time-out and as no limit on the total time, so both
        // values are raised to at least 1 ms.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, r.options.connectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, r.options.totalTimeoutMs));
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // curl takes -1 as unlimited redirects; a negative value becomes 0, which follows none.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, r.options.maxRedirects));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
#if LIBCURL_VERSION_NUM >= 0x075500
        // The string options exist from libcurl 7.85.0, which is 0x075500. Both branches keep a
        // url or a redirect from reaching other schemes such as file.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "BristleBrawl/" BB_VERSION);
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        if (r.isPost) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // With the size given, a NUL inside the body does not end it early.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // curl does not copy these bytes. They stay valid because the Transfer owns them and
            // remains in active until finish takes it out.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        }
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            fail(*t, "could not start the transfer");
            return;
        }
        active.push_back(std::move(t));
    }

    void fail(Transfer& t, const std::string& why) {
        const Request& r = t.request;
        log("http: " + std::string(r.isPost ? "POST " : "GET ") + r.url + " failed: " + why);
        // Stays 0 when there is no handle or no response arrived. A transfer that broke off midway
        // keeps its code and the part of the body received.
        long code = 0;
        if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        nlohmann::json data = Answer(r.id, r.url, -1, std::move(t.response), code);
        data["error"] = why;
        queue.post({AsyncKind::Http, std::move(data)});
    }

    void finish(CURL* easy, CURLcode result) {
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == active.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        active.erase(it);
        // An easy handle must leave the multi handle before t frees it. The message read in run is
        // invalid from here on, which is why the handle and result are passed by value.
        curl_multi_remove_handle(multi, easy);
        if (result != CURLE_OK) {
            // The most specific reason wins: the size limit, then curl's detailed text, then the
            // general text for the result code.
            std::string why = t->tooBig ? "response too large"
                              : t->error[0] ? std::string(t->error)
                                            : std::string(curl_easy_strerror(result));
            fail(*t, why);
            return;
        }
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        queue.post({AsyncKind::Http, Answer(t->request.id, t->request.url, 0, std::move(t->response), code)});
    }

    void run() {
        // A peer closing mid-write must not take the process down; SIGPIPE is
        // delivered to the writing thread, so blocking it here is enough.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);

        for (;;) {
            std::vector<Request> fresh;
            {
                std::lock_guard lock(mutex);
                // Tested before the swap, so requests still waiting at shutdown are not started.
                if (stopping) break;
                // Taken out under the lock and started after it: fail calls log, which locks the
                // same mutex, so starting them here would deadlock. It also keeps enqueue from
                // waiting on curl.
                fresh.swap(incoming);
            }
            for (auto& r : fresh) start(std::move(r));

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // One perform may complete several transfers, so messages are read until none is left.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);

            // Sleeps until a socket is ready, a wake-up comes or the time is over, and the next
            // pass then picks up new requests.
            if (curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr) != CURLM_OK)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));  // never spin
        }
        // Cancelled: take every handle out before the multi handle goes.
        for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
        active.clear();
    }
};

Http::Http(AsyncQueue& queue, DebugLog& log, HttpOptions options)
    : queue_(queue), log_(log), options_(options) {}

Http::~Http() {
    if (!worker_) return;
    // Joining first means no line can be added after flushLog has run; flushLog still needs
    // worker_, so the reset comes last.
    worker_->stop();
    flushLog();  // the worker's last lines, now that it has finished
    worker_.reset();
}

void Http::setOptions(const HttpOptions& options) { options_ = options; }

void Http::flushLog() {
    if (!worker_) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(worker_->mutex);
        lines.swap(worker_->logLines);
    }
    // Written after the lock is released, so a slow log does not hold up the worker.
    for (const auto& l : lines) log_.line(l);
}

int Http::get(const std::string& url, const HttpHeaders& headers) { return submit("GET", url, {}, headers); }

int Http::post(const std::string& url, std::string body, const HttpHeaders& headers) {
    return submit("POST", url, std::move(body), headers);
}

// Refusals are posted like failures, so callers handle them in one place. The answer is posted
// before submit returns the id.
void Http::refuse(int id, const std::string& url, const std::string& why) {
    log_.line("http: request " + std::to_string(id) + " refused: " + why);
    nlohmann::json data = Answer(id, url, -1, {}, 0);
    data["error"] = why;
    queue_.post({AsyncKind::Http, std::move(data)});
}

int Http::submit(const char* method, const std::string& url, std::string body, const HttpHeaders& headers) {
    // Lines the worker has buffered since the last flush are written here, on the submitting
    // thread.
    flushLog();
    // Drawn before the checks, so a refused request has an id for its answer too.
    const int id = nextId_++;
    if (url.empty()) {
        refuse(id, url, "empty url");
        return id;
    }
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        refuse(id, url, "not an http(s) url: " + url);
        return id;
    }
    if (HasLineBreak(url)) {
        refuse(id, url, "line break in url");
        return id;
    }
    Request request;
    request.id = id;
    request.isPost = std::string_view(method) == "POST";
    request.url = url;
    request.body = std::move(body);
    request.options = options_;
    for (const auto& [name, value] : headers) {
        // A colon in the name would move the point where the value begins, and a line break would
        // start another header.
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value)) {
            refuse(id, url, "bad header '" + name + "'");
            return id;
        }
        // "Name;" is how curl is told to send a header with an empty value.
        request.headerLines.push_back(value.empty() ? name + ";" : name + ": " + value);
    }

    if (!worker_) {
        if (!InitCurlOnce()) {
            refuse(id, url, "libcurl could not be initialised");
            return id;
        }
        auto worker = std::make_unique<Worker>(queue_);
        // run uses multi from its first pass, so it must exist before the thread starts.
        worker->multi = curl_multi_init();
        if (!worker->multi) {
            refuse(id, url, "libcurl could not be initialised");
            return id;
        }
        try {
            worker->thread = std::thread([w = worker.get()] { w->run(); });
        } catch (const std::system_error&) {
            refuse(id, url, "could not start the http thread");
            return id;
        }
        // Set only once the thread runs. A failed start leaves worker_ null, and the next submit
        // tries again.
        worker_ = std::move(worker);
    }
    worker_->enqueue(std::move(request));
    return id;
}

}  // namespace engine

#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/EventExecutor.h"

namespace brickyard {
namespace {

// What the worker and the thread that owns the transfer share.
struct Shared {
    std::atomic<bool> aborted{false};
    std::mutex lock;
    CURLM* multi = nullptr;  // set while the worker polls, so an abort can wake it

    void Abort() {
        aborted = true;
        std::lock_guard guard(lock);
        if (multi) curl_multi_wakeup(multi);
    }
};

// The worker's own state: touched by its thread only.
struct Reading {
    CURL* easy = nullptr;
    std::size_t maxCharacters = 0;
    // A UTF-8 character takes at most four bytes: more bytes than that for the characters
    // read is no text, only a way to fill the memory.
    std::size_t maxBytes = 0;
    std::size_t characters = 0;
    std::string body;
    bool stopped = false;           // the read ended on purpose: enough read, or a body not wanted
    const char* refused = nullptr;  // why the body was refused, when it was
};

constexpr std::size_t kBytesPerCharacter = 4;

static_assert(std::chrono::duration<float>(HttpRequest::kLongestTimeoutSeconds) <=
                  EventExecutor::kLongestWait,
              "a fixed-step loop waits for every transfer to end");

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Any return other than the count given ends the transfer.
constexpr std::size_t kEndTransfer = 0;

std::size_t KeepBody(Reading& reading, const char* data, std::size_t bytes) {
    long status = 0;
    curl_easy_getinfo(reading.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!HttpResponse::ReadsBody(status)) {
        reading.stopped = true;
        return kEndTransfer;  // without reading the body
    }
    for (std::size_t i = 0; i < bytes; ++i) {
        if (StartsCharacter(data[i])) {
            if (reading.characters == reading.maxCharacters) {
                reading.stopped = true;
                return kEndTransfer;
            }
            ++reading.characters;
        }
        if (reading.body.size() == reading.maxBytes) {
            reading.refused = "more bytes than its characters can take: not UTF-8 text";
            return kEndTransfer;
        }
        reading.body.push_back(data[i]);
    }
    return bytes;
}

// Called by libcurl, a C library: nothing may be thrown through it.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    Reading& reading = *static_cast<Reading*>(user);
    try {
        return KeepBody(reading, data, size * count);
    } catch (...) {
        reading.refused = "the answer could not be kept";
        return kEndTransfer;
    }
}

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Every option must take: a libcurl that dropped one (the allowed protocols above all)
// would run another transfer than the one asked for.
bool Configure(CURL* easy, const HttpRequest& request, Reading& reading, char* error) {
    const float seconds =
        std::clamp(request.timeoutSeconds, 0.001f, HttpRequest::kLongestTimeoutSeconds);
    const long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0f));
    return curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reading) == CURLE_OK;
}

// Polls until the transfer ends or is aborted; libcurl's result.
CURLcode Perform(CURLM* multi, Shared& shared) {
    {
        std::lock_guard guard(shared.lock);
        shared.multi = multi;
    }
    int running = 1;
    while (running && !shared.aborted) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    std::lock_guard guard(shared.lock);
    shared.multi = nullptr;
    return result;
}

void Answer(CURLcode result, long status, const char* error, Reading& reading,
            HttpResponse& response) {
    if (reading.refused) {
        response.error = std::string("the answer was refused: ") + reading.refused + " (" +
                         std::to_string(reading.body.size()) + " bytes read)";
    } else if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && reading.stopped)) {
        response.answered = status > 0;
        response.status = status;
        if (HttpResponse::ReadsBody(status)) response.body = std::move(reading.body);
        if (!response.answered) response.error = "no status in the answer";
    } else {
        response.error = error[0] ? error : curl_easy_strerror(result);
    }
}

// Runs the whole transfer; false when it was aborted.
bool Transfer(const HttpRequest& request, Shared& shared, HttpResponse& response) {
    Reading reading;
    reading.maxCharacters = request.maxCharacters;
    reading.maxBytes = request.maxCharacters > SIZE_MAX / kBytesPerCharacter
                           ? SIZE_MAX
                           : request.maxCharacters * kBytesPerCharacter;
    const std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
    reading.easy = easy.get();
    char error[CURL_ERROR_SIZE] = {};
    if (!easy || !multi) {
        response.error = "the HTTP client could not be set up";
        return true;
    }
    if (!Configure(easy.get(), request, reading, error)) {
        response.error =
            "the HTTP client refused its settings (allowed protocols, time-out); nothing was sent";
        return true;
    }
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) {
        response.error = "the HTTP client could not start the transfer";
        return true;
    }
    const CURLcode result = Perform(multi.get(), shared);
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi.get(), easy.get());
    if (shared.aborted) return false;
    Answer(result, status, error, reading, response);
    return true;
}

class CurlTransfer final : public HttpTransfer {
public:
    CurlTransfer(HttpRequest request, HttpClient::Done done) : shared_(std::make_shared<Shared>()) {
        // Counted from here, on the calling thread, so a fixed-step loop waiting for work
        // in flight cannot slip in before the worker has begun.
        auto token = std::make_shared<EventExecutor::WorkInFlight>();
        worker_ = std::thread([shared = shared_, request = std::move(request),
                               done = std::move(done), token = std::move(token)]() mutable {
            Run(request, *shared, done);
            token.reset();  // after the answer was handed over
        });
    }
    ~CurlTransfer() override {
        shared_->Abort();
        worker_.join();  // the abort wakes the worker at once
    }

private:
    // Nothing may leave the worker's thread: a failure is still an answer, so that its
    // owner is not left waiting for one.
    static void Run(const HttpRequest& request, Shared& shared, HttpClient::Done& done) {
        HttpResponse response;
        bool finished = true;
        try {
            finished = Transfer(request, shared, response);
        } catch (...) {
            response = HttpResponse{};
            response.error = "out of memory";
        }
        if (!finished || shared.aborted) return;
        try {
            done(std::move(response));
        } catch (...) {  // the answer could not be queued; there is no one else to tell
        }
    }

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace

CurlHttpClient::CurlHttpClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<HttpTransfer> CurlHttpClient::Get(const HttpRequest& request, Done done) {
    return std::make_unique<CurlTransfer>(request, std::move(done));
}

}  // namespace brickyard

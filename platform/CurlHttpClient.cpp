#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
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
    std::size_t characters = 0;
    std::string body;
    bool stopped = false;  // the read ended on purpose: enough read, or a body not wanted
};

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    Reading& reading = *static_cast<Reading*>(user);
    long status = 0;
    curl_easy_getinfo(reading.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!HttpResponse::ReadsBody(status)) {
        reading.stopped = true;
        return 0;  // ends the transfer without reading the body
    }
    const std::size_t bytes = size * count;
    for (std::size_t i = 0; i < bytes; ++i) {
        if (StartsCharacter(data[i])) {
            if (reading.characters == reading.maxCharacters) {
                reading.stopped = true;
                return 0;
            }
            ++reading.characters;
        }
        reading.body.push_back(data[i]);
    }
    return bytes;
}

// Runs the whole transfer; false when it was aborted.
bool Transfer(const HttpRequest& request, Shared& shared, HttpResponse& response) {
    Reading reading;
    reading.maxCharacters = request.maxCharacters;
    reading.easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!reading.easy || !multi) {
        response.error = "the HTTP client could not be set up";
        if (reading.easy) curl_easy_cleanup(reading.easy);
        if (multi) curl_multi_cleanup(multi);
        return true;
    }
    char error[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0f);
    curl_easy_setopt(reading.easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(reading.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(reading.easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(reading.easy, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(reading.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(reading.easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(reading.easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(reading.easy, CURLOPT_WRITEDATA, &reading);
    curl_multi_add_handle(multi, reading.easy);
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
    {
        std::lock_guard guard(shared.lock);
        shared.multi = nullptr;
    }
    long status = 0;
    curl_easy_getinfo(reading.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, reading.easy);
    curl_easy_cleanup(reading.easy);
    curl_multi_cleanup(multi);
    if (shared.aborted) return false;

    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && reading.stopped)) {
        response.answered = status > 0;
        response.status = status;
        if (HttpResponse::ReadsBody(status)) response.body = std::move(reading.body);
        if (!response.answered) response.error = "no status in the answer";
    } else {
        response.error = error[0] ? error : curl_easy_strerror(result);
    }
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
            HttpResponse response;
            if (Transfer(request, *shared, response) && !shared->aborted) done(std::move(response));
            token.reset();  // after the answer was handed over
        });
    }
    ~CurlTransfer() override {
        shared_->Abort();
        worker_.join();  // the abort wakes the worker at once
    }

private:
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

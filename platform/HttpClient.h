#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace brickyard {

struct HttpRequest {
    // No transfer takes longer, whatever is asked: a fixed-step loop waits for answers
    // before each frame.
    static constexpr float kLongestTimeoutSeconds = 30.0f;

    std::string url;                 // http or https only
    float timeoutSeconds = 5.0f;     // for the whole transfer, at most the longest above
    std::size_t maxCharacters = 80;  // of the body that is read
};

struct HttpResponse {
    bool answered = false;  // a status came back; otherwise `error` says why not
    long status = 0;
    // At most the request's maxCharacters from the start of the body; only an answer
    // with a success status (200 to 298) has its body read. A body with more bytes than
    // its characters can take in UTF-8 (four each) is refused: not answered.
    std::string body;
    std::string error;

    static bool ReadsBody(long status) { return status >= 200 && status < 299; }
};

// A GET in flight. Destroying it aborts the transfer at once, without waiting for the
// network; its answer is then never given.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
};

// An HTTP client whose transfers run off the calling thread. No redirect is followed.
class HttpClient {
public:
    // Called once, on the transfer's own thread, unless the transfer was aborted.
    using Done = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpTransfer> Get(const HttpRequest& request, Done done) = 0;
};

}  // namespace brickyard

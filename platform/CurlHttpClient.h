#pragma once

#include "platform/HttpClient.h"

namespace brickyard {

// HTTP through libcurl, one worker thread per transfer. Each transfer counts as work in
// flight (EventExecutor) until its answer has been handed over.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    std::unique_ptr<HttpTransfer> Get(const HttpRequest& request, Done done) override;
};

}  // namespace brickyard

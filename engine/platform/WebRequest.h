// Blocking HTTPS requests (the ad-configuration exchange is the game's one user). Only HTTPS
// is spoken, and plain HTTP to this machine alone (127.0.0.1, ::1, localhost: the developer's
// ad-configuration server and tests), never through a proxy; redirects are never followed;
// every request has a total time limit and a cap on the body it accepts. Failures come back in
// the WebResponse, never as exceptions; a failure logs one warning naming only the host, so
// addresses carrying tokens do not leak into logs. The call blocks its thread until the answer
// or the time limit, whichever comes first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct WebResponse {
    // No usable answer: refused, unresolved, timed out, an address that is not allowed (any
    // scheme but https, plain http to another host), body too large.
    bool connectionError = false;
    // The server answered with a status of 400 or more.
    bool protocolError = false;
    long statusCode = 0;
    std::string body;
    // Empty unless one of the error flags is set.
    std::string error;
    // A 2xx answer. A redirect (3xx) is neither an error nor Ok: it is never followed.
    bool Ok() const;
};

struct WebRequestOptions {
    // The limit for the whole request, connection included. Non-positive means the default.
    double timeoutSeconds = 10;
    size_t maxBodyBytes = 1 << 20;
};

class WebRequest {
public:
    static WebResponse Get(const std::string& url, const WebRequestOptions& options = {});
    // Sends the fields as application/x-www-form-urlencoded, in the order given.
    static WebResponse PostForm(const std::string& url,
                                const std::vector<std::pair<std::string, std::string>>& fields,
                                const WebRequestOptions& options = {});
    // Percent-encodes every byte except the unreserved A-Z a-z 0-9 - . _ ~ (UTF-8 byte by byte).
    static std::string EscapeQueryValue(std::string_view value);
};

}  // namespace engine

// WebRequest on libcurl's easy interface: one handle per call, restricted protocols, no
// redirects, no signals, a total time-out and a body cap enforced in the write callback. The
// address is parsed once, by libcurl's own URL parser, and that parse is both what the scheme and
// host rule checks and what the request connects to, so no spelling of an address (user info,
// letter case, look-alike host names) can pass the check as one host and reach another.
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>
#include <strings.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

struct Transfer {
    std::string body;
    size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    std::string statusLine;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
        transfer->bodyTooLarge = true;
        return 0;  // a short count makes libcurl abort the transfer
    }
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"), so interim 100 Continue lines are
// replaced by the final answer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        try {
            transfer->statusLine.clear();
            for (char c : line)
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) transfer->statusLine += c;
        } catch (...) {
            return 0;
        }
    }
    return bytes;
}

// "scheme://host[:port]" of the address, without user info, path or query: safe to log.
std::string HostPart(const std::string& url) {
    size_t schemeEnd = url.find("://");
    size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    return (schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd + 3)) + authority;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

WebResponse ConnectionFailure(std::string error) {
    WebResponse response;
    response.connectionError = true;
    response.error = std::move(error);
    return response;
}

constexpr const char* kRefused =
    "only https addresses, or plain http to this machine (127.0.0.1, ::1, localhost), are allowed";

// The loopback host names plain http may reach, as libcurl's parser gives them (IPv4 numbers in
// any notation become dotted decimal, IPv6 addresses are shortened and bracketed).
bool IsLoopback(const char* host) {
    return std::string_view(host) == "127.0.0.1" || std::string_view(host) == "[::1]" ||
           strcasecmp(host, "localhost") == 0;
}

// Parses the address and decides whether it may be requested: https anywhere, http only to a
// loopback host. Sets `protocol` to the one scheme the request may use; empty text: allowed.
std::string Admit(CURLU* parsed, const std::string& url, std::string& protocol) {
    const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    if (code != CURLUE_OK) return std::string("malformed address: ") + curl_url_strerror(code);
    char* rawScheme = nullptr;
    char* rawHost = nullptr;
    curl_url_get(parsed, CURLUPART_SCHEME, &rawScheme, 0);
    CurlText scheme(rawScheme);
    curl_url_get(parsed, CURLUPART_HOST, &rawHost, 0);
    CurlText host(rawHost);
    // The parser gives the scheme in lower case.
    const std::string_view given = scheme ? scheme.get() : "";
    if (given == "https" || (given == "http" && host && IsLoopback(host.get()))) {
        protocol = given;
        return {};
    }
    return kRefused;
}

WebResponse Perform(const std::string& url, const std::string* formBody,
                    const WebRequestOptions& options) {
    if (!GlobalInit()) return ConnectionFailure("libcurl could not be initialised");
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle || !parsed) return ConnectionFailure("libcurl could not create a request");
    CURL* curl = handle.get();
    std::string protocol;
    if (std::string refusal = Admit(parsed.get(), url, protocol); !refusal.empty())
        return ConnectionFailure(std::move(refusal));

    Transfer transfer;
    transfer.maxBodyBytes = options.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const char* protocols = protocol.c_str();
    double seconds = options.timeoutSeconds > 0 && std::isfinite(options.timeoutSeconds)
                         ? options.timeoutSeconds
                         : WebRequestOptions{}.timeoutSeconds;
    long timeoutMs = std::max(1L, static_cast<long>(std::min(seconds, 86400.0) * 1000.0));
    std::string userAgent = Application::BundleIdentifier() + "/" + Application::Version();

    // The parse that was checked is the one requested.
    curl_easy_setopt(curl, CURLOPT_CURLU, parsed.get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // A redirect is handed back, never followed: it could lead to a host or a scheme this
    // request was not allowed.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // A proxy from the environment would carry a plain request off this machine.
    if (protocol == "http") curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    if (formBody != nullptr) {
        // Without an empty Expect header libcurl waits for "100 Continue" on larger bodies.
        headers.reset(curl_slist_append(nullptr, "Expect:"));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(formBody->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, formBody->c_str());
    }

    CURLcode code = curl_easy_perform(curl);
    WebResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (transfer.bodyTooLarge) return ConnectionFailure("response body too large");
    if (code != CURLE_OK) {
        std::string error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return ConnectionFailure(std::move(error));
    }
    response.body = std::move(transfer.body);
    if (response.statusCode >= 400) {
        response.protocolError = true;
        response.error = transfer.statusLine.empty() ? "HTTP " + std::to_string(response.statusCode)
                                                     : transfer.statusLine;
    }
    return response;
}

WebResponse Run(const std::string& url, const std::string* formBody,
                const WebRequestOptions& options) {
    WebResponse response;
    try {
        response = Perform(url, formBody, options);
    } catch (const std::exception& e) {
        response = ConnectionFailure(e.what());
    }
    if (response.connectionError || response.protocolError) {
        try {
            Log::Warning("Web request to " + HostPart(url) + " failed: " + response.error);
        } catch (...) {
        }
    }
    return response;
}

}  // namespace

bool WebResponse::Ok() const {
    return !connectionError && !protocolError && statusCode >= 200 && statusCode < 300;
}

WebResponse WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
    return Run(url, nullptr, options);
}

WebResponse WebRequest::PostForm(const std::string& url,
                                 const std::vector<std::pair<std::string, std::string>>& fields,
                                 const WebRequestOptions& options) {
    std::string body;
    bool encoded = GlobalInit();
    try {
        std::unique_ptr<CURL, CurlDeleter> handle(encoded ? curl_easy_init() : nullptr);
        encoded = handle != nullptr;
        for (auto it = fields.begin(); encoded && it != fields.end(); ++it) {
            const auto& [name, value] = *it;
            char* escapedName =
                curl_easy_escape(handle.get(), name.data(), static_cast<int>(name.size()));
            char* escapedValue =
                curl_easy_escape(handle.get(), value.data(), static_cast<int>(value.size()));
            encoded = escapedName != nullptr && escapedValue != nullptr;
            if (encoded) {
                if (!body.empty()) body += '&';
                body += escapedName;
                body += '=';
                body += escapedValue;
            }
            curl_free(escapedName);
            curl_free(escapedValue);
        }
    } catch (const std::exception&) {
        encoded = false;
    }
    if (!encoded) {
        WebResponse failure = ConnectionFailure("cannot encode the form fields");
        Log::Warning("Web request to " + HostPart(url) + " failed: " + failure.error);
        return failure;
    }
    return Run(url, &body, options);
}

std::string WebRequest::EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    try {
        out.reserve(value.size());
        for (char c : value) {
            auto byte = static_cast<unsigned char>(c);
            bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                              (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                              byte == '_' || byte == '~';
            if (unreserved) {
                out += c;
            } else {
                out += '%';
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            }
        }
    } catch (const std::exception&) {
        return {};
    }
    return out;
}

}  // namespace engine

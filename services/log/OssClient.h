#pragma once
// The cloud object store as the log upload sees it: made from an end point, a key id and a key
// secret, it puts a local file under a bucket and object name and returns when the upload is
// complete, or raises OssError with a message. The message never holds the key id or the secret.
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

class OssError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OssClient {
public:
    virtual ~OssClient() = default;
    virtual void Put(std::string_view bucket, std::string_view object, const std::string& localPath) = 0;
};

// Our own store protocol over HTTP: a PUT of the file's bytes to end point + "/" + bucket + "/" +
// object (an end point without a scheme takes "https://"), with the headers below. The signature
// is the hexadecimal HMAC-SHA256, keyed by the secret, of "PUT\n" + bucket + "\n" + object +
// "\n" + date + "\n" + the hexadecimal SHA-256 of the body; the date is the game clock's UTC
// time "yyyy-MM-ddTHH:mm:ssZ". A status other than 2xx, a transport error or the time-out raises
// with the status line or the transport's text. The send blocks the calling thread (the upload
// is synchronous) for at most the time-out.
class HttpOssClient : public OssClient {
public:
    static constexpr std::string_view kKeyIdHeader = "X-Oss-Key-Id";
    static constexpr std::string_view kDateHeader = "X-Oss-Date";
    static constexpr std::string_view kBodyHashHeader = "X-Oss-Content-Sha256";
    static constexpr std::string_view kSignatureHeader = "X-Oss-Signature";

    HttpOssClient(std::string endPoint, std::string keyId, std::string secret, std::chrono::milliseconds timeout);
    void Put(std::string_view bucket, std::string_view object, const std::string& localPath) override;

    // The address of an object: the end point with its scheme, the bucket and the object with
    // every byte outside the unreserved ones, "/" and ":" percent-encoded.
    std::string ObjectUrl(std::string_view bucket, std::string_view object) const;

    static std::string Sha256Hex(std::string_view bytes);
    static std::string Signature(std::string_view secret, std::string_view bucket, std::string_view object,
                                 std::string_view date, std::string_view bodySha256Hex);

private:
    // The text with the key id and the secret blotted out, for error messages that quote a peer.
    std::string Scrub(std::string text) const;

    std::string m_endPoint;
    std::string m_keyId;
    std::string m_secret;
    std::chrono::milliseconds m_timeout;
};

/*
 * Uploads a local file to an object store with one signed, blocking HTTP PUT. Put reads the whole
 * file into memory, hashes it, signs the hash together with the bucket, object and time, and sends
 * these values as headers beside the body. The hash and signature helpers report failure as an
 * empty string, which Put turns into an OssError before any request is made. Transport error text
 * passes through Scrub before it is raised.
 */
#include "services/log/OssClient.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

#include "core/DateTime.h"
#include "core/GameTime.h"
#include "engine/Files.h"
#include "engine/WebRequest.h"

namespace {

// The largest log archive sent at once.
constexpr size_t kMaxUploadBytes = size_t{256} << 20;

std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0x3F gives "3f".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0xF];
    }
    return out;
}

// Works byte by byte, so "a b" becomes "a%20b" and a multi-byte UTF-8 character becomes several
// escapes. The cast to unsigned matters: a negative char would shift to a negative index into
// kDigits. A "/" stays as it is, so an object name keeps its folder levels.
void AppendEncoded(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '_' || b == '.' || b == '~' || b == '/' || b == ':';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        }
    }
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // An empty search text is found at every position, so the loop below would keep inserting
    // without end.
    if (what.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

HttpOssClient::HttpOssClient(std::string endPoint, std::string keyId, std::string secret,
                             std::chrono::milliseconds timeout)
    : m_endPoint(std::move(endPoint)), m_keyId(std::move(keyId)), m_secret(std::move(secret)), m_timeout(timeout) {
    while (!m_endPoint.empty() && m_endPoint.back() == '/') m_endPoint.pop_back();
    if (!m_endPoint.empty() && m_endPoint.find("://") == std::string::npos) m_endPoint = "https://" + m_endPoint;
}

std::string HttpOssClient::ObjectUrl(std::string_view bucket, std::string_view object) const {
    std::string url = m_endPoint + "/";
    AppendEncoded(url, bucket);
    url += '/';
    AppendEncoded(url, object);
    return url;
}

std::string HttpOssClient::Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
    return Hex(digest, size);
}

// Signs the bucket and object exactly as passed in, not the percent-encoded forms that ObjectUrl
// puts in the address. The line feeds keep neighbouring fields apart: without them, bucket "ab"
// with object "c" would sign the same as "a" with "bc".
std::string HttpOssClient::Signature(std::string_view secret, std::string_view bucket, std::string_view object,
                                     std::string_view date, std::string_view bodySha256Hex) {
    std::string text = "PUT\n";
    text.append(bucket).append("\n").append(object).append("\n").append(date).append("\n").append(bodySha256Hex);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &size))
        return {};
    return Hex(mac, size);
}

std::string HttpOssClient::Scrub(std::string text) const {
    ReplaceAll(text, m_secret, "***");
    ReplaceAll(text, m_keyId, "***");
    return text;
}

void HttpOssClient::Put(std::string_view bucket, std::string_view object, const std::string& localPath) {
    // Checked before the file is read, so an incomplete account costs no disk access.
    if (m_endPoint.empty() || bucket.empty() || m_keyId.empty() || m_secret.empty())
        throw OssError("no storage account");
    auto bytes = engine::Files::ReadBytes(localPath, kMaxUploadBytes);
    if (!bytes) throw OssError(bytes.Error());
    std::string body(bytes.Value().begin(), bytes.Value().end());
    const std::string date = DateTime::FromSeconds(GameTime::GameSystemTime()).ToString();
    // The first ten characters are the day and those from index 11 on are the time; the separator
    // at index 10 is dropped and "T" takes its place. The same stamp is signed and sent.
    const std::string stamp = date.substr(0, 10) + "T" + date.substr(11) + "Z";
    const std::string bodyHash = Sha256Hex(body);
    const std::string signature = Signature(m_secret, bucket, object, stamp, bodyHash);
    if (bodyHash.empty() || signature.empty()) throw OssError("cannot sign the upload");

    // The body is moved into the request here, so its hash has to be computed earlier.
    auto request = engine::WebRequest::Put(ObjectUrl(bucket, object), std::move(body), "application/zip");
    request->SetTimeout(m_timeout);
    request->SetRequestHeader(std::string(kKeyIdHeader), m_keyId);
    request->SetRequestHeader(std::string(kDateHeader), stamp);
    request->SetRequestHeader(std::string(kBodyHashHeader), bodyHash);
    request->SetRequestHeader(std::string(kSignatureHeader), signature);
    request->SendBlocking();
    // The transport error is looked at before the status code, since a failed transfer need not
    // have brought a status.
    if (!request->Error().empty()) throw OssError(Scrub(request->Error()));
    if (request->ResponseCode() < 200 || request->ResponseCode() > 299)
        throw OssError("HTTP status " + std::to_string(request->ResponseCode()));
}

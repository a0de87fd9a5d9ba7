/*
 * Wraps libcrypto's MD5, Base64, PBKDF2 and AES-CBC calls in functions that take byte views and
 * return strings. Input that libcrypto would misread is refused before it gets there, and long
 * input to MD5, Base64 and AES is passed on in pieces. AesCbc does the work for both directions,
 * and Md5Hex builds on Md5. When a libcrypto call reports failure, its error queue is emptied, so
 * that the next message does not pick up an old reason.
 */
#include "platform/crypto/Crypto.h"

#include "platform/engine/Log.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>
#include <new>

namespace {

// libcrypto takes int lengths; large buffers go through in pieces of these sizes.
constexpr std::size_t encodeChunk = 3 * 16384;  // whole 3-byte groups
// Must stay a multiple of 4, since a group split between two pieces would not decode. A full piece
// of 65536 characters gives 49152 bytes.
constexpr std::size_t decodeChunk = 4 * 16384;  // whole 4-character groups
constexpr std::size_t pieceSize = 65536;

const unsigned char* Bytes(std::string_view s) {
    // Never hand libcrypto a null pointer, even for empty input.
    static const unsigned char empty = 0;
    return s.empty() ? &empty : reinterpret_cast<const unsigned char*>(s.data());
}

unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// The reason of the newest libcrypto error, and an empty queue afterwards so a stale error
// never shows up in a later message.
std::string OpenSslReason() {
    unsigned long code = ERR_peek_last_error();
    std::string reason;
    if (code != 0) {
        std::array<char, 256> buffer{};
        ERR_error_string_n(code, buffer.data(), buffer.size());
        reason = std::string(": ") + buffer.data();
    }
    ERR_clear_error();
    return reason;
}

// Call it right after the failing libcrypto call: the reason comes from the error queue, which
// another call could change.
void Fail(std::string_view what) { Log::Error("Crypto: " + std::string(what) + OpenSslReason()); }

// Value of a Base64 character, or -1 outside the standard alphabet.
int Base64Value(unsigned char c) {
    // The ranges follow one another: 'A' is 0, 'a' is 26, '0' is 52 and '9' is 61. '=' gives -1,
    // which is how Base64Decode notices misplaced padding.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Null for any other key size, which AesCbc reports before it creates a context. The returned
// ciphers belong to libcrypto and are not freed by the caller.
const EVP_CIPHER* AesCbcFor(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// Lets AesCbc free the context on every return path; EVP_CIPHER_CTX_free also clears the key
// material kept in it.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Checks the sizes, then runs init, update and final in the direction that encrypt selects.
// Padding is on by default in libcrypto, so encryption adds 1 to 16 bytes: 20 bytes become 32, 16
// also become 32, and empty input becomes 16.
std::optional<std::string> AesCbc(bool encrypt, std::string_view key, std::string_view iv, std::string_view input) {
    const char* what = encrypt ? "AES-CBC encryption" : "AES-CBC decryption";
    const EVP_CIPHER* cipher = AesCbcFor(key.size());
    if (!cipher) {
        Log::Error(std::string("Crypto: ") + what + " needs a 16, 24 or 32 byte key, got " +
                   std::to_string(key.size()) + " bytes");
        return std::nullopt;
    }
    // EVP_CipherInit_ex gets bare pointers without lengths and reads as many bytes as the cipher
    // needs, so a shorter IV would be read past its end.
    if (iv.size() != Crypto::aesBlockSize) {
        Log::Error(std::string("Crypto: ") + what + " needs a 16 byte IV, got " + std::to_string(iv.size()) + " bytes");
        return std::nullopt;
    }
    // Even an empty plaintext encrypts to one block of padding, so an empty ciphertext cannot be a
    // valid one.
    if (!encrypt && (input.empty() || input.size() % Crypto::aesBlockSize != 0)) {
        Log::Error(std::string("Crypto: ") + what + " needs whole 16 byte blocks, got " + std::to_string(input.size()) +
                   " bytes");
        return std::nullopt;
    }

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1) {
        Fail(std::string(what) + " could not start");
        return std::nullopt;
    }

    std::string out;
    try {
        // Room for one extra block: encryption adds padding, decryption never grows.
        out.resize(input.size() + Crypto::aesBlockSize);
    } catch (const std::bad_alloc&) {
        Log::Error(std::string("Crypto: ") + what + " out of memory");
        return std::nullopt;
    }

    std::size_t written = 0;
    for (std::size_t at = 0; at < input.size(); at += pieceSize) {
        std::string_view piece = input.substr(at, pieceSize);
        int n = 0;
        // n can differ from the piece size: an incomplete block waits in the context, and
        // decryption holds back the last whole block because it may contain the padding. So the
        // output position follows written, not at.
        if (EVP_CipherUpdate(ctx.get(), Bytes(out) + written, &n, Bytes(piece), static_cast<int>(piece.size())) != 1) {
            OPENSSL_cleanse(out.data(), out.size());
            Fail(std::string(what) + " failed");
            return std::nullopt;
        }
        written += static_cast<std::size_t>(n);
    }
    int n = 0;
    // Encryption writes its padded last block here; decryption checks the padding of the block
    // held back and writes what remains of it.
    if (EVP_CipherFinal_ex(ctx.get(), Bytes(out) + written, &n) != 1) {
        // Partly decrypted text must not linger in freed memory.
        OPENSSL_cleanse(out.data(), out.size());
        // Fail is not used here, so the queue has to be cleared by hand.
        ERR_clear_error();
        Log::Error(std::string("Crypto: ") + what + (encrypt ? " failed" : " failed: bad padding or wrong key"));
        return std::nullopt;
    }
    written += static_cast<std::size_t>(n);
    // Cuts off the spare room: 32 bytes that decrypt to 20 start with a buffer of 48 and end at
    // 20.
    out.resize(written);
    return out;
}

}  // namespace

// Once a step fails, ok keeps the later ones from running on a bad context, and the result is
// empty. Empty data skips the loop but still gets its 16-byte digest from the final call.
std::string Crypto::Md5(std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
    // Fed in pieces so inputs beyond the int range are no special case.
    for (std::size_t at = 0; ok && at < data.size(); at += pieceSize) {
        std::string_view piece = data.substr(at, pieceSize);
        ok = EVP_DigestUpdate(ctx.get(), piece.data(), piece.size()) == 1;
    }
    ok = ok && EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) == 1 && size == 16;
    if (!ok) {
        Fail("MD5 failed");
        return {};
    }
    return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

// The high four bits come first, so byte 0x4f becomes "4f". If Md5 failed, raw is empty and so is
// the result.
std::string Crypto::Md5Hex(std::string_view data) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string raw = Md5(data);
    std::string hex;
    hex.reserve(raw.size() * 2);
    for (unsigned char c : raw) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    // EVP_EncodeBlock writes a terminating NUL, hence the extra byte per piece.
    std::string buffer(encodeChunk / 3 * 4 + 1, '\0');
    // Every piece but the last is a multiple of 3 bytes, so '=' appears only at the end of the
    // joined text. Padding at a seam would make Base64Decode refuse it.
    for (std::size_t at = 0; at < bytes.size(); at += encodeChunk) {
        std::string_view piece = bytes.substr(at, encodeChunk);
        int n = EVP_EncodeBlock(Bytes(buffer), Bytes(piece), static_cast<int>(piece.size()));
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        Log::Error("Crypto: Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
        return std::nullopt;
    }
    std::size_t padding = 0;
    // A non-empty text has at least 4 characters here, so size() - 2 is in range. "====" counts as
    // two paddings and then fails in the loop on its first character.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::size_t dataChars = text.size() - padding;
    for (std::size_t i = 0; i < dataChars; ++i) {
        if (Base64Value(static_cast<unsigned char>(text[i])) < 0) {
            // A '=' here is padding in the middle, or a third '=' at the end.
            Log::Error(text[i] == '='
                           ? "Crypto: Base64 padding before the end of the text"
                           : "Crypto: Base64 text has a character outside the alphabet at " + std::to_string(i));
            return std::nullopt;
        }
    }
    if (padding > 0) {
        // The last data character carries 2 (one '=') or 4 (two '=') bits that no byte uses.
        int last = Base64Value(static_cast<unsigned char>(text[dataChars - 1]));
        // "QQ==" passes: Q is 16, whose low four bits are zero. "QR==" is refused: R is 17, which
        // leaves 1.
        int unusedMask = padding == 1 ? 0x3 : 0xF;
        if ((last & unusedMask) != 0) {
            Log::Error("Crypto: Base64 text has non-zero bits after its last byte");
            return std::nullopt;
        }
    }

    // Checked above, so libcrypto's lenient decoder only sees canonical input.
    std::string out;
    try {
        out.reserve(text.size() / 4 * 3);
    } catch (const std::bad_alloc&) {
        Log::Error("Crypto: Base64 decoding out of memory");
        return std::nullopt;
    }
    std::string buffer(decodeChunk / 4 * 3, '\0');
    for (std::size_t at = 0; at < text.size(); at += decodeChunk) {
        std::string_view piece = text.substr(at, decodeChunk);
        int n = EVP_DecodeBlock(Bytes(buffer), Bytes(piece), static_cast<int>(piece.size()));
        if (n < 0 || static_cast<std::size_t>(n) != piece.size() / 4 * 3) {
            Fail("Base64 decoding failed");
            return std::nullopt;
        }
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

std::string Crypto::Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, int length) {
    if (iterations < 1 || length < 0) {
        Log::Error("Crypto: PBKDF2 needs at least 1 iteration and a length of 0 or more, got " +
                   std::to_string(iterations) + " and " + std::to_string(length));
        return {};
    }
    // The sizes are cast to int below, where a larger value would no longer fit.
    if (password.size() > INT_MAX || salt.size() > INT_MAX) {
        Log::Error("Crypto: PBKDF2 password or salt too long");
        return {};
    }
    // Asking for no bytes is a valid request, answered without a log line. It comes after the
    // checks, so a bad iteration count is still reported.
    if (length == 0) return {};
    std::string key(static_cast<std::size_t>(length), '\0');
    // A null password pointer would mean "measure with strlen", so always pass real memory.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(Bytes(password)), static_cast<int>(password.size()),
                          Bytes(salt), static_cast<int>(salt.size()), iterations, EVP_sha1(), length,
                          Bytes(key)) != 1) {
        // Part of the key may already have been written, so it is wiped before the string releases
        // its memory.
        OPENSSL_cleanse(key.data(), key.size());
        Fail("PBKDF2 failed");
        return {};
    }
    return key;
}

std::optional<std::string> Crypto::AesCbcEncrypt(std::string_view key, std::string_view iv,
                                                 std::string_view plaintext) {
    return AesCbc(true, key, iv, plaintext);
}

std::optional<std::string> Crypto::AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                 std::string_view ciphertext) {
    return AesCbc(false, key, iv, ciphertext);
}

#pragma once
#include <optional>
#include <string>
#include <string_view>

// Thin wrappers over libcrypto (EVP interface). Byte buffers are std::string: binary-safe and
// easy to pass around. Nothing here throws; failures give none (or an empty result where the
// call documents it) and a Log::Error line beginning "Crypto: ". Keys, passwords and plaintexts
// never reach the log.
class Crypto {
public:
    // MD5 digest: 16 raw bytes, or the same as 32 lower-case hex characters.
    static std::string Md5(std::string_view data);
    static std::string Md5Hex(std::string_view data);

    // Standard alphabet (A-Z a-z 0-9 + /) with '=' padding, no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // Strict: the length must be a multiple of 4, only alphabet characters, at most two '=' and
    // only at the very end, and the unused low bits of the last character before the padding
    // must be zero (so every byte string has exactly one accepted text). No whitespace.
    // Empty text decodes to empty bytes.
    static std::optional<std::string> Base64Decode(std::string_view text);

    // PBKDF2 with HMAC-SHA1 (RFC 2898): `length` raw bytes. iterations must be at least 1 and
    // length at least 0; otherwise, or if libcrypto fails, the result is empty.
    static std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations, int length);

    // AES-CBC with PKCS#7 padding. The key size picks the variant: 16, 24 or 32 bytes for
    // AES-128/192/256. The IV is 16 bytes. Decryption refuses a ciphertext that is empty or not
    // a multiple of 16 bytes, and a final block whose padding is wrong (which is what a wrong
    // key usually gives; about one time in 256 a wrong key yields garbage with valid padding).
    static std::optional<std::string> AesCbcEncrypt(std::string_view key, std::string_view iv,
                                                    std::string_view plaintext);
    static std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                    std::string_view ciphertext);

    static constexpr std::size_t aesBlockSize = 16;
};

/*
 * Checks the Crypto functions for MD5, Base64, PBKDF2 and AES-CBC against published vectors,
 * against libcrypto called directly, and by undoing what they did. Hex and Unhex turn the vectors'
 * text into bytes and back, and random inputs come from fixed seeds so that a failure repeats.
 * RawAesCbc works with padding switched off, which lets tests see the padding the wrapper wrote or
 * build padding it must refuse. Bad input must give an empty result and an error in the log, so a
 * LogCapture is set up before such a call.
 */
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // Reading the bytes as unsigned keeps both indices within 0 to 15; a negative char would shift
    // to a negative index. 0xab gives 10 and 11, written as "ab".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Takes two digits at a time, so "2b7e" becomes the bytes 0x2b and 0x7e. An odd last digit is
// dropped, and std::stoi throws on a pair that does not start as a number.
std::string Unhex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string RandomBytes(std::mt19937& rng, std::size_t n) {
    // The standard distribution is not defined for char types, so it draws ints and each is cast
    // to a byte.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(byte(rng));
    return out;
}

// AES-CBC straight through libcrypto with padding switched off: builds ciphertexts with
// deliberately wrong padding and shows the padding our wrapper writes.
std::string RawAesCbc(bool encrypt, std::string_view key, std::string_view iv, std::string_view data) {
    // Any size other than 16 or 24 selects AES-256, which reads 32 key bytes, so callers must pass
    // a key of a valid size.
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                                                  : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // EVP_CipherUpdate may write up to a block more than it was given, hence the 16 spare bytes;
    // the resize at the end cuts the string to what was written.
    std::string out(data.size() + 16, '\0');
    int n = 0, m = 0;
    EXPECT_EQ(EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0),
              1);
    // With padding off, the final call fails unless the data is a whole number of 16-byte blocks,
    // so callers that encrypt must add their own padding first.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EXPECT_EQ(EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                               reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())),
              1);
    // The final call continues at offset n, after the bytes already written, and the two counts
    // together give the output length.
    EXPECT_EQ(EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + m));
    return out;
}

// ---------------------------------------------------------------------------------------------
// MD5

struct Md5Case {
    std::string input;
    const char* hex;
};

TEST(CryptoMd5, Rfc1321Suite) {
    const std::vector<Md5Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Long enough to go through the digest in several pieces.
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters so that a failure on the million-byte input does not print all of
        // it.
        SCOPED_TRACE(c.input.substr(0, 40));
        // Both forms are checked: the lower-case hex text and the 16 raw bytes it stands for.
        EXPECT_EQ(Crypto::Md5Hex(c.input), c.hex);
        std::string raw = Crypto::Md5(c.input);
        EXPECT_EQ(raw.size(), 16u);
        EXPECT_EQ(raw, Unhex(c.hex));
    }
}

TEST(CryptoMd5, HashesEveryByteIncludingNul) {
    // The explicit length keeps the NUL and what follows it. Hashing that stopped at the NUL would
    // give one digest for all three strings.
    const std::string withNul("ab\0c", 4);
    EXPECT_NE(Crypto::Md5(withNul), Crypto::Md5("ab"));
    EXPECT_NE(Crypto::Md5(withNul), Crypto::Md5(std::string("ab\0d", 4)));
}

// ---------------------------------------------------------------------------------------------
// Base64

TEST(CryptoBase64, Rfc4648Vectors) {
    // The inputs run through each remainder of a division by 3: one byte left over gives two
    // padding characters, two give one, and none gives none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(Crypto::Base64Encode(bytes), text);
        auto decoded = Crypto::Base64Decode(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(CryptoBase64, BinaryRoundTripsAtEveryLength) {
    std::mt19937 rng(1234);
    for (std::size_t n = 0; n <= 100; ++n) {
        SCOPED_TRACE(n);
        std::string bytes = RandomBytes(rng, n);
        std::string text = Crypto::Base64Encode(bytes);
        // Each started group of 3 bytes becomes 4 characters: 4 bytes give (4 + 2) / 3 = 2 groups,
        // so 8 characters.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        auto decoded = Crypto::Base64Decode(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(CryptoBase64, LargeInputMatchesOneShotEncoding) {
    // Not a multiple of 3, and larger than the pieces the wrapper feeds libcrypto.
    std::mt19937 rng(99);
    // 300001 is 3 * 100000 + 1, so the text also ends in a padded group. An encoder that padded
    // between pieces would differ from the reference in the middle.
    std::string bytes = RandomBytes(rng, 300001);
    // EVP_EncodeBlock also writes a closing NUL, hence the extra byte. Its return value leaves the
    // NUL out, so the resize below removes it.
    std::string reference((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(reference.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    reference.resize(static_cast<std::size_t>(n));

    std::string text = Crypto::Base64Encode(bytes);
    EXPECT_EQ(text, reference);
    // libcrypto's streaming encoder breaks its output into lines by default; the wrapper's text
    // must stay on one line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto decoded = Crypto::Base64Decode(text);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, bytes);
}

TEST(CryptoBase64, RefusesMalformedText) {
    // Decoding is strict, so that bytes have one accepted spelling. In "Zh==" the h is 33, binary
    // 100001, and its low four bits belong to no byte, so they must be zero as in "Zg==". In
    // "Zm9=" the 9 is 61, binary 111101, and its low two bits must be zero as in "Zm8=".
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"Z", "length 1"},
        {"Zg", "length 2, padding left out"},
        {"Zg=", "length 3"},
        {"Zm9vY", "length 5"},
        {"Zg===", "three padding characters, length 5"},
        {"Z===", "three padding characters"},
        {"====", "padding only"},
        {"=Zg=", "padding at the start"},
        {"Zg=a", "padding in the middle"},
        {"Zg==Zg==", "data after padding"},
        {"Zm8=Zm9v", "data after a single padding"},
        {"Zm9v\n", "trailing newline"},
        {" Zm9v", "leading space"},
        {"Zm 9v", "inner space"},
        {"Zm9v\r\nZm9v", "line break"},
        {"Zm9-", "URL-safe minus"},
        {"Zm9_", "URL-safe underscore"},
        {"Zm9.", "dot"},
        {std::string("Zm\0v", 4), "NUL"},
        {"Zm\xc3\xa9", "non-ASCII"},
        {"Zh==", "unused bits set before two padding characters"},
        {"Zm9=", "unused bits set before one padding character"},
        {"Zm9vYh==", "unused bits set in a later group"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        // A new capture for each case means that an error logged by an earlier one cannot satisfy
        // this check.
        LogCapture cap;
        EXPECT_FALSE(Crypto::Base64Decode(text).has_value());
        EXPECT_TRUE(cap.ContainsError("Crypto: "));
    }
}

// An empty string is a valid result and differs from no result: the optional holds a value and
// nothing is logged.
TEST(CryptoBase64, EmptyTextIsEmptyBytes) {
    LogCapture cap;
    auto decoded = Crypto::Base64Decode("");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->empty());
    EXPECT_EQ(cap.ErrorCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// PBKDF2-HMAC-SHA1

struct Pbkdf2Case {
    std::string password;
    std::string salt;
    int iterations;
    const char* hex;
};

TEST(CryptoPbkdf2, Rfc6070Vectors) {
    // The 16777216-iteration vector is left out: it takes far too long for a unit test.
    const std::vector<Pbkdf2Case> cases = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password + " / " + std::to_string(c.iterations));
        // The key length asked for comes from the expected text, two digits a byte. The 50-digit
        // case asks for 25 bytes, which takes one 20-byte SHA-1 block and part of a second; the
        // 32-digit case asks for 16, less than one block.
        int length = static_cast<int>(std::string_view(c.hex).size() / 2);
        EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1(c.password, c.salt, c.iterations, length)), c.hex);
    }
}

TEST(CryptoPbkdf2, LongerKeysExtendShorterOnes) {
    // Blocks are independent, so a 64-byte key starts with the 20-byte one.
    std::string shortKey = Crypto::Pbkdf2HmacSha1("password", "salt", 2, 20);
    // 64 bytes take three whole 20-byte blocks and 4 bytes of a fourth.
    std::string longKey = Crypto::Pbkdf2HmacSha1("password", "salt", 2, 64);
    ASSERT_EQ(longKey.size(), 64u);
    EXPECT_EQ(longKey.substr(0, 20), shortKey);
}

TEST(CryptoPbkdf2, EmptyPasswordAndSaltAreValid) {
    std::string key = Crypto::Pbkdf2HmacSha1("", "", 1, 32);
    // Errors are reported by an empty key, so the full size shows that empty inputs were accepted.
    EXPECT_EQ(key.size(), 32u);
    EXPECT_NE(key, std::string(32, '\0'));
}

TEST(CryptoPbkdf2, BadArgumentsGiveEmptyAndAnError) {
    // Each pair is iterations, then key length. Fewer than one iteration or a negative length is
    // refused.
    const std::vector<std::pair<int, int>> cases = {{0, 20}, {-1, 20}, {1, -1}, {-5, -5}};
    for (const auto& [iterations, length] : cases) {
        SCOPED_TRACE(std::to_string(iterations) + " " + std::to_string(length));
        LogCapture cap;
        EXPECT_TRUE(Crypto::Pbkdf2HmacSha1("password", "salt", iterations, length).empty());
        EXPECT_TRUE(cap.ContainsError("Crypto: "));
    }
    LogCapture cap;
    // Asking for zero bytes is allowed. It gives the same empty string as a refusal, so only the
    // log tells the two apart.
    EXPECT_TRUE(Crypto::Pbkdf2HmacSha1("password", "salt", 1, 0).empty());
    EXPECT_EQ(cap.ErrorCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// AES-CBC

const std::string nistIv = Unhex("000102030405060708090a0b0c0d0e0f");
// 64 bytes, or four AES blocks, so the wrapper's padding makes a fifth. These constants are set in
// the order they are written, before main runs the tests.
const std::string nistPlaintext = Unhex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

// The length of the key picks the AES variant. The ciphertext covers the four plaintext blocks
// only, with no padding block.
struct NistCase {
    const char* name;
    const char* keyHex;
    const char* ciphertextHex;
};

// NIST SP 800-38A, F.2.1/F.2.2 (AES-128), F.2.3/F.2.4 (AES-192), F.2.5/F.2.6 (AES-256).
const std::vector<NistCase> nistCases = {
    {"AES-128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"AES-192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"AES-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

TEST(CryptoAes, NistCbcVectors) {
    for (const auto& c : nistCases) {
        SCOPED_TRACE(c.name);
        std::string key = Unhex(c.keyHex);
        std::string expected = Unhex(c.ciphertextHex);

        // Encryption: the vector's blocks, then one whole block of padding.
        auto encrypted = Crypto::AesCbcEncrypt(key, nistIv, nistPlaintext);
        ASSERT_TRUE(encrypted.has_value());
        // Data that already fills its last block still gets a whole block of padding, so 64 bytes
        // become 80.
        ASSERT_EQ(encrypted->size(), nistPlaintext.size() + 16);
        EXPECT_EQ(Hex(encrypted->substr(0, nistPlaintext.size())), c.ciphertextHex);

        // Decryption of the vector's ciphertext, with that padding block put back.
        std::string padded = expected + encrypted->substr(nistPlaintext.size());
        // In CBC a block is chained to the ciphertext block before it. The borrowed padding block
        // therefore decrypts properly only because the vector's last block equals the one it was
        // encrypted after.
        auto decrypted = Crypto::AesCbcDecrypt(key, nistIv, padded);
        ASSERT_TRUE(decrypted.has_value());
        EXPECT_EQ(*decrypted, nistPlaintext);
    }
}

TEST(CryptoAes, Pkcs7RoundTripsForEveryLength) {
    std::mt19937 rng(7);
    for (const auto& c : nistCases) {
        std::string key = Unhex(c.keyHex);
        // 0 to 33 covers empty input and the lengths just below, at and just above one and two
        // blocks.
        for (std::size_t n = 0; n <= 33; ++n) {
            SCOPED_TRACE(std::string(c.name) + " length " + std::to_string(n));
            std::string plaintext = RandomBytes(rng, n);
            auto encrypted = Crypto::AesCbcEncrypt(key, nistIv, plaintext);
            ASSERT_TRUE(encrypted.has_value());
            // The size goes up to the next multiple of 16, even from an exact one: 15 bytes give
            // 16, and 16 give 32.
            EXPECT_EQ(encrypted->size(), (n / 16 + 1) * 16);

            // The padding must be standard PKCS#7 so other tools can read our data.
            std::string raw = RawAesCbc(false, key, nistIv, *encrypted);
            // Lies between 1 and 16, never 0: n = 15 gives 1, while n = 0 and n = 16 both give 16.
            // Each padding byte holds this count, so a decoder can read it from the last byte.
            const std::size_t pad = 16 - n % 16;
            EXPECT_EQ(raw.substr(0, n), plaintext);
            EXPECT_EQ(raw.substr(n), std::string(pad, static_cast<char>(pad)));

            auto decrypted = Crypto::AesCbcDecrypt(key, nistIv, *encrypted);
            ASSERT_TRUE(decrypted.has_value());
            EXPECT_EQ(*decrypted, plaintext);
        }
    }
}

TEST(CryptoAes, LargeTextMatchesOneShotCipher) {
    std::mt19937 rng(11);
    // The third case holds the 32-byte key, so RawAesCbc also picks AES-256.
    std::string key = Unhex(nistCases[2].keyHex);
    // 200003 is 12500 * 16 + 3, so the last block holds 3 bytes of text and 13 of padding.
    std::string plaintext = RandomBytes(rng, 200003);
    auto encrypted = Crypto::AesCbcEncrypt(key, nistIv, plaintext);
    ASSERT_TRUE(encrypted.has_value());
    // Same bytes as libcrypto in one call (padding added by hand for the raw cipher).
    std::size_t pad = 16 - plaintext.size() % 16;
    EXPECT_EQ(*encrypted, RawAesCbc(true, key, nistIv, plaintext + std::string(pad, static_cast<char>(pad))));
    auto decrypted = Crypto::AesCbcDecrypt(key, nistIv, *encrypted);
    ASSERT_TRUE(decrypted.has_value());
    EXPECT_EQ(*decrypted, plaintext);
}

TEST(CryptoAes, BadPaddingIsRefused) {
    const std::string key = Unhex(nistCases[2].keyHex);
    // 12 bytes of filler and a 4-byte ending make up one block.
    const std::string body(12, 'x');
    // The last byte gives the padding length, and that many bytes must hold the same value. In the
    // third case it is 3, but the last three bytes are 02 03 03. In the fourth it is 15, while the
    // bytes before it hold 16.
    const std::vector<std::pair<std::string, const char*>> lastBlocks = {
        {body + std::string("\x00\x00\x00\x00", 4), "zero pad length"},
        {body + std::string("\x01\x02\x03\x11", 4), "pad length above the block size"},
        {body + std::string("\x01\x02\x03\x03", 4), "pad bytes differ"},
        {std::string(15, '\x10') + "\x0f", "pad bytes differ in a full block of padding"},
        {body + std::string("\x01\x01\x01\xff", 4), "pad length 255"},
    };
    for (const auto& [block, why] : lastBlocks) {
        SCOPED_TRACE(why);
        // The raw cipher adds no padding of its own, so the chosen block comes out of decryption
        // as it is. Key, IV and the length of 32 bytes are all valid, which leaves the padding as
        // the only ground for refusal.
        std::string ciphertext = RawAesCbc(true, key, nistIv, std::string(16, 'a') + block);
        LogCapture cap;
        EXPECT_FALSE(Crypto::AesCbcDecrypt(key, nistIv, ciphertext).has_value());
        EXPECT_TRUE(cap.ContainsError("Crypto: "));
    }
}

TEST(CryptoAes, WrongSizesAreRefusedWithoutLeakingSecrets) {
    const std::string goodKey = "K3y-0f-exactly-thirty-two-bytes!";
    const std::string goodIv = "iv-sixteen-bytes";
    const std::string plaintext = "SECRET-PLAINTEXT-never-logged";
    // The cases below cut and extend these two strings, so their sizes must be right for the
    // descriptions to hold.
    ASSERT_EQ(goodKey.size(), 32u);
    ASSERT_EQ(goodIv.size(), 16u);
    // Made from valid arguments, so the decrypt cases fail for the one size each of them changes.
    const std::string goodCiphertext = *Crypto::AesCbcEncrypt(goodKey, goodIv, plaintext);

    struct BadCase {
        std::string key, iv, data;
        bool encrypt;
        const char* why;
    };
    const std::vector<BadCase> cases = {
        {"", goodIv, plaintext, true, "empty key"},
        {goodKey.substr(0, 15), goodIv, plaintext, true, "15-byte key"},
        {goodKey.substr(0, 17), goodIv, plaintext, true, "17-byte key"},
        {goodKey.substr(0, 31), goodIv, plaintext, true, "31-byte key"},
        {goodKey + "!", goodIv, plaintext, true, "33-byte key"},
        {goodKey + goodKey, goodIv, plaintext, true, "64-byte key"},
        {goodKey, "", plaintext, true, "empty IV"},
        {goodKey, goodIv.substr(0, 15), plaintext, true, "15-byte IV"},
        {goodKey, goodIv + "x", plaintext, true, "17-byte IV"},
        {goodKey.substr(0, 20), goodIv, goodCiphertext, false, "20-byte key on decrypt"},
        {goodKey, goodIv + goodIv, goodCiphertext, false, "32-byte IV on decrypt"},
        {goodKey, goodIv, "", false, "empty ciphertext"},
        {goodKey, goodIv, goodCiphertext.substr(0, 15), false, "15-byte ciphertext"},
        {goodKey, goodIv, goodCiphertext.substr(0, 17), false, "17-byte ciphertext"},
        {goodKey, goodIv, goodCiphertext.substr(0, goodCiphertext.size() - 1), false, "truncated ciphertext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        LogCapture cap;
        auto result =
            c.encrypt ? Crypto::AesCbcEncrypt(c.key, c.iv, c.data) : Crypto::AesCbcDecrypt(c.key, c.iv, c.data);
        EXPECT_FALSE(result.has_value());
        // One refusal logs exactly one line. The check is an ASSERT because the next statement
        // takes the last line and needs one to exist.
        ASSERT_EQ(cap.ErrorCount(), 1u);
        const std::string& line = cap.Lines().back().text;
        // A search that may only match at position 0, so it returns 0 just when the line starts
        // with the prefix.
        EXPECT_EQ(line.rfind("Crypto: ", 0), 0u) << line;
        // Looks for the start of each secret: the key as text, the key as hex, and the plaintext.
        // 15 characters, or 30 hex digits, are as much as the shortest non-empty key in the cases
        // holds, so a log of that cut key would be found too.
        for (const std::string& secret : {goodKey.substr(0, 15), Hex(goodKey).substr(0, 30), plaintext.substr(0, 15)})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST(CryptoAes, WrongKeyFailsOrGivesOtherText) {
    const std::string key = Unhex(nistCases[2].keyHex);
    const std::string plaintext = "The garage code is 4711, do not tell the mayor.";
    const std::string ciphertext = *Crypto::AesCbcEncrypt(key, nistIv, plaintext);
    LogCapture cap;  // wrong keys mostly end in padding errors; keep them out of the output
    // Flips one bit in each of 37 keys, from bit 0 to bit 252. As 7 and 8 share no factor, the
    // place within the byte changes from step to step: bit 7 is in byte 0, and bit 14 is bit 6 of
    // byte 1.
    for (std::size_t bit = 0; bit < key.size() * 8; bit += 7) {
        SCOPED_TRACE(bit);
        std::string wrong = key;
        wrong[bit / 8] = static_cast<char>(wrong[bit / 8] ^ (1 << (bit % 8)));
        auto decrypted = Crypto::AesCbcDecrypt(wrong, nistIv, ciphertext);
        // A wrong key can by chance leave a last block that ends in valid padding, for instance a
        // single 0x01. A result is therefore allowed as long as the text differs, and getting one
        // does not prove that the key was right.
        if (decrypted) {
            EXPECT_NE(*decrypted, plaintext);
        }
    }
    // A 16-byte key against 32-byte-key data is a valid call that simply decrypts to garbage.
    auto other = Crypto::AesCbcDecrypt(key.substr(0, 16), nistIv, ciphertext);
    // Whether the padding happens to look valid is again a matter of chance, so both outcomes pass
    // unless the original text comes back.
    if (other) {
        EXPECT_NE(*other, plaintext);
    }
}

}  // namespace

#pragma once
#include <optional>
#include <string>
#include <string_view>

// How the save document is sealed wherever it is kept (preference storage, cloud saved game):
// encrypted with a password made of the settings' two fixed letters and the profile's unique
// id, salted with the MD5 digest of the plain text, whose Base64 form ("serial") is kept beside
// the cipher text and checks it on reading. The password is built when used and never stored.
class SaveCipher {
public:
    struct Sealed {
        std::string save;    // Base64 of the cipher bytes
        std::string serial;  // Base64 of the MD5 digest of the plain text
    };

    // The settings' fixed letters, followed by the unique id when there is one.
    static std::string Password(std::string_view uniqueId);
    // Base64 of the MD5 digest of `text`.
    static std::string Serial(std::string_view text);
    // None when encryption fails (logged by QVTools).
    static std::optional<Sealed> Seal(std::string_view text, std::string_view uniqueId);
    // The plain text, checked against `serial`; none (logged) for an empty serial, a serial that
    // is not Base64, a cipher text that does not decrypt, or a text that does not match.
    static std::optional<std::string> Open(std::string_view save, std::string_view serial, std::string_view uniqueId);
};

/*
 * Seals and opens the save text, with the text's own MD5 digest serving as salt and checksum. Seal
 * hashes before it encrypts; Open gets the salt back from the serial, decrypts, then hashes the
 * result again. Both directions need the same unique id, since the password contains it.
 */
#include "core/SaveCipher.h"

#include "core/GameConfig.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"

std::string SaveCipher::Password(std::string_view uniqueId) {
    return GameConfig::Current().savePassword + std::string(uniqueId);
}

std::string SaveCipher::Serial(std::string_view text) { return QVTools::GetBase64(QVTools::GetMD5(text)); }

std::optional<SaveCipher::Sealed> SaveCipher::Seal(std::string_view text, std::string_view uniqueId) {
    const std::string digest = QVTools::GetMD5(text);
    std::optional<std::string> cipher = QVTools::Encrypt(text, Password(uniqueId), digest);
    if (!cipher) return std::nullopt;
    return Sealed{std::move(*cipher), QVTools::GetBase64(digest)};
}

std::optional<std::string> SaveCipher::Open(std::string_view save, std::string_view serial, std::string_view uniqueId) {
    if (serial.empty()) return std::nullopt;
    // A damaged serial is a damaged save, not a reason to stop the game.
    std::optional<std::string> salt = QVTools::GetBytes(serial);
    if (!salt) {
        Log::Info("SaveCipher: the serial is not Base64; the save is not read");
        return std::nullopt;
    }
    std::optional<std::string> plain = QVTools::Decrypt(save, Password(uniqueId), *salt);
    if (!plain) return std::nullopt;
    // Decrypting without an error does not prove the text is right, so its digest is computed
    // afresh and compared in Base64 form.
    if (Serial(*plain) != serial) {
        Log::Info("SaveCipher: the save does not match its serial; it is not read");
        return std::nullopt;
    }
    return plain;
}

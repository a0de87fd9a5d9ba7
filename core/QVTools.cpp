/*
 * Gathers the game's general helpers: a replaceable clock, lenient JSON readers, duration texts,
 * encoding and password-based encryption, random bytes, and scene and angle geometry. Bad input
 * mostly ends in a fallback such as 0, false or none, so a caller that must tell a failed read
 * from a real 0 has to check the value itself. The clock slot is the one piece of state kept here;
 * Now reads it and Seconds builds on Now. Encrypt and Decrypt wrap the byte versions, which share
 * one key derivation, so both directions need the same password and salt.
 */
#include "core/QVTools.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <system_error>

#include "core/GameConfig.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"

namespace {

// The slot is a local static, so it is built on first use and can be reached even while other
// globals are still being constructed. It starts empty, which Now takes as "use the system clock".
QVTools::Clock& ClockSlot() {
    static QVTools::Clock clock;
    return clock;
}

// Blanks around numbers and flags written as text: space and \t \n \v \f \r.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole decimal number with an optional sign and surrounding blanks, within [min, max].
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    // Blanks are cut before the sign is read, so " -5 " parses, while "- 5" fails on the blank
    // after its sign.
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches empty text, blanks alone and a lone sign.
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse the magnitude unsigned, so the most negative value (one more than the most positive) fits.
    unsigned long long magnitude = 0;
    // The text is known to be digits by now, so what can still fail here is a number too big for
    // 64 bits.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    constexpr auto maxPositive = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (!negative) {
        if (magnitude > maxPositive) return std::nullopt;
        return static_cast<T>(magnitude);
    }
    if (magnitude > maxPositive + 1) return std::nullopt;
    // Returned directly, because for a 64-bit T this magnitude has no positive counterpart to
    // negate. With a 32-bit T, "-2147483648" ends here and "-2147483649" was refused one line
    // earlier.
    if (magnitude == maxPositive + 1) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<long long>(magnitude));
}

// A decimal number: optional sign, digits with an optional fraction, an optional exponent,
// surrounding blanks. No hexadecimal, no "inf" or "nan", no thousands separators.
bool IsDecimalText(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
    // not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        // An exponent mark without digits, as in "1e" or "1e+", makes the whole text invalid.
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// Parses a decimal text straight to T (float or double), correctly rounded. A value beyond the
// type's range gives the signed infinity, one too small for it the signed zero.
template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
    std::string_view s = Trim(text);
    if (!IsDecimalText(s)) return std::nullopt;
    // The check above guarantees at least one digit, so front() has a character to read.
    const bool negative = s.front() == '-';
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);  // from_chars takes no '+'
    T value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars reports overflow and underflow with the same code and leaves value untouched, so
    // the direction has to be worked out from the text.
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for T: the decimal exponent of the leading digit tells which.
        const std::size_t e = s.find_first_of("eE");
        const std::string_view mantissa = s.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view digits = s.substr(e + 1);
            const bool down = digits.front() == '-';
            if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
            // The exponent itself may be too long for a long long. Half the maximum still leaves
            // room to add leadExponent below without overflowing.
            if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
                exponent = LLONG_MAX / 2;  // beyond any float's range either way
            if (down) exponent = -exponent;
        }
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        // Finds the first nonzero digit; its distance from the point gives its power of ten. In
        // "123.4" it is 2 (point 3, lead 0), in "0.001" it is -3 (point 1, lead 4).
        const std::size_t lead = mantissa.find_first_not_of("0.");
        long long leadExponent = 0;
        if (lead != std::string_view::npos)
            leadExponent =
                lead < point ? static_cast<long long>(point - lead - 1) : -static_cast<long long>(lead - point);
        // For a float, "1e39" gives 39 + 0 and becomes infinity, while "0.001e-50" gives -50 - 3
        // and becomes zero.
        value = exponent + leadExponent >= 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    // The sign was cut off before parsing and is put back here, so "-0" gives a negative zero.
    return negative ? -value : value;
}

// The 32-bit conversions of fractional numbers: rounded, a half to even, and defined for
// every input (saturating at the int range, NaN as 0).
int RoundToInt32(float f) { return Mathf::RoundToInt(f); }

// Lets callers pass a null error pointer when they do not want the reason.
void Failure(std::string* error, const char* message) {
    if (error) *error = message;
}

}  // namespace

// --- Clock ---------------------------------------------------------------------------------

void QVTools::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

QVTools::TimePoint QVTools::Now() {
    const Clock& clock = ClockSlot();
    // An empty clock falls back to the system's, so setting an empty one undoes an earlier
    // SetClock.
    return clock ? clock() : std::chrono::system_clock::now();
}

QVTools::TimePoint QVTools::SecondsEpoch() {
    using namespace std::chrono;
    // Midnight UTC, the zero point of Seconds(). Moving it would shift each stored value that came
    // from there.
    return sys_days{year{2017} / November / 1};
}

// Rounds the time since SecondsEpoch() to whole seconds, a half to the even one, and keeps the
// result within 0 and INT_MAX.
int QVTools::Seconds() {
    using namespace std::chrono;
    const auto since = Now().time_since_epoch();
    // Whole seconds first, truncated toward zero, so no clock value overflows on the way.
    const auto whole = duration_cast<seconds>(since);
    auto fraction = since - duration_cast<system_clock::duration>(whole);
    long long secs = whole.count();
    // Before 1970 the truncation leaves a negative fraction. Borrowing a second makes it positive:
    // -1.25 s splits into -1 and -0.25, then becomes -2 and 0.75.
    if (fraction < system_clock::duration::zero()) {
        --secs;
        fraction += seconds(1);
    }
    // The epoch is a whole number of seconds, so the fraction stays valid. This must come before
    // the rounding, which looks at whether the final count is odd.
    secs -= duration_cast<seconds>(SecondsEpoch().time_since_epoch()).count();
    const auto half = duration_cast<system_clock::duration>(milliseconds(500));
    // With exactly half a second left, 10.5 stays 10 and 11.5 becomes 12.
    if (fraction > half || (fraction == half && (secs & 1) != 0)) ++secs;
    // A clock set before the epoch reads as 0, never as a negative time.
    if (secs <= 0) return 0;
    return secs > INT_MAX ? INT_MAX : static_cast<int>(secs);
}

// --- JSON readers --------------------------------------------------------------------------

int QVTools::GetInt(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Int:
            return *value.GetInt();
        case JsonKind::Long: {
            // The low 32 bits, taken through the unsigned type (4294967297 gives 1).
            const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(*value.GetLong()));
            return static_cast<std::int32_t>(low);
        }
        case JsonKind::Float:
            // Rounds instead of truncating, a half to even: 2.5 gives 2 and 3.5 gives 4.
            return RoundToInt32(*value.GetFloat());
        case JsonKind::Double:
            return RoundToInt32(value.AsFloat());  // narrowed to float first
        case JsonKind::String:
            // Text beyond the int range gives 0, unlike a Long, which keeps its low bits. Text
            // with a fraction, such as "1.5", gives 0 too.
            return ParseWhole<std::int32_t>(value.AsString()).value_or(0);
        default:
            return 0;  // bool, list, dictionary, null
    }
}

// Unlike GetInt, this does not round fractional numbers but reads them as 0, so the two readers
// can disagree on the same value.
std::int64_t QVTools::GetLong(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Int:
        case JsonKind::Long:
            return value.AsLong();
        case JsonKind::String:
            return ParseWhole<std::int64_t>(value.AsString()).value_or(0);
        default:
            return 0;  // fractional numbers, bool, list, dictionary, null
    }
}

float QVTools::GetFloat(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Int:
        case JsonKind::Long:
        case JsonKind::Float:
        case JsonKind::Double:
            return value.AsFloat();
        case JsonKind::String:
            // Parsed straight to float, so the text is rounded once; ToFloat goes through double
            // first.
            return ParseDecimal<float>(value.AsString()).value_or(0.0f);
        default:
            return 0.0f;
    }
}

bool QVTools::GetBool(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Bool:
            return *value.GetBool();
        case JsonKind::Int:
        case JsonKind::Long:
            return value.AsLong() != 0;
        case JsonKind::String: {
            std::string_view s = Trim(value.AsString());
            // The word "true" is the one text that counts as true; "1" and "yes" read as false.
            if (s.size() != 4) return false;
            for (std::size_t i = 0; i < 4; ++i)
                if ((s[i] | 0x20) != "true"[i]) return false;
            return true;
        }
        default:
            return false;  // fractional numbers, list, dictionary, null
    }
}

// Differs from GetFloat in two ways: a bool counts as a number, and each accepted value passes
// through double before it is narrowed to float.
float QVTools::ToFloat(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Bool:
        case JsonKind::Int:
        case JsonKind::Long:
        case JsonKind::Float:
        case JsonKind::Double:
            return JsonValue(value.AsDouble()).AsFloat();
        case JsonKind::String: {
            std::optional<double> d = ParseDecimal<double>(value.AsString());
            return d ? JsonValue(*d).AsFloat() : 0.0f;
        }
        default:
            return 0.0f;
    }
}

int QVTools::GetDictInt(std::string_view key, const JsonDict& dict) {
    const JsonValue* v = dict.Find(key);
    return v ? GetInt(*v) : 0;
}

std::int64_t QVTools::GetDictLong(std::string_view key, const JsonDict& dict) {
    const JsonValue* v = dict.Find(key);
    return v ? GetLong(*v) : 0;
}

float QVTools::GetDictFloat(std::string_view key, const JsonDict& dict) {
    const JsonValue* v = dict.Find(key);
    return v ? GetFloat(*v) : 0.0f;
}

bool QVTools::GetDictBool(std::string_view key, const JsonDict& dict) {
    const JsonValue* v = dict.Find(key);
    return v ? GetBool(*v) : false;
}

// A missing key gives an empty text, but a key holding something other than text gives none, so
// callers can tell the two apart.
std::optional<std::string> QVTools::GetDictString(std::string_view key, const JsonDict& dict) {
    const JsonValue* v = dict.Find(key);
    if (!v) return std::string();
    if (const std::string* s = v->GetString()) return *s;
    return std::nullopt;
}

// --- Duration texts ------------------------------------------------------------------------

std::string QVTools::FormatTime(int secs) {
    // 3725 splits into 1, 2 and 5 and gives "1 时 2 分钟 5 秒". Parts that are zero are left out, so 0
    // gives an empty text, and so does a negative duration.
    const int h = secs / 3600, m = (secs % 3600) / 60, s = secs % 60;
    std::string out;
    if (secs >= 3600) out += std::to_string(h) + (h == 1 ? " 时" : " 小时");
    if (m >= 1) {
        if (!out.empty()) out += ' ';
        out += std::to_string(m) + (m == 1 ? " 分" : " 分钟");
    }
    if (s >= 1) {
        if (!out.empty()) out += ' ';
        out += std::to_string(s) + " 秒";
    }
    return out;
}

std::string QVTools::FormatMinutes(int secs) {
    if (secs < 60) return "< 1 分钟";
    // Rounds down: 119 seconds still show as one minute.
    const int m = secs / 60;
    return std::to_string(m) + (m == 1 ? " 分" : " 分钟");
}

// --- Digest, encoding, encryption ----------------------------------------------------------

std::string QVTools::GetMD5(std::string_view data) { return Crypto::Md5(data); }

std::string QVTools::GetBase64(std::string_view data) { return Crypto::Base64Encode(data); }

std::optional<std::string> QVTools::GetBytes(std::string_view base64string) {
    return Crypto::Base64Decode(base64string);
}

// Base64 with one character swapped for another, both taken from the current GameConfig. GetBytes
// does not undo the swap, so a reader has to reverse it before decoding.
std::string QVTools::GetBase64qon(std::string_view data) {
    const GameConfig& config = GameConfig::Current();
    std::string text = Crypto::Base64Encode(data);
    for (char& c : text)
        if (c == config.base64qonFrom) c = config.base64qonTo;
    return text;
}

std::string QVTools::GetHexString(std::string_view buf) {
    std::string out;
    out.reserve(buf.size() * 2);
    // The bytes are read as unsigned, since a signed char of 0x80 or more would give a negative
    // index. Byte 0xAB uses entries 10 and 11 of the map, high half first.
    for (unsigned char b : buf) {
        out.push_back(gHexMap[b >> 4]);
        out.push_back(gHexMap[b & 15]);
    }
    return out;
}

namespace {

// The iteration count and the two lengths below shape the derived key and IV. Changing one of them
// makes data encrypted earlier unreadable.
constexpr int cipherIterations = 1000;
constexpr std::size_t minSaltLength = 8;
// 32 bytes select AES-256, and the 16 bytes of the IV are one AES block.
constexpr std::size_t keyLength = 32;
constexpr std::size_t ivLength = 16;

// Key and IV from one PBKDF2 run: the first 32 bytes and the next 16.
bool DeriveKey(std::string_view password, std::string_view salt, std::string& key, std::string& iv,
               std::string* error) {
    if (salt.size() < minSaltLength) {
        Failure(error, "salt is shorter than 8 bytes");
        return false;
    }
    std::string material =
        Crypto::Pbkdf2HmacSha1(password, salt, cipherIterations, static_cast<int>(keyLength + ivLength));
    // The cuts below rely on the full 48 bytes; substr throws when its start lies past the end.
    if (material.size() != keyLength + ivLength) {
        Failure(error, "key derivation failed");
        return false;
    }
    key = material.substr(0, keyLength);
    // The IV comes from the password and salt as well, so it does not have to be stored beside the
    // encrypted data.
    iv = material.substr(keyLength, ivLength);
    return true;
}

}  // namespace

std::optional<std::string> QVTools::EncryptBytes(std::string_view input, std::string_view password,
                                                 std::string_view salt, std::string* error) {
    std::string key, iv;
    if (!DeriveKey(password, salt, key, iv, error)) return std::nullopt;
    std::optional<std::string> out = Crypto::AesCbcEncrypt(key, iv, input);
    if (!out) Failure(error, "encryption failed");
    return out;
}

std::optional<std::string> QVTools::DecryptBytes(std::string_view input, std::string_view password,
                                                 std::string_view salt, std::string* error) {
    std::string key, iv;
    if (!DeriveKey(password, salt, key, iv, error)) return std::nullopt;
    std::optional<std::string> out = Crypto::AesCbcDecrypt(key, iv, input);
    if (!out) Failure(error, "decryption failed: bad padding or wrong key");
    return out;
}

// The text form of EncryptBytes: the result is Base64, and a failure is logged instead of being
// handed back as a message.
std::optional<std::string> QVTools::Encrypt(std::string_view input, std::string_view password, std::string_view salt) {
    std::string error;
    std::optional<std::string> cipher = EncryptBytes(input, password, salt, &error);
    if (!cipher) {
        Log::Info("QVTools: Encrypt: " + error);
        return std::nullopt;
    }
    return Crypto::Base64Encode(*cipher);
}

std::optional<std::string> QVTools::Decrypt(std::string_view input, std::string_view password, std::string_view salt) {
    // Reverses Encrypt, so the Base64 layer comes off before the decryption. Text that does not
    // decode is reported separately from a failed decryption.
    std::optional<std::string> cipher = GetBytes(input);
    if (!cipher) {
        Log::Info("QVTools: Decrypt: the input is not Base64");
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> plain = DecryptBytes(*cipher, password, salt, &error);
    if (!plain) {
        Log::Info("QVTools: Decrypt: " + error);
        return std::nullopt;
    }
    return plain;
}

std::string QVTools::SystemRandomBytes(std::size_t count) {
    std::string out(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may deliver fewer bytes than asked for, so each round continues after the
        // bytes already filled.
        const ssize_t got = getrandom(out.data() + filled, count - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            // A signal interrupted the call before it gave bytes; this is no real failure, so try
            // again.
            continue;
        } else {
            break;
        }
    }
    if (filled < count) {
        // No getrandom (an old kernel or a sandbox): the random device, which also draws on the
        // operating system.
        Log::Warning("QVTools: getrandom failed; using std::random_device");
        std::random_device device;
        // Continues at filled, so bytes that getrandom already delivered are kept.
        for (; filled < count; ++filled) out[filled] = static_cast<char>(device() & 0xFF);
    }
    return out;
}

// --- Scene tree and geometry ---------------------------------------------------------------

Transform* QVTools::FindChildTransform(std::string_view name, Transform* parent, bool recursion) {
    if (!parent) return nullptr;
    for (Transform* child : parent->children()) {
        // Goes depth first: a child's whole subtree is searched before its next sibling, so a deep
        // match under the first child wins over a direct second child. The parent's own name is
        // not tested.
        if (child->sceneObject().name == name) return child;
        if (recursion && child->childCount() > 0)
            if (Transform* found = FindChildTransform(name, child, true)) return found;
    }
    return nullptr;
}

bool QVTools::IsParentTransform(const Transform* tf, const Transform* parent) {
    // The walk starts at tf itself, so a transform counts as its own parent. A null parent gives
    // false, because the loop ends before t could equal it.
    for (const Transform* t = tf; t; t = t->parent())
        if (t == parent) return true;
    return false;
}

Transform* QVTools::GetRootTransform(Transform* tf) {
    if (!tf) return nullptr;
    while (tf->parent()) tf = tf->parent();
    return tf;
}

void QVTools::LookAtTarget(Transform& transf, const Transform& target) {
    const Vector3 aim = target.position();
    // The aim point is moved to the transform's own height, so it turns toward the target without
    // tilting up or down.
    transf.LookAt(Vector3(aim.x, transf.position().y, aim.z));
}

std::string QVTools::GetDeviceDescription() { return SystemInfo::deviceModel + ", " + SystemInfo::graphicsDeviceName; }

int QVTools::GetScreenScale() {
    const float dpi = Screen::dpi;
    if (!(dpi > 0.0f)) return 0;  // unknown (also NaN)
    // 160 dpi is scale 1, 320 is 2 and 480 is 3. Densities up to 80 round to 0, the same answer as
    // for an unknown one.
    return Mathf::RoundToInt(dpi / 160.0f);
}

namespace {

// Adds (or subtracts) whole turns until `v` is no longer below (above) `limit`. A long way is
// covered in one step, and the loop is bounded: near the float range's ends adding 360 changes
// nothing, and a plain loop would never end.
void TurnUpTo(float& v, float limit) {
    const double gap = static_cast<double>(limit) - static_cast<double>(v);
    // Jumps to at least one turn short of the limit, so that the loop does the last steps and the
    // jump cannot overshoot. From -7300 to a limit of 0 it adds 19 turns, giving -460, and the
    // loop then goes through -100 to 260.
    if (gap > 3600.0) v = static_cast<float>(static_cast<double>(v) + 360.0 * std::floor(gap / 360.0 - 1.0));
    for (int i = 0; v < limit && i < 64; ++i) v += 360.0f;
}

// The mirror of TurnUpTo: v normally ends at or below the limit, less than one turn away from it.
void TurnDownTo(float& v, float limit) {
    const double gap = static_cast<double>(v) - static_cast<double>(limit);
    if (gap > 3600.0) v = static_cast<float>(static_cast<double>(v) - 360.0 * std::floor(gap / 360.0 - 1.0));
    for (int i = 0; v > limit && i < 64; ++i) v -= 360.0f;
}

}  // namespace

float QVTools::ClampAngle(float a, float min, float max) {
    if (!std::isfinite(a) || !std::isfinite(min) || !std::isfinite(max)) {
        // Nothing to wrap: clamp where the range allows it.
        if (std::isnan(a)) return std::isfinite(min) ? min : 0.0f;
        // Serves ranges open on one side: with min at minus infinity and max at 90, 120 gives 90.
        // A NaN bound fails this comparison and goes to the fallback below.
        if (min <= max) return a < min ? min : (a > max ? max : a);
        return std::isfinite(min) ? min : 0.0f;
    }
    // Lets a range run across zero: 350 to 10 becomes 350 to 370. The order matters, since the
    // next two lines place the angle against this raised max.
    TurnUpTo(max, min);
    TurnDownTo(a, max);
    // Now a lies less than a turn above min. In the range 350 to 370 an angle of 5 becomes 365 and
    // is returned so, which means results may exceed 360.
    TurnUpTo(a, min);
    if (a <= max) return a;
    // Outside the range, the nearer end wins, measured from the middle. For 350 to 370 the middle
    // is 360: 100 became 460, 100 past it, and gives 370; 200 became 560, 200 past it, and gives
    // 350.
    return a - (max + min) / 2.0f < 180.0f ? max : min;
}

Vector3 QVTools::GetQuadradicBezierArc(Vector3 p0, Vector3 p1, Vector3 c, float t) {
    const float u = 1.0f - t;
    // The curve starts at p0 for t = 0 and ends at p1 for t = 1, while c only pulls it. At t = 0.5
    // the weights are 0.25, 0.5 and 0.25, so ends at height 0 and c at height 4 give height 2.
    return p0 * (u * u) + c * (2.0f * t * u) + p1 * (t * t);
}

float QVTools::ElevationAngle(Vector3 target, Vector3 origin) {
    const Vector3 d = target - origin;
    // Measures the direction against its own shadow on the horizontal plane, which carries no
    // sign; the sign is added at the end from whether the target lies below the origin.
    float angle = Vector3::Angle(d, Vector3(d.x, 0.0f, d.z));
    if (angle > 90.0f) angle -= 90.0f;
    return d.y < 0.0f ? -angle : angle;
}

// Gives the launch velocity, direction and speed together, that carries a projectile from origin
// to target when fired at the given angle in degrees. Gravity counts by its strength alone and is
// taken to pull along negative y.
Vector3 QVTools::GetProjectileSpeed(Vector3 target, Vector3 origin, float angle, Vector3 gravity) {
    const Vector3 d = target - origin;
    const float h = d.y;
    const float x = Vector3(d.x, 0.0f, d.z).magnitude();
    const float k = std::tan(angle * 0.017453292f);
    // A rise of x * k over the horizontal distance x tilts the direction to the launch angle while
    // it still points toward the target.
    const Vector3 aim = Vector3(d.x, x * k, d.z).normalized();
    // A target on or above the aim line cannot be reached on this arc; the formula would divide
    // by zero (on the line) or take a negative root, so give the short fallback shot.
    if (!(x * k > h)) return aim * 2.0f;
    const float g = gravity.magnitude();
    // The arc's height at distance x, h = x*k - g*x*x*(1 + k*k) / (2*v*v), solved for v. At 45
    // degrees with h = 0, x = 10 and g = 10 this is the root of 2000 / 20, a speed of 10.
    const float v = std::sqrt(g * x * x * (k * k + 1.0f) / (2.0f * (x * k - h)));
    return aim * v;
}

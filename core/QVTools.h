#pragma once
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/QVCallback.h"
#include "core/QVObject.h"
#include "platform/math/Bounds.h"
#include "platform/json/JsonValue.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class Transform;

// Small routines that every part of the game uses: callback types, the JSON dictionary
// readers, the seconds clock, duration texts, digest/Base64/cipher helpers for the save game,
// and a few scene-tree, geometry and colour helpers. Keeps no state apart from the clock seam.
class SceneObject;
class Material;
class Collider;
class AudioSource;
class AudioClip;

class QVTools {
public:
    // Callbacks (see QVCallback): none, or handlers run in the order added.
    using Callback = QVCallback<void()>;
    using CallbackArg = QVCallback<void(const QVObject&)>;
    using IsCallbackArg = QVCallback<bool(const QVObject&)>;

    // The shared palette.
    static inline const Color orange{1.0f, 0.55f, 0.0f, 1.0f};
    static inline const Color darkgreen{0.0f, 0.67f, 0.0f, 1.0f};
    static inline const Color reflectiongrey{0.58f, 0.58f, 0.6f, 1.0f};
    static inline const Color bluecrayola{0.123f, 0.46f, 1.0f, 1.0f};

    static constexpr std::string_view gHexMap = "0123456789ABCDEF";

    // --- Clock -----------------------------------------------------------------------------
    using TimePoint = std::chrono::system_clock::time_point;
    using Clock = std::function<TimePoint()>;
    // The current universal time as the game sees it: the system clock unless a test has set
    // another. An empty clock restores the system clock.
    static void SetClock(Clock clock);
    static TimePoint Now();
    // 1 November 2017 00:00:00 UTC, the epoch of Seconds(). Saved fire stamps count from it.
    static TimePoint SecondsEpoch();
    // Whole seconds since SecondsEpoch(), rounded (a half to the even neighbour); never below 0
    // and at most INT_MAX.
    static int Seconds();

    // --- JSON readers ----------------------------------------------------------------------
    // A null dictionary or a missing key gives 0 / false / "". Otherwise, by the stored kind:
    //   reader  | int      | long       | float          | double           | bool  | text
    //   Int     | as is    | low 32 bit | rounded (even) | to float, round  | 0     | whole number
    //   Long    | widened  | as is      | 0              | 0                | 0     | whole number
    //   Float   | as float | as float   | as is          | to float         | 0     | decimal number
    //   Bool    | not 0    | not 0      | false          | false            | as is | "true"/"false", any case
    //   String  | none     | none       | none           | none             | none  | as is
    // Lists, dictionaries and null give the defaults (String: none). Texts may carry blanks
    // around them and a sign; text that does not parse gives 0 / false. Every conversion to an
    // integer is defined: beyond the range it saturates, NaN gives 0, and the low 32 bits of a
    // long are taken through the unsigned type (4294967297 gives 1).
    static int GetDictInt(std::string_view key, const JsonDict& dict);
    static std::int64_t GetDictLong(std::string_view key, const JsonDict& dict);
    static float GetDictFloat(std::string_view key, const JsonDict& dict);
    static bool GetDictBool(std::string_view key, const JsonDict& dict);
    // "" for a missing key, none for a present value that is not a text.
    static std::optional<std::string> GetDictString(std::string_view key, const JsonDict& dict);

    // The same conversions on a bare value (a list element, say).
    static int GetInt(const JsonValue& value);
    static std::int64_t GetLong(const JsonValue& value);
    static float GetFloat(const JsonValue& value);
    static bool GetBool(const JsonValue& value);
    // Any number, a bool (1 or 0) or a numeric text, through double, to float; anything else 0.
    static float ToFloat(const JsonValue& value);

    // --- Duration texts --------------------------------------------------------------------
    // 3661 gives "1 时 1 分 1 秒", 7320 "2 小时 2 分钟", 0 (or less) "".
    static std::string FormatTime(int secs);
    // "< 1 分钟" below a minute, else "1 分" or "N 分钟".
    static std::string FormatMinutes(int secs);

    // --- Digest, encoding, encryption (bytes are std::string) ------------------------------
    static std::string GetMD5(std::string_view data);
    static std::string GetBase64(std::string_view data);
    // None when the text is not standard Base64 (with padding, no blanks).
    static std::optional<std::string> GetBytes(std::string_view base64string);
    // Base64 with the substitution pair of the game's settings applied.
    static std::string GetBase64qon(std::string_view data);
    // Two upper-case hex digits per byte, high nibble first.
    static std::string GetHexString(std::string_view buf);

    // Text forms: input text, Base64 cipher text out (and back). Any failure is logged as one
    // "QVTools: ..." line and gives none.
    static std::optional<std::string> Encrypt(std::string_view input, std::string_view password, std::string_view salt);
    static std::optional<std::string> Decrypt(std::string_view input, std::string_view password, std::string_view salt);
    // Byte forms: PBKDF2-HMAC-SHA1 (1000 rounds, salt of 8 bytes or more) gives the AES-256 key
    // and the IV; AES-CBC with PKCS#7. Failures give none and the reason in `error`, unlogged.
    static std::optional<std::string> EncryptBytes(std::string_view input, std::string_view password,
                                                   std::string_view salt, std::string* error = nullptr);
    static std::optional<std::string> DecryptBytes(std::string_view input, std::string_view password,
                                                   std::string_view salt, std::string* error = nullptr);

    // Bytes from the operating system's random source, for ids that must differ between
    // installs (never the seeded game random numbers).
    static std::string SystemRandomBytes(std::size_t count);

    // --- Scene tree and geometry -----------------------------------------------------------
    // The first child named `name`, children in index order; with `recursion` each child's
    // subtree is searched (depth first) before the next sibling. None when nothing matches.
    static Transform* FindChildTransform(std::string_view name, Transform* parent, bool recursion);
    // True when `parent` is `tf` or one of its ancestors; false when `tf` is none.
    static bool IsParentTransform(const Transform* tf, const Transform* parent);
    // The topmost ancestor (tf itself without a parent); none for none.
    static Transform* GetRootTransform(Transform* tf);
    // Turns `transf` to face the target's horizontal position at its own height.
    static void LookAtTarget(Transform& transf, const Transform& target);
    // A box from the object's position grown over the bounds of every box collider on the
    // object and below it (inactive objects left out).
    static Bounds CalculateBounds(const SceneObject& go);
    // Gives `destination` the shader of `source`, then every property of it.
    static void CopyMaterial(Material& destination, const Material& source);
    // When the object has an enabled collider, ignores (or restores) contacts between it and
    // `col`; with `recursive` also for every child object, depth first.
    static void IgnoreCollision(SceneObject& go, Collider& col, bool ignore, bool recursive);
    // Sets the source's volume to the player's sound-effect volume, then plays the clip once.
    static void PlayOneShot(AudioSource& audio, const std::shared_ptr<AudioClip>& clip);
    // "<device model>, <graphics device>".
    static std::string GetDeviceDescription();
    // Screen dots per inch / 160, rounded (a half to even); 0 when the density is unknown.
    static int GetScreenScale();

    // The number of leading elements that are not none (pointers, Ref, optional ...).
    template <class Range>
    static int GetArrayLength(const Range& ar) {
        int n = 0;
        for (const auto& element : ar) {
            if (!static_cast<bool>(element)) break;
            ++n;
        }
        return n;
    }

    static float cDistanceSq(float x0, float y0, float x1, float y1) {
        const float dx = x0 - x1, dy = y0 - y1;
        return dx * dx + dy * dy;
    }
    // An angle in degrees brought into [min, max]: ClampAngle(370, 0, 360) is 10,
    // ClampAngle(200, -45, 45) is -45.
    static float ClampAngle(float a, float min, float max);
    // Rotation by count mod 32 places.
    static std::uint32_t RotateLeft(std::uint32_t value, int count) { return std::rotl(value, count & 31); }
    static std::uint32_t RotateRight(std::uint32_t value, int count) { return std::rotr(value, count & 31); }
    static Vector3 GetQuadradicBezierArc(Vector3 p0, Vector3 p1, Vector3 c, float t);
    // Degrees between target - origin and its horizontal projection; negative downwards.
    static float ElevationAngle(Vector3 target, Vector3 origin);
    // Launch velocity that reaches `target` from `origin` fired `angle` degrees above the
    // horizontal under `gravity` (pass the physics world's gravity).
    static Vector3 GetProjectileSpeed(Vector3 target, Vector3 origin, float angle, Vector3 gravity);
};

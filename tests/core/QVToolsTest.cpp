/*
 * Checks the parts of QVTools that need little or no scene: the seconds clock, time texts, hex and
 * Base64, the password cipher, angle and projectile maths, screen scale and Transform lookups.
 * Many cases are tables of input and expected output, chosen around rounding, overflow and
 * malformed input. The clock, GameConfig and the engine's device values are global, so the tests
 * that set them put them back. Failed decoding and ciphering give none, and the text form of the
 * cipher also writes a log line.
 */
#include "core/QVTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Screen.h"

namespace {

using namespace std::chrono;

class QVToolsClock : public ::testing::Test {
protected:
    // A null clock brings back the system clock; without this a frozen time would leak into later
    // tests.
    void TearDown() override { QVTools::SetClock(nullptr); }
    static void StandAt(QVTools::TimePoint t) {
        // Captures t by value because the stored clock is called after StandAt has returned.
        QVTools::SetClock([t] { return t; });
    }
};

// The result is limited to 0..INT_MAX and halves go to the even neighbour: 1.5 s and 2.5 s both
// give 2, one microsecond more gives 3. The dated rows subtract the epoch's Unix time, 1509494400,
// from that of the date. At TimePoint::min the epoch cannot simply be subtracted, since the
// difference falls below the range of the clock's counter.
TEST_F(QVToolsClock, SecondsCountsFromNovember2017RoundingHalvesToEven) {
    const QVTools::TimePoint epoch = sys_days{year{2017} / November / 1};
    const struct {
        const char* what;
        QVTools::TimePoint now;
        int expected;
    } cases[] = {
        {"the clock before the epoch", epoch - seconds(1), 0},
        {"a year before", sys_days{year{2016} / January / 1}, 0},
        {"the epoch", epoch, 0},
        {"half a second (to even: 0)", epoch + milliseconds(500), 0},
        {"1.5 s (to even: 2)", epoch + milliseconds(1500), 2},
        {"2.5 s (to even: 2)", epoch + milliseconds(2500), 2},
        {"just past 2.5 s", epoch + milliseconds(2500) + microseconds(1), 3},
        {"100.499 s", epoch + milliseconds(100499), 100},
        {"1 January 2024", sys_days{year{2024} / January / 1}, 1704067200 - 1509494400},
        {"2024 with a time of day", sys_days{year{2024} / March / 15} + hours(13) + minutes(7) + seconds(9),
         1710508029 - 1509494400},
        {"beyond the int range (year 2100)", sys_days{year{2100} / January / 1}, INT_MAX},
        {"the earliest clock value", QVTools::TimePoint::min(), 0},
        {"the latest clock value", QVTools::TimePoint::max(), INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandAt(c.now);
        EXPECT_EQ(QVTools::Seconds(), c.expected);
    }
}

TEST_F(QVToolsClock, WithoutASetClockSecondsFollowsTheSystemClock) {
    const auto before = duration_cast<seconds>(system_clock::now() - QVTools::SecondsEpoch()).count();
    const int s = QVTools::Seconds();
    const auto after = duration_cast<seconds>(system_clock::now() - QVTools::SecondsEpoch()).count();
    EXPECT_GE(s, before);
    // duration_cast drops the fraction while Seconds rounds: at 10.7 s the cast gives 10 and
    // Seconds 11, hence the extra second.
    EXPECT_LE(s, after + 1);
}

// Parts equal to zero are left out, so 3601 shows no minutes and 0 gives an empty text, as does a
// negative time. A count of 1 takes the short unit (时, 分), larger counts the long one (小时, 分钟).
// INT_MAX splits into 596523 * 3600 + 14 * 60 + 7.
TEST(QVToolsTexts, FormatTime) {
    const struct {
        int secs;
        const char* expected;
    } cases[] = {
        {3661, "1 时 1 分 1 秒"},
        {0, ""},
        {3600, "1 时"},
        {60, "1 分"},
        {61, "1 分 1 秒"},
        {59, "59 秒"},
        {3601, "1 时 1 秒"},
        {7261, "2 小时 1 分 1 秒"},
        {7320, "2 小时 2 分钟"},
        {-5, ""},
        {INT_MAX, "596523 小时 14 分钟 7 秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(QVTools::FormatTime(c.secs), c.expected) << c.secs;
}

// Seconds are dropped, not rounded (119 gives 1), and hours are not split off, so 3600 gives 60.
// Negative times share the text for less than a minute.
TEST(QVToolsTexts, FormatMinutes) {
    const struct {
        int secs;
        const char* expected;
    } cases[] = {{59, "< 1 分钟"}, {-1, "< 1 分钟"}, {60, "1 分"}, {119, "1 分"}, {150, "2 分钟"}, {3600, "60 分钟"}};
    for (const auto& c : cases) EXPECT_EQ(QVTools::FormatMinutes(c.secs), c.expected) << c.secs;
}

TEST(QVToolsBytes, DigestHexAndBase64) {
    EXPECT_EQ(QVTools::GetHexString(std::string("\x0A\xFF", 2)), "0AFF");
    // The length is passed because a text built from the bare literal would end at the zero byte.
    EXPECT_EQ(QVTools::GetHexString(std::string("\x00\x5C", 2)), "005C");
    EXPECT_EQ(QVTools::GetHexString(QVTools::GetMD5("")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(QVTools::GetHexString(QVTools::GetMD5("火")), "DF3BBD5232A0EFDD0823A3D7DEB058FD");
    EXPECT_EQ(QVTools::GetBase64("hello"), "aGVsbG8=");
    EXPECT_EQ(QVTools::GetBytes("aGVsbG8="), std::optional<std::string>("hello"));
    EXPECT_EQ(QVTools::GetBytes(""), std::optional<std::string>(""));
}

// Decoding is strict: a length that is not a multiple of four, padding in the middle, surrounding
// blanks or line ends and the character _ are refused, not skipped.
TEST(QVToolsBytes, TextThatIsNotBase64GivesNone) {
    for (const char* bad : {"abc", "a=bc", "****", " aGVsbG8=", "aGVsbG8", "aGVsbG8=\n", "aGVs_G8="}) {
        LogCapture cap;
        EXPECT_EQ(QVTools::GetBytes(bad), std::nullopt) << bad;
    }
}

TEST(QVToolsBytes, Base64qonAppliesTheConfiguredSubstitution) {
    GameConfig config;
    config.base64qonFrom = '/';
    config.base64qonTo = '_';
    GameConfig::SetCurrent(config);
    EXPECT_EQ(QVTools::GetBase64(std::string("\xff\xff\xfe", 3)), "///+");
    // The three bytes are 23 one bits and a zero, giving the Base64 digits 63, 63, 63, 62, that is
    // ///+. Just the / is replaced, and GetBase64 ignores the setting.
    EXPECT_EQ(QVTools::GetBase64qon(std::string("\xff\xff\xfe", 3)), "___+");
    GameConfig::Reset();
}

TEST(QVToolsBytes, SystemRandomBytesAreFreshEachTime) {
    const std::string a = QVTools::SystemRandomBytes(16), b = QVTools::SystemRandomBytes(16);
    EXPECT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);
    EXPECT_EQ(QVTools::SystemRandomBytes(0), "");
}

// The same salt, password and text give the same cipher text, which lets a case compare with a
// fixed value. Salts of 5 and 7 bytes are refused below.
const std::string salt = "0123456789abcdef";

TEST(QVToolsCipher, MatchesPbkdf2AndAesCbcDoneIndependently) {
    // Reference: key and IV from one 48-byte PBKDF2-HMAC-SHA1 run (1000 rounds), then
    // `openssl enc -aes-256-cbc` with them.
    EXPECT_EQ(QVTools::Encrypt("火警 fire 42", "KF0AFF", salt), std::optional<std::string>("w/db/cdctl5iQq8iD+vx4A=="));
    // The text is 14 bytes long, so padding fills one 16-byte block, which is 24 characters in
    // Base64.
    EXPECT_EQ(QVTools::Decrypt("w/db/cdctl5iQq8iD+vx4A==", "KF0AFF", salt), std::optional<std::string>("火警 fire 42"));
}

// The lengths probe the padding: empty text becomes a whole block of it, 16 bytes gain a second
// block, and 1000 bytes need 8 more. Bytes of value 1 look like padding themselves, so Decrypt
// must strip just what was added.
TEST(QVToolsCipher, RoundTripsAnyText) {
    for (const std::string& text : {std::string(), std::string("x"), std::string(16, 'a'), std::string(1000, '\x01'),
                                    std::string("{\"Profile\": {\"name\": \"消防员\"}}")}) {
        std::optional<std::string> cipher = QVTools::Encrypt(text, "AB", salt);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(QVTools::Decrypt(*cipher, "AB", salt), std::optional<std::string>(text));
    }
}

TEST(QVToolsCipher, FailuresAreLoggedAndGiveNone) {
    const std::string cipher = *QVTools::Encrypt("the save", "KF1234", salt);
    // The text aGVsbG8= is valid Base64 but decodes to 5 bytes, which is no whole number of
    // 16-byte blocks.
    const struct {
        const char* what;
        bool encrypt;
        std::string input, password, salt;
    } cases[] = {
        {"wrong password", false, cipher, "KF9999", salt},
        {"wrong salt", false, cipher, "KF1234", "fedcba9876543210"},
        {"not Base64", false, "not base64!", "KF1234", salt},
        {"not whole blocks", false, "aGVsbG8=", "KF1234", salt},
        {"short salt on decrypt", false, cipher, "KF1234", "1234567"},
        {"short salt on encrypt", true, "the save", "KF1234", "1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture cap;
        const auto out =
            c.encrypt ? QVTools::Encrypt(c.input, c.password, c.salt) : QVTools::Decrypt(c.input, c.password, c.salt);
        EXPECT_EQ(out, std::nullopt);
        EXPECT_TRUE(cap.Contains(c.encrypt ? "QVTools: Encrypt: " : "QVTools: Decrypt: "));
        // The password never reaches the log.
        for (const auto& line : cap.Lines()) EXPECT_EQ(line.text.find(c.password), std::string::npos) << line.text;
    }
}

TEST(QVToolsCipher, ByteFormsReportTheReasonWithoutLogging) {
    LogCapture cap;
    std::string error;
    EXPECT_EQ(QVTools::EncryptBytes("x", "KF", "short", &error), std::nullopt);
    // The byte form hands the reason back through error and leaves logging to its caller.
    EXPECT_NE(error.find("salt"), std::string::npos);
    EXPECT_FALSE(cap.Contains("QVTools"));
}

// The result is as if the angle were shifted by whole turns and then limited to the nearer end:
// 200 is the same direction as -160, so it stops at -45, not 45. When min is above max the range
// passes through zero: 350 to 10 counts as 350 to 370, and 5 comes back as 365, so a result can
// exceed 360.
TEST(QVToolsMath, ClampAngle) {
    const struct {
        float a, min, max, expected;
    } cases[] = {
        {370, 0, 360, 10}, {200, -45, 45, -45}, {50, -45, 45, 45},  {-100, -45, 45, -45},
        {10, 0, 360, 10},  {-10, 0, 360, 350},  {5, 350, 10, 365},  {-725, -45, 45, -5},
        {0, -45, 45, 0},   {45, -45, 45, 45},   {3600, -10, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(QVTools::ClampAngle(c.a, c.min, c.max), c.expected) << c.a << " in " << c.min << ".." << c.max;
}

TEST(QVToolsMath, ClampAngleEndsAndStaysInRangeForAnyInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(QVTools::ClampAngle(nan, -45, 45), -45);
    EXPECT_EQ(QVTools::ClampAngle(inf, -45, 45), 45);
    EXPECT_EQ(QVTools::ClampAngle(-inf, -45, 45), -45);
    // Near 1e30 neighbouring floats lie far more than 360 apart, so subtracting one turn changes
    // nothing and a loop that did so would never end.
    for (float a : {1e30f, -1e30f, 3e38f, 123456789.0f, -98765432.0f}) {
        const float r = QVTools::ClampAngle(a, -45, 45);
        EXPECT_GE(r, -45.0f) << a;
        EXPECT_LE(r, 45.0f) << a;
    }
}

// Shifting a 32-bit value by 32 or more, or by a negative count, is undefined in C++, so the count
// has to be reduced first: 33 acts as 1, and -8 to the left as 8 to the right. INT_MIN is a
// multiple of 32 and acts as 0; negating it would overflow.
TEST(QVToolsMath, RotationsWorkModulo32) {
    EXPECT_EQ(QVTools::RotateLeft(0x80000001u, 1), 0x00000003u);
    EXPECT_EQ(QVTools::RotateLeft(0x80000001u, 33), 0x00000003u);
    EXPECT_EQ(QVTools::RotateLeft(0x12345678u, 0), 0x12345678u);
    EXPECT_EQ(QVTools::RotateLeft(0x12345678u, 32), 0x12345678u);
    EXPECT_EQ(QVTools::RotateLeft(0x12345678u, 8), 0x34567812u);
    EXPECT_EQ(QVTools::RotateLeft(0x12345678u, -8), QVTools::RotateRight(0x12345678u, 8));
    EXPECT_EQ(QVTools::RotateRight(1u, 1), 0x80000000u);
    EXPECT_EQ(QVTools::RotateRight(0x12345678u, 8), 0x78123456u);
    EXPECT_EQ(QVTools::RotateRight(0x12345678u, INT_MIN), 0x12345678u);
}

TEST(QVToolsMath, PlaneDistanceAndBezier) {
    EXPECT_EQ(QVTools::cDistanceSq(1, 2, 4, 6), 25.0f);
    const Vector3 p0(0, 0, 0), p1(4, 0, 0), c(2, 4, 0);
    EXPECT_TRUE(Vector3::Equals(QVTools::GetQuadradicBezierArc(p0, p1, c, 0), p0));
    EXPECT_TRUE(Vector3::Equals(QVTools::GetQuadradicBezierArc(p0, p1, c, 1), p1));
    // The curve is pulled towards c without reaching it: a quarter of p0, half of c and a quarter
    // of p1 give (1 + 1, 2, 0).
    EXPECT_TRUE(Vector3::Equals(QVTools::GetQuadradicBezierArc(p0, p1, c, 0.5f), Vector3(2, 2, 0)));
}

// The angle is measured from the horizontal, so {3, 0, 4} gives 0. A target straight above has no
// horizontal distance and also gives 0, not 90. Both points are moved by (5, 5, 5), as only their
// difference counts.
TEST(QVToolsMath, ElevationAngle) {
    const struct {
        Vector3 target;
        float expected;
    } cases[] = {
        {{1, 1, 0}, 45}, {{1, -1, 0}, -45}, {{3, 0, 4}, 0}, {{0, 1, 1.7320508f}, 30}, {{0, 5, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(QVTools::ElevationAngle(c.target + Vector3(5, 5, 5), {5, 5, 5}), c.expected, 1e-3f);
}

TEST(QVToolsMath, ProjectileSpeedReachesTheTarget) {
    const Vector3 gravity(0, -9.81f, 0);
    // 45 degrees over 10 units of flat ground: range = v^2 / g.
    const Vector3 v = QVTools::GetProjectileSpeed({10, 0, 0}, {0, 0, 0}, 45, gravity);
    // With the numbers here v^2 = 10 * 9.81 = 98.1, split equally into forward and upward parts.
    EXPECT_NEAR(v.magnitude(), std::sqrt(98.1f), 1e-3f);
    EXPECT_NEAR(v.x, v.y, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-6f);
    // A target above the aim line gets the short fallback shot along the aim.
    const Vector3 up = QVTools::GetProjectileSpeed({1, 5, 0}, {0, 0, 0}, 45, gravity);
    // At x = 1 the 45-degree line is 1 high, so no speed can reach a height of 5.
    EXPECT_NEAR(up.magnitude(), 2.0f, 1e-5f);
    // On the aim line there is no arc; the result stays finite.
    const Vector3 onLine = QVTools::GetProjectileSpeed({1, 1, 0}, {0, 0, 0}, 45, gravity);
    EXPECT_TRUE(std::isfinite(onLine.magnitude()));
}

// Counting stops at the first null, so elements after a gap are left out.
TEST(QVToolsMath, ArrayLengthCountsLeadingElements) {
    int a = 1, b = 2;
    EXPECT_EQ(QVTools::GetArrayLength(std::vector<int*>{&a, nullptr, &b}), 1);
    EXPECT_EQ(QVTools::GetArrayLength(std::vector<int*>{&a, &b}), 2);
    EXPECT_EQ(QVTools::GetArrayLength(std::vector<int*>{}), 0);
    EXPECT_EQ(QVTools::GetArrayLength(std::vector<int*>{nullptr, &a}), 0);
}

// The device values a case sets go back with the engine's reset.
class QVToolsDevice : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

TEST_F(QVToolsDevice, ScreenScaleAndDescription) {
    // The scale is dpi / 160 with halves going to the even neighbour: 240 gives 1.5 and so 2, 400
    // gives 2.5 and also 2, 560 gives 3.5 and so 4. Negative and NaN values give 0.
    const struct {
        float dpi;
        int expected;
    } cases[] = {{160, 1},        {240, 2}, {400, 2}, {560, 4},
                 {80, 0},         {0, 0},   {-1, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
                 {1e30f, INT_MAX}};
    for (const auto& c : cases) {
        Screen::dpi = c.dpi;
        EXPECT_EQ(QVTools::GetScreenScale(), c.expected) << c.dpi;
    }

    SystemInfo::deviceModel = "Pixel 7";
    SystemInfo::graphicsDeviceName = "Mali-G710";
    EXPECT_EQ(QVTools::GetDeviceDescription(), "Pixel 7, Mali-G710");
}

class QVToolsScene : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    // A null parent makes a root object. Children keep the order in which they are made, which the
    // search test relies on.
    static Transform* Child(const char* name, Transform* parent) {
        return &SceneObject::Create(name, parent)->transform();
    }
};

TEST_F(QVToolsScene, FindChildSearchesDepthFirstOnlyWhenAsked) {
    // root ─ a ─ x
    //      │   └ b   (found first with recursion)
    //      └ b       (found first without)
    Transform* root = Child("root", nullptr);
    Transform* a = Child("a", root);
    Child("x", a);
    Transform* deepB = Child("b", a);
    Transform* b = Child("b", root);
    EXPECT_EQ(QVTools::FindChildTransform("b", root, false), b);
    // The whole subtree under a is searched before root's next child, so the deeper b wins.
    EXPECT_EQ(QVTools::FindChildTransform("b", root, true), deepB);
    EXPECT_EQ(QVTools::FindChildTransform("x", root, false), nullptr);
    EXPECT_NE(QVTools::FindChildTransform("x", root, true), nullptr);
    EXPECT_EQ(QVTools::FindChildTransform("B", root, true), nullptr);
    // The starting transform is not compared itself, so its own name finds nothing.
    EXPECT_EQ(QVTools::FindChildTransform("root", root, true), nullptr);
    EXPECT_EQ(QVTools::FindChildTransform("b", nullptr, true), nullptr);
}

TEST_F(QVToolsScene, ParentsAndRoot) {
    Transform* root = Child("root", nullptr);
    Transform* a = Child("a", root);
    Transform* x = Child("x", a);
    Transform* b = Child("b", root);
    // A transform counts as its own parent, so the walk up starts at the first argument itself.
    EXPECT_TRUE(QVTools::IsParentTransform(x, x));
    EXPECT_TRUE(QVTools::IsParentTransform(x, a));
    EXPECT_TRUE(QVTools::IsParentTransform(x, root));
    EXPECT_FALSE(QVTools::IsParentTransform(x, b));
    EXPECT_FALSE(QVTools::IsParentTransform(a, x));
    EXPECT_FALSE(QVTools::IsParentTransform(nullptr, root));
    EXPECT_EQ(QVTools::GetRootTransform(x), root);
    EXPECT_EQ(QVTools::GetRootTransform(root), root);
    EXPECT_EQ(QVTools::GetRootTransform(nullptr), nullptr);
}

TEST_F(QVToolsScene, LookAtTargetTurnsOnlyAroundTheVertical) {
    Transform* self = Child("self", nullptr);
    Transform* target = Child("target", nullptr);
    self->SetPosition({1, 2, 3});
    // The target is 48 higher and 10 ahead. A full look-at would tilt upwards, but just the
    // horizontal offset (0, 0, 10) counts; the second position leaves (-10, 0, 0).
    target->SetPosition({1, 50, 13});
    QVTools::LookAtTarget(*self, *target);
    EXPECT_TRUE(Vector3::Equals(self->forward(), Vector3(0, 0, 1), 1e-5f));
    target->SetPosition({-9, -40, 3});
    QVTools::LookAtTarget(*self, *target);
    EXPECT_TRUE(Vector3::Equals(self->forward(), Vector3(-1, 0, 0), 1e-5f));
}

}  // namespace

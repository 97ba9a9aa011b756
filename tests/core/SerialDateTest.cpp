// SPDX-License-Identifier: MIT
#include "core/SerialDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace quil {
namespace {

// Checks the conversion between Unix seconds and serial dates, which count days with the time as a
// fraction, in local time. ScopedZone sets the process's TZ for one test and puts the old value
// back at the end, so results don't depend on the machine's zone. As it changes the environment,
// such tests must not run in parallel threads.
class ScopedZone
{
public:
    explicit ScopedZone(const char* zone)
    {
        // The value is copied because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone()
    {
        // An empty optional means that TZ was not set, which differs from set but empty, so it is
        // removed again.
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(SerialDate, countsDaysSinceTheEndOf1899)
{
    const ScopedZone utc("UTC");
    EXPECT_EQ(fromSerialDate(0.0), -2209161600);   // 1899-12-30 00:00:00
    // Day 25569 is 1970-01-01, so (36526.5 - 25569) * 86400 = 946728000.
    EXPECT_EQ(fromSerialDate(36526.5), 946728000); // 2000-01-01 12:00:00
    EXPECT_EQ(toSerialDate(946728000), 36526.5);
    EXPECT_EQ(fromSerialDate(36526.5 + 0.7 / 86400), 946728000); // sub-seconds equal their second
    for (std::int64_t t :
         {std::int64_t{0}, std::int64_t{946728001}, std::int64_t{-2209161599}, std::int64_t{4102444799}}) {
        EXPECT_EQ(fromSerialDate(toSerialDate(t)), t) << t;
    }
    EXPECT_EQ(fromSerialDate(std::nan("")), std::nullopt);
    EXPECT_EQ(fromSerialDate(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(fromSerialDate(1e12), std::nullopt);
    EXPECT_EQ(fromSerialDate(-200000.0), std::nullopt);
}

TEST(SerialDate, localTimeAcrossDaylightSavingChanges)
{
    const ScopedZone berlin("Europe/Berlin");
    // 2021-03-28 02:30 does not exist; 2021-10-31 02:30 happens twice.
    for (double serial : {44283.0 + 2.5 / 24, 44500.0 + 2.5 / 24}) {
        const std::optional<std::int64_t> t = fromSerialDate(serial);
        ASSERT_TRUE(t) << serial;
        // Compares the moments, not the serials, since the skipped time can't come back as 02:30.
        EXPECT_EQ(fromSerialDate(toSerialDate(*t)), t) << serial;
    }
    // Moments in the repeated hour read back as themselves.
    for (std::int64_t t : {std::int64_t{1635640200}, std::int64_t{1635643800}}) {
        const double serial = toSerialDate(t);
        EXPECT_NEAR(serial, 44500.0 + 2.5 / 24, 1e-9);
        const std::optional<std::int64_t> back = fromSerialDate(serial);
        ASSERT_TRUE(back);
        EXPECT_EQ(toSerialDate(*back), serial);
    }
}

} // namespace
} // namespace quil

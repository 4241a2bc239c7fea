/*
 * Checks the wording of errors and their way through TRY and TRY_VOID. CheckQuarter calls Quarter,
 * which calls Half up to twice, so an error from either halving must reach the outermost caller
 * unchanged.
 */
#include <platform/base/Result.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

Result<int> Half(int value)
{
    // The subject is the number that failed, which tells the tests which halving stopped.
    if (value % 2)
        return Error("halve", std::to_string(value), "odd number");
    return value / 2;
}

Result<int> Quarter(int value)
{
    // On an error TRY returns from Quarter here, so the second halving never runs.
    const int half = TRY(Half(value));
    return TRY(Half(half));
}

Result<void> CheckQuarter(int value)
{
    // Drops the value and carries only an error over into the Result<void>.
    TRY_VOID(Quarter(value));
    return {};
}

} // namespace

TEST(Result, MessageNamesOperationSubjectAndCause)
{
    struct Case {
        Error error;
        const char* message;
    };
    const Case cases[] = {
        {Error("open", "/home/a/x.jpg", "permission denied"), "Cannot open '/home/a/x.jpg': permission denied"},
        {Error("start the sound system", "", "no device"), "Cannot start the sound system: no device"},
        {Error("read", "a.wav", ""), "Cannot read 'a.wav'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.message(), c.message);

    const Error fromErrno = Error::fromErrno("open", "x", ENOENT);
    EXPECT_EQ(fromErrno.code(), ENOENT);
    EXPECT_EQ(fromErrno.message(), "Cannot open 'x': No such file or directory");
}

TEST(Result, TryPassesValuesOnAndStopsAtTheFirstError)
{
    EXPECT_EQ(Quarter(12).value(), 3);
    EXPECT_TRUE(CheckQuarter(8).ok());

    const Result<int> odd = Quarter(6); // 6 halves to 3, which does not
    ASSERT_FALSE(odd.ok());
    EXPECT_EQ(odd.error().subject(), "3");
    // 5 fails at the first halving, so the message names 5 itself.
    EXPECT_EQ(CheckQuarter(5).error().message(), "Cannot halve '5': odd number");
}

TEST(Result, HoldsMoveOnlyValues)
{
    Result<std::unique_ptr<int>> held(std::make_unique<int>(7));
    ASSERT_TRUE(held);
    // The move selects the rvalue value(), which moves the pointer out; a unique_ptr cannot be
    // copied.
    std::unique_ptr<int> taken = std::move(held).value();
    EXPECT_EQ(*taken, 7);
}

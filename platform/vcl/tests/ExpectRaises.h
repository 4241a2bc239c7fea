// Checks that a call raises the framework exception `E` with exactly this message.
#pragma once

#include <platform/vcl/Exception.h>

#include <gtest/gtest.h>

#include <functional>

template<class E>
void ExpectRaises(const std::function<void()>& call, const String& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const E& error) {
        EXPECT_EQ(error.Message, message);
    }
}

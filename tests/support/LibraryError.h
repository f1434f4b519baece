#pragma once
// Checks that a call fails with one of the library's exceptions, of the given class and with
// the exact message the error box would show.
#include <gtest/gtest.h>

#include <string>

#include "objects/Exception.h"

template <class TError, class TCall>
::testing::AssertionResult ThrowsLibraryError(TCall&& Call, const std::string& Message) {
  try {
    Call();
  } catch (const Exception& e) {
    // One handler, so that TError may be Exception itself: any of the library's errors.
    if (dynamic_cast<const TError*>(&e) == nullptr) {
      return ::testing::AssertionFailure()
             << "another kind of exception, with message \"" << e.Message().Str() << "\"";
    }
    if (e.Message().Str() == Message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "message \"" << e.Message().Str() << "\", expected \"" << Message << "\"";
  }
  return ::testing::AssertionFailure() << "no exception, expected \"" << Message << "\"";
}

// The test programs' binding mode: with APIO_BINDING=in-process in the environment they opt into
// the in-process binding before anything else runs (a static initialiser, so before the first
// window), and at the end every window's entry must have gone with its window.
#include <windows.h>
#include <string.h>

#include <gtest/gtest.h>

#include "Binding/InProcess.h"

namespace {
class TBindingCheck : public ::testing::Environment {
public:
  void TearDown() override {
    EXPECT_EQ(InProcessBindingCount(), 0) << "in-process binding entries outlived their windows";
  }
};

bool InProcessAsked() {
  char value[32] = "";
  const DWORD n = GetEnvironmentVariableA("APIO_BINDING", value, sizeof(value));
  return n > 0 && n < sizeof(value) && strcmp(value, "in-process") == 0;
}

const bool InProcess = [] {
  if (!InProcessAsked() || !UseInProcessBinding()) return false;
  (void)::testing::AddGlobalTestEnvironment(new TBindingCheck);
  return true;
}();
}  // namespace

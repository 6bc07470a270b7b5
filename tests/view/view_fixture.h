// A fixture with a fresh synthetic work and view for each case.
#pragma once

#include <gtest/gtest.h>

#include "tests/view/synthetic_work.h"

class ViewFixture : public testing::Test {
 protected:
  void SetUp() override {
    ResetViewSettings();
    SetUpSyntheticView(kWidth, kHeight);
  }
  void TearDown() override {
    TearDownSyntheticView();
    ResetViewSettings();
  }
  static constexpr int32_t kWidth = 160;
  static constexpr int32_t kHeight = 120;
};

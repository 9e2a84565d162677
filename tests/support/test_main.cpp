#include <gtest/gtest.h>

#include "app/program.h"
#include "engine/core/app_identity.h"

// Every test runs as the game does: its data folder, texts, icon and settings prefix.
int main(int argc, char** argv) {
  qm::AppIdentity::Set(qm::Program::Identity());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

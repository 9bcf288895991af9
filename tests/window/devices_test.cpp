// Level 1 played to its end through the window's own input path: the play command's bot drives a
// mouse on the on-screen stick, the keyboard's arrow keys, or a virtual game controller's stick,
// each as SDL events a real device would send, and taps the pages' buttons with the mouse. It gets
// no help with its hits: the dinosaur must really run into ten people.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace ds {
namespace {

struct Played {
  int status = -1;
  std::string output;
};

Played PlayWith(const std::string& input) {
  const std::string cmd = std::string(DINOSTOMP_BIN) + " play --window --level 1 --input " + input + " 2>&1";
  Played p;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return p;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) p.output.append(buf.data(), n);
  const int raw = pclose(pipe);
  p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return p;
}

class DevicePlay : public ::testing::TestWithParam<const char*> {};

TEST_P(DevicePlay, FinishesLevelOneThroughTheWindowsInput) {
  const Played p = PlayWith(GetParam());
  EXPECT_EQ(p.status, 0) << p.output;
  EXPECT_NE(p.output.find(std::string("The bot plays with the ") + GetParam()), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("Target   10 / 10"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("level complete"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("render: "), std::string::npos) << p.output;
}

INSTANTIATE_TEST_SUITE_P(Devices, DevicePlay, ::testing::Values("mouse", "keyboard", "controller"));

}  // namespace
}  // namespace ds

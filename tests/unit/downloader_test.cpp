// Downloads against a real HTTP server on the loopback address: answers are handed over only at
// the start of a frame; errors for a missing file, a body cut short, an answer over the size cap,
// a time-out, a redirect loop and an address that is not http(s); a late answer does not hold an
// early one back; and the published clock of the test server parks late answers until it passes.
#include "platform/downloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/loopback_server.h"

namespace ds {
namespace {

using ::testing::HasSubstr;
using Answer = LoopbackServer::Answer;

// Waits (real time, `seconds` at most) until `done` holds.
template <class Done>
void WaitUntil(Done done, double seconds = 10) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Waits until the worker has finished everything, then hands it over as a frame would.
void Settle(Downloader& d) {
  WaitUntil([&] { return d.Running() == 0; });
  d.BeginFrame();
}

class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.ok()); }
  std::string Url(const std::string& path) const { return server.baseUrl() + path; }
  LoopbackServer server;
};

TEST_F(DownloaderTest, AnswersArriveOnlyAtTheStartOfAFrame) {
  server.Set("/a.xml", Answer::File("<GameData/>", "text/xml"));
  Downloader d;
  auto a = d.Get(Url("/a.xml"));
  EXPECT_EQ(d.Running(), 1u);
  WaitUntil([&] { return d.Running() == 0; });
  // The worker is done, but nothing of it shows before the frame hands it over.
  EXPECT_FALSE(a->isDone());
  EXPECT_EQ(a->bytes(), "");
  d.BeginFrame();
  ASSERT_TRUE(a->isDone());
  EXPECT_TRUE(a->ok()) << a->error();
  EXPECT_EQ(a->status(), 200);
  EXPECT_EQ(a->bytes(), "<GameData/>");
  EXPECT_EQ(server.Requests("/a.xml"), 1);
}

TEST_F(DownloaderTest, FaultsAreErrors) {
  server.Set("/cut.xml", Answer::Cut(std::string(4000, 'x'), "text/xml"));
  server.Set("/huge.bin", Answer::Huge(std::size_t(64) << 20));
  server.Set("/big.bin", Answer::File(std::string(5000, 'b'), "application/octet-stream"));
  server.Set("/gone", Answer::Status(500));
  server.Set("/loop", Answer::Redirect("/loop"));
  server.Set("/slow", Answer::File("late", "text/plain"));
  server.Delay("/slow", 3);
  Downloader d({.maxBytes = 4096, .timeoutSeconds = 0.5, .maxRedirects = 3});
  struct Case {
    std::string url;
    const char* error;
  } cases[] = {
      {Url("/missing.xml"), "HTTP 404"},
      {Url("/gone"), "HTTP 500"},
      {Url("/cut.xml"), ""},
      {Url("/huge.bin"), "byte limit"},
      {Url("/big.bin"), "byte limit"},
      {Url("/loop"), "redirect"},
      {Url("/slow"), "timed out"},
      {"ftp://127.0.0.1/x", "not an http or https address"},
      {"file:///etc/passwd", "not an http or https address"},
      {"", "not an http or https address"},
      {"http://127.0.0.1:1/refused", ""},
  };
  std::vector<std::shared_ptr<Download>> downloads;
  for (const Case& c : cases) downloads.push_back(d.Get(c.url));
  Settle(d);
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    ASSERT_TRUE(downloads[i]->isDone()) << cases[i].url;
    EXPECT_FALSE(downloads[i]->ok()) << cases[i].url;
    EXPECT_THAT(downloads[i]->error(), HasSubstr(cases[i].error)) << cases[i].url;
    EXPECT_LE(downloads[i]->bytes().size(), 4096u) << cases[i].url;
  }
  EXPECT_EQ(downloads[0]->status(), 404);
  // A refused address never reached any server.
  EXPECT_EQ(server.Requests("/etc/passwd"), 0);
}

TEST_F(DownloaderTest, ALateAnswerDoesNotHoldAnEarlyOneBack) {
  server.Set("/slow", Answer::File("late", "text/plain"));
  server.Delay("/slow", 1.5);
  server.Set("/fast", Answer::File("early", "text/plain"));
  Downloader d;
  auto slow = d.Get(Url("/slow"));
  auto fast = d.Get(Url("/fast"));
  WaitUntil([&] { return d.Running() <= 1; }, 5);
  d.BeginFrame();
  EXPECT_TRUE(fast->ok());
  EXPECT_FALSE(slow->isDone());
  Settle(d);
  EXPECT_EQ(slow->bytes(), "late");
}

TEST_F(DownloaderTest, APublishedClockParksLateAnswersUntilItPasses) {
  server.Set("/menuad.png", Answer::File("png", "image/png"));
  server.Delay("/menuad.png", 3);
  server.SetTime(10);
  Downloader d;
  auto ad = d.Get(Url("/menuad.png"));
  WaitUntil([&] { return server.Parked() > 0; }, 5);
  EXPECT_EQ(server.Parked(), 1u);
  EXPECT_EQ(d.Running(), 1u);
  server.SetTime(12.9);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.Parked(), 1u);
  server.SetTime(13);
  Settle(d);
  EXPECT_EQ(server.Parked(), 0u);
  EXPECT_EQ(ad->bytes(), "png");
}

TEST_F(DownloaderTest, StoppingReleasesParkedAnswersAndTheEngineDropsUnfinishedOnes) {
  server.Set("/never", Answer::File("x", "text/plain"));
  server.Delay("/never", 1000);
  server.SetTime(0);
  std::shared_ptr<Download> pending;
  {
    Downloader d;
    pending = d.Get(Url("/never"));
  }  // the downloader goes with its engine while the answer is parked
  EXPECT_FALSE(pending->isDone());
  server.Stop();
  EXPECT_EQ(server.Parked(), 0u);
}

}  // namespace
}  // namespace ds

#pragma once
// Web downloads: text and pictures fetched over HTTP(S) on a worker thread the engine owns, and
// handed to the main loop at the start of a frame, so a waiting routine that waits for one
// (`co_await WaitFor(download)`) resumes in a later frame, never on the worker.
//
// Rules it keeps:
// - Only absolute http:// and https:// addresses are fetched, and redirects may lead only to
//   those, at most `maxRedirects` times. TLS certificates and host names are always verified.
// - An answer over `maxBytes` (announced or received), a transfer longer than `timeoutSeconds`,
//   a connection or TLS failure and an HTTP status of 400 or more are errors: error() says which
//   and bytes() holds whatever had arrived (nothing for a refused address).
// - A Download changes only in BeginFrame, on the main thread: isDone() turns true there and
//   stays true; nothing the worker does is visible before that.
// - Transfers run side by side (one slow answer does not hold the others back). When the engine
//   goes, unfinished transfers are dropped and never report.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace ds {

struct DownloadLimits {
  std::size_t maxBytes = 8u << 20;
  double timeoutSeconds = 20;
  long maxRedirects = 3;
};

class Download {
 public:
  explicit Download(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  /// Done with no error.
  bool ok() const { return done_ && error_.empty(); }
  /// Empty unless the download failed.
  const std::string& error() const { return error_; }
  /// The HTTP status, 0 when no answer came.
  long status() const { return status_; }
  /// The body as received (the "text" of a text download, the bytes of a picture).
  const std::string& bytes() const { return bytes_; }

 private:
  friend class Downloader;
  std::string url_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::string bytes_;
};

class Downloader final : public EngineSystem {
 public:
  explicit Downloader(DownloadLimits limits = {});
  ~Downloader() override;
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  /// The engine's downloader, made on first use.
  static Downloader& Ensure(Engine& engine);

  /// Starts fetching `url`; the answer is handed over at the start of a later frame.
  std::shared_ptr<Download> Get(std::string url);
  /// Transfers started and not yet finished by the worker (finished ones waiting for the next
  /// frame do not count).
  std::size_t Running() const;
  const DownloadLimits& limits() const;

  void BeginFrame() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Game-facing downloads on the current engine, as the engine's web request reads.
class WebRequest {
 public:
  static std::shared_ptr<Download> Get(std::string url) { return Downloader::Ensure(Engine::Current()).Get(std::move(url)); }
};

}  // namespace ds

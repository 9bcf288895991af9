#pragma once
// A small HTTP file server on the loopback address (127.0.0.1, a free port), for tests and
// scenario scripts that need a real server to download from. It answers each path with what it
// was told, including the faults a real server can show: an error status, a late answer, a body
// cut short, an endless body.
//
// Rules it keeps:
// - It listens on 127.0.0.1 only, on a port the system picks; ok() is false when it could not.
// - A path nobody set answers 404.
// - Late answers wait on real time, unless a clock is published (SetTime): then an answer waits
//   until the published time has reached the time published when its request came plus its
//   delay. Parked() counts the requests waiting so, which lets a caller that runs a simulated
//   clock tell "still on its way" from "held back on purpose".
// - Stopping (or destroying) the server releases every waiting request at once.
#include <cstddef>
#include <memory>
#include <string>

namespace ds {

class LoopbackServer {
 public:
  struct Answer {
    enum class Kind {
      Body,       ///< `body` with `status`
      Truncated,  ///< announces the whole `body` and sends half of it, then hangs up
      Endless,    ///< an answer of `hugeBytes` bytes, sent without end in sight
    };
    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    double delaySeconds = 0;
    std::size_t hugeBytes = 0;
    std::string location;  ///< sent as Location (a redirect)

    static Answer File(std::string body, std::string contentType);
    static Answer Status(int status);
    static Answer Cut(std::string body, std::string contentType);
    static Answer Huge(std::size_t bytes);
    static Answer Redirect(std::string location);
    /// The content type a file's name suggests (".xml", ".png", ".jpg").
    static std::string TypeOf(const std::string& fileName);
  };

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const;
  int port() const;
  /// "http://127.0.0.1:PORT", no trailing slash.
  std::string baseUrl() const;

  /// From now on `path` ("/ads2018/allcomman.xml") is answered with `answer`.
  void Set(const std::string& path, Answer answer);
  /// Makes `path`'s answer late by `seconds` (keeping what it answers).
  void Delay(const std::string& path, double seconds);
  /// Publishes the clock late answers wait on (see the top of this file).
  void SetTime(double seconds);
  /// Requests held back by a delay on the published clock right now.
  std::size_t Parked() const;
  /// How many requests for `path` have come in.
  int Requests(const std::string& path) const;
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ds

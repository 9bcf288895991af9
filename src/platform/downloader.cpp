/*
 * Runs HTTP transfers on one worker thread through curl's multi interface and publishes the
 * results on the thread that calls BeginFrame. Get queues a Transfer in incoming; the worker
 * starts it, drives it along with the others and moves it to finished; BeginFrame then copies the
 * outcome into the caller's Download. The mutex guards both queues and the stopping flag, while
 * the worker alone drives the transfers, so no network work happens under the lock.
 */
#include "platform/downloader.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ds {
namespace {

bool FetchableAddress(const std::string& url) {
  auto after = [&](std::string_view scheme) {
    return url.size() > scheme.size() && std::string_view(url).substr(0, scheme.size()) == scheme;
  };
  if (!after("http://") && !after("https://")) return false;
  // The unsigned type matters: as negative chars, bytes above 0x7f would count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One transfer, owned by the worker until it is finished, then by the main thread.
struct Transfer {
  // Shared, so the result has somewhere to go even if the caller lets go of its own pointer.
  std::shared_ptr<Download> target;
  std::string url;
  std::string body;
  std::string error;
  long status = 0;
  std::size_t cap = 0;
  bool overCap = false;
  CURL* easy = nullptr;
  // curl keeps pointers to this buffer and to the Transfer itself, so a Transfer must stay at one
  // address until its easy handle is cleaned up; the queues therefore move unique_ptrs.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Downloader::Impl {
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // asked for, not yet with the worker
  std::vector<std::unique_ptr<Transfer>> finished;  // done, waiting for the next frame
  bool stopping = false;
  std::atomic<std::size_t> running{0};
  CURLM* multi = nullptr;
  std::thread worker;
  DownloadLimits limits;

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A chunk that would cross the cap is dropped whole: with a cap of 100 and 90 bytes held, a
    // chunk of 20 leaves the body at 90.
    if (t->body.size() + n > t->cap) {
      t->overCap = true;
      return 0;  // stops the transfer
    }
    t->body.append(data, n);
    return n;
  }

  void Start(Transfer& t) {
    t.cap = limits.maxBytes;
    t.easy = curl_easy_init();
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps curl from using signals for timeouts, which does not suit a multi-threaded program.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutSeconds * 1000));
    // Catches only a size the server announces; Write enforces the cap on what really arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // The loopback address is never sent through a proxy the environment names.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "dinostomp");
    curl_multi_add_handle(multi, e);
  }

  void Finish(Transfer& t, CURLcode code) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    // Tested first, because a transfer stopped by Write ends with a general write error that would
    // hide the real reason.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      t.error = "answer over the " + std::to_string(t.cap) + " byte limit";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      t.error = "timed out";
    } else if (code != CURLE_OK) {
      t.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    } else if (t.status >= 400) {
      t.error = "HTTP " + std::to_string(t.status);
    }
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    while (true) {
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        for (auto& t : incoming) {
          Start(*t);
          active.push_back(std::move(t));
        }
        incoming.clear();
      }
      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
        // Copied before Finish, since removing the handle from the multi invalidates msg.
        const CURLcode code = msg->data.result;
        Finish(*done, code);
        for (auto it = active.begin(); it != active.end(); ++it)
          if (it->get() == done) {
            std::lock_guard lock(mutex);
            finished.push_back(std::move(*it));
            active.erase(it);
            break;
          }
        // Counted down only once the answer is queued, so whoever sees the count drop also
        // finds the answer waiting for the next frame.
        running.fetch_sub(1);
      }
      // Sleeps until there is socket activity, a wakeup or a second has passed. A wakeup sent
      // before the call still ends it at once, so a request queued just after the intake above is
      // not delayed.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Only started transfers hold easy handles, which must go before the buffers they point to.
    for (auto& t : active) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
    }
  }
};

Downloader::Downloader(DownloadLimits limits) : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->limits = limits;
  impl_->multi = curl_multi_init();
  // Started last, because the worker uses multi and limits right away.
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

Downloader::~Downloader() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  curl_multi_wakeup(impl_->multi);
  // The multi handle may be freed only after the worker, which uses it, has ended.
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
}

Downloader& Downloader::Ensure(Engine& engine) {
  if (Downloader* d = engine.GetSystem<Downloader>()) return *d;
  return engine.AddSystem<Downloader>();
}

std::shared_ptr<Download> Downloader::Get(std::string url) {
  auto download = std::make_shared<Download>(url);
  auto t = std::make_unique<Transfer>();
  t->target = download;
  t->url = std::move(url);
  std::lock_guard lock(impl_->mutex);
  if (!FetchableAddress(t->url)) {
    t->error = "not an http or https address";
    // A refused address takes the same route as a finished transfer, so its error also appears at
    // BeginFrame; it was never counted as running.
    impl_->finished.push_back(std::move(t));
    return download;
  }
  // Counted before the worker can see the transfer, so its decrement cannot come first and wrap
  // the unsigned count.
  impl_->running.fetch_add(1);
  impl_->incoming.push_back(std::move(t));
  curl_multi_wakeup(impl_->multi);
  return download;
}

std::size_t Downloader::Running() const { return impl_->running.load(); }
const DownloadLimits& Downloader::limits() const { return impl_->limits; }

void Downloader::BeginFrame() {
  std::vector<std::unique_ptr<Transfer>> done;
  {
    std::lock_guard lock(impl_->mutex);
    // Swapping keeps the lock short; the Downloads are filled in after it is released.
    done.swap(impl_->finished);
  }
  for (auto& t : done) {
    Download& d = *t->target;
    d.bytes_ = std::move(t->body);
    d.error_ = std::move(t->error);
    d.status_ = t->status;
    d.done_ = true;
  }
}

}  // namespace ds

#pragma once
// Uploads stored analytics events in batches on a thread of its own, in the capture format of
// the configured backend: POST <host>/batch/ with
// {"api_key": ..., "batch": [{"event", "distinct_id", "properties", "timestamp", "uuid"}]}.
//
// The thread reads the upload queue of the event database through its own connection. A batch
// leaves the queue only after a 2xx answer; refused connections, other answers and requests
// that exceed the timeout are retried after a delay that doubles up to a cap. The backend
// drops repeats by UUID, so a batch sent twice (after a crash between sending and deleting)
// counts once. Wake() says new events were committed. The destructor stops any request in
// flight and joins the thread.

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/analytics/upload_config.h"

namespace quorvane {

class EventUploader {
  public:
    struct Timing {
        int firstRetryMs = 2000;
        int maxRetryMs = 10 * 60 * 1000;
        int requestTimeoutMs = 15000;
        int batchSize = 100;
    };

    EventUploader(QString databasePath, UploadConfig config, Timing timing);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    void Wake();

    // The wait after `failures` failed attempts in a row (1 or more).
    [[nodiscard]] static int RetryDelayMs(int failures, const Timing& timing);

    // For tests and the log: batches accepted and attempts failed so far.
    [[nodiscard]] int UploadedBatches() const { return uploadedBatches_.load(); }
    [[nodiscard]] int FailedAttempts() const { return failedAttempts_.load(); }

  private:
    void Run(std::stop_token stop);

    const QString databasePath_;
    const UploadConfig config_;
    const Timing timing_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool woken_ = true;  // under mutex_; look once at start for what an earlier run left
    std::atomic<int> uploadedBatches_{0};
    std::atomic<int> failedAttempts_{0};
    std::jthread thread_;  // last: starts after, and is joined before, everything it uses
};

}  // namespace quorvane

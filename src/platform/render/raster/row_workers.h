// Row workers: a few threads that share out the bands of rows of one drawing. Bands of one
// frame touch disjoint rows, so they need no locks; the caller draws bands too and waits.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt::raster {

class RowWorkers {
 public:
  // `threads` in all, the caller's included; 1 (or less) draws everything on the caller.
  explicit RowWorkers(int threads);
  ~RowWorkers();
  RowWorkers(const RowWorkers&) = delete;
  RowWorkers& operator=(const RowWorkers&) = delete;

  int threads() const { return static_cast<int>(pool_.size()) + 1; }
  // Call band(i) once for every i in [0, bands), spread over the threads; returns when all
  // are done.
  void run(int bands, const std::function<void(int)>& band);

  // Threads worth using here: the cores, at most four (more only fight over memory).
  static int defaultThreads();

 private:
  void work();
  void drain(std::unique_lock<std::mutex>& lock);

  std::vector<std::thread> pool_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* band_ = nullptr;
  int bands_ = 0, next_ = 0, busy_ = 0;
  unsigned generation_ = 0;
  bool stop_ = false;
};

}  // namespace rt::raster

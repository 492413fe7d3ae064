/*
 * Shares numbered bands out between the caller and a pool of waiting threads. run() sets up a job
 * under the mutex and bumps the generation to wake the pool; the caller and woken workers then
 * take band numbers from one counter in drain(). The caller returns once no band is still being
 * drawn.
 */
#include "platform/render/raster/row_workers.h"

#include <algorithm>

namespace rt::raster {

RowWorkers::RowWorkers(int threads) {
  for (int i = 1; i < threads; ++i) pool_.emplace_back([this] { work(); });
}

RowWorkers::~RowWorkers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : pool_) t.join();
}

int RowWorkers::defaultThreads() {
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// Take bands until none is left; the lock is held between bands, not while drawing.
void RowWorkers::drain(std::unique_lock<std::mutex>& lock) {
  while (next_ < bands_) {
    const int i = next_++;
    ++busy_;
    lock.unlock();
    (*band_)(i);
    lock.lock();
    if (--busy_ == 0 && next_ >= bands_) done_.notify_all();
  }
}

void RowWorkers::work() {
  std::unique_lock lock(mutex_);
  unsigned seen = generation_;
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    drain(lock);
  }
}

void RowWorkers::run(int bands, const std::function<void(int)>& band) {
  if (pool_.empty() || bands <= 1) {
    for (int i = 0; i < bands; ++i) band(i);
    return;
  }
  std::unique_lock lock(mutex_);
  band_ = &band;
  bands_ = bands;
  next_ = 0;
  ++generation_;
  wake_.notify_all();
  drain(lock);
  done_.wait(lock, [&] { return busy_ == 0; });
  // A worker waking between runs finds no band left, so it never reads this null.
  band_ = nullptr;
}

}  // namespace rt::raster

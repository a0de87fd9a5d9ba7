/*
 * Runs one job on several threads at once by publishing it under a mutex with a new generation
 * number, which parked threads compare with the last one they saw.
 */
#include "platform/render/TileWorkers.h"

TileWorkers::~TileWorkers() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _start.notify_all();
    for (std::thread& t : _threads) t.join();
}

void TileWorkers::Run(int count, const std::function<void(int)>& job) {
    if (count <= 1) {
        job(0);
        return;
    }
    {
        std::unique_lock lock(_mutex);
        // The calling thread is worker 0, so a count of 4 needs three threads, numbered 1 to 3; a
        // later, smaller count leaves the extra ones parked.
        while (static_cast<int>(_threads.size()) < count - 1) {
            const int worker = static_cast<int>(_threads.size()) + 1;
            _threads.emplace_back([this, worker] { Loop(worker); });
        }
        _job = &job;
        _count = count;
        _running = count - 1;
        ++_generation;
    }
    _start.notify_all();
    job(0);
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _running == 0; });
    _job = nullptr;
}

void TileWorkers::Loop(int worker) {
    unsigned seen = 0;
    std::unique_lock lock(_mutex);
    for (;;) {
        _start.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        if (worker >= _count) continue;  // this job needs fewer workers
        const std::function<void(int)>* job = _job;
        // Released while the job runs, or the workers would take turns instead of working side by
        // side.
        lock.unlock();
        (*job)(worker);
        lock.lock();
        if (--_running == 0) _done.notify_one();
    }
}

#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads kept for drawing screen tiles: Run hands the same job to `count` workers
// (the calling thread is worker 0) and returns when all have finished it.
class TileWorkers {
public:
    TileWorkers() = default;
    ~TileWorkers();
    TileWorkers(const TileWorkers&) = delete;
    TileWorkers& operator=(const TileWorkers&) = delete;

    // job(worker) for worker 0 .. count-1, at once; threads are started on first need.
    void Run(int count, const std::function<void(int)>& job);

private:
    void Loop(int worker);

    std::mutex _mutex;
    std::condition_variable _start, _done;
    std::vector<std::thread> _threads;  // workers 1 and up
    const std::function<void(int)>* _job = nullptr;
    int _count = 0;    // workers taking part in the current job
    int _running = 0;  // of those, still at work
    unsigned _generation = 0;
    bool _stop = false;
};

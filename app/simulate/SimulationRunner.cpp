/*
 * Spreads every game of every setup over worker threads that draw task numbers from one shared
 * counter. Each task writes to its own slot, sized before the threads start, so results need no
 * lock; only the first exception is kept under a mutex. The calling thread reports progress, joins
 * the workers, then rethrows that exception or returns the results.
 */
#include "app/simulate/SimulationRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace brickyard {

std::vector<std::vector<GameResult>> SimulationRunner::Run(
    const std::vector<SimulatedGame::Setup>& setups, std::int64_t games, std::uint64_t seed,
    unsigned threads, const Progress& progress) {
    std::vector<std::vector<GameResult>> results(setups.size());
    if (games <= 0 || setups.empty()) return results;
    for (auto& list : results) list.resize(static_cast<std::size_t>(games));
    const std::int64_t total = games * static_cast<std::int64_t>(setups.size());
    std::atomic<std::int64_t> next{0};
    std::atomic<std::int64_t> done{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    std::atomic<bool> failed{false};

    const auto work = [&] {
        // With games = 100, task 250 is game 50 of setup 2.
        for (std::int64_t task = next++; task < total; task = next++) {
            const auto setup = static_cast<std::size_t>(task / games);
            const std::int64_t index = task % games;
            try {
                const std::uint64_t gameSeed =
                    SimulatedGame::Seed(seed, setups[setup].gameId, index);
                results[setup][static_cast<std::size_t>(index)] =
                    SimulatedGame::Play(setups[setup], gameSeed);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
                failed = true;
                // Later draws get total or more, so the other workers stop after their current
                // game.
                next = total;
            }
            ++done;
        }
    };
    // Never more workers than tasks: 8 threads for 3 tasks start 3.
    const auto count =
        static_cast<unsigned>(std::clamp<std::int64_t>(threads == 0 ? 1 : threads, 1, total));
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
    if (progress) {
        // Tasks skipped after a failure are never counted in done, so failed must end the wait
        // too.
        while (done < total && !failed) {
            progress(done, total);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
    if (progress) progress(done, total);
    return results;
}

}  // namespace brickyard

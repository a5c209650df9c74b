#include "batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "formats.h"
#include "progress.h"
#include "stream.h"
#include "system.h"

namespace nickgen {

using results::ChunkRows;
using results::Formatted;
using results::kSlack;
using results::RowWriter;

namespace {

// Every nickname is drawn kSlack bytes or more before its buffer's end, and a draw writes up to
// kOverrun bytes past the nickname.
static_assert(kSlack >= nickname::NicknameDrawer::kOverrun);

// An array of T that grows by doubling, kept across chunks.
template <typename T>
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { platform::sys::FreeLarge(data_, capacity_); }

  // Room for count elements (and one more), keeping the first kept of what it held.
  T* Grow(std::size_t kept, std::uint64_t count) {
    if (count > SIZE_MAX / sizeof(T) - 1) throw std::bad_alloc();
    std::size_t bytes = static_cast<std::size_t>(count + 1) * sizeof(T);
    if (capacity_ >= bytes) return data_;
    std::size_t grown = std::max(bytes, 2 * capacity_);
    auto* data = static_cast<T*>(platform::sys::AllocateLarge(grown));
    if (!data) throw std::bad_alloc();
    if (kept) std::memcpy(data, data_, kept * sizeof(T));
    platform::sys::FreeLarge(data_, capacity_);
    data_ = data;
    capacity_ = grown;
    return data_;
  }
  // Room for count elements; what it held is dropped.
  T* Prepare(std::uint64_t count) { return Grow(0, count); }
  T* data() const { return data_; }

 private:
  T* data_ = nullptr;
  std::size_t capacity_ = 0;  // bytes
};

// A nickname --unique drew again in place of the repeat at index, in the chunk's redrawn bytes.
struct Redrawn {
  std::uint32_t index;
  std::size_t start, size;
  nickname::ReadingMark mark;
};

struct Chunk {
  std::uint64_t number = 0;
  std::uint64_t first = 0;  // index of its first nickname in the batch
  std::uint32_t count = 0;
  Buffer<char> drawn;                   // the nicknames as drawn, back to back
  Buffer<std::string_view> nicknames;   // each of them, the redrawn ones in place of the repeats
  Buffer<nickname::ReadingMark> marks;  // with readings: how each nickname is read
  Buffer<std::uint64_t> fingerprints;   // with --unique
  Buffer<char> redrawnBytes;            // --unique's replacements, back to back
  std::vector<Redrawn> redrawn;
  std::uint64_t nextStream = 0;  // the next of the chunk's streams for a nickname drawn again
  bool exhausted = false;        // count was cut where no acceptable nickname came
  Buffer<char> bytes;            // what goes out
  Formatted out;
};

// What one thread needs to make chunks: draw, (with --unique) keep or redraw, format once.
class Maker {
 public:
  Maker(const BatchSettings& settings, std::uint32_t chunkSize, const std::atomic<bool>& stop)
      : settings_(settings), drawer_(*settings.drawer), chunkSize_(chunkSize), stop_(stop) {}

  void Place(Chunk& chunk, std::uint64_t number) const {
    chunk.number = number;
    chunk.first = number * chunkSize_;
    chunk.count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize_, settings_.count - chunk.first));
    chunk.exhausted = false;
  }

  // Draws the chunk's nicknames from its own stream, each drawn again (from the chunk's next
  // stream) while it holds a blocked word or, without --unique, is taken; false when stopped.
  // Every nickname is readable kSlack bytes past its start. Where settings.fruitless draws in a
  // row give nothing acceptable, the chunk ends before that nickname.
  bool Draw(Chunk& chunk) const {
    char* out = chunk.drawn.Prepare(drawer_.MaxBytes() * chunk.count + kSlack);
    std::string_view* nicknames = chunk.nicknames.Prepare(chunk.count);
    nickname::ReadingMark* marks = settings_.marks ? chunk.marks.Prepare(chunk.count) : nullptr;
    nickname::ReadingMark mark;
    std::uint64_t* fingerprints = settings_.unique ? chunk.fingerprints.Prepare(chunk.count) : nullptr;
    const std::uint64_t key = ChunkKey(settings_.seed, chunk.number);
    chunk.nextStream = chunk.count;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      if (Stopped()) return false;
      char* end = drawer_.Draw(out, NicknameStream(key, i), &mark);
      auto drawn = [&] { return std::string_view(out, static_cast<std::size_t>(end - out)); };
      if (!Acceptable(drawn())) {
        auto again = [&] {
          end = drawer_.Draw(out, NicknameStream(key, chunk.nextStream++), &mark);
          return drawn();
        };
        switch (nickname::DrawUntilAcceptable(
            settings_.fruitless, again, [this](std::string_view n) { return Acceptable(n); },
            [this] { return Stopped(); })) {
          case nickname::Redrawn::Acceptable:
            break;
          case nickname::Redrawn::Exhausted:
            chunk.count = i;
            chunk.exhausted = true;
            break;
          case nickname::Redrawn::Stopped:
            return false;
        }
      }
      if (chunk.exhausted) break;
      nicknames[i] = drawn();
      if (marks) marks[i] = mark;
      if (fingerprints) fingerprints[i] = nickname::Fingerprint(nicknames[i]);
      out = end;
    }
    chunk.redrawn.clear();
    return true;
  }

  // In chunk order, one chunk at a time: keeps the first of each nickname in the batch and
  // draws every repeat again until it is new. False when stopped.
  bool Keep(Chunk& chunk, nickname::FingerprintSet& seen) const {
    constexpr std::uint32_t kAhead = 32;
    const std::uint64_t* fingerprints = chunk.fingerprints.data();
    const std::uint64_t key = ChunkKey(settings_.seed, chunk.number);
    std::size_t size = 0;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      if (i + kAhead < chunk.count) seen.Prefetch(fingerprints[i + kAhead]);
      if (seen.Insert(fingerprints[i])) continue;
      // A redraw is the chunk's next stream after those drawn.
      char* start = nullptr;
      nickname::ReadingMark mark;
      std::size_t length = 0;
      auto again = [&] {
        start = chunk.redrawnBytes.Grow(size, size + drawer_.MaxBytes() + kSlack) + size;
        length = static_cast<std::size_t>(
            drawer_.Draw(start, NicknameStream(key, chunk.nextStream++), &mark) - start);
        return std::string_view(start, length);
      };
      auto acceptable = [this, &seen](std::string_view redrawn) {
        return !drawer_.Blocked(redrawn) && seen.Insert(nickname::Fingerprint(redrawn));
      };
      switch (nickname::DrawUntilAcceptable(settings_.fruitless, again, acceptable,
                                            [this] { return Stopped(); })) {
        case nickname::Redrawn::Acceptable:
          chunk.redrawn.push_back({i, size, length, mark});
          size += length;
          continue;
        case nickname::Redrawn::Exhausted:
          chunk.count = i;
          chunk.exhausted = true;
          break;
        case nickname::Redrawn::Stopped:
          return false;
      }
      break;
    }
    // The replacements take their places once their bytes move no more.
    for (const Redrawn& again : chunk.redrawn) {
      chunk.nicknames.data()[again.index] =
          std::string_view(chunk.redrawnBytes.data() + again.start, again.size);
      if (settings_.marks) chunk.marks.data()[again.index] = again.mark;
    }
    return true;
  }

  // Writes the chunk's nicknames, as they stand after Keep, in the output's format.
  void Format(Chunk& chunk) const {
    ChunkRows rows{{chunk.nicknames.data(), chunk.count},
                   settings_.marks ? chunk.marks.data() : nullptr,
                   chunk.first + 1};
    std::uint64_t bytes = 0;
    for (std::string_view nickname : rows.nicknames) bytes += nickname.size();
    chunk.out =
        settings_.writer->Write(rows, chunk.bytes.Prepare(settings_.writer->Room(bytes, chunk.count)));
  }

 private:
  bool Stopped() const { return stop_.load(std::memory_order_relaxed) || platform::sys::Interruption() != 0; }
  // Whether a nickname may be given as drawn: it holds no blocked word and, without --unique
  // (whose table holds the taken names), it is not taken.
  bool Acceptable(std::string_view nickname) const {
    return !drawer_.Blocked(nickname) &&
           !(settings_.taken && settings_.taken->Contains(nickname::Fingerprint(nickname)));
  }

  const BatchSettings& settings_;
  const nickname::NicknameDrawer& drawer_;
  const std::uint32_t chunkSize_;
  const std::atomic<bool>& stop_;
};

// Makes one chunk start to end, on the calling thread.
bool MakeChunk(const Maker& maker, Chunk& chunk, nickname::FingerprintSet* unique) {
  if (!maker.Draw(chunk)) return false;
  if (unique && !maker.Keep(chunk, *unique)) return false;
  maker.Format(chunk);
  return true;
}

// Writes chunks in order, each after what its format puts between it and the chunks before.
class ChunkWriter {
 public:
  ChunkWriter(const Output& out, const RowWriter& writer) : out_(out), writer_(writer) {}

  bool Write(const Chunk& chunk) {
    joint_.clear();
    writer_.Joint(chunk.out, written_, joint_);
    if (!joint_.empty() && !out_(joint_)) return false;
    if (!chunk.out.bytes.empty() && !out_(chunk.out.bytes)) return false;
    written_ = written_ || chunk.out.anyNonEmpty;
    return true;
  }

 private:
  const Output& out_;
  const RowWriter& writer_;
  std::string joint_;
  bool written_ = false;  // a nickname that is not empty went out
};

// The most a chunk can hold in all its buffers, for the longest nicknames the drawer makes.
std::uint64_t ChunkBytes(const BatchSettings& settings, std::uint32_t chunkSize) {
  const std::uint64_t count = std::uint64_t{chunkSize} + 1;
  const std::uint64_t nicknames = settings.drawer->MaxBytes() * chunkSize;
  std::uint64_t bytes =
      nicknames + kSlack + sizeof(std::string_view) * count + settings.writer->Room(nicknames, chunkSize);
  if (settings.marks) bytes += sizeof(nickname::ReadingMark) * count;
  if (settings.unique) bytes += sizeof(std::uint64_t) * count;
  return bytes;
}

std::uint64_t ChunkCount(std::uint64_t count, std::uint32_t size) {
  return count / size + (count % size != 0);
}

BatchStatus Failed() {
  return platform::sys::Interruption() ? BatchStatus::Interrupted : BatchStatus::WriteFailed;
}

BatchStatus MakeSerially(const BatchSettings& settings, std::uint32_t chunkSize, const Output& out,
                         Progress& progress) {
  std::atomic<bool> stop{false};
  Maker maker(settings, chunkSize, stop);
  ChunkWriter writer(out, *settings.writer);
  Chunk chunk;
  std::uint64_t chunks = ChunkCount(settings.count, chunkSize);
  for (std::uint64_t n = 0; n < chunks; ++n) {
    maker.Place(chunk, n);
    if (!MakeChunk(maker, chunk, settings.unique)) return BatchStatus::Interrupted;
    if (!writer.Write(chunk)) return Failed();
    progress.Advance(chunk.count);
    if (chunk.exhausted) return BatchStatus::Exhausted;
  }
  return BatchStatus::Done;
}

// Threads make chunks into a ring of slots; the calling thread writes them in order. A thread
// takes the next chunk only when its slot has been written, so memory stays at the slots'
// chunks however long the batch, and within kInFlightBytes however many threads were asked
// for. With --unique the threads take turns, in chunk order, for the check; drawing and
// formatting overlap.
class Pipeline {
 public:
  Pipeline(const BatchSettings& settings, std::uint32_t chunkSize, const Lanes& lanes)
      : settings_(settings),
        chunkSize_(chunkSize),
        chunks_(ChunkCount(settings.count, chunkSize)),
        slots_(static_cast<std::size_t>(lanes.slots)),
        jobs_(lanes.threads) {}

  // nullopt when no thread could be started.
  std::optional<BatchStatus> Run(const Output& out, Progress& progress) {
    std::vector<std::thread> threads;
    {
      platform::sys::InterruptionsElsewhere quiet;
      for (unsigned i = 0; i < jobs_; ++i) {
        try {
          threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
          break;  // as many as the system gives
        }
      }
    }
    if (threads.empty()) return std::nullopt;

    BatchStatus status = BatchStatus::Done;
    ChunkWriter writer(out, *settings_.writer);
    for (std::uint64_t n = 0; n < chunks_ && status == BatchStatus::Done; ++n) {
      Slot& slot = slots_[n % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        while (!stop_ && !(slot.ready && slot.chunk.number == n)) {
          if (writerReady_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
            lock.unlock();
            progress.Tick();
            lock.lock();
          }
          if (platform::sys::Interruption()) stop_ = true;
        }
        if (stop_) break;
      }
      if (!writer.Write(slot.chunk)) {
        status = Failed();
        break;
      }
      progress.Advance(slot.chunk.count);
      if (slot.chunk.exhausted) status = BatchStatus::Exhausted;
      {
        std::lock_guard lock(mutex_);
        slot.ready = false;
        written_ = n + 1;
      }
      workReady_.notify_all();
    }
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    workReady_.notify_all();
    for (auto& thread : threads) thread.join();
    if (status == BatchStatus::Done && written_ < chunks_) {
      // Out of memory on a thread (or anything else) ends the batch as it would on this one.
      if (failure_) std::rethrow_exception(failure_);
      status = BatchStatus::Interrupted;
    }
    return status;
  }

 private:
  struct Slot {
    Chunk chunk;
    bool ready = false;
  };

  void Work() {
    try {
      Maker maker(settings_, chunkSize_, stop_);
      for (;;) {
        std::uint64_t n;
        Slot* slot;
        {
          std::unique_lock lock(mutex_);
          workReady_.wait(lock,
                          [&] { return stop_ || next_ >= chunks_ || next_ < written_ + slots_.size(); });
          if (stop_ || next_ >= chunks_) return;
          n = next_++;
          slot = &slots_[n % slots_.size()];
        }
        maker.Place(slot->chunk, n);
        if (!maker.Draw(slot->chunk)) return;
        if (settings_.unique) {
          {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [&] { return stop_ || kept_ == n; });
            if (stop_) return;
          }
          bool kept = maker.Keep(slot->chunk, *settings_.unique);
          {
            std::lock_guard lock(mutex_);
            kept_ = n + 1;
          }
          workReady_.notify_all();
          if (!kept) return;
        }
        maker.Format(slot->chunk);
        {
          std::lock_guard lock(mutex_);
          slot->ready = true;
        }
        writerReady_.notify_one();
      }
    } catch (...) {
      Stop(std::current_exception());
    }
  }

  // Stops every thread for what went wrong on one; the writer hands it on.
  void Stop(std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = failure;
      stop_ = true;
    }
    workReady_.notify_all();
    writerReady_.notify_all();
  }

  const BatchSettings& settings_;
  const std::uint32_t chunkSize_;
  const std::uint64_t chunks_;
  std::vector<Slot> slots_;
  const unsigned jobs_;

  std::mutex mutex_;
  std::condition_variable workReady_;    // a slot came free, a turn for the check passed, or stop
  std::condition_variable writerReady_;  // a chunk is ready, or stop
  std::atomic<bool> stop_{false};        // set under mutex_; read without it while drawing
  std::exception_ptr failure_;           // what stopped a thread
  std::uint64_t next_ = 0;               // the next chunk to take
  std::uint64_t written_ = 0;            // chunks written
  std::uint64_t kept_ = 0;               // chunks past --unique's check
};

}  // namespace

std::uint32_t ChunkSize(std::uint64_t maxNicknameBytes) {
  std::uint64_t bytes = std::max<std::uint64_t>(1, maxNicknameBytes);
  return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(kChunkBytes / bytes, 1, kChunkNicknames));
}

Lanes LanesFor(unsigned jobs, std::uint64_t chunkBytes) {
  const std::uint64_t fit =
      std::max<std::uint64_t>(2, kInFlightBytes / std::max<std::uint64_t>(1, chunkBytes));
  const std::uint64_t slots = std::min<std::uint64_t>(2 * std::uint64_t{jobs}, fit);
  return {slots, static_cast<unsigned>(std::min<std::uint64_t>(jobs, std::max<std::uint64_t>(1, slots - 1)))};
}

BatchStatus MakeBatch(const BatchSettings& settings, const Output& out, Progress& progress) {
  try {
    std::uint64_t longest = settings.drawer->MaxBytes();
    std::uint32_t chunkSize = ChunkSize(longest);
    std::uint64_t chunks = ChunkCount(settings.count, chunkSize);
    unsigned jobs = static_cast<unsigned>(std::min<std::uint64_t>(settings.jobs, chunks));
    // Nicknames longer than a chunk's plan would multiply their memory by the threads: those are
    // made one at a time, which gives the same bytes.
    if (jobs > 1 && longest <= kChunkBytes) {
      Pipeline pipeline(settings, chunkSize, LanesFor(jobs, ChunkBytes(settings, chunkSize)));
      if (auto status = pipeline.Run(out, progress)) return *status;
    }
    return MakeSerially(settings, chunkSize, out, progress);
  } catch (const std::bad_alloc&) {
    return BatchStatus::OutOfMemory;
  } catch (const std::length_error&) {
    return BatchStatus::OutOfMemory;
  }
}

}  // namespace nickgen

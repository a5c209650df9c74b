#include "batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#endif

#include "fingerprint_set.h"
#include "progress.h"
#include "random.h"
#include "surname_tables.h"
#include "text.h"
#include "utf8_encoder.h"

namespace nickgen {

namespace {

using nickname::HeadKind;

// An array of T, grown only when a chunk needs more room, its old contents dropped. A large
// one comes straight from the system in huge pages where it gives them: a fault per 4 KiB page
// costs more here than filling the page.
template <typename T>
class Block {
 public:
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { Release(); }

  T* Prepare(std::uint64_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    std::size_t room = static_cast<std::size_t>(count) * sizeof(T);
    if (capacity_ < room) {
      Release();
      Allocate(room);
    }
    size = 0;
    return data_;
  }
  T* data() const { return data_; }
  void Swap(Block& other) {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
    std::swap(mapped_, other.mapped_);
    std::swap(size, other.size);
  }

  std::size_t size = 0;  // elements in use

 private:
  void Allocate(std::size_t room) {
#ifndef _WIN32
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (room >= kHugePage / 8) {
      std::size_t mapped = room / kHugePage * kHugePage + (room % kHugePage ? kHugePage : 0);
      if (mapped < room) throw std::bad_alloc();
      void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (memory == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
      madvise(memory, mapped, MADV_HUGEPAGE);
#endif
      data_ = static_cast<T*>(memory);
      capacity_ = mapped;
      mapped_ = true;
      return;
    }
#endif
    data_ = new T[room / sizeof(T) + 1];
    capacity_ = room;
  }

  void Release() {
#ifndef _WIN32
    if (mapped_) munmap(data_, capacity_);
#endif
    if (!mapped_) delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
  }

  T* data_ = nullptr;
  std::size_t capacity_ = 0;  // bytes
  bool mapped_ = false;
};

struct Chunk {
  std::uint64_t number = 0;
  std::uint64_t first = 0;  // index of its first nickname in the batch
  std::uint32_t count = 0;
  Block<char> gbk;
  Block<std::size_t> ends;
  Block<std::uint64_t> fingerprints;
  Block<char> bytes;           // what goes out
  Block<std::size_t> records;  // with --unique, where each nickname's record in bytes ends
  Block<char> spare;           // bytes being rewritten
  // Export format: nicknames before the first one that is not empty, and whether there is one.
  std::uint64_t leadingEmpty = 0;
  bool anyNonEmpty = false;
  bool replaced = false;  // --unique drew some nicknames again: the bytes must be redone

  std::string_view Nickname(std::uint32_t i) const {
    std::size_t start = i == 0 ? 0 : ends.data()[i - 1];
    return std::string_view(gbk.data() + start, ends.data()[i] - start);
  }
};

// What one thread needs to make chunks.
class Maker {
 public:
  Maker(const BatchSettings& settings, std::uint32_t chunkSize, const std::atomic<bool>& stop)
      : settings_(settings), chunkSize_(chunkSize), stop_(stop) {
    if (!settings.exportFormat) encoder_ = settings.utf8;
    planned_ = MaxNicknameBytes(settings.head, *settings.generation) * chunkSize;
  }

  void Place(Chunk& chunk, std::uint64_t number) const {
    chunk.number = number;
    chunk.first = number * chunkSize_;
    chunk.count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize_, settings_.count - chunk.first));
  }

  // Draws the chunk's nicknames, keeping each with its fingerprint for --unique's check, and
  // writes them out as if none were a repeat; false when stopped.
  bool Generate(Chunk& chunk) {
    StartChunk(chunk);
    char* gbk = chunk.gbk.Prepare(planned_);
    std::size_t* ends = chunk.ends.Prepare(chunk.count);
    std::uint64_t* fingerprints = chunk.fingerprints.Prepare(chunk.count);
    std::size_t size = 0;
    chunk.replaced = false;
    bool made = Emit(chunk, planned_, [&](std::uint32_t i, std::string_view& nickname) {
      if (stop_.load(std::memory_order_relaxed)) return false;
      scratch_.clear();
      nickname::AppendNickname(scratch_, settings_.head, *settings_.generation);
      std::memcpy(gbk + size, scratch_.data(), scratch_.size());
      nickname = std::string_view(gbk + size, scratch_.size());
      size += scratch_.size();
      ends[i] = size;
      fingerprints[i] = Fingerprint(scratch_);
      return true;
    });
    chunk.gbk.size = size;
    return made;
  }

  // In chunk order, one chunk at a time: keeps the first of each nickname in the batch and
  // draws every repeat again, from where the chunk's own draws ended, until it is new.
  // False when stopped.
  bool Commit(Chunk& chunk, FingerprintSet& seen) {
    replacements_.clear();
    constexpr std::uint32_t kAhead = 32;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      const std::uint64_t* fingerprints = chunk.fingerprints.data();
      if (i + kAhead < chunk.count) seen.Prefetch(fingerprints[i + kAhead]);
      if (seen.Insert(fingerprints[i])) continue;
      do {
        if (stop_.load(std::memory_order_relaxed)) return false;
        redraw_.clear();
        nickname::AppendNickname(redraw_, settings_.head, *settings_.generation);
      } while (!seen.Insert(Fingerprint(redraw_)));
      replacements_.emplace_back(i, redraw_);
    }
    if (replacements_.empty()) return true;
    bool emptiness = false;  // the export format's separators follow where empty nicknames are
    for (const auto& [i, nickname] : replacements_)
      emptiness |= nickname.empty() || chunk.Nickname(i).empty();
    if (!(settings_.exportFormat && emptiness)) {
      Patch(chunk);
      return true;
    }
    chunk.replaced = true;
    // Each replacement is no longer than the longest nickname: the whole still fits the plan.
    std::string gbk;
    gbk.reserve(chunk.gbk.size + chunk.gbk.size / 4);
    std::size_t next = 0, start = 0;
    std::size_t* ends = chunk.ends.data();
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      std::size_t end = ends[i];
      if (next < replacements_.size() && replacements_[next].first == i) {
        gbk += replacements_[next++].second;
      } else {
        gbk.append(chunk.gbk.data() + start, end - start);
      }
      start = end;
      ends[i] = gbk.size();
    }
    std::memcpy(chunk.gbk.data(), gbk.data(), gbk.size());
    chunk.gbk.size = gbk.size();
    return true;
  }

  // Puts each replacement's record where the repeat's was, copying the records between.
  void Patch(Chunk& chunk) {
    const std::size_t* records = chunk.records.data();
    const char* old = chunk.bytes.data();
    std::uint64_t room = chunk.bytes.size + 16;
    for (const auto& replacement : replacements_) {
      std::uint64_t n = replacement.second.size();
      room += (encoder_ ? 3 * n / 2 + 4 : n) + 22;
    }
    char* const begin = chunk.spare.Prepare(room);
    char* out = begin;
    std::size_t copied = 0;
    for (const auto& [i, nickname] : replacements_) {
      std::size_t start = i == 0 ? 0 : records[i - 1];
      std::memcpy(out, old + copied, start - copied);
      out += start - copied;
      out = Record(out, chunk.first + i + 1, nickname, i > chunk.leadingEmpty);
      copied = records[i];
    }
    std::memcpy(out, old + copied, chunk.bytes.size - copied);
    out += chunk.bytes.size - copied;
    chunk.spare.size = static_cast<std::size_t>(out - begin);
    chunk.bytes.Swap(chunk.spare);
  }

  // Draws the chunk's nicknames straight into the bytes that go out (without --unique);
  // false when stopped.
  bool GenerateFormatted(Chunk& chunk) {
    StartChunk(chunk);
    std::uint64_t most = MaxNicknameBytes(settings_.head, *settings_.generation);
    return Emit(chunk, most * chunk.count, [&](std::uint32_t, std::string_view& nickname) {
      if (stop_.load(std::memory_order_relaxed)) return false;
      scratch_.clear();
      nickname::AppendNickname(scratch_, settings_.head, *settings_.generation);
      nickname = scratch_;
      return true;
    });
  }

  // Writes the chunk's nicknames out again, after Commit replaced some.
  void Format(Chunk& chunk) {
    Emit(chunk, chunk.gbk.size, [&](std::uint32_t i, std::string_view& nickname) {
      nickname = chunk.Nickname(i);
      return true;
    });
  }

 private:
  void StartChunk(const Chunk& chunk) {
    if (settings_.seed) nickname::StartDeterministicChunk(*settings_.seed, chunk.number);
    nickname::SeedRandomFromClock();
  }

  // One nickname as it goes out: [ID TAB] nickname LF, or in the export format [CR LF]
  // nickname, the separator when something was written before it.
  char* Record(char* out, std::uint64_t id, std::string_view nickname, bool separator) const {
    if (settings_.exportFormat) {
      if (separator) {
        *out++ = '\r';
        *out++ = '\n';
      }
      std::memcpy(out, nickname.data(), nickname.size());
      return out + nickname.size();
    }
    if (settings_.numbered) {
      out = std::to_chars(out, out + 21, id).ptr;
      *out++ = '\t';
    }
    if (encoder_) {
      out = encoder_->Encode(nickname, out);
    } else {
      std::memcpy(out, nickname.data(), nickname.size());
      out += nickname.size();
    }
    *out++ = '\n';
    return out;
  }

  // Writes the chunk's nicknames, as next(i, nickname) gives them, in the output's format;
  // gbkBytes is the most bytes they take together. False when next says stop.
  template <typename Next>
  bool Emit(Chunk& chunk, std::uint64_t gbkBytes, Next next) {
    const std::uint64_t count = chunk.count;
    const bool numbered = settings_.numbered && !settings_.exportFormat;
    std::uint64_t room =
        (encoder_ ? 3 * gbkBytes / 2 + 4 * count : gbkBytes) + count * (numbered ? 22 : 2) + 16;
    char* const begin = chunk.bytes.Prepare(room);
    // With --unique, where each record ends, so that a repeat can be replaced in place.
    std::size_t* records = settings_.unique ? chunk.records.Prepare(count) : nullptr;
    char* out = begin;
    std::string_view nickname;
    // Like ExportText: a separator only once something was written.
    bool written = false;
    chunk.leadingEmpty = 0;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      if (!next(i, nickname)) return false;
      if (!written && nickname.empty()) ++chunk.leadingEmpty;
      out = Record(out, chunk.first + i + 1, nickname, written);
      written = written || !nickname.empty();
      if (records) records[i] = static_cast<std::size_t>(out - begin);
    }
    chunk.anyNonEmpty = written;
    chunk.bytes.size = static_cast<std::size_t>(out - begin);
    return true;
  }

  const BatchSettings& settings_;
  std::uint32_t chunkSize_;
  const std::atomic<bool>& stop_;
  const Utf8Encoder* encoder_ = nullptr;
  std::uint64_t planned_ = 0;
  std::string redraw_;
  std::string scratch_;
  std::vector<std::pair<std::uint32_t, std::string>> replacements_;
};

// Writes chunks in order; the export format's separators between chunks follow from what
// was written before.
class Writer {
 public:
  Writer(std::FILE* out, bool exportFormat) : out_(out), exportFormat_(exportFormat) {}

  bool Write(const Chunk& chunk) {
    if (exportFormat_ && written_) {
      static constexpr char kSeparators[] =
          "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r"
          "\n\r\n\r\n"
          "\r\n\r\n\r\n\r\n\r\n";
      std::uint64_t separators = chunk.leadingEmpty + (chunk.anyNonEmpty ? 1 : 0);
      while (separators > 0) {
        std::uint64_t n = std::min<std::uint64_t>(separators, (sizeof kSeparators - 1) / 2);
        if (!Put(kSeparators, static_cast<std::size_t>(2 * n))) return false;
        separators -= n;
      }
    }
    if (!Put(chunk.bytes.data(), chunk.bytes.size)) return false;
    written_ = written_ || chunk.anyNonEmpty;
    return true;
  }
  int error() const { return error_; }

 private:
  bool Put(const char* bytes, std::size_t size) {
    if (size == 0) return true;
    errno = 0;
    if (std::fwrite(bytes, 1, size, out_) == size) return true;
    error_ = errno ? errno : EIO;
    return false;
  }

  std::FILE* out_;
  bool exportFormat_;
  bool written_ = false;
  int error_ = 0;
};

std::uint64_t ChunkCount(std::uint64_t count, std::uint32_t size) {
  return count / size + (count % size != 0);
}

BatchResult MakeSerially(const BatchSettings& settings, std::uint32_t chunkSize, std::FILE* out,
                         Progress& progress) {
  std::atomic<bool> stop{false};
  Maker maker(settings, chunkSize, stop);
  Writer writer(out, settings.exportFormat);
  Chunk chunk;
  std::uint64_t chunks = ChunkCount(settings.count, chunkSize);
  for (std::uint64_t n = 0; n < chunks; ++n) {
    maker.Place(chunk, n);
    if (settings.unique) {
      maker.Generate(chunk);
      maker.Commit(chunk, *settings.unique);
      if (chunk.replaced) maker.Format(chunk);
    } else {
      maker.GenerateFormatted(chunk);
    }
    if (!writer.Write(chunk)) return {BatchResult::Status::WriteFailed, writer.error()};
    progress.Advance(chunk.count);
  }
  return {};
}

// Threads make chunks into a ring of slots; the calling thread writes them in order. A
// thread takes the next chunk only when its slot has been written, so memory stays at a few
// chunks per thread however long the batch.
class Pipeline {
 public:
  Pipeline(const BatchSettings& settings, std::uint32_t chunkSize, unsigned jobs)
      : settings_(settings),
        chunkSize_(chunkSize),
        chunks_(ChunkCount(settings.count, chunkSize)),
        slots_(2 * std::size_t{jobs}),
        jobs_(jobs) {}

  // nullopt when no thread could be started.
  std::optional<BatchResult> Run(std::FILE* out, Progress& progress) {
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < jobs_; ++i) {
      try {
        threads.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // as many as the system gives
      }
    }
    if (threads.empty()) return std::nullopt;

    BatchResult result;
    Writer writer(out, settings_.exportFormat);
    for (std::uint64_t n = 0; n < chunks_; ++n) {
      Slot& slot = slots_[n % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        while (!stop_ && !(slot.ready && slot.chunk.number == n)) {
          if (writerReady_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
            lock.unlock();
            progress.Tick();
            lock.lock();
          }
        }
        if (stop_) break;
      }
      if (!writer.Write(slot.chunk)) {
        result = {BatchResult::Status::WriteFailed, writer.error()};
        break;
      }
      progress.Advance(slot.chunk.count);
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
    // Out of memory on a thread (or anything else) ends the batch as it would on this one.
    if (failure_ && result.status == BatchResult::Status::Done && written_ < chunks_) {
      std::rethrow_exception(failure_);
    }
    return result;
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
        if (!settings_.unique) {
          if (!maker.GenerateFormatted(slot->chunk)) return;
        } else {
          if (!maker.Generate(slot->chunk)) return;
          {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [&] { return stop_ || committed_ == n; });
            if (stop_) return;
          }
          bool committed = maker.Commit(slot->chunk, *settings_.unique);
          {
            std::lock_guard lock(mutex_);
            committed_ = n + 1;
          }
          workReady_.notify_all();
          if (!committed) return;
          if (slot->chunk.replaced) maker.Format(slot->chunk);
        }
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
  std::condition_variable workReady_;    // a slot came free, a commit turn passed, or stop
  std::condition_variable writerReady_;  // a chunk is ready, or stop
  std::atomic<bool> stop_{false};        // set under mutex_; read without it while drawing
  std::exception_ptr failure_;           // what stopped a thread
  std::uint64_t next_ = 0;               // the next chunk to take
  std::uint64_t written_ = 0;            // chunks written
  std::uint64_t committed_ = 0;          // chunks past --unique's check
};

}  // namespace

std::uint64_t MaxNicknameBytes(HeadKind head, const nickname::GenerationOptions& generation) {
  std::uint64_t headBytes = 0;
  switch (head) {
    case HeadKind::None:
      break;
    case HeadKind::SingleSurname:
      headBytes = 2;
      break;
    case HeadKind::CompoundSurname:
    case HeadKind::CommonCompoundSurname: {
      static const std::uint64_t longest = [] {
        std::size_t bytes = 0;
        for (auto table : {nickname::CompoundSurnameText, nickname::CommonCompoundSurnameText}) {
          for (const auto& entry : nickname::SplitText(table, " ")) bytes = std::max(bytes, entry.size());
        }
        return bytes;
      }();
      headBytes = longest;
      break;
    }
    case HeadKind::Prefix:
      headBytes = generation.PrefixText.size();
      break;
  }
  // RandomInRange gives at most 32767 above the lower bound.
  std::int64_t lo = std::max<std::int32_t>(0, std::min(generation.LengthBound1, generation.LengthBound2));
  std::int64_t hi = std::max<std::int32_t>(0, std::max(generation.LengthBound1, generation.LengthBound2));
  hi = std::min<std::int64_t>(hi, lo + 32767);
  return headBytes + 2 * static_cast<std::uint64_t>(hi) + generation.SuffixText.size();
}

std::uint32_t ChunkSize(HeadKind head, const nickname::GenerationOptions& generation) {
  std::uint64_t bytes = std::max<std::uint64_t>(1, MaxNicknameBytes(head, generation));
  return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(kChunkBytes / bytes, 1, kChunkNicknames));
}

BatchResult MakeBatch(const BatchSettings& settings, std::FILE* out, Progress& progress) {
  try {
    std::uint32_t chunkSize = ChunkSize(settings.head, *settings.generation);
    std::uint64_t chunks = ChunkCount(settings.count, chunkSize);
    unsigned jobs = static_cast<unsigned>(std::min<std::uint64_t>(settings.jobs, chunks));
    // Nicknames longer than a chunk's plan would multiply their memory by the threads: those
    // are made one at a time, which gives the same bytes.
    bool huge = MaxNicknameBytes(settings.head, *settings.generation) > kChunkBytes;
    if (jobs > 1 && !huge) {
      Pipeline pipeline(settings, chunkSize, jobs);
      if (auto result = pipeline.Run(out, progress)) return *result;
    }
    return MakeSerially(settings, chunkSize, out, progress);
  } catch (const std::bad_alloc&) {
    return {BatchResult::Status::OutOfMemory, 0};
  } catch (const std::length_error&) {
    return {BatchResult::Status::OutOfMemory, 0};
  }
}

}  // namespace nickgen

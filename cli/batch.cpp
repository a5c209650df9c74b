#include "batch.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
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

#include "fingerprint_set.h"
#include "pinyin.h"
#include "progress.h"
#include "system.h"
#include "utf8_encoder.h"

namespace nickgen {

namespace {

// An array of T that grows by doubling, kept across chunks.
template <typename T>
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { sys::FreeLarge(data_, capacity_); }

  // Room for count elements (and one more), keeping the first kept of what it held.
  T* Grow(std::size_t kept, std::uint64_t count) {
    if (count > SIZE_MAX / sizeof(T) - 1) throw std::bad_alloc();
    std::size_t bytes = static_cast<std::size_t>(count + 1) * sizeof(T);
    if (capacity_ >= bytes) return data_;
    std::size_t grown = std::max(bytes, 2 * capacity_);
    auto* data = static_cast<T*>(sys::AllocateLarge(grown));
    if (!data) throw std::bad_alloc();
    if (kept) std::memcpy(data, data_, kept * sizeof(T));
    sys::FreeLarge(data_, capacity_);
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

// A nickname --unique drew again, in place of the repeat at index.
struct Redrawn {
  std::uint32_t index;
  std::string text;
  std::uint32_t head;  // bytes of its head
};

struct Chunk {
  std::uint64_t number = 0;
  std::uint64_t first = 0;  // index of its first nickname in the batch
  std::uint32_t count = 0;
  Buffer<char> gbk;  // the nicknames as drawn, back to back
  Buffer<std::size_t> ends;
  Buffer<std::uint64_t> fingerprints;
  Buffer<std::uint32_t> heads;   // with a reading: the bytes of each nickname's head
  std::vector<Redrawn> redrawn;  // --unique's replacements, in order
  Buffer<char> bytes;            // what goes out, in most formats
  std::string_view out;          // what goes out
  // Export format: nicknames before the first one that is not empty, and whether there is one.
  std::uint64_t leadingEmpty = 0;
  bool anyNonEmpty = false;
};

// What one thread needs to make chunks: draw, (with --unique) keep or redraw, format once.
class Maker {
 public:
  Maker(const BatchSettings& settings, std::uint32_t chunkSize, const std::atomic<bool>& stop)
      : settings_(settings), drawer_(*settings.drawer), chunkSize_(chunkSize), stop_(stop) {
    // Only a prefix or suffix can hold what CSV must quote or JSON escape.
    for (std::string_view text : {drawer_.Prefix(), drawer_.Suffix()}) {
      for (char c : text)
        special_ = special_ || c == ',' || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    }
    surnameHead_ = settings.head == nickname::HeadKind::SingleSurname ||
                   settings.head == nickname::HeadKind::CompoundSurname ||
                   settings.head == nickname::HeadKind::CommonCompoundSurname;
    // Short nicknames are copied a fixed number of bytes at a time, and when made of two-byte
    // codes only, converted to UTF-8 a fixed number of codes at a time.
    if (drawer_.MaxBytes() <= kShort) {
      copied_ = kShort;
      if (drawer_.CodesOnly()) codes_ = static_cast<std::size_t>(drawer_.MaxBytes() / 2);
    }
  }

  void Place(Chunk& chunk, std::uint64_t number) const {
    chunk.number = number;
    chunk.first = number * chunkSize_;
    chunk.count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(chunkSize_, settings_.count - chunk.first));
  }

  // Draws the chunk's nicknames from its own stream; false when stopped.
  bool Draw(Chunk& chunk) const {
    // A fixed-length copy or conversion reads up to kShort bytes past the last nickname's start.
    char* const gbk = chunk.gbk.Prepare(drawer_.MaxBytes() * chunk.count + kShort);
    std::size_t* ends = chunk.ends.Prepare(chunk.count);
    std::uint64_t* fingerprints = settings_.unique ? chunk.fingerprints.Prepare(chunk.count) : nullptr;
    const std::uint64_t key = ChunkKey(settings_.seed, chunk.number);
    std::uint32_t* heads = settings_.pinyin ? chunk.heads.Prepare(chunk.count) : nullptr;
    char* out = gbk;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      if (Stopped()) return false;
      char* start = out;
      char* headEnd = nullptr;
      out = drawer_.Draw(out, NicknameStream(key, i), heads ? &headEnd : nullptr);
      if (heads) heads[i] = static_cast<std::uint32_t>(headEnd - start);
      ends[i] = static_cast<std::size_t>(out - gbk);
      if (fingerprints)
        fingerprints[i] = Fingerprint(std::string_view(start, static_cast<std::size_t>(out - start)));
    }
    chunk.redrawn.clear();
    return true;
  }

  // In chunk order, one chunk at a time: keeps the first of each nickname in the batch and
  // draws every repeat again until it is new. False when stopped.
  bool Keep(Chunk& chunk, FingerprintSet& seen) const {
    constexpr std::uint32_t kAhead = 32;
    const std::uint64_t* fingerprints = chunk.fingerprints.data();
    const std::uint64_t key = ChunkKey(settings_.seed, chunk.number);
    std::uint64_t next = chunk.count;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      if (i + kAhead < chunk.count) seen.Prefetch(fingerprints[i + kAhead]);
      if (seen.Insert(fingerprints[i])) continue;
      // A redraw is the chunk's next nickname after the ones it holds and those drawn again.
      Redrawn again{i, {}, 0};
      do {
        if (Stopped()) return false;
        again.text.clear();
        again.head = static_cast<std::uint32_t>(drawer_.Append(again.text, NicknameStream(key, next++)));
      } while (!seen.Insert(Fingerprint(again.text)));
      chunk.redrawn.push_back(std::move(again));
    }
    return true;
  }

  // Writes the chunk's nicknames, as they stand after Keep, in the output's format.
  void Format(Chunk& chunk) const {
    chunk.leadingEmpty = 0;
    chunk.anyNonEmpty = false;
    if (Rows()) {
      FormatRows(chunk);
      return;
    }
    const std::size_t* ends = chunk.ends.data();
    std::uint64_t drawn = chunk.count ? ends[chunk.count - 1] : 0;
    for (const auto& again : chunk.redrawn) drawn += again.text.size();
    const std::uint64_t count = chunk.count;
    std::uint64_t room = (Encoder() ? 3 * drawn / 2 + 4 * count : drawn) +
                         count * (settings_.format == Format::Tsv ? 22 : 2) + kShort;
    char* const begin = chunk.bytes.Prepare(room);
    char* out = begin;
    bool written = false;  // like ExportText: a separator only once something was written
    EachNickname(chunk, [&](std::uint32_t i, std::string_view nickname, std::size_t, bool inChunk) {
      if (!written && nickname.empty()) ++chunk.leadingEmpty;
      out = Record(out, chunk.first + i + 1, nickname, written, inChunk);
      written = written || !nickname.empty();
    });
    chunk.anyNonEmpty = written;
    chunk.out = std::string_view(begin, static_cast<std::size_t>(out - begin));
  }

 private:
  bool Stopped() const { return stop_.load(std::memory_order_relaxed) || sys::Interruption() != 0; }

  // Calls f(i, nickname, head bytes, whether it lies in the chunk's buffer) for each nickname in
  // order, the redrawn ones in place of the repeats they replace.
  template <typename F>
  void EachNickname(const Chunk& chunk, F f) const {
    const char* gbk = chunk.gbk.data();
    const std::size_t* ends = chunk.ends.data();
    const std::uint32_t* heads = settings_.pinyin ? chunk.heads.data() : nullptr;
    std::size_t next = 0;
    for (std::uint32_t i = 0; i < chunk.count; ++i) {
      if (next < chunk.redrawn.size() && chunk.redrawn[next].index == i) {
        const Redrawn& again = chunk.redrawn[next++];
        f(i, std::string_view(again.text), again.head, false);
        continue;
      }
      std::size_t start = i == 0 ? 0 : ends[i - 1];
      f(i, std::string_view(gbk + start, ends[i] - start), heads ? heads[i] : 0, true);
    }
  }

  // The formats made row by row into text: CSV, JSON lines, and any with a reading.
  bool Rows() const {
    return settings_.pinyin || settings_.format == Format::Csv || settings_.format == Format::Jsonl;
  }

  void FormatRows(Chunk& chunk) const {
    const bool csv = settings_.format == Format::Csv, json = settings_.format == Format::Jsonl;
    const PinyinReader* pinyin = settings_.pinyin;
    const Utf8Encoder* encoder = Encoder();
    std::size_t size = 0;
    char* base = chunk.bytes.Grow(0, 64);
    auto put = [&](std::string_view text) {
      base = chunk.bytes.Grow(size, size + text.size());
      std::memcpy(base + size, text.data(), text.size());
      size += text.size();
    };
    if (chunk.number == 0 && csv) put(pinyin ? "id,nickname,pinyin\r\n" : "id,nickname\r\n");
    std::string nicknameText, reading, row;  // for nicknames that need quotes or escapes
    EachNickname(chunk, [&](std::uint32_t i, std::string_view nickname, std::size_t head, bool inChunk) {
      std::size_t surname = surnameHead_ ? head : 0;
      std::uint64_t id = chunk.first + i + 1;
      if (!special_) {
        // Nothing to quote or escape: straight into the buffer.
        std::size_t most =
            48 + Utf8Encoder::MaxSize(nickname.size()) + (pinyin ? pinyin->MaxSize(nickname.size()) : 0);
        base = chunk.bytes.Grow(size, size + most);
        char* out = base + size;
        char* const start = out;
        if (json) out = Put(out, "{\"id\":");
        if (json || csv || settings_.format == Format::Tsv) out = std::to_chars(out, out + 21, id).ptr;
        out = Put(out, json ? ",\"nickname\":\"" : csv ? "," : settings_.format == Format::Tsv ? "\t" : "");
        if (!encoder) {
          out = Put(out, nickname);
        } else {
          out = inChunk && codes_ ? encoder->EncodeCodes(nickname, codes_, out)
                                  : encoder->Encode(nickname, out);
        }
        if (pinyin) {
          out = Put(out, json ? "\",\"pinyin\":\"" : csv ? "," : "\t");
          out = pinyin->Write(nickname, surname, out);
        }
        out = Put(out, json ? "\"}\n" : csv ? "\r\n" : "\n");
        size += static_cast<std::size_t>(out - start);
        return;
      }
      nicknameText.resize(Utf8Encoder::MaxSize(nickname.size()));
      char* end =
          encoder ? encoder->Encode(nickname, nicknameText.data()) : Put(nicknameText.data(), nickname);
      nicknameText.resize(static_cast<std::size_t>(end - nicknameText.data()));
      reading.clear();
      if (pinyin) pinyin->Read(nickname, surname, reading);
      row.clear();
      char number[24];
      std::string_view idText(number,
                              static_cast<std::size_t>(std::to_chars(number, number + 24, id).ptr - number));
      if (csv) {
        row.append(idText).append(",");
        CsvField(row, nicknameText);
        if (pinyin) CsvField(row.append(","), reading);
        row += "\r\n";
      } else if (json) {
        row.append("{\"id\":").append(idText).append(",\"nickname\":");
        JsonString(row, nicknameText);
        if (pinyin) JsonString(row.append(",\"pinyin\":"), reading);
        row += "}\n";
      } else {  // text or TSV: the prefix and suffix hold no tab or line break there
        if (settings_.format == Format::Tsv) row.append(idText).append("\t");
        row.append(nicknameText);
        if (pinyin) row.append("\t").append(reading);
        row += "\n";
      }
      put(row);
    });
    chunk.out = std::string_view(base, size);
  }

  static char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }

  // RFC 4180: quoted when it holds a comma, a quote or a line break, quotes doubled. No GBK trail
  // byte is one of those, so GBK text is looked through as it is.
  static void CsvField(std::string& text, std::string_view field) {
    bool plain = true;
    for (char c : field) plain = plain && c != ',' && c != '"' && c != '\r' && c != '\n';
    if (plain) {
      text += field;
      return;
    }
    text += '"';
    for (char c : field) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }

  static void JsonString(std::string& text, std::string_view utf8) {
    text += '"';
    for (char c : utf8) {
      auto b = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        text += '\\';
        text += c;
      } else if (b < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
        text += escaped;
      } else {
        text += c;
      }
    }
    text += '"';
  }
  const Utf8Encoder* Encoder() const { return settings_.format == Format::Export ? nullptr : settings_.utf8; }

  // One nickname as it goes out: [ID TAB] nickname LF, or in the export format [CR LF] nickname,
  // the separator when something was written before it. inChunk: the nickname lies in the chunk's
  // buffer, where a fixed-length copy or conversion may read past its end.
  char* Record(char* out, std::uint64_t id, std::string_view nickname, bool separator, bool inChunk) const {
    if (settings_.format == Format::Export) {
      if (separator) {
        *out++ = '\r';
        *out++ = '\n';
      }
      return Copy(out, nickname, inChunk);
    }
    if (settings_.format == Format::Tsv) {
      out = std::to_chars(out, out + 21, id).ptr;
      *out++ = '\t';
    }
    if (const Utf8Encoder* encoder = Encoder()) {
      out = inChunk && codes_ ? encoder->EncodeCodes(nickname, codes_, out) : encoder->Encode(nickname, out);
    } else {
      out = Copy(out, nickname, inChunk);
    }
    *out++ = '\n';
    return out;
  }

  // A copy of a constant length is a few moves; one of the nickname's own length would branch on
  // it, and the lengths are random. What lands past the end is written over by what comes next.
  char* Copy(char* out, std::string_view nickname, bool inChunk) const {
    if (inChunk && copied_ == kShort) {
      std::memcpy(out, nickname.data(), kShort);
    } else {
      std::memcpy(out, nickname.data(), nickname.size());
    }
    return out + nickname.size();
  }

  static constexpr std::size_t kShort = 32;  // bytes

  const BatchSettings& settings_;
  const NicknameDrawer& drawer_;
  const std::uint32_t chunkSize_;
  const std::atomic<bool>& stop_;
  bool surnameHead_ = false;  // the head is a table surname, read as one
  bool special_ = false;      // a nickname may need quotes (CSV) or escapes (JSON)
  std::size_t copied_ = 0;    // kShort for a fixed-length copy, else 0
  std::size_t codes_ = 0;     // codes of a fixed-length conversion to UTF-8, else 0
};

// Makes one chunk start to end, on the calling thread.
bool MakeChunk(const Maker& maker, Chunk& chunk, FingerprintSet* unique) {
  if (!maker.Draw(chunk)) return false;
  if (unique && !maker.Keep(chunk, *unique)) return false;
  maker.Format(chunk);
  return true;
}

// Writes chunks in order; the export format's separators between chunks follow from what was
// written before.
class Writer {
 public:
  Writer(Output& out, Format format) : out_(out), export_(format == Format::Export) {}

  bool Write(const Chunk& chunk) {
    if (export_ && written_) {
      static constexpr std::string_view kSeparators =
          "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
      std::uint64_t separators = chunk.leadingEmpty + (chunk.anyNonEmpty ? 1 : 0);
      while (separators > 0) {
        std::uint64_t n = std::min<std::uint64_t>(separators, kSeparators.size() / 2);
        if (!out_.Write(kSeparators.substr(0, static_cast<std::size_t>(2 * n)))) return false;
        separators -= n;
      }
    }
    if (!chunk.out.empty() && !out_.Write(chunk.out)) return false;
    written_ = written_ || chunk.anyNonEmpty;
    return true;
  }

 private:
  Output& out_;
  bool export_;
  bool written_ = false;
};

std::uint64_t ChunkCount(std::uint64_t count, std::uint32_t size) {
  return count / size + (count % size != 0);
}

BatchStatus Failed() { return sys::Interruption() ? BatchStatus::Interrupted : BatchStatus::WriteFailed; }

BatchStatus MakeSerially(const BatchSettings& settings, std::uint32_t chunkSize, Output& out,
                         Progress& progress) {
  std::atomic<bool> stop{false};
  Maker maker(settings, chunkSize, stop);
  Writer writer(out, settings.format);
  Chunk chunk;
  std::uint64_t chunks = ChunkCount(settings.count, chunkSize);
  for (std::uint64_t n = 0; n < chunks; ++n) {
    maker.Place(chunk, n);
    if (!MakeChunk(maker, chunk, settings.unique)) return BatchStatus::Interrupted;
    if (!writer.Write(chunk)) return Failed();
    progress.Advance(chunk.count);
  }
  return BatchStatus::Done;
}

// Threads make chunks into a ring of slots; the calling thread writes them in order. A thread
// takes the next chunk only when its slot has been written, so memory stays at a few chunks per
// thread however long the batch. With --unique the threads take turns, in chunk order, for the
// check; drawing and formatting overlap.
class Pipeline {
 public:
  Pipeline(const BatchSettings& settings, std::uint32_t chunkSize, unsigned jobs)
      : settings_(settings),
        chunkSize_(chunkSize),
        chunks_(ChunkCount(settings.count, chunkSize)),
        slots_(2 * std::size_t{jobs}),
        jobs_(jobs) {}

  // nullopt when no thread could be started.
  std::optional<BatchStatus> Run(Output& out, Progress& progress) {
    std::vector<std::thread> threads;
    {
      sys::InterruptionsElsewhere quiet;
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
    Writer writer(out, settings_.format);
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
          if (sys::Interruption()) stop_ = true;
        }
        if (stop_) break;
      }
      if (!writer.Write(slot.chunk)) {
        status = Failed();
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

BatchStatus MakeBatch(const BatchSettings& settings, Output& out, Progress& progress) {
  try {
    std::uint64_t longest = settings.drawer->MaxBytes();
    std::uint32_t chunkSize = ChunkSize(longest);
    std::uint64_t chunks = ChunkCount(settings.count, chunkSize);
    unsigned jobs = static_cast<unsigned>(std::min<std::uint64_t>(settings.jobs, chunks));
    // Nicknames longer than a chunk's plan would multiply their memory by the threads: those are
    // made one at a time, which gives the same bytes.
    if (jobs > 1 && longest <= kChunkBytes) {
      Pipeline pipeline(settings, chunkSize, jobs);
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

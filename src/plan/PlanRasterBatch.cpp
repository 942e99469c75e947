// The batch of figures drawn in horizontal bands by a few threads once they
// are recorded, and the pool of those threads.
#include "plan/PlanRaster.h"
#include "plan/PlanRasterInternals.h"
#include "platform/Processor_Count.h"
#include "platform/Vector_Paths.h"

#if BROLVEX_SSE2
#include <immintrin.h>
#endif
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brolvex {

using namespace raster;


// The figures of a batch in the order recorded, in blocks that stay where
// they are. A text is kept as its characters' glyphs (from the cache, which
// keeps them where they are while a batch holds them), all in one block of
// glyphs, and the pen's start: each band that draws it places them, so
// that laying texts out is shared among the threads as their blending is.
// A figure fills one cache line of its own.
struct alignas(64) Raster_Batch_Store_Figure {
  enum Kind : uchar { Line, Circle, Arc, Text } kind;
  uchar style;   // a line's style; a circle's fill
  QRgb colour, fill;
  int top;             // a text's top row
  int first, count;    // a text's glyphs, one for each character
  // A line's ends; a circle's centre and radius; an arc's centre, radius,
  // first angle and sweep; a text's pen start.
  Double a, b, c, d, e;
};
static_assert(sizeof(Raster_Batch_Store_Figure) == 64);

struct Raster_Batch_Store {
  using Figure = Raster_Batch_Store_Figure;
  static constexpr std::size_t BlockSize = 1024, GlyphBlockSize = 4096, Blocks = 4096;
  // A batch smaller than this (a millisecond's drawing or so) is drawn by
  // the recording thread alone: waking the others would cost more, and on
  // a busy machine a woken thread may hold its band for a while.
  static constexpr std::size_t StartThreadsAt = 16 * BlockSize;
  bool Threads_Pay() const { return count >= StartThreadsAt; }
  struct Block {
    Figure figures[BlockSize];
  };
  struct Glyph_Block {
    const Glyph* glyphs[GlyphBlockSize];
  };
  std::unique_ptr<Block> blocks[Blocks];
  std::unique_ptr<Glyph_Block> glyph_blocks[Blocks];
  std::size_t count = 0;         // figures recorded
  std::size_t glyph_count = 0;   // glyph places taken
  // Odd while the bands of a drawing may be taken by the helping threads;
  // one more when it ends. A thread that wakes late for a drawing finds
  // its number passed and leaves the bands alone.
  std::atomic<std::uint64_t> drawing_number{0};
  bool held = false, drawing = false;
  int helpers = 0;   // the pool's threads that help with this batch
  // The last drawing was drawn by the threads, so this one likely is too:
  // its figures are then written past the recording thread's caches
  // straight to memory, where the threads read them. Written through the
  // caches, each record would first be taken back from the caches of the
  // threads that read it the time before, a wait on every figure.
  bool stream = false;
  // The bands: each thread takes a band that is free and draws what it
  // lists that is published and not drawn yet, until none is left, so
  // that a thread held up by the machine delays its one band while the
  // others go on. Once a batch has as many figures as pay the threads,
  // they start while it records: every PublishEvery figures the runs
  // listed so far are published to them, and a band is drawn up to there
  // (and put back, free for any thread to go on with later) while the
  // recording thread records the next; when every figure is recorded,
  // all is published and each band is drawn to its end.
  // Each band lists the figures that reach it as they are recorded (by the
  // rows each may write, first and last, widened a little), so that it
  // reads only its own; with one band it draws the figures themselves.
  // Figures come in runs that reach the same bands (a column of points, a
  // line's neighbours): a band lists its runs.
  struct Run {
    std::uint32_t first, end;   // figures [first, end)
  };
  static constexpr std::size_t ListBlockSize = 4096, ListBlocks = BlockSize * Blocks / ListBlockSize;
  struct List_Block {
    Run runs[ListBlockSize];
  };
  // What the threads share and what only the recording thread writes lie
  // on lines of their own.
  struct Band {
    enum State : int { Free, Taken, Drawn };
    alignas(64) std::atomic<int> state{Free};
    Rows rows{0, 0};
    std::atomic<std::size_t> published{0};   // the runs the threads may draw
    std::atomic<std::size_t> drawn{0};       // of them drawn, by the thread holding the band
    alignas(64) std::size_t count = 0;    // the runs listed (by the recording thread)
    alignas(64) std::unique_ptr<List_Block> lists[ListBlocks];
    void List(Run run) {
      std::unique_ptr<List_Block>& block = lists[count / ListBlockSize];
      if (!block) block = std::make_unique<List_Block>();
      block->runs[count % ListBlockSize] = run;
      ++count;
    }
    const Run& Listed(std::size_t k) const { return lists[k / ListBlockSize]->runs[k % ListBlockSize]; }
  };
  // Shared with the helping threads, which may still hold the list of an
  // earlier drawing when a batch with more bands makes a new one.
  std::shared_ptr<Band[]> band_list;
  int bands = 1, band_room = 0;
  int height = 0;   // the target's rows
  static constexpr std::size_t PublishEvery = 4 * BlockSize;
  // The drawing started while the batch records, if it has started.
  bool early = false;
  // One more at each publish, for the threads waiting for figures; and
  // whether the last publish holds every figure.
  alignas(64) std::atomic<std::uint32_t> news{0};
  std::atomic<bool> recorded{true};
  std::vector<int> band_of_row;
  // The run being recorded, from figure run_start on, that reaches the
  // bands run_first to run_last; not listed yet.
  int run_first = 0, run_last = -1;
  std::size_t run_start = 0;

  const Figure& At(std::size_t i) const { return blocks[i / BlockSize]->figures[i % BlockSize]; }

  // The list of `n` bands, one after the other over the rows [top, top + rows),
  // none listing a run yet.
  void Lay_Bands(int n, int top, int rows) {
    if (n > band_room) {
      band_list = std::shared_ptr<Band[]>(new Band[std::size_t(n)]);
      band_room = n;
    }
    for (int k = 0; k < n; ++k) {
      band_list[k].rows = {top + int(Long(rows) * k / n), top + int(Long(rows) * (k + 1) / n)};
      band_list[k].count = 0;
    }
  }

  // Lists figure i on the bands the rows it may write reach: those whose
  // rows [top, bottom) have last >= top and first < bottom (an end that is
  // not a number reaches every band that way).
  void List_On_Bands(std::size_t i, float first_row, float last_row) {
    if (bands == 1) return;
    // Band rows are whole numbers: a row r >= 0 is below the bottom of the
    // band holding row floor(r) and of those after it, and at or past the
    // top of that band and of those before it.
    int first = 0, last = bands - 1;
    if (first_row >= 0) first = first_row < float(height) ? band_of_row[std::size_t(first_row)] : bands;
    if (last_row < float(height)) last = last_row >= 0 ? band_of_row[std::size_t(last_row)] : -1;
    if (first == run_first && last == run_last) return;
    List_Run(i);
    run_first = first;
    run_last = last;
  }
  // Lists the run being recorded up to figure `end` on its bands; the run
  // goes on from there.
  void List_Run(std::size_t end) {
    if (end > run_start)
      for (int k = run_first; k <= run_last; ++k) band_list[k].List({std::uint32_t(run_start), std::uint32_t(end)});
    run_start = end;
  }
  // Puts figure f in its place, the next.
  void Write(const Figure& f) {
    Figure* to = &blocks[count / BlockSize]->figures[count % BlockSize];
#if BROLVEX_SSE2
    if (stream) {
      const __m128i* from = reinterpret_cast<const __m128i*>(&f);
      __m128i* line = reinterpret_cast<__m128i*>(to);
      for (int k = 0; k < 4; ++k) _mm_stream_si128(line + k, _mm_loadu_si128(from + k));
      return;
    }
#endif
    *to = f;
  }
};

namespace {

Raster_Batch_Store& Batch_Store() {
  static Raster_Batch_Store store;
  return store;
}

// What a drawing thread keeps for the texts it draws: the glyphs of one
// placed and its mask.
struct Text_Scratch {
  std::vector<Placed_Glyph> placed = std::vector<Placed_Glyph>(Raster_Batch_Store::GlyphBlockSize);
  Text_Mask mask;
};

// One figure on the band's rows.
void Draw_Figure(const Raster_Target& t, Rows rows, const Raster_Batch_Store& s,
                 const Raster_Batch_Store::Figure& f, Text_Scratch& scratch) {
  switch (f.kind) {
    case Raster_Batch_Store::Figure::Line: Draw_Line(t, rows, f.a, f.b, f.c, f.d, f.colour, f.style); break;
    case Raster_Batch_Store::Figure::Circle:
      Draw_Circle(t, rows, f.a, f.b, f.c, f.colour, f.style != 0, f.fill);
      break;
    case Raster_Batch_Store::Figure::Arc: Draw_Arc_Lines(t, rows, f.a, f.b, f.c, f.d, f.e, f.colour); break;
    case Raster_Batch_Store::Figure::Text: {
      const Glyph* const* glyphs =
          s.glyph_blocks[std::size_t(f.first) / s.GlyphBlockSize]->glyphs + std::size_t(f.first) % s.GlyphBlockSize;
      const std::size_t inked = Place_Glyphs(glyphs, std::size_t(f.count), f.a, scratch.placed.data());
      if (inked > 0) Blend_Text(t, rows, scratch.placed.data(), inked, f.top, f.colour, scratch.mask);
      break;
    }
  }
}

// One drawing as a helping thread sees it: the batch's figures, or with
// `job` the job run on each band's rows.
struct Drawing {
  Raster_Target target;
  std::shared_ptr<Raster_Batch_Store::Band[]> band_list;
  int bands = 1;
  int helpers = 0;   // the pool's first threads that take part
  std::uint64_t number = 0;
  const std::function<void(int, int)>* job = nullptr;
};

void Set_State(Raster_Batch_Store::Band& b, int state) {
  b.state.store(state, std::memory_order_release);
  b.state.notify_all();
}

// Draws what band b lists that is published and not drawn yet (the caller
// has taken it), and what is published meanwhile; then leaves it drawn
// once every figure is published, else free for any thread to go on with.
void Draw_Band(const Drawing& d, const Raster_Batch_Store& s, Raster_Batch_Store::Band& b, Text_Scratch& scratch) {
  if (d.job) {
    (*d.job)(b.rows.top, b.rows.bottom);
    Set_State(b, Raster_Batch_Store::Band::Drawn);
    return;
  }
  for (;;) {
    // Read before the runs published: once it is set, they are all.
    const bool over = s.recorded.load(std::memory_order_acquire);
    const std::size_t from = b.drawn.load(std::memory_order_relaxed);
    const std::size_t upto = b.published.load(std::memory_order_acquire);
    for (std::size_t k = from; k < upto; ++k) {
      const Raster_Batch_Store::Run run = b.Listed(k);
      for (std::size_t i = run.first; i < run.end; ++i) Draw_Figure(d.target, b.rows, s, s.At(i), scratch);
    }
    b.drawn.store(upto, std::memory_order_relaxed);
    if (over) {
      Set_State(b, Raster_Batch_Store::Band::Drawn);
      return;
    }
    if (b.published.load(std::memory_order_acquire) == upto) {
      Set_State(b, Raster_Batch_Store::Band::Free);
      return;
    }
  }
}

// True when this thread has taken the band, which was free.
bool Take(Raster_Batch_Store::Band& b) {
  int free = Raster_Batch_Store::Band::Free;
  return b.state.load(std::memory_order_relaxed) == free &&
         b.state.compare_exchange_strong(free, Raster_Batch_Store::Band::Taken, std::memory_order_acquire);
}

// Takes the free bands of the drawing that have figures to draw one after
// the other, from band `first` on, and draws each; while the batch
// records, again as more are published, waiting for them when none has
// any; until no band is free once all is published, or the drawing is over.
// While the batch records, the pool's thread `helper` keeps to its share
// of the bands, so that a band's rows stay in one processor's caches (the
// recording thread, -1, has none); then any thread takes any band.
void Help_Draw(const Drawing& d, Raster_Batch_Store& s, int first, int helper = -1) {
  thread_local Text_Scratch scratch;
  Raster_Batch_Store::Band* const list = d.band_list.get();
  for (;;) {
    const std::uint32_t seen = s.news.load(std::memory_order_acquire);
    const bool over = d.job || s.recorded.load(std::memory_order_acquire);
    bool drew = false;
    for (int j = 0; j < d.bands; ++j) {
      const int k = (first + j) % d.bands;
      Raster_Batch_Store::Band& b = list[k];
      if (!over && (k * d.helpers / d.bands != helper ||
                    b.published.load(std::memory_order_relaxed) == b.drawn.load(std::memory_order_relaxed)))
        continue;
      if (!Take(b)) continue;
      // Taken: unless the drawing ended meanwhile, the band is this thread's.
      if (s.drawing_number.load() != d.number) {
        Set_State(b, Raster_Batch_Store::Band::Free);
        return;
      }
      Draw_Band(d, s, b, scratch);
      drew = true;
    }
    if (over || s.drawing_number.load() != d.number) return;
    if (!drew) s.news.wait(seen, std::memory_order_acquire);
  }
}

// A few threads kept to help draw the bands of a batch: Start sets them
// going on a drawing. Each takes part in it from whenever it wakes up until
// no band is left; one that wakes after the end does nothing, so the
// recording thread never waits for a thread to wake, only for a band a
// thread is drawing.
class Band_Pool {
 public:
  explicit Band_Pool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
  }
  int Threads() const { return int(threads_.size()); }

  void Start(const Drawing& d) {
    {
      std::lock_guard lock(mutex_);
      drawing_ = d;
    }
    start_.notify_all();
  }

 private:
  void Work(int index) {
    std::uint64_t seen = 0;
    Raster_Batch_Store& s = Batch_Store();
    for (;;) {
      Drawing d;
      {
        std::unique_lock lock(mutex_);
        start_.wait(lock, [&] { return drawing_.number != seen; });
        d = drawing_;
        seen = d.number;
      }
      // The recording thread starts at the first band; each thread a band
      // of its own further on (in its share), the same each time, so that
      // the rows of its bands are in its caches from the drawing before.
      if (index < d.helpers) Help_Draw(d, s, (index + 1) * d.bands / (d.helpers + 1), index);
    }
  }

  std::mutex mutex_;
  std::condition_variable start_;
  std::vector<std::thread> threads_;
  Drawing drawing_;
};

// The threads that may help the recording thread draw: one for each
// processor it may run on but its own, up to four, none where it may run on
// one processor only.
int Helpers_Wanted() { return std::clamp(Processors_Allowed() - 1, 0, 4); }

// The pool of this process, made with the threads wanted then. A child
// forked from the program has none of its parent's threads and starts its
// own pool. The pool lives as long as the process (its threads wait in it
// to the end).
Band_Pool& Pool() {
  static Band_Pool* pool = nullptr;
  static pid_t owner = 0;
  if (!pool || owner != getpid()) {
    pool = new Band_Pool(Helpers_Wanted());
    owner = getpid();
  }
  return *pool;
}

// The pool's threads that help with a batch begun now: none while the
// recording thread is kept to one processor, and no more than there are
// processors free. A helper woken where every processor is taken waits its
// turn, and a band it has taken waits with it, which would leave the
// recording thread waiting for it; with no processor free the recording
// thread draws every band itself, in the time of one processor.
// A batch given its bands takes every helper the processors it may run on
// allow, whatever the machine runs now.
int Helpers_Now(bool bands_given) {
  const int wanted = std::min(Pool().Threads(), Helpers_Wanted());
  if (bands_given) return wanted;
  return std::clamp(Processors_Free_Now(), 0, wanted);
}

// Sets the pool's helpers going on the drawing's bands, none drawn yet,
// with `recorded` telling whether every figure is published.
void Start_Drawing(Raster_Batch_Store& s, Drawing& d, bool recorded) {
  // The drawing's number first: a late thread that takes a band freed
  // here sees the drawing is not its own.
  d.number = s.drawing_number.load() + 1;
  s.drawing_number.store(d.number);
  s.recorded.store(recorded, std::memory_order_release);
  for (int k = 0; k < d.bands; ++k) {
    Raster_Batch_Store::Band& b = d.band_list[k];
    b.drawn.store(0, std::memory_order_relaxed);
    b.published.store(recorded ? b.count : 0, std::memory_order_relaxed);
    b.state.store(Raster_Batch_Store::Band::Free, std::memory_order_release);
  }
  if (d.helpers > 0) Pool().Start(d);
}

// Publishes the runs the bands list to the drawing's threads; `last` when
// every figure is recorded.
void Publish(Raster_Batch_Store& s, bool last) {
#if BROLVEX_SSE2
  // The streamed figures reach memory before the threads are told of them.
  if (s.stream) _mm_sfence();
#endif
  for (int k = 0; k < s.bands; ++k) s.band_list[k].published.store(s.band_list[k].count, std::memory_order_release);
  if (last) s.recorded.store(true, std::memory_order_release);
  s.news.fetch_add(1, std::memory_order_release);
  s.news.notify_all();
}

// Draws the drawing's bands with the pool's helpers (set going already
// when `started`, on what was published) and returns when each is drawn:
// the drawing ends once this thread finds no band free, after which no
// thread takes one; what the threads still draw they finish, and a band a
// late thread took and put back this thread draws.
void Draw_With_Helpers(Raster_Batch_Store& s, Drawing& d, bool started = false) {
  if (started) {
    Publish(s, true);
  } else {
    Start_Drawing(s, d, true);
  }
  Help_Draw(d, s, 0);
  s.drawing_number.store(d.number + 1);
  thread_local Text_Scratch scratch;
  for (int k = 0; k < d.bands; ++k) {
    Raster_Batch_Store::Band& b = d.band_list[k];
    for (;;) {
      const int state = b.state.load(std::memory_order_acquire);
      if (state == Raster_Batch_Store::Band::Drawn) break;
      if (Take(b)) {
        Draw_Band(d, s, b, scratch);
        break;
      }
      if (state == Raster_Batch_Store::Band::Taken) b.state.wait(state, std::memory_order_acquire);
    }
  }
}

// Publishes the figures recorded so far to the drawing's threads, setting
// them going first if they are not yet.
void Publish_Recorded(Raster_Batch_Store& s, const Raster_Target& t) {
  s.List_Run(s.count);
  if (!s.early) {
    Drawing d{t, s.band_list, s.bands, s.helpers, 0};
    Start_Drawing(s, d, false);
    s.early = true;
  }
  Publish(s, false);
}

}  // namespace

Raster_Batch::Raster_Batch(const Raster_Target& t, int bands) : target_(t) {
  Raster_Batch_Store& s = Batch_Store();
  if (s.held || !t.bits) return;
  s.held = true;
  s.helpers = Helpers_Now(bands > 0);
  s.bands = std::clamp(bands > 0 ? bands : s.helpers > 0 ? 2 * (s.helpers + 1) : 1, 1, std::max(t.height, 1));
  s.Lay_Bands(s.bands, 0, t.height);
  s.run_first = 0;
  s.run_last = -1;
  s.run_start = 0;
  s.height = t.height;
  s.band_of_row.resize(std::size_t(std::max(t.height, 0)));
  for (int k = 0; k < s.bands; ++k)
    for (int row = s.band_list[k].rows.top; row < s.band_list[k].rows.bottom; ++row) s.band_of_row[std::size_t(row)] = k;
  store_ = &s;
}

Raster_Batch::~Raster_Batch() {
  if (!store_) return;
  Draw();
  store_->held = false;
}

// Records figure f, which may write the rows `extent` (first and last).
void Raster_Batch::Put(std::pair<float, float> extent, const Raster_Batch_Store_Figure& f) {
  Raster_Batch_Store& s = *store_;
  Make_Room();
  s.drawing = true;
  std::unique_ptr<Raster_Batch_Store::Block>& block = s.blocks[s.count / s.BlockSize];
  if (!block) block = std::make_unique<Raster_Batch_Store::Block>();
  s.List_On_Bands(s.count, extent.first, extent.second);
  s.Write(f);
  ++s.count;
  // A batch that pays the threads is drawn as it records.
  if (s.count % s.PublishEvery == 0 && s.helpers > 0 && s.bands > 1 && s.Threads_Pay()) Publish_Recorded(s, target_);
}

// A full store draws what it holds first.
void Raster_Batch::Make_Room() {
  if (store_->count == store_->BlockSize * store_->Blocks) Draw();
}

void Raster_Batch::Line(Double x0, Double y0, Double x1, Double y1, QRgb colour, int style) {
  if (!store_) {
    Raster_Line(target_, x0, y0, x1, y1, colour, style);
    return;
  }
  // The line writes rows from floor(min(y0, y1)), more than min - 1, to
  // floor(max(y0, y1)); each band it reaches clips it (at once when it lies
  // on the image, as nearly every line does) and walks only its own rows.
  Put({float(std::min(y0, y1) - 1), float(std::max(y0, y1))},
      {Raster_Batch_Store::Figure::Line, uchar(std::clamp(style, 0, 255)), colour, 0, 0, 0, 0, x0, y0, x1, y1, 0});
}

void Raster_Batch::Circle(Double cx, Double cy, Double radius, QRgb colour, bool fill, QRgb fill_colour) {
  if (!store_) {
    Raster_Circle(target_, cx, cy, radius, colour, fill, fill_colour);
    return;
  }
  // Draw_Circle writes the rows of its centre pixel, floor(cy), and the
  // rounded radius either side: from cy - |radius| - 1.5 to cy + |radius| + 0.5.
  const Double r = std::fabs(radius);
  Put({float(cy - r - 1.5), float(cy + r + 0.5)},
      {Raster_Batch_Store::Figure::Circle, uchar(fill), colour, fill_colour, 0, 0, 0, cx, cy, radius, 0, 0});
}

void Raster_Batch::Arc(Double cx, Double cy, Double r, Double a, Double sweep, QRgb colour) {
  if (!store_) {
    Raster_Arc(target_, cx, cy, r, a, sweep, colour);
    return;
  }
  const Double reach = std::fabs(r) + 2;
  Put({float(cy - reach), float(cy + reach)},
      {Raster_Batch_Store::Figure::Arc, 1, colour, 0, 0, 0, 0, cx, cy, r, a, sweep});
}

bool Raster_Batch::Text(Double x, Double y, const QString& text, QRgb colour, const QFont& font) {
  if (!store_) return Raster_Text(target_, x, y, text, colour, font);
  Raster_Batch_Store& s = *store_;
  // A font new to a full cache puts out the oldest font's glyphs, which
  // recorded texts may use: those are drawn first.
  if (Cache_Would_Put_Out(font)) Draw();
  Glyph_Cache& cache = Cache_For(font);
  const std::size_t n = std::size_t(text.size());
  if (n > s.GlyphBlockSize) {
    // Longer than a block holds: drawn on its own, after the others.
    Draw();
    return Raster_Text(target_, x, y, text, colour, font);
  }
  Make_Room();
  // A text's glyphs stay in one block.
  std::size_t first = s.glyph_count;
  if (first % s.GlyphBlockSize + n > s.GlyphBlockSize) first = (first / s.GlyphBlockSize + 1) * s.GlyphBlockSize;
  if (first / s.GlyphBlockSize >= s.Blocks) {
    Draw();
    first = 0;
  }
  std::unique_ptr<Raster_Batch_Store::Glyph_Block>& block = s.glyph_blocks[first / s.GlyphBlockSize];
  if (!block) block = std::make_unique<Raster_Batch_Store::Glyph_Block>();
  // The glyphs are looked up (and new ones rendered) here, where the cache
  // is written; the bands only read them.
  if (!Look_Up_Glyphs(cache, text.constData(), n, block->glyphs + first % s.GlyphBlockSize)) return false;
  // The rows the text may write: those of its font's ink.
  const int top = Round_Pixel(y);
  const int ink_top = top + cache.ink_top, ink_bottom = top + cache.ink_bottom;
  // A text wholly above or below the image, or without ink, is done with here.
  if (n == 0 || ink_bottom <= std::max(ink_top, 0) || ink_top >= target_.height) return true;
  s.glyph_count = first + n;
  Put({float(ink_top), float(ink_bottom - 1)},
      {Raster_Batch_Store::Figure::Text, 0, colour, 0, top, int(first), int(n), x, 0, 0, 0, 0});
  return true;
}

void Raster_Draw_Bands(int top, int bottom, const std::function<void(int, int)>& draw) {
  Raster_Batch_Store& s = Batch_Store();
  // Bands thinner than this cost more to hand out than they save.
  constexpr int LeastBandRows = 32;
  const int rows = bottom - top;
  const int helpers = s.held || rows < 2 * LeastBandRows ? 0 : Helpers_Now(false);
  if (helpers == 0) {
    if (rows > 0) draw(top, bottom);
    return;
  }
  s.held = true;
  const int bands = std::clamp(2 * (helpers + 1), 1, rows / LeastBandRows);
  s.Lay_Bands(bands, top, rows);
  Drawing d{Raster_Target{}, s.band_list, bands, helpers, 0, &draw};
  Draw_With_Helpers(s, d);
  s.held = false;
}

void Raster_Fill(QImage& image, const QColor& colour) {
#if BROLVEX_SSE2
  if (Batch_Store().stream && image.format() == QImage::Format_RGB32 && !image.isNull()) {
    const QRgb pixel = 0xFF000000u | colour.rgb();
    const __m128i four = _mm_set1_epi32(int(pixel));
    const Raster_Target t = Raster_Of(image);
    const auto width = std::size_t(t.width);
    for (int y = 0; y < t.height; ++y) {
      QRgb* row = t.Row(y);
      std::size_t x = 0;
      for (; x < width && (reinterpret_cast<std::uintptr_t>(row + x) & 15) != 0; ++x) row[x] = pixel;
      for (; x + 4 <= width; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(row + x), four);
      for (; x < width; ++x) row[x] = pixel;
    }
    // Written before anything reads the pixels again.
    _mm_sfence();
    return;
  }
#endif
  image.fill(colour);
}

void Raster_Batch::Draw() {
  if (!store_ || !store_->drawing) return;
  Raster_Batch_Store& s = *store_;
#if BROLVEX_SSE2
  // The streamed figures reach memory before the threads are told of them.
  if (s.stream) _mm_sfence();
#endif
  s.stream = false;
  if (s.bands > 1 && s.Threads_Pay()) {
    s.List_Run(s.count);
    Drawing d{target_, s.band_list, s.bands, s.helpers, s.early ? s.drawing_number.load() : 0};
    Draw_With_Helpers(s, d, s.early);
    s.early = false;
    s.stream = s.helpers > 0;
  } else {
    thread_local Text_Scratch scratch;
    for (std::size_t i = 0; i < s.count; ++i) Draw_Figure(target_, All_Rows(target_), s, s.At(i), scratch);
  }
  s.drawing = false;
  s.count = 0;
  s.glyph_count = 0;
  for (int k = 0; k < s.bands; ++k) s.band_list[k].count = 0;
  s.run_first = 0;
  s.run_last = -1;
  s.run_start = 0;
}

}  // namespace brolvex

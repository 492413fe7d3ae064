/*
 * Walks an Ogg file page by page, checking each page's framing and checksum, and gathers the first
 * three packets from the page segments. Once the pages have passed, those packets are parsed in
 * order: identification, comment, setup. The first yields the channel count that the setup check
 * needs. The setup packet is read through one bit cursor, so a field has to be read even when its
 * value is ignored, or the fields after it would be misread. The first failed check ends the work,
 * and its message travels back through `why`.
 */
#include "platform/audio/vorbis_headers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace rt {

namespace {

constexpr size_t kPageHeader = 27;  // fixed part of a page header, before its segment table

// The byte sits in the top eight bits and is shifted out highest bit first, folding in the
// polynomial for each 1 that leaves. For i = 1 the bit reaches the top after seven shifts, so the
// eighth gives 0x04c11db7.
uint32_t crcEntry(uint32_t i) {
  uint32_t r = i << 24;
  for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
  return r;
}

const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) t[i] = crcEntry(i);
    return t;
  }();
  return table;
}

uint32_t le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool fail(std::string& why, std::string what) {
  why = std::move(what);
  return false;
}

// Vorbis packs its setup fields least significant bit first. Reading past the end sets
// `over` and yields zeros, so a parse runs on to its next check and fails there.
struct Bits {
  const unsigned char* p;
  size_t size;
  size_t bit = 0;
  bool over = false;

  // Takes `n` bits, 32 at most, the first becoming the lowest. From the byte 0x16 (binary
  // 00010110), get(3) gives 6 and a following get(2) gives 2. A read of 0 bits gives 0 and does
  // not set `over`.
  uint32_t get(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) {
      if (bit / 8 >= size) {
        over = true;
        return 0;
      }
      v |= uint32_t{(p[bit / 8] >> (bit % 8)) & 1u} << i;
    }
    return v;
  }
  // `bit` does not pass the end of the data, in get or in the guarded skip over lookup values, so
  // the subtraction cannot wrap.
  bool left(uint64_t bits) const { return !over && bits <= uint64_t{size} * 8 - bit; }
};

// Bits needed to hold v: 0 for 0, 3 for 7, 4 for 8.
int ilog(uint32_t v) {
  int n = 0;
  for (; v; v >>= 1) ++n;
  return n;
}

// The largest r with r^dimensions <= entries.
uint32_t lookup1Values(uint32_t entries, uint32_t dimensions) {
  auto fits = [&](uint64_t r) {
    uint64_t p = 1;
    for (uint32_t d = 0; d < dimensions; ++d)
      if ((p *= r) > entries) return false;
    return true;
  };
  // The floating-point root may land just beside a whole number, so it is a first guess that the
  // integer test then corrects. For 125 entries of 3 dimensions, a guess of 4 moves up to 5, as
  // 5^3 = 125 fits and 6^3 = 216 does not.
  uint64_t r = static_cast<uint64_t>(std::floor(std::pow(double(entries), 1.0 / dimensions)));
  while (r > 0 && !fits(r)) --r;
  while (fits(r + 1)) ++r;
  return static_cast<uint32_t>(r);
}

struct Book {
  uint32_t dimensions = 0, entries = 0;
};

bool checkCodebook(Bits& b, Book& book, std::string& why) {
  if (b.get(24) != 0x564342) return fail(why, "a codebook lacks its sync pattern");
  book.dimensions = b.get(16);
  book.entries = b.get(24);
  if (book.dimensions == 0 && book.entries != 0) return fail(why, "a codebook has entries of no dimension");
  // Codeword lengths must fit a prefix code: the sum of 2^-length over the entries stays <= 1.
  uint64_t kraft = 0;
  // Counts in units of 2^-32 to stay in integers: an entry of length 1 adds 2^31, so two of them
  // reach the limit of 2^32 exactly and pass, and one more entry fails.
  auto add = [&](uint64_t n, uint32_t length) {
    if (length >= 32) return false;
    kraft += n << (32 - length);
    return kraft <= (uint64_t{1} << 32);
  };
  if (b.get(1)) {  // ordered: runs of entries of one length, each run a bit longer
    uint32_t entry = 0;
    for (uint32_t length = b.get(5) + 1; entry < book.entries && !b.over; ++length) {
      // The count's width shrinks with the entries left: 4 bits while 8 remain, 2 bits once 2
      // remain. A count of 0 just moves on to the next length. At least one bit is read per round,
      // so damaged data ends the loop through `over`.
      const uint32_t n = b.get(ilog(book.entries - entry));
      if (n > book.entries - entry) return fail(why, "a codebook's lengths run past its entries");
      if (n && !add(n, length)) return fail(why, "a codebook's codeword lengths are overfull");
      entry += n;
    }
  } else {
    const bool sparse = b.get(1) != 0;
    // Each entry costs at least one bit: a count past the packet is damage.
    if (!b.left(book.entries)) return fail(why, "a codebook claims more entries than its packet holds");
    for (uint32_t i = 0; i < book.entries && !b.over; ++i)
      if ((!sparse || b.get(1)) && !add(1, b.get(5) + 1)) return fail(why, "a codebook's codeword lengths are overfull");
  }
  if (b.over) return fail(why, "the setup header ends inside a codebook");

  const uint32_t lookup = b.get(4);
  if (lookup > 2) return fail(why, "a codebook has an unknown lookup type");
  if (lookup > 0) {
    b.get(32);  // minimum
    b.get(32);  // delta
    const uint32_t valueBits = b.get(4) + 1;
    b.get(1);  // sequence
    uint64_t values = 0;
    // Type 1 stores one list shared by the dimensions, type 2 a value for each dimension of each
    // entry: 81 entries of 4 dimensions give 3 or 324. The test also keeps a zero dimension out of
    // the division in lookup1Values.
    if (book.entries && book.dimensions)
      values = lookup == 1 ? lookup1Values(book.entries, book.dimensions) : uint64_t{book.entries} * book.dimensions;
    if (values == 0) return fail(why, "a codebook's lookup has no values");
    if (!b.left(values * valueBits)) return fail(why, "a codebook's lookup runs past its packet");
    b.bit += values * valueBits;
  }
  return true;
}

bool checkFloor1(Bits& b, const std::vector<Book>& books, std::string& why) {
  const uint32_t partitions = b.get(5);
  std::array<uint32_t, 32> partitionClass{};
  int maxClass = -1;
  for (uint32_t i = 0; i < partitions; ++i) {
    partitionClass[i] = b.get(4);
    maxClass = std::max(maxClass, static_cast<int>(partitionClass[i]));
  }
  std::array<uint32_t, 16> classDims{};
  for (int c = 0; c <= maxClass; ++c) {
    classDims[c] = b.get(3) + 1;
    const uint32_t subclasses = b.get(2);
    if (subclasses && b.get(8) >= books.size()) return fail(why, "a floor names a codebook that is not there");
    for (uint32_t k = 0; k < (1u << subclasses); ++k) {
      // The book number is stored plus one, with 0 for no book: 5 means book 4.
      const uint32_t book = b.get(8);
      if (book != 0 && book - 1 >= books.size()) return fail(why, "a floor names a codebook that is not there");
    }
  }
  b.get(2);  // multiplier
  const uint32_t rangeBits = b.get(4);
  // The two end points are implied rather than stored: with 7 range bits they are 0 and 128, so a
  // stored 0 counts as a repeat. Sorting brings equal positions together for the neighbour search.
  std::vector<uint32_t> xs = {0, 1u << rangeBits};
  for (uint32_t i = 0; i < partitions; ++i)
    for (uint32_t k = 0; k < classDims[partitionClass[i]]; ++k) xs.push_back(b.get(static_cast<int>(rangeBits)));
  std::sort(xs.begin(), xs.end());
  if (std::adjacent_find(xs.begin(), xs.end()) != xs.end()) return fail(why, "a floor repeats an x position");
  return true;
}

bool checkResidue(Bits& b, const std::vector<Book>& books, std::string& why) {
  if (b.get(16) > 2) return fail(why, "a residue has an unknown type");
  const uint32_t begin = b.get(24), end = b.get(24);
  if (end < begin) return fail(why, "a residue ends before it begins");
  b.get(24);  // partition size
  const uint32_t classifications = b.get(6) + 1;
  const uint32_t classBook = b.get(8);
  if (classBook >= books.size()) return fail(why, "a residue names a codebook that is not there");
  std::array<uint32_t, 64> cascade{};
  for (uint32_t j = 0; j < classifications; ++j) {
    // The low bits come first in the stream, so they are read in a statement of their own; C++
    // does not fix which side of the `|` below would run first.
    const uint32_t low = b.get(3);
    cascade[j] = (b.get(1) ? b.get(5) << 3 : 0) | low;
  }
  // Each set bit stands for one book number, and these follow only after the whole set of
  // cascades. Low bits 5 with high bits 1 make 13, binary 1101, so three numbers are read.
  for (uint32_t j = 0; j < classifications; ++j) {
    for (int k = 0; k < 8; ++k) {
      if (!(cascade[j] & (1u << k))) continue;
      const uint32_t book = b.get(8);
      if (book >= books.size()) return fail(why, "a residue names a codebook that is not there");
    }
  }
  return true;
}

bool checkSetup(const std::string& packet, uint32_t channels, std::string& why) {
  if (packet.size() < 7 || packet[0] != 5 || packet.compare(1, 6, "vorbis") != 0)
    return fail(why, "the third packet is not a Vorbis setup header");
  Bits b{reinterpret_cast<const unsigned char*>(packet.data()) + 7, packet.size() - 7};
  // The order of the sections matters: floors and residues are checked against the books, mappings
  // against floors and residues, and modes against mappings.
  std::vector<Book> books(b.get(8) + 1);
  for (Book& book : books)
    if (!checkCodebook(b, book, why)) return false;
  const uint32_t times = b.get(6) + 1;
  for (uint32_t i = 0; i < times; ++i)
    if (b.get(16) != 0) return fail(why, "the setup header has a time transform other than 0");
  const uint32_t floors = b.get(6) + 1;
  for (uint32_t i = 0; i < floors; ++i) {
    const uint32_t type = b.get(16);
    if (type != 1) return fail(why, "floor type " + std::to_string(type) + " is not supported");
    if (!checkFloor1(b, books, why)) return false;
  }
  const uint32_t residues = b.get(6) + 1;
  for (uint32_t i = 0; i < residues; ++i)
    if (!checkResidue(b, books, why)) return false;
  const uint32_t mappings = b.get(6) + 1;
  for (uint32_t i = 0; i < mappings; ++i) {
    if (b.get(16) != 0) return fail(why, "a mapping has an unknown type");
    const uint32_t submaps = b.get(1) ? b.get(4) + 1 : 1;
    // The format allows 16; the decoder keeps room for 15 and would write past it.
    if (submaps > 15) return fail(why, "a mapping has more submaps than the decoder holds");
    if (b.get(1)) {
      const uint32_t steps = b.get(8) + 1;
      if (steps > channels) return fail(why, "a mapping couples more channels than the stream has");
      for (uint32_t k = 0; k < steps; ++k) {
        // With 2 channels each number takes 1 bit. With 1 channel both take 0 bits and read as
        // equal, so coupling in a mono stream is refused.
        const uint32_t magnitude = b.get(ilog(channels - 1)), angle = b.get(ilog(channels - 1));
        if (magnitude >= channels || angle >= channels || magnitude == angle)
          return fail(why, "a mapping couples channels that are not there");
      }
    }
    if (b.get(2) != 0) return fail(why, "a mapping's reserved field is set");
    if (submaps > 1)
      for (uint32_t c = 0; c < channels; ++c)
        if (b.get(4) >= submaps) return fail(why, "a mapping names a submap that is not there");
    for (uint32_t s = 0; s < submaps; ++s) {
      b.get(8);  // unused
      if (b.get(8) >= floors) return fail(why, "a mapping names a floor that is not there");
      if (b.get(8) >= residues) return fail(why, "a mapping names a residue that is not there");
    }
  }
  const uint32_t modes = b.get(6) + 1;
  for (uint32_t i = 0; i < modes; ++i) {
    b.get(1);  // block flag
    if (b.get(16) != 0 || b.get(16) != 0) return fail(why, "a mode has an unknown window or transform");
    if (b.get(8) >= mappings) return fail(why, "a mode names a mapping that is not there");
  }
  // `over` is tested here because zeros read past the end can pass the checks before it: index 0
  // is in range whenever the list is not empty.
  if (b.get(1) != 1 || b.over) return fail(why, "the setup header is cut short");
  return true;
}

bool checkIdentification(const std::string& p, uint32_t& channels, std::string& why) {
  const auto* u = reinterpret_cast<const unsigned char*>(p.data());
  if (p.size() != 30 || u[0] != 1 || p.compare(1, 6, "vorbis") != 0)
    return fail(why, "the first packet is not a Vorbis identification header");
  if (le32(u + 7) != 0) return fail(why, "Vorbis version " + std::to_string(le32(u + 7)) + " is not supported");
  channels = u[11];
  if (channels == 0) return fail(why, "the stream has no channels");
  if (le32(u + 12) == 0) return fail(why, "the stream has no sample rate");
  // One byte holds both block sizes as powers of two, the smaller in the low half: 0xB8 means 2^8
  // = 256 and 2^11 = 2048 samples.
  const int small = u[28] & 15, large = u[28] >> 4;
  if (small < 6 || large > 13 || small > large) return fail(why, "the stream's block sizes are out of range");
  if (!(u[29] & 1)) return fail(why, "the identification header lacks its framing bit");
  return true;
}

bool checkComment(const std::string& p, std::string& why) {
  if (p.size() < 7 || p[0] != 3 || p.compare(1, 6, "vorbis") != 0)
    return fail(why, "the second packet is not a Vorbis comment header");
  const auto* u = reinterpret_cast<const unsigned char*>(p.data());
  size_t at = 7;
  // Relies on `at` staying within the packet, or the subtraction would wrap; that is why each
  // length is checked before it is added.
  auto field = [&](uint32_t& v) {
    if (p.size() - at < 4) return false;
    v = le32(u + at);
    at += 4;
    return true;
  };
  uint32_t len = 0, count = 0;
  if (!field(len) || len > p.size() - at) return fail(why, "the comment header's vendor runs past its packet");
  at += len;
  // Each comment takes at least its 4-byte length, which bounds the count before the loop.
  // Dividing avoids the overflow that count * 4 could have.
  if (!field(count) || count > (p.size() - at) / 4) return fail(why, "the comment header claims more comments than it holds");
  for (uint32_t i = 0; i < count; ++i) {
    if (!field(len) || len > p.size() - at) return fail(why, "a comment runs past its packet");
    at += len;
  }
  if (at >= p.size() || !(u[at] & 1)) return fail(why, "the comment header lacks its framing bit");
  return true;
}

}  // namespace

// Nothing is inverted at the start or end, so a checksum can be taken in pieces by passing each
// result back in as `crc`.
uint32_t oggCrc(const unsigned char* p, size_t n, uint32_t crc) {
  const auto& t = crcTable();
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ t[((crc >> 24) ^ p[i]) & 0xff];
  return crc;
}

bool checkOggVorbis(std::string_view bytes, std::string& why) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  // The last string is the packet being gathered. A finished header adds a new one, so a size of 4
  // means that the three headers are complete and gathering stops.
  std::vector<std::string> headers(1);
  bool open = false;  // a packet runs on into the next page
  uint32_t serial = 0;
  size_t page = 0;
  for (size_t at = 0; at < bytes.size(); ++page) {
    const std::string where = "page " + std::to_string(page + 1);
    if (bytes.size() - at < kPageHeader || bytes.compare(at, 4, "OggS") != 0)
      return fail(why, where + " does not start with an Ogg page header");
    const unsigned char* h = u + at;
    if (h[4] != 0) return fail(why, where + " has an unknown Ogg version");
    const unsigned char flags = h[5];
    const size_t segments = h[26];
    if (bytes.size() - at - kPageHeader < segments) return fail(why, where + " is cut short");
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += h[kPageHeader + i];
    const size_t size = kPageHeader + segments + body;
    if (bytes.size() - at < size) return fail(why, where + " is cut short");
    const unsigned char zero[4] = {0, 0, 0, 0};
    // The stored checksum was taken with its own field zeroed, so four zeros stand in for bytes 22
    // to 25.
    uint32_t crc = oggCrc(h, 22);
    crc = oggCrc(zero, 4, crc);
    crc = oggCrc(h + 26, size - 26, crc);
    if (crc != le32(h + 22)) return fail(why, where + " fails its checksum (damaged)");
    if (page == 0) serial = le32(h + 14);
    if (le32(h + 14) != serial) return fail(why, where + " belongs to another stream");
    if (((flags & 2) != 0) != (page == 0)) return fail(why, where + (page == 0 ? " does not begin the stream" : " begins a second stream"));
    if ((flags & 4) && at + size != bytes.size()) return fail(why, where + " ends the stream before the file ends");
    if (((flags & 1) != 0) != open) return fail(why, where + " breaks the run of a packet across pages");
    // The three headers, gathered from their segments. The first must be alone on its page and
    // the audio must start on a page of its own.
    const unsigned char* data = h + kPageHeader + segments;
    for (size_t i = 0; i < segments; ++i) {
      const unsigned char lace = h[kPageHeader + i];
      if (headers.size() <= 3) headers.back().append(reinterpret_cast<const char*>(data), lace);
      data += lace;
      // A segment of 255 bytes says that the packet goes on; a shorter one ends it. A packet of
      // 600 bytes is laced as 255, 255, 90, and one of 510 bytes as 255, 255, 0.
      open = lace == 255;
      if (open || headers.size() > 3) continue;
      if (headers.size() == 1 && (page != 0 || i + 1 != segments))
        return fail(why, "the identification header is not alone on the first page");
      if (headers.size() == 3 && i + 1 != segments) return fail(why, "audio begins on the page of the setup header");
      headers.emplace_back();
    }
    // Catches a first page that has no segments or whose packet did not finish, which the test
    // inside the loop does not see.
    if (page == 0 && headers.size() != 2) return fail(why, "the identification header is not alone on the first page");
    at += size;
  }
  if (page == 0) return fail(why, "no Ogg pages");
  if (headers.size() <= 3) return fail(why, "the stream ends inside its headers");
  uint32_t channels = 0;
  return checkIdentification(headers[0], channels, why) && checkComment(headers[1], why) &&
         checkSetup(headers[2], channels, why);
}

}  // namespace rt

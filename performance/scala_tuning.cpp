/*
 * Reads a Scala scale and a keyboard mapping from text and combines them into a frequency for each
 * MIDI key. Both readers take their lines through nextEntry, which drops comment lines, fill a
 * local result and assign it to the caller's only when the whole text has passed. tuneNotes then
 * turns a key into a scale degree through the mapping, and the degree into a ratio through the
 * scale, anchored at the reference key's frequency. It relies on a scale with at least one note,
 * as readScalaScale ensures.
 */
#include "performance/scala_tuning.h"

#include <cstdio>
#include <cstring>

#include "core/base/portable_math.h"
#include "performance/text_lines.h"

namespace velmora {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipBlanks(const char*& at, const char* end) {
    while (at < end && isBlank(*at)) ++at;
}

// The next line that is not a comment; the description line of a scale may be empty, the
// others are read without their leading blanks.
bool nextEntry(TextLines& lines, const char*& line, size_t& length) {
    // Only a '!' in the first column makes a comment. Empty lines are returned too, so callers
    // decide whether one is allowed.
    while (lines.next(line, length))
        if (length == 0 || line[0] != '!') return true;
    return false;
}

// The text after a value must be empty or start with a blank: "100.0 cents" but not "100x".
bool endsValue(const char* at, const char* end) { return at == end || isBlank(*at); }

// A whole number of at most 9 digits, with an optional sign.
bool wholeNumber(const char*& at, const char* end, long& out, bool allowSign) {
    bool negative = false;
    if (allowSign && at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
    int digits = 0;
    out = 0;
    while (at < end && isDigit(*at)) {
        // Nine digits fit a long even where it has 32 bits; a tenth fails instead of overflowing.
        if (++digits > 9) return false;
        out = out * 10 + (*at++ - '0');
    }
    if (negative) out = -out;
    return digits > 0;
}

// A decimal number without exponent, read the same on every machine and in every locale:
// at most 18 digits, divided by the power of ten of its fraction.
bool decimalNumber(const char*& at, const char* end, double& out) {
    bool negative = false;
    if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    // A second point ends the number, and the caller's endsValue then rejects the line. Forms such
    // as ".5" and "5." are accepted, a lone "." is not.
    while (at < end && (isDigit(*at) || (*at == '.' && !point))) {
        if (*at == '.') {
            point = true;
            ++at;
            continue;
        }
        // 18 digits stay below 10^18, which fits the 64-bit mantissa.
        if (++digits > 18) return false;
        mantissa = mantissa * 10 + uint64_t(*at++ - '0');
        if (point) ++fraction;
    }
    if (digits == 0) return false;
    double scale = 1.0;
    for (int k = 0; k < fraction; ++k) scale *= 10.0;
    // "701.955" becomes 701955 / 1000. Powers of ten this small are exact in a double, so the
    // scale adds no rounding of its own.
    out = double(mantissa) / scale;
    if (negative) out = -out;
    return true;
}

// A number line of a mapping: a whole number, then blanks or a comment.
bool numberLine(TextLines& lines, long& out, bool allowSign) {
    const char* line;
    size_t length;
    if (!nextEntry(lines, line, length)) return false;
    const char* at = line;
    const char* end = line + length;
    skipBlanks(at, end);
    return wholeNumber(at, end, out, allowSign) && endsValue(at, end);
}

// Plain multiplication, with the inverse taken once at the end: base 2 and n -2 give 1 / 4, and n
// 0 gives 1.
double powWhole(double base, long n) {
    double r = 1.0;
    const bool invert = n < 0;
    for (long k = invert ? -n : n; k > 0; --k) r *= base;
    return invert ? 1.0 / r : r;
}

// Rounds towards minus infinity for b > 0, where C++ division rounds towards zero: -1 by 12 gives
// -1, and so does -12, while -13 gives -2. Keys below the middle one need this to land in the
// octave beneath it.
long floorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool readScalaScale(const char* text, size_t length, ScalaScale& scale, char* error, size_t errorCapacity) {
    TextLines lines(text, length);
    const char* line;
    size_t size;
    if (!nextEntry(lines, line, size)) {
        lineError(error, errorCapacity, lines.errorLine(), "the scale has no description line");
        return false;
    }
    long count;
    if (!numberLine(lines, count, false)) {
        lineError(error, errorCapacity, lines.errorLine(), "expected the number of notes");
        return false;
    }
    if (count < 1 || count > kMaxScaleNotes) {
        char what[80];
        snprintf(what, sizeof what, "the number of notes must be 1..%d", kMaxScaleNotes);
        lineError(error, errorCapacity, lines.errorLine(), what);
        return false;
    }
    ScalaScale read;
    read.count = int(count);
    // ratio[k] belongs to degree k + 1, as degree 0 is the implied 1/1; the last entry is the
    // period at which the scale repeats.
    for (int k = 0; k < read.count; ++k) {
        if (!nextEntry(lines, line, size)) {
            lineError(error, errorCapacity, lines.errorLine(), "the file ends before the last note");
            return false;
        }
        const char* at = line;
        const char* end = line + size;
        skipBlanks(at, end);
        const char* value = at;
        while (at < end && !isBlank(*at)) ++at;
        // A point makes the value cents, and its absence a ratio: "100.0" is 2^(100/1200), about
        // 1.0595, "3/2" is 1.5 and "2" is 2/1. Only the text up to the first blank is searched, so
        // a point in a trailing remark does not count.
        const bool cents = memchr(value, '.', size_t(at - value)) != nullptr;
        at = value;
        double ratio = 0.0;
        if (cents) {
            double c;
            if (!decimalNumber(at, end, c) || !endsValue(at, end)) {
                lineError(error, errorCapacity, lines.errorLine(), "expected a note in cents or as a ratio");
                return false;
            }
            ratio = portable::exp2(c / 1200.0);
        } else {
            long num, den = 1;
            if (!wholeNumber(at, end, num, false)) {
                lineError(error, errorCapacity, lines.errorLine(), "expected a note in cents or as a ratio");
                return false;
            }
            if (at < end && *at == '/') {
                ++at;
                if (!wholeNumber(at, end, den, false)) {
                    lineError(error, errorCapacity, lines.errorLine(), "expected a ratio's denominator");
                    return false;
                }
            }
            if (!endsValue(at, end)) {
                lineError(error, errorCapacity, lines.errorLine(), "expected a note in cents or as a ratio");
                return false;
            }
            // Checked before the division, so a zero denominator never reaches it.
            if (num == 0 || den == 0) {
                lineError(error, errorCapacity, lines.errorLine(), "a ratio must be above zero");
                return false;
            }
            ratio = double(num) / double(den);
        }
        // Written as a negated range so that a NaN would fail as well.
        if (!(ratio > 1e-6 && ratio < 1e6)) {
            lineError(error, errorCapacity, lines.errorLine(), "the note is outside the audible range");
            return false;
        }
        read.ratio[k] = ratio;
    }
    // Only the period has to exceed 1; the other notes may be in any order.
    if (read.ratio[read.count - 1] <= 1.0) {
        lineError(error, errorCapacity, lines.errorLine(), "the period (the last note) must be above 1/1");
        return false;
    }
    scale = read;
    return true;
}

bool readKeyMapping(const char* text, size_t length, KeyMapping& mapping, char* error, size_t errorCapacity) {
    TextLines lines(text, length);
    KeyMapping read;
    long v;
    struct Field {
        int* into;
        long low, high;
        const char* what;
    } fields[] = {
        {&read.size, 0, kMidiNotes, "expected the size of the mapping, 0..128"},
        {&read.first, 0, 127, "expected the first key, 0..127"},
        {&read.last, 0, 127, "expected the last key, 0..127"},
        {&read.middle, 0, 127, "expected the key of degree 0, 0..127"},
        {&read.reference, 0, 127, "expected the reference key, 0..127"},
    };
    // The table follows the order of the lines in the text, as each pass consumes one entry.
    for (const Field& f : fields) {
        if (!numberLine(lines, v, false) || v < f.low || v > f.high) {
            lineError(error, errorCapacity, lines.errorLine(), f.what);
            return false;
        }
        *f.into = int(v);
    }
    // Kept for tuneNotes, which finds out only with the whole mapping at hand that the reference
    // key is silent, and then reports this line.
    read.referenceLine = lines.number();
    const char* line;
    size_t size;
    bool frequencyRead = nextEntry(lines, line, size);
    if (frequencyRead) {
        const char* at = line;
        const char* end = line + size;
        skipBlanks(at, end);
        frequencyRead = decimalNumber(at, end, read.frequency) && endsValue(at, end);
    }
    if (!frequencyRead || !(read.frequency >= 0.01 && read.frequency <= 100000.0)) {
        lineError(error, errorCapacity, lines.errorLine(), "expected the reference frequency in Hz, 0.01..100000");
        return false;
    }
    // Only the upper bound is tested, since numberLine is told to refuse a sign.
    if (!numberLine(lines, v, false) || v > kMaxScaleNotes) {
        lineError(error, errorCapacity, lines.errorLine(), "expected the degree of the formal octave");
        return false;
    }
    read.octaveDegree = int(v);
    if (read.size > 0 && read.octaveDegree == 0) read.octaveDegree = -1;  // the scale's period, resolved later
    // -1 marks a silent key, so entries given as x and entries missing at the end need no further
    // work.
    for (int k = 0; k < kMidiNotes; ++k) read.degree[k] = -1;
    for (int k = 0; k < read.size; ++k) {
        if (!nextEntry(lines, line, size)) break;  // a short mapping leaves the other keys silent
        const char* at = line;
        const char* end = line + size;
        skipBlanks(at, end);
        if (at < end && (*at == 'x' || *at == 'X') && endsValue(at + 1, end)) continue;
        // The limit is what the int16_t entry can hold. An empty line among the entries fails here
        // too, as it has no digits.
        if (!wholeNumber(at, end, v, false) || !endsValue(at, end) || v > 32767) {
            lineError(error, errorCapacity, lines.errorLine(), "expected a scale degree or x");
            return false;
        }
        read.degree[k] = int16_t(v);
    }
    // Blank lines may follow the last entry, but nothing else apart from comments.
    while (nextEntry(lines, line, size)) {
        const char* at = line;
        const char* end = line + size;
        skipBlanks(at, end);
        if (at != end) {
            lineError(error, errorCapacity, lines.errorLine(), "more entries than the size of the mapping");
            return false;
        }
    }
    mapping = read;
    return true;
}

bool tuneNotes(const ScalaScale& scale, const KeyMapping& m, NoteFrequencies& out, char* error,
               size_t errorCapacity) {
    const int n = scale.count;
    const double period = scale.ratio[n - 1];
    // The number of degrees by which each repeat of the mapping shifts. Zero or the reader's -1
    // stands for the scale's own note count.
    const int octave = m.size == 0 || m.octaveDegree <= 0 ? n : m.octaveDegree;
    // The degree a key plays; false for a silent key (its range is checked by the caller).
    auto degreeOf = [&](int key, long& degree) {
        const long i = key - m.middle;
        if (m.size == 0) {
            degree = i;
            return true;
        }
        // With size 12, octave 12 and middle key 60, key 59 gives i = -1 and o = -1, so it reads
        // entry 11 and lowers that entry's degree by 12.
        const long o = floorDiv(i, m.size);
        const int entry = m.degree[i - o * m.size];
        if (entry < 0) return false;
        degree = entry + o * octave;
        return true;
    };
    auto ratioOf = [&](long degree) {
        // In a scale of 12 notes, degree -1 splits into q = -1 and r = 11: the ratio of the
        // eleventh note divided by one period.
        const long q = floorDiv(degree, n);
        const long r = degree - q * n;
        return (r == 0 ? 1.0 : scale.ratio[r - 1]) * powWhole(period, q);
    };
    long referenceDegree;
    // The reference key may lie outside first..last, as only its degree matters here.
    if (!degreeOf(m.reference, referenceDegree)) {
        lineError(error, errorCapacity, m.referenceLine, "the reference key plays no scale degree");
        return false;
    }
    // The frequency of degree 0. With twelve equal steps to the octave, middle key 60 and
    // reference key 69 at 440 Hz, it is 440 / 1.6818, about 261.63 Hz.
    const double base = m.frequency / ratioOf(referenceDegree);
    NoteFrequencies tuned;
    for (int key = 0; key < kMidiNotes; ++key) {
        long degree;
        if (key < m.first || key > m.last || !degreeOf(key, degree)) continue;
        const double hz = base * ratioOf(degree);
        // A large period raised over many octaves can leave this range or overflow to infinity;
        // such a key keeps its default entry and the rest are still tuned.
        if (!(hz > 0.0 && hz < 1e6)) continue;
        tuned.hz[key] = hz;
        tuned.sounds[key] = true;
    }
    out = tuned;
    return true;
}

}  // namespace velmora

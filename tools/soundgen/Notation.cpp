/*
 * Turns melody text into notes with absolute ticks, in one pass from left to right. Each note is
 * read as accidental, letter, octave marks and length, in that order. Bar accidentals, a pending
 * tie and the triplet count are carried between notes but start afresh on each call to read. A
 * letter that is no note, or an accidental at the very end, throws.
 */
#include "Notation.h"

#include <cctype>
#include <stdexcept>

namespace soundgen {

namespace {

int semitone(char upper)
{
    switch (upper) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    }
    throw std::runtime_error(std::string("not a note: ") + upper);
}

// Moves i past the digits; without digits i stays put and the fallback is returned.
int readNumber(const std::string& text, size_t& i, int fallback)
{
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return fallback;
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        n = n * 10 + (text[i++] - '0');
    return n;
}

} // namespace

// The strings list the letters in the order a key signature adds them, so with m_key 2 only F and
// C, at positions 0 and 1, are sharpened.
int Notation::keyAccidental(char letter) const
{
    static const std::string sharps = "FCGDAEB";
    static const std::string flats = "BEADGCF";
    if (m_key > 0 && int(sharps.find(letter)) < m_key)
        return 1;
    if (m_key < 0 && int(flats.find(letter)) < -m_key)
        return -1;
    return 0;
}

int Notation::read(const std::string& text, int tick, std::vector<Note>& out,
                   std::vector<int>* barLengths) const
{
    int barStart = tick;
    std::map<std::pair<char, int>, int> barAccidentals;  // (letter, octave) -> shift
    int tupletLeft = 0;
    bool tie = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ':') {
            ++i;
            continue;
        }
        if (c == '|') {
            if (barLengths)
                barLengths->push_back(tick - barStart);
            barStart = tick;
            barAccidentals.clear();
            ++i;
            continue;
        }
        if (c == '(') {
            ++i;
            tupletLeft = readNumber(text, i, 3);
            continue;
        }
        if (c == '-') {
            // The flag survives spaces and bar lines, so a tie can cross into the next bar.
            tie = true;
            ++i;
            continue;
        }

        int accidental = 0;
        bool explicitAccidental = false;
        // Signs add up, so ^^ raises by two. = adds nothing but still counts as explicit, which
        // lets it cancel the key.
        while (i < text.size() && (text[i] == '^' || text[i] == '_' || text[i] == '=')) {
            explicitAccidental = true;
            accidental += text[i] == '^' ? 1 : text[i] == '_' ? -1 : 0;
            ++i;
        }
        if (i >= text.size())
            throw std::runtime_error("accidental without a note in: " + text);
        const char n = text[i++];
        const bool rest = n == 'z';
        int pitch = -1;
        if (!rest) {
            const char upper = char(std::toupper(static_cast<unsigned char>(n)));
            int octave = std::islower(static_cast<unsigned char>(n)) ? 5 : 4;
            while (i < text.size() && (text[i] == '\'' || text[i] == ',')) {
                octave += text[i] == '\'' ? 1 : -1;
                ++i;
            }
            const auto key = std::make_pair(upper, octave);
            if (explicitAccidental)
                barAccidentals[key] = accidental;
            const auto found = barAccidentals.find(key);
            // An accidental earlier in the bar wins over the key, but only in its own octave.
            const int shift = found != barAccidentals.end() ? found->second : keyAccidental(upper);
            // C gives 12 * 5 + 0 = 60, middle C, and c gives 72.
            pitch = 12 * (octave + 1) + semitone(upper) + shift;
        }

        int numerator = readNumber(text, i, 1);
        int denominator = 1;
        while (i < text.size() && text[i] == '/') {
            ++i;
            // Each slash multiplies, so // divides by four. With a unit of 240, 3/2 gives 360
            // ticks.
            denominator *= readNumber(text, i, 2);
        }
        int length = m_unit * numerator / denominator;
        if (tupletLeft > 0) {
            // Three eighths of 240 become 160 each and fill 480 ticks. Rests use up a triplet
            // place too.
            length = length * 2 / 3;
            --tupletLeft;
        }

        // A tie lengthens the last note only if the pitch is the same and the two touch; otherwise
        // a new note starts.
        if (!rest && tie && !out.empty() && out.back().pitch == pitch &&
            out.back().start + out.back().length == tick)
            out.back().length += length;
        else if (!rest)
            out.push_back({tick, length, pitch});
        tie = false;
        tick += length;
    }
    return tick;
}

} // namespace soundgen

/*
 * Composes eight tunes as MIDI data, one function each, from melodies written as text. A function
 * sets up an Arrangement with its parts, lays the melody down section by section, adds the
 * accompaniment and sets the end. The running tick t is where the next section starts. Two melody
 * calls from the same t sound together, and only the one whose result is kept moves t on, so both
 * texts must fill the same number of bars. Where chords are given as text, their bars must match
 * the melody too. Four dance tunes share backAndEnd; the others finish themselves.
 */
#include "Tunes.h"

#include "Arrangement.h"

#include <cstdint>

// The tunes are traditional Irish dance tunes and public-domain classics,
// written out here as we play them, and melodies of our own. The
// arrangements are simple: a melody, a bass and chords, soft enough to play
// under a child's counting.

namespace soundgen {

namespace {

// General MIDI programs (numbered from 0).
enum Program {
    // Printed General MIDI charts usually count from 1, so each value here is one lower than in
    // such a chart: the violin is listed as 41 and written as 40.
    Piano = 0,
    Celesta = 8,
    Glockenspiel = 9,
    Marimba = 12,
    Accordion = 21,
    NylonGuitar = 24,
    SteelGuitar = 25,
    AcousticBass = 32,
    Violin = 40,
    Pizzicato = 45,
    Harp = 46,
    Strings = 48,
    Tuba = 58,
    Clarinet = 71,
    Flute = 73,
    Whistle = 78,
};

// These are the unit lengths handed to Notation: 240 and 120 ticks. A plain letter lasts one unit,
// so with Eighth the text A2 is a quarter of 480 ticks.
constexpr int Eighth = TicksPerQuarter / 2;
constexpr int Sixteenth = TicksPerQuarter / 4;

// Boom-chick for reels: bass on 1 and 3, the guitar's chord leaning on 2 and 4.
Pattern reelBass() { return {{{0, 420, Hit::Bass}, {960, 420, Hit::Bass}}, 40}; }
// The four hits fall on the quarters of a 1920-tick bar. Each lasts 300 ticks, which leaves 180
// ticks of silence before the next and keeps the rhythm short and dry.
Pattern reelGuitar()
{
    return {{{0, 300, Hit::Chord, -14}, {480, 300, Hit::Chord}, {960, 300, Hit::Chord, -14},
             {1440, 300, Hit::Chord}},
            55, 12};
}

// Jigs: two beats of three eighths.
Pattern jigBass() { return {{{0, 600, Hit::Bass}, {720, 600, Hit::Bass}}, 40}; }
// In a bar of 1440 ticks the beats start at 0 and 720. The chords fall on the first and third
// eighth of each beat, 0 and 480, then 720 and 1200, and the last one stops at 1400, before the
// bar line.
Pattern jigGuitar()
{
    return {{{0, 220, Hit::Chord, -10}, {480, 200, Hit::Chord, -4}, {720, 220, Hit::Chord, -10},
             {1200, 200, Hit::Chord, -4}},
            55, 10};
}
// Six tones, one on every eighth. Each lasts 460 ticks while the next comes after 240, so
// neighbours overlap as on a ringing harp. The last one sounds until 1660, which is 220 ticks into
// the following bar.
Pattern jigHarp()
{
    return {{{0, 460, Hit::Tone, 4, 0}, {240, 460, Hit::Tone, 0, 1}, {480, 460, Hit::Tone, 0, 2},
             {720, 460, Hit::Tone, 4, 3}, {960, 460, Hit::Tone, 0, 2}, {1200, 460, Hit::Tone, 0, 1}},
            55};
}

// Waltz time: oom on 1, pah-pah on 2 and 3.
Pattern waltzBass() { return {{{0, 400, Hit::Bass}}, 40}; }
// The chords stay off the first beat, which belongs to waltzBass. Each lasts half of its 480-tick
// beat.
Pattern waltzChords() { return {{{480, 240, Hit::Chord}, {960, 240, Hit::Chord, -4}}, 55}; }

// How a dance tune ends: the backing (a chord part and a bass, each playing
// its pattern) under the whole harmony, then the home chord and its bass note
// held through the last bar, and a moment for them to ring.
struct Backing {
    // chords and bass hold part numbers as returned by Arrangement::part.
    int chords;
    Pattern chordPattern;
    int chordVelocity;
    int bass;
    Pattern bassPattern;
    int bassVelocity;
};
struct Ending {
    const char* chord;
    // The tunes here keep this a little under a bar: 1800 of 1920 ticks in the reels, 1360 or 1400
    // of 1440 in the jigs.
    int hold;  // ticks the last chord sounds
    int low;   // its voicing's lowest note
    int chordVelocity;
    int bassNote;
    int bassVelocity;
    int ring;  // ticks after the last bar
};

// end is the tick after the whole melody, its held last bar included. The harmony must stop one
// bar earlier, because that last bar is filled here by the held chord and bass note. Cooley's Reel
// has 34 bars of melody over 33 bars of harmony. One harmony bar too many would let the patterns
// play on against the held chord.
Tune backAndEnd(Arrangement& a, const std::string& file, const std::string& harmony, int end,
                const Backing& backing, const Ending& ending)
{
    int c = 0;
    // Both patterns get the same spans, so chords and bass change harmony at the same moment.
    const auto spans = chordBars(harmony, a.barTicks(), c);
    a.pattern(backing.chords, spans, backing.chordPattern, backing.chordVelocity);
    a.pattern(backing.bass, spans, backing.bassPattern, backing.bassVelocity);
    const int last = end - a.barTicks();
    a.hold(backing.chords, last, ending.hold, Chord::parse(ending.chord), ending.low, ending.chordVelocity);
    a.note(backing.bass, last, ending.hold, ending.bassNote, ending.bassVelocity);
    a.endAt(end + ending.ring);
    return {file, a.title(), a.file()};
}

// Cooley's Reel, traditional (E dorian). The start tune.
Tune cooleys()
{
    // The bar length has to agree with the metre given after it: 4/4 is four quarters of 480, so
    // 1920 ticks.
    Arrangement a("Cooley's Reel", 112, 1920, 4, 4);
    const Notation n(Eighth, 2);
    const int fiddle = a.part("Fiddle", Violin, 96, 52, 45);
    const int whistle = a.part("Tin whistle", Whistle, 76, 80, 50);
    const int guitar = a.part("Guitar", NylonGuitar, 86, 38, 35);
    const int bass = a.part("Bass", AcousticBass, 94, 64, 25);

    // Seven bars only. The eighth is added at each use, because it changes with what follows: a
    // run back into the repeat, a lead into the next section, or the final note.
    const std::string A = "EBBA B2EB | B2AB dBAG | FDAD BDAD | FDAD dAFD | EBBA B2EB | B2AB defg | afec dBAF |";
    const std::string B = "eBB2 efge | eBB2 gedB | A2FA DAFA | A2FA defg | eBB2 eBgB | eBB2 defg | afec dBAF |";
    const std::string harmonyA = "Em | Em G | D | D | Em | Em D | A D | D Em |";
    const std::string harmonyB = "Em | Em | D | D | Em | Em D | A D | D Em |";

    // A full bar of eight eighths: six of rest, then D as the upbeat. The single Em at the front
    // of the harmony stands under it.
    int t = a.melody(fiddle, n, "z6 D2 |", 0, 78);
    t = a.melody(fiddle, n, A + "DEFD E2D2 |", t, 80);
    // The result is dropped on purpose: the fiddle plays this section together with the whistle,
    // whose call on the next line moves t on.
    a.melody(fiddle, n, A + "DEFD E2gf |", t, 76);
    t = a.melody(whistle, n, A + "DEFD E2gf |", t, 60, 12);
    a.melody(fiddle, n, B + "DEFD E2gf |", t, 62);
    t = a.melody(whistle, n, B + "DEFD E2gf |", t, 66, 12);
    // The tie joins E4 and E8 into one note of twelve eighths, 2880 ticks. It adds a ninth bar to
    // this section, the one that backAndEnd fills with the held chord. Both parts carry it, so
    // they end together.
    a.melody(whistle, n, B + "DEFD E4- | E8 |", t, 58, 12);
    t = a.melody(fiddle, n, B + "DEFD E4- | E8 |", t, 80);

    return backAndEnd(a, "cooleys.mid", "Em |" + harmonyA + harmonyA + harmonyB + harmonyB, t,
                      {guitar, reelGuitar(), 56, bass, reelBass(), 68}, {"Em", 1800, 52, 50, 40, 64, 480});
}

// The Irish Washerwoman, traditional jig (G).
Tune wilucome()
{
    // A 6/8 bar is six eighths of 240 ticks, so 1440.
    Arrangement a("The Irish Washerwoman", 150, 1440, 6, 8);
    const Notation n(Eighth, 1);
    const int whistle = a.part("Tin whistle", Whistle, 80, 76, 50);
    const int fiddle = a.part("Fiddle", Violin, 94, 50, 45);
    const int guitar = a.part("Guitar", NylonGuitar, 86, 40, 35);
    const int bass = a.part("Bass", AcousticBass, 94, 64, 25);

    const std::string A = "BGG DGG | BGB dcB | cAA EAA | cAc edc | BGG DGG | BGB dcB | cBc Adc |";
    const std::string B = "bgg dgg | bgb dgb | aff dff | afa dfa | bgg dgg | bgb dgb | age fed |";
    const std::string harmonyA = "G | G | D7 | D7 | G | G | C D | G |";
    const std::string harmonyB = "G | G | D | D | G | G | Am D | G |";

    int t = a.melody(whistle, n, "z4 dc |", 0, 66);
    t = a.melody(whistle, n, A + "BGG G dc |", t, 68);
    // The last two notes lead onward: ga climbs to the high start of B, while dc leads back into
    // A.
    t = a.melody(whistle, n, A + "BGG G ga |", t, 68);
    t = a.melody(fiddle, n, B + "BGG G ga |", t, 80);
    a.melody(whistle, n, B + "BGG G dc |", t, 52);
    t = a.melody(fiddle, n, B + "BGG G dc |", t, 78);
    a.melody(fiddle, n, A + "BGG G dc |", t, 62);
    t = a.melody(whistle, n, A + "BGG G dc |", t, 66);
    a.melody(fiddle, n, A + "BGG G3- | G6 |", t, 62);
    t = a.melody(whistle, n, A + "BGG G3- | G6 |", t, 66);

    // The harmony repeats the order of the melody, A A B B A A, after one bar for the upbeat: 49
    // bars under 50 bars of melody. A section added or moved above must be added or moved here as
    // well.
    return backAndEnd(a, "wilucome.mid", "G |" + harmonyA + harmonyA + harmonyB + harmonyB + harmonyA + harmonyA, t,
                      {guitar, jigGuitar(), 56, bass, jigBass(), 68}, {"G", 1360, 55, 50, 43, 64, 480});
}

// The Kesh, traditional jig (G), played gently on flute and harp.
Tune pipeswed()
{
    Arrangement a("The Kesh", 138, 1440, 6, 8);
    const Notation n(Eighth, 1);
    const int flute = a.part("Flute", Flute, 92, 70, 50);
    const int fiddle = a.part("Fiddle", Violin, 90, 50, 45);
    const int harp = a.part("Harp", Harp, 90, 40, 50);
    const int bass = a.part("Bass", AcousticBass, 90, 64, 25);

    // This A part is complete with eight bars, unlike B, which has seven and gets its ending at
    // each use.
    const std::string A = "G3 GAB | A3 ABd | edd gdd | edB dBA | GAG GAB | ABA ABd | edd gdB | AGF G3 |";
    const std::string B = "BAB dBd | ege dBA | BAB dBG | ABA AGA | BAB dBd | ege dBd | gfg aga |";
    const std::string harmonyA = "G | D | C G | Em D | G | D | C G | D G |";
    const std::string harmonyB = "G | C G | G | D | G | C G | Em D | G |";

    int t = a.melody(flute, n, "z6 |", 0, 70);
    t = a.melody(flute, n, A, t, 72);
    t = a.melody(flute, n, A, t, 72);
    t = a.melody(flute, n, B + "bgf g3 |", t, 74);
    t = a.melody(flute, n, B + "bgf g3 |", t, 74);
    a.melody(flute, n, A, t, 54);
    t = a.melody(fiddle, n, A, t, 78);
    a.melody(flute, n, B + "bgf g3- | g6 |", t, 56);
    t = a.melody(fiddle, n, B + "bgf g3- | g6 |", t, 78);

    // The order here is A A B B A B, so the last section takes harmonyB. The ring of 720 ticks is
    // half a bar.
    return backAndEnd(a, "pipeswed.mid", "G |" + harmonyA + harmonyA + harmonyB + harmonyB + harmonyA + harmonyB, t,
                      {harp, jigHarp(), 48, bass, jigBass(), 64}, {"G", 1400, 55, 46, 43, 60, 720});
}

// A reel of our own in D, in the manner of The High Reel.
Tune highreel()
{
    Arrangement a("Reel in D", 108, 1920, 4, 4);
    const Notation n(Eighth, 2);
    const int fiddle = a.part("Fiddle", Violin, 96, 52, 45);
    const int flute = a.part("Flute", Flute, 90, 78, 50);
    const int guitar = a.part("Guitar", SteelGuitar, 80, 40, 35);
    const int bass = a.part("Bass", AcousticBass, 94, 64, 25);

    const std::string A = "FAAB AFED | FAdA fAdA | GBBA Bcde | fedc BAFA | FAAB AFED | FAdA fAdA | GBdB AFEF |";
    const std::string B = "d2fd Adfd | e2ge cege | d2fd Adfa | gfed cBAG | FAdA FAdA | GBdB GBdB | Acec Acef |";
    const std::string harmonyA = "D | D | G | D A | D | D | G A | D |";
    const std::string harmonyB = "D | A | D | G A | D | G | A | A D |";

    // One bar of rest, so the guitar and bass start alone on the opening D chord.
    int t = a.melody(fiddle, n, "z8 |", 0, 78);
    t = a.melody(fiddle, n, A + "D2FA D2EG |", t, 80);
    // From here the flute and fiddle swap roles: one carries the tune while the other plays the
    // same notes with a lower velocity, 56 against 78 here and 58 against 76 in the next section.
    a.melody(flute, n, A + "D2FA d4 |", t, 56, 12);
    t = a.melody(fiddle, n, A + "D2FA d4 |", t, 78);
    a.melody(fiddle, n, B + "gfec d4 |", t, 58);
    t = a.melody(flute, n, B + "gfec d4 |", t, 76);
    a.melody(flute, n, B + "gfec d4- | d8 |", t, 60, 12);
    t = a.melody(fiddle, n, B + "gfec d4- | d8 |", t, 80);

    return backAndEnd(a, "highreel.mid", "D |" + harmonyA + harmonyA + harmonyB + harmonyB, t,
                      {guitar, reelGuitar(), 54, bass, reelBass(), 68}, {"D", 1800, 50, 50, 38, 64, 480});
}

// Für Elise, Beethoven's bagatelle WoO 59: the rondo theme and its first
// episode, on the piano with a touch of pedal.
Tune furelise()
{
    // In 3/8 a bar is six sixteenths of 120 ticks, so 720.
    Arrangement a("Fur Elise", 72, 720, 3, 8);
    const Notation n(Sixteenth, 0);
    const int right = a.part("Right hand", Piano, 127, 68, 40);
    const int left = a.part("Left hand", Piano, 124, 56, 40);
    const int pedal = left;  // the pedal belongs to the piano, one channel per hand

    // Accidentals last until the bar line, so =d is needed to take back the ^d before it, and ^d
    // has to be written again in every new bar.
    const std::string A = "e^de B=dc | A2zCEA | B2zE^GB | c2zEe^d | e^de B=dc | A2zCEA | B2zEcB |";
    const std::string leftA = "z6 | A,,E,A,z3 | E,,E,^G,z3 | A,,E,A,z3 | z6 | A,,E,A,z3 | E,,E,^G,z3 |";
    const std::string B = "e3Gfe | d3Fed | c3Edc | B2zEez | zee'zz^d | ezz^de^d |";
    const std::string leftB = "C,G,Cz3 | G,,G,B,z3 | A,,E,A,z3 | E,,E,Ez3 | z6 | z6 |";
    const std::string leftEnd = "A,,E,A,z3 |";

    // Both hands follow the order A A B A A B A and must come to the same length. A section is
    // eight bars with its ending and B is six, which makes 52 bars for each hand.
    const std::string rightAll = A + "A2zze^d |" + A + "A2zBcd |" + B + A + "A2zze^d |" + A + "A2zBcd |" +
                                 B + A + "A6 |";
    // The tie joins the short A, to the next three sixteenths, one note of 480 ticks, so the last
    // bar is as full as the others.
    const std::string leftAll = leftA + leftEnd + leftA + leftEnd + leftB + leftA + leftEnd + leftA +
                                leftEnd + leftB + leftA + "A,,E,A,-A,3 |";

    const int pickup = 2 * Sixteenth;
    // The pickup is two sixteenths, 240 ticks, so bar lines fall at 240, 960, 1680 and so on. The
    // pedal loop below counts from the same tick.
    a.startBarsAt(pickup);
    a.melody(right, n, "e^d", 0, 80, 0, 0.95);  // the pickup
    // The bars start after the two-note pickup.
    const int end = a.melody(right, n, rightAll, pickup, 82, 0, 0.95);
    a.melody(left, n, leftAll, pickup, 58, 0, 1.0);

    // Pedal down for every bar, lifted just before the next one.
    for (int bar = pickup; bar < end; bar += 720) {
        a.control(pedal, bar + 20, 64, 127);
        a.control(pedal, bar + 700, 64, 0);
    }
    // The closing chord falls in the last bar, under the final A of the melody, and one more bar
    // of 720 ticks is left for it to fade.
    a.hold(left, end - 720, 700, Chord::parse("Am"), 57, 46);
    a.endAt(end + 720);
    return {"furelise2.mid", a.title(), a.file()};
}

// Minuet in G from the Notebook for Anna Magdalena Bach (Petzold), as a
// little symphony: flute and violin, strings and pizzicato.
Tune ballet()
{
    Arrangement a("Minuet in G", 120, 1440, 3, 4);
    const Notation n(Eighth, 1);
    const int flute = a.part("Flute", Flute, 96, 72, 55);
    const int violin = a.part("Violin", Violin, 92, 52, 55);
    const int strings = a.part("Strings", Strings, 70, 64, 60);
    const int pizzBass = a.part("Pizzicato bass", Pizzicato, 100, 50, 40);
    const int pizz = a.part("Pizzicato", Pizzicato, 90, 80, 40);

    const std::string A1 = "d2 GABc | d2 G2 G2 | e2 cdef | g2 G2 G2 | c2 dcBA | B2 cBAG | F2 GABG | A6 |";
    const std::string A2 = "d2 GABc | d2 G2 G2 | e2 cdef | g2 G2 G2 | c2 dcBA | B2 cBAG | A2 BAGF | G6 |";
    const std::string B1 = "b2 gabg | a2 defd | g2 efgd | ^c2 ABcA | ABcdef | g2 f2 e2 | f2 A2 ^c2 | d6 |";
    const std::string B2 = "d2 GF G2 | e2 GF G2 | d2 c2 B2 | AGFG A2 | DEFGAB | c2 B2 A2 | Bd G2 F2 | G6 |";
    const std::string hA1 = "G | G | C | G | C | G | D | D |";
    const std::string hA2 = "G | G | C | G | C | G | D7 | G |";
    const std::string hB1 = "G | D | Em | A | D | A7 | D A | D |";
    const std::string hB2 = "G | C | G | D | D | Am | G D | G |";

    // One bar of rest for the melody while the accompaniment plays its first G bar alone.
    int t = a.melody(flute, n, "z6 |", 0, 70);
    t = a.melody(flute, n, A1 + A2, t, 74);
    t = a.melody(violin, n, B1 + B2, t, 78);
    a.melody(violin, n, A1 + A2, t, 60);
    // The violin plays the same sixteen bars underneath from the same t, at velocity 60 against
    // the flute's 72.
    t = a.melody(flute, n, A1 + A2, t, 72, 12, 0.85);

    int c = 0;
    // One opening bar and three times sixteen make 49, the same as the melody. No bar is left for
    // a held chord here: the patterns run through the last bar, and two quarters of silence
    // follow.
    const auto chords = chordBars("G |" + hA1 + hA2 + hB1 + hB2 + hA1 + hA2, 1440, c);
    a.pattern(pizzBass, chords, waltzBass(), 66);
    a.pattern(pizz, chords, waltzChords(), 50);
    a.pattern(strings, chords, {{{0, 1400, Hit::Chord}}, 55}, 36);
    a.endAt(t + 960);
    return {"ballet.mid", a.title(), a.file()};
}

// "Even dansen?": a Ländler of our own, oom-pah-pah under clarinet and violin.
Tune duits()
{
    Arrangement a("Landler", 138, 1440, 3, 4);
    const Notation n(Eighth, 0);
    const int clarinet = a.part("Clarinet", Clarinet, 96, 70, 45);
    const int violin = a.part("Violin", Violin, 92, 52, 45);
    const int accordion = a.part("Accordion", Accordion, 66, 44, 35);
    const int tuba = a.part("Tuba", Tuba, 84, 64, 30);
    const int flute = a.part("Flute", Flute, 80, 84, 50);

    // Fifteen bars, with the sixteenth added at each use: c4 z2 leaves a breath before the violin
    // enters, c6 holds the last note to the bar line.
    const std::string A = "c2 e2 g2 | f3 e d2 | B2 d2 f2 | e4 c2 | A2 c2 f2 | e3 d c2 | d2 B2 G2 | c4 z2 |"
                          "c2 e2 g2 | f3 e d2 | B2 d2 f2 | e4 g2 | a3 g f2 | g3 f e2 | d2 e2 B2 |";
    // The key has no sharps or flats, so the F sharp over the D7 chord must be written out.
    const std::string B = "A2 c2 f2 | a4 f2 | G2 c2 e2 | g4 e2 | f2 e2 d2 | e2 d2 c2 | ^F2 A2 c2 | B4 z2 |"
                          "A2 c2 f2 | a3 g f2 | e2 g2 c'2 | a4 e2 | d2 f2 a2 | g2 f2 d2 | e2 d2 B2 | c6 |";
    const std::string hA = "C | G7 | G7 | C | F | C | G7 | C | C | G7 | G7 | C | F | C | G7 | C |";
    const std::string hB = "F | F | C | C | G7 | C | D7 | G | F | F | C | Am | Dm | G7 | G7 | C |";

    int t = a.melody(clarinet, n, "z6 |", 0, 70);
    t = a.melody(clarinet, n, A + "c4 z2 |", t, 74, 0, 0.8);
    t = a.melody(violin, n, B, t, 76, 0, 0.85);
    a.melody(flute, n, A + "c6 |", t, 52, 12, 0.8);
    t = a.melody(clarinet, n, A + "c6 |", t, 74, 0, 0.8);

    int c = 0;
    // The tune goes A B A, sixteen bars each after one opening bar, so 49 bars here and in the
    // melody.
    const auto chords = chordBars("C |" + hA + hB + hA, 1440, c);
    a.pattern(tuba, chords, waltzBass(), 64);
    a.pattern(accordion, chords, {{{480, 200, Hit::Chord}, {960, 200, Hit::Chord, -4}}, 55}, 44);
    a.endAt(t + 720);
    return {"duits.mid", a.title(), a.file()};
}

// "Regendansje": a rain dance of our own. Marimba and pizzicato, with drops of
// celesta and a soft shaker for the rain.
Tune singingrain()
{
    Arrangement a("Rain Dance", 112, 1920, 4, 4);
    const Notation n(Eighth, 0);
    const int marimba = a.part("Marimba", Marimba, 127, 60, 45);
    const int glock = a.part("Glockenspiel", Glockenspiel, 60, 76, 60);
    const int pizzLead = a.part("Pizzicato melody", Pizzicato, 100, 50, 45);
    const int pizz = a.part("Pizzicato chords", Pizzicato, 92, 80, 40);
    const int bass = a.part("Bass", AcousticBass, 100, 64, 25);
    const int drops = a.part("Raindrops", Celesta, 64, 96, 70);
    const int shaker = a.drums("Shaker", 70);

    const std::string A1 = "g2e2 g2e2 | a2c'2 a2f2 | g2e2 c2e2 | d6 z2 | g2e2 g2e2 | a2c'2 a2f2 | g2f2 e2d2 | c6 z2 |";
    const std::string A2 = "geg2 geg2 | ac'a2 aff2 | gec2 ege2 | d2e2 f2g2 | geg2 geg2 | ac'a2 aff2 | g2f2 e2d2 | c4 z4 |";
    const std::string B = "ffaa c'2a2 | ggee g2e2 | ffdd f2a2 | g6 z2 | ffaa c'2a2 | ggee c'2g2 | fedc B2d2 | c4 z4 |";
    const std::string hA = "C | F | C | G | C | F | G | C |";
    const std::string hB = "F | C | Dm | G | F | C | G7 | C |";

    // The melody waits two bars of 1920 ticks. Bass, pizzicato chords, shaker and drops begin at
    // once, over the two C bars at the head of the harmony.
    int t = 2 * 1920;
    t = a.melody(marimba, n, A1, t, 88, 0, 0.6);
    a.melody(glock, n, A2, t, 40, 12, 0.5);
    t = a.melody(marimba, n, A2, t, 86, 0, 0.6);
    // The marimba stays underneath at velocity 60 while the pizzicato melody takes over at 88.
    a.melody(marimba, n, B, t, 60, 0, 0.6);
    t = a.melody(pizzLead, n, B, t, 88, 0, 0.7);
    a.melody(glock, n, A1, t, 40, 12, 0.5);
    t = a.melody(marimba, n, A1, t, 88, 0, 0.6);

    int c = 0;
    // Two opening bars and four sections of eight make 34 bars, so the patterns stop exactly where
    // the outro starts, at tick 65280.
    const auto chords = chordBars("C | C |" + hA + hA + hB + hA, 1920, c);
    a.pattern(bass, chords, reelBass(), 64);
    a.pattern(pizz, chords, {{{480, 240, Hit::Chord}, {1440, 240, Hit::Chord}}, 55}, 50);
    const int outro = t;
    a.hold(pizz, outro, 1200, Chord::parse("C"), 55, 44);
    a.note(bass, outro, 1600, 36, 60);
    a.note(marimba, outro, 1200, 72, 60);
    const int end = outro + 2 * 1920;

    // Drops fall at random, fewer as the rain stops; the same every build.
    uint32_t seed = 20240611;
    // Unsigned arithmetic wraps, so the seed simply runs on. The shift drops the low eight bits,
    // which vary least in this kind of generator. The result is at least 0 and always below 1, so
    // int(random() * 7) stays within 0 to 6 and cannot pass the end of the table.
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    // C, D, E, G and A over two octaves, without F and B, so neighbouring drops never clash by a
    // semitone.
    const int pentatonic[] = {84, 86, 88, 91, 93, 96, 98};
    for (int at = 0; at < end; at += Eighth) {
        // Up to the outro about three in ten eighths get a drop. Over the last 3840 ticks the
        // chance falls in a straight line: 0.15 halfway and under 0.02 at the final eighth.
        const double chance = at < outro ? 0.3 : 0.3 * double(end - at) / double(end - outro);
        if (random() < chance)
            a.note(drops, at, Eighth, pentatonic[int(random() * 7)], 26 + int(random() * 16));
    }
    // Louder on the quarters, softer on the eighths between. It stops at the outro, so only the
    // drops go on over the held chord.
    for (int at = 0; at < outro; at += Eighth)
        a.note(shaker, at, Eighth / 2, 70, at % 480 == 0 ? 34 : 22);
    a.endAt(end);
    return {"singingrain.mid", a.title(), a.file()};
}

} // namespace

// All the tunes are built before the caller gets any of them. If one throws, for instance on a
// wrong letter in a melody, main has no tune to write.
std::vector<Tune> allTunes()
{
    std::vector<Tune> tunes;
    tunes.push_back(wilucome());
    tunes.push_back(ballet());
    tunes.push_back(highreel());
    tunes.push_back(furelise());
    tunes.push_back(duits());
    tunes.push_back(singingrain());
    tunes.push_back(pipeswed());
    tunes.push_back(cooleys());
    return tunes;
}

} // namespace soundgen

/*
 * Turns one output group's bands and crossovers into EQ text and collects a note for what the text
 * cannot carry. A Writer serves one call: the header comes first, then the bands in slot order,
 * then the high-pass and the low-pass, all appended to the same result. Bands keep their slot
 * number even when others are left out, and the crossover sections count on from the number after
 * the last band.
 */
#include "eq_exchange/eq_text_writer.h"

#include "dsp/filter_curves.h"
#include "eq_exchange/crossover_match.h"
#include "eq_exchange/text_scan.h"

namespace qv::eq_exchange {
namespace {

constexpr const char* kProgram = "QV418N";

// Text already wider than the column is returned whole: a long number pushes the line out of
// alignment but loses no digits.
std::string Right(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Left(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

const char* TypeOfShape(int shape) {
    if (shape == slot_map::kShapeLowShelf) return "LSC";
    if (shape == slot_map::kShapeHighShelf) return "HSC";
    return "PK";
}

// Holds the options by reference, so they must outlive it, and gives its result away at the end of
// Run: one Writer, one Run.
class Writer {
  public:
    explicit Writer(const WriteOptions& options) : options_(options) {}

    WrittenEq Run(const OutputEq& eq);

  private:
    bool Measurement() const { return options_.format == TextFormat::kMeasurement; }
    void Header();
    void FilterLine(int number, bool on, const char* type, double frequency, const double* gainDb,
                    const std::string& q);
    void Unused(int number);
    void WriteBand(int band, const Band& values);
    void WriteCrossover(const Crossover& crossover, bool highPass, int& number);
    // The leading 0 is the note's line number: these notes concern the equaliser, not a line of a
    // file.
    void AddNote(NoteCode code, std::initializer_list<double> numbers) {
        written_.notes.push_back({0, code, numbers, {}});
    }

    const WriteOptions& options_;
    WrittenEq written_;
};

WrittenEq Writer::Run(const OutputEq& eq) {
    Header();
    for (int b = 0; b < slot_map::kBandCount; ++b) {
        WriteBand(b, eq.bands[static_cast<std::size_t>(b)]);
    }
    // Passed by reference to both crossovers, so the low-pass continues where the high-pass
    // stopped: after two high-pass sections it starts at kBandCount + 3.
    int number = slot_map::kBandCount + 1;
    WriteCrossover(eq.highPass, true, number);
    WriteCrossover(eq.lowPass, false, number);
    return std::move(written_);
}

void Writer::Header() {
    std::string& text = written_.text;
    const std::string title = std::string(kProgram) + " equaliser" +
                              (options_.title.empty() ? "" : ": " + options_.title);
    if (!Measurement()) {
        text += "# " + title + ", written by " + options_.tool + "\n";
        return;
    }
    text += "Filter Settings file\n\n";
    text += options_.tool + "\n";
    if (!options_.date.empty()) text += "Dated: " + options_.date + "\n";
    text += "\nNotes: " + title + "\n\n";
    text += std::string("Equaliser: ") + kProgram + "\n";
}

void Writer::FilterLine(int number, bool on, const char* type, double frequency,
                        const double* gainDb, const std::string& q) {
    // A null gain means the type has none and the field is left out; a gain of zero is still
    // printed, as "0.0".
    const std::string gain = gainDb != nullptr ? Printed("%.1f", *gainDb) : "";
    std::string text;
    if (Measurement()) {
        // Column-aligned, as the measurement program writes its own.
        text = "Filter " + Right(std::to_string(number), 2) + ": " + Left(on ? "ON" : "OFF", 3) +
               " " + Left(type, 8) + " Fc " + Right(FrequencyText(frequency), 6) + " Hz";
        if (gainDb != nullptr) text += "  Gain " + Right(gain, 5) + " dB";
        text += "  Q " + Right(q, 6);
    } else {
        text = "Filter " + std::to_string(number) + ": " + (on ? "ON " : "OFF ") + type + " Fc " +
               FrequencyText(frequency) + " Hz";
        if (gainDb != nullptr) text += " Gain " + gain + " dB";
        text += " Q " + q;
    }
    written_.text += text + "\n";
}

void Writer::Unused(int number) {
    // Only the measurement format keeps a line for an unused band; in parametric text the number
    // is simply absent.
    if (Measurement())
        written_.text += "Filter " + Right(std::to_string(number), 2) + ": ON  None\n";
}

void Writer::WriteBand(int band, const Band& values) {
    const int number = band + 1;
    const bool flat = values.gainDb == 0;
    // Written as negated comparisons so that a NaN is caught along with zero and negative values.
    // A flat band lost here changes no sound, so only one with a gain earns a note.
    if (!(values.q > 0) || !(values.frequency > 0)) {
        if (!flat) AddNote(NoteCode::kBandWithoutFilter, {static_cast<double>(number)});
        Unused(number);
        return;
    }
    // With zeroBandsAsOff the flat band goes on to FilterLine instead and keeps its frequency and
    // Q, as in "Filter 3: OFF PK Fc 1000 Hz Gain 0.0 dB Q 1.40".
    if (flat && !options_.zeroBandsAsOff) {
        Unused(number);
        return;
    }
    const int shape = values.shape;
    if (shape != slot_map::kShapePeaking && shape != slot_map::kShapeLowShelf &&
        shape != slot_map::kShapeHighShelf && !flat) {
        AddNote(NoteCode::kShapeWrittenAsPeaking,
                {static_cast<double>(number), static_cast<double>(shape)});
    }
    // The shelf is still written with its own Q; the note only tells the user that it lies above
    // the limit.
    if ((shape == slot_map::kShapeLowShelf || shape == slot_map::kShapeHighShelf) && !flat &&
        values.q > curves::kShelfMaxQ) {
        AddNote(NoteCode::kShelfWrittenAboveQ2, {static_cast<double>(number), values.q});
    }
    const std::string q = Printed(Measurement() ? "%.3f" : "%.2f", values.q);
    FilterLine(number, !flat, TypeOfShape(shape), values.frequency, &values.gainDb, q);
}

void Writer::WriteCrossover(const Crossover& crossover, bool highPass, int& number) {
    const char* side = highPass ? "high-pass" : "low-pass";
    // A code from the other side's table is refused like an unknown one, since its sections would
    // be written under the wrong type.
    if (!curves::IsKnownCrossoverCode(crossover.code) ||
        curves::IsHighPassCode(crossover.code) != highPass) {
        AddNote(highPass ? NoteCode::kNotAHighPassCode : NoteCode::kNotALowPassCode,
                {static_cast<double>(crossover.code)});
        return;
    }
    // Must precede the section loop: a crossover that does nothing takes no filter number and
    // needs no note.
    if (curves::CrossoverIsFlat(crossover.code, crossover.frequency)) return;
    const CrossoverShape shape = ShapeOfCode(crossover.code);
    for (double q : shape.q) {
        // Six decimals, against two or three for a band, because the reader has to recognise the
        // crossover from these Qs.
        FilterLine(number++, true, highPass ? "HPQ" : "LPQ", crossover.frequency, nullptr,
                   Printed("%.6f", q));
    }
    if (shape.firstOrder) {
        // Being a comment, this line takes no filter number.
        written_.text += std::string("# ") + (highPass ? "HP1" : "LP1") + " Fc " +
                         FrequencyText(crossover.frequency) + " Hz  (first-order section of the " +
                         side + " crossover; this format has no type for it)\n";
        AddNote(highPass ? NoteCode::kHighPassFirstOrder : NoteCode::kLowPassFirstOrder,
                {static_cast<double>(crossover.code), crossover.frequency});
    }
}

}  // namespace

WrittenEq WriteEqText(const OutputEq& eq, const WriteOptions& options) {
    return Writer(options).Run(eq);
}

}  // namespace qv::eq_exchange

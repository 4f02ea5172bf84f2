/*
 * Translates one output group between the physical values of an OutputEq and the encoded integers
 * of its parameter slots. Reading fetches each slot through one bounds-checked helper and decodes
 * frequency, gain and Q. Writing encodes the same fields and returns slot and value pairs, leaving
 * it to the caller to store or send them. Both directions take slot numbers from slot_map, so they
 * agree on the layout.
 */
#include "eq_exchange/output_eq.h"

#include "params/encodings.h"
#include "params/value_tables.h"

namespace qv::eq_exchange {
namespace {

// The mask also removes the sign: a stored -1 comes back as 65535, so the decoders get 0 to 65535
// and never a negative number.
int SlotValue(std::span<const std::int32_t> values, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= values.size()) return 0;
    return values[static_cast<std::size_t>(slot)] & 0xFFFF;
}

}  // namespace

// A missing slot's 0 still passes through the decoder, so a short span gives decoded zeros, not
// the bands of DefaultBand.
OutputEq ReadOutputEq(std::span<const std::int32_t> values, int group) {
    OutputEq eq;
    for (int b = 0; b < slot_map::kBandCount; ++b) {
        Band& band = eq.bands[static_cast<std::size_t>(b)];
        band.shape = SlotValue(values, slot_map::BandShapeSlot(group, b));
        band.frequency = DecodeFrequency(SlotValue(values, slot_map::BandFreqSlot(group, b)));
        band.gainDb = DecodeOffsetTenths(SlotValue(values, slot_map::BandGainSlot(group, b)));
        band.q = DecodeQ(SlotValue(values, slot_map::BandQSlot(group, b)));
    }
    eq.highPass = {SlotValue(values, slot_map::HighPassKindSlot(group)),
                   DecodeFrequency(SlotValue(values, slot_map::HighPassFreqSlot(group)))};
    eq.lowPass = {SlotValue(values, slot_map::LowPassKindSlot(group)),
                  DecodeFrequency(SlotValue(values, slot_map::LowPassFreqSlot(group)))};
    return eq;
}

// The index is not checked, so it must lie between 0 and kBandCount - 1.
Band DefaultBand(int band) {
    constexpr double kDefaultQ = 1.4;
    return {slot_map::kShapePeaking,
            SnapBandFrequency(kBandDefaultFrequencies[static_cast<std::size_t>(band)]), 0.0,
            kDefaultQ};
}

// Shapes go out unencoded, just as they are read.
std::vector<std::pair<int, std::int32_t>> BandSlotValues(const OutputEq& eq, int group) {
    std::vector<std::pair<int, std::int32_t>> values;
    for (int b = 0; b < slot_map::kBandCount; ++b) {
        const Band& band = eq.bands[static_cast<std::size_t>(b)];
        values.emplace_back(slot_map::BandShapeSlot(group, b), band.shape);
        values.emplace_back(slot_map::BandFreqSlot(group, b), EncodeFrequency(band.frequency));
        values.emplace_back(slot_map::BandGainSlot(group, b), EncodeOffsetTenths(band.gainDb));
        values.emplace_back(slot_map::BandQSlot(group, b), EncodeQ(band.q));
    }
    return values;
}

std::vector<std::pair<int, std::int32_t>> CrossoverSlotValues(const Crossover& crossover,
                                                              bool highPass, int group) {
    const int kindSlot =
        highPass ? slot_map::HighPassKindSlot(group) : slot_map::LowPassKindSlot(group);
    const int freqSlot =
        highPass ? slot_map::HighPassFreqSlot(group) : slot_map::LowPassFreqSlot(group);
    return {{kindSlot, crossover.code}, {freqSlot, EncodeFrequency(crossover.frequency)}};
}

}  // namespace qv::eq_exchange

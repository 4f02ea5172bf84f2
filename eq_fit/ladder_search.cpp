#include "eq_fit/ladder_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "dsp/crossover_sections.h"
#include "dsp/wider_copy.h"
#include "params/encodings.h"
#include "params/slot_map.h"
#include "params/value_tables.h"

namespace qv::eq_fit {
namespace {

namespace eqx = eq_exchange;

constexpr int kFreqCount = static_cast<int>(kBandFreqCount);
constexpr int kQCount = static_cast<int>(kBandQCount);
constexpr int kMinGain10 = -240;
// A shelf runs every Q above 2 as 2: the search keeps shelves at or below it.
const int kShelfMaxQ = BandQIndex(curves::kShelfMaxQ);
// The bank's shapes: at every other ladder frequency, peaking bands at every 12th Q of the
// ladder and shelves of slope S = 1.
constexpr int kBankQStep = 12;
constexpr int kBankFreqStep = 2;
const int kShelfQ = BandQIndex(0.71);
constexpr int kBankGain10 = 60;
// The boost above the limit counts this much more than an error of the same size.
constexpr double kBoostWeight = 100.0;
// Moves of a band over its ladders: frequency and Q steps.
constexpr int kNearMoves[][2] = {{-1, 0},  {1, 0}, {0, -1}, {0, 1},
                                 {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
constexpr int kWideMoves[][2] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3},
                                 {-8, 0}, {8, 0}, {0, -8}, {0, 8}};
// Bank candidates tried in full for a free band.
constexpr std::size_t kSeedTries = 6;
// Ladder steps (a third of an octave) between such tries.
constexpr int kSeedApart = 8;
// The weakest bands the search takes out and places again.
constexpr std::size_t kReplacements = 15;
// Ladder steps (an octave) within which bands adjust to a replaced one.
constexpr int kNearby = 24;
constexpr int kCrossoverSteps[] = {-16, -8, -4, -2, -1, 1, 2, 4, 8, 16};

bool IsShelf(int shape) {
    return shape == slot_map::kShapeLowShelf || shape == slot_map::kShapeHighShelf;
}

int MaxQFor(int shape) {
    return IsShelf(shape) ? kShelfMaxQ : kQCount - 1;
}

template <int Power>
double Pow(double x) {
    static_assert(Power >= 2 && (Power & (Power - 1)) == 0, "an even power of two");
    if constexpr (Power == 2) {
        return x * x;
    } else {
        const double half = Pow<Power / 2>(x);
        return half * half;
    }
}

// Sums in eight lanes in a fixed order, so that the loops vectorise and every copy of them
// gives the same bits.
constexpr std::size_t kLanes = 8;

template <class T>
T SumLanes(const T (&lanes)[kLanes]) {
    T sum = 0;
    for (const T lane : lanes) sum += lane;
    return sum;
}

// The error measure of the summed response sum - old + next against `desired`, with the boost
// above `boost` counted kBoostWeight times.
template <int Power>
double CostOfMove(const double* desired, const double* sum, const double* old, const double* next,
                  std::size_t n, double boost) {
    double lanes[kLanes] = {};
    auto term = [&](std::size_t i) {
        const double s = sum[i] - old[i] + next[i];
        return Pow<Power>(desired[i] - s) + kBoostWeight * Pow<Power>(std::max(0.0, s - boost));
    };
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) lanes[k] += term(i + k);
    }
    for (std::size_t k = 0; i < n; ++i, ++k) lanes[k] += term(i);
    return SumLanes(lanes);
}

QV_WIDER_COPY double CostOfMove(int power, const double* desired, const double* sum,
                                const double* old, const double* next, std::size_t n,
                                double boost) {
    switch (power) {
        case 2:
            return CostOfMove<2>(desired, sum, old, next, n, boost);
        case 8:
            return CostOfMove<8>(desired, sum, old, next, n, boost);
        default:
            return CostOfMove<32>(desired, sum, old, next, n, boost);
    }
}

// Both sums of a least-squares gain: want·shape and shape·shape.
QV_WIDER_COPY void WantAgainstShape(const double* want, const double* shape, std::size_t n,
                                    double& dot, double& norm) {
    double dots[kLanes] = {}, norms[kLanes] = {};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            dots[k] += want[i + k] * shape[i + k];
            norms[k] += shape[i + k] * shape[i + k];
        }
    }
    for (std::size_t k = 0; i < n; ++i, ++k) {
        dots[k] += want[i] * shape[i];
        norms[k] += shape[i] * shape[i];
    }
    dot = SumLanes(dots);
    norm = SumLanes(norms);
}

// The largest gain (dB) of a shape per decibel that stays within the headroom wherever the shape
// lifts the response by more than a hundredth of its gain.
QV_WIDER_COPY float MostBoost(const float* shape, const float* headroom, std::size_t n) {
    float lanes[kLanes];
    std::fill(std::begin(lanes), std::end(lanes), std::numeric_limits<float>::max());
    auto bound = [&](std::size_t i) {
        return shape[i] > 0.01f ? headroom[i] / shape[i] : std::numeric_limits<float>::max();
    };
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) lanes[k] = std::min(lanes[k], bound(i + k));
    }
    for (std::size_t k = 0; i < n; ++i, ++k) lanes[k] = std::min(lanes[k], bound(i));
    return *std::min_element(std::begin(lanes), std::end(lanes));
}

QV_WIDER_COPY float Dot(const float* a, const float* b, std::size_t n) {
    float lanes[kLanes] = {};
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) lanes[k] += a[i + k] * b[i + k];
    }
    for (std::size_t k = 0; i < n; ++i, ++k) lanes[k] += a[i] * b[i];
    return SumLanes(lanes);
}

// The codes of one filter with distinct responses: the 6 dB/Oct and "OFF" rows stand for three
// codes each, of which the one of the present type is kept.
std::vector<int> CrossoverCodes(bool highPass, int present) {
    std::vector<int> codes;
    std::vector<const curves::CrossoverStage*> rows;
    for (int code = highPass ? 8 : 9; code <= 69; code += 2) {
        const auto stages = curves::CrossoverStages(code);
        if (!stages) continue;
        const auto* row = stages->data();
        const auto same = std::find(rows.begin(), rows.end(), row);
        if (same == rows.end()) {
            rows.push_back(row);
            codes.push_back(code);
        } else if (code == present) {
            codes[static_cast<std::size_t>(same - rows.begin())] = code;
        }
    }
    return codes;
}

struct Part {
    bool band = true;
    LadderBand ladder;     // a band
    bool highPass = true;  // a crossover
    int code = 0;
    int freq = 0;
    std::vector<double> curve;
};

class Search {
  public:
    Search(const curves::ColumnTable& grid, std::span<const double> desired,
           const SearchSettings& settings, FitControl* control)
        : grid_(grid),
          desired_(desired.begin(), desired.end()),
          settings_(settings),
          control_(control),
          size_(desired.size()),
          scratch_(size_),
          unit_(size_),
          candidate_(size_),
          best_(size_),
          chosenCurve_(size_),
          zeros_(size_, 0.0) {
        if (settings.boostLimit) boost_ = *settings.boostLimit;
    }

    SearchResult Run(const SearchStart& start);

  private:
    void Place(const SearchStart& start);
    void Recompute();
    double CostOf(std::span<const double> sum) const;
    double CostWith(const Part& part, std::span<const double> candidate) const;
    void Accept(Part& part, std::span<const double> curve);
    bool Cancelled() const { return control_ != nullptr && control_->cancel.load(); }
    void Progress(double fraction) {
        if (control_ != nullptr) {
            control_->permille.store(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
        }
    }

    void BandCurve(const LadderBand& band, std::span<double> out) const;
    void CrossoverCurve(bool highPass, int code, int freq, std::span<double> out) const;
    // The best gain for the band's shape, frequency and Q with the other parts as they are;
    // the band's curve at that gain in best_. The cost it gives.
    // Only a candidate under `bar` is refined tenth by tenth.
    double BestGain(const Part& part, LadderBand& band,
                    double bar = std::numeric_limits<double>::infinity());
    bool ImproveBand(Part& part);
    bool ImproveCrossover(Part& part);
    void SearchCrossoverStart(Part& part);
    bool Round();
    void Rounds(double from, double to);

    // Takes the weakest bands out one at a time and places each again where the residual then
    // asks most; a change stays when the whole is better after a round.
    void Replace(double from, double to);

    void MakeBank();
    // Places a free band where the residual asks most; false when none would help.
    bool Seed();

    const curves::ColumnTable& grid_;
    const std::vector<double> desired_;
    const SearchSettings& settings_;
    FitControl* control_;
    const std::size_t size_;
    double boost_ = std::numeric_limits<double>::infinity();
    int power_ = 2;
    std::vector<Part> parts_;
    std::vector<double> sum_;
    double cost_ = 0;
    std::vector<double> scratch_, unit_, candidate_, best_, chosenCurve_;
    const std::vector<double> zeros_;

    struct BankEntry {
        LadderBand band;  // at kBankGain10
        double norm;      // of its shape per decibel
    };
    std::vector<BankEntry> bank_;
    std::vector<float> bankShapes_;  // size_ per entry, per decibel
};

void Search::BandCurve(const LadderBand& band, std::span<double> out) const {
    const eqx::Band b = ToBand(band);
    curves::BandLevels(grid_, b.shape, b.frequency, b.gainDb, b.q, out);
}

void Search::CrossoverCurve(bool highPass, int code, int freq, std::span<double> out) const {
    (void)highPass;
    curves::CrossoverLevels(grid_, code, FreqTable[static_cast<std::size_t>(freq)], out);
}

double Search::CostOf(std::span<const double> sum) const {
    return CostOfMove(power_, desired_.data(), sum.data(), zeros_.data(), zeros_.data(), size_,
                      boost_);
}

double Search::CostWith(const Part& part, std::span<const double> candidate) const {
    return CostOfMove(power_, desired_.data(), sum_.data(), part.curve.data(), candidate.data(),
                      size_, boost_);
}

void Search::Accept(Part& part, std::span<const double> curve) {
    for (std::size_t i = 0; i < size_; ++i) sum_[i] += curve[i] - part.curve[i];
    std::copy(curve.begin(), curve.end(), part.curve.begin());
    cost_ = CostOf(sum_);
}

void Search::Recompute() {
    std::fill(sum_.begin(), sum_.end(), 0.0);
    for (const Part& part : parts_) {
        for (std::size_t i = 0; i < size_; ++i) sum_[i] += part.curve[i];
    }
    cost_ = CostOf(sum_);
}

double Search::BestGain(const Part& part, LadderBand& band, double bar) {
    // What the band should add, and its shape per decibel at a gain near the one it will get.
    std::vector<double>& want = scratch_;
    for (std::size_t i = 0; i < size_; ++i) want[i] = desired_[i] - (sum_[i] - part.curve[i]);
    auto gainFor = [&](int reference10) {
        double dot = 0, norm = 0;
        WantAgainstShape(want.data(), unit_.data(), size_, dot, norm);
        const double db = norm > 0 ? dot / norm * reference10 / 10.0 : 0.0;
        return std::clamp(static_cast<int>(std::lround(db * 10)), kMinGain10, settings_.maxGain10);
    };
    double bestCost = std::numeric_limits<double>::infinity();
    int bestGain = 0;
    const int reference = std::abs(band.gain10) >= 10 ? band.gain10 : kBankGain10;
    LadderBand trial = band;
    trial.gain10 = reference;
    BandCurve(trial, unit_);
    // The reference is a candidate too when it is a gain the band may have.
    if (reference == band.gain10) {
        bestCost = CostWith(part, unit_);
        bestGain = reference;
        std::copy(unit_.begin(), unit_.end(), best_.begin());
    }
    auto evaluate = [&](int g) {
        if (g < kMinGain10 || g > settings_.maxGain10) return false;
        trial.gain10 = g;
        BandCurve(trial, candidate_);
        const double cost = CostWith(part, candidate_);
        if (cost < bestCost) {
            bestCost = cost;
            bestGain = g;
            std::swap(best_, candidate_);
            return true;
        }
        return false;
    };
    const int gain = gainFor(reference);
    if (gain != bestGain || !(bestCost < bar)) evaluate(gain);
    // Once more from the shape at the gain found, which is nearer the band's own.
    if (gain != 0 && gain != reference && bestGain == gain) {
        std::copy(best_.begin(), best_.end(), unit_.begin());
        const int again = gainFor(gain);
        if (again != gain) evaluate(again);
    }
    // Then tenth by tenth while it helps, for a candidate that can still win.
    if (bestCost < bar) {
        for (const int step : {1, -1}) {
            while (evaluate(bestGain + step)) {
            }
        }
    }
    band.gain10 = bestGain;
    return bestCost;
}

bool Search::ImproveBand(Part& part) {
    bool improved = false;
    constexpr int kMaxAccepted = 60;
    for (int accepted = 0; accepted < kMaxAccepted && !Cancelled(); ++accepted) {
        const double tolerance = cost_ * 1e-9;
        LadderBand chosen = part.ladder;
        double chosenCost = cost_ - tolerance;
        bool found = false;
        auto consider = [&](LadderBand trial) {
            if (trial.freq < 0 || trial.freq >= kFreqCount || trial.q < 0 ||
                trial.q > MaxQFor(trial.shape)) {
                return;
            }
            const double cost = BestGain(part, trial, chosenCost);
            if (cost < chosenCost) {
                chosenCost = cost;
                chosen = trial;
                chosenCurve_ = best_;
                found = true;
            }
        };
        consider(part.ladder);
        // The nearest neighbours first; the wider steps only when none of them helps.
        if (part.ladder.gain10 != 0) {
            for (const auto& moves : {std::span(kNearMoves), std::span(kWideMoves)}) {
                for (const auto& move : moves) {
                    LadderBand trial = part.ladder;
                    trial.freq += move[0];
                    trial.q += move[1];
                    consider(trial);
                }
                if (found) break;
            }
        }
        if (!found) break;
        part.ladder = chosen;
        Accept(part, chosenCurve_);
        improved = true;
    }
    return improved;
}

bool Search::ImproveCrossover(Part& part) {
    bool improved = false;
    for (bool moved = true; moved && !Cancelled();) {
        moved = false;
        auto consider = [&](int code, int freq) {
            if (freq < 0 || freq >= kFreqCount) return;
            CrossoverCurve(part.highPass, code, freq, candidate_);
            const double cost = CostWith(part, candidate_);
            if (cost < cost_ - cost_ * 1e-9) {
                part.code = code;
                part.freq = freq;
                Accept(part, candidate_);
                moved = improved = true;
            }
        };
        for (int code : CrossoverCodes(part.highPass, part.code)) consider(code, part.freq);
        for (int step : kCrossoverSteps) consider(part.code, part.freq + step);
    }
    return improved;
}

void Search::SearchCrossoverStart(Part& part) {
    int bestCode = part.code, bestFreq = part.freq;
    double bestCost = cost_;
    for (int code : CrossoverCodes(part.highPass, part.code)) {
        for (int freq = 0; freq < kFreqCount; freq += 2) {
            CrossoverCurve(part.highPass, code, freq, candidate_);
            const double cost = CostWith(part, candidate_);
            if (cost < bestCost) {
                bestCost = cost;
                bestCode = code;
                bestFreq = freq;
            }
            if (curves::CrossoverIsFlat(code, FreqTable[static_cast<std::size_t>(freq)]) &&
                (code >= 64)) {
                break;  // "OFF" is the same at every frequency
            }
        }
    }
    part.code = bestCode;
    part.freq = bestFreq;
    CrossoverCurve(part.highPass, bestCode, bestFreq, candidate_);
    Accept(part, candidate_);
}

bool Search::Round() {
    const double before = cost_;
    for (Part& part : parts_) {
        if (Cancelled()) return false;
        if (part.band) {
            ImproveBand(part);
        } else if (settings_.crossovers) {
            ImproveCrossover(part);
        }
    }
    Recompute();
    return cost_ < before * (1 - 1e-4);
}

void Search::Rounds(double from, double to) {
    for (int round = 0; round < settings_.maxRounds && !Cancelled(); ++round) {
        Progress(from + (to - from) * round / settings_.maxRounds);
        if (!Round()) break;
    }
    Progress(to);
}

void Search::MakeBank() {
    const double low = grid_.Frequency(0) / 1.5;
    const double high = grid_.Frequency(grid_.Width() - 1) * 1.5;
    std::vector<LadderBand> shapes;
    for (int freq = 0; freq < kFreqCount; freq += kBankFreqStep) {
        const double f = FreqTable[static_cast<std::size_t>(freq)];
        if (f < low || f > high) continue;
        for (int q = 0; q < kQCount; q += kBankQStep) {
            shapes.push_back({slot_map::kShapePeaking, freq, q, kBankGain10});
        }
        shapes.push_back({slot_map::kShapeLowShelf, freq, kShelfQ, kBankGain10});
        shapes.push_back({slot_map::kShapeHighShelf, freq, kShelfQ, kBankGain10});
    }
    bankShapes_.resize(shapes.size() * size_);
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        BandCurve(shapes[k], candidate_);
        double norm = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const double u = candidate_[i] * 10.0 / kBankGain10;
            bankShapes_[k * size_ + i] = static_cast<float>(u);
            norm += u * u;
        }
        bank_.push_back({shapes[k], norm});
    }
}

bool Search::Seed() {
    const auto freePart = std::find_if(parts_.begin(), parts_.end(), [](const Part& part) {
        return part.band && part.ladder.gain10 == 0;
    });
    if (freePart == parts_.end()) return false;
    if (bank_.empty()) MakeBank();
    std::vector<float> residual(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        residual[i] = static_cast<float>(desired_[i] - std::min(sum_[i], boost_));
    }
    struct Candidate {
        double reduction;
        std::size_t entry;
    };
    // The headroom under the boost limit, for boosts.
    std::vector<float> headroom(size_, std::numeric_limits<float>::max());
    if (std::isfinite(boost_)) {
        for (std::size_t i = 0; i < size_; ++i) {
            headroom[i] = static_cast<float>(std::max(0.0, boost_ - sum_[i]));
        }
    }
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < bank_.size(); ++k) {
        if (!(bank_[k].norm > 0)) continue;
        const float* shape = &bankShapes_[k * size_];
        const double dot = Dot(residual.data(), shape, size_);
        double gain =
            std::clamp(dot / bank_[k].norm, kMinGain10 / 10.0, settings_.maxGain10 / 10.0);
        // A boost goes no higher than the headroom where the shape lifts the response.
        if (gain > 0) gain = std::min<double>(gain, MostBoost(shape, headroom.data(), size_));
        candidates.push_back({2 * gain * dot - gain * gain * bank_[k].norm, k});
    }
    // The most promising first: the bank's estimate leaves out the boost limit and the shape's
    // change with gain, so a few are tried in full, each away from those that did not help (a
    // region held at the boost limit takes no band, however much its residual asks).
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.reduction > b.reduction; });
    Part& part = *freePart;
    std::vector<int> failed;
    for (const Candidate& candidate : candidates) {
        // Less than a hundredth of a decibel over the range is not worth a band.
        if (failed.size() >= kSeedTries ||
            candidate.reduction < 1e-4 * static_cast<double>(size_)) {
            break;
        }
        LadderBand band = bank_[candidate.entry].band;
        if (std::any_of(failed.begin(), failed.end(),
                        [&](int freq) { return std::abs(freq - band.freq) < kSeedApart; })) {
            continue;
        }
        band.gain10 = 0;
        const double cost = BestGain(part, band);
        if (band.gain10 != 0 && cost < cost_ * (1 - 1e-6)) {
            part.ladder = band;
            Accept(part, best_);
            ImproveBand(part);
            if (part.ladder.gain10 != 0) return true;
        }
        failed.push_back(band.freq);
    }
    return false;
}

void Search::Place(const SearchStart& start) {
    sum_.assign(size_, 0.0);
    for (const bool highPass : {true, false}) {
        const eqx::Crossover& crossover = highPass ? start.highPass : start.lowPass;
        Part part;
        part.band = false;
        part.highPass = highPass;
        part.code = crossover.code;
        part.freq = std::min(BandFreqIndex(crossover.frequency), kFreqCount - 1);
        part.curve.assign(size_, 0.0);
        curves::CrossoverLevels(grid_, crossover.code, crossover.frequency, part.curve);
        parts_.push_back(std::move(part));
    }
    for (int b = 0; b < settings_.bands; ++b) {
        Part part;
        if (static_cast<std::size_t>(b) < start.bands.size()) part.ladder = start.bands[b];
        part.curve.assign(size_, 0.0);
        if (part.ladder.gain10 != 0) BandCurve(part.ladder, part.curve);
        parts_.push_back(std::move(part));
    }
    Recompute();
}

void Search::Replace(double from, double to) {
    std::vector<std::pair<double, std::size_t>> weakest;
    for (std::size_t k = 0; k < parts_.size(); ++k) {
        if (!parts_[k].band || parts_[k].ladder.gain10 == 0) continue;
        double energy = 0;
        for (double level : parts_[k].curve) energy += level * level;
        weakest.push_back({energy, k});
    }
    std::sort(weakest.begin(), weakest.end());
    const std::size_t tries = std::min<std::size_t>(weakest.size(), kReplacements);
    for (std::size_t t = 0; t < tries && !Cancelled(); ++t) {
        Progress(from + (to - from) * t / tries);
        const std::vector<Part> kept = parts_;
        const double keptCost = cost_;
        Part& part = parts_[weakest[t].second];
        const int was = part.ladder.freq;
        part.ladder.gain10 = 0;
        std::fill(part.curve.begin(), part.curve.end(), 0.0);
        Recompute();
        if (Seed()) {
            // The bands around where it was and where it went adjust to the change.
            for (Part& other : parts_) {
                if (!other.band || other.ladder.gain10 == 0) continue;
                const int f = other.ladder.freq;
                if (std::abs(f - was) <= kNearby || std::abs(f - part.ladder.freq) <= kNearby) {
                    ImproveBand(other);
                }
            }
        }
        if (!(cost_ < keptCost * (1 - 1e-6))) {
            parts_ = kept;
            Recompute();
        }
    }
    Progress(to);
}

SearchResult Search::Run(const SearchStart& start) {
    Place(start);
    const double steps = static_cast<double>(settings_.powers.size());
    for (std::size_t stage = 0; stage < settings_.powers.size() && !Cancelled(); ++stage) {
        power_ = settings_.powers[stage];
        Recompute();
        const double from = stage / steps, to = (stage + 1) / steps;
        if (stage == 0 && settings_.crossovers) {
            for (Part& part : parts_) {
                if (!part.band) SearchCrossoverStart(part);
            }
        }
        if (settings_.seed) {
            const double mid = from + (to - from) / 2;
            for (int placed = 0; placed < settings_.bands && !Cancelled(); ++placed) {
                Progress(from + (mid - from) * placed / settings_.bands);
                if (!Seed()) break;
            }
            Rounds(mid, mid + (to - mid) / 2);
            // Bands the rounds set to 0 dB are placed again where the residual asks.
            if (Seed()) Rounds(mid, mid + (to - mid) / 2);
            // The measures after the first only refine what it found.
            if (stage == 0) Replace(mid + (to - mid) / 2, to);
        } else {
            Rounds(from, to);
        }
    }
    SearchResult result;
    result.cancelled = Cancelled();
    for (const Part& part : parts_) {
        if (part.band) {
            result.bands.push_back(part.ladder);
            continue;
        }
        eqx::Crossover& crossover = part.highPass ? result.highPass : result.lowPass;
        crossover = part.highPass ? start.highPass : start.lowPass;
        // An "OFF" code keeps the frequency it had: there is nothing to choose.
        const auto stages = curves::CrossoverStages(part.code);
        if (settings_.crossovers && stages && !stages->empty()) {
            crossover = {part.code, FreqTable[static_cast<std::size_t>(part.freq)]};
        } else if (settings_.crossovers) {
            crossover.code = part.code;
        }
    }
    Recompute();
    result.response = sum_;
    return result;
}

}  // namespace

eqx::Band ToBand(const LadderBand& band) {
    return {band.shape, FreqTable[static_cast<std::size_t>(band.freq)],
            DecodeOffsetTenths(kTenthsOffset + band.gain10),
            QTable[static_cast<std::size_t>(band.q)]};
}

std::optional<LadderBand> ToLadder(const eqx::Band& band) {
    const int freq = BandFreqIndex(band.frequency);
    const int q = BandQIndex(band.q);
    const int gain10 = EncodeOffsetTenths(band.gainDb) - kTenthsOffset;
    const LadderBand ladder{band.shape, freq, q, gain10};
    if (band.shape < 5 || band.shape > 7 || ToBand(ladder) != band) return std::nullopt;
    return ladder;
}

SearchResult SearchLadders(const curves::ColumnTable& grid, std::span<const double> desired,
                           const SearchStart& start, const SearchSettings& settings,
                           FitControl* control) {
    return Search(grid, desired, settings, control).Run(start);
}

}  // namespace qv::eq_fit

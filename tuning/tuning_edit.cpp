/*
 * Applies assignments to a working copy of the slot values, collecting problems instead of
 * stopping at the first. Editor::Apply resolves each name and passes it on to the group or the
 * setting path; both claim the settings they touch, so none is set twice. Finish has to come last,
 * because it carries out the joint copy, adds the count of unnamed problems and moves the result
 * out. ApplyAssignments runs this sequence and restores the original values if there was any
 * problem. ChangedSlots is independent and compares two sets of values.
 */
#include "tuning/tuning_edit.h"

#include "params/join_pairs.h"
#include "tuning/name_lookup.h"
#include "tuning/text_words.h"
#include "tuning/value_text.h"

namespace qv::tuning {
namespace {

// Not 0, because 0 is the line of every command-line assignment and has to count as claimed.
constexpr int kNoLine = -1;
// Problems named one by one; past these, only counted (a text of nothing but wrong lines is
// refused as fast as any other).
constexpr std::size_t kMaxProblems = 20;

class Editor {
  public:
    Editor(const TuningValues& before, EditOptions options)
        : table_(SettingTable::Get()),
          options_(options),
          claimedBy_(table_.Settings().size(), kNoLine),
          slotSet_(kSlotCount, false) {
        result_.values = before;
        result_.assigned.assign(table_.Settings().size(), false);
    }

    void Apply(const Assignment& assignment);
    EditResult Finish();

  private:
    bool Full() const { return result_.problems.size() >= kMaxProblems; }
    void Problem(const Assignment& a, std::string text) {
        if (Full()) {
            ++unnamed_;
        } else {
            result_.problems.push_back({a.line, std::move(text)});
        }
    }
    bool Claim(int setting, const Assignment& a);
    void SetField(const SettingField& field, std::string_view text, const std::string& name,
                  const Assignment& a);
    void ApplyGroup(int index, const Assignment& a);
    void ApplySetting(int index, const Assignment& a);
    void FollowJoint();
    std::string SlotName(int slot) const;

    // Stays ahead of claimedBy_, which is sized from it: members are initialised in the order they
    // are declared.
    const SettingTable& table_;
    const EditOptions options_;
    EditResult result_;
    std::vector<int> claimedBy_;  // by setting: the line that set it
    // Lets FollowJoint tell a value given by an assignment from one left over from `before`.
    std::vector<bool> slotSet_;   // by slot: set by an assignment
    // Empty when joint was not assigned or could not be read; Finish treats both like "off".
    std::optional<bool> joint_;
    // Kept so that problems found in Finish can still carry the line of the joint assignment.
    Assignment jointAssignment_;
    std::size_t unnamed_ = 0;  // problems past kMaxProblems
};

// A value of the kind, for the example a message gives: the middle of a ladder, the first word.
std::string ExampleValue(SettingKind kind) {
    const std::span<const LadderEntry> ladder = Ladder(kind);
    const std::span<const int> choices = Choices(kind);
    int part = 0;
    if (!ladder.empty()) part = ladder[ladder.size() / 2].part;
    // Choices win over a ladder when a kind has both; with neither, the part stays 0.
    if (!choices.empty()) part = choices.front();
    return FormatValue(kind, WithPart(kind, 0, part));
}

std::string Example(const SettingGroup& group) {
    std::string text;
    for (const SettingField& field : group.fields) {
        text += (text.empty() ? "" : " ") + ExampleValue(field.kind);
    }
    return text;
}

std::string ModeText(const Setting& setting) {
    return setting.field.slot == kSlotCurrentMode ? "current mode" : "mode command";
}

bool Editor::Claim(int setting, const Assignment& a) {
    // Claims are per setting, so a group line and a line for one of its members collide just as
    // two equal names do.
    int& line = claimedBy_[static_cast<std::size_t>(setting)];
    if (line != kNoLine) {
        std::string where;
        // Command-line assignments have no line to point to, so the message leaves the place out.
        if (a.line > 0)
            where = " (lines " + std::to_string(line) + " and " + std::to_string(a.line) + ")";
        Problem(a, table_.Settings()[setting].name + " is set twice" + where);
        return false;
    }
    line = a.line;
    result_.assigned[static_cast<std::size_t>(setting)] = true;
    return true;
}

void Editor::SetField(const SettingField& field, std::string_view text, const std::string& name,
                      const Assignment& a) {
    // A reference into the result, so fields that share a slot build on each other: the second
    // parse receives the value the first one has already written. After a failed parse the slot
    // keeps its value and is not marked as set.
    auto& value = result_.values[static_cast<std::size_t>(field.slot)];
    const ParsedValue parsed = ParseValue(field.kind, text, value, {options_.snap});
    if (!parsed.slotValue) {
        Problem(a, name + ": " + parsed.error);
        return;
    }
    value = *parsed.slotValue;
    slotSet_[static_cast<std::size_t>(field.slot)] = true;
    if (!parsed.snappedTo.empty()) {
        result_.snaps.push_back(
            {a.line, name + ": " + std::string(Trim(text)) + " taken as " + parsed.snappedTo});
    }
}

void Editor::ApplyGroup(int index, const Assignment& a) {
    const SettingGroup& group = table_.Groups()[static_cast<std::size_t>(index)];
    const std::vector<std::string_view> words = Words(a.value);
    // Checked before any claim, so a line with the wrong number of values does not make a later
    // line look like a second setting.
    if (words.size() != group.fields.size()) {
        Problem(a, group.name + " takes " + std::to_string(group.fields.size()) + " values, " +
                       group.form + " (e.g. " + Example(group) + "), not '" +
                       std::string(Trim(a.value)) + "'");
        return;
    }
    for (int member : group.members) {
        // Members claimed before the clash stay claimed. That does no harm, as the recorded
        // problem already refuses the whole edit.
        if (!Claim(member, a)) return;
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        SetField(group.fields[i], words[i], group.name, a);
}

void Editor::ApplySetting(int index, const Assignment& a) {
    const Setting& setting = table_.Settings()[static_cast<std::size_t>(index)];
    const SettingRole role = RoleOf(setting.section);
    if (role == SettingRole::kMode) {
        Problem(a, setting.name + " is the processor's " + ModeText(setting) +
                       ": recall and store change it");
        return;
    }
    if (!Claim(index, a)) return;
    // The slot keeps its earlier value and is not marked in slotSet_, although Claim has already
    // marked the setting as assigned.
    if (role == SettingRole::kState && options_.toProcessor) {
        // Left out, but read all the same: a line that cannot be read refuses the text.
        const auto slot = static_cast<std::size_t>(setting.field.slot);
        const ParsedValue parsed = ParseValue(setting.field.kind, a.value, result_.values[slot]);
        if (parsed.slotValue) {
            result_.skipped.push_back({a.line, setting.name});
        } else {
            Problem(a, setting.name + ": " + parsed.error);
        }
        return;
    }
    if (setting.field.kind == SettingKind::kJoint) {
        // Only remembered here. Finish acts on it once all assignments are in, so "joint = on" may
        // stand before or after the lines it affects.
        joint_ = ParseSwitch(a.value);
        jointAssignment_ = a;
        if (!joint_)
            Problem(a, "joint: cannot read '" + std::string(Trim(a.value)) + "' as on or off");
        return;
    }
    SetField(setting.field, a.value, setting.name, a);
}

void Editor::Apply(const Assignment& assignment) {
    const std::optional<NameTarget> target = ResolveName(assignment.name);
    if (!target) {
        // The nearest names take a while to find: only for problems that are named.
        Problem(assignment, Full() ? std::string() : UnknownNameMessage(Trim(assignment.name)));
    } else if (target->group) {
        ApplyGroup(target->index, assignment);
    } else {
        ApplySetting(target->index, assignment);
    }
}

std::string Editor::SlotName(int slot) const {
    const std::span<const int> holders = table_.SettingsOfSlot(slot);
    if (holders.empty()) return "slot." + std::to_string(slot);
    const Setting& first = table_.Settings()[holders.front()];
    // The crossover type and slope share their slot: the crossover's name says it best.
    if (holders.size() > 1 && first.group >= 0) {
        return table_.Groups()[static_cast<std::size_t>(first.group)].name;
    }
    return first.name;
}

void Editor::FollowJoint() {
    for (const JoinPair& pair : JoinPairs()) {
        const auto source = static_cast<std::size_t>(pair.source);
        const auto partner = static_cast<std::size_t>(pair.partner);
        auto& values = result_.values;
        // If both sides were assigned, they must agree. If only the partner was, its value goes
        // back to the source; in all other cases the source is copied. With source 5 and partner 8
        // before, assigning 9 to the partner gives 9 on both, and assigning neither gives 5 on
        // both.
        if (slotSet_[source] && slotSet_[partner]) {
            if (values[source] != values[partner]) {
                Problem(jointAssignment_, "joint = on, but " + SlotName(pair.source) + " and " +
                                              SlotName(pair.partner) + " are set differently");
            }
        } else if (slotSet_[partner]) {
            values[source] = values[partner];
        } else {
            values[partner] = values[source];
        }
    }
}

EditResult Editor::Finish() {
    // Comes before the count and the ok flag, because it can add problems of its own.
    if (joint_.value_or(false)) FollowJoint();
    if (unnamed_ > 0) {
        result_.problems.push_back({0, "and " + std::to_string(unnamed_) + " more problems"});
    }
    result_.ok = result_.problems.empty();
    // Moves the result out, so the editor is not to be used after this.
    return std::move(result_);
}

}  // namespace

EditResult ApplyAssignments(std::span<const Assignment> assignments, const TuningValues& before,
                            EditOptions options) {
    Editor editor(before, options);
    for (const Assignment& assignment : assignments) editor.Apply(assignment);
    EditResult result = editor.Finish();
    // Assignments that succeeded before or after a refused one have already changed the copy; this
    // takes them back, so a refused edit returns the values it was given.
    if (!result.ok) result.values = before;
    return result;
}

std::vector<std::pair<int, std::int32_t>> ChangedSlots(const TuningValues& before,
                                                       const TuningValues& after) {
    std::vector<std::pair<int, std::int32_t>> changed;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (before[i] != after[i]) changed.emplace_back(slot, after[i]);
    }
    return changed;
}

}  // namespace qv::tuning

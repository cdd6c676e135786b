#pragma once

#include "artwork/WindowLayout.h"

#include <array>
#include <string_view>

namespace korvo
{
enum class ParameterKind
{
    onOff, // a switch: the framework's bool parameter
    level, // 0 to 1 in steps of 0.001: the framework's float parameter
};

// The control a parameter gets in the window: where it sits, and for a toggle the state it shows from
// construction until the first refresh (a placeholder that differs from the parameter's default).
struct ParameterControl
{
    layout::Box place;
    bool startsOn;
};

struct ParameterRow
{
    std::string_view id;
    std::string_view name; // the display name the host shows
    ParameterKind kind;
    float defaultValue;
    int memberSlot; // the processor keeps its typed pointers in this order: the switches, then the levels
    int stateSlot;  // the saved state writes its attributes in this order
    ParameterControl control;
};

// Every parameter, once, in the host's order: a row's position is its index in the host's list. The
// host's order, the member order and the saved state's order differ, and automation, saved projects and
// every loaded session depend on all three, so none of them may ever change.
// clang-format off
inline constexpr std::array<ParameterRow, 25> kParameters { {
    //  ID                    display name         kind                  default member state  control
    { "dbEnable",           "Enable",            ParameterKind::onOff, 1.0f,    0,  0, { layout::enableButton, true } },
    { "dbStop1_8",          "1/8stop",           ParameterKind::onOff, 0.0f,    1,  1, { layout::stopButtons[0], false } },
    { "dbStop1_4",          "1/4stop",           ParameterKind::onOff, 0.0f,    2,  2, { layout::stopButtons[1], false } },
    { "dbStop1_2",          "1/2stop",           ParameterKind::onOff, 0.0f,    3,  3, { layout::stopButtons[2], false } },
    { "dbDistortionEnable", "Distortion Enable", ParameterKind::onOff, 1.0f,    4,  4, { layout::panelOnButtons[0], true } },
    { "dbDistortion",       "Distortion Level",  ParameterKind::level, 0.0f,   22,  5, { layout::sliders[0], false } },
    { "dbDistortionMode",   "Distortion Mode",   ParameterKind::onOff, 0.0f,    5,  6, { layout::distortionModeButton, false } },
    { "dbFilterEnable",     "Filter Enable",     ParameterKind::onOff, 1.0f,    6,  7, { layout::panelOnButtons[1], true } },
    { "dbFilter",           "Filter Level",      ParameterKind::level, 0.5f,   23,  8, { layout::sliders[1], false } },
    { "dbHPDelayLink",      "HPF DelayLink",     ParameterKind::onOff, 0.0f,    7,  9, { layout::highPassLinkButton, true } },
    { "dbLPDelayLink",      "LPF DelayLink",     ParameterKind::onOff, 0.0f,    8, 10, { layout::lowPassLinkButton, true } },
    { "dbDelayEnable",      "Delay Enable",      ParameterKind::onOff, 1.0f,    9, 11, { layout::panelOnButtons[2], true } },
    { "dbDelay",            "Delay Level",       ParameterKind::level, 0.0f,   24, 12, { layout::sliders[2], false } },
    { "dbDelayHalf",        "Delay 1/2",         ParameterKind::onOff, 0.0f,   11, 14, { layout::halfButton, true } },
    { "dbDelayDouble",      "Delay x2",          ParameterKind::onOff, 0.0f,   12, 15, { layout::doubleButton, true } },
    { "dbDelayLink",        "Delay Link",        ParameterKind::onOff, 0.0f,   13, 16, { layout::linkButton, true } },
    { "dbDelayRev",         "Delay REV",         ParameterKind::onOff, 0.0f,   10, 13, { layout::reverseButton, true } },
    { "dbDelayL1",          "1/16 (L)",          ParameterKind::onOff, 0.0f,   14, 17, { layout::leftNoteButtons[0], true } },
    { "dbDelayL2",          "1/8 (L)",           ParameterKind::onOff, 0.0f,   15, 18, { layout::leftNoteButtons[1], true } },
    { "dbDelayL3",          "Dotted 1/8 (L)",    ParameterKind::onOff, 1.0f,   16, 19, { layout::leftNoteButtons[2], true } },
    { "dbDelayL4",          "1/4 (L)",           ParameterKind::onOff, 0.0f,   17, 20, { layout::leftNoteButtons[3], true } },
    { "dbDelayR1",          "1/16 (R)",          ParameterKind::onOff, 0.0f,   18, 21, { layout::rightNoteButtons[0], true } },
    { "dbDelayR2",          "1/8 (R)",           ParameterKind::onOff, 0.0f,   19, 22, { layout::rightNoteButtons[1], true } },
    { "dbDelayR3",          "Dotted 1/8 (R)",    ParameterKind::onOff, 0.0f,   20, 23, { layout::rightNoteButtons[2], true } },
    { "dbDelayR4",          "1/4 (R)",           ParameterKind::onOff, 1.0f,   21, 24, { layout::rightNoteButtons[3], true } },
} };
// clang-format on

inline constexpr int kParameterCount = static_cast<int>(kParameters.size());

constexpr bool isSwitch(const ParameterRow& row)
{
    return row.kind == ParameterKind::onOff;
}

// The host index of a parameter ID, or -1.
constexpr int parameterIndex(std::string_view id)
{
    for (int i = 0; i < kParameterCount; ++i)
        if (kParameters[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

// The host indices in the order of one of the slots (member or state order).
template <int ParameterRow::*slot>
constexpr std::array<int, kParameters.size()> parametersInSlotOrder()
{
    std::array<int, kParameters.size()> order {};
    for (auto& index : order)
        index = -1;
    for (int i = 0; i < kParameterCount; ++i)
    {
        const int place = kParameters[static_cast<size_t>(i)].*slot;
        if (place >= 0 && place < kParameterCount)
            order[static_cast<size_t>(place)] = i;
    }
    return order;
}

inline constexpr auto kStateOrder = parametersInSlotOrder<&ParameterRow::stateSlot>();
inline constexpr auto kMemberOrder = parametersInSlotOrder<&ParameterRow::memberSlot>();

namespace detail
{
constexpr bool isPermutation(const std::array<int, kParameters.size()>& order)
{
    for (int index : order)
        if (index < 0)
            return false;
    return true;
}

constexpr bool idsAndNamesAreUnique()
{
    for (size_t i = 0; i < kParameters.size(); ++i)
        for (size_t j = i + 1; j < kParameters.size(); ++j)
            if (kParameters[i].id == kParameters[j].id || kParameters[i].name == kParameters[j].name)
                return false;
    return true;
}

// The processor declares its switch pointers before its level pointers.
constexpr bool switchesComeFirstInMemberOrder()
{
    bool levelSeen = false;
    for (int index : kMemberOrder)
    {
        const bool level = !isSwitch(kParameters[static_cast<size_t>(index)]);
        if (levelSeen && !level)
            return false;
        levelSeen = levelSeen || level;
    }
    return true;
}
} // namespace detail

static_assert(detail::isPermutation(kStateOrder), "every parameter has its own place in the saved state");
static_assert(detail::isPermutation(kMemberOrder), "every parameter has its own typed pointer");
static_assert(detail::idsAndNamesAreUnique(), "IDs and display names tell parameters apart");
static_assert(detail::switchesComeFirstInMemberOrder());
// The element that holds the settings in the saved state; the plug-in reads any capitalisation of it.
inline constexpr std::string_view kStateTag = "MYPLUGINSETTINGS";

// Hosts know each parameter by its index (the VST3 ID), and the framework's own Bypass takes the next
// index, 25, after the last row. A row added here would take Bypass's ID, and old projects' bypass
// automation would land on it. Before adding one, give the processor a bypass parameter of its own at
// index 25 ("Bypass") and add new rows after it (README, "For vendors").
static_assert(kParameterCount == 25, "a new parameter first needs our own bypass parameter at index 25");
} // namespace korvo

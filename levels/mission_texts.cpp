/*
 * Supplies the wording and pacing of the missions' messages. A mission index selects a description
 * and a narrator, the narrator number selects the delay, and splitCharacters cuts a text into the
 * pieces to show one by one. No state is kept between calls.
 */
#include "levels/mission_texts.h"
#include "core/global_scripts.h"

#include <array>

namespace sniper {

namespace {

// Mission 4's trailing blank belongs to its text.
constexpr std::array<std::string_view, kMissionCount> kDescriptions = {
    "Terrorist attacked and captured the city building you are the most experienced commando "
    "for counter operations",
    "We got information from the last mission that terrorists are hiding in jungle and planning "
    "for the huge attack. Attack and kill them before they launch an attack.",
    "We got intel from our source that terrorists established a camp where they Plan terrorist "
    "missions",
    "After robbing a bank, robbers are hiding in a building",
    "Gangsters shot innocent people, now gangsters are hiding in the jungle ",
    "Terrorists attacked and get control of a part of city.",
    "Dangerous criminals are gathered to attack city prison and free their leader",
    "Extremist goons are getting the huge supply of explosives in the jungle.",
    "Criminal Attackers attacked weapon depot. Kill them before they get hands on advance "
    "weapons",
    "Terrorist Leader hides himself in a secure location. Infiltrate and kill the Leader of "
    "terrorists.",
};

// Length of the UTF-8 sequence that starts with `lead`, or 0 when it cannot start one.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes and 0xC0 and 0xC1 could only start overlong forms, so they
  // fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string_view missionDescription(int mission) {
  if (mission < 0 || mission >= static_cast<int>(kDescriptions.size())) return {};
  return kDescriptions[static_cast<std::size_t>(mission)];
}

int narratorOf(int mission) {
  switch (mission) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 7:
    case 9: return 0;
    case 1:
    case 3:
    case 6:
    case 8: return 1;
    default: return -1;
  }
}

// Any number other than 0, -1 included, gets the slower pace: 100 characters take 4.2 seconds for
// narrator 0 and 7.5 otherwise.
double narratorDelay(int narrator) { return narrator == 0 ? 0.042 : 0.075; }

std::vector<std::string> splitCharacters(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
    // Tested before the loop below reads ahead, so a sequence cut off by the end of the text is
    // not read past it.
    bool whole = n > 0 && i + n <= text.size();
    for (std::size_t k = 1; whole && k < n; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // One byte is taken even when n is 0, or the loop would never end. C3 A9 gives one piece of
    // two bytes, C3 41 two pieces of one.
    if (!whole) n = 1;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace sniper

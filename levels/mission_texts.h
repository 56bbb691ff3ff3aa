// The words of the missions: the two narrators' briefings, the two thank-you messages, the
// one-line mission descriptions, and which narrator speaks in which mission at what pace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sniper {

// Grace's briefing and David's briefing (TextReading).
inline constexpr std::string_view kBriefingGrace =
    "Welcome commander !.... it's me Grace in this mission you need to clear up the town from "
    "the Criminals... Be cautious commander..! We don't wanna lose our most skilled officer.";
inline constexpr std::string_view kBriefingDavid =
    "Welcome Major ...! it's me David assisting you in this mission you need to clear up the "
    "TOWN from the terrorists. Be cautious Major ..! We don't wanna lose our talented commander.";
// The thank-you messages after a win (TextReading_Success), in the same narrator order.
inline constexpr std::string_view kThanksGrace =
    "Much grateful Commander!! .. We are Proud of You , YOU saved our Officer SUccessfully..!";
inline constexpr std::string_view kThanksDavid =
    "Thank You Major!! .. For Saving our Commander SUccessfully..!";

// The mission's one-line description (TypingText), or an empty view outside missions 0 to 9.
std::string_view missionDescription(int mission);

// Who speaks in a mission: 0 the first narrator (messages `text`, voice 0), 1 the second
// (`text1`, voice 1), -1 nobody (missions outside 0 to 9).
int narratorOf(int mission);
// Seconds of scaled time before each character of a narrator's message.
double narratorDelay(int narrator);

// The characters of `text`, each a whole UTF-8 sequence, so that a label being typed into never
// shows half a character. A byte that does not start a valid sequence counts as one character.
std::vector<std::string> splitCharacters(std::string_view text);

}  // namespace sniper

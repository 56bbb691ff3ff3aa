// Every key the game keeps in the preference store, in one place. All hold ints that read as 0
// until written, except "GameId", a string that reads as empty.
#pragma once

namespace sniper::prefkeys {

// The mission the menu resumes with: the last mission won (0 after New Game and Reset).
inline constexpr const char* CurrentMission = "CurrentMission";
// The highest mission the player may play; raised by a win on or beyond it.
inline constexpr const char* Unlocked = "Unlocked";
// The player's cash: raised by every win, lowered by purchases.
inline constexpr const char* Cash = "cashin";
// The chosen player character (0 or 1).
inline constexpr const char* Selection = "Selection";
// Ownership of the buyable weapons (1 = owned); index 0 of each family is free.
inline constexpr const char* Pistol1 = "Pistol1";
inline constexpr const char* Pistol2 = "Pistol2";
inline constexpr const char* Gun1 = "Gun1";
inline constexpr const char* Gun2 = "Gun2";
inline constexpr const char* Rifle1 = "Rifle1";
inline constexpr const char* Rifle2 = "Rifle2";
// Rate prompt: how often Later was chosen, whether Rate was, and the feedback-star taps.
inline constexpr const char* RateSeen = "RateSeen";
inline constexpr const char* Rated = "Rated";
inline constexpr const char* RateCheck = "rateCheck";
// One more than the last mission won that was not beyond it.
inline constexpr const char* Tank1 = "Tank1";
// Analytics consent and advertising consent (1 agreed).
inline constexpr const char* ConsentValue = "ConsentValue";
inline constexpr const char* ConsentAd = "ConsentAd";
// String: the game identifier naming the folder of the splash and consent pictures.
inline constexpr const char* GameId = "GameId";
// 1: the kill camera is turned off and every last shot resolves at once.
inline constexpr const char* KillCameraOff = "KillCameraOff";
// The chosen character skin.
inline constexpr const char* SelectedTexture = "SelectedTexture";

}  // namespace sniper::prefkeys

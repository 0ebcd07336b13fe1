#pragma once
// Every key of the progress store, as stored. Flags are text keys that count as set only when
// they hold exactly "yes" (see IsFlagSet). Code that uses a key of a family (UnlockPlayer1..6)
// picks one of these literals; no key text is built at run time.
#include <string_view>

namespace PrefKeys {

inline constexpr const char* coins = "coins";
inline constexpr const char* whichmode = "whichmode";
inline constexpr const char* selectedlevel = "selectedlevel";
inline constexpr const char* unlocklevel = "unlocklevel";
inline constexpr const char* unlocklevelMode2 = "unlocklevelMode2";
inline constexpr const char* unlocklevelMode3 = "unlocklevelMode3";
inline constexpr const char* Nextbtnclick = "Nextbtnclick";
inline constexpr const char* FirstBossFinish = "FirstBossFinish";
inline constexpr const char* SecondBossFinish = "SecondBossFinish";
inline constexpr const char* ThirdBossFinish = "ThirdBossFinish";
inline constexpr const char* Opened = "Opened";
inline constexpr const char* Opened1 = "Opened1";
inline constexpr const char* Opened2 = "Opened2";
inline constexpr const char* AnimationScene = "AnimationScene";
inline constexpr const char* UnlockPlayer1 = "UnlockPlayer1";
inline constexpr const char* UnlockPlayer2 = "UnlockPlayer2";
inline constexpr const char* UnlockPlayer3 = "UnlockPlayer3";
inline constexpr const char* UnlockPlayer4 = "UnlockPlayer4";
inline constexpr const char* UnlockPlayer5 = "UnlockPlayer5";
inline constexpr const char* UnlockPlayer6 = "UnlockPlayer6";
inline constexpr const char* LastSelectedPlayer = "LastSelectedPlayer";
inline constexpr const char* UnlockEnv2 = "UnlockEnv2";
inline constexpr const char* UnlockEnv3 = "UnlockEnv3";
inline constexpr const char* unlockanimation1 = "unlockanimation1";
inline constexpr const char* unlockanimation2 = "unlockanimation2";
inline constexpr const char* unlockanimation3 = "unlockanimation3";
inline constexpr const char* unlockanimation4 = "unlockanimation4";
inline constexpr const char* unlockanimation5 = "unlockanimation5";
inline constexpr const char* unlockanimation6 = "unlockanimation6";
inline constexpr const char* congratspanel1 = "congratspanel1";
inline constexpr const char* congratspanel2 = "congratspanel2";
inline constexpr const char* congratspanel3 = "congratspanel3";
inline constexpr const char* congratspanel4 = "congratspanel4";
inline constexpr const char* congratspanel5 = "congratspanel5";
inline constexpr const char* congratspanel6 = "congratspanel6";
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* SoundVolume = "SoundVolume";
inline constexpr const char* privacy = "privacy";
inline constexpr const char* LastSpinTime = "LastSpinTime";
inline constexpr const char* appLaunchCount = "appLaunchCount";

// The controls' bindings: per action, the name of its key and of its pad button (a KeyCode
// member name, "None" for unbound); absent means the default (ControlBindings).
inline constexpr const char* controlsKeyWalkUp = "controls.key.walkUp";
inline constexpr const char* controlsPadWalkUp = "controls.pad.walkUp";
inline constexpr const char* controlsKeyWalkDown = "controls.key.walkDown";
inline constexpr const char* controlsPadWalkDown = "controls.pad.walkDown";
inline constexpr const char* controlsKeyWalkLeft = "controls.key.walkLeft";
inline constexpr const char* controlsPadWalkLeft = "controls.pad.walkLeft";
inline constexpr const char* controlsKeyWalkRight = "controls.key.walkRight";
inline constexpr const char* controlsPadWalkRight = "controls.pad.walkRight";
inline constexpr const char* controlsKeyPunch = "controls.key.punch";
inline constexpr const char* controlsPadPunch = "controls.pad.punch";
inline constexpr const char* controlsKeyKick = "controls.key.kick";
inline constexpr const char* controlsPadKick = "controls.pad.kick";
inline constexpr const char* controlsKeyJump = "controls.key.jump";
inline constexpr const char* controlsPadJump = "controls.pad.jump";
inline constexpr const char* controlsKeyDefend = "controls.key.defend";
inline constexpr const char* controlsPadDefend = "controls.pad.defend";
inline constexpr const char* controlsKeyComboSpecial = "controls.key.comboSpecial";
inline constexpr const char* controlsPadComboSpecial = "controls.pad.comboSpecial";
inline constexpr const char* controlsKeySpecial1 = "controls.key.special1";
inline constexpr const char* controlsPadSpecial1 = "controls.pad.special1";
inline constexpr const char* controlsKeySpecial2 = "controls.key.special2";
inline constexpr const char* controlsPadSpecial2 = "controls.pad.special2";
inline constexpr const char* controlsKeySpecial3 = "controls.key.special3";
inline constexpr const char* controlsPadSpecial3 = "controls.pad.special3";
inline constexpr const char* controlsKeySpecial4 = "controls.key.special4";
inline constexpr const char* controlsPadSpecial4 = "controls.pad.special4";
inline constexpr const char* controlsKeySpecial5 = "controls.key.special5";
inline constexpr const char* controlsPadSpecial5 = "controls.pad.special5";
inline constexpr const char* controlsKeySpecial6 = "controls.key.special6";
inline constexpr const char* controlsPadSpecial6 = "controls.pad.special6";
inline constexpr const char* controlsKeyPause = "controls.key.pause";
inline constexpr const char* controlsPadPause = "controls.pad.pause";

// The text every flag holds when set.
inline constexpr const char* kFlagSet = "yes";

}  // namespace PrefKeys

// Whether the flag `key` is set: its text is exactly "yes" (case and spaces matter).
bool IsFlagSet(std::string_view key);
// Sets the flag `key` (writes "yes").
void SetFlag(std::string_view key);

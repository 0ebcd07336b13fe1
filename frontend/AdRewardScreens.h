#pragma once
// Installs the menu screens' steps of the rewards of watched ads (main menu, abilities, hero and
// environment screens, spin wheel). Each step finds its screen's single instance when it runs.
// Every one of those screens calls this when it takes its instance; calling it again is harmless.
void InstallAdRewardScreens();

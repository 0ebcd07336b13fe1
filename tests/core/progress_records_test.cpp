// The progress store as the game sees it: absent values, flags, and the settings asset.
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "core/GlobalPlayerData.h"
#include "core/PrefKeys.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace {

TEST(ProgressStore, AFreshInstallReadsTheAbsentValues) {
  kl::test::TestWorld world;
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::whichmode), 0);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::selectedlevel), 0);
  // An absent number reads as 0, the same as a stored 0, so code that must tell them apart has to
  // ask HasKey.
  EXPECT_EQ(kl::Prefs::GetFloat(PrefKeys::MusicVolume), 0.0f);
  EXPECT_EQ(kl::Prefs::GetText(PrefKeys::LastSpinTime), "");
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::Nextbtnclick));
  for (const char* flag : {PrefKeys::FirstBossFinish, PrefKeys::UnlockPlayer2, PrefKeys::UnlockEnv3,
                           PrefKeys::unlockanimation6, PrefKeys::congratspanel1}) {
    EXPECT_FALSE(IsFlagSet(flag)) << flag;
  }
  // This is static data rather than a stored value, and it holds no prefab until one is chosen.
  EXPECT_FALSE(GlobalPlayerData::Player1Prefab.get());
}

TEST(ProgressStore, AFlagCountsAsSetOnlyWhenItHoldsExactlyYes) {
  kl::test::TestWorld world;
  struct Case {
    const char* text;
    bool set;
  };
  // The comparison is exact: a capital letter or a trailing space makes the flag unset. All rows
  // write the same key, each replacing the text before it.
  for (Case c : {Case{"yes", true}, Case{"Yes", false}, Case{"yes ", false}, Case{"YES", false},
                 Case{"", false}, Case{"1", false}}) {
    kl::Prefs::SetText(PrefKeys::SecondBossFinish, c.text);
    EXPECT_EQ(IsFlagSet(PrefKeys::SecondBossFinish), c.set) << '"' << c.text << '"';
  }
  // Removes the last row's text, so the "yes" read below can come from SetFlag alone.
  kl::Prefs::DeleteKey(PrefKeys::SecondBossFinish);
  SetFlag(PrefKeys::SecondBossFinish);
  EXPECT_EQ(kl::Prefs::GetText(PrefKeys::SecondBossFinish), "yes");
}

TEST(ProgressStore, TheSettingsAssetLoadsByNameWithItsDefaults) {
  kl::test::TestWorld world;
  // The asset's volumes are separate from the stored ones: MusicVolume is 0.7 here, while the
  // absent stored value above reads 0.
  auto settings = kl::Resources::Load<GameSettings>("GameSettings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->timeScale, 1.0f);
  EXPECT_EQ(settings->framerate, 60);
  EXPECT_FALSE(settings->showFPSCounter);
  EXPECT_FLOAT_EQ(settings->MusicVolume, 0.7f);
  EXPECT_FLOAT_EQ(settings->SFXVolume, 0.9f);
}

}  // namespace

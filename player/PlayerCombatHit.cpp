// The receiving side of the hero's combat: hits ignored, blocked, staggering or knocking down,
// the knockdown sequence, death and the game-over flow.
#include "ads/AdsManager.h"
#include "core/FlightWait.h"
#include "core/HealthSystem.h"
#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "level/EnemyManager.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerCombat.h"
#include "player/PlayerMovement.h"
#include "player/UnitAnimator.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "player/camera/CamShake.h"
#include "player/ui/UIManager.h"

kl::Vector3 PlayerCombat::VoicePosition() const {
  return transform().Position() + kl::Vector3(0, 1, 0);
}

void PlayerCombat::Push(float force) {
  if (UnitAnimator* a = animator.Get()) a->AddForce(force);
}

void PlayerCombat::Hit(DamageObject d) {
  float now = kl::Time::GameTime();
  if (now < LastHitTime + hitThreshold) return;
  if (!InState(HitableStates)) return;
  // Drops the pending Ready, which would otherwise set IDLE in the middle of the reaction to this
  // hit.
  CancelInvoke();
  CamShake::ShakeMainCamera(0.1f);
  kl::GameObject* inflictor = d.inflictor.Get();
  // A blocked hit leaves before the counter and LastHitTime change, so it neither builds towards a
  // knockdown nor starts the time in which hits are ignored.
  if (State() == UNITSTATE::DEFEND && !d.DefenceOverride &&
      (isFacingTarget(inflictor) || blockAttacksFromBehind)) {
    Defend(d);
    return;
  }
  UnitAnimator* a = animator.Get();
  if (a) a->SetAnimatorBool("Defend", false);
  // Must come before LastHitTime is set, because the counter measures the gap since the previous
  // hit.
  UpdateHitCounter();
  LastHitTime = now;
  if (a) a->ShowHitEffect();
  if (auto* health = GetComponent<HealthSystem>()) {
    health->SubstractHealth(d.damage);
    // At zero health no stagger, knockdown or new Ready may start.
    if (health->CurrentHp == 0) return;
  }
  // Any hit that lands while the hero is off the ground knocks down, whatever the count.
  if (hitKnockDownCount >= knockdownHitCount || !IsGrounded() || d.knockDown) {
    hitKnockDownCount = 0;
    // Stopping by name first keeps two sequences from steering the same body.
    StopRoutine("KnockDownSequence");
    StartRoutine("KnockDownSequence", KnockDownSequence(inflictor));
    GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, VoicePosition());
    GlobalAudioPlayer::PlaySFXAtPosition(knockdownVoiceSFX, VoicePosition());
    return;
  }
  if (a) a->SetAnimatorTrigger("Hit" + std::to_string(kl::Random::Range(1, 3)));
  SetVelocity(kl::Vector3::Zero());
  SetState(UNITSTATE::HIT);
  // The sign depends on whether the attacker is in front or behind, so the push reverses with the
  // side of the blow.
  Push(isFacingTarget(inflictor) ? -1.5f : 1.5f);
  GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, VoicePosition());
  GlobalAudioPlayer::PlaySFXAtPosition(hitVoiceSFX, VoicePosition());
  // HIT is not in AttackStates, so the hero cannot strike until Ready. A hit at 10.0 plans Ready
  // for 10.4; another at 10.3 cancels that and plans it for 10.7.
  Invoke("Ready", hitRecoveryTime);
}

void PlayerCombat::Defend(const DamageObject& d) {
  if (UnitAnimator* a = animator.Get()) a->ShowDefendEffect();
  GlobalAudioPlayer::PlaySFXAtPosition(defenceHitSFX, VoicePosition());
  Push(isFacingTarget(d.inflictor.Get()) ? -hitKnockBackForce : hitKnockBackForce);
}

void PlayerCombat::UpdateHitCounter() {
  float now = kl::Time::GameTime();
  // With a reset time of 2, hits at 10.0, 11.0 and 12.5 count 1, 2, 3 and reach the default
  // knockdownHitCount. A gap of 2 or more starts again at 1.
  if (now - LastHitTime < static_cast<float>(hitKnockDownResetTime)) {
    ++hitKnockDownCount;
  } else {
    hitKnockDownCount = 1;
  }
  LastHitTime = now;
}

kl::Routine PlayerCombat::KnockDownSequence(kl::GameObject* inflictorObject) {
  // The attacker may be destroyed while the routine waits, so it is held as a Ref and looked up
  // again after the pause.
  kl::Ref<kl::GameObject> inflictor = inflictorObject;
  // By default neither KNOCKDOWN nor STANDUP is in the attack, defend or hitable lists, so the
  // hero can't act or be hit until IDLE is set at the end.
  SetState(UNITSTATE::KNOCKDOWN);
  if (UnitAnimator* a = animator.Get()) a->StopRoutine("AddForce");
  co_await kl::NextFixedStep{};

  float x = transform().Position().x;
  // Turns towards the attacker, or keeps the current direction if there is none.
  DIRECTION f = currentDirection;
  if (kl::GameObject* attacker = inflictor.Get()) {
    f = attacker->transform().Position().x > x ? DIRECTION::Left : DIRECTION::Right;
  }
  currentDirection = f;
  TurnToDir(f);
  if (auto* movement = GetComponent<PlayerMovement>()) {
    movement->CancelJump();
    movement->SetDirection(f);
  }
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorTrigger("KnockDown_Up");

  FlightWait launch(gameObject(), "the knockdown to leave the ground");
  while (launch.Continue(IsGrounded())) {
    // Asked for again each physics step because FixedUpdate uses a request once. The horizontal
    // part runs against the facing, so the hero flies backwards.
    SetVelocity(kl::Vector3(KnockbackForce * -static_cast<float>(f), KnockdownUpForce, 0));
    co_await kl::NextFixedStep{};
  }
  FlightWait rise(gameObject(), "the knockdown's rise to end");
  // Ends once the vertical speed drops below zero, or at once without a rigidbody.
  while (rise.Continue(rb && rb->Velocity().y >= 0))
    co_await kl::NextFixedStep{};
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorTrigger("KnockDown_Down");
  FlightWait fall(gameObject(), "the knockdown to land");
  while (fall.Continue(!IsGrounded()))
    co_await kl::NextFixedStep{};

  if (UnitAnimator* a = animator.Get()) {
    a->SetAnimatorTrigger("KnockDown_End");
    a->ShowDustEffectLand();
  }
  CamShake::ShakeMainCamera(0.3f);
  GlobalAudioPlayer::PlaySFXAtPosition("Drop", transform().Position());
  float t = 0;
  kl::Vector3 landing = rb ? rb->Velocity() : kl::Vector3();
  // Slides to a stop in about half a second, as t grows by 2 per second. With a landing x speed of
  // -4, t 0.5 gives -2. SetVelocity replaces the vertical speed too, so vFall adds one step of
  // gravity to it, fading out as t nears 1.
  while (t < 1) {
    float vy = rb ? rb->Velocity().y : 0.0f;
    float vFall = vy + kl::Physics::Gravity().y * kl::Time::FixedDeltaTime();
    SetVelocity(
        kl::Vector3::Lerp(kl::Vector3(landing.x, vFall, landing.z), kl::Vector3(0, vy, 0), t));
    t += kl::Time::DeltaTime() * 2;
    co_await kl::NextFrame{};
  }
  SetVelocity(kl::Vector3::Zero());
  co_await kl::Seconds{KnockdownTimeout};
  if (UnitAnimator* a = animator.Get()) a->SetAnimatorTrigger("StandUp");
  SetState(UNITSTATE::STANDUP);
  co_await kl::Seconds{KnockdownStandUpTime};
  SetState(UNITSTATE::IDLE);
}

void PlayerCombat::Death() {
  if (isDead) return;
  isDead = true;
  // Has to come before ReStartLevel starts, or it would stop that routine as well. It also ends a
  // knockdown in progress.
  StopAllRoutines();
  UnitAnimator* a = animator.Get();
  if (a) a->StopAllRoutines();
  CancelInvoke();
  SetVelocity(kl::Vector3::Zero());
  GlobalAudioPlayer::PlaySFXAtPosition(DeathVoiceSFX, VoicePosition());
  if (a) a->SetAnimatorBool("Death", true);
  EnemyManager::PlayerHasDied();
  StartRoutine(ReStartLevel());
}

void PlayerCombat::ShowInterstitalAd() {
  AdsManager::Instance()->ShowInterstitial();
}

kl::Routine PlayerCombat::ReStartLevel() {
  co_await kl::Seconds{2.0f};
  kl::Ref<UIManager> ui = kl::FindObjectOfType<UIManager>();
  if (!ui) {
    kl::Log::Error("No UIManager found: the game-over screen is not shown");
    co_return;
  }
  // Counted from death, the image shows from 2 to 5 seconds, the ad is asked for at 3.5 and the
  // menu opens at 5.
  Invoke("ShowInterstitalAd", 1.5f);
  SetLevelFailImage(true);
  co_await kl::Seconds{3.0f};
  SetLevelFailImage(false);
  // Checked again, since the UI may have been destroyed during the wait.
  if (!ui) co_return;
  ui->DisableAllScreens();
  ui->ShowMenu("GameOver");
  UpdateSkipButton();
  AdsManager* ads = AdsManager::Instance();
  ads->ShowBannerRectangle();
  ads->HideAdmobBannerTop();
}

void PlayerCombat::SetLevelFailImage(bool shown) {
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu || !menu->levelfailimage) {
    kl::Log::Error("No MainMenu level-fail image found");
    return;
  }
  menu->levelfailimage->SetActive(shown);
}

void PlayerCombat::UpdateSkipButton() {
  // The mode picks which unlock counter to compare with; any other mode leaves the button as it
  // is.
  const char* unlockKey = nullptr;
  switch (kl::Prefs::GetInt(PrefKeys::whichmode)) {
    case 1:
      unlockKey = PrefKeys::unlocklevel;
      break;
    case 2:
      unlockKey = PrefKeys::unlocklevelMode2;
      break;
    case 3:
      unlockKey = PrefKeys::unlocklevelMode3;
      break;
    default:
      return;
  }
  int selected = kl::Prefs::GetInt(PrefKeys::selectedlevel);
  int unlocked = kl::Prefs::GetInt(unlockKey);
  MainMenu* menu = MainMenu::instance->Get();
  if (!menu) {
    kl::Log::Error("No MainMenu found: the skip button is not updated");
  } else if (selected == unlocked) {
    menu->skipbtnfunctionOn();
  } else {
    menu->skipbtnfunctionOff();
  }
  kl::Log::Info("selectedlevel " + std::to_string(selected) + " unlocklevel " +
                std::to_string(unlocked));
}

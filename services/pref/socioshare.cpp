/*
 * Builds an Android send intent with a subject, title and text, wraps it in a chooser and starts
 * that from the current activity. The work runs in a routine begun by the click. Without a bridge,
 * an intent or an activity it logs an error and shows nothing.
 */
#include "services/pref/socioshare.h"

#include "platform/android.h"
#include "platform/log.h"

KL_REGISTER(socioshare);

namespace {
constexpr std::string_view kIntent = "android.content.Intent";
}

void socioshare::OnAndroidTextSharingClick() {
  StartRoutine(ShareText());
}

kl::Routine socioshare::ShareText() {
  // Puts off the bridge calls until the frame in which the button was clicked has ended.
  co_await kl::EndOfFrame{};
  kl::Android::Bridge* bridge = kl::Android::Installed();
  if (!bridge) {
    kl::Log::Error("socioshare: no Android runtime to share with");
    co_return;
  }
  // Reads one of the Intent class's constants, so the action and the extras' keys come from
  // Android and are not spelled out here.
  auto field = [bridge](std::string_view name) { return bridge->GetStatic(kIntent, name).value; };
  kl::Android::Result intent = bridge->New(kIntent);
  kl::Android::Result activity = bridge->GetStatic(kl::Android::kPlayerClass, "currentActivity");
  if (!intent.ok() || !activity.ok()) {
    kl::Log::Error("socioshare: " + (intent.ok() ? activity.error : intent.error));
    co_return;
  }
  kl::Android::Handle i = intent.Object();
  bridge->Call(i, "setAction", {field("ACTION_SEND")});
  bridge->Call(i, "setType", {std::string("text/plain")});
  bridge->Call(i, "putExtra", {field("EXTRA_SUBJECT"), subject});
  bridge->Call(i, "putExtra", {field("EXTRA_TITLE"), std::string("TITLE")});
  bridge->Call(i, "putExtra", {field("EXTRA_TEXT"), subject});
  // putExtra replaces the value under an existing key, so the text that is shared is `body`.
  bridge->Call(i, "putExtra", {field("EXTRA_TEXT"), body});
  kl::Android::Result chooser =
      bridge->CallStatic(kIntent, "createChooser", {i, std::string("Share Via")});
  // A failed chooser is passed on as the result, so the activity is not asked to start it and its
  // error is logged below.
  kl::Android::Result started =
      chooser.ok() ? bridge->Call(activity.Object(), "startActivity", {chooser.value}) : chooser;
  if (!started.ok()) kl::Log::Error("socioshare: " + started.error);
}

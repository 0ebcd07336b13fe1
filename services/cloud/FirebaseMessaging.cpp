#include "services/cloud/FirebaseMessaging.h"

#include "platform/app.h"
#include "platform/log.h"
#include "services/cloud/FirebaseInitialize.h"
#include "services/quality/On0TimeScaleHandler.h"

KL_REGISTER(FirebaseMessaging);

namespace {
// A message's link comes from outside the game: only web addresses are opened.
bool IsWebAddress(const std::string& link) {
  return link.starts_with("http://") || link.starts_with("https://");
}

void OpenLink(const std::string& link) {
  if (!IsWebAddress(link)) {
    kl::Log::Error("Refused to open the push message's link \"" + link +
                   "\": only http and https links are opened");
    return;
  }
  // Opening is a main-thread operation; messages arrive on the client's own thread.
  if (auto* handler = Halvane::Quality::On0TimeScaleHandler::Instance()) {
    handler->Run([link] { kl::Application::OpenURL(link); });
  }
}
}  // namespace

void FirebaseMessaging::Start() {
  if (inited) return;
  Halvane::Quality::On0TimeScaleHandler::Instance();
  FirebaseInitialize* cloud = FirebaseInitialize::inistance();
  if (cloud && cloud->isInitialized()) {
    InitializeFirebase();
  } else {
    FirebaseInitialize::OnFirebaseInitialize->Subscribe(this, [this] { InitializeFirebase(); });
  }
}

// Subscriptions here are keyed by this component alone, with no per-method tag: this runs on the
// dependency check's worker thread too, and the tags are made on first use.
void FirebaseMessaging::InitializeFirebase() {
  FirebaseInitialize::OnFirebaseInitialize->Unsubscribe(this);
  if (inited.exchange(true)) return;
  if (kl::Cloud::MessagingClient* client = kl::Cloud::Installed().messaging) {
    client->MessageReceived().Subscribe(
        this, [this](const kl::Cloud::PushMessage& m) { OnMessageReceived(m); });
    client->TokenReceived().Subscribe(this, [this](const std::string& t) { OnTokenReceived(t); });
  }
  kl::Log::Info("Firebase Messaging Initialized");
}

void FirebaseMessaging::OnDestroy() {
  FirebaseInitialize::OnFirebaseInitialize->Unsubscribe(this);
  if (kl::Cloud::MessagingClient* client = kl::Cloud::Installed().messaging) {
    client->MessageReceived().Unsubscribe(this);
    client->TokenReceived().Unsubscribe(this);
  }
}

void FirebaseMessaging::OnMessageReceived(const kl::Cloud::PushMessage& message) {
  kl::Log::Info("Received a new message");
  if (message.notification && message.notification->androidChannelId) {
    kl::Log::Info("android channel_id: " + *message.notification->androidChannelId);
  }
  for (const auto& [key, value] : message.data) {
    if (key == "link") {
      OpenLink(value);
      break;
    }
  }
}

void FirebaseMessaging::OnTokenReceived(const std::string& token) {
  (void)token;  // never written anywhere nor kept
  kl::Log::Info("Received Registration Token: ");
}

void FirebaseMessaging::ToggleTokenOnInit() {
  kl::Cloud::MessagingClient* client = kl::Cloud::Installed().messaging;
  if (!client) {
    kl::Log::Error("FirebaseMessaging: no messaging client");
    return;
  }
  const bool enabled = !client->TokenRegistrationOnInitEnabled();
  client->SetTokenRegistrationOnInitEnabled(enabled);
  kl::Log::Info(std::string("Set TokenRegistrationOnInitEnabled to ") +
                (enabled ? "True" : "False"));
}

void FirebaseMessaging::DebugLog(std::string text) {
  kl::Log::Info(text);
}
